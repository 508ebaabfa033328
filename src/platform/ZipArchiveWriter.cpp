#include "platform/ZipArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <zip.h>

#include <cmath>
#include <memory>

namespace {

struct ZipDiscarder {
    void operator()(zip_t *z) const { zip_discard(z); }
};

bool HasWildcards(const QString &mask)
{
    return mask.contains(u'*') || mask.contains(u'?');
}

// The sub-folder of dir named name, found without regard to case (an exact
// match first); empty when there is none.
QString FindFolder(const QDir &dir, const QString &name)
{
    if (QFileInfo(dir.filePath(name)).isDir())
        return name;
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders)
        if (folder.compare(name, Qt::CaseInsensitive) == 0)
            return folder;
    return {};
}

// A name in the archive's folder that no file has yet, for the archive while
// it is written.
QString TemporaryArchiveName(const QString &zipFileName)
{
    const QFileInfo target(zipFileName);
    for (;;) {
        const QString candidate = target.dir().filePath(
            QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

struct CloseState {
    const std::function<void(const TZipProgressDetails &)> *progress = nullptr;
    const std::function<bool()> *terminate = nullptr;
    bool aborted = false;
};

void ReportProgress(zip_t *, double done, void *state)
{
    auto *s = static_cast<CloseState *>(state);
    if (s->progress && *s->progress) {
        TZipProgressDetails details;
        details.Kind = TZipProgressKind::ProgressUpdate;
        details.TotalPercent = int(std::lround(done * 100.0));
        (*s->progress)(details);
    }
}

int CheckCancel(zip_t *, void *state)
{
    auto *s = static_cast<CloseState *>(state);
    if (s->terminate && *s->terminate && (*s->terminate)())
        s->aborted = true;
    return s->aborted ? 1 : 0;
}

}  // namespace

int TZipArchiveWriter::Fail(int code, const QString &message)
{
    m_errMessage = message;
    m_added.clear();
    if (OnMessage)
        OnMessage(code, message);
    return code;
}

bool TZipArchiveWriter::Terminated() const
{
    return OnCheckTerminate && OnCheckTerminate();
}

int TZipArchiveWriter::Collect(std::vector<Source> &sources)
{
    QSet<QString> taken;
    const QDir root(RootDir);
    for (const QString &spec : FSpecArgs) {
        QString normal = spec;
        normal.replace(u'\\', u'/');
        QStringList parts = normal.split(u'/', Qt::SkipEmptyParts);
        const bool leavesRoot = normal.startsWith(u'/') || (normal.size() >= 2 && normal.at(1) == u':')
            || parts.contains(QStringLiteral("..")) || parts.isEmpty();
        if (leavesRoot)
            return Fail(zrBadPattern, QStringLiteral("Invalid file pattern: %1").arg(spec));
        const QString mask = parts.takeLast();
        QDir dir = root;
        QStringList folders;  // as named on disk
        bool folderFound = true;
        for (const QString &part : std::as_const(parts)) {
            if (part == QStringLiteral("."))
                continue;
            const QString folder = FindFolder(dir, part);
            if (folder.isEmpty()) {
                folderFound = false;
                break;
            }
            folders << folder;
            dir.setPath(dir.filePath(folder));
        }
        QStringList names;
        if (folderFound) {
            const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(mask),
                                             QRegularExpression::CaseInsensitiveOption);
            const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
            for (const QString &file : files)
                if (pattern.match(file).hasMatch())
                    names << file;
        }
        if (names.isEmpty() && !HasWildcards(mask))
            return Fail(zrFileNotFound, QStringLiteral("File not found: %1").arg(spec));
        const QString prefix = AddDirNames && !folders.isEmpty() ? folders.join(u'/') + u'/' : QString();
        for (const QString &name : std::as_const(names)) {
            const QString path = QFileInfo(dir.filePath(name)).absoluteFilePath();
            const QString entry = prefix + name;
            if (taken.contains(entry))
                continue;
            taken.insert(entry);
            sources.push_back({path, entry});
        }
    }
    return zrOk;
}

int TZipArchiveWriter::Add()
{
    m_errMessage.clear();
    m_added.clear();
    if (Terminated())
        return Fail(zrAborted, QStringLiteral("Cancelled by the user."));

    std::vector<Source> sources;
    if (const int collected = Collect(sources); collected != zrOk)
        return collected;
    if (sources.empty())
        return Fail(zrNothingToDo, QStringLiteral("Nothing to do: no file matches the file patterns."));
    if (QFileInfo::exists(ZipFileName))
        return Fail(zrArchiveExists, QStringLiteral("The archive already exists: %1").arg(ZipFileName));

    const QString temporary = TemporaryArchiveName(ZipFileName);
    int openError = 0;
    std::unique_ptr<zip_t, ZipDiscarder> archive(
        zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_EXCL, &openError));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return Fail(zrWriteError, QStringLiteral("Cannot create %1: %2").arg(ZipFileName, reason));
    }

    std::int64_t totalSize = 0;
    for (const Source &source : sources)
        totalSize += QFileInfo(source.path).size();
    if (OnProgress) {
        TZipProgressDetails details;
        details.Kind = TZipProgressKind::TotalSize2Process;
        details.TotalSize = totalSize;
        OnProgress(details);
    }

    QStringList added;
    for (const Source &source : sources) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *data = zip_source_file_create(QFile::encodeName(source.path).constData(), 0, -1, &error);
        if (!data) {
            const QString reason = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            return Fail(zrWriteError, QStringLiteral("Cannot read %1: %2").arg(source.path, reason));
        }
        zip_error_fini(&error);
        if (zip_file_add(archive.get(), source.entry.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(data);
            return Fail(zrWriteError, QStringLiteral("Cannot add %1: %2")
                                          .arg(source.entry, QString::fromUtf8(zip_strerror(archive.get()))));
        }
        added << source.entry;
        if (OnMessage)
            OnMessage(0, QStringLiteral("adding: ") + source.entry);
        if (OnProgress) {
            TZipProgressDetails details;
            details.Kind = TZipProgressKind::NewFile;
            details.FileName = source.entry;
            OnProgress(details);
        }
    }

    // The files are read and compressed while the archive is closed.
    CloseState state{&OnProgress, &OnCheckTerminate, false};
    zip_register_progress_callback_with_state(archive.get(), 0.01, &ReportProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(archive.get(), &CheckCancel, nullptr, &state);
    if (zip_close(archive.get()) < 0) {
        const QString reason = QString::fromUtf8(zip_strerror(archive.get()));
        archive.reset();
        QFile::remove(temporary);
        if (state.aborted)
            return Fail(zrAborted, QStringLiteral("Cancelled by the user."));
        return Fail(zrWriteError, QStringLiteral("Cannot write %1: %2").arg(ZipFileName, reason));
    }
    archive.release();  // closed: nothing left to discard

    // rename never replaces an existing file.
    QFile written(temporary);
    if (!written.rename(ZipFileName)) {
        const QString reason = written.errorString();
        QFile::remove(temporary);
        return Fail(zrWriteError, QStringLiteral("Cannot write %1: %2").arg(ZipFileName, reason));
    }
    m_added = added;
    return zrOk;
}
