/*
 * Holds the behaviour shared by the sheet loaders and the table that makes a loader from a data
 * kind. The base methods pass fType on to the single-table functions, the data template or the
 * kind's item class, so a loader that overrides nothing is defined by its kind alone.
 * CreateSheetLoader picks the maker function by kind and hands the new loader to the caller.
 */
#include "editor/FormLoader.h"

#include "data/ClassDefs.h"
#include "data/DataLists.h"
#include "editor/DataTemplate.h"
#include "editor/FormLoaderSingle.h"
#include "editor/StringGrid.h"

TLoadBase::~TLoadBase() = default;

QList<int> &TLoadBase::EnsureColumnWidths(TBaseDataList &List, int Count)
{
    // Only adds: widths 120, 60 with Count 4 become 120, 60, 80, 80, and a longer list keeps its
    // extra entries.
    while (List.Columns.size() < Count)
        List.Columns.append(TBaseDataList::DefaultColumnWidth);
    return List.Columns;
}

void TLoadBase::FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid)
{
    FillSingleTableSheet(*this, SingleTableForm(fType), BaseList, Grid);
}

void TLoadBase::FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData)
{
    ReadSingleTableSheet(SingleTableForm(fType), fType, Caption, List, Grid, CopyData);
}

// The leading :: is needed: without it the name would mean this method, not the free function that
// does the work.
void TLoadBase::TemplateFromDesign(const QString &Name, const QString &Group, const QString &Value, TQDDataModule &List)
{
    ::TemplateFromDesign(fType, Name, Group, Value, List);
}

void TLoadBase::InitializeGrid(TStringGrid &Grid)
{
    const TDataItemClass &itemClass = DataItemClasses[fType];
    const int columns = itemClass.FDefCnt();
    // A page laid out again starts without the texts of its former layout.
    Grid.ClearBlock({0, 0, Grid.ColCount() - 1, Grid.RowCount() - 1});
    Grid.SetDefaultColWidth(TBaseDataList::DefaultColumnWidth);
    // Clearing comes before this because it measures the grid by its former column count, so texts
    // in columns about to be dropped are reached too.
    Grid.SetColCount(columns);
    for (int c = 0; c < columns; ++c) {
        const TDataDef def = itemClass.FDef(c);
        Grid.SetCell(c, 0, def.Title);
        Grid.SetColTypes(c, def.ColType);
    }
}

namespace {

// Gives the loader classes makers of one signature, so plain function pointers fit in the table
// below. Deleting through the base pointer works because TLoadBase has a virtual destructor.
template <class Loader>
std::unique_ptr<TLoadBase> make()
{
    return std::make_unique<Loader>();
}

}  // namespace

// Entries are matched to kinds by position alone, so their order must follow the TQDData
// enumeration. A misplaced entry still compiles but yields a loader of another kind.
const TQDDataArray<TSheetLoaderClass> SheetLoaderClasses = {
    nullptr,                       // qdBase
    &make<TLoadNote>,              // qdNote
    &make<TLoadText>,              // qdText
    &make<TLoadPoint>,             // qdPoint
    &make<TLoadInterval>,          // qdInterval
    &make<TLoadTmInterval>,        // qdTmInterval
    &make<TLoadLithology>,         // qdLithology
    &make<TLoadWaterLevel>,        // qdWaterLevel
    &make<TLoadWellConstruction>,  // qdWellConstruction
    &make<TLoadIntervalText>,      // qdIntervalText
    &make<TLoadSymbol>,            // qdSymbol
    &make<TLoadPtSymbol>,          // qdPtSymbol
    &make<TLoadPercentage>,        // qdPercentage
    &make<TLoadOrientation>,       // qdOrientation
    &make<TLoadScales>,            // qdScales
    &make<TLoadTadpole>,           // qdTadpole
    &make<TLoadFracture>,          // qdFracture
    &make<TLoadFill>,              // qdFill
    &make<TLoadHorzLine>,          // qdHorzLine
    &make<TLoadBitmap>,            // qdBitmap
    &make<TLoadPointText>,         // qdPointText
    &make<TLoadInterbed>,          // qdInterbed
    &make<TLoadVertText>,          // qdVerticalText
};

std::unique_ptr<TLoadBase> CreateSheetLoader(TQDData kind)
{
    // The range check comes first because the kind indexes the array. Callers must expect nullptr,
    // for qdBase as well as for a value outside the enumeration.
    if (!IsValidQDData(kind) || !SheetLoaderClasses[kind])
        return nullptr;
    return SheetLoaderClasses[kind]();
}
