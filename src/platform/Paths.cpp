#include "platform/Paths.h"

#include "platform/Compat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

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
    // umask can only be read by setting it; the program does this on the main thread only.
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
        } else if (m < mask.size()
                   && (mask[m] == u'?' || mask[m].toCaseFolded() == text[t].toCaseFolded())) {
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
QString TempFolder()
{
    QString folder;
    const QString home = qEnvironmentVariable("QUENDAL_HOME");
    if (!home.isEmpty()) {
        if (!QDir().mkpath(home))
            throw Exception(QStringLiteral("Cannot create the folder \"%1\"").arg(home));
        folder = JoinPath(home, QStringLiteral("tmp"));
    } else {
        folder = JoinPath(QStandardPaths::writableLocation(QStandardPaths::TempLocation),
                          QStringLiteral("quendal-%1").arg(::geteuid()));
    }
    ensurePrivateFolder(folder);
    return folder;
}

std::unique_ptr<QTemporaryFile> CreateTempFile(const QString &nameTemplate)
{
    const QString folder = TempFolder();
    auto file = std::make_unique<QTemporaryFile>(JoinPath(folder, nameTemplate));
    if (!file->open())
        throw Exception(QStringLiteral("Cannot create a temporary file in \"%1\": %2").arg(folder, file->errorString()));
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
AtomicFileWriter::AtomicFileWriter(const QString &path) : m_target(path)
{
    const QFileInfo given(path);
    if (given.isSymLink()) {
        const QString resolved = given.canonicalFilePath();  // empty for a dangling link, which is replaced
        if (!resolved.isEmpty())
            m_target = resolved;
    }
    const QFileInfo target(m_target);
    if (target.isDir())
        throw Exception(QStringLiteral("Cannot save \"%1\": it is a folder").arg(m_target));
    // Renaming would replace a file the user may not write to; refuse as writing into it would.
    if (target.exists() && ::access(QFile::encodeName(m_target).constData(), W_OK) != 0)
        throw Exception(QStringLiteral("Cannot save \"%1\": %2").arg(m_target, reasonOf(errno)));
    m_temp = std::make_unique<QTemporaryFile>(
        JoinPath(target.absolutePath(), u'.' + target.fileName() + QStringLiteral(".XXXXXX.tmp")));
    if (!m_temp->open()) {
        const QString reason = m_temp->errorString();
        m_temp.reset();
        throw Exception(QStringLiteral("Cannot save \"%1\": %2").arg(m_target, reason));
    }
}

AtomicFileWriter::~AtomicFileWriter() = default;  // an uncommitted temporary file removes itself

void AtomicFileWriter::fail(const QString &reason)
{
    m_temp.reset();
    throw Exception(QStringLiteral("Cannot save \"%1\": %2").arg(m_target, reason));
}

void AtomicFileWriter::write(const char *data, qint64 size)
{
    if (!m_temp)
        throw Exception(QStringLiteral("Cannot save \"%1\": the file is already closed").arg(m_target));
    if (m_temp->write(data, size) != size)
        fail(m_temp->errorString());
}

void AtomicFileWriter::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

QIODevice &AtomicFileWriter::device()
{
    if (!m_temp)
        throw Exception(QStringLiteral("Cannot save \"%1\": the file is already closed").arg(m_target));
    return *m_temp;
}

void AtomicFileWriter::commit()
{
    if (!m_temp)
        throw Exception(QStringLiteral("Cannot save \"%1\": the file is already closed").arg(m_target));
    if (m_temp->error() != QFileDevice::NoError || !m_temp->flush())
        fail(m_temp->errorString());

    const QByteArray targetName = QFile::encodeName(m_target);
    struct stat old {};
    const mode_t mode = ::stat(targetName.constData(), &old) == 0 ? (old.st_mode & 07777) : defaultFileMode();
    const int fd = m_temp->handle();
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        fail(reasonOf(errno));

    const QByteArray tempName = QFile::encodeName(m_temp->fileName());
    m_temp->close();
    if (m_temp->error() != QFileDevice::NoError)
        fail(m_temp->errorString());
    if (::rename(tempName.constData(), targetName.constData()) != 0)
        fail(reasonOf(errno));
    m_temp->setAutoRemove(false);
    m_temp.reset();

    // Make the rename itself durable; a folder that cannot be synced is no failure of the save.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void AtomicFileWriter::discard()
{
    m_temp.reset();
}

void SaveFileAtomic(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter writer(path);
    writer.write(bytes);
    writer.commit();
}
