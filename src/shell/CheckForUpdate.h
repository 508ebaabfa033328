#pragma once
// The update check: asks the update site whether a newer installer exists,
// shows the update notice, downloads the installer in the background and
// remembers it in the settings file; it also downloads single files on
// request (the help archive).
//
// Safety: only https addresses are fetched; addresses read from an answer
// and redirects are followed only on the update site's host. A downloaded
// installer is never run: programs on this system are updated by its package
// manager, so InstallNewVersion tells the user where the file is and opens
// its folder.
//
// Windows and dialogs come from factories the window layer fills in, so the
// whole state machine runs headless; transfers go through a TUrlTransport.
// Main thread only.

#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "shell/UrlTransport.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AtomicFileWriter;
class QTimer;
class TUSIniFile;

enum TUrlGrabberState { gsIdle, gsDisconnected, gsError, gsGetDate, gsGetLocation, gsGetInstall, gsGetOther };

// What an update can be: the site's answers are a few lines of text or one
// small page, the installer and the help archive some hundred megabytes. A
// transfer past its limit is stopped and reported, so a broken or hostile
// site cannot fill the memory or the disk.
inline constexpr qint64 MaxUpdateAnswerBytes = qint64(1) << 20;
inline constexpr qint64 MaxUpdateDownloadBytes = qint64(1) << 30;
// An answer must be complete, and a download must keep receiving, within this.
inline constexpr int UpdateTransferTimeoutSeconds = 60;

struct TTransferLimits {
    qint64 AnswerBytes = MaxUpdateAnswerBytes;
    qint64 DownloadBytes = MaxUpdateDownloadBytes;
    int TimeoutMs = UpdateTransferTimeoutSeconds * 1000;
};

// The update notice dialogs.
class IUpdateForm {
public:
    virtual ~IUpdateForm() = default;
    virtual QString GetDownloadFolder() const = 0;
    virtual void SetDownloadFolder(const QString &value) = 0;
    virtual void SetCurrentVersion(TDateTime value) = 0;
    virtual void SetWebVersion(TDateTime value) = 0;
    virtual void SetVersionDateFormat(const QString &format) = 0;
    virtual ModalResult ShowModal() = 0;
};

// The progress window of a file download; its Cancel calls TUrlGrabber::Stop.
class IDownloadProgress {
public:
    virtual ~IDownloadProgress() = default;
    virtual void Refresh(int percent, const QString &text) = 0;
};

class TUrlGrabber : public QObject {
    Q_OBJECT
public:
    // The network transport unless another is given.
    explicit TUrlGrabber(std::unique_ptr<TUrlTransport> transport = {}, QObject *parent = nullptr);
    ~TUrlGrabber() override;

    // (Sender, AContinue, DownDir): decides whether the newer version is fetched.
    using TFoundNewerEvent = std::function<void(TUrlGrabber &, bool &, const QString &)>;

    void SetProxy(TProxyMode mode, const QString &addresses, const QString &ignoreList, const QString &userName,
                  const QString &password);
    // Starts a check. Without an update site a loud check says so and a silent
    // one does nothing.
    void CheckforUpdate(bool aRunSilent, const QString &aWebLink, const QString &DownDir);
    void ReadInstallInfo(TUSIniFile *IniFile, const QString &MajorKey);
    void SaveInstallInfo(TUSIniFile *IniFile, const QString &MajorKey);
    void ShowUpdateForm(IUpdateForm &frm, bool &AContinue, const QString &DownDir);
    // Never runs the installer: tells the user where it is and opens its folder.
    void InstallNewVersion(bool ForceInstall);
    void DownloadAFile(const QString &aFileName, const QString &aUrl, const QString &Destination);
    void DownloadFiles(const QStringList &UrlList, const QStringList &Destinations);
    void CloseQuery(bool &CanClose);
    bool IsRunning() const { return m_transfer != nullptr; }
    // Stops the running transfer (its partial file is dropped) and clears the URL list.
    void Stop();

    TUrlGrabberState State() const { return m_state; }
    QString InstallationFile() const;
    TDateTime ExecDate() const { return m_execDate; }
    TDateTime WebDate() const { return m_webDate; }
    int ProgressPosition() const { return m_progressPosition; }
    const QString &ProgressText() const { return m_progressText; }
    const QString &PendingUrl() const { return m_pendingUrl; }
    const QString &StFilename() const { return m_stFilename; }
    TDateTime StFileDate() const { return m_stFileDate; }
    TDateTime StExecDate() const { return m_stExecDate; }
    // The running executable and its date (whole days); tests set their own.
    void SetExecutable(const QString &path);
    void SetExecDate(TDateTime date) { m_execDate = double(Trunc(date)); }

    // ---- public fields --------------------------------------------------------
    bool SuppressResults = false;
    QString WebLink;
    QString SiteBase;  // the update site's https base address, ending in "/"; empty: no site
    QString PersonalFolder;
    QString DownloadFolder;
    QString InstFilename;
    qint64 InstFileSize = 0;
    QStringList DestList;  // "file name=folder" lines
    TFoundNewerEvent OnFoundNewer;
    TTransferLimits Limits;  // tests set smaller ones

    // Filled by the window layer; without them the notice answers "skip" and no progress shows.
    std::function<std::unique_ptr<IUpdateForm>()> UpdateFormFactory;
    std::function<std::unique_ptr<IDownloadProgress>(TUrlGrabber &)> ProgressFactory;
    // The machine's facts; tests replace them.
    std::function<bool()> Connected;
    std::function<bool(const QString &extension)> HasAssociation;
    std::function<void(const QString &folder)> OpenFolder;

signals:
    // A downloaded file handed to the main window, delivered after the
    // current event has been handled.
    void FileHandOff(const QString &path);

protected:
    virtual void FoundNewer();

private:
    void SetState(TUrlGrabberState newState);
    void ParseVersionAnswer();
    void ParseLocationAnswer();
    void Start(const QStringList &urls);
    void StartNext();
    void TransferFinished(const QString &error);
    void ConnectionClosed();
    void FileReceived(const QString &path);
    void ShowProgress(qint64 received, qint64 total);
    // False, the transfer stopped and reported, when size passes the limit of
    // what is being received.
    bool WithinLimit(qint64 size);
    void TimedOut();
    void AbandonTransfer(const QString &error);
    void HandOff(const QString &path);
    bool OpenDestination(const QString &url, QString &error);
    // Why writing the download failed, with the file's name.
    QString WriteFailure();
    QString DestinationFolderFor(const QString &fileName) const;
    QString SiteRequest(const QString &path) const;
    bool ReceivesIntoMemory() const { return m_state == gsGetDate || m_state == gsGetLocation; }

    std::unique_ptr<TUrlTransport> m_transport;
    std::unique_ptr<TUrlTransfer> m_transfer;
    std::unique_ptr<AtomicFileWriter> m_file;  // the download, committed when complete
    QTimer *m_timeout;
    qint64 m_received = 0;
    qint64 m_announced = -1;  // the size the server announced; -1 while unknown
    std::unique_ptr<IDownloadProgress> m_progress;
    QString m_agent;
    QString m_referer;
    TDateTime m_execDate = 0;
    TDateTime m_webDate = 0;
    QString m_execName;
    bool m_runSilent = false;
    TUrlGrabberState m_state = gsIdle;
    QString m_stFilename;
    TDateTime m_stFileDate = 0;
    TDateTime m_stExecDate = 0;
    TProxySettings m_proxy;
    int m_progressPosition = 0;
    QString m_progressText;
    QString m_pendingUrl;
    QByteArray m_tempString;
    QStringList m_urls;
    qsizetype m_next = 0;
    QString m_currentUrl;
};
