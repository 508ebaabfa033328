/*
 * Computes figures for a grid column, removes and selects grid rows, compares two data modules,
 * and judges names for pages and their members. The row functions change the grid they are given;
 * the rest read their input and return a result for the caller to show. The report and the column
 * count share one table of paired kinds, so they accept the same substitutes. For names, a
 * TMemberNaming and the list from MemberNamesInUse go into MemberNameRefusal, whose empty result
 * lets the name pass.
 */
#include "editor/PageCommands.h"

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"
#include "editor/DataPages.h"
#include "editor/GridNumbers.h"
#include "editor/GroupChanges.h"
#include "editor/StringGrid.h"
#include "platform/Compat.h"
#include "shell/HXStrings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
#include <utility>

// ---------------------------------------------------------------------------
// Statistics
// ---------------------------------------------------------------------------

TColumnStatistics ColumnStatistics(const TStringGrid &grid, int col)
{
    TColumnStatistics stats;
    std::vector<double> values;
    for (int row = 1; row < grid.RowCount(); ++row) {
        double value = 0;
        if (GridTextToFloat(grid.Cell(col, row), value))
            values.push_back(value);
    }
    // Leaves Samples at 0. Going on would dereference the end iterator for the minimum and maximum
    // and divide by zero for the mean.
    if (values.empty())
        return stats;
    stats.Samples = int(values.size());
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    stats.Minimum = *low;
    stats.Maximum = *high;
    for (double value : values)
        stats.Sum += value;
    stats.Mean = stats.Sum / stats.Samples;
    // The divisor is n - 1, so a single value has to skip this. For 2, 4 and 6 the mean is 4, the
    // squares add up to 8 and the result is sqrt(8 / 2) = 2.
    if (stats.Samples > 1) {
        double squares = 0;
        for (double value : values)
            squares += (value - stats.Mean) * (value - stats.Mean);
        stats.StandardDeviation = std::sqrt(squares / (stats.Samples - 1));
    }
    return stats;
}

QStringList ColumnStatisticsLines(const QString &title, const TColumnStatistics &stats)
{
    constexpr int kDecimals = 4;
    const TFormatSettings &local = LocalFormatSettings();
    // The * in each format takes kDecimals as its precision, so the two arguments must stay in
    // this order.
    const auto number = [&](const char *format, double value) {
        return Format(QString::fromLatin1(format), {kDecimals, value}, local);
    };
    return {Format(QStringLiteral("Column Name = %s"), {title}),
            Format(QStringLiteral("Samples = %d"), {stats.Samples}),
            number("Minimum = %.*f", stats.Minimum),
            number("Maximum = %.*f", stats.Maximum),
            number("Sum     = %.*f", stats.Sum),
            number("Mean    = %.*f", stats.Mean),
            number("Standard Deviation = %.*f", stats.StandardDeviation)};
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

bool RowsFit(const TStringGrid &grid, int count)
{
    // Subtracting from the limit, instead of adding to RowCount, keeps a huge count from
    // overflowing int. The title row counts too: at 9,999,990 rows, 10 more fit and 11 do not.
    return count <= MaxRowsOfPage - grid.RowCount();
}

int DeletePageRows(TStringGrid &grid, int startRow, int count)
{
    const int first = grid.FixedRows();
    // A block that begins in the title rows loses that part: with one fixed row, start 0 and count
    // 3 become start 1 and count 2.
    if (startRow < first) {
        count -= first - startRow;
        startRow = first;
    }
    const int oldCount = grid.RowCount();
    // The count ends up zero or negative when the block lies wholly in the title rows or past the
    // end; the grid is then left untouched.
    count = std::min(count, oldCount - startRow);
    if (count <= 0)
        return 0;
    grid.DeleteRows(startRow, count);
    // An empty row stays at the end to type into.
    grid.SetRowCount(std::max(first, oldCount - count) + 1);
    // In a grid of 10 rows, deleting 5 from row 8 removes 2, leaves 9 rows and makes row 7
    // current, the one before the empty row. When no data rows remain, the empty row itself
    // becomes current.
    const int current = std::max(std::min(startRow, oldCount - count - 1), first);
    grid.SetCurrent({grid.Col(), current});
    return count;
}

void GoToPageRow(TStringGrid &grid, int row)
{
    // The lower bound is applied last, so it wins if the two conflict. The current column is kept.
    const int last = grid.RowCount() - 1;
    grid.SetCurrent({grid.Col(), std::max(std::min(row, last), grid.FixedRows())});
}

// ---------------------------------------------------------------------------
// The data against a design
// ---------------------------------------------------------------------------

namespace {

const QString kRule = QString(40, u'=');

// A design's list of the second kind is met by a data list of the first kind
// with the same name: the compiler draws a text column from either.
constexpr std::array<std::pair<TQDData, TQDData>, 2> kDataMeetsDesign = {{
    {qdInterval, qdIntervalText},
    {qdPoint, qdPointText},
}};

// The order matters: a qdInterval data list serves a qdIntervalText design list, but not the
// reverse. Equal kinds are not in the table, so callers look for those separately with FindList.
bool Meets(TQDData dataKind, TQDData designKind)
{
    return std::find(kDataMeetsDesign.begin(), kDataMeetsDesign.end(), std::pair{dataKind, designKind}) !=
           kDataMeetsDesign.end();
}

// Returns the first list of that kind and name, or null. The list still belongs to the module.
const TBaseDataList *FindList(const TQDDataModule &module, const QString &name, TQDData kind)
{
    for (const TBaseDataList *list : module)
        if (list->TableType() == kind && SameText(list->TableName, name))
            return list;
    return nullptr;
}

// True when the other module has a list of that name of a kind that the
// pairing accepts for this list's kind.
bool HasMatchingList(const TQDDataModule &other, const TBaseDataList &list, bool listIsData)
{
    for (const TBaseDataList *candidate : other) {
        if (!SameText(candidate->TableName, list.TableName))
            continue;
        // Meets wants the data kind first, so the flag decides which side supplies it. A list with
        // the right name but an unsuitable kind does not end the search.
        const TQDData dataKind = listIsData ? list.TableType() : candidate->TableType();
        const TQDData designKind = listIsData ? candidate->TableType() : list.TableType();
        if (Meets(dataKind, designKind))
            return true;
    }
    return false;
}

bool HasEntry(const TBaseDataList *list, const QString &name)
{
    // Lets AddSection pass in a failed lookup directly: every entry then counts as missing. The
    // cast below takes each item for a TEditData, so call this only for lists of kinds in
    // EntityDataTypes.
    if (!list)
        return false;
    for (const TBaseData *item : *list)
        if (SameText(static_cast<const TEditData *>(item)->FieldName, name))
            return true;
    return false;
}

QString MissingLine(const QString &name, TQDData kind)
{
    return Format(QStringLiteral("%s - %s"), {name, DataTypeName(kind)});
}

// The lines of one section: what `from` holds that `against` lacks.
void AddSection(QStringList &report, const QString &heading, const TQDDataModule &from, const TQDDataModule &against,
                bool fromIsData)
{
    report << kRule << heading << kRule;
    // Taken after the heading, so an unchanged size at the end means that nothing was missing.
    const qsizetype before = report.size();
    for (const TBaseDataList *list : from) {
        const TQDData kind = list->TableType();
        const TBaseDataList *match = FindList(against, list->TableName, kind);
        // These kinds are compared entry by entry: a table that is lacking altogether shows up as
        // its entries, not under its own name. Other kinds are reported as whole tables, and their
        // rows are not compared.
        if (EntityDataTypes.Contains(kind)) {
            for (const TBaseData *item : *list) {
                const QString &entry = static_cast<const TEditData *>(item)->FieldName;
                if (!HasEntry(match, entry))
                    report << MissingLine(entry, kind);
            }
        } else if (!match && !HasMatchingList(against, *list, fromIsData)) {
            report << MissingLine(list->TableName, kind);
        }
    }
    if (report.size() == before)
        report << QStringLiteral(" -- none --");
}

// The data list a design's list draws from: the same kind and name, or a
// kind the pairing accepts; null when the data has none.
const TBaseDataList *DataListFor(const TQDDataModule &data, const TBaseDataList &designList)
{
    // Searches the whole module for the exact kind first, so that kind wins even over a paired one
    // that comes earlier.
    if (const TBaseDataList *same = FindList(data, designList.TableName, designList.TableType()))
        return same;
    for (const TBaseDataList *candidate : data)
        if (SameText(candidate->TableName, designList.TableName) &&
            Meets(candidate->TableType(), designList.TableType()))
            return candidate;
    return nullptr;
}

}  // namespace

int ColumnsFindingData(const TQDDataModule &data, const TQDDataModule &designTemplate, int *columns)
{
    int finding = 0;
    int total = 0;
    for (const TBaseDataList *list : designTemplate) {
        // Header and footer texts are no columns.
        if (EntityDataTypes.Contains(list->TableType()))
            continue;
        ++total;
        const TBaseDataList *source = DataListFor(data, *list);
        // A table that is present but has no rows is not counted as finding data, though it stays
        // in the total.
        if (source && source->Count() > 0)
            ++finding;
    }
    if (columns)
        *columns = total;
    return finding;
}

QStringList CheckDataReport(const TQDDataModule &data, const TQDDataModule &designTemplate)
{
    QStringList report;
    // The two calls swap the modules and flip the flag with them, which keeps the pairing the
    // right way round. A qdInterval table "GR" in the data and a qdIntervalText table "GR" in the
    // design are thus missing from neither side.
    AddSection(report, QStringLiteral(" Entities in Data but not in LogDesign"), data, designTemplate, true);
    report << QString();
    AddSection(report, QStringLiteral(" Entities in LogDesign but not in Data"), designTemplate, data, false);
    return report;
}

// ---------------------------------------------------------------------------
// Pages, entries and columns
// ---------------------------------------------------------------------------

int FirstValueColumn(TQDData kind)
{
    // Answered before the set is consulted, so the result does not depend on percentage pages
    // being a grouped kind.
    if (kind == qdPercentage)
        return 2;
    return GroupedDataTypes.Contains(kind) ? FirstMemberColumn(kind) : -1;
}

TMemberNaming EntryNaming(TQDData kind)
{
    const QString noun = DataTypeName(kind);
    // Values follow the field order of TMemberNaming. The leading false makes MemberNameRefusal
    // skip the reserved-name test for entries.
    return {false, noun, noun + QStringLiteral(" Name"), QStringLiteral("Add an ") + noun,
            QStringLiteral("Rename an ") + noun};
}

TMemberNaming ColumnNaming(TQDData kind)
{
    // The leading true turns the reserved-name test on. Only the noun varies with the kind.
    return {true, DataTypeName(kind) + QStringLiteral(" Column"), QStringLiteral("Column Name"),
            QStringLiteral("Add a Column"), QStringLiteral("Rename a Column")};
}

QStringList MemberNamesInUse(TDataPages &pages, TQDData kind, const TStringGrid *ownGrid, int own)
{
    // Selects the mode: negative means no members and an empty result, 0 means entries in rows,
    // and a higher value is the first column whose title is a member name.
    const int first = FirstMemberColumn(kind);
    QStringList names;
    if (first < 0)
        return names;
    for (int i = 0; i < pages.PageCount(); ++i) {
        if (pages.PageKind(i) != kind)
            continue;
        const TStringGrid &grid = pages.PageGrid(i);
        // Entries are the rows' first cells, columns the titles.
        const bool entries = first == 0;
        const int count = entries ? grid.RowCount() : grid.ColCount();
        // The member being renamed is left out by grid and index together, so it does not clash
        // with itself while the same index on another page still counts. With no ownGrid nothing
        // is left out.
        for (int at = entries ? grid.FixedRows() : first; at < count; ++at)
            if (&grid != ownGrid || at != own)
                names << (entries ? grid.Cell(0, at) : grid.Cell(at, 0));
    }
    return names;
}

namespace {

const QString kDuplicateCaption = QStringLiteral("Duplicate Warning");

// The texts of a refusal, by command: adding and renaming word it differently.
struct TRefusalTexts {
    // Takes the name alone, while Duplicate takes the noun and then the name; the argument lists
    // below rely on this.
    const char *Reserved;
    const char *Duplicate;
};
TRefusalTexts RefusalTexts(TNameCmd cmd)
{
    // Any command other than Add, Delete included, gets the rename wording.
    if (cmd == TNameCmd::Add)
        return {"\"%s\" is reserved.", "The %s \"%s\" is already in use."};
    return {"\"%s\" is a reserved name.", "The %s \"%s\" is already used."};
}

}  // namespace

TNameRefusal MemberNameRefusal(TNameCmd cmd, const TMemberNaming &naming, const QString &name, const QStringList &inUse)
{
    const TRefusalTexts texts = RefusalTexts(cmd);
    // Tested before duplicates, so a reserved column name that is also in use is reported as
    // reserved.
    if (naming.Columns && IsReservedColumnName(name))
        return {QStringLiteral("Warning"), Format(QString::fromLatin1(texts.Reserved), {name})};
    if (inUse.contains(name, Qt::CaseInsensitive))
        return {kDuplicateCaption, Format(QString::fromLatin1(texts.Duplicate), {naming.Noun, name})};
    return {};
}

TNameRefusal PageNameRefusal(TDataPages &pages, TQDData kind, const QString &name, int ownPage)
{
    const int found = pages.FindPage(name, kind);
    // Finding the page itself is no clash. A negative ownPage exempts no page, since a found index
    // is 0 or more.
    if (found < 0 || found == ownPage)
        return {};
    return {kDuplicateCaption, Format(QString::fromLatin1(RefusalTexts(TNameCmd::Rename).Duplicate),
                                      {DataTypeName(kind) + QStringLiteral(" data page"), name})};
}

QString QuotedName(const QString &name)
{
    // Inner quotes are doubled before the outer ones are added, or those would be doubled too.
    // Well's top becomes 'Well''s top', and an empty name becomes ''.
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}
