#pragma once
// File names, temporary files and safe saving.
//
// Paths come from files written on Windows as often as from this machine, so
// splitting accepts both '\' and '/' as delimiters and a leading drive letter
// ("C:"); what this code joins uses '/'. Extensions and masks compare without
// regard to case, as the file kinds of the program are told apart by extension
// whatever case a user or another program gave them.
//
// A saved file is written to a new temporary file beside it, forced to disk
// and renamed over the old one, so a failed save never leaves a half-written
// or missing file behind.

#include "platform/Compat.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;
class QTemporaryFile;

// ---------------------------------------------------------------------------
// Splitting and joining (both delimiters, drive letters)
// ---------------------------------------------------------------------------
bool IsPathDelimiter(QChar c);  // '\' or '/'

// "C:", or "\\server\share" (either delimiter) for a network path; else empty.
QString ExtractFileDrive(const QString &path);
// The folder with its trailing delimiter: "C:\x\y.dat" -> "C:\x\".
QString ExtractFilePath(const QString &path);
// The folder without the trailing delimiter, except at a root ("C:\", "/").
QString ExtractFileDir(const QString &path);
// "C:\x\y.dat" -> "y.dat".
QString ExtractFileName(const QString &path);
// The extension with its dot, after the last dot of the name: "y.tar.gz" -> ".gz";
// empty when the name has no dot.
QString ExtractFileExt(const QString &path);
// The name without folder and extension: "C:\x\y.dat" -> "y".
QString ExtractFileNameWithoutExt(const QString &path);
// Replaces the extension (or appends one); ext includes its dot, or is empty
// to remove the extension.
QString ChangeFileExt(const QString &path, const QString &ext);
// The file name moved into another folder.
QString ChangeFilePath(const QString &path, const QString &folder);
// Appends '/' unless the path ends in a delimiter already. An empty path stays empty.
QString IncludeTrailingPathDelimiter(const QString &path);
// Removes one trailing delimiter; the root "/" is kept.
QString ExcludeTrailingPathDelimiter(const QString &path);
// folder + '/' + name, without doubling a delimiter; an empty folder gives the name.
QString JoinPath(const QString &folder, const QString &name);

// A path as stored by the Windows program turned into a path of this machine:
// '\' becomes '/', a drive letter is dropped ("C:\Logs\a.ldat8" -> "/Logs/a.ldat8",
// "C:a.ldat8" -> "a.ldat8") and a network path keeps its two leading delimiters.
QString ToLocalPath(const QString &stored);
// Where a stored path (ToLocalPath) is found: as it is when it exists, relative
// to baseFolder when relative, else the file of that name in baseFolder when
// that exists (files moved together from another machine); otherwise the first
// of those candidates.
QString ResolveStoredPath(const QString &stored, const QString &baseFolder);

// ---------------------------------------------------------------------------
// Extensions and masks, case-insensitive
// ---------------------------------------------------------------------------
// True when the path's extension is ext (".ldat8" or "ldat8"), ignoring case.
bool SameFileExt(const QString &path, const QString &ext);
// A mask of '*' (any run) and '?' (one character) matched against the whole
// text, ignoring case; "*.*" and "*" match every name, with or without a dot.
bool MatchesMask(const QString &name, const QString &mask);
// Masks separated by ';' ("*.ldat8;*.LDFX8"), blanks around each ignored; true
// when any matches. An empty list matches nothing.
bool MatchesMaskList(const QString &name, const QString &masks);

// True when both names lead to the same file: the same device and inode
// when both exist (links and different spellings of a path alike), else the
// same absolute path once the folders are resolved.
bool SameFile(const QString &a, const QString &b);

// ---------------------------------------------------------------------------
// Reading whole files
// ---------------------------------------------------------------------------
// Raises Exception ("Cannot read "<path>": <reason>") when the file cannot be read.
QByteArray ReadFileBytes(const QString &path);

// ---------------------------------------------------------------------------
// Temporary files
// ---------------------------------------------------------------------------
// The user's own temporary folder, created on first use with mode 0700:
// $QUENDAL_HOME/tmp when QUENDAL_HOME is set, else "quendal8" in the
// session's runtime folder when that is private to the user, else
// "Halvorix/Quendal8/tmp" in the user's cache folder; never a predictable
// name in the shared /tmp, which another user could make first. Raises
// Exception when the folder cannot be made or belongs to someone else (so no
// other user can plant files in it).
QString TempFolder();
// A new temporary file in TempFolder(), created exclusively and open for
// reading and writing. nameTemplate holds "XXXXXX" where the random part goes
// ("report-XXXXXX.txt"); the file is removed when the object is destroyed
// unless setAutoRemove(false) is called.
std::unique_ptr<QTemporaryFile> CreateTempFile(const QString &nameTemplate = QStringLiteral("quendal-XXXXXX"));
// Creates a new empty file prefix + random part + extension in TempFolder() and
// returns its path; the caller owns (and removes) the file.
QString CreateTempFileName(const QString &prefix, const QString &extension);

// ---------------------------------------------------------------------------
// Atomic saving
// ---------------------------------------------------------------------------
// Every whole file the program writes goes through AtomicFileWriter (or, for
// files a library writes by name, AtomicPathWriter): the data goes to a new
// temporary file in the target's folder, which is forced to disk and renamed
// over the target; every step is checked, and a failure raises Exception
// EFileWriteError "Cannot save "<target>": <the system's reason>" and leaves the old file
// exactly as it was, with no temporary file behind.
//
// The name itself is replaced: a symbolic link standing where the file goes
// is replaced by the new file, never followed, so a planted link cannot make
// the program write somewhere else. The new file keeps the permissions of the
// regular file it replaces; an old file this user may not write is not
// replaced, nor is a folder, a device, a pipe or a socket.
//
// A save that is killed leaves its hidden temporary file (".<name>.quendal-XXXXXX.tmp")
// behind; the next save into that folder removes such files once no process
// holds them any more.

// A file could not be saved; the message names the file and the reason.
class EFileWriteError : public Exception {
public:
    EFileWriteError(QString message, int systemError) : Exception(std::move(message)), m_systemError(systemError) {}
    // The system's error code (errno) of the failure.
    int SystemError() const { return m_systemError; }

private:
    int m_systemError;
};

// The steps of a checked write at which the system can fail. Tests make one
// fail through SetWriteFaultHook to see that the failure is reported.
enum class WriteStep { Create, Write, Sync, Close, Rename };
// Gives the errno a step fails with, or 0 to let it run.
using WriteFaultHook = std::function<int(WriteStep)>;
// Installs the hook (an empty one removes it) and returns the one it replaces.
WriteFaultHook SetWriteFaultHook(WriteFaultHook hook);

// A complete temporary file beside its target, forced to disk with the
// permissions the target will have, waiting to be renamed over it. This is
// the last step the two writers below share; it lets several files be made
// ready first and renamed only when all of them are. Destroyed or discarded
// before commit, it removes the temporary file.
class PreparedFile {
public:
    // guard is an open descriptor of temp holding its lock (see Paths.cpp), or -1;
    // the object closes it.
    PreparedFile(QString temp, QString target, int guard = -1)
        : m_temp(std::move(temp)), m_target(std::move(target)), m_guard(guard)
    {
    }
    ~PreparedFile();
    PreparedFile(PreparedFile &&other) noexcept;
    PreparedFile &operator=(PreparedFile &&other) noexcept;
    PreparedFile(const PreparedFile &) = delete;
    PreparedFile &operator=(const PreparedFile &) = delete;

    const QString &targetPath() const { return m_target; }

    // Renames the file over its target and makes the rename durable. Raises
    // EFileWriteError (the temporary file removed) when the rename fails.
    void commit();
    // As commit(), but a file that meanwhile took the target's name is kept
    // and the save fails (EEXIST): for files made under a name found free.
    void commitAsNew();
    void discard();

private:
    friend void CommitPrepared(std::vector<PreparedFile> &files);
    void rename(bool replace);
    void releaseGuard();

    QString m_temp;
    QString m_target;
    int m_guard = -1;
};

// Renames each file over its target in turn, then makes the renames durable,
// each folder once. Every target is checked first, so one that no file can
// replace fails them all before any is in place. When a rename fails it
// raises, and that file and the ones after it are removed; the ones before
// stay in place.
void CommitPrepared(std::vector<PreparedFile> &files);

class AtomicFileDevice;

class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes);
    // For code that writes to a QIODevice; a failed write there makes the
    // device's write() return -1, and commit() raises with its reason.
    QIODevice &device();
    // Raises when a write through device() has failed (with the system's
    // reason); for callers whose own error text would hide it.
    void checkWritten();

    // Writes out what is left, forces the file to disk and hands it over,
    // ready to be renamed; the writer is done with it.
    PreparedFile prepare();
    // prepare() and rename at once.
    void commit();
    // prepare() and PreparedFile::commitAsNew().
    void commitAsNew();
    void discard();

    // The file that commit() replaces.
    const QString &targetPath() const { return m_target; }

private:
    [[noreturn]] void fail();

    QString m_target;
    std::unique_ptr<AtomicFileDevice> m_temp;
};

// A file that a library writes by name (an encoder, a printer's PDF, an
// archive or workbook writer). path() is a new empty file beside the target,
// made only for this writer; the library writes it, and commit() forces it to
// disk and renames it over the target as AtomicFileWriter does. Destroyed or
// discarded before commit, it removes the temporary file.
class AtomicPathWriter {
public:
    explicit AtomicPathWriter(const QString &path);
    ~AtomicPathWriter();
    AtomicPathWriter(const AtomicPathWriter &) = delete;
    AtomicPathWriter &operator=(const AtomicPathWriter &) = delete;

    // The temporary file the library writes; empty after commit or discard.
    const QString &path() const { return m_temp; }
    const QString &targetPath() const { return m_target; }

    // Forces the file the library wrote to disk and hands it over, ready to
    // be renamed; only a regular file made for this writer is accepted.
    PreparedFile prepare();
    // prepare() and rename at once.
    void commit();
    void discard();

private:
    void releaseLock();

    QString m_target;
    QString m_temp;
    int m_lock = -1;  // the temporary file, open for its lock only
};

// Copies source to target, a name found free: written as AtomicFileWriter
// writes, and never over a file that took the name meanwhile. Raises
// Exception when source cannot be read, EFileWriteError when target cannot
// be saved.
void CopyFileAsNew(const QString &source, const QString &target);

// The whole file at once through an AtomicFileWriter.
void SaveFileAtomic(const QString &path, const QByteArray &bytes);
