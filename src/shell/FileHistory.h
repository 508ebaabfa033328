#pragma once
// Recent-file lists: paths kept in a small text file, most recent first.
// A list drops entries whose file is gone and repeated entries whenever it
// loads; the folder list keeps only folders that exist.

#include <QString>
#include <QStringList>

#include <functional>

class THistoryList {
public:
    // Called with the index of the chosen entry when a menu item is picked.
    using TClickEvent = std::function<void(int index)>;

    THistoryList(int maxCount, TClickEvent onClick, const QString &histFile);
    explicit THistoryList(const QString &histFile);  // MaxCount 8, no click handler
    virtual ~THistoryList() = default;
    THistoryList(const THistoryList &) = delete;
    THistoryList &operator=(const THistoryList &) = delete;

    // Replaces the entries by the file's lines (when the file exists), then
    // drops missing and repeated entries (the first occurrence stays).
    virtual void Load();
    // Writes the entries when there is at least one; an empty list leaves an
    // old file alone. Returns false when the file could not be written.
    virtual bool Save() const;

    // Moves an entry equal to the path (ignoring case, its spelling kept) to
    // the top, or inserts the path there and trims to MaxCount; then saves.
    void AddFile(const QString &fileName);

    int Count() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.isEmpty(); }
    const QString &operator[](int index) const { return m_entries.at(index); }
    const QStringList &Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

    int MaxCount() const { return m_maxCount; }
    void SetMaxCount(int value) { m_maxCount = value; }
    const TClickEvent &OnClick() const { return m_onClick; }
    void SetOnClick(TClickEvent handler) { m_onClick = std::move(handler); }
    const QString &FileName() const { return m_histFile; }
    // Points the list at another file (does not load it).
    void SetFileName(const QString &histFile) { m_histFile = histFile; }

    // The caption of a menu item for an entry: "&1. name" (the file name
    // without its folder; the digit is the item's keyboard accelerator).
    QString MenuCaption(int index) const;

protected:
    // What an entry must name to be kept. (A flag rather than a virtual test:
    // the constructor loads the list, before any derived class exists.)
    enum class EntryKind { Files, Folders };
    THistoryList(int maxCount, TClickEvent onClick, const QString &histFile, EntryKind kind);

private:
    bool EntryExists(const QString &entry) const;

    EntryKind m_kind = EntryKind::Files;
    int m_maxCount = 8;
    TClickEvent m_onClick;
    QString m_histFile;
    QStringList m_entries;
};

// The same for folders: entries are kept only while the folder exists.
class THistoryPathList : public THistoryList {
public:
    THistoryPathList(int maxCount, TClickEvent onClick, const QString &histFile);
    explicit THistoryPathList(const QString &histFile);
};
