/*
 * Packs files named outright or matched by wildcard patterns into a new zip archive through
 * libzip. Add settles the complete list of sources with Collect, then WriteArchive registers them
 * with libzip and closes the archive. libzip's output goes through DeviceZipSink into the
 * temporary file of an AtomicFileWriter, which Add commits only after everything else has
 * succeeded. Registered files are compressed inside zip_close, so percentages and cancelling
 * during compression are handled there by callbacks sharing one CloseState. Failures end in Fail,
 * directly or by way of an Exception caught in Add.
 */
#include "platform/ZipArchiveWriter.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <zip.h>

#include <cmath>
#include <memory>

namespace {

// Lets every early return in WriteArchive drop the half-built archive. zip_discard frees it
// without writing, where zip_close would start compressing.
struct ZipDiscarder {
    void operator()(zip_t *z) const { zip_discard(z); }
};

// Decides whether a mask that matches nothing is an error: "*.log" may come up empty, "a.log" may
// not.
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

// The archive's bytes as libzip writes them, streamed into the checked
// writer's temporary file. A failed write keeps its system error in the
// writer, which reports it with the file's name.
class DeviceZipSink {
public:
    explicit DeviceZipSink(QIODevice &device) : m_device(device) { zip_error_init(&m_error); }
    ~DeviceZipSink() { zip_error_fini(&m_error); }

    // libzip takes a plain function pointer, so the sink travels as the state argument. It must
    // outlive the archive, which calls back until it is closed or discarded.
    static zip_int64_t Callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<DeviceZipSink *>(state)->Run(data, length, command);
    }

private:
    // Keeps the error for the ZIP_SOURCE_ERROR command, with which libzip asks for the details
    // after seeing -1.
    zip_int64_t Failed(int zipError, int systemError = 0)
    {
        zip_error_set(&m_error, zipError, systemError);
        return -1;
    }

    zip_int64_t Run(void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            // The list must end with -1, and each command announced here needs a case below.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                                  ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                                  ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
                                                  ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        case ZIP_SOURCE_STAT: {
            // A new, empty archive: there is nothing to read back.
            auto *stat = static_cast<zip_stat_t *>(data);
            zip_stat_init(stat);
            stat->size = 0;
            stat->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_WRITE:
            // A short write counts as a failure too, since libzip would otherwise go on with a gap
            // in the archive.
            if (m_device.write(static_cast<const char *>(data), qint64(length)) != qint64(length))
                return Failed(ZIP_ER_WRITE, EIO);
            return zip_int64_t(length);
        case ZIP_SOURCE_SEEK_WRITE: {
            // Turns the offset and origin packed in data into an absolute position and refuses one
            // outside the file: with 1000 bytes written, -22 from the end gives 978. On failure
            // the call has already filled m_error, so -1 is returned without Failed.
            const zip_int64_t to =
                zip_source_seek_compute_offset(zip_uint64_t(m_device.pos()), zip_uint64_t(m_device.size()), data,
                                               length, &m_error);
            if (to < 0)
                return -1;
            return m_device.seek(to) ? 0 : Failed(ZIP_ER_SEEK, EIO);
        }
        case ZIP_SOURCE_TELL_WRITE:
            return m_device.pos();
        // Nothing to do for these. For a read, 0 means end of data, in line with the size of 0
        // reported above; for the free command, the sink is a local of WriteArchive and not
        // libzip's to delete.
        case ZIP_SOURCE_READ:
        case ZIP_SOURCE_SEEK:
        case ZIP_SOURCE_TELL:
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_COMMIT_WRITE:    // the checked writer commits after the close
        case ZIP_SOURCE_ROLLBACK_WRITE:  // ... or discards its file
        case ZIP_SOURCE_REMOVE:
            return 0;
        default:
            return Failed(ZIP_ER_OPNOTSUPP);
        }
    }

    QIODevice &m_device;
    zip_error_t m_error;
};

// Copies the text, which belongs to the error, so call this before zip_error_fini.
QString ZipReason(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

// Shared by the two callbacks during zip_close. The pointers lead to std::functions that may be
// empty, hence the double tests; aborted lets WriteArchive tell a cancel from a real write error.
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
        // done runs from 0 to 1, so 0.256 is reported as 26.
        details.TotalPercent = int(std::lround(done * 100.0));
        (*s->progress)(details);
    }
}

// A non-zero result makes zip_close fail. aborted is never reset, so one yes stands even if a
// later call answers no.
int CheckCancel(zip_t *, void *state)
{
    auto *s = static_cast<CloseState *>(state);
    if (s->terminate && *s->terminate && (*s->terminate)())
        s->aborted = true;
    return s->aborted ? 1 : 0;
}

}  // namespace

// Returns code so that callers can report and leave in one statement. Clearing m_added matters
// when the commit fails after WriteArchive has already filled it.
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

// Fills sources in archive order: ExtraFiles first, then the patterns in turn. The first source to
// claim an entry name keeps it and later ones are skipped silently, so an extra file wins over a
// pattern match. Entry names are compared with case. A pattern looks only in its own folder, not
// below it.
int TZipArchiveWriter::Collect(std::vector<Source> &sources)
{
    QSet<QString> taken;
    for (const auto &[path, entry] : ExtraFiles) {
        if (!QFileInfo(path).isFile())
            return Fail(zrFileNotFound, QStringLiteral("File not found: %1").arg(path));
        if (taken.contains(entry))
            continue;
        taken.insert(entry);
        sources.push_back({QFileInfo(path).absoluteFilePath(), entry});
    }
    const QDir root(RootDir);
    for (const QString &spec : FSpecArgs) {
        QString normal = spec;
        normal.replace(u'\\', u'/');
        QStringList parts = normal.split(u'/', Qt::SkipEmptyParts);
        // Backslashes are already slashes here, so "\x", "C:\x" and "a\..\b" are all refused. The
        // empty test also protects takeLast below. A valid "sub\*.txt" splits into the folder
        // "sub" and the mask "*.txt".
        const bool leavesRoot = normal.startsWith(u'/') || (normal.size() >= 2 && normal.at(1) == u':') ||
                                parts.contains(QStringLiteral("..")) || parts.isEmpty();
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
            // The expression is anchored, so the mask must fit the whole name. Plain names take
            // this path too and so ignore case.
            const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(mask),
                                             QRegularExpression::CaseInsensitiveOption);
            const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
            for (const QString &file : files)
                if (pattern.match(file).hasMatch())
                    names << file;
        }
        // A missing folder also ends here with no names: an error for a plain name, nothing at all
        // for a wildcard mask.
        if (names.isEmpty() && !HasWildcards(mask))
            return Fail(zrFileNotFound, QStringLiteral("File not found: %1").arg(spec));
        // Folders "a" and "b" give "a/b/". Without AddDirNames files of the same name from
        // different folders share one entry name, and only the first is packed.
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
    // Collect has already reported through Fail; calling it again would send the message twice.
    if (const int collected = Collect(sources); collected != zrOk)
        return collected;
    if (sources.empty())
        return Fail(zrNothingToDo, QStringLiteral("Nothing to do: no file matches the file patterns."));
    // Spares the compression when the name is already taken; commitAsNew makes the final decision.
    if (QFileInfo::exists(ZipFileName))
        return Fail(zrArchiveExists, QStringLiteral("The archive already exists: %1").arg(ZipFileName));

    try {
        AtomicFileWriter file(ZipFileName);
        const int result = WriteArchive(sources, file);
        if (result != zrOk)
            return result;
        file.commitAsNew();  // never over a file that took the name meanwhile
    } catch (const Exception &e) {
        return Fail(zrWriteError, e.Message());
    }
    return zrOk;
}

// The sink is declared before the archive so that it is destroyed after it. May throw from
// checkWritten; Add turns that into zrWriteError.
int TZipArchiveWriter::WriteArchive(const std::vector<Source> &sources, AtomicFileWriter &file)
{
    DeviceZipSink sink(file.device());
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t *target = zip_source_function_create(&DeviceZipSink::Callback, &sink, &openError);
    std::unique_ptr<zip_t, ZipDiscarder> archive(
        target ? zip_open_from_source(target, ZIP_CREATE | ZIP_TRUNCATE, &openError) : nullptr);
    if (!archive) {
        // Only a successful open hands target over to the archive; after a failed one it is still
        // ours to free.
        if (target)
            zip_source_free(target);
        const QString reason = ZipReason(&openError);
        zip_error_fini(&openError);
        return Fail(zrWriteError, QStringLiteral("Cannot save \"%1\": %2").arg(ZipFileName, reason));
    }
    zip_error_fini(&openError);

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
        // Start 0 and length -1 take the whole file.
        zip_source_t *data = zip_source_file_create(QFile::encodeName(source.path).constData(), 0, -1, &error);
        if (!data) {
            const QString reason = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            return Fail(zrWriteError, QStringLiteral("Cannot read %1: %2").arg(source.path, reason));
        }
        zip_error_fini(&error);
        // On success the archive owns data, on failure it must be freed here. Without an overwrite
        // flag libzip refuses a repeated entry name, which Collect has ruled out.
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
    // Reports come in steps of at least 0.01, one percent. No cleanup function is passed because
    // state lives on the stack.
    zip_register_progress_callback_with_state(archive.get(), 0.01, &ReportProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(archive.get(), &CheckCancel, nullptr, &state);
    if (zip_close(archive.get()) < 0) {
        // A failed zip_close leaves the archive open, so its error text must be copied before the
        // reset frees it.
        const QString reason = QString::fromUtf8(zip_strerror(archive.get()));
        archive.reset();
        // Tested first, so that a cancel is not reported as a failed save.
        if (state.aborted)
            return Fail(zrAborted, QStringLiteral("Cancelled by the user."));
        // Throws if the device failed; otherwise the cause lies elsewhere, such as an unreadable
        // source, and libzip's reason is used.
        file.checkWritten();  // a write that failed, with the system's reason
        return Fail(zrWriteError, QStringLiteral("Cannot save \"%1\": %2").arg(ZipFileName, reason));
    }
    archive.release();  // closed: nothing left to discard
    file.checkWritten();
    m_added = added;
    return zrOk;
}
