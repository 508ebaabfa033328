/*
 * Implements the rows that span a top and a base depth, and the tables that hold them. Each row
 * type supplies its column definitions, its start values and the test for a row not worth keeping;
 * each table names the row type it accepts and the orders it can be sorted in. Depth range and
 * depth order are written once for the common row base and shared by the tables. The percentage
 * table also edits its columns, where the list of column names and the cells of every row must
 * change together.
 */
#include "data/IntervalData.h"

#include "shell/HXMath.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Goes by the kind and not by the number, so a text cell or a below-detection cell counts as
// content.
bool isEmptyCell(const TFloatValue &cell)
{
    return cell.FloatKind() == fkEmpty;
}

// Text cells hold +Infinity and empty cells NaN, so scaling means nothing for them; a
// below-detection number is left unscaled too.
void scaleIfReal(TFloatValue &cell, double factor)
{
    if (cell.IsReal())
        cell.SetNumber(cell.Value() * factor);
}

// The position in each array is the column index taken by FDef, and FDefCnt takes its count from
// the same array, so the two stay in step when a column is added. An entry with a title alone is a
// plain number column.
constexpr TColumnSpec HorzLineColumns[] = {{"Left"}, {"Right"}, {"Line", ctLine}};
constexpr TColumnSpec IntervalColumns[] = {{"Top"}, {"Base"}, {"Value", ctNumber, true}};
constexpr TColumnSpec TmIntervalColumns[] = {{"Top"}, {"Base"}, {"Sample Date", ctDate}, {"Value", ctNumber, true}};
constexpr TColumnSpec ScaleColumns[] = {{"Top"}, {"Base"}, {"Min Value"}, {"Max Value"}};
// These definitions are fixed for the class; they do not follow the Fields of a table whose
// columns were added, deleted or exchanged.
constexpr TColumnSpec PercentColumns[] = {{"Top"}, {"Base"}, {"Limestone"}, {"Shale"}, {"Sandstone"}};
constexpr TColumnSpec SymbolColumns[] = {{"Top"}, {"Base"}, {"Symbol", ctSymbol}, {"Size"}};
constexpr TColumnSpec BitmapColumns[] = {
    {"Top"}, {"Base"}, {"Header", ctInteger}, {"Footer", ctInteger}, {"Filename", ctFile}};

const TLineData *line(const TBaseData *item)
{
    return static_cast<const TLineData *>(item);
}

// Compares the stored numbers whatever the kind, so text cells take part as +Infinity. It serves
// dated intervals as well, because TTmIntervalData derives from TIntervalData.
int compareByValue(const TBaseData *a, const TBaseData *b)
{
    return CompareDoubles(static_cast<const TIntervalData *>(a)->Value.Value(),
                          static_cast<const TIntervalData *>(b)->Value.Value());
}

int compareTmDate(const TBaseData *a, const TBaseData *b)
{
    return CompareDoubles(static_cast<const TTmIntervalData *>(a)->SampleDate,
                          static_cast<const TTmIntervalData *>(b)->SampleDate);
}

}  // namespace

TDataDef THorizLineData::FDef(int index)
{
    return ColumnDef(HorzLineColumns, index);
}
int THorizLineData::FDefCnt()
{
    return ColumnCount(HorzLineColumns);
}
TDataDef TIntervalData::FDef(int index)
{
    return ColumnDef(IntervalColumns, index);
}
int TIntervalData::FDefCnt()
{
    return ColumnCount(IntervalColumns);
}
TDataDef TTmIntervalData::FDef(int index)
{
    return ColumnDef(TmIntervalColumns, index);
}
int TTmIntervalData::FDefCnt()
{
    return ColumnCount(TmIntervalColumns);
}
TDataDef TScaleData::FDef(int index)
{
    return ColumnDef(ScaleColumns, index);
}
int TScaleData::FDefCnt()
{
    return ColumnCount(ScaleColumns);
}
TDataDef TPercentData::FDef(int index)
{
    return ColumnDef(PercentColumns, index);
}
int TPercentData::FDefCnt()
{
    return ColumnCount(PercentColumns);
}
TDataDef TSymbolData::FDef(int index)
{
    return ColumnDef(SymbolColumns, index);
}
int TSymbolData::FDefCnt()
{
    return ColumnCount(SymbolColumns);
}
TDataDef TBitmapData::FDef(int index)
{
    return ColumnDef(BitmapColumns, index);
}
int TBitmapData::FDefCnt()
{
    return ColumnCount(BitmapColumns);
}

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------

void TLineData::Reset()
{
    TBaseData::Reset();
    // A default-built cell is a real 0 and not an empty one, so the empty kind has to be set
    // explicitly.
    Top.SetValue(NaN, fkEmpty);
    Base.SetValue(NaN, fkEmpty);
}

// Changes depths only. With a factor of 0.3048 a Top of 100 becomes 30.48, while an empty Base
// stays empty.
void TLineData::ConvertDepth(double ConversionFactor)
{
    scaleIfReal(Top, ConversionFactor);
    scaleIfReal(Base, ConversionFactor);
}

void THorizLineData::Reset()
{
    TLineData::Reset();
    Line.clear();
}

void THorizLineData::Validate(bool &IsEmpty) const
{
    // Line is not tested: a row that has a line but neither depth counts as empty.
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base);
}

void TIntervalData::Reset()
{
    TLineData::Reset();
    Value.SetValue(NaN, fkEmpty);
}

void TIntervalData::Validate(bool &IsEmpty) const
{
    // A value without depths is enough to keep the row.
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base) && isEmptyCell(Value);
}

void TTmIntervalData::Reset()
{
    TIntervalData::Reset();
    SampleDate = 0;
}

void TTmIntervalData::Validate(bool &IsEmpty) const
{
    // The base call must come first, because it overwrites IsEmpty; the date can then only turn
    // true into false. A SampleDate of 0, the start value, stands for no date.
    TIntervalData::Validate(IsEmpty);
    IsEmpty = IsEmpty && SampleDate == 0;
}

void TScaleData::Reset()
{
    TLineData::Reset();
    MinValue.SetFloatKind(fkEmpty);
    MaxValue.SetFloatKind(fkEmpty);
}

void TScaleData::Validate(bool &IsEmpty) const
{
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base) && isEmptyCell(MinValue) && isEmptyCell(MaxValue);
}

void TPercentData::Validate(bool &IsEmpty) const
{
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base);
    // A cell holding a real 0 is content, so a row of zero-filled cells is kept. With no cells at
    // all, the depths alone decide.
    for (const TFloatValue &cell : Values.Values)
        IsEmpty = IsEmpty && isEmptyCell(cell);
}

void TSymbolData::Reset()
{
    TLineData::Reset();
    Symbol.SetToDefault();
    Size.SetNumber(1.0);
}

void TSymbolData::Validate(bool &IsEmpty) const
{
    // The symbol itself plays no part, but a Size that is not empty keeps the row.
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base) && isEmptyCell(Size);
}

void TBitmapData::Validate(bool &IsEmpty) const
{
    // For the two pixel counts -1 means unset; 0 is a setting and keeps the row.
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base) && HeaderPixels == -1 && FooterPixels == -1 && Filename.isEmpty();
}

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

int CompareIntervalDepth(const TBaseData *a, const TBaseData *b)
{
    // Orders by Top, then by Base. With equal tops of 100, a row without a base comes first, then
    // base 110, then base 120. Both items must be TLineData, as the casts are unchecked.
    const TLineData *la = line(a);
    const TLineData *lb = line(b);
    if (int byTop = CompareDoubles(la->Top.Value(), lb->Top.Value()))
        return byTop;
    // A base that is no number sorts before every number.
    const bool realA = la->Base.IsReal();
    const bool realB = lb->Base.IsReal();
    // Two bases that are no numbers tie. Testing the kind first matters for text bases, whose
    // +Infinity would otherwise sort them last, and it puts below-detection bases in the same
    // group.
    if (!realA || !realB)
        return realA == realB ? 0 : (realA ? 1 : -1);
    return CompareDoubles(la->Base.Value(), lb->Base.Value());
}

TLineDataList::TLineDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TBaseDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdHorzLine);
}

// Widens the range the base class gives by both ends of each interval. Top and Base are tested
// apart, so a row with only one depth still counts and Top need not be the smaller one. The kind
// test keeps the +Infinity of text cells out of the range.
void TLineDataList::GetMinMaxDepth(double &MinDepth, double &MaxDepth) const
{
    TBaseDataList::GetMinMaxDepth(MinDepth, MaxDepth);
    for (const TBaseData *item : *this) {
        const TLineData *interval = line(item);
        if (interval->Top.IsReal())
            UpdateMinMax(MinDepth, MaxDepth, interval->Top.Value());
        if (interval->Base.IsReal())
            UpdateMinMax(MinDepth, MaxDepth, interval->Base.Value());
    }
}

bool TLineDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const THorizLineData *>(&Data) != nullptr;
}

// Returns nullptr for an order this table does not offer. Derived tables handle their own kinds
// first and pass the others on to this method.
TBaseDataList::TItemCompare TLineDataList::SortCompare(TSortField SortKind) const
{
    switch (SortKind) {
    case sfIndex:
        return CompareByIndex;
    case sfDepth:
        return CompareIntervalDepth;
    default:
        return nullptr;
    }
}

TIntervalDataList::TIntervalDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdInterval);
}

bool TIntervalDataList::AcceptsItem(const TBaseData &Data) const
{
    // The cast also succeeds for derived types, so TTmIntervalData rows are accepted here, while
    // plain intervals are refused by TTmIntervalDataList.
    return dynamic_cast<const TIntervalData *>(&Data) != nullptr;
}

TBaseDataList::TItemCompare TIntervalDataList::SortCompare(TSortField SortKind) const
{
    return SortKind == sfValue ? compareByValue : TLineDataList::SortCompare(SortKind);
}

TTmIntervalDataList::TTmIntervalDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdTmInterval);
}

bool TTmIntervalDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TTmIntervalData *>(&Data) != nullptr;
}

TBaseDataList::TItemCompare TTmIntervalDataList::SortCompare(TSortField SortKind) const
{
    // This table derives from TLineDataList and not from TIntervalDataList, so it has to offer the
    // value order itself.
    switch (SortKind) {
    case sfValue:
        return compareByValue;
    case sfDate:
        return compareTmDate;
    default:
        return TLineDataList::SortCompare(SortKind);
    }
}

TScaleDataList::TScaleDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdScales);
}

bool TScaleDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TScaleData *>(&Data) != nullptr;
}

TBaseDataList::TItemCompare TScaleDataList::SortCompare(TSortField SortKind) const
{
    // Does not fall back on TLineDataList, so sfIndex gives nullptr here.
    return SortKind == sfDepth ? CompareIntervalDepth : nullptr;
}

TPercentDataList::TPercentDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdPercentage);
}

bool TPercentDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TPercentData *>(&Data) != nullptr;
}

int TPercentDataList::AddCol(const QString &Name)
{
    const int index = int(Fields.size());
    InsertCol(index, Name);
    return index;
}

void TPercentDataList::InsertCol(int Index, const QString &Name)
{
    // An Index equal to the number of fields is allowed and appends. The check comes before any
    // change, so a throw leaves names and rows as they were.
    if (Index < 0 || Index > Fields.size())
        throw EListError::OutOfBounds(Index);
    Fields.insert(Index, Name);
    TFloatValue empty;
    // Without this the new column would hold a real 0 in every row, and Validate would no longer
    // find those rows empty.
    empty.SetValue(NaN, fkEmpty);
    for (TBaseData *item : *this) {
        std::vector<TFloatValue> &cells = static_cast<TPercentData *>(item)->Values.Values;
        // A row may hold fewer cells than there are fields. For Index 4 and a row of 2 cells the
        // new cell goes in at 2, the row's end, as an iterator beyond it would be invalid.
        const size_t at = std::min(size_t(Index), cells.size());
        cells.insert(cells.begin() + qsizetype(at), empty);
    }
}

void TPercentDataList::DeleteCol(int Index)
{
    if (Index < 0 || Index >= Fields.size())
        throw EListError::OutOfBounds(Index);
    Fields.removeAt(Index);
    for (TBaseData *item : *this) {
        std::vector<TFloatValue> &cells = static_cast<TPercentData *>(item)->Values.Values;
        // A row too short to reach this column has nothing to remove.
        if (size_t(Index) < cells.size())
            cells.erase(cells.begin() + Index);
    }
}

void TPercentDataList::ExchangeCol(int Index1, int Index2)
{
    // Equal indexes return before the range checks, so they do not throw even when out of range.
    if (Index1 == Index2)
        return;
    if (Index1 < 0 || Index1 >= Fields.size())
        throw EListError::OutOfBounds(Index1);
    if (Index2 < 0 || Index2 >= Fields.size())
        throw EListError::OutOfBounds(Index2);
    Fields.swapItemsAt(Index1, Index2);
    for (TBaseData *item : *this) {
        std::vector<TFloatValue> &cells = static_cast<TPercentData *>(item)->Values.Values;
        if (size_t(std::max(Index1, Index2)) < cells.size())
            std::swap(cells[size_t(Index1)], cells[size_t(Index2)]);
    }
}

// Gives the column for each name, in the order of Names, and adds the columns that are missing.
// Repeated names are paired by occurrence: with Fields Shale, Lime, shale and Names Shale, Shale,
// Coal the result is 0, 2, 3, where 3 is newly added.
QList<int> TPercentDataList::MergeColumns(const QStringList &Names)
{
    QList<int> columns;
    columns.reserve(Names.size());
    for (qsizetype i = 0; i < Names.size(); ++i) {
        const QString &name = Names[i];
        int occurrence = 0;
        // Counts how often this name came earlier in Names, which is how many matching fields must
        // be passed over.
        for (qsizetype j = 0; j < i; ++j)
            occurrence += SameText(Names[j], name) ? 1 : 0;
        int column = -1;
        // The count goes down only on a matching name, because && skips the decrement otherwise.
        for (qsizetype f = 0; f < Fields.size() && column < 0; ++f)
            if (SameText(Fields[f], name) && occurrence-- == 0)
                column = int(f);
        // AddCol appends, so the indexes already collected stay valid, and it gives every existing
        // row an empty cell.
        columns.append(column >= 0 ? column : AddCol(name));
    }
    return columns;
}

TSymbolDataList::TSymbolDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdSymbol);
}

bool TSymbolDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TSymbolData *>(&Data) != nullptr;
}

TBitmapDataList::TBitmapDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    // Follows the TLineDataList constructor, which has set qdHorzLine, so the order of the two
    // calls decides the final type.
    SetTableType(qdBitmap);
}

bool TBitmapDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TBitmapData *>(&Data) != nullptr;
}
