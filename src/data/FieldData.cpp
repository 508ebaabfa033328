/*
 * Keeps named text entries and looks them up by name with a linear search that ignores case.
 * Reading and changing a text share that one search, so with duplicate names both work on the
 * first entry in list order. Notes differ from edit texts only in their table type.
 */
#include "data/FieldData.h"

namespace {

constexpr TColumnSpec EditColumns[] = {{"Name", ctString}, {"Text", ctString}};

}  // namespace

TEditData::TEditData(const QString &AGroup, const QString &AField, const QString &AText, int Index)
    : FieldName(AField), Text(AText), Group(AGroup), Order(Index)
{
}

void TEditData::Validate(bool &IsEmpty) const
{
    // A named entry without text is kept; a text without a name counts as empty.
    IsEmpty = FieldName.isEmpty();
}

void TEditData::ConvertDepth(double)
{
}

TDataDef TEditData::FDef(int index)
{
    return ColumnDef(EditColumns, index);
}
int TEditData::FDefCnt()
{
    return ColumnCount(EditColumns);
}

TEditList::TEditList(const QString &, const QString &, bool AOwnsObjects)
    : TBaseDataList(QString(), QString(), AOwnsObjects)
{
    SetTableType(qdText);
}

bool TEditList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TEditData *>(&Data) != nullptr;
}

TEditData *TEditList::find(const QString &FieldName) const
{
    for (TBaseData *item : *this) {
        // The cast is unchecked and relies on the list holding only items that AcceptsItem admits.
        auto *entry = static_cast<TEditData *>(item);
        if (SameText(entry->FieldName, FieldName))
            return entry;
    }
    return nullptr;
}

QString TEditList::FindText(const QString &FieldName) const
{
    const TEditData *entry = find(FieldName);
    // An entry with an empty text and a missing entry look the same to the caller.
    return entry ? entry->Text : QString();
}

bool TEditList::SetText(const QString &FieldName, const QString &Value)
{
    TEditData *entry = find(FieldName);
    if (!entry)
        return false;
    entry->Text = Value;
    return true;
}

TBaseDataList::TItemCompare TEditList::SortCompare(TSortField SortKind) const
{
    return SortKind == sfIndex ? CompareByIndex : nullptr;
}

TNoteList::TNoteList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TEditList(ATableName, AGroupName, AOwnsObjects)
{
    // Runs after the TEditList constructor has set qdText, so qdNote is what remains.
    SetTableType(qdNote);
}
