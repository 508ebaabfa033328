#include "compile/FileSet.h"

#include "platform/Compat.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void Fail(const QString &file, int error)
{
    throw Exception(QStringLiteral("Cannot save \"%1\": %2").arg(file, Reason(error)));
}

void SyncFile(const QString &name)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail(name, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        Fail(name, error);
}

}  // namespace

TFileSet::~TFileSet()
{
    RemoveStaged();
}

void TFileSet::RemoveStaged()
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const TEntry &entry : m_entries)
        ::unlink(QFile::encodeName(entry.Staged).constData());
    m_entries.clear();
}

QString TFileSet::Stage(const QString &target)
{
    const QFileInfo info(target);
    const QString prefix = JoinPath(info.absolutePath(), u'.' + info.fileName() + u'.');
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString staged =
            prefix + QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36) +
            QStringLiteral(".part");
        // Created with the ordinary mode of a new file (umask applies), so a
        // new target gets the same permissions as any other new file.
        const int fd = ::open(QFile::encodeName(staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            std::lock_guard<std::mutex> guard(m_lock);
            m_entries.push_back({staged, target});
            return staged;
        }
        if (errno != EEXIST)
            Fail(target, errno);
    }
    Fail(target, EEXIST);
}

void TFileSet::Write(const QString &target, const QByteArray &bytes)
{
    WriteWith(target, [&bytes](const QString &staged) { SaveFileAtomic(staged, bytes); });
}

void TFileSet::WriteWith(const QString &target, const std::function<void(const QString &staged)> &write)
{
    const QString staged = Stage(target);
    try {
        write(staged);
    } catch (const Exception &e) {
        // The message names the file the user asked for, with the system's reason.
        QString message = e.Message();
        throw Exception(message.replace(staged, target));
    }
}

void TFileSet::Commit()
{
    std::vector<TEntry> entries;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        entries = m_entries;
    }
    // A target that no file can replace fails the set before any file is in place.
    for (const TEntry &entry : entries) {
        struct stat target {};
        if (::lstat(QFile::encodeName(entry.Target).constData(), &target) == 0 && S_ISDIR(target.st_mode))
            Fail(entry.Target, EISDIR);
    }
    std::set<QString> folders;
    for (const TEntry &entry : entries) {
        // A file that replaces another keeps the other's permissions.
        struct stat old {};
        if (::stat(QFile::encodeName(entry.Target).constData(), &old) == 0 && S_ISREG(old.st_mode) &&
            ::chmod(QFile::encodeName(entry.Staged).constData(), old.st_mode & 07777) != 0)
            Fail(entry.Target, errno);
        SyncFile(entry.Staged);
        folders.insert(QFileInfo(entry.Target).absolutePath());
    }
    for (const TEntry &entry : entries) {
        if (::rename(QFile::encodeName(entry.Staged).constData(), QFile::encodeName(entry.Target).constData()) != 0) {
            const int error = errno;
            RemoveStaged();  // the renamed ones are gone from their temporary names already
            Fail(entry.Target, error);
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_entries.clear();
    }
    // Make the renames durable; a folder that cannot be synced is no failure of the export.
    for (const QString &folder : folders) {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

std::vector<QString> TFileSet::Targets() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<QString> targets;
    for (const TEntry &entry : m_entries)
        targets.push_back(entry.Target);
    return targets;
}
