#pragma once
// Writes a new zip archive from files chosen by file patterns relative to a
// root folder ("System\*.xml", "Project.sqlite"): '\' and '/' both separate
// folders, '*' and '?' match within the file name, and folder and file names
// match without regard to case. With AddDirNames the entries keep their
// folders relative to the root ("System/Menus.ini"); without it they are
// stored by file name alone.
//
// The archive goes through the program's checked writer: it is written to a
// temporary file in its folder and renamed when it is complete, so a failed
// or cancelled run leaves no half archive; a failed save reads "Cannot save
// "<archive>": <reason>". An archive name already taken is refused. Progress and messages go to the
// callbacks; the abort callback is polled while the files are compressed.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>
#include <utility>

class AtomicFileWriter;

// What a progress report says.
enum class TZipProgressKind {
    TotalSize2Process,  // the bytes about to be compressed (TotalSize)
    NewFile,            // a file is added (FileName)
    ProgressUpdate,     // TotalPercent of the work is done
};

struct TZipProgressDetails {
    TZipProgressKind Kind = TZipProgressKind::ProgressUpdate;
    int TotalPercent = 0;
    std::int64_t TotalSize = 0;
    QString FileName;  // the entry name, for NewFile
};

// Result codes of Add: 0 is success.
enum TZipResult : int {
    zrOk = 0,
    zrNothingToDo = 1,    // no file matches the file patterns
    zrFileNotFound = 2,   // a file pattern without wildcards matches no file
    zrBadPattern = 3,     // a file pattern leaves the root folder
    zrArchiveExists = 4,  // ZipFileName names an existing file
    zrWriteError = 5,     // the archive could not be written
    zrAborted = 6,        // the abort callback asked to stop
};

class TZipArchiveWriter {
public:
    QString RootDir;
    QString ZipFileName;
    QStringList FSpecArgs;
    bool AddDirNames = true;
    // Files added before the pattern matches, each under the entry name given
    // (file on disk, entry name); the patterns do not add an entry again.
    std::vector<std::pair<QString, QString>> ExtraFiles;

    // Messages: an error code (0 for a plain message) and its text.
    std::function<void(int errCode, const QString &message)> OnMessage;
    std::function<void(const TZipProgressDetails &details)> OnProgress;
    // Returns true to stop.
    std::function<bool()> OnCheckTerminate;

    // Adds every file the file patterns match to the new archive ZipFileName;
    // zrOk on success, otherwise a TZipResult with the reason in ErrMessage().
    int Add();
    const QString &ErrMessage() const { return m_errMessage; }
    // The entry names written by the last successful Add, in order.
    const QStringList &AddedEntries() const { return m_added; }

private:
    struct Source {
        QString path;   // file on disk
        QString entry;  // name inside the archive
    };
    int Fail(int code, const QString &message);
    // Lists the files to add; zrOk or the failure's code.
    int Collect(std::vector<Source> &sources);
    // Compresses the sources into file (not yet committed).
    int WriteArchive(const std::vector<Source> &sources, AtomicFileWriter &file);
    bool Terminated() const;

    QString m_errMessage;
    QStringList m_added;
};
