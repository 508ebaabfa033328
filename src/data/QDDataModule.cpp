/*
 * Keeps a borehole's tables and finds them by name and kind. Two lookup arrays drive it: one gives
 * the list class to construct for a data kind, the other the data kinds a design item can draw.
 * The FindDataList overloads end in one search, which walks the module in order and takes the
 * first match; the other two only turn their argument into a set of kinds. AddNewList looks for a
 * table of exactly the requested kind before appending, whereas AppendNewList skips that search.
 * The depth range is stored and only as fresh as the last UpdateMinMaxDepth.
 */
#include "data/QDDataModule.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "shell/HXMath.h"

#include <cmath>

namespace {

using TListFactory = TBaseDataList *(*)(const QString &name, const QString &group);

// Gives each list class the same plain function signature, so that DataListClasses can hold them
// in one array. The entries there must stay in the order of the TQDData values, since the kind
// alone selects the entry.
template <class T>
TBaseDataList *makeList(const QString &name, const QString &group)
{
    return new T(name, group, true);
}

// The list class of each kind; the header has none.
const TQDDataArray<TListFactory> DataListClasses = {
    nullptr,                           // qdBase
    &makeList<TNoteList>,              // qdNote
    &makeList<TEditList>,              // qdText
    &makeList<TPointDataList>,         // qdPoint
    &makeList<TIntervalDataList>,      // qdInterval
    &makeList<TTmIntervalDataList>,    // qdTmInterval
    &makeList<TLithologyList>,         // qdLithology
    &makeList<TWaterLevelDataList>,    // qdWaterLevel
    &makeList<TWellConstructionList>,  // qdWellConstruction
    &makeList<TIntervalTextList>,      // qdIntervalText
    &makeList<TSymbolDataList>,        // qdSymbol
    &makeList<TPtSymbolDataList>,      // qdPtSymbol
    &makeList<TPercentDataList>,       // qdPercentage
    &makeList<TOrientationDataList>,   // qdOrientation
    &makeList<TScaleDataList>,         // qdScales
    &makeList<TTadpoleDataList>,       // qdTadpole
    &makeList<TFractureDataList>,      // qdFracture
    &makeList<TFillDataList>,          // qdFill
    &makeList<TLineDataList>,          // qdHorzLine
    &makeList<TBitmapDataList>,        // qdBitmap
    &makeList<TPointTextList>,         // qdPointText
    &makeList<TInterbedDataList>,      // qdInterbed
    &makeList<TVerticalTextList>,      // qdVerticalText
};

// The tables each kind of design item draws.
constexpr std::array<TQDDataSet, DesignTypeCount> makeDesignDataTypes()
{
    // Value-initialised, so a design item kind without a line below keeps the empty set and counts
    // as drawing no table.
    std::array<TQDDataSet, DesignTypeCount> kinds{};
    kinds[ldEdText] = {qdText};
    kinds[ldLith] = {qdLithology};
    kinds[ldLithDesc] = {qdLithology};
    kinds[ldScaleBar] = {qdOrientation};
    kinds[ldCurve] = {qdPoint, qdOrientation};
    kinds[ldHistogram] = {qdInterval, qdTmInterval};
    kinds[ldHistValues] = {qdInterval, qdTmInterval};
    kinds[ldFillCol] = {qdFill};
    kinds[ldFilteredFill] = {qdFill};
    kinds[ldTextCol] = {qdPoint, qdPointText};
    kinds[ldPatPerc] = {qdPercentage};
    kinds[ldSymCol] = {qdSymbol, qdPtSymbol};
    kinds[ldBodyLine] = {qdHorzLine};
    kinds[ldHorzLine] = {qdHorzLine};
    kinds[ldBMPCol] = {qdBitmap};
    kinds[ldWellCol] = {qdWellConstruction};
    kinds[ldVertText] = {qdInterval, qdIntervalText, qdVerticalText};
    kinds[ldCrossFill] = {qdPoint};
    kinds[ldInterbed] = {qdInterbed};
    kinds[ldNote] = {qdNote};
    kinds[ldTadpole] = {qdTadpole, qdFracture};
    kinds[ldIntervalText] = {qdInterval, qdIntervalText};
    kinds[ldUserScale] = {qdScales};
    kinds[ldAquifer] = {qdWaterLevel};
    kinds[ldFracture] = {qdFracture};
    return kinds;
}

constexpr std::array<TQDDataSet, DesignTypeCount> DesignTableKinds = makeDesignDataTypes();

}  // namespace

TQDDataSet DesignDataTypes(DesignType kind)
{
    // A value outside the enumeration gets the same empty set as an item without a table, so
    // callers need no range test of their own.
    if (kind < 0 || kind >= DesignTypeCount)
        return {};
    return DesignTableKinds[size_t(kind)];
}

// The relation runs one way: a search for qdPoint also accepts a qdOrientation table, but a search
// for qdOrientation falls to the default and accepts only its own kind. A pair added here also
// changes which tables MergeTemplateInto regards as present.
TQDDataSet CompatibleDataTypes(TQDData kind)
{
    switch (kind) {
    case qdPoint:
        return {qdPoint, qdOrientation};
    case qdIntervalText:
        return {qdIntervalText, qdInterval, qdTmInterval, qdOrientation};
    case qdSymbol:
        return {qdSymbol, qdPtSymbol};
    case qdFracture:
        return {qdFracture, qdTadpole};
    case qdPointText:
        return {qdPointText, qdPoint};
    case qdVerticalText:
        return {qdVerticalText, qdInterval};
    default:
        return {kind};
    }
}

TQDDataModule::TQDDataModule() : TObjectList<TBaseDataList>(true), LastModified(Date())
{
}

TQDDataModule::~TQDDataModule()
{
    ClearLists();
}

void TQDDataModule::ClearLists()
{
    Clear();
    Comments.clear();
}

TBaseDataList *TQDDataModule::AddNewList(const QString &ATableName, const QString &AGroupName, TQDData DataType)
{
    // An unknown kind raises in AppendNewList; it is never looked up.
    if (IsValidQDData(DataType))
        if (TBaseDataList *existing = FindDataList(ATableName, TQDDataSet{DataType}))
            return existing;
    return AppendNewList(ATableName, AGroupName, DataType);
}

TBaseDataList *TQDDataModule::AppendNewList(const QString &ATableName, const QString &AGroupName, TQDData DataType)
{
    // The validity test comes first because the kind is used as the array index; the null test
    // then catches a kind without a list class, such as qdBase.
    if (!IsValidQDData(DataType) || !DataListClasses[DataType])
        throw Exception(QStringLiteral("Unknown Data Type"));
    // The table stays owned here until Add has returned, so an exception from Add frees it;
    // release then leaves the module as its only owner.
    std::unique_ptr<TBaseDataList> table(DataListClasses[DataType](ATableName, AGroupName));
    Add(table.get());
    return table.release();
}

std::vector<TBaseDataList *> TQDDataModule::FindDataLists(TQDDataSet ListType) const
{
    std::vector<TBaseDataList *> found;
    for (TBaseDataList *table : *this)
        if (ListType.Contains(table->TableType()))
            found.push_back(table);
    return found;
}

TBaseDataList *TQDDataModule::FindDataList(const QString &AListName, TQDDataSet ListType) const
{
    for (TBaseDataList *table : *this)
        if (ListType.Contains(table->TableType()) && SameText(table->TableName, AListName))
            return table;
    return nullptr;
}

TBaseDataList *TQDDataModule::FindDataList(const QString &AListName, TQDData ListType) const
{
    // A compatible table that stands earlier wins over one of the exact kind: with a qdOrientation
    // table "GR" before a qdPoint table "GR", a search for qdPoint returns the orientation table.
    return FindDataList(AListName, CompatibleDataTypes(ListType));
}

TBaseDataList *TQDDataModule::FindDataList(const QString &AListName, DesignType ListType) const
{
    const TQDDataSet kinds = DesignDataTypes(ListType);
    return kinds.IsEmpty() ? nullptr : FindDataList(AListName, kinds);
}

QList<int> TQDDataModule::FindGroupIndices(const QString &AGroup) const
{
    QList<int> indices;
    for (int i = 0; i < Count(); ++i)
        if (SameText(Items(i)->GroupName, AGroup))
            indices.append(i);
    return indices;
}

void TQDDataModule::GetGroupNames(TQDData TableType, QStringList &GroupNames) const
{
    // Names are appended to what the caller's list already holds, so a kind outside these sets
    // leaves that list unchanged.
    if (!(GroupedDataTypes | PointDataTypes | EntityDataTypes).Contains(TableType))
        return;
    for (TBaseDataList *table : *this) {
        if (table->TableType() != TableType)
            continue;
        if (TableType == qdText) {
            // Edit texts have their group on each entry, not on the table. An empty entry group is
            // appended too, whereas an empty table group is skipped below.
            for (TBaseData *item : *table)
                GroupNames.append(static_cast<TEditData *>(item)->Group);
        } else if (!table->GroupName.isEmpty()) {
            GroupNames.append(table->GroupName);
        }
    }
}

void TQDDataModule::GetTableNames(TQDData TableType, QStringList &TableNames) const
{
    for (TBaseDataList *table : *this) {
        if (table->TableType() != TableType)
            continue;
        if (TableType == qdText) {
            for (TBaseData *item : *table)
                TableNames.append(static_cast<TEditData *>(item)->FieldName);
        } else {
            TableNames.append(table->TableName);
        }
    }
}

void TQDDataModule::UpdateMinMaxDepth()
{
    // Starting again from an inverted range means that tables removed since the last call no
    // longer count.
    InitMinMax(m_minDepth, m_maxDepth);
    for (TBaseDataList *table : *this) {
        double tableMin = 0;
        double tableMax = 0;
        table->GetMinMaxDepth(tableMin, tableMax);
        UpdateMinMax(m_minDepth, m_maxDepth, tableMin);
        UpdateMinMax(m_minDepth, m_maxDepth, tableMax);
    }
}
