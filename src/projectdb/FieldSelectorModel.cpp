/*
 * Keeps the rows that pair a data entity with a database target, and answers which entities and
 * targets are transferred. SetRow is the guarded way in: it settles the target, may ask the
 * handler for a new one, and checks through FindHxField that no other row holds it before writing.
 * The CheckIncludeField queries then read the rows. Rows is public, so code that fills it directly
 * bypasses that duplicate check.
 */
#include "projectdb/FieldSelectorModel.h"

#include "platform/Compat.h"
#include "platform/UiServices.h"

#include <algorithm>

TFieldSelectorModel::TFieldSelectorModel(TDataTrackType trackType) : TrackType(trackType)
{
}

void TFieldSelectorModel::SetRowCount(int count)
{
    // The caption row is not stored: a count of 2 keeps one data row, while 1 or 0 leaves none
    // instead of a negative size.
    Rows.resize(size_t(std::max(count - 1, 0)));
}

bool TFieldSelectorModel::SetRow(const QString &Value, int aRow, bool Include, const TGetFieldEvent &addField)
{
    if (aRow < 0 || aRow >= int(Rows.size()))
        return false;
    TSelectorRow &row = Rows[size_t(aRow)];
    const auto clear = [&row] {
        row.HxField.clear();
        row.Include = false;
    };
    if (SameText(Value, NoneEntry)) {
        clear();
        return true;
    }
    QString target;
    if (SameText(Value, fAddStr)) {
        QString fieldName = row.QdField;
        QString description = row.QdField;
        if (!addField || !addField(*this, fieldName, description)) {
            clear();
            return false;
        }
        // An accepted name joins Items at once, so other rows are offered it too.
        AddedField = true;
        Items << fieldName;
        target = fieldName;
    } else if (Include) {
        target = Value;
    }
    // Two entities written to one target would overwrite each other.
    if (const int other = Include ? FindHxField(target, aRow) : -1; other >= 0) {
        const QString entity = row.QdField;
        clear();
        uiServices().message(
            MessageKind::Warning, QStringLiteral("Target Already Chosen"),
            Format(QStringLiteral("\"%s\" and \"%s\" cannot both be saved to \"%s\". \"%s\" is left without a target."),
                   {Rows[size_t(other)].QdField, entity, target, entity}));
        return false;
    }
    row.HxField = target;
    row.Include = Include;
    return true;
}

void TFieldSelectorModel::ToggleInclude(int aRow)
{
    if (aRow < 0 || aRow >= int(Rows.size()))
        return;
    TSelectorRow &row = Rows[size_t(aRow)];
    row.Include = !row.Include;
    // Ticking does not bring the old target back; until one is chosen, CheckIncludeField falls
    // back on the entity's own name.
    if (!row.Include)
        row.HxField.clear();
}

bool TFieldSelectorModel::CheckIncludeField(const QString &QdField, QString &HxField) const
{
    if (QdField.trimmed().isEmpty())
        return false;
    const int index = FindQdField(QdField);
    if (index < 0) {
        HxField = QdField;
        return true;
    }
    const TSelectorRow &row = Rows[size_t(index)];
    HxField = row.HxField.isEmpty() ? QdField : row.HxField;
    return row.Include;
}

bool TFieldSelectorModel::CheckIncludeField(const QString &HxField) const
{
    for (const TSelectorRow &row : Rows)
        if (SameText(row.HxField, HxField))
            return row.Include;
    return true;
}

void TFieldSelectorModel::ClearGrd()
{
    // One blank row remains, so RowCount answers 2: the caption and an empty line.
    Rows.assign(1, TSelectorRow{});
}

int TFieldSelectorModel::FindQdField(const QString &QdField) const
{
    for (size_t i = 0; i < Rows.size(); ++i)
        if (SameText(Rows[i].QdField, QdField))
            return int(i);
    return -1;
}

int TFieldSelectorModel::FindHxField(const QString &HxField, int exceptRow) const
{
    // Rows without a target hold an empty text; without this test two such rows would count as
    // duplicates.
    if (HxField.isEmpty())
        return -1;
    for (size_t i = 0; i < Rows.size(); ++i)
        if (int(i) != exceptRow && SameText(Rows[i].HxField, HxField))
            return int(i);
    return -1;
}

bool TFieldSelectorModel::Offers(const QString &text) const
{
    return std::any_of(Items.begin(), Items.end(), [&text](const QString &item) { return SameText(item, text); });
}
