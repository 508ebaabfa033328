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

#include <QByteArray>
#include <QString>

#include <memory>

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

// ---------------------------------------------------------------------------
// Reading whole files
// ---------------------------------------------------------------------------
// Raises Exception ("Cannot read "<path>": <reason>") when the file cannot be read.
QByteArray ReadFileBytes(const QString &path);

// ---------------------------------------------------------------------------
// Temporary files
// ---------------------------------------------------------------------------
// The user's own temporary folder, created on first use with mode 0700:
// $QUENDAL_HOME/tmp when QUENDAL_HOME is set, else "quendal-<uid>" in the
// system temporary location. Raises Exception when the folder cannot be made
// or belongs to someone else (so no other user can plant files in it).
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
// Writes a file through a temporary file in the same folder. commit() forces
// the data to disk and renames the temporary file over the target; a writer
// destroyed or discarded before commit, or any failure on the way, removes the
// temporary file and leaves the old file exactly as it was. Failures raise
// Exception with the target's path and the reason. A target that is a symbolic
// link is written through to the file it points at; the new file keeps the old
// one's permissions, and an old file this user may not write is not replaced.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes);
    // For code that writes to a QIODevice; commit() checks what it wrote.
    QIODevice &device();

    void commit();
    void discard();

    // The file that commit() replaces (the link's target for a symbolic link).
    const QString &targetPath() const { return m_target; }

private:
    [[noreturn]] void fail(const QString &reason);

    QString m_target;
    std::unique_ptr<QTemporaryFile> m_temp;
};

// The whole file at once through an AtomicFileWriter.
void SaveFileAtomic(const QString &path, const QByteArray &bytes);
