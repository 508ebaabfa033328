#pragma once
// The files of one export (an HTML page and its pictures, the pages of a
// numbered picture export, a printer's PDF), which appear together or not at
// all. Each file is first written completely under a temporary name in its
// target's folder; Commit forces them to disk and renames them over their
// targets once every one is there, and a set destroyed before Commit removes
// what it wrote, leaving every target exactly as it was. Each file goes
// through the program's checked writer, so a set refuses and reports what
// a single save does, and replaces a link at a target, never following it.

#include "platform/Paths.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TFileSet {
public:
    TFileSet() = default;
    // Removes every temporary file of a set that was not committed.
    ~TFileSet() = default;
    TFileSet(const TFileSet &) = delete;
    TFileSet &operator=(const TFileSet &) = delete;

    // Creates a new empty file under a temporary name in the folder of
    // target, for a library that writes the file itself; answers its name.
    // Raises Exception when the folder takes no new file.
    QString Stage(const QString &target);
    // Writes the whole file of target (through the checked atomic writer)
    // under a temporary name and forces it to disk. Raises Exception on
    // failure, a target no file can replace included. Any thread.
    void Write(const QString &target, const QByteArray &bytes);
    // The same for a writer that takes a file name: write(staged) writes the
    // whole file under the temporary name given.
    void WriteWith(const QString &target, const std::function<void(const QString &staged)> &write);

    // Forces every file to disk, then renames each over its target. Raises
    // EFileWriteError with the file and the system's reason on failure; files
    // not yet renamed are then removed.
    void Commit();

private:
    // A file a library still writes by name, or one complete and on disk.
    struct TEntry {
        QString Target;
        std::unique_ptr<AtomicPathWriter> Staged;
        std::optional<PreparedFile> Ready;
    };
    void Add(TEntry entry);

    std::mutex m_lock;
    std::vector<TEntry> m_entries;
};
