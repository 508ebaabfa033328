#include "editor/FormLoaderMerge.h"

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

#include <algorithm>

namespace {

// One key as the merge compares it: a number, or a text that is none (after
// every number, in code order), or a date.
struct TKeyValue {
    bool IsNumber = false;
    double Number = 0;
    QString Text;
};

int compareKeys(const TKeyValue &a, const TKeyValue &b)
{
    if (a.IsNumber != b.IsNumber)
        return a.IsNumber ? -1 : 1;
    if (a.IsNumber)
        return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
    return a.Text.compare(b.Text);
}

// The keys of one row or item, and how they are read and written.
class TMergeKeys {
public:
    explicit TMergeKeys(int count) : m_count(count) {}

    int Count() const { return m_count; }

    QString ItemText(const TBaseData &item, int key) const
    {
        if (m_count == 1)
            return GridNumberText(static_cast<const TPointBaseData &>(item).Depth);
        const auto &line = static_cast<const TLineData &>(item);
        switch (key) {
        case 0:
            return GridNumberText(line.Top);
        case 1:
            return GridNumberText(line.Base);
        default:
            return GridDateText(static_cast<const TTmIntervalData &>(item).SampleDate);
        }
    }

    void SetItem(TBaseData &item, int key, const QString &cell) const
    {
        if (m_count == 1) {
            SetGridValue(static_cast<TPointBaseData &>(item).Depth, cell);
            return;
        }
        auto &line = static_cast<TLineData &>(item);
        switch (key) {
        case 0:
            SetGridValue(line.Top, cell);
            break;
        case 1:
            SetGridValue(line.Base, cell);
            break;
        default:
            static_cast<TTmIntervalData &>(item).SampleDate = GridTextToDate(cell);
            break;
        }
    }

    // Keys are compared as the page shows them: an item's key is read back from
    // the text it is written as, so an item meets the row its own text made.
    TKeyValue Read(const QString &text, int key) const
    {
        TKeyValue value;
        if (key == 2) {
            value.IsNumber = true;
            value.Number = GridTextToDate(text);
            return value;
        }
        value.IsNumber = GridTextToFloat(text, value.Number);
        if (!value.IsNumber)
            value.Text = text.trimmed();
        return value;
    }

    // The depth keys (not the date) of the row are all empty.
    bool RowIsEmpty(const TStringGrid &grid, int row) const
    {
        for (int k = 0; k < std::min(m_count, 2); ++k)
            if (!grid.Cell(k, row).trimmed().isEmpty())
                return false;
        return true;
    }

private:
    int m_count;
};

// The merge of one table into a page. The page's rows keep their order; an
// item whose key is new gets a row of its own before the first row with a
// larger key. Those rows are written at the end of the page first and moved
// into place in one pass at the end, so a large table merged into a large
// page costs one reordering, not one insertion per row.
class TSheetMerge {
public:
    TSheetMerge(const TMergeForm &form, TStringGrid &grid, int valueColumn)
        : m_form(form), m_keys(form.Keys), m_grid(grid), m_value(valueColumn), m_rows(grid.RowCount())
    {
    }

    // Reads the table's rows without making objects of rows it keeps
    // compactly: a row is valid only while it is handled, so a row that goes
    // before a page row keeps its texts, not the row.
    void Merge(const TBaseDataList &table)
    {
        const int count = m_keys.Count();
        std::vector<QString> texts(static_cast<size_t>(count) + 1);
        std::vector<TKeyValue> keys(static_cast<size_t>(count));
        int row = m_grid.FixedRows();  // the page row the next item is tried on
        table.ReadRows([&](const TBaseData &item) {
            for (int k = 0; k < count; ++k)
                texts[size_t(k)] = m_keys.ItemText(item, k);
            texts[size_t(count)] = m_form.GetText(item);
            bool keysRead = false;
            for (;;) {
                ensureRow(row);
                if (m_keys.RowIsEmpty(m_grid, row)) {
                    if (m_form.InsertBeforeEveryWrite) {
                        insertBefore(row, texts);
                    } else {
                        writeRow(row, texts);
                        ++row;
                    }
                    return;
                }
                if (!keysRead) {
                    for (int k = 0; k < count; ++k)
                        keys[size_t(k)] = m_keys.Read(texts[size_t(k)], k);
                    keysRead = true;
                }
                const int order = compareRow(row, keys);
                if (order < 0) {
                    ++row;
                    continue;
                }
                if (order > 0) {
                    insertBefore(row, texts);
                } else {
                    m_grid.SetCell(m_value, row, std::move(texts[size_t(count)]));
                    ++row;
                }
                return;
            }
        });
        placeNewRows();
    }

private:
    // A row of an item whose key the page did not have, to go before a page
    // row: its key texts and then its value text.
    struct TNewRow {
        int Before;
        std::vector<QString> Texts;
    };

    int compareRow(int row, const std::vector<TKeyValue> &itemKeys) const
    {
        for (int k = 0; k < m_keys.Count(); ++k)
            if (const int order = compareKeys(m_keys.Read(m_grid.Cell(k, row), k), itemKeys[size_t(k)]))
                return order;
        return 0;
    }

    // The page grows by empty rows when the merge runs past its end.
    void ensureRow(int row)
    {
        if (row >= m_rows)
            m_rows = row + 1;
        if (row >= m_grid.RowCount())
            m_grid.SetRowCount(row + 1);
    }

    void insertBefore(int row, const std::vector<QString> &texts)
    {
        m_newRows.push_back({row, texts});
        // Such pages keep an empty row at their end for every row added.
        if (m_form.InsertAppendsRow)
            ++m_rows;
    }

    // Moves the key texts and then the value text into the row.
    void writeRow(int row, std::vector<QString> &texts)
    {
        for (int k = 0; k < m_keys.Count(); ++k)
            m_grid.SetCell(k, row, std::move(texts[size_t(k)]));
        m_grid.SetCell(m_value, row, std::move(texts[size_t(m_keys.Count())]));
    }

    // The new rows are written after the page's own and then moved before the
    // rows they belong in front of, in the order they were added.
    void placeNewRows()
    {
        if (m_rows > m_grid.RowCount())
            m_grid.SetRowCount(m_rows);
        if (m_newRows.empty())
            return;
        const int firstNew = m_rows;
        m_grid.SetRowCount(firstNew + int(m_newRows.size()));
        for (size_t i = 0; i < m_newRows.size(); ++i)
            writeRow(firstNew + int(i), m_newRows[i].Texts);
        const int first = m_grid.FixedRows();
        std::vector<int> order;
        order.reserve(size_t(m_grid.RowCount() - first));
        size_t next = 0;
        for (int row = first; row < firstNew; ++row) {
            for (; next < m_newRows.size() && m_newRows[next].Before == row; ++next)
                order.push_back(firstNew + int(next));
            order.push_back(row);
        }
        m_grid.PermuteRows(first, order);
    }

    const TMergeForm &m_form;
    TMergeKeys m_keys;
    TStringGrid &m_grid;
    int m_value;
    int m_rows;                      // the page's own rows, those added at its end included
    std::vector<TNewRow> m_newRows;  // in the order added, so by the row they go before
};

}  // namespace

void FillMergedSheet(TLoadBase &loader, const TMergeForm &form, TBaseDataList &table, TStringGrid &grid)
{
    const int keys = form.Keys;
    TLoadBase::EnsureColumnWidths(table, keys + 1);
    const QString firstTitle = DataItemClasses[table.TableType()].FDef(0).Title;
    int valueColumn = keys;
    if (grid.Cell(0, 0) != firstTitle) {
        loader.InitializeGrid(grid);
        grid.SetRowCount(SheetRowCount(table.Count(), 5));
        ApplyColumnWidths(table, grid, keys);
    } else {
        valueColumn = grid.ColCount();
        grid.SetColCount(valueColumn + 1);
        grid.SetColTypes(valueColumn, grid.GetColTypes(valueColumn - 1));
        if (form.LaterTableGrowsRows && grid.RowCount() < table.Count() + 1)
            grid.SetRowCount(table.Count() + 1);
    }
    grid.SetColWidth(valueColumn, table.Columns[keys]);
    grid.SetCell(valueColumn, 0, table.TableName);
    TSheetMerge(form, grid, valueColumn).Merge(table);
    grid.SetModified(false);
}

void ReadMergedSheet(const TMergeForm &form, TQDData kind, const QString &caption, TQDDataModule &module,
                     TStringGrid &grid, bool copyData)
{
    const int keys = form.Keys;
    const TMergeKeys keyColumns(keys);
    const TDataItemClass &itemClass = DataItemClasses[kind];
    const int lastColumn = form.OneTableByTitle ? std::min(keys, grid.ColCount() - 1) : grid.ColCount() - 1;
    for (int column = keys; column <= lastColumn; ++column) {
        TBaseDataList &table = form.OneTableByTitle ? *module.AddNewList(grid.Cell(column, 0), QString(), kind)
                                                    : *module.AddNewList(grid.Cell(column, 0), caption, kind);
        QList<int> &widths = PadColumnWidths(table, keys + 1);
        for (int k = 0; k < keys; ++k)
            widths[k] = grid.ColWidth(k);
        widths[keys] = grid.ColWidth(column);
        if (!copyData)
            continue;
        table.SetCapacity(table.Count() + grid.RowCount());
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            QString text = grid.Cell(column, r).trimmed();
            if (form.SkipEmpty && text.isEmpty())
                continue;
            if (form.FormattedText)
                text = EscapeForeignTags(text);
            std::unique_ptr<TBaseData> item = itemClass.NewItem();
            for (int k = 0; k < keys; ++k)
                keyColumns.SetItem(*item, k, grid.Cell(k, r));
            form.SetText(text, *item);
            if (!item->IsEmpty())
                table.AddData(std::move(item));
        }
    }
}

// --- the merging loaders ----------------------------------------------------------------

namespace {

TMergeForm numberForm(int keys)
{
    TMergeForm form;
    form.Keys = keys;
    if (keys == 1) {
        form.GetText = [](const TBaseData &item) {
            return GridNumberText(static_cast<const TPointData &>(item).Value);
        };
        form.SetText = [](const QString &text, TBaseData &item) {
            SetGridValue(static_cast<TPointData &>(item).Value, text);
        };
    } else {
        form.GetText = [](const TBaseData &item) {
            return GridNumberText(static_cast<const TIntervalData &>(item).Value);
        };
        form.SetText = [](const QString &text, TBaseData &item) {
            SetGridValue(static_cast<TIntervalData &>(item).Value, text);
        };
    }
    return form;
}

TMergeForm pointForm()
{
    TMergeForm form = numberForm(1);
    form.LaterTableGrowsRows = false;
    return form;
}

TMergeForm pointTextForm()
{
    TMergeForm form;
    form.Keys = 1;
    form.LaterTableGrowsRows = false;
    form.InsertAppendsRow = true;
    form.FormattedText = true;
    form.GetText = [](const TBaseData &item) { return static_cast<const TPointTextData &>(item).Text; };
    form.SetText = [](const QString &text, TBaseData &item) { static_cast<TPointTextData &>(item).Text = text; };
    return form;
}

TMergeForm timeForm()
{
    TMergeForm form = numberForm(3);
    form.InsertBeforeEveryWrite = true;
    return form;
}

// The interval-text family takes its texts through the loader's own item text.
TMergeForm textForm(const TLoadIntervalText &loader, TQDData kind)
{
    TMergeForm form;
    form.Keys = 2;
    form.FormattedText = kind != qdFill;
    form.SkipEmpty = kind != qdFill;
    form.OneTableByTitle = kind == qdFill;
    form.GetText = [&loader](const TBaseData &item) { return loader.GetItemText(item); };
    form.SetText = [&loader](const QString &text, TBaseData &item) { loader.SetItemText(text, item); };
    return form;
}

}  // namespace

void TLoadPoint::InitializeGrid(TStringGrid &Grid)
{
    TLoadBase::InitializeGrid(Grid);
    Grid.EvenColor = 0xFFFFE0;
}

void TLoadPoint::FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid)
{
    FillMergedSheet(*this, pointForm(), BaseList, Grid);
}

void TLoadPoint::FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData)
{
    ReadMergedSheet(pointForm(), fType, Caption, List, Grid, CopyData);
}

void TLoadPointText::FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid)
{
    FillMergedSheet(*this, pointTextForm(), BaseList, Grid);
}

void TLoadPointText::FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData)
{
    ReadMergedSheet(pointTextForm(), fType, Caption, List, Grid, CopyData);
}

void TLoadInterval::FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid)
{
    FillMergedSheet(*this, numberForm(2), BaseList, Grid);
}

void TLoadInterval::FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData)
{
    ReadMergedSheet(numberForm(2), fType, Caption, List, Grid, CopyData);
}

void TLoadTmInterval::FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid)
{
    FillMergedSheet(*this, timeForm(), BaseList, Grid);
}

void TLoadTmInterval::FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData)
{
    ReadMergedSheet(timeForm(), fType, Caption, List, Grid, CopyData);
}

void TLoadIntervalText::FillDataSheet(TBaseDataList &BaseList, TStringGrid &Grid)
{
    FillMergedSheet(*this, textForm(*this, fType), BaseList, Grid);
}

void TLoadIntervalText::FillListDataSheet(const QString &Caption, TQDDataModule &List, TStringGrid &Grid, bool CopyData)
{
    ReadMergedSheet(textForm(*this, fType), fType, Caption, List, Grid, CopyData);
}

void TLoadIntervalText::SetItemText(const QString &Text, TBaseData &Item) const
{
    static_cast<TIntervalTextData &>(Item).Text = Text;
}

QString TLoadIntervalText::GetItemText(const TBaseData &Item) const
{
    return static_cast<const TIntervalTextData &>(Item).Text;
}

void TLoadFill::SetItemText(const QString &Text, TBaseData &Item) const
{
    static_cast<TFillData &>(Item).Key = Text;
}

QString TLoadFill::GetItemText(const TBaseData &Item) const
{
    return static_cast<const TFillData &>(Item).Key;
}
