#pragma once
// What a document's file was when the program last read or wrote it: its
// size and a hash of its bytes. A save compares the file
// on disk with it, so that a change another program made meanwhile is not
// overwritten unasked.

#include <QString>

#include <cstddef>
#include <optional>

class TFileStamp {
public:
    // No file known: compares equal to nothing.
    TFileStamp() = default;
    // The file as it is now; a file that does not exist (or cannot be read)
    // gives a stamp that says so.
    static TFileStamp Of(const QString &path);

    bool Known() const { return m_known; }
    bool Exists() const { return m_exists; }
    // The same file contents (the same size and bytes), whatever its time
    // of change.
    bool SameAs(const TFileStamp &other) const;

private:
    bool m_known = false;
    bool m_exists = false;
    qint64 m_size = -1;
    std::optional<size_t> m_hash;  // none: the bytes could not be read
};

// A document keeps the stamp of its file from its last load or save; before
// it overwrites the file it asks here. True when the save may go ahead: the
// file is as it was read, it has gone, or the user chose to overwrite the
// other program's change. Otherwise `saveElsewhere` tells whether the user
// wants to save under another name (false: the save is cancelled). Without
// anybody to ask the save is refused, with a message that names the file.
bool MayOverwrite(const QString &path, const TFileStamp &read, bool &saveElsewhere);
