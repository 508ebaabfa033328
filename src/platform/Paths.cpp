#include "platform/Paths.h"

#include "platform/Compat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <utility>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool hasDriveLetter(QStringView path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].unicode() < 0x80 && path[0].isLetter();
}

// Index of the first character of the file name: after the last delimiter or
// after a drive letter's colon.
qsizetype nameStart(QStringView path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsPathDelimiter(path[i]))
            return i + 1;
    return hasDriveLetter(path) ? 2 : 0;
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

mode_t defaultFileMode()
{
    // umask can only be read by setting it and setting it back; exports save
    // from several threads at once, and two of them doing this unguarded
    // could leave the mask at 0 for good.
    static std::mutex maskLock;
    const std::lock_guard<std::mutex> guard(maskLock);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Creates folder (mode 0700) unless it exists, and makes sure it is a real
// folder of this user that nobody else can write into.
void ensurePrivateFolder(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    const auto refuse = [&](const QString &reason) {
        throw Exception(QStringLiteral("Cannot use the temporary folder \"%1\": %2").arg(folder, reason));
    };
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        refuse(reasonOf(errno));
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        refuse(reasonOf(errno));
    if (!S_ISDIR(info.st_mode))
        refuse(QStringLiteral("it is not a folder"));
    if (info.st_uid != ::geteuid())
        refuse(QStringLiteral("it belongs to another user"));
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        refuse(reasonOf(errno));
}

bool wildcardMatch(QStringView text, QStringView mask)
{
    // Greedy matching that backtracks only to the last '*': linear in practice
    // and never exponential, whatever the mask.
    qsizetype t = 0, m = 0, starMask = -1, starText = 0;
    while (t < text.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starText = t;
        } else if (m < mask.size() && (mask[m] == u'?' || mask[m].toCaseFolded() == text[t].toCaseFolded())) {
            ++t;
            ++m;
        } else if (starMask >= 0) {
            m = starMask + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

// The absolute path with its folder resolved (links, "..", "."), for a file
// that need not exist.
QString resolvedPath(const QString &name)
{
    const QFileInfo info(name);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + u'/' + info.fileName();
}

}  // namespace

// ---------------------------------------------------------------------------
// Splitting and joining
// ---------------------------------------------------------------------------
bool IsPathDelimiter(QChar c)
{
    return c == u'\\' || c == u'/';
}

QString ExtractFileDrive(const QString &path)
{
    if (hasDriveLetter(path))
        return path.left(2);
    if (path.size() > 2 && IsPathDelimiter(path[0]) && IsPathDelimiter(path[1])) {
        // \\server\share: up to the delimiter after the share name.
        int delimitersSeen = 0;
        for (qsizetype i = 2; i < path.size(); ++i)
            if (IsPathDelimiter(path[i]) && ++delimitersSeen == 2)
                return path.left(i);
        return path;
    }
    return {};
}

QString ExtractFilePath(const QString &path)
{
    return path.left(nameStart(path));
}

QString ExtractFileDir(const QString &path)
{
    QString dir = path.left(nameStart(path));
    if (dir.size() > 1 && IsPathDelimiter(dir.back())) {
        const QChar before = dir[dir.size() - 2];
        if (before != u':' && !IsPathDelimiter(before))
            dir.chop(1);
    }
    return dir;
}

QString ExtractFileName(const QString &path)
{
    return path.mid(nameStart(path));
}

QString ExtractFileExt(const QString &path)
{
    const qsizetype start = nameStart(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= start ? path.mid(dot) : QString();
}

QString ExtractFileNameWithoutExt(const QString &path)
{
    const qsizetype start = nameStart(path);
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot >= start ? path.mid(start, dot - start) : path.mid(start);
}

QString ChangeFileExt(const QString &path, const QString &ext)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    return (dot >= nameStart(path) ? path.left(dot) : path) + ext;
}

QString ChangeFilePath(const QString &path, const QString &folder)
{
    return JoinPath(folder, ExtractFileName(path));
}

QString IncludeTrailingPathDelimiter(const QString &path)
{
    if (path.isEmpty() || IsPathDelimiter(path.back()))
        return path;
    return path + u'/';
}

QString ExcludeTrailingPathDelimiter(const QString &path)
{
    if (path.size() > 1 && IsPathDelimiter(path.back()))
        return path.left(path.size() - 1);
    return path;
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    qsizetype skip = 0;
    while (skip < name.size() && IsPathDelimiter(name[skip]))
        ++skip;
    return IncludeTrailingPathDelimiter(folder) + name.mid(skip);
}

QString ToLocalPath(const QString &stored)
{
    QString local = hasDriveLetter(stored) ? stored.mid(2) : stored;
    local.replace(u'\\', u'/');
    return local;
}

QString ResolveStoredPath(const QString &stored, const QString &baseFolder)
{
    const QString local = ToLocalPath(stored);
    if (local.isEmpty())
        return {};
    QStringList candidates;
    candidates << (QDir::isAbsolutePath(local) || baseFolder.isEmpty() ? local : JoinPath(baseFolder, local));
    if (!baseFolder.isEmpty())
        candidates << JoinPath(baseFolder, ExtractFileName(local));
    for (const QString &candidate : candidates)
        if (QFileInfo::exists(candidate))
            return candidate;
    return candidates.first();
}

// ---------------------------------------------------------------------------
// Extensions and masks
// ---------------------------------------------------------------------------
bool SameFileExt(const QString &path, const QString &ext)
{
    const QString own = ExtractFileExt(path);  // ".xxx", or empty without a dot
    if (own.isEmpty() || ext.isEmpty())
        return own.isEmpty() && ext.isEmpty();
    const QStringView wanted = ext.startsWith(u'.') ? QStringView(ext).mid(1) : QStringView(ext);
    return QStringView(own).mid(1).compare(wanted, Qt::CaseInsensitive) == 0;
}

bool MatchesMask(const QString &name, const QString &mask)
{
    if (mask == QLatin1String("*.*"))
        return true;  // as on Windows: every name, also one without a dot
    return wildcardMatch(name, mask);
}

bool MatchesMaskList(const QString &name, const QString &masks)
{
    for (QStringView mask : QStringView(masks).split(u';')) {
        mask = mask.trimmed();
        if (!mask.isEmpty() && MatchesMask(name, mask.toString()))
            return true;
    }
    return false;
}

bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat first {
    }, second{};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return resolvedPath(a) == resolvedPath(b);
}

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------
QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isDir())
        throw Exception(QStringLiteral("Cannot read \"%1\": it is a folder").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    return bytes;
}

// ---------------------------------------------------------------------------
// Temporary files
// ---------------------------------------------------------------------------
namespace {

// "quendal8" in runtimeFolder ($XDG_RUNTIME_DIR) when that is a folder of
// this user closed to everyone else, else "Halvorix/Quendal8/tmp" in
// cacheFolder (made as far as its parent). Never a predictable name in the
// shared temporary folder, where another user could make it first.
QString privateTempFolder(const QString &runtimeFolder, const QString &cacheFolder)
{
    // The runtime folder counts only when it is the user's own: made by the
    // session for this user alone, not a folder anyone could have made.
    struct stat info {};
    if (!runtimeFolder.isEmpty() && ::lstat(QFile::encodeName(runtimeFolder).constData(), &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0077) == 0)
        return JoinPath(QDir::cleanPath(runtimeFolder), QStringLiteral("quendal8"));
    if (cacheFolder.isEmpty())
        throw Exception(QStringLiteral("Cannot find a private folder for temporary files: neither a runtime "
                                       "folder of this user nor a cache folder in the home folder."));
    const QString parent = JoinPath(QDir::cleanPath(cacheFolder), QStringLiteral("Halvorix/Quendal8"));
    if (!QDir().mkpath(parent))
        throw Exception(QStringLiteral("Cannot create the folder \"%1\"").arg(parent));
    return JoinPath(parent, QStringLiteral("tmp"));
}

}  // namespace

QString TempFolder()
{
    QString folder;
    const QString home = qEnvironmentVariable("QUENDAL_HOME");
    if (!home.isEmpty()) {
        if (!QDir().mkpath(home))
            throw Exception(QStringLiteral("Cannot create the folder \"%1\"").arg(home));
        folder = JoinPath(home, QStringLiteral("tmp"));
    } else {
        folder = privateTempFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                   QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
    }
    ensurePrivateFolder(folder);
    return folder;
}

std::unique_ptr<QTemporaryFile> CreateTempFile(const QString &nameTemplate)
{
    const QString folder = TempFolder();
    auto file = std::make_unique<QTemporaryFile>(JoinPath(folder, nameTemplate));
    if (!file->open())
        throw Exception(
            QStringLiteral("Cannot create a temporary file in \"%1\": %2").arg(folder, file->errorString()));
    return file;
}

QString CreateTempFileName(const QString &prefix, const QString &extension)
{
    const QString ext = extension.isEmpty() || extension.startsWith(u'.') ? extension : u'.' + extension;
    auto file = CreateTempFile(prefix + QStringLiteral("XXXXXX") + ext);
    file->setAutoRemove(false);
    const QString name = file->fileName();
    file->close();
    return name;
}

// ---------------------------------------------------------------------------
// Atomic saving
// ---------------------------------------------------------------------------
namespace {

WriteFaultHook &writeFaultHook()
{
    static WriteFaultHook hook;
    return hook;
}

// The errno a test wants the step to fail with; 0 normally.
int injectedFault(WriteStep step)
{
    const WriteFaultHook &hook = writeFaultHook();
    return hook ? hook(step) : 0;
}

// Runs one system call of a step; false with errno set when it failed or a
// failure was injected.
template <typename Call>
bool checkedStep(WriteStep step, Call call)
{
    if (const int fault = injectedFault(step)) {
        errno = fault;
        return false;
    }
    return call();
}

[[noreturn]] void refuseSave(const QString &target, int error, const QString &reason)
{
    throw EFileWriteError(QStringLiteral("Cannot save \"%1\": %2").arg(target, reason), error);
}

[[noreturn]] void refuseSave(const QString &target, int error)
{
    refuseSave(target, error, reasonOf(error));
}

// What stands at the target name, checked before anything is written: a
// folder is refused, an existing regular file must be writable by this user
// (renaming would otherwise replace a file the user may not change). Gives
// the mode the new file gets.
mode_t checkTarget(const QString &target)
{
    const QByteArray name = QFile::encodeName(target);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (errno != ENOENT)
            refuseSave(target, errno);
        return defaultFileMode();
    }
    if (S_ISDIR(info.st_mode))
        refuseSave(target, EISDIR, QStringLiteral("it is a folder"));
    if (S_ISLNK(info.st_mode))
        return defaultFileMode();  // the link itself is replaced by the new file
    if (!S_ISREG(info.st_mode))
        refuseSave(target, EINVAL, QStringLiteral("it is not a regular file"));  // a device, pipe or socket
    if (::access(name.constData(), W_OK) != 0)
        refuseSave(target, errno);
    return info.st_mode & 07777;
}

// Temporary files of a save are named ".<target name>.quendal-XXXXXX.tmp" (a
// form no other program's files take: only ours are ever cleaned up) and carry a
// shared lock for as long as their save may still use them. A save that was
// killed leaves its file behind without a lock; the next save into that
// folder removes such files. The lock, not the name or the age, tells a file
// in use: it goes with the process that held it, even after a kill, and other
// processes (and machines, on a network folder) see it.

// Takes a whole-file lock of the open file description, not of the process, so
// that a library opening and closing the same file cannot drop it. Gives 0, or
// the errno: EAGAIN/EACCES when another holds a conflicting lock.
int lockWholeFile(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

bool isLockConflict(int error)
{
    return error == EAGAIN || error == EACCES;
}

// True when name has the form of the writer's temporary files:
// ".<name>.quendal-XXXXXX.tmp", X a letter or digit. Checked by hand, with no
// static object: the settings are saved while the program's statics are
// destroyed, and a static pattern may already be gone by then.
bool isTemporaryName(const QString &name)
{
    static constexpr QLatin1String kMark(".quendal-");
    static constexpr QLatin1String kEnd(".tmp");
    constexpr qsizetype kLetters = 6;
    const qsizetype mark = name.size() - kEnd.size() - kLetters - kMark.size();
    if (mark < 2 || !name.startsWith(u'.') || !name.endsWith(kEnd) ||
        QStringView(name).sliced(mark, kMark.size()) != kMark)
        return false;
    const QStringView letters = QStringView(name).sliced(mark + kMark.size(), kLetters);
    return std::all_of(letters.begin(), letters.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

// Removes the temporary files that saves into folder left behind when they
// were killed: only names of the pattern, only regular files of this user
// with one name, unchanged for a while, and only when their lock can be taken
// (no writer holds it). The while covers a library that replaces the file it
// was given by a new one of its own, unlocked until its writer prepares it.
// A file system without locks keeps them all. Failures here are no failure of
// the save that cleans up.
void removeStaleTemporaries(const QString &folder)
{
    constexpr time_t kUnchangedSeconds = 60;
    const time_t changedBefore = ::time(nullptr) - kUnchangedSeconds;
    const QStringList names = QDir(folder).entryList({QStringLiteral(".*.quendal-*.tmp")},
                                                     QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names) {
        if (!isTemporaryName(name))
            continue;
        const QByteArray path = QFile::encodeName(JoinPath(folder, name));
        // Open for writing only because an exclusive lock needs it; nothing is written.
        const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {
        }, named{};
        const bool ours = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
                          opened.st_nlink == 1 && opened.st_mtime < changedBefore;
        if (ours && lockWholeFile(fd, F_WRLCK) == 0 && ::lstat(path.constData(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlink(path.constData());
        ::close(fd);
    }
}

// Locks a newly made temporary file for its writer. False when a cleanup in
// another process took the name in the instant before the lock: the caller
// makes another. Where the file system has no locks the file goes unlocked
// (and no cleanup there can remove it).
bool claimTemporary(int fd, const QByteArray &name)
{
    const int error = lockWholeFile(fd, F_RDLCK);
    if (isLockConflict(error))
        return false;
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// A new temporary file beside the target, created exclusively (never through
// a link someone put there) and locked. Gives its descriptor and fills
// tempName.
int createTemporaryBeside(const QString &target, QString &tempName)
{
    const QFileInfo info(target);
    removeStaleTemporaries(info.absolutePath());
    const QString pattern =
        JoinPath(info.absolutePath(), u'.' + info.fileName() + QStringLiteral(".quendal-XXXXXX.tmp"));
    for (int attempt = 0;; ++attempt) {
        QByteArray name = QFile::encodeName(pattern);
        int fd = -1;
        if (!checkedStep(WriteStep::Create, [&] {
                fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
                return fd >= 0;
            }))
            refuseSave(target, errno);
        if (claimTemporary(fd, name)) {
            tempName = QFile::decodeName(name);
            return fd;
        }
        ::close(fd);
        if (attempt == 8)
            refuseSave(target, EAGAIN);
    }
}

// A second open file of the temporary file that keeps its lock once the
// writing descriptor is closed, until the file is renamed or removed; -1 when
// the file system has no locks.
int guardTemporary(const QByteArray &name)
{
    const int guard = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (guard >= 0 && lockWholeFile(guard, F_RDLCK) != 0) {
        ::close(guard);
        return -1;
    }
    return guard;
}

// Forces the temporary file to disk with the target's mode and closes it,
// ready to be renamed over the target. The descriptor is closed in every
// case; on failure the temporary file is removed and Exception raised.
PreparedFile prepareTemporary(int fd, const QString &tempName, const QString &target)
{
    const QByteArray temp = QFile::encodeName(tempName);
    const auto failWith = [&](int error, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temp.constData());
        refuseSave(target, error);
    };
    mode_t mode = 0;
    try {
        mode = checkTarget(target);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.constData());
        throw;
    }
    if (::fchmod(fd, mode) != 0)
        failWith(errno, true);
    if (!checkedStep(WriteStep::Sync, [&] { return ::fsync(fd) == 0; }))
        failWith(errno, true);
    const int guard = guardTemporary(temp);
    // A failing close can report a write that never reached the disk.
    int closeError = injectedFault(WriteStep::Close);
    if (::close(fd) != 0 && closeError == 0)
        closeError = errno;
    if (closeError != 0) {
        if (guard >= 0)
            ::close(guard);
        failWith(closeError, false);
    }
    return PreparedFile(tempName, target, guard);
}

// Makes the renames in a folder durable; a folder that cannot be synced is no
// failure of the save.
void syncFolder(const QString &folder)
{
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

WriteFaultHook SetWriteFaultHook(WriteFaultHook hook)
{
    WriteFaultHook previous = std::move(writeFaultHook());
    writeFaultHook() = std::move(hook);
    return previous;
}

// The temporary file of an AtomicFileWriter as a write-only QIODevice. Writes
// are gathered in a buffer and handed to the system in large pieces; the
// first failure is kept (errno and its text) and every later write fails too.
class AtomicFileDevice : public QIODevice {
public:
    AtomicFileDevice(int fd, QString name) : m_fd(fd), m_name(std::move(name))
    {
        QIODevice::open(QIODevice::WriteOnly);
    }
    ~AtomicFileDevice() override { remove(); }

    const QString &fileName() const { return m_name; }
    int error() const { return m_error; }

    // Writes out what the buffer holds; false after any failure.
    bool flushBuffer()
    {
        qsizetype done = 0;
        while (m_error == 0 && done < m_buffer.size()) {
            ssize_t put = -1;
            if (checkedStep(WriteStep::Write, [&] {
                    put = ::write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
                    return put >= 0;
                }))
                done += put;
            else if (errno != EINTR)
                setFailed(errno);
        }
        m_buffer.clear();
        return m_error == 0;
    }

    // Gives up the descriptor to the commit, which closes it.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        m_name.clear();
        QIODevice::close();
        return fd;
    }

    // Closes and removes the temporary file (nothing once released).
    void remove()
    {
        if (m_fd < 0)
            return;
        ::close(m_fd);
        ::unlink(QFile::encodeName(m_name).constData());
        m_fd = -1;
        QIODevice::close();
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 pos) override
    {
        if (!flushBuffer())
            return false;
        if (::lseek(m_fd, off_t(pos), SEEK_SET) < 0) {
            setFailed(errno);
            return false;
        }
        m_offset = pos;
        return QIODevice::seek(pos);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_error != 0 || m_fd < 0)
            return -1;
        m_buffer.append(data, qsizetype(size));
        m_offset += size;
        m_size = std::max(m_size, m_offset);
        if (m_buffer.size() >= kBufferSize && !flushBuffer())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kBufferSize = 256 * 1024;

    void setFailed(int error)
    {
        m_error = error;
        setErrorString(reasonOf(error));
    }

    int m_fd;
    QString m_name;
    QByteArray m_buffer;
    qint64 m_offset = 0;
    qint64 m_size = 0;
    int m_error = 0;
};

PreparedFile::~PreparedFile()
{
    discard();
}

PreparedFile::PreparedFile(PreparedFile &&other) noexcept
    : m_temp(std::exchange(other.m_temp, QString())), m_target(std::move(other.m_target)),
      m_guard(std::exchange(other.m_guard, -1))
{
}

PreparedFile &PreparedFile::operator=(PreparedFile &&other) noexcept
{
    if (this != &other) {
        discard();
        m_temp = std::exchange(other.m_temp, QString());
        m_target = std::move(other.m_target);
        m_guard = std::exchange(other.m_guard, -1);
    }
    return *this;
}

void PreparedFile::releaseGuard()
{
    if (m_guard >= 0)
        ::close(std::exchange(m_guard, -1));
}

namespace {

// Renames temp to target unless target exists (EEXIST then). Where the file
// system cannot do that in one step, a second name made and the first
// removed do the same.
bool renameNoReplace(const QByteArray &temp, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(temp.constData(), target.constData()) != 0)
        return false;
    ::unlink(temp.constData());
    return true;
}

}  // namespace

void PreparedFile::rename(bool replace)
{
    if (m_temp.isEmpty())
        refuseSave(m_target, EBADF, QStringLiteral("the file is already closed"));
    const QByteArray temp = QFile::encodeName(std::exchange(m_temp, QString()));
    const QByteArray target = QFile::encodeName(m_target);
    const bool renamed = checkedStep(WriteStep::Rename, [&] {
        return replace ? ::rename(temp.constData(), target.constData()) == 0 : renameNoReplace(temp, target);
    });
    const int error = errno;
    if (!renamed)
        ::unlink(temp.constData());
    releaseGuard();
    if (!renamed)
        refuseSave(m_target, error);
}

void PreparedFile::commit()
{
    rename(true);
    syncFolder(QFileInfo(m_target).absolutePath());
}

void PreparedFile::commitAsNew()
{
    rename(false);
    syncFolder(QFileInfo(m_target).absolutePath());
}

void PreparedFile::discard()
{
    if (!m_temp.isEmpty())
        ::unlink(QFile::encodeName(std::exchange(m_temp, QString())).constData());
    releaseGuard();
}

void CommitPrepared(std::vector<PreparedFile> &files)
{
    const auto discardRest = [&files] {
        for (PreparedFile &rest : files)
            rest.discard();  // nothing for the ones renamed already
    };
    // Files may have been made ready long before: a target that no file can
    // replace now fails them all before any is in place.
    try {
        for (const PreparedFile &file : files)
            checkTarget(file.targetPath());
    } catch (...) {
        discardRest();
        throw;
    }
    QStringList folders;
    for (PreparedFile &file : files) {
        try {
            file.rename(true);
        } catch (...) {
            discardRest();
            throw;
        }
        const QString folder = QFileInfo(file.targetPath()).absolutePath();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    for (const QString &folder : folders)
        syncFolder(folder);
}

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_target(path)
{
    checkTarget(m_target);
    QString tempName;
    const int fd = createTemporaryBeside(m_target, tempName);
    m_temp = std::make_unique<AtomicFileDevice>(fd, tempName);
}

AtomicFileWriter::~AtomicFileWriter() = default;  // an uncommitted temporary file removes itself

void AtomicFileWriter::fail()
{
    const int error = m_temp ? m_temp->error() : EBADF;
    const QString reason = m_temp ? m_temp->errorString() : reasonOf(EBADF);
    m_temp.reset();
    refuseSave(m_target, error, reason);
}

void AtomicFileWriter::write(const char *data, qint64 size)
{
    if (!m_temp)
        refuseSave(m_target, EBADF, QStringLiteral("the file is already closed"));
    if (m_temp->write(data, size) != size)
        fail();
}

void AtomicFileWriter::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

QIODevice &AtomicFileWriter::device()
{
    if (!m_temp)
        refuseSave(m_target, EBADF, QStringLiteral("the file is already closed"));
    return *m_temp;
}

void AtomicFileWriter::checkWritten()
{
    if (!m_temp)
        refuseSave(m_target, EBADF, QStringLiteral("the file is already closed"));
    if (m_temp->error() != 0)
        fail();
}

PreparedFile AtomicFileWriter::prepare()
{
    checkWritten();
    if (!m_temp->flushBuffer())
        fail();
    const QString tempName = m_temp->fileName();
    const int fd = m_temp->release();
    m_temp.reset();
    return prepareTemporary(fd, tempName, m_target);
}

void AtomicFileWriter::commit()
{
    prepare().commit();
}

void AtomicFileWriter::commitAsNew()
{
    prepare().commitAsNew();
}

void AtomicFileWriter::discard()
{
    m_temp.reset();
}

AtomicPathWriter::AtomicPathWriter(const QString &path) : m_target(path)
{
    checkTarget(m_target);
    // Kept open only for its lock while the library writes by name.
    m_lock = createTemporaryBeside(m_target, m_temp);
}

AtomicPathWriter::~AtomicPathWriter()
{
    discard();
}

PreparedFile AtomicPathWriter::prepare()
{
    if (m_temp.isEmpty())
        refuseSave(m_target, EBADF, QStringLiteral("the file is already closed"));
    const QString temp = std::exchange(m_temp, QString());
    const QByteArray tempName = QFile::encodeName(temp);
    // The library wrote by name: only the regular file made for it is moved
    // into place, never a link put there meanwhile.
    const int fd = ::open(tempName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = fd < 0 ? errno : EINVAL;
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.constData());
        releaseLock();
        refuseSave(m_target, error);
    }
    PreparedFile prepared = prepareTemporary(fd, temp, m_target);
    releaseLock();  // the prepared file holds its own
    return prepared;
}

void AtomicPathWriter::commit()
{
    prepare().commit();
}

void AtomicPathWriter::discard()
{
    if (!m_temp.isEmpty())
        ::unlink(QFile::encodeName(std::exchange(m_temp, QString())).constData());
    releaseLock();
}

void AtomicPathWriter::releaseLock()
{
    if (m_lock >= 0)
        ::close(std::exchange(m_lock, -1));
}

void CopyFileAsNew(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(source, in.errorString()));
    AtomicFileWriter out(target);
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(source, in.errorString()));
        if (n == 0)
            break;
        out.write(buffer, n);
    }
    out.commitAsNew();
}

void SaveFileAtomic(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}
