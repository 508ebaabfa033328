#pragma once
// A watcher of one folder: reports each entry created, deleted, modified and
// renamed in it through events fired on the main thread, with names relative
// to the folder. It reads the kernel's inotify queue through a socket notifier
// on the event loop, so it needs no thread of its own.
//
// A rename inside the watched tree is one OnRenamed (old name, new name); an
// entry moved out of the tree counts as deleted, one moved in as created. When
// the kernel's queue overflows, changes were lost: OnRefresh then asks the
// owner to read the whole folder again.

#include "platform/Compat.h"

#include <QFlags>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class QSocketNotifier;

// What to watch.
enum TWatchFilter : unsigned {
    nfFILE_NAME = 0x001,    // files created, deleted, renamed
    nfDIR_NAME = 0x002,     // folders created, deleted, renamed
    nfATTRIBUTES = 0x004,   // attributes changed (reported as modified)
    nfSIZE = 0x008,         // size changed (modified)
    nfLAST_WRITE = 0x010,   // written (modified)
    nfLAST_ACCESS = 0x020,  // read (modified)
    nfCREATION = 0x040,     // time stamps set (modified)
    nfSECURITY = 0x100,     // owner or permissions changed (modified)
};
Q_DECLARE_FLAGS(TWatchFilters, TWatchFilter)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWatchFilters)

class TDirMon;
using TFileChangedEvent = std::function<void(TDirMon &Sender, const QString &FileName)>;
using TFileRenamedEvent = std::function<void(TDirMon &Sender, const QString &fromFileName, const QString &toFileName)>;
using TFolderRefreshEvent = std::function<void(TDirMon &Sender)>;

// Watching cannot start: "Dir Mon:\r" and the system's reason.
class EDirMonError : public Exception {
public:
    using Exception::Exception;
};

class TDirMon : public QObject {
    Q_OBJECT
public:
    static constexpr TWatchFilters DefaultWatchFilters =
        TWatchFilters(nfFILE_NAME | nfDIR_NAME | nfLAST_WRITE | nfCREATION);

    explicit TDirMon(QObject *parent = nullptr);
    ~TDirMon() override;

    bool Active() const { return FActive; }
    // True starts watching (EDirMonError when the folder cannot be watched; with
    // no filters it stays inactive), false stops.
    void SetActive(bool value);

    // The watched folder, with a trailing '/'.
    const QString &Path() const { return FPath; }
    // Takes the folder only when it exists (else the old path stays); while
    // active, watching restarts there.
    void SetPath(const QString &value);

    // Also watch subfolders; names then carry their subfolder part ("sub/a.txt").
    // Takes effect at the next start.
    bool WatchSubtree = false;
    TWatchFilters WatchFilters = DefaultWatchFilters;

    TFileChangedEvent OnCreated;
    TFileChangedEvent OnDeleted;
    TFileChangedEvent OnModified;
    TFileRenamedEvent OnRenamed;
    TFolderRefreshEvent OnRefresh;

    void Start();
    void Stop();

private:
    struct PendingMove {
        uint32_t cookie = 0;
        QString name;
        bool isDir = false;
    };

    void readEvents();
    void handleEvent(int wd, uint32_t mask, uint32_t cookie, const QString &name);
    // A move out of the tree whose partner did not come: reported as deleted.
    void flushPendingMove();
    void addWatch(const QString &relativeDir);
    void addSubtreeWatches(const QString &relativeDir);
    void removeSubtreeWatches(const QString &relativeDir);
    void renameWatchedDirs(const QString &from, const QString &to);
    bool reportsNames(bool isDir) const;
    uint32_t kernelMask() const;
    // The event's name relative to the watched folder.
    QString relativeName(int wd, const QString &name) const;

    void fireChanged(const TFileChangedEvent &event, const QString &name);

    int FNotifyFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, QString> m_watchDirs;  // watch descriptor -> folder relative to Path ("" or "sub/")
    std::unique_ptr<PendingMove> m_pendingMove;
    QTimer m_pendingMoveTimer;
    QString FPath;
    bool FActive = false;
    uint32_t FNotifyFilter = 0;
    int m_generation = 0;  // changes at every start and stop
};
