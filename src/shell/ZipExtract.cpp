#include "shell/ZipExtract.h"

#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct ZipCloser {
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

// True when path is folder itself (given with a trailing '/') or lies below it.
bool IsInside(const QString &folder, const QString &path)
{
    const QString root = QDir::cleanPath(folder) + u'/';
    return path.startsWith(root);
}

// Makes the folder (inside realTarget) one level at a time: each level that
// is there already must resolve inside the target before anything is made
// below it, so a symbolic link in the way never gets a folder made at its
// far end. False when a level leads outside or cannot be made.
bool MakeFolderInside(const QString &realTarget, const QString &folder)
{
    const QString root = QDir::cleanPath(realTarget);
    if (folder == root)
        return true;
    if (!IsInside(root, folder))
        return false;
    QString level = root;
    for (const QString &part : folder.mid(root.size() + 1).split(u'/', Qt::SkipEmptyParts)) {
        level += u'/' + part;
        const QFileInfo info(level);
        if (info.exists() || info.isSymLink()) {
            if (!info.isDir() || !IsInside(root, info.canonicalFilePath() + u'/'))
                return false;
            continue;
        }
        if (!QDir().mkdir(level))
            return false;
    }
    return true;
}

// Writes one entry to path through the checked writer; false with the
// reason in error.
bool WriteEntry(zip_t *archive, zip_uint64_t index, const QString &path, QString &error)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive, index, 0));
    if (!in) {
        error = QString::fromUtf8(zip_strerror(archive));
        return false;
    }
    try {
        AtomicFileWriter out(path);
        char buffer[64 * 1024];
        for (;;) {
            const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
            if (n < 0) {
                error = QString::fromUtf8(zip_file_strerror(in.get()));
                return false;
            }
            if (n == 0)
                break;
            out.write(buffer, n);
        }
        out.commit();
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
    return true;
}

// Gives the extracted file the time the archive stores for it; the name is
// not followed should a link stand there.
void SetModificationTime(const QString &path, time_t when)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

QString SafeEntryPath(const QString &targetFolder, const QString &entryName)
{
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || (name.size() >= 2 && name.at(1) == u':'))
        return {};
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return {};
    const QString path = QDir::cleanPath(targetFolder + u'/' + parts.join(u'/'));
    return IsInside(targetFolder, path) ? path : QString();
}

TZipExtractResult ExtractZip(const QString &archivePath, const QString &targetFolder, const TZipProgress &progress)
{
    TZipExtractResult result;
    int errorCode = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &errorCode));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        result.Error = QStringLiteral("Cannot open the archive %1: %2")
                           .arg(archivePath, QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return result;
    }
    if (!QDir().mkpath(targetFolder)) {
        result.Error = QStringLiteral("Cannot create the folder %1.").arg(targetFolder);
        return result;
    }
    // Symbolic links inside the target could lead a write elsewhere: every
    // folder written into must resolve inside the target's real path.
    const QString realTarget = QFileInfo(targetFolder).canonicalFilePath();

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (progress && !progress(int(i), int(count))) {
            result.Cancelled = true;
            result.Error = QStringLiteral("Cancelled.");
            return result;
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            result.Error = QString::fromUtf8(zip_strerror(archive.get()));
            return result;
        }
        const QString name = QString::fromUtf8(stat.name);
        const QString path = SafeEntryPath(realTarget, name);
        if (path.isEmpty()) {
            result.Refused << name;
            continue;
        }
        const bool isFolder = name.endsWith(u'/') || name.endsWith(u'\\');
        const QString folder = isFolder ? path : QFileInfo(path).path();
        if (!MakeFolderInside(realTarget, folder)) {
            result.Refused << name;
            continue;
        }
        if (isFolder)
            continue;
        if (QFileInfo(path).isSymLink()) {
            result.Refused << name;
            continue;
        }
        const QFileInfo existing(path);
        if (existing.exists() && (stat.valid & ZIP_STAT_MTIME) &&
            existing.lastModified() >= QDateTime::fromSecsSinceEpoch(stat.mtime)) {
            ++result.FilesKeptNewer;
            continue;
        }
        QString error;
        if (!WriteEntry(archive.get(), zip_uint64_t(i), path, error)) {
            result.Error = QStringLiteral("%1: %2").arg(name, error);
            return result;
        }
        if (stat.valid & ZIP_STAT_MTIME)
            SetModificationTime(path, stat.mtime);
        ++result.FilesWritten;
    }
    if (progress)
        progress(int(count), int(count));
    result.Ok = true;
    return result;
}
