/*
 * Moves data between a page and the one table it holds, in both directions. A form per data kind
 * lists field bindings in column order, each pairing a getter that makes cell text with a setter
 * that parses it, so one fill function and one read function serve all the kinds that have a form.
 * Both directions use the same form, which keeps a column tied to the same field. Percentage pages
 * have no form, because their columns follow the table's own field list; their loader works cell
 * by cell and borrows just the Top and Base bindings.
 */
#include "editor/FormLoaderSingle.h"

#include "data/ClassDefs.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/FormLoader.h"
#include "editor/FormLoaderCells.h"
#include "editor/GridNumbers.h"
#include "editor/StringGrid.h"
#include "resources/hxHtmlUnit.h"
#include "shell/HXStrings.h"

#include <stdexcept>

namespace {

// --- bindings of the item fields ---------------------------------------------------

template <class Item, auto Field>
TFieldBinding numberField()
{
    // The casts are unchecked, so a binding may only be used on items whose class is Item or
    // derives from it. Field is a template argument, so the lambdas capture nothing.
    return {[](const TBaseData &item) { return GridNumberText(static_cast<const Item &>(item).*Field); },
            [](TBaseData &item, const QString &cell) { SetGridValue(static_cast<Item &>(item).*Field, cell); }};
}

// How a text field takes its cell.
enum class TTextRule { AsItStands, Trimmed, Formatted };

template <class Item, auto Field, TTextRule Rule = TTextRule::AsItStands>
TFieldBinding textField()
{
    return {[](const TBaseData &item) { return static_cast<const Item &>(item).*Field; },
            [](TBaseData &item, const QString &cell) {
                // Rule is settled at compile time and affects only this direction; the getter
                // returns the stored text unchanged.
                QString &field = static_cast<Item &>(item).*Field;
                if constexpr (Rule == TTextRule::Trimmed)
                    field = cell.trimmed();
                else if constexpr (Rule == TTextRule::Formatted)
                    field = EscapeForeignTags(cell);
                else
                    field = cell;
            }};
}

// A whole number as a decimal text; fallback when the cell holds none.
template <class Item, auto Field, int Fallback>
TFieldBinding integerField()
{
    return {[](const TBaseData &item) { return QString::number(static_cast<const Item &>(item).*Field); },
            [](TBaseData &item, const QString &cell) {
                static_cast<Item &>(item).*Field = StrToIntSafe(cell.trimmed(), Fallback);
            }};
}

template <class Item, auto Field>
TFieldBinding dateField()
{
    return {[](const TBaseData &item) { return GridDateText(static_cast<const Item &>(item).*Field); },
            [](TBaseData &item, const QString &cell) { static_cast<Item &>(item).*Field = GridTextToDate(cell); }};
}

template <class Item, auto Field>
TFieldBinding symbolField()
{
    // Both directions use the same separator, so a cell is split by the rule that joined it.
    return {[](const TBaseData &item) { return (static_cast<const Item &>(item).*Field).AsString(u'/'); },
            [](TBaseData &item, const QString &cell) { (static_cast<Item &>(item).*Field).SetSymbol(cell, u'/'); }};
}

// These bindings name base classes, so one object serves every kind derived from that base.
// makeForms copies them into its forms and therefore must not run before they are initialised.
const TFieldBinding Top = numberField<TLineData, &TLineData::Top>();
const TFieldBinding Base = numberField<TLineData, &TLineData::Base>();
const TFieldBinding Depth = numberField<TPointBaseData, &TPointBaseData::Depth>();
const TFieldBinding Azimuth = numberField<TOrientationData, &TOrientationData::Azimuth>();
const TFieldBinding Dip = numberField<TOrientationData, &TOrientationData::Dip>();
const TFieldBinding Colour = integerField<TTadpoleData, &TTadpoleData::Color, 0>();
const TFieldBinding PointValue = numberField<TPointData, &TPointData::Value>();
const TFieldBinding Description = textField<TDescriptionData, &TDescriptionData::Description, TTextRule::Formatted>();

TQDDataArray<TSingleTableForm> makeForms()
{
    // A binding's position in Fields is its column on the page, so reordering a list moves the
    // column for filling and reading alike. Kinds given no entry here keep an empty Fields, which
    // SingleTableForm takes as having no form.
    TQDDataArray<TSingleTableForm> forms;
    forms[qdLithology] = {{Top, Base, textField<TFillData, &TFillData::Key>(),
                           textField<TLithologyData, &TLithologyData::Contact>(), Description},
                          5,
                          5};
    forms[qdWaterLevel] = {{Top, Base, textField<TFillData, &TFillData::Key>(),
                            dateField<TWaterLevelData, &TWaterLevelData::SampleDate>()},
                           4,
                           5,
                           4};
    forms[qdWellConstruction] = {{Top, Base, numberField<TWellConstructionData, &TWellConstructionData::OuterDiam>(),
                                  numberField<TWellConstructionData, &TWellConstructionData::InnerDiam>(),
                                  textField<TFillData, &TFillData::Key>(),
                                  numberField<TWellConstructionData, &TWellConstructionData::Offset>(), Description},
                                 7,
                                 7};
    forms[qdSymbol] = {{Top, Base, symbolField<TSymbolData, &TSymbolData::Symbol>(),
                        numberField<TSymbolData, &TSymbolData::Size>()},
                       4,
                       4};
    forms[qdPtSymbol] = {{Depth, symbolField<TPtSymbolData, &TPtSymbolData::Symbol>(),
                          textField<TPointTextData, &TPointTextData::Text>()},
                         3,
                         5};
    forms[qdOrientation] = {{Depth, Azimuth, Dip}, 3, 3};
    forms[qdScales] = {{Top, Base, numberField<TScaleData, &TScaleData::MinValue>(),
                        numberField<TScaleData, &TScaleData::MaxValue>()},
                       4,
                       4};
    forms[qdTadpole] = {{Depth, Azimuth, Dip, Colour, PointValue}, 5, 5};
    // The shared bindings cast a fracture item to the orientation, tadpole and point classes, so
    // its class must keep all of them as bases.
    forms[qdFracture] = {
        {Depth, Azimuth, Dip, Colour, PointValue, numberField<TFractureData, &TFractureData::Radius>()}, 6, 6, 6};
    forms[qdHorzLine] = {{Top, Base, textField<THorizLineData, &THorizLineData::Line>()}, 3, 3};
    // A pixel cell without a whole number is stored as -1, which keeps it distinct from an entered
    // 0.
    forms[qdBitmap] = {{Top, Base, integerField<TBitmapData, &TBitmapData::HeaderPixels, -1>(),
                        integerField<TBitmapData, &TBitmapData::FooterPixels, -1>(),
                        textField<TBitmapData, &TBitmapData::Filename>()},
                       5,
                       5};
    forms[qdInterbed] = {{Top, Base, textField<TFillData, &TFillData::Key, TTextRule::Trimmed>()}, 3, 3, 5, 2};
    return forms;
}

}  // namespace

const TSingleTableForm &SingleTableForm(TQDData kind)
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const TQDDataArray<TSingleTableForm> forms = makeForms();
    const TSingleTableForm &form = forms[kind];
    if (form.Fields.empty())
        throw std::logic_error("Not a single-table data kind");
    return form;
}

void FillSingleTableSheet(TLoadBase &loader, const TSingleTableForm &form, TBaseDataList &table, TStringGrid &grid)
{
    TLoadBase::EnsureColumnWidths(table, form.FillWidths);
    loader.InitializeGrid(grid);
    // The stored widths go in after InitializeGrid, since a loader's layout may set widths of its
    // own.
    ApplyColumnWidths(table, grid, form.FillWidths);
    // The title takes row 0 and items start at row 1, so ExtraRows has to be at least 1. For
    // example, 20 items with 5 extra rows give 25 rows: the title, the items in rows 1 to 20 and
    // four blank ones.
    grid.SetRowCount(SheetRowCount(table.Count(), form.ExtraRows));
    // A page with fewer columns than the form has fields shows only the leading fields.
    const int columns = std::min(int(form.Fields.size()), grid.ColCount());
    int row = 1;
    for (const TBaseData *item : table) {
        for (int c = 0; c < columns; ++c)
            grid.SetCell(c, row, form.Fields[size_t(c)].Get(*item));
        ++row;
    }
    grid.SetModified(false);
}

void ReadSingleTableSheet(const TSingleTableForm &form, TQDData kind, const QString &caption, TQDDataModule &module,
                          TStringGrid &grid, bool copyData)
{
    // Here the caption names the table and the group is left empty; on merged pages the column
    // title names it and the caption is usually the group.
    TBaseDataList &table = *module.AddNewList(caption, QString(), kind);
    QList<int> &widths = PadColumnWidths(table, form.WrittenWidths);
    for (int c = 0; c < form.WrittenWidths; ++c)
        widths[c] = grid.ColWidth(c);
    // Without copyData the module still gets the table and its column widths, just no items.
    if (!copyData)
        return;
    // An upper bound, as a row makes at most one item.
    table.SetCapacity(table.Count() + grid.RowCount());
    const TDataItemClass &itemClass = DataItemClasses[kind];
    const int columns = std::min(int(form.Fields.size()), grid.ColCount());
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
        // A negative SkipEmptyColumn turns this test off. Otherwise a blank or whitespace-only
        // cell in that column drops the row, even when its other cells are filled.
        if (form.SkipEmptyColumn >= 0 && grid.Cell(form.SkipEmptyColumn, r).trimmed().isEmpty())
            continue;
        std::unique_ptr<TBaseData> item = itemClass.NewItem();
        // Fields beyond the page's last column keep the values NewItem gave them.
        for (int c = 0; c < columns; ++c)
            form.Fields[size_t(c)].Set(*item, grid.Cell(c, r));
        // The table takes ownership of a kept item; an empty one is destroyed at the end of this
        // pass.
        if (!item->IsEmpty())
            table.AddData(std::move(item));
    }
}

// --- loaders of this family with something of their own -----------------------------

void TLoadBitmap::InitializeGrid(TStringGrid &Grid)
{
    TLoadBase::InitializeGrid(Grid);
    Grid.DefaultDir = ProjectFolder;
}

void TLoadInterbed::FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid)
{
    // The form's Key binding does the work here and in the reading method, so neither goes through
    // SetItemText or GetItemText.
    FillSingleTableSheet(*this, SingleTableForm(fType), BaseList, Grid);
}

void TLoadInterbed::FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData)
{
    ReadSingleTableSheet(SingleTableForm(fType), fType, Caption, List, Grid, CopyData);
}

void TLoadInterbed::SetItemText(const QString &Text, TBaseData &Item) const
{
    // Stores the text as given, whereas the form's binding trims it.
    static_cast<TFillData &>(Item).Key = Text;
}

QString TLoadInterbed::GetItemText(const TBaseData &Item) const
{
    return static_cast<const TFillData &>(Item).Key;
}

// --- percentages: the columns after Top and Base are the table's fields ------------

void TLoadPercentage::FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid)
{
    // Casting to a reference throws std::bad_cast if the list is not a percentage table.
    auto &table = dynamic_cast<TPercentDataList &>(BaseList);
    const int n = int(table.Fields.size());
    // Two depth columns plus one per field: 3 fields need 5 widths, and the loop below reads
    // entries 2 to 4 for them.
    EnsureColumnWidths(table, n + 2);
    InitializeGrid(Grid);
    // The column count depends on this table, so it is set after the general layout and before the
    // field columns get their width, type and title.
    Grid.SetColCount(n + 2);
    ApplyColumnWidths(table, Grid, 2);
    for (int i = 0; i < n; ++i) {
        Grid.SetColWidth(i + 2, table.Columns[i + 2]);
        Grid.SetColTypes(i + 2, ctNumber);
        Grid.SetCell(i + 2, 0, table.Fields[i]);
    }
    Grid.SetRowCount(SheetRowCount(table.Count(), 5));
    for (int k = 0; k < table.Count(); ++k) {
        const TPercentData &item = *table.GetData(k);
        Grid.SetCell(0, k + 1, Top.Get(item));
        Grid.SetCell(1, k + 1, Base.Get(item));
        // An item with fewer values than the table has fields leaves its remaining cells
        // unwritten; values beyond the fields are not shown.
        for (int i = 0; i < n && i < item.Values.Count(); ++i)
            Grid.SetCell(i + 2, k + 1, GridNumberText(item.Values[i]));
    }
    Grid.SetModified(false);
}

void TLoadPercentage::FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData)
{
    auto &table = dynamic_cast<TPercentDataList &>(*List.AddNewList(Caption, QString(), fType));
    // A page with fewer than two columns counts as having no fields instead of a negative number.
    const int n = std::max(Grid.ColCount() - 2, 0);
    // The page's titles replace the field list, even when no data is copied, so fields and value
    // columns match in number and order.
    table.Fields.clear();
    table.Fields.reserve(n);
    for (int i = 0; i < n; ++i)
        table.Fields.append(Grid.Cell(i + 2, 0));
    QList<int> &widths = PadColumnWidths(table, Grid.ColCount());
    for (int c = 0; c < Grid.ColCount(); ++c)
        widths[c] = Grid.ColWidth(c);
    if (!CopyData)
        return;
    table.SetCapacity(table.Count() + Grid.RowCount());
    for (int r = Grid.FixedRows(); r < Grid.RowCount(); ++r) {
        // Made with n values, one per field column, so the loop below can index Values up to n -
        // 1.
        auto item = std::make_unique<TPercentData>(n);
        Top.Set(*item, Grid.Cell(0, r));
        Base.Set(*item, Grid.Cell(1, r));
        for (int i = 0; i < n; ++i)
            SetGridValue(item->Values[i], Grid.Cell(i + 2, r));
        if (!item->IsEmpty())
            table.AddData(std::move(item));
    }
}
