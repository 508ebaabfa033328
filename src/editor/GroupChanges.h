#pragma once
// Pending name changes of the names and groups editor and the pattern
// percentage editor: every member's name when the editor opened, its new
// name, and whether it was added, renamed or deleted. Nothing is applied
// while an editor is open; the data editor applies the list after OK.
//
// Every entry stands for one member: the member it was opened with (its
// Origin, the member's place among all members at opening) or one added
// since. Applying acts on that member, so two members of the same name in
// different groups, or two renames that swap names, never get mixed up.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

enum TEditActn { eaNone, eaAdd, eaEdit, eaDelete };

class TItemInfo {
public:
    TItemInfo(const QString &name, TEditActn actn) : Name(name), Actn(actn) {}
    QString CurrName() const { return Edit.isEmpty() ? Name : Edit; }
    // An added or renamed member stays added or renamed, unless deleted.
    void SetActn(TEditActn value)
    {
        if (Actn == eaNone || value == eaDelete)
            Actn = value;
    }
    // Takes a new name: a renamed member (an added one stays added).
    void Rename(const QString &newName)
    {
        Edit = newName;
        SetActn(eaEdit);
    }

    QString Name;  // the name when the editor opened (or when added)
    QString Edit;  // the new name; empty while unchanged
    TEditActn Actn = eaNone;
    int Origin = -1;  // the member's place among all members at opening; -1 when added
};

// Owns its entries. Deleted entries stay (so the caller can delete their
// tables) but are hidden from the three searches, which ignore letter case.
class TChanges : public std::vector<std::unique_ptr<TItemInfo>> {
public:
    TItemInfo &Add(const QString &name, TEditActn actn);
    // An entry for a member the editor opens with (eaNone); its Origin is the
    // number of such entries before it.
    TItemInfo &AddMember(const QString &name);
    int IndexOfName(const QString &text) const;
    int ItemIndexOfLbIndex(int n) const;
    int LbItemIndexOfName(const QString &text) const;
    // The entries that are not deleted.
    int VisibleCount() const;
    int IndexOf(const TItemInfo &entry) const;
    // The entry loses its member: one added while the editor is open goes
    // from the list, any other is marked deleted.
    void Delete(TItemInfo &entry);
};

// "Depth", "Top", "Base" and "Sample Date", letter case ignored: names a
// column table of a grouped kind may not take.
bool IsReservedColumnName(const QString &name);

// ---------------------------------------------------------------------------
// The names and groups editor's model: the groups and their members while the
// editor is open. Members are the entries of Changes that stand for them, so
// a rename, a case change or a move keeps to the member the user chose.
// ---------------------------------------------------------------------------

// A group as the caller hands it over: its name and its members' names.
struct TGroupNames {
    QString Name;
    QStringList Members;
};

struct TNameGroup {
    QString Name;
    std::vector<TItemInfo *> Members;  // entries of the editor's Changes, in member order
    QStringList MemberNames() const;
};

enum class TNameCheck { None, Reserved, Duplicate };
enum class TCaseChange { Upper, Lower, Title };

class TNameGroups {
public:
    // One eaNone entry per member, groups in order and members in order.
    void Initialize(const std::vector<TGroupNames> &groups);

    // Reserved, or the current name of a visible entry other than self.
    TNameCheck CheckName(const QString &name, const TItemInfo *self = nullptr) const;
    // The index of the group of that name (letter case ignored); -1 when none.
    int FindGroup(const QString &name) const;
    // The group that holds the entry; -1 when none.
    int GroupOf(const TItemInfo &entry) const;

    // A new entry appended to the group of that name, or to a new group of
    // that name holding only it.
    TItemInfo &AddName(const QString &name, const QString &group);
    void DeleteMember(TItemInfo &entry);
    // The entry's new name in the changed case.
    static void ChangeCase(TItemInfo &entry, TCaseChange change);

    // False when a group of that name exists.
    bool AddGroup(const QString &name);
    // False when another group has that name.
    bool RenameGroup(int index, const QString &name);
    // Every member is marked deleted (added ones too), and the group goes.
    void DeleteGroup(int index);

    TChanges Changes;
    std::vector<TNameGroup> Groups;
};
