#include "data/BoreholeUnits.h"

#include "data/FieldData.h"
#include "data/QDDataModule.h"

#include <algorithm>

namespace {

struct TUnitWord {
    const char *Word;
    TUnits Unit;
};
// The first word of each unit is the one written.
constexpr TUnitWord UnitWords[] = {{"m", tuMeters},      {"metres", tuMeters}, {"meters", tuMeters},
                                   {"ft", tuFeet},       {"feet", tuFeet}};

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

TEditList *entryList(const TQDDataModule &module)
{
    for (TBaseDataList *list : module.FindDataLists(TQDDataSet{qdText}))
        if (auto *entries = dynamic_cast<TEditList *>(list))
            return entries;
    return nullptr;
}

int entryIndex(const TEditList &list, const QString &group, const QString &name)
{
    for (int i = 0; i < list.Count(); ++i) {
        const TEditData *entry = list.GetData(i);
        if (entry && sameName(entry->Group, group) && sameName(entry->FieldName, name))
            return i;
    }
    return -1;
}

QString entryText(const TQDDataModule &module, const QString &group, const QString &name)
{
    const TEditList *list = entryList(module);
    const int index = list ? entryIndex(*list, group, name) : -1;
    return index >= 0 ? list->GetData(index)->Text : QString();
}

// Sets the entry's text, adding it at the end of its group; an empty text
// removes the entry.
void setEntryText(TQDDataModule &module, const QString &group, const QString &name, const QString &text)
{
    TEditList *list = entryList(module);
    const int index = list ? entryIndex(*list, group, name) : -1;
    if (index >= 0) {
        if (text.isEmpty())
            list->Delete(index);
        else
            list->GetData(index)->Text = text;
        return;
    }
    if (text.isEmpty())
        return;
    if (!list)
        list = static_cast<TEditList *>(module.AddNewList(QString(), QString(), qdText));
    int order = 0;
    for (int i = 0; i < list->Count(); ++i)
        if (const TEditData *entry = list->GetData(i); entry && sameName(entry->Group, group))
            order = std::max(order, entry->Order + 1);
    list->AddData(std::make_unique<TEditData>(group, name, text, order));
}

QString unitEntry(const QString &column) { return column.trimmed() + QStringLiteral(" Unit"); }
QString descriptionEntry(const QString &column) { return column.trimmed() + QStringLiteral(" Description"); }

}  // namespace

QString DepthUnitWord(TUnits unit)
{
    for (const TUnitWord &word : UnitWords)
        if (word.Unit == unit)
            return QString::fromLatin1(word.Word);
    return {};
}

TUnits DepthUnitOfWord(const QString &word)
{
    const QString trimmed = word.trimmed();
    for (const TUnitWord &candidate : UnitWords)
        if (sameName(trimmed, QLatin1String(candidate.Word)))
            return candidate.Unit;
    return tuUnknown;
}

TUnits ModuleDepthUnit(const TQDDataModule &module)
{
    return DepthUnitOfWord(entryText(module, kDepthUnitGroup, kDepthUnitEntry));
}

void SetModuleDepthUnit(TQDDataModule &module, TUnits unit)
{
    setEntryText(module, kDepthUnitGroup, kDepthUnitEntry, DepthUnitWord(unit));
}

TColumnInfo ModuleColumnInfo(const TQDDataModule &module, const QString &column)
{
    return {entryText(module, kColumnInfoGroup, unitEntry(column)),
            entryText(module, kColumnInfoGroup, descriptionEntry(column))};
}

void SetModuleColumnInfo(TQDDataModule &module, const QString &column, const TColumnInfo &info)
{
    setEntryText(module, kColumnInfoGroup, unitEntry(column), info.Unit.trimmed());
    setEntryText(module, kColumnInfoGroup, descriptionEntry(column), info.Description.trimmed());
}
