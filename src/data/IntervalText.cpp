/*
 * Defines the column layouts, empty-row rules and tables of the depth intervals that carry text or
 * a keyword. The static FDef and FDefCnt of an item class read the same constant column array, so
 * a layout is changed in one place. Each Validate reports through IsEmpty whether a row holds
 * nothing that counts for its kind, and the kinds count different fields. Each table sets its
 * table type when built, and AcceptsItem tests an item's run-time class, which the typed access to
 * rows relies on.
 */
#include "data/IntervalText.h"

namespace {

// Looks only at the cell's kind, so a cell holding a real 0 counts as filled.
bool isEmptyCell(const TFloatValue &cell)
{
    return cell.FloatKind() == fkEmpty;
}

constexpr TColumnSpec IntervalTextColumns[] = {{"Top"}, {"Base"}, {"Value", ctFmtString, true}};
constexpr TColumnSpec FillColumns[] = {{"Top"}, {"Base"}, {"Fill", ctKeyword, true}};
constexpr TColumnSpec InterbedColumns[] = {{"Top"}, {"Base"}, {"Lithology", ctKeyword}};
constexpr TColumnSpec WaterLevelColumns[] = {{"Top"}, {"Base"}, {"Aquifer Name", ctKeyword}, {"Sample Date", ctDate}};
constexpr TColumnSpec LithologyColumns[] = {
    {"Top"}, {"Base"}, {"Lithology", ctKeyword}, {"Contact", ctLine}, {"Description", ctFmtString}};
constexpr TColumnSpec WellConstructionColumns[] = {
    {"Top"}, {"Base"}, {"Outer Dia"}, {"Inner Dia"}, {"Material", ctKeyword}, {"Offset"}, {"Description", ctFmtString}};

// The casts are unchecked: both rows must be TWaterLevelData, the class AcceptsItem tests for. A
// row without a date takes part with its 0.
int compareWaterLevelDate(const TBaseData *a, const TBaseData *b)
{
    return CompareDoubles(static_cast<const TWaterLevelData *>(a)->SampleDate,
                          static_cast<const TWaterLevelData *>(b)->SampleDate);
}

}  // namespace

TDataDef TIntervalTextData::FDef(int index)
{
    return ColumnDef(IntervalTextColumns, index);
}
int TIntervalTextData::FDefCnt()
{
    return ColumnCount(IntervalTextColumns);
}
TDataDef TFillData::FDef(int index)
{
    return ColumnDef(FillColumns, index);
}
int TFillData::FDefCnt()
{
    return ColumnCount(FillColumns);
}
// Static, so it hides TFillData's version instead of overriding it: the class named in the call
// decides which columns are returned.
TDataDef TInterbedData::FDef(int index)
{
    return ColumnDef(InterbedColumns, index);
}
int TInterbedData::FDefCnt()
{
    return ColumnCount(InterbedColumns);
}
TDataDef TWaterLevelData::FDef(int index)
{
    return ColumnDef(WaterLevelColumns, index);
}
int TWaterLevelData::FDefCnt()
{
    return ColumnCount(WaterLevelColumns);
}
TDataDef TLithologyData::FDef(int index)
{
    return ColumnDef(LithologyColumns, index);
}
int TLithologyData::FDefCnt()
{
    return ColumnCount(LithologyColumns);
}
TDataDef TWellConstructionData::FDef(int index)
{
    return ColumnDef(WellConstructionColumns, index);
}
int TWellConstructionData::FDefCnt()
{
    return ColumnCount(WellConstructionColumns);
}

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------

void TIntervalTextData::Validate(bool &IsEmpty) const
{
    // Text of blanks alone is not empty to QString, so it keeps the row.
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base) && Text.isEmpty();
}

void TFillData::Validate(bool &IsEmpty) const
{
    // Key is not looked at: a row with a keyword but neither depth counts as empty. TInterbedData
    // inherits this rule.
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base);
}

void TWaterLevelData::Reset()
{
    TFillData::Reset();
    SampleDate = 0;
}

void TWaterLevelData::Validate(bool &IsEmpty) const
{
    // A date alone keeps the row, while an aquifer name alone does not.
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base) && SampleDate == 0;
}

void TLithologyData::Validate(bool &IsEmpty) const
{
    // Top alone decides. A row with Base 12.5 and a description but no Top counts as empty; one
    // with only Top 10 does not.
    IsEmpty = isEmptyCell(Top);
}

void TWellConstructionData::Reset()
{
    // Resolves to TLineData::Reset, as neither TDescriptionData nor TFillData declares its own.
    TDescriptionData::Reset();
    Offset.SetValue(0, fkReal);
    InnerDiam.SetValue(QString());
    OuterDiam.SetValue(QString());
}

void TWellConstructionData::Validate(bool &IsEmpty) const
{
    // One filled number cell, such as an outer diameter, is enough to keep the row; material and
    // description are not consulted.
    IsEmpty = isEmptyCell(Top) && isEmptyCell(Base) && isEmptyCell(InnerDiam) && isEmptyCell(OuterDiam) &&
              isEmptyCell(Offset);
}

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

TIntervalTextList::TIntervalTextList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdIntervalText);
}

bool TIntervalTextList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TIntervalTextData *>(&Data) != nullptr;
}

TVerticalTextList::TVerticalTextList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdVerticalText);
}

bool TVerticalTextList::AcceptsItem(const TBaseData &Data) const
{
    // Vertical text shares its item class with interval text, so the same items pass both tables'
    // tests and only the table type tells the tables apart.
    return dynamic_cast<const TIntervalTextData *>(&Data) != nullptr;
}

TFillDataList::TFillDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdFill);
}

bool TFillDataList::AcceptsItem(const TBaseData &Data) const
{
    // The cast also succeeds for classes derived from TFillData, such as TInterbedData, which lets
    // TInterbedDataList use this test unchanged.
    return dynamic_cast<const TFillData *>(&Data) != nullptr;
}

TInterbedDataList::TInterbedDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TFillDataList(ATableName, AGroupName, AOwnsObjects)
{
    // Must come after the base constructor, which has already set qdFill.
    SetTableType(qdInterbed);
}

TWaterLevelDataList::TWaterLevelDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdWaterLevel);
}

bool TWaterLevelDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TWaterLevelData *>(&Data) != nullptr;
}

TBaseDataList::TItemCompare TWaterLevelDataList::SortCompare(TSortField SortKind) const
{
    // Only the date order is added here; other sort fields keep the order TLineDataList gives
    // them.
    return SortKind == sfDate ? compareWaterLevelDate : TLineDataList::SortCompare(SortKind);
}

TLithologyList::TLithologyList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdLithology);
}

bool TLithologyList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TLithologyData *>(&Data) != nullptr;
}

TWellConstructionList::TWellConstructionList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TLineDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdWellConstruction);
}

bool TWellConstructionList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TWellConstructionData *>(&Data) != nullptr;
}
