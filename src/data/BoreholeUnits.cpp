/*
 * Keeps units and descriptions as text entries of the module and converts between unit words,
 * TUnits values and metres. Single reads scan the text list through entryText, while
 * TColumnInfoTable copies the column entries once for many lookups. Writes go through
 * TGroupEntryWriter, which indexes one group and puts off its deletions until it is destroyed.
 * Readers and writer build entry names with the same helpers, ignore case and take the first entry
 * of a name, so they agree on which entry counts.
 */
#include "data/BoreholeUnits.h"

#include "data/FieldData.h"
#include "data/QDDataModule.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

struct TUnitWord {
    const char *Word;
    TUnits Unit;
};
// The first word of each unit is the one written.
constexpr TUnitWord UnitWords[] = {
    {"m", tuMeters}, {"metres", tuMeters}, {"meters", tuMeters}, {"ft", tuFeet}, {"feet", tuFeet}};

struct TLengthWord {
    const char *Word;
    double Metres;
};
// Shared by the word table and DepthUnitMetres, so a foot read from a word and the foot of tuFeet
// are the same number.
constexpr double kFootMetres = 0.3048;
// Every spelling of a length unit a file may name; compared ignoring case.
constexpr TLengthWord LengthWords[] = {
    {"m", 1},
    {"meter", 1},
    {"meters", 1},
    {"metre", 1},
    {"metres", 1},
    {"mtr", 1},
    {"mtrs", 1},
    {"cm", 0.01},
    {"centimeter", 0.01},
    {"centimeters", 0.01},
    {"centimetre", 0.01},
    {"centimetres", 0.01},
    {"mm", 0.001},
    {"millimeter", 0.001},
    {"millimeters", 0.001},
    {"millimetre", 0.001},
    {"millimetres", 0.001},
    {"km", 1000},
    {"kilometer", 1000},
    {"kilometers", 1000},
    {"kilometre", 1000},
    {"kilometres", 1000},
    {"f", kFootMetres},
    {"ft", kFootMetres},
    {"feet", kFootMetres},
    {"foot", kFootMetres},
    {"'", kFootMetres},
    {"usft", 1200.0 / 3937.0},
    {"ftus", 1200.0 / 3937.0},
    {"in", 0.0254},
    {"inch", 0.0254},
    {"inches", 0.0254},
    {"\"", 0.0254},
};

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives the first text list that really is a TEditList, or null when there is none. The list is
// not const even though the module is, which lets TGroupEntryWriter change entries through it.
TEditList *entryList(const TQDDataModule &module)
{
    for (TBaseDataList *list : module.FindDataLists(TQDDataSet{qdText}))
        if (auto *entries = dynamic_cast<TEditList *>(list))
            return entries;
    return nullptr;
}

// The key an entry name is found by: entries match ignoring case.
QString entryKey(const QString &name)
{
    return name.toCaseFolded();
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

// A missing list, a missing entry and an entry with empty text all give an empty string; callers
// can't tell them apart.
QString entryText(const TQDDataModule &module, const QString &group, const QString &name)
{
    const TEditList *list = entryList(module);
    const int index = list ? entryIndex(*list, group, name) : -1;
    return index >= 0 ? list->GetData(index)->Text : QString();
}

// Sets the texts of entries of one group, finding each by a table built
// once, so setting the entries of many columns takes time in proportion to
// their number. A new entry is added at the end of its group; an empty text
// removes the entry. The removals are made when the writer ends.
class TGroupEntryWriter {
public:
    TGroupEntryWriter(TQDDataModule &module, const QString &group)
        : m_module(module), m_group(group), m_list(entryList(module))
    {
        if (!m_list)
            return;
        for (int i = 0; i < m_list->Count(); ++i)
            if (const TEditData *entry = m_list->GetData(i); entry && sameName(entry->Group, group)) {
                if (const QString key = entryKey(entry->FieldName); !m_index.contains(key))
                    m_index.insert(key, i);  // the first of a name is the one found
                // Ends one above the highest order in the group: orders 0, 1 and 5 give 6 for the
                // next new entry, and a group without entries starts at 0.
                m_order = std::max(m_order, entry->Order + 1);
            }
    }
    TGroupEntryWriter(const TGroupEntryWriter &) = delete;
    TGroupEntryWriter &operator=(const TGroupEntryWriter &) = delete;
    ~TGroupEntryWriter()
    {
        // Deletes from the highest index down, because each deletion shifts the entries behind it.
        // With 2 and 5 to remove, taking 5 first leaves 2 pointing at the right entry. The list
        // can't be null inside the loop, since an index is recorded only for an entry found in it.
        std::sort(m_removed.begin(), m_removed.end(), std::greater<>());
        for (const int index : m_removed)
            m_list->Delete(index);
    }

    void set(const QString &name, const QString &text)
    {
        const QString key = entryKey(name);
        if (const auto found = m_index.constFind(key); found != m_index.constEnd()) {
            if (text.isEmpty()) {
                // Only noted here: deleting at once would shift the positions held in m_index.
                // Dropping the key keeps the same index from being noted twice, and a later text
                // for this name is added as a new entry.
                m_removed.push_back(*found);
                m_index.erase(found);
            } else {
                m_list->GetData(*found)->Text = text;
            }
            return;
        }
        if (text.isEmpty())
            return;
        // The list is made only when there is a text to store, so clearing entries in a module
        // without one adds nothing. The cast relies on AddNewList making a TEditList for qdText.
        if (!m_list)
            m_list = static_cast<TEditList *>(m_module.AddNewList(QString(), QString(), qdText));
        m_list->AddData(std::make_unique<TEditData>(m_group, name, text, m_order++));
        // Takes the new entry to be the last one, so AddData must append; a later set of the same
        // name then changes this entry instead of adding another.
        m_index.insert(key, m_list->Count() - 1);
    }

private:
    TQDDataModule &m_module;
    QString m_group;
    TEditList *m_list;
    QHash<QString, int> m_index;
    int m_order = 0;
    std::vector<int> m_removed;
};

void setEntryText(TQDDataModule &module, const QString &group, const QString &name, const QString &text)
{
    // The temporary writer is destroyed at the end of this statement, so a removal is complete
    // before the function returns.
    TGroupEntryWriter(module, group).set(name, text);
}

QString unitEntry(const QString &column)
{
    return column.trimmed() + QStringLiteral(" Unit");
}
QString descriptionEntry(const QString &column)
{
    return column.trimmed() + QStringLiteral(" Description");
}

}  // namespace

QString DepthUnitWord(TUnits unit)
{
    for (const TUnitWord &word : UnitWords)
        if (word.Unit == unit)
            return QString::fromLatin1(word.Word);
    return {};
}

double LengthUnitMetres(const QString &word)
{
    QString trimmed = word.trimmed();
    // Drops one closing stop, so "ft." is looked up as "ft". A lone "." is left as it is, matches
    // no word and gives 0.
    if (trimmed.size() > 1 && trimmed.endsWith(u'.'))
        trimmed.chop(1);
    for (const TLengthWord &candidate : LengthWords)
        if (sameName(trimmed, QLatin1String(candidate.Word)))
            return candidate.Metres;
    return 0;
}

double DepthUnitMetres(TUnits unit)
{
    return unit == tuMeters ? 1 : unit == tuFeet ? kFootMetres : 0;
}

TUnits DepthUnitOfMetres(double metres)
{
    // The comparison is relative, and tight enough to tell the two feet apart: 1200/3937 divided
    // by 0.3048 is about 1.000002, far outside 1e-9, so a US survey foot gives tuUnknown. A length
    // of 0 also fails, its ratio being off by 1. tuUnknown must stay out of this list, as its 0
    // metres would be the divisor.
    for (const TUnits unit : {tuMeters, tuFeet})
        if (std::fabs(metres / DepthUnitMetres(unit) - 1) < 1e-9)
            return unit;
    return tuUnknown;
}

// Stricter than LengthUnitMetres: no closing stop is dropped, so "ft." gives tuUnknown here.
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
    // tuUnknown has no row in UnitWords, so its word is empty, and an empty text is what removes
    // the entry.
    setEntryText(module, kDepthUnitGroup, kDepthUnitEntry, DepthUnitWord(unit));
}

TColumnInfo ModuleColumnInfo(const TQDDataModule &module, const QString &column)
{
    return {entryText(module, kColumnInfoGroup, unitEntry(column)),
            entryText(module, kColumnInfoGroup, descriptionEntry(column))};
}

void SetModuleColumnInfo(TQDDataModule &module, const QString &column, const TColumnInfo &info)
{
    SetModuleColumnInfos(module, {{column, info}});
}

void SetModuleColumnInfos(TQDDataModule &module, const std::vector<std::pair<QString, TColumnInfo>> &columns)
{
    // One writer serves all columns, so the group is indexed once; its removals happen when it
    // goes out of scope at the end of the function.
    TGroupEntryWriter entries(module, kColumnInfoGroup);
    for (const auto &[column, info] : columns) {
        // Trimming comes before the test for empty, so a text of blanks removes the entry too.
        entries.set(unitEntry(column), info.Unit.trimmed());
        entries.set(descriptionEntry(column), info.Description.trimmed());
    }
}

TColumnInfoTable::TColumnInfoTable(const TQDDataModule &module)
{
    const TEditList *list = entryList(module);
    for (int i = 0; list && i < list->Count(); ++i)
        if (const TEditData *entry = list->GetData(i); entry && sameName(entry->Group, kColumnInfoGroup))
            if (const QString key = entryKey(entry->FieldName); !m_texts.contains(key))
                m_texts.insert(key, entry->Text);  // the first of a name is the one found
}

TColumnInfo TColumnInfoTable::Find(const QString &column) const
{
    // QHash::value gives an empty string for an unknown key, which matches what entryText returns
    // for a missing entry.
    return {m_texts.value(entryKey(unitEntry(column))), m_texts.value(entryKey(descriptionEntry(column)))};
}
