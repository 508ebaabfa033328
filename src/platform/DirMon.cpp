/*
 * Turns the kernel's inotify queue into events about names. Start opens the queue, watches the
 * folder (and its subfolders for a tree watch) and hooks a notifier to the event loop; readEvents
 * then drains the queue and passes each record to handleEvent. The first half of a move is parked
 * in m_pendingMove until its partner, another named event or the timer settles it. Handlers may
 * stop, restart or delete the watcher, so the code checks m_generation and a QPointer after calls
 * that can fire one.
 */
#include "platform/DirMon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Names are reported as soon as the events arrive; a move whose second half
// has not come within this time left the watched tree.
constexpr int PendingMoveMs = 50;

// Files and folders share these events: the kernel tells them apart only in the event itself
// (IN_ISDIR), so reportsNames does the sorting afterwards.
constexpr uint32_t NameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// The kernel events each filter needs.
struct FilterEvents {
    TWatchFilter filter;
    uint32_t events;
};
// Several filters map to one kernel event, so nfSIZE alone also reports a write that leaves the
// size as it was.
constexpr FilterEvents FilterTable[] = {
    {nfFILE_NAME, NameEvents}, {nfDIR_NAME, NameEvents},   {nfATTRIBUTES, IN_ATTRIB}, {nfSIZE, IN_MODIFY},
    {nfLAST_WRITE, IN_MODIFY}, {nfLAST_ACCESS, IN_ACCESS}, {nfCREATION, IN_ATTRIB},   {nfSECURITY, IN_ATTRIB},
};

EDirMonError DirMonError(int error)
{
    return EDirMonError(QStringLiteral("Dir Mon:\r") + QString::fromLocal8Bit(std::strerror(error)));
}

// A copy of one kernel record, because the next read overwrites the buffer it came from.
struct RawEvent {
    int wd;
    uint32_t mask;
    uint32_t cookie;
    QString name;
};

}  // namespace

TDirMon::TDirMon(QObject *parent) : QObject(parent)
{
    m_pendingMoveTimer.setSingleShot(true);
    m_pendingMoveTimer.setInterval(PendingMoveMs);
    connect(&m_pendingMoveTimer, &QTimer::timeout, this, [this] { flushPendingMove(); });
}

TDirMon::~TDirMon()
{
    Stop();
}

void TDirMon::SetActive(bool value)
{
    if (value)
        Start();
    else
        Stop();
}

void TDirMon::SetPath(const QString &value)
{
    if (value.isEmpty() || !QFileInfo(value).isDir())
        return;
    // The trailing slash lets paths be built by plain joining: "/data/" + "sub/" + "a.txt".
    FPath = value.endsWith(QLatin1Char('/')) ? value : value + QLatin1Char('/');
    // If Start throws here, the watcher is left inactive with the new path already set.
    if (FActive) {
        Stop();
        Start();
    }
}

uint32_t TDirMon::kernelMask() const
{
    uint32_t mask = 0;
    for (const FilterEvents &entry : FilterTable)
        if (WatchFilters.testFlag(entry.filter))
            mask |= entry.events;
    return mask;
}

void TDirMon::Start()
{
    if (FActive)
        return;
    // Tested before NameEvents is added below, so a tree watch without filters stays inactive too.
    FNotifyFilter = kernelMask();
    if (FNotifyFilter == 0)
        return;
    // Subfolders come and go by their names, so a tree watch always follows them.
    if (WatchSubtree)
        FNotifyFilter |= NameEvents;
    // Non-blocking, because readEvents reads until nothing is left; a blocking read would then
    // hang the main thread.
    FNotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FNotifyFd < 0)
        throw DirMonError(errno);
    const int wd =
        inotify_add_watch(FNotifyFd, QFile::encodeName(FPath).constData(), FNotifyFilter | IN_ONLYDIR | IN_EXCL_UNLINK);
    if (wd < 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(FNotifyFd);
        FNotifyFd = -1;
        throw DirMonError(error);
    }
    m_watchDirs[wd] = QString();
    if (WatchSubtree)
        addSubtreeWatches(QString());
    m_notifier = std::make_unique<QSocketNotifier>(FNotifyFd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readEvents(); });
    ++m_generation;
    FActive = true;
}

void TDirMon::Stop()
{
    if (!FActive)
        return;
    m_pendingMoveTimer.stop();
    m_pendingMove.reset();
    // The notifier goes before the descriptor it listens on is closed. Closing that descriptor
    // also drops all its kernel watches.
    m_notifier.reset();
    ::close(FNotifyFd);
    FNotifyFd = -1;
    m_watchDirs.clear();
    ++m_generation;
    FActive = false;
}

void TDirMon::addWatch(const QString &relativeDir)
{
    // For a folder already watched the kernel returns the same descriptor, so a repeated call only
    // refreshes the stored path.
    const int wd = inotify_add_watch(FNotifyFd, QFile::encodeName(FPath + relativeDir).constData(),
                                     FNotifyFilter | IN_ONLYDIR | IN_EXCL_UNLINK);
    if (wd >= 0)  // a folder that went again meanwhile is simply not watched
        m_watchDirs[wd] = relativeDir;
}

// Watches the folder before listing it, so a subfolder made in between is either listed or
// reported by an event. Start has already watched the root (""). Symbolic links are left out, so a
// link to a parent cannot make the recursion endless.
void TDirMon::addSubtreeWatches(const QString &relativeDir)
{
    if (!relativeDir.isEmpty())
        addWatch(relativeDir);
    const QStringList children =
        QDir(FPath + relativeDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &child : children)
        addSubtreeWatches(relativeDir + child + QLatin1Char('/'));
}

// Callers pass the trailing slash, which keeps "sub/" from matching "subway/".
void TDirMon::removeSubtreeWatches(const QString &relativeDir)
{
    for (auto it = m_watchDirs.begin(); it != m_watchDirs.end();) {
        if (it->second.startsWith(relativeDir)) {
            inotify_rm_watch(FNotifyFd, it->first);
            it = m_watchDirs.erase(it);
        } else {
            ++it;
        }
    }
}

// A watch follows the folder, not its path, so after a rename the descriptors stay good and only
// the stored prefixes change: from "a/" to "b/", "a/x/" becomes "b/x/".
void TDirMon::renameWatchedDirs(const QString &from, const QString &to)
{
    for (auto &[wd, dir] : m_watchDirs)
        if (dir.startsWith(from))
            dir = to + dir.mid(from.size());
}

QString TDirMon::relativeName(int wd, const QString &name) const
{
    const auto it = m_watchDirs.find(wd);
    return it == m_watchDirs.end() ? name : it->second + name;
}

bool TDirMon::reportsNames(bool isDir) const
{
    return WatchFilters.testFlag(isDir ? nfDIR_NAME : nfFILE_NAME);
}

void TDirMon::fireChanged(const TFileChangedEvent &event, const QString &name)
{
    if (event)
        event(*this, name);
}

void TDirMon::readEvents()
{
    // Events are read first and reported after, so a handler that stops,
    // restarts or deletes the watcher never meets a half-read queue.
    std::vector<RawEvent> events;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t size = ::read(FNotifyFd, buffer, sizeof buffer);
        if (size < 0 && errno == EINTR)
            continue;
        if (size <= 0)
            break;
        size_t offset = 0;
        // Records vary in length: a fixed header, then event->len bytes of padded name.
        while (offset + sizeof(inotify_event) <= size_t(size)) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            const size_t length = sizeof(inotify_event) + event->len;
            if (offset + length > size_t(size))
                break;
            // The name is padded with zero bytes up to its length.
            const QString name =
                event->len ? QFile::decodeName(QByteArray(event->name, int(qstrnlen(event->name, event->len))))
                           : QString();
            events.push_back({event->wd, event->mask, event->cookie, name});
            offset += length;
        }
    }
    const QPointer<TDirMon> alive(this);
    const int generation = m_generation;
    for (const RawEvent &event : events) {
        handleEvent(event.wd, event.mask, event.cookie, event.name);
        // The remaining records belong to a watch that has ended, so they are dropped.
        if (!alive || m_generation != generation)
            return;
    }
    if (m_pendingMove)
        m_pendingMoveTimer.start();
}

void TDirMon::flushPendingMove()
{
    m_pendingMoveTimer.stop();
    if (!m_pendingMove)
        return;
    // Copied and cleared before the handler runs, which may stop or delete the watcher.
    const PendingMove gone = *m_pendingMove;
    m_pendingMove.reset();
    // The folder's watches would go on reporting from its new place outside the tree.
    if (gone.isDir && WatchSubtree)
        removeSubtreeWatches(gone.name + QLatin1Char('/'));
    if (reportsNames(gone.isDir))
        fireChanged(OnDeleted, gone.name);
}

void TDirMon::handleEvent(int wd, uint32_t mask, uint32_t cookie, const QString &name)
{
    // Comes before the name test, as an overflow record carries no name.
    if (mask & IN_Q_OVERFLOW) {
        // Changes were lost, a rename's second half among them maybe: only a
        // new look at the whole folder tells what is there now.
        m_pendingMoveTimer.stop();
        m_pendingMove.reset();
        if (WatchSubtree)
            addSubtreeWatches(QString());
        if (OnRefresh)
            OnRefresh(*this);
        return;
    }
    if (mask & IN_IGNORED) {
        m_watchDirs.erase(wd);
        return;
    }
    if (name.isEmpty())
        return;  // about a watched folder itself; its parent reports its name
    const bool isDir = mask & IN_ISDIR;
    const QString path = relativeName(wd, name);
    // The kernel gives both halves of a rename the same cookie.
    const bool completesMove = (mask & IN_MOVED_TO) && m_pendingMove && m_pendingMove->cookie == cookie;
    // Settling the parked move first keeps the reports in order: "a" moved away, then "b" created,
    // gives OnDeleted("a") before OnCreated("b").
    if (m_pendingMove && !completesMove) {
        const QPointer<TDirMon> alive(this);
        const int generation = m_generation;
        flushPendingMove();
        if (!alive || m_generation != generation)
            return;
    }
    if (mask & IN_MOVED_FROM) {
        m_pendingMove = std::make_unique<PendingMove>(PendingMove{cookie, path, isDir});
        return;
    }
    if (completesMove) {
        const QString from = m_pendingMove->name;
        m_pendingMove.reset();
        m_pendingMoveTimer.stop();
        if (isDir && WatchSubtree)
            renameWatchedDirs(from + QLatin1Char('/'), path + QLatin1Char('/'));
        if (reportsNames(isDir) && OnRenamed)
            OnRenamed(*this, from, path);
        return;
    }
    // A folder moved in may already hold subfolders, so the whole branch is watched.
    if (mask & (IN_CREATE | IN_MOVED_TO)) {
        if (isDir && WatchSubtree)
            addSubtreeWatches(path + QLatin1Char('/'));
        if (reportsNames(isDir))
            fireChanged(OnCreated, path);
    } else if (mask & IN_DELETE) {
        if (reportsNames(isDir))
            fireChanged(OnDeleted, path);
    } else if (mask & (IN_MODIFY | IN_ATTRIB | IN_ACCESS)) {
        fireChanged(OnModified, path);
    }
}
