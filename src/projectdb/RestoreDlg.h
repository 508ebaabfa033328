#pragma once
// The index of a project's backups: one entry per zip archive of the backup
// folder, with the time of the backup and the user's description, kept in
// "Backups.json" beside the archives. The backup loads it, brings it in line
// with the archives really there, adds its new entry and saves it; nothing
// shows it.

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

// One backup.
struct TBackupEntry {
    QString Filename;     // archive name without folder (at most 90 characters)
    QDateTime FileDate;   // when the backup was made
    QString Description;  // the user's words (at most 255 characters)
    // What else the index said of the backup, kept as it was.
    QJsonObject Other = {};
};

class TdlgRestore {
public:
    static constexpr int FilenameSize = 90;
    static constexpr int DescriptionSize = 255;

    QString Path;      // the backup folder, with a final delimiter
    QString Filename;  // the proposed archive name, without folder

    // The index file: Path + "Backups.json".
    QString IndexFile() const;
    // Reads the index, then SyncWithFolder. An index in another layout gives
    // what can be found in it: the entries of archive names with their dates
    // and descriptions, wherever they stand. A file that is no index at all
    // is rebuilt from the folder. Either way the log says so, and the file
    // is kept beside the index before it is first replaced.
    void LoadIndex();
    // Adds an entry for every archive without one (its file time, no
    // description) and drops every entry whose archive is gone.
    void SyncWithFolder();
    // Writes the whole index to IndexFile(), replacing it only once the new
    // file is complete; throws Exception when it cannot be written. An index
    // that was not read whole in our own layout is first copied beside it,
    // as "Backups-original.json" (or -2, -3 ... when that name is taken).
    void SaveIndex();
    // The copy of the index made by the last SaveIndex, or empty.
    const QString &KeptCopy() const { return m_keptCopy; }

    const std::vector<TBackupEntry> &Entries() const { return m_entries; }
    // The entry of an archive name (without regard to case), or nullptr.
    const TBackupEntry *Locate(const QString &filename) const;

    // A new entry being edited; it joins the index on Post.
    TBackupEntry &Insert(const TBackupEntry &entry);
    TBackupEntry *Pending() { return m_pending ? &*m_pending : nullptr; }
    void Post();
    void Cancel() { m_pending.reset(); }

private:
    enum class TIndexRead { Own, Other, Unreadable };
    TIndexRead ReadIndexFile();

    std::vector<TBackupEntry> m_entries;
    std::optional<TBackupEntry> m_pending;
    // Members of our own layout's top level that the program does not use.
    QJsonObject m_otherRoot;
    // The index file must be copied before it is replaced.
    bool m_keepBeforeSave = false;
    QString m_keptCopy;
};

// The index of the backup being made; nullptr when no backup runs.
TdlgRestore *dlgRestore();

// Makes its index the current dlgRestore() for as long as it lives.
class TRestoreIndexScope {
public:
    explicit TRestoreIndexScope(TdlgRestore &index);
    ~TRestoreIndexScope();
    TRestoreIndexScope(const TRestoreIndexScope &) = delete;
    TRestoreIndexScope &operator=(const TRestoreIndexScope &) = delete;

private:
    TdlgRestore *m_previous;
};
