/*
 * Defines the point items and their tables: which columns an item shows, when it counts as empty,
 * how it is reset and converted, and how a table sorts. The items form a chain of classes in which
 * Reset and Validate build on the base version where the rules add up. Each table class names its
 * kind in the constructor, tests items by their class in AcceptsItem and picks a comparison
 * function in SortCompare. The comparisons and conversions cast without a check, so they depend on
 * a table holding the item class that its AcceptsItem tests for.
 */
#include "data/PointData.h"

#include "shell/HXMath.h"

#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool isEmptyCell(const TFloatValue &cell)
{
    return cell.FloatKind() == fkEmpty;
}

// Two cells take other names in these specs: a fracture's azimuth and dip are shown as "Dip
// Direction" and "Dip Angle", and its inherited Value as "Aperture".
constexpr TColumnSpec PointColumns[] = {{"Depth"}, {"Value", ctNumber, true}};
constexpr TColumnSpec PointTextColumns[] = {{"Depth"}, {"Value", ctFmtString, true}};
constexpr TColumnSpec PtSymbolColumns[] = {{"Depth"}, {"Symbol", ctVectorSymbol}, {"Description", ctString}};
constexpr TColumnSpec OrientationColumns[] = {{"Depth"}, {"Azimuth"}, {"Dip"}};
constexpr TColumnSpec TadpoleColumns[] = {{"Depth"}, {"Azimuth"}, {"Dip"}, {"Color", ctColor}, {"Value"}};
constexpr TColumnSpec FractureColumns[] = {{"Depth"},          {"Dip Direction"}, {"Dip Angle"},
                                           {"Color", ctColor}, {"Aperture"},      {"Radius"}};

// Needs items with a numeric Value. TPointDataList::SortCompare hands it out for sfValue; the text
// tables must not, since TPointTextData does not derive from TPointData.
int compareByValue(const TBaseData *a, const TBaseData *b)
{
    return CompareDoubles(static_cast<const TPointData *>(a)->Value.Value(),
                          static_cast<const TPointData *>(b)->Value.Value());
}

// The sort orders shared by all the point tables; any other field gives null, which stands for no
// comparison.
TBaseDataList::TItemCompare indexOrDepth(TSortField SortKind)
{
    switch (SortKind) {
    case sfIndex:
        return CompareByIndex;
    case sfDepth:
        return ComparePointDepth;
    default:
        return nullptr;
    }
}

}  // namespace

TDataDef TPointData::FDef(int index)
{
    return ColumnDef(PointColumns, index);
}
int TPointData::FDefCnt()
{
    return ColumnCount(PointColumns);
}
TDataDef TPointTextData::FDef(int index)
{
    return ColumnDef(PointTextColumns, index);
}
int TPointTextData::FDefCnt()
{
    return ColumnCount(PointTextColumns);
}
TDataDef TPtSymbolData::FDef(int index)
{
    return ColumnDef(PtSymbolColumns, index);
}
int TPtSymbolData::FDefCnt()
{
    return ColumnCount(PtSymbolColumns);
}
TDataDef TOrientationData::FDef(int index)
{
    return ColumnDef(OrientationColumns, index);
}
int TOrientationData::FDefCnt()
{
    return ColumnCount(OrientationColumns);
}
TDataDef TTadpoleData::FDef(int index)
{
    return ColumnDef(TadpoleColumns, index);
}
int TTadpoleData::FDefCnt()
{
    return ColumnCount(TadpoleColumns);
}
TDataDef TFractureData::FDef(int index)
{
    return ColumnDef(FractureColumns, index);
}
int TFractureData::FDefCnt()
{
    return ColumnCount(FractureColumns);
}

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------

void TPointBaseData::Reset()
{
    TBaseData::Reset();
    Depth.SetValue(QString());
}

void TPointBaseData::ConvertDepth(double ConversionFactor)
{
    // Empty and text depths have no number to scale and stay as they are.
    if (Depth.IsReal())
        Depth.SetNumber(Depth.Value() * ConversionFactor);
}

void TPointData::Reset()
{
    TPointBaseData::Reset();
    // The number is NaN as well as the kind empty, so code that reads Value() without asking for
    // the kind does not get a plausible 0.
    Value.SetValue(NaN, fkEmpty);
}

void TPointData::Validate(bool &IsEmpty) const
{
    // The value does not count here: a row with a value but no depth is reported as empty.
    IsEmpty = isEmptyCell(Depth);
}

void TPointTextData::Validate(bool &IsEmpty) const
{
    // Unlike a numeric point, a text without a depth is enough to make the row count as filled.
    IsEmpty = isEmptyCell(Depth) && Text.isEmpty();
}

void TPtSymbolData::Reset()
{
    TPointTextData::Reset();
    Symbol.SetToDefault();
}

void TOrientationData::Reset()
{
    TPointData::Reset();
    Azimuth.SetFloatKind(fkEmpty);
    Dip.SetFloatKind(fkEmpty);
}

void TOrientationData::Validate(bool &IsEmpty) const
{
    IsEmpty = isEmptyCell(Depth) && isEmptyCell(Azimuth) && isEmptyCell(Dip);
}

// Changes the zero direction and sense of the dip. One dip is -30 in convention 0, 60 in
// convention 90 and 30 in convention 180, and each branch maps between these: from 0 to 90 it is
// -30 + 90 = 60, from 90 to 180 it is 90 - 60 = 30. A current convention other than these three
// leaves the dip alone.
void TOrientationData::ConvertDip(int current, int target)
{
    if (current == target || !Dip.IsReal())
        return;
    const double d = Dip.Value();
    switch (current) {
    case 0:
        // A target other than 90 is taken as 180 here; the other branches treat their last target
        // in the same way.
        Dip.SetNumber(target == 90 ? d + 90 : -d);
        break;
    case 90:
        Dip.SetNumber(target == 0 ? d - 90 : 90 - d);
        break;
    case 180:
        Dip.SetNumber(target == 90 ? 90 - d : -d);
        break;
    default:
        break;
    }
}

void TTadpoleData::Validate(bool &IsEmpty) const
{
    // The base call has to come first, as it sets IsEmpty outright. The colour does not count, and
    // fractures inherit this rule, so their aperture counts and their radius does not.
    TOrientationData::Validate(IsEmpty);
    IsEmpty = IsEmpty && isEmptyCell(Value);
}

// ---------------------------------------------------------------------------
// Tables
// ---------------------------------------------------------------------------

int ComparePointDepth(const TBaseData *a, const TBaseData *b)
{
    // Compares the numbers of the cells without looking at their kind, so it works for all items
    // derived from TPointBaseData.
    return CompareDoubles(static_cast<const TPointBaseData *>(a)->Depth.Value(),
                          static_cast<const TPointBaseData *>(b)->Depth.Value());
}

TPointDataList::TPointDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TBaseDataList(ATableName, AGroupName, AOwnsObjects)
{
    // The constructors of derived tables run after this one and replace the type with their own; a
    // symbol table passes through qdPoint and qdPointText before it ends at qdPtSymbol.
    SetTableType(qdPoint);
}

void TPointDataList::GetMinMaxDepth(double &MinDepth, double &MaxDepth) const
{
    TBaseDataList::GetMinMaxDepth(MinDepth, MaxDepth);
    // Goes through ReadRows rather than over the items, and skips depths that are not numbers, so
    // an empty or text cell cannot distort the range.
    ReadRows([&](const TBaseData &item) {
        const TFloatValue &depth = static_cast<const TPointBaseData &>(item).Depth;
        if (depth.IsReal())
            UpdateMinMax(MinDepth, MaxDepth, depth.Value());
    });
}

bool TPointDataList::AcceptsItem(const TBaseData &Data) const
{
    // Items of derived classes pass too: an orientation is accepted as a point, but a text is not,
    // as it shares just TPointBaseData.
    return dynamic_cast<const TPointData *>(&Data) != nullptr;
}

TBaseDataList::TItemCompare TPointDataList::SortCompare(TSortField SortKind) const
{
    return SortKind == sfValue ? compareByValue : indexOrDepth(SortKind);
}

TPointTextList::TPointTextList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TPointDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdPointText);
}

bool TPointTextList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TPointTextData *>(&Data) != nullptr;
}

TBaseDataList::TItemCompare TPointTextList::SortCompare(TSortField SortKind) const
{
    return indexOrDepth(SortKind);
}

TPtSymbolDataList::TPtSymbolDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TPointTextList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdPtSymbol);
}

bool TPtSymbolDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TPtSymbolData *>(&Data) != nullptr;
}

TOrientationDataList::TOrientationDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TPointDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdOrientation);
}

bool TOrientationDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TOrientationData *>(&Data) != nullptr;
}

void TOrientationDataList::ConvertDips(int current, int target)
{
    // The cast holds for orientations, tadpoles and fractures, the classes that AcceptsItem lets
    // through.
    for (TBaseData *item : *this)
        static_cast<TOrientationData *>(item)->ConvertDip(current, target);
}

TBaseDataList::TItemCompare TOrientationDataList::SortCompare(TSortField SortKind) const
{
    return indexOrDepth(SortKind);
}

TTadpoleDataList::TTadpoleDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TPointDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdTadpole);
}

bool TTadpoleDataList::AcceptsItem(const TBaseData &Data) const
{
    // A fracture derives from a tadpole and passes this test, while a tadpole does not pass the
    // one of the fracture table.
    return dynamic_cast<const TTadpoleData *>(&Data) != nullptr;
}

TBaseDataList::TItemCompare TTadpoleDataList::SortCompare(TSortField SortKind) const
{
    return indexOrDepth(SortKind);
}

TFractureDataList::TFractureDataList(const QString &ATableName, const QString &AGroupName, bool AOwnsObjects)
    : TPointDataList(ATableName, AGroupName, AOwnsObjects)
{
    SetTableType(qdFracture);
}

bool TFractureDataList::AcceptsItem(const TBaseData &Data) const
{
    return dynamic_cast<const TFractureData *>(&Data) != nullptr;
}

TBaseDataList::TItemCompare TFractureDataList::SortCompare(TSortField SortKind) const
{
    return indexOrDepth(SortKind);
}
