/*
 * Checks a web site for a newer version of the running program, downloads its installer, and
 * fetches other files on request. A check is a chain of up to three transfers: the version answer,
 * the installer's address and the installer itself, with m_state telling which is under way. The
 * first two leave the next address in m_pendingUrl, and ConnectionClosed starts it when the
 * current list is done. Finished and failed transfers both pass through TransferFinished, which
 * moves on with StartNext. Answers collect in m_tempString, downloads in m_file.
 */
#include "shell/CheckForUpdate.h"

#include "platform/Paths.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/NetworkTransport.h"
#include "shell/UpdateAnswers.h"
#include "shell/USIniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QTimer>

namespace {

const QString kNoConnection = QStringLiteral("It appears you do not have a connection to the Internet.");
const QString kBusy =
    QStringLiteral("There is already a download in process, please try again when this one completes.");

void warn(const QString &text)
{
    uiServices().message(MessageKind::Warning, QString(), text);
}

bool askYesNo(MessageKind kind, const QString &text)
{
    MessageRequest request;
    request.kind = kind;
    request.text = text;
    request.buttons = DialogButton::Yes | DialogButton::No;
    return uiServices().ask(request).result == mrYes;
}

// Cuts the modification time to a whole day, since it is compared with dates that carry no time:
// 45000.75 becomes 45000. A missing file gives 0, which counts as older than a real date.
TDateTime fileDay(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? double(Trunc(QDateTimeToDateTime(info.lastModified()))) : 0.0;
}

TDateTime readDate(const TUSIniFile &ini, const QString &section, const QString &key)
{
    TDateTime value = 0;
    if (!TryStrToDate(ini.ReadString(section, key, QStringLiteral("0")), value, USFormatSettings()))
        return 0;
    return double(Trunc(value));
}

}  // namespace

TUrlGrabber::TUrlGrabber(std::unique_ptr<TUrlTransport> transport, QObject *parent)
    : QObject(parent), m_transport(transport ? std::move(transport) : std::make_unique<TNetworkTransport>()),
      m_timeout(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &TUrlGrabber::TimedOut);
    PersonalFolder = SpecialFolder(sfLocalAppData);
    DownloadFolder = PersonalFolder;
    SetExecutable(QCoreApplication::applicationFilePath());
    Connected = [] { return InternetConnected(); };
    HasAssociation = [](const QString &extension) { return HasFileAssociation(extension); };
    OpenFolder = [](const QString &folder) { ShellOpen(folder); };
}

TUrlGrabber::~TUrlGrabber()
{
    if (m_transfer)
        m_transfer->Abort();
}

// The agent name is the file name up to its first dot, so tool.x64.exe gives tool; a name without
// a dot is kept whole. Version comparisons measure against m_execDate, so call this before
// ReadInstallInfo or a check.
void TUrlGrabber::SetExecutable(const QString &path)
{
    m_execName = path;
    const QString name = QFileInfo(path).fileName();
    m_agent = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    m_execDate = fileDay(path);
}

void TUrlGrabber::SetProxy(TProxyMode mode, const QString &addresses, const QString &ignoreList,
                           const QString &userName, const QString &password)
{
    m_proxy = {mode, addresses, ignoreList, userName, password};
}

QString TUrlGrabber::InstallationFile() const
{
    return IncludeTrailingPathDelimiter(DownloadFolder) + InstFilename;
}

// The parts are joined as they stand: SiteBase has to end in a slash, because the paths passed in
// have none in front, and WebLink has to be a ready query string.
QString TUrlGrabber::SiteRequest(const QString &path) const
{
    return SiteBase + path + u'?' + WebLink;
}

// ---------------------------------------------------------------------------
// The check
// ---------------------------------------------------------------------------

void TUrlGrabber::CheckforUpdate(bool aRunSilent, const QString &aWebLink, const QString &DownDir)
{
    if (SiteBase.isEmpty()) {
        if (!aRunSilent)
            uiServices().message(MessageKind::Information, QString(),
                                 QStringLiteral("No update site is set, so Quendal cannot check for updates.\r"
                                                "Its address is set on the \"Check for Updates Settings\" tab of "
                                                "the System Settings."));
        return;
    }
    if (const QString refusal = AddressRefusal(SiteBase, SiteBase, false); !refusal.isEmpty()) {
        if (!aRunSilent)
            warn(refusal);
        return;
    }
    if (!Connected()) {
        m_state = gsDisconnected;
        if (!SuppressResults)
            warn(kNoConnection);
        return;
    }
    if (!DownDir.isEmpty())
        DownloadFolder = IncludeTrailingPathDelimiter(DownDir);
    WebLink = aWebLink;
    m_runSilent = aRunSilent;
    if (IsRunning()) {
        warn(kBusy);
        return;
    }
    m_state = gsGetDate;
    Start({SiteRequest(QStringLiteral("downloads/directtm.php"))});
}

// Doubles as the dispatcher for the two in-memory answers: in gsGetDate or gsGetLocation the value
// passed matters only as error or not, and the matching parser runs. The state goes to gsIdle
// first, so that the parser can set the state of the next step without it being overwritten
// afterwards.
void TUrlGrabber::SetState(TUrlGrabberState newState)
{
    if (m_state == gsGetDate) {
        m_state = gsIdle;
        if (newState != gsError)
            ParseVersionAnswer();
    } else if (m_state == gsGetLocation) {
        m_state = gsIdle;
        if (newState != gsError)
            ParseLocationAnswer();
    } else {
        m_state = newState;
    }
}

void TUrlGrabber::ParseVersionAnswer()
{
    if (SuppressResults && m_runSilent) {
        SuppressResults = false;
        return;
    }
    const TVersionAnswer answer = ParseVersionText(QString::fromLatin1(m_tempString));
    m_tempString.clear();
    m_webDate = answer.FileDate.value_or(0);
    InstFileSize = answer.FileSize;
    if (!answer.Usable()) {
        if (!SuppressResults)
            warn(QStringLiteral("Unable to obtain details for a more recent version of the software on the "
                                "Halvorix web site."));
        return;
    }
    // Dates count in days. With the program at day 100 and the site at 120, a stored download of
    // day 0 leads to FoundNewer, while one of day 121 fails the second test and falls to the next
    // branch, which offers the installer already on disk instead of fetching it again.
    if (m_webDate > m_execDate && double(Trunc(m_stFileDate)) < m_webDate) {
        InstFilename = answer.FileName;
        FoundNewer();
    } else if (m_stFileDate > m_execDate) {
        if (askYesNo(MessageKind::Information, QStringLiteral("A previously downloaded installation exists.\r\n"
                                                              "Close and install the new version now?")))
            HandOff(InstallationFile());
    } else if (!m_runSilent) {
        uiServices().message(MessageKind::Information, QString(),
                             QStringLiteral("You are currently using the most recent version."));
    }
}

void TUrlGrabber::FoundNewer()
{
    bool AContinue = true;
    if (OnFoundNewer) {
        OnFoundNewer(*this, AContinue, DownloadFolder);
    } else if (UpdateFormFactory) {
        const std::unique_ptr<IUpdateForm> form = UpdateFormFactory();
        ShowUpdateForm(*form, AContinue, DownloadFolder);
    } else {
        AContinue = false;  // nobody to ask: nothing is fetched unasked
    }
    if (AContinue) {
        // Only the address is stored, since this runs inside TransferFinished for the version
        // answer. Its closing StartNext reaches ConnectionClosed, which starts the request; a
        // Start at this point would have its list cleared by that same call.
        m_pendingUrl = SiteRequest(QStringLiteral("downloads/direct.php"));
        m_state = gsGetLocation;
    } else {
        InstFilename.clear();
    }
}

void TUrlGrabber::ShowUpdateForm(IUpdateForm &frm, bool &AContinue, const QString &DownDir)
{
    frm.SetCurrentVersion(m_execDate);
    frm.SetWebVersion(m_webDate);
    frm.SetDownloadFolder(DownDir);
    AContinue = frm.ShowModal() == mrOk;
    DownloadFolder = frm.GetDownloadFolder();
}

// Looks for the address of the file named in InstFilename, which the version answer supplied. An
// empty refusal means that the address is accepted; the download itself starts only after this has
// returned to TransferFinished.
void TUrlGrabber::ParseLocationAnswer()
{
    const QString address = FindInstallerAddress(QString::fromLatin1(m_tempString), InstFilename, SiteBase);
    m_tempString.clear();
    const QString refusal = address.isEmpty() ? QString() : AddressRefusal(address, SiteBase, true);
    if (address.isEmpty() || !refusal.isEmpty()) {
        if (!SuppressResults)
            warn(refusal.isEmpty() ? QStringLiteral("Unable to check for a more recent version of the software on "
                                                    "the Halvorix web site.")
                                   : refusal);
        return;
    }
    m_pendingUrl = address;
    m_state = gsGetInstall;
    uiServices().message(MessageKind::Custom, QString(),
                         QStringLiteral("The download of the new Installation file will be done in the background. "
                                        "You may continue using the current program."));
}

// ---------------------------------------------------------------------------
// Transfers: one URL list, one transfer at a time
// ---------------------------------------------------------------------------

void TUrlGrabber::Start(const QStringList &urls)
{
    m_urls = urls;
    m_next = 0;
    StartNext();
}

void TUrlGrabber::StartNext()
{
    if (m_next >= m_urls.size()) {
        ConnectionClosed();
        return;
    }
    // The index moves on before anything can fail: a refused address calls TransferFinished, which
    // calls StartNext again, and that call has to find the next address rather than the same one.
    m_currentUrl = m_urls[m_next++];
    // Addresses the site gave (the installer) and redirects stay on the site.
    const bool onSiteOnly = m_state != gsGetOther;
    QString error = AddressRefusal(m_currentUrl, SiteBase, onSiteOnly);
    if (error.isEmpty() && !ReceivesIntoMemory())
        OpenDestination(m_currentUrl, error);
    if (!error.isEmpty()) {
        TransferFinished(error);
        return;
    }
    m_tempString.clear();
    m_received = 0;
    m_announced = -1;
    TTransferRequest request;
    request.Url = QUrl(m_currentUrl);
    request.UserAgent = m_agent;
    request.Referer = m_referer;
    request.Proxy = m_proxy;
    const QString site = SiteBase;
    request.AcceptRedirect = [site, onSiteOnly](const QUrl &target) {
        return AddressRefusal(target.toString(), site, onSiteOnly).isEmpty();
    };
    // The signals are connected only after Get returns, so a transport has to emit them later,
    // from the event loop; anything emitted inside Get would be lost.
    m_transfer = m_transport->Get(request);
    if (!m_transfer) {
        TransferFinished(QStringLiteral("The transfer could not be started."));
        return;
    }
    m_timeout->start(Limits.TimeoutMs);
    connect(m_transfer.get(), &TUrlTransfer::DataReceived, this, [this](const QByteArray &chunk) {
        m_received += chunk.size();
        if (!WithinLimit(m_received))
            return;
        // An answer has one time limit in all; a download may take long, but may not stall.
        if (!ReceivesIntoMemory())
            m_timeout->start(Limits.TimeoutMs);
        if (!m_file)
            m_tempString += chunk;
        else if (m_file->device().write(chunk) != chunk.size())
            AbandonTransfer(WriteFailure());  // the disk refused the data: fetching the rest is of no use
    });
    connect(m_transfer.get(), &TUrlTransfer::Progress, this, &TUrlGrabber::ShowProgress);
    connect(m_transfer.get(), &TUrlTransfer::Finished, this, [this](const QString &finishError) {
        // The transfer is still emitting: let it go once it has returned.
        m_timeout->stop();
        m_transfer.release()->deleteLater();
        // A connection that closed before the announced size arrived ended the
        // transfer early: what came is no whole file.
        if (finishError.isEmpty() && m_announced >= 0 && m_received != m_announced) {
            TransferFinished(QStringLiteral("The transfer of %1 ended after %2 of the %3 bytes announced.")
                                 .arg(m_currentUrl)
                                 .arg(m_received)
                                 .arg(m_announced));
            return;
        }
        TransferFinished(finishError);
    });
}

// Takes the name from the last part of the URL path, so /a/setup.bin?x=1 gives setup.bin. A dot or
// two dots are refused because, joined to the folder, they would mean the folder itself or its
// parent. On success m_file is open until TransferFinished commits or drops it.
bool TUrlGrabber::OpenDestination(const QString &url, QString &error)
{
    const QString name = QUrl(url).fileName();
    if (name.isEmpty() || name == u'.' || name == QStringLiteral("..")) {
        error = QStringLiteral("The address names no file:\r") + url;
        return false;
    }
    const QString folder = DestinationFolderFor(name);
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("Cannot create the folder ") + folder;
        return false;
    }
    try {
        m_file = std::make_unique<AtomicFileWriter>(QDir(folder).filePath(name));
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
    return true;
}

// Makes the writer raise its own error, so that the message carries the cause. It needs m_file and
// therefore has to run before AbandonTransfer, which drops the file.
QString TUrlGrabber::WriteFailure()
{
    try {
        m_file->checkWritten();
    } catch (const Exception &e) {
        return e.Message();
    }
    return QStringLiteral("Cannot save \"%1\"").arg(m_file->targetPath());
}

// Entries have the form name=folder, and the first whose name matches, ignoring case, wins. With
// map.zip=data/maps, MAP.ZIP goes to data/maps below PersonalFolder, while an absolute folder is
// used as it is. Lines with nothing before the equals sign are skipped.
QString TUrlGrabber::DestinationFolderFor(const QString &fileName) const
{
    for (const QString &line : DestList) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && line.left(equals).compare(fileName, Qt::CaseInsensitive) == 0) {
            const QString folder = line.mid(equals + 1);
            return QDir::isAbsolutePath(folder) ? folder : QDir(PersonalFolder).filePath(folder);
        }
    }
    return DownloadFolder;
}

// Common end of a transfer, also of one that never started. Complete answers go to SetState for
// parsing, complete downloads are committed, and an error discards the file and is reported. The
// final StartNext also runs after an error, so one failing file does not stop the rest of the
// list.
void TUrlGrabber::TransferFinished(const QString &error)
{
    if (error.isEmpty() && ReceivesIntoMemory()) {
        SetState(gsIdle);  // the answer is in m_tempString
    } else if (error.isEmpty() && m_file) {
        const QString path = m_file->targetPath();
        QString writeError;
        try {
            m_file->commit();
        } catch (const Exception &e) {
            writeError = e.Message();
        }
        m_file.reset();
        if (!writeError.isEmpty()) {
            // m_file is already empty here, so this call takes the error branch; the return keeps
            // StartNext from running twice.
            TransferFinished(writeError);
            return;
        }
        if (m_urls.size() == 1 && m_state != gsError)
            FileReceived(path);
    } else if (!error.isEmpty()) {
        m_file.reset();  // the partial download goes
        uiServices().message(MessageKind::Error, QString(),
                             QStringLiteral("An error occured during the download:\r") + error);
        SetState(gsError);
    }
    StartNext();
}

void TUrlGrabber::ConnectionClosed()
{
    m_urls.clear();
    m_next = 0;
    if (!m_pendingUrl.isEmpty()) {
        // The address is copied and cleared before Start, because a refusal can lead back here
        // within that call and would otherwise start the same address again without end.
        const QString url = m_pendingUrl;
        m_pendingUrl.clear();
        Start({url});
        return;
    }
    m_progress.reset();
}

void TUrlGrabber::FileReceived(const QString &path)
{
    if (m_state == gsGetInstall) {
        // Kept for SaveInstallInfo: the installer's path, its day on disk and the day of the
        // version it brings. ReadInstallInfo tests all three in a later run.
        m_stFilename = path;
        m_stFileDate = fileDay(path);
        m_stExecDate = m_webDate;
    }
    const QString extension = QFileInfo(path).suffix();
    if (!extension.isEmpty() && HasAssociation(u'.' + extension)) {
        if (askYesNo(MessageKind::Warning, QStringLiteral("Download is complete, do you wish to open it?\r") + path))
            HandOff(path);
    } else {
        const QString shown = QFontMetrics(QFont()).elidedText(path, Qt::ElideMiddle, 400);
        uiServices().message(MessageKind::Information, QString(), QStringLiteral("Download is complete.\r") + shown);
    }
    SetState(gsIdle);
}

void TUrlGrabber::ShowProgress(qint64 received, qint64 total)
{
    // A size announced beyond the limit is refused before it arrives.
    if (!WithinLimit(total))
        return;
    if (total >= 0)
        m_announced = total;
    if (ReceivesIntoMemory())
        return;
    if (!m_progress && ProgressFactory)
        m_progress = ProgressFactory(*this);
    m_progressText =
        QStringLiteral("Downloading file: ") + (m_file ? QFileInfo(m_file->targetPath()).fileName() : QString());
    // Whole percent, rounded down: 1000 of 3000 bytes gives 33. A total that is zero or unknown
    // shows 0 and avoids the division.
    m_progressPosition = total > 0 ? int(received * 100 / total) : 0;
    if (m_progress)
        m_progress->Refresh(m_progressPosition, m_progressText);
}

// A size equal to the limit still passes. Beyond it the transfer is abandoned and reported before
// false is returned, so callers must leave at once: m_transfer and m_file may by then be empty or
// belong to the next transfer.
bool TUrlGrabber::WithinLimit(qint64 size)
{
    const qint64 limit = ReceivesIntoMemory() ? Limits.AnswerBytes : Limits.DownloadBytes;
    if (size <= limit)
        return true;
    AbandonTransfer(QStringLiteral("The answer of %1 is larger than %2 bytes, more than an update can be; "
                                   "the transfer was stopped.")
                        .arg(m_currentUrl)
                        .arg(limit));
    return false;
}

void TUrlGrabber::TimedOut()
{
    AbandonTransfer(QStringLiteral("No answer from %1 for %2 seconds; the transfer was stopped.")
                        .arg(m_currentUrl)
                        .arg(Limits.TimeoutMs / 1000.0));
}

void TUrlGrabber::AbandonTransfer(const QString &error)
{
    m_timeout->stop();
    if (!m_transfer)
        return;
    // Disconnecting first keeps a Finished signal raised by Abort from ending the transfer a
    // second time. Deletion is deferred because this can run inside one of the transfer's own
    // signals, and m_transfer has to be empty before TransferFinished, which may start the next
    // one.
    m_transfer->disconnect(this);
    m_transfer->Abort();
    m_transfer.release()->deleteLater();
    TransferFinished(error);
}

void TUrlGrabber::Stop()
{
    m_timeout->stop();
    if (m_transfer) {
        m_transfer->Abort();
        m_transfer.release()->deleteLater();
    }
    m_file.reset();
    m_urls.clear();
    m_next = 0;
    m_pendingUrl.clear();
    m_state = gsIdle;
    m_progress.reset();
}

// The signal goes out from the event loop, after the transfer handling that led here has returned,
// so its receiver can safely call back into this object. Nothing is emitted once this object is
// destroyed.
void TUrlGrabber::HandOff(const QString &path)
{
    QTimer::singleShot(0, this, [this, path] { emit FileHandOff(path); });
}

// ---------------------------------------------------------------------------
// Downloads on request
// ---------------------------------------------------------------------------

void TUrlGrabber::DownloadAFile(const QString &aFileName, const QString &aUrl, const QString &Destination)
{
    if (!Connected()) {
        warn(kNoConnection);
        return;
    }
    if (aUrl.isEmpty()) {
        warn(QStringLiteral("No URL was specified."));
        return;
    }
    if (IsRunning()) {
        warn(kBusy);
        return;
    }
    if (QFileInfo::exists(IncludeTrailingPathDelimiter(DownloadFolder) + aFileName) &&
        !askYesNo(MessageKind::Information, QStringLiteral("The file already exists, do you wish to overwrite it?")))
        return;
    if (!Destination.isEmpty()) {
        QString folder = Destination;
        // Destination may include the file name: with a.zip, /data/maps/a.zip is cut to
        // /data/maps. The empty-name test is needed because an empty string is found at once, and
        // the loop below leaves a lone slash as the root.
        const qsizetype at = folder.indexOf(aFileName, 1);
        if (!aFileName.isEmpty() && at > 0)
            folder.truncate(at);
        while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
            folder.chop(1);
        // DestinationFolderFor looks entries up by the file name in the address, so this one takes
        // effect only when aFileName equals that name apart from case.
        DestList.append(aFileName + u'=' + folder);
    }
    m_state = gsGetOther;
    Start({aUrl});
}

void TUrlGrabber::DownloadFiles(const QStringList &UrlList, const QStringList &Destinations)
{
    if (!Connected()) {
        warn(kNoConnection);
        return;
    }
    if (IsRunning()) {
        warn(kBusy);
        return;
    }
    if (UrlList.isEmpty())
        return;
    // A list of another length is ignored and DestList keeps its earlier entries. Lines are
    // matched by name, not by position, so they need the form name=folder.
    if (Destinations.size() == UrlList.size())
        DestList = Destinations;
    m_state = gsGetOther;
    Start(UrlList);
}

// ---------------------------------------------------------------------------
// The installer
// ---------------------------------------------------------------------------

void TUrlGrabber::CloseQuery(bool &CanClose)
{
    // CanClose is only ever set to false here, so the caller has to pass it in as true.
    if (!IsRunning())
        return;
    if (askYesNo(MessageKind::Information, QStringLiteral("Download is still running\rDo you want to stop it?"))) {
        Stop();
        InstFilename.clear();
    } else {
        CanClose = false;
    }
}

void TUrlGrabber::InstallNewVersion(bool ForceInstall)
{
    if (InstFilename.isEmpty())
        return;
    if (!ForceInstall) {
        bool canClose = true;
        CloseQuery(canClose);
        // Agreeing to stop the download also clears InstFilename, so both tests are needed: the
        // first for a download that goes on, the second for one just dropped.
        if (!canClose || InstFilename.isEmpty())
            return;
    }
    Stop();
    const QString path = InstallationFile();
    InstFilename.clear();
    uiServices().message(MessageKind::Information, QString(),
                         QStringLiteral("The installer of the new version was downloaded to:\r") + path +
                             QStringLiteral(
                                 "\rQuendal does not run downloaded installers. Install the new version with your "
                                 "system's package manager, or from this file as your system's documentation says."));
    OpenFolder(QFileInfo(path).absolutePath());
}

// ---------------------------------------------------------------------------
// What survives between runs
// ---------------------------------------------------------------------------

void TUrlGrabber::ReadInstallInfo(TUSIniFile *IniFile, const QString &MajorKey)
{
    if (!IniFile)
        return;
    m_stFilename = IniFile->ReadString(MajorKey, QStringLiteral("INSTALL_FILE"), QString());
    m_stFileDate = readDate(*IniFile, MajorKey, QStringLiteral("INSTALL_FILEDATE"));
    m_stExecDate = readDate(*IniFile, MajorKey, QStringLiteral("INSTALL_EXECDATE"));
    const QFileInfo file(m_stFilename);
    // The record holds only while the installer is still there, has the same day, and is newer
    // than the running program. A recorded version day of 120 is kept while the program is of day
    // 100 and dropped once the program itself is of day 120.
    if (!m_stFilename.isEmpty() && file.isFile() && fileDay(m_stFilename) == m_stFileDate &&
        m_execDate < m_stExecDate) {
        InstFilename = file.fileName();
        DownloadFolder = file.absolutePath();
        return;
    }
    m_stFilename.clear();
    m_stFileDate = 0;
    m_stExecDate = 0;
    InstFilename.clear();
    SaveInstallInfo(IniFile, MajorKey);
}

void TUrlGrabber::SaveInstallInfo(TUSIniFile *IniFile, const QString &MajorKey)
{
    if (!IniFile)
        return;
    // Dates are written without a time, which is why ReadInstallInfo can compare the file's whole
    // day with the stored one for equality. The US format has to match readDate, whatever the
    // system's locale.
    IniFile->WriteString(MajorKey, QStringLiteral("INSTALL_FILE"), m_stFilename);
    IniFile->WriteString(MajorKey, QStringLiteral("INSTALL_FILEDATE"), DateToStr(m_stFileDate, USFormatSettings()));
    IniFile->WriteString(MajorKey, QStringLiteral("INSTALL_EXECDATE"), DateToStr(m_stExecDate, USFormatSettings()));
    IniFile->UpdateFile();
}
