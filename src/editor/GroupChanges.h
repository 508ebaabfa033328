#pragma once
// Pending name changes of the names and groups editor and the pattern
// percentage editor: every member's name when the editor opened, its new
// name, and whether it was added, renamed or deleted. Nothing is applied
// while an editor is open; the data editor applies the list after OK.

#include <QString>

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

    QString Name;  // the name when the editor opened (or when added)
    QString Edit;  // the new name; empty while unchanged
    TEditActn Actn = eaNone;
};

// Owns its entries. Deleted entries stay (so the caller can delete their
// tables) but are hidden from the three searches, which ignore letter case.
class TChanges : public std::vector<std::unique_ptr<TItemInfo>> {
public:
    TItemInfo &Add(const QString &name, TEditActn actn);
    int IndexOfName(const QString &text) const;
    int ItemIndexOfLbIndex(int n) const;
    int LbItemIndexOfName(const QString &text) const;
};

// "Depth", "Top", "Base" and "Sample Date", letter case ignored: names a
// column table of a grouped kind may not take.
bool IsReservedColumnName(const QString &name);
