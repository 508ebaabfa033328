/*
 * Keeps a page's texts in one vector per column and reports changes to two listeners. A change of
 * size first calls About while the old size still holds, then alters the columns along with the
 * kinds, widths and heights kept beside them, runs SizeChanged and Changed, and last hands the
 * recorder an edit describing it. Plain cell writes skip About and go to Changed, where an open
 * update gathers them into one block. Old texts are set aside just when Recording says yes, so a
 * grid nobody records does not pay for it.
 */
#include "editor/StringGrid.h"

#include <algorithm>

EInvalidGridOperation::EInvalidGridOperation(const QString &message) : std::runtime_error(message.toStdString())
{
}

TStringGridObserver::~TStringGridObserver() = default;

namespace {
// Cell returns a reference, so a read outside the grid needs a string that outlives the call.
const QString &emptyText()
{
    static const QString empty;
    return empty;
}
}  // namespace

TStringGrid::TStringGrid()
{
    SetColCount(5);
    SetRowCount(5);
    // Both size calls set the flag through SizeChanged; a new grid has to start unmodified.
    m_modified = false;
}

TStringGrid::~TStringGrid()
{
    if (m_recorder)
        m_recorder->Detached(*this);
}

// Callers have asked Recording beforehand and call this after Changed, so the recorder meets the
// grid in its new state. The edit is moved on because it can carry whole columns of text.
void TStringGrid::Record(TGridEdit edit)
{
    if (m_recorder)
        m_recorder->Recorded(*this, std::move(edit));
}

std::vector<std::vector<QString>> TStringGrid::TakeRows(int first, int count)
{
    // The columns keep their length, with moved-from strings in the taken rows, so the caller has
    // to erase those rows next. The range must lie inside the grid; DeleteRows cuts it before
    // calling.
    std::vector<std::vector<QString>> taken;
    taken.reserve(m_cols.size());
    for (auto &column : m_cols)
        taken.emplace_back(std::make_move_iterator(column.begin() + first),
                           std::make_move_iterator(column.begin() + first + count));
    return taken;
}

void TStringGrid::About(const TGridChange &change)
{
    if (m_observer)
        m_observer->GridAboutToChange(change);
}

void TStringGrid::Changed(const TGridChange &change)
{
    if (!m_observer)
        return;
    // Cell changes inside an update grow one bounding block: cells (1,2) and (3,5) give columns 1
    // to 3 and rows 2 to 5, untouched cells between them included. Other kinds pass straight
    // through, because an observer that counts rows or columns cannot learn of them late.
    if (m_updateDepth > 0 && change.Kind == TGridChangeKind::Cells) {
        const TGridRect &b = change.Block;
        if (!m_cellsPending)
            m_pendingBlock = b;
        else
            m_pendingBlock = {std::min(m_pendingBlock.Left, b.Left), std::min(m_pendingBlock.Top, b.Top),
                              std::max(m_pendingBlock.Right, b.Right), std::max(m_pendingBlock.Bottom, b.Bottom)};
        m_cellsPending = true;
        return;
    }
    m_observer->GridChanged(change);
}

void TStringGrid::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored. In nested updates the inner ends just lower
    // the depth and the outermost one sends.
    if (m_updateDepth == 0 || --m_updateDepth > 0 || !m_cellsPending)
        return;
    m_cellsPending = false;
    // Rows or columns may have gone since the change was gathered.
    TGridRect block = m_pendingBlock;
    block.Right = std::min(block.Right, ColCount() - 1);
    block.Bottom = std::min(block.Bottom, m_rowCount - 1);
    // Clipping can leave an empty block, as when all its rows were deleted during the update; then
    // nothing is sent.
    if (m_observer && block.Left <= block.Right && block.Top <= block.Bottom)
        m_observer->GridChanged({TGridChangeKind::Cells, 0, 0, block});
}

void TStringGrid::CheckCell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= m_rowCount)
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
}

void TStringGrid::SizeChanged()
{
    // Both lists may be longer than the column count but not shorter once this has run. They are
    // filled before Changed, so an observer can look up a new column at once.
    if (m_colTypes.size() < m_cols.size())
        m_colTypes.resize(m_cols.size(), ctString);
    if (m_colWidths.size() < m_cols.size())
        m_colWidths.resize(m_cols.size(), m_defaultColWidth);
    SetModified(true);
}

void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 0);
    const int old = ColCount();
    if (count == old)
        return;
    if (count > old) {
        About({TGridChangeKind::ColumnsInserted, old, count - 1, {}});
        m_cols.resize(size_t(count), std::vector<QString>(size_t(m_rowCount)));
        // Widths of columns dropped earlier are still in the list and are reset, while the kinds
        // stay: shrink from 5 columns to 3 and grow back, and columns 3 and 4 have their old kinds
        // at the default width.
        if (m_colWidths.size() > size_t(old))
            std::fill(m_colWidths.begin() + old, m_colWidths.end(), m_defaultColWidth);
        SizeChanged();
        Changed({TGridChangeKind::ColumnsInserted, old, count - 1, {}});
        if (Recording())
            Record(TColumnsInserted{old, std::vector<TColType>(m_colTypes.begin() + old, m_colTypes.begin() + count)});
    } else {
        TColumnsRemoved removed{count, {}, {}, {}};
        // Kinds and widths are read before the resize, because GetColTypes and ColWidth answer
        // with defaults past the column count.
        if (Recording())
            for (int c = count; c < old; ++c) {
                removed.Cells.push_back(std::move(m_cols[size_t(c)]));
                removed.Kinds.push_back(GetColTypes(c));
                removed.Widths.push_back(ColWidth(c));
            }
        About({TGridChangeKind::ColumnsRemoved, count, old - 1, {}});
        m_cols.resize(size_t(count));
        SizeChanged();
        Changed({TGridChangeKind::ColumnsRemoved, count, old - 1, {}});
        // At least one column goes on this path, so Cells is empty just when no recorder wanted
        // the edit.
        if (!removed.Cells.empty())
            Record(std::move(removed));
    }
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 0);
    const int old = m_rowCount;
    if (count == old)
        return;
    // Going through InsertRows and DeleteRows keeps the shifting of heights, the notices and the
    // records in one place.
    if (count > old)
        InsertRows(old, count - old);
    else
        DeleteRows(count, old - count);
}

void TStringGrid::SetFixedRows(int count)
{
    // Asking for 3 fixed rows in a grid of 2 gives 2. DeleteRows lowers the number again when rows
    // go, and it does not rise when they return.
    m_fixedRows = std::clamp(count, 0, std::max(m_rowCount, 0));
    Changed({TGridChangeKind::Layout, 0, 0, {}});
}

void TStringGrid::SetFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, std::max(ColCount(), 0));
    Changed({TGridChangeKind::Layout, 0, 0, {}});
}

const QString &TStringGrid::Cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= m_rowCount)
        return emptyText();
    return m_cols[size_t(col)][size_t(row)];
}

void TStringGrid::SetCell(int col, int row, QString &&text)
{
    CheckCell(col, row);
    QString &cell = m_cols[size_t(col)][size_t(row)];
    QString before;
    // The comparison has to come before the moves, which take the texts away. An equal text is
    // still stored and announced, but leaves no record.
    const bool recording = cell != text && Recording();
    if (recording)
        before = std::move(cell);
    cell = std::move(text);
    Changed({TGridChangeKind::Cells, 0, 0, {col, row, col, row}});
    if (recording)
        Record(TCellsEdited{{TCellChange{col, row, std::move(before), cell}}});
}

void TStringGrid::ClearBlock(const TGridRect &block)
{
    // A block reaching past the edge clears the part inside the grid; one wholly outside returns
    // before the observer is told.
    const int left = std::max(block.Left, 0), right = std::min(block.Right, ColCount() - 1);
    const int top = std::max(block.Top, 0), bottom = std::min(block.Bottom, m_rowCount - 1);
    if (left > right || top > bottom)
        return;
    TCellsEdited cleared;
    const bool recording = Recording();
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r) {
            QString &cell = m_cols[size_t(c)][size_t(r)];
            // Empty cells stay out of the record, so clearing an empty block leaves nothing to
            // undo, though the observer still hears of it.
            if (recording && !cell.isEmpty())
                cleared.Cells.push_back({c, r, std::move(cell), QString()});
            cell.clear();
        }
    NotifyCellsChanged({left, top, right, bottom});
    if (!cleared.Cells.empty())
        Record(std::move(cleared));
}

void TStringGrid::SetEditText(int col, int row, const QString &value)
{
    CheckCell(col, row);
    if (m_cols[size_t(col)][size_t(row)] == value)
        return;
    SetModified(true);
    SetCell(col, row, value);
}

void TStringGrid::ToggleBooleans(const TGridRect &block)
{
    const int left = std::max(block.Left, 0), right = std::min(block.Right, ColCount() - 1);
    const int top = std::max(block.Top, 0), bottom = std::min(block.Bottom, m_rowCount - 1);
    if (left > right || top > bottom)
        return;
    TCellsEdited toggled;
    const bool recording = Recording();
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r) {
            QString &cell = m_cols[size_t(c)][size_t(r)];
            // An empty cell becomes "1", and toggling again gives "0" rather than empty, so undo
            // depends on the old text kept in the record.
            QString after = cell == u"1" ? QStringLiteral("0") : QStringLiteral("1");
            if (recording)
                toggled.Cells.push_back({c, r, cell, after});
            cell = std::move(after);
        }
    SetModified(true);
    NotifyCellsChanged({left, top, right, bottom});
    if (recording)
        Record(std::move(toggled));
}

void TStringGrid::SelectCell(int col, int row)
{
    // The two tests stand apart, so entering the bottom right corner can add both a row and a
    // column. Growth goes through the size setters and therefore marks the grid modified.
    if (AutoRowAdd && !ReadOnly && row == m_rowCount - 1)
        SetRowCount(m_rowCount + 1);
    if (AutoColAdd && !ReadOnly && col == ColCount() - 1 && ColCount() < MaxGridColumns)
        SetColCount(ColCount() + 1);
}

const std::vector<QString> &TStringGrid::Column(int col) const
{
    if (col < 0 || col >= ColCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    return m_cols[size_t(col)];
}

void TStringGrid::InsertRows(int before, int count)
{
    if (count <= 0)
        return;
    before = std::clamp(before, 0, m_rowCount);
    About({TGridChangeKind::RowsInserted, before, before + count - 1, {}});
    for (auto &column : m_cols)
        column.insert(column.begin() + before, size_t(count), QString());
    m_rowCount += count;
    if (!m_rowHeights.empty()) {
        // Heights are keyed by row, so those at or below the gap move down: 2 rows put before row
        // 3 take a height from row 5 to row 7. The current cell and the selection keep their
        // numbers.
        std::map<int, int> moved;
        for (const auto &[row, height] : m_rowHeights)
            moved[row >= before ? row + count : row] = height;
        m_rowHeights.swap(moved);
    }
    SizeChanged();
    Changed({TGridChangeKind::RowsInserted, before, before + count - 1, {}});
    if (Recording())
        Record(TRowsInserted{before, count});
}

void TStringGrid::DeleteRows(int first, int count)
{
    if (first < 0 || first >= m_rowCount || count <= 0)
        return;
    // Deleting 5 rows from row 8 of a 10-row grid removes 2.
    count = std::min(count, m_rowCount - first);
    TRowsRemoved removed{first, count, {}, {}};
    const bool recording = Recording();
    if (recording) {
        removed.Cells = TakeRows(first, count);
        // Heights are saved under their old row numbers, before the loop further down shifts or
        // drops them.
        for (auto it = m_rowHeights.lower_bound(first); it != m_rowHeights.end() && it->first < first + count; ++it)
            removed.Heights.insert(*it);
    }
    About({TGridChangeKind::RowsRemoved, first, first + count - 1, {}});
    for (auto &column : m_cols)
        column.erase(column.begin() + first, column.begin() + first + count);
    m_rowCount -= count;
    if (!m_rowHeights.empty()) {
        std::map<int, int> moved;
        // With 2 rows deleted from row 3, the heights of rows 3 and 4 go and that of row 5 lands
        // on row 3.
        for (const auto &[row, height] : m_rowHeights) {
            if (row < first)
                moved[row] = height;
            else if (row >= first + count)
                moved[row - count] = height;
        }
        m_rowHeights.swap(moved);
    }
    m_fixedRows = std::min(m_fixedRows, m_rowCount);
    // The inner max holds the upper bound at 0 when the last row goes, since std::clamp needs its
    // bounds in order.
    m_current.Y = std::clamp(m_current.Y, 0, std::max(m_rowCount - 1, 0));
    m_selection.Top = std::clamp(m_selection.Top, 0, std::max(m_rowCount - 1, 0));
    m_selection.Bottom = std::clamp(m_selection.Bottom, 0, std::max(m_rowCount - 1, 0));
    SizeChanged();
    Changed({TGridChangeKind::RowsRemoved, first, first + count - 1, {}});
    if (recording)
        Record(std::move(removed));
}

void TStringGrid::InsertColumns(int before, int count)
{
    if (count <= 0)
        return;
    before = std::clamp(before, 0, ColCount());
    About({TGridChangeKind::ColumnsInserted, before, before + count - 1, {}});
    m_cols.insert(m_cols.begin() + before, size_t(count), std::vector<QString>(size_t(m_rowCount)));
    // Unlike in SetColCount, an added column starts as ctString even at the right end, and kinds
    // retained past the end shift along with the rest.
    if (m_colTypes.size() >= size_t(before))
        m_colTypes.insert(m_colTypes.begin() + before, size_t(count), ctString);
    if (m_colWidths.size() >= size_t(before))
        m_colWidths.insert(m_colWidths.begin() + before, size_t(count), m_defaultColWidth);
    SizeChanged();
    Changed({TGridChangeKind::ColumnsInserted, before, before + count - 1, {}});
    if (Recording())
        Record(TColumnsInserted{before, std::vector<TColType>(size_t(count), ctString)});
}

void TStringGrid::DeleteColumn(int col)
{
    if (col < 0 || col >= ColCount())
        return;
    TColumnsRemoved removed{col, {}, {}, {}};
    const bool recording = Recording();
    if (recording) {
        removed.Cells.push_back(std::move(m_cols[size_t(col)]));
        removed.Kinds.push_back(GetColTypes(col));
        removed.Widths.push_back(ColWidth(col));
    }
    About({TGridChangeKind::ColumnsRemoved, col, col, {}});
    m_cols.erase(m_cols.begin() + col);
    // Kind and width leave with the column so that the columns to its right keep their own.
    if (size_t(col) < m_colTypes.size())
        m_colTypes.erase(m_colTypes.begin() + col);
    if (size_t(col) < m_colWidths.size())
        m_colWidths.erase(m_colWidths.begin() + col);
    m_fixedCols = std::min(m_fixedCols, ColCount());
    m_current.X = std::clamp(m_current.X, 0, std::max(ColCount() - 1, 0));
    m_selection.Left = std::clamp(m_selection.Left, 0, std::max(ColCount() - 1, 0));
    m_selection.Right = std::clamp(m_selection.Right, 0, std::max(ColCount() - 1, 0));
    SizeChanged();
    Changed({TGridChangeKind::ColumnsRemoved, col, col, {}});
    if (recording)
        Record(std::move(removed));
}

// The order holds row numbers of the grid, not offsets from first: with first 1, the order 3, 1, 2
// puts old row 3 into row 1. It must name each row of the block once, because texts are moved out
// and a repeated row would find its text gone.
void TStringGrid::PermuteRows(int first, const std::vector<int> &order, int firstCol)
{
    if (order.empty() || first < 0 || first + int(order.size()) > m_rowCount)
        return;
    firstCol = std::clamp(firstCol, 0, ColCount());
    for (auto column = m_cols.begin() + firstCol; column != m_cols.end(); ++column) {
        // The side buffer is needed because writing in place could overwrite a row before its text
        // is fetched.
        std::vector<QString> moved;
        moved.reserve(order.size());
        for (int from : order)
            moved.push_back(std::move((*column)[size_t(from)]));
        std::move(moved.begin(), moved.end(), column->begin() + first);
    }
    if (!m_rowHeights.empty()) {
        std::map<int, int> moved;
        // Heights travel with their rows even when firstCol holds some columns in place.
        for (const auto &[row, height] : m_rowHeights)
            if (row < first || row >= first + int(order.size()))
                moved[row] = height;
        for (size_t i = 0; i < order.size(); ++i)
            if (auto it = m_rowHeights.find(order[i]); it != m_rowHeights.end())
                moved[first + int(i)] = it->second;
        m_rowHeights.swap(moved);
    }
    NotifyCellsChanged({firstCol, first, std::max(ColCount() - 1, 0), first + int(order.size()) - 1});
    if (Recording())
        Record(TRowsPermuted{first, order, firstCol});
}

TColType TStringGrid::GetColTypes(int index) const
{
    // The list can hold kinds of columns that are gone, so its length alone does not tell whether
    // a column exists.
    if (index < 0 || index >= ColCount() || size_t(index) >= m_colTypes.size())
        return ctString;
    return m_colTypes[size_t(index)];
}

void TStringGrid::SetColTypes(int index, TColType value)
{
    if (index < 0 || index >= ColCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    if (m_colTypes.size() < m_cols.size())
        m_colTypes.resize(m_cols.size(), ctString);
    const TColType before = m_colTypes[size_t(index)];
    m_colTypes[size_t(index)] = value;
    Changed({TGridChangeKind::Layout, index, index, {}});
    if (before != value && Recording())
        Record(TColumnKindSet{index, before, value});
}

void TStringGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    // Widths set for single columns are lost here; SetDefaultRowHeight does the same to rows by
    // emptying the map.
    std::fill(m_colWidths.begin(), m_colWidths.end(), width);
    Changed({TGridChangeKind::Layout, 0, 0, {}});
}

int TStringGrid::ColWidth(int col) const
{
    if (col < 0 || size_t(col) >= m_colWidths.size() || col >= ColCount())
        return m_defaultColWidth;
    return m_colWidths[size_t(col)];
}

void TStringGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    if (m_colWidths.size() < m_cols.size())
        m_colWidths.resize(m_cols.size(), m_defaultColWidth);
    m_colWidths[size_t(col)] = width;
    Changed({TGridChangeKind::Layout, col, col, {}});
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = height;
    m_rowHeights.clear();
    Changed({TGridChangeKind::Layout, 0, 0, {}});
}

int TStringGrid::RowHeight(int row) const
{
    const auto it = m_rowHeights.find(row);
    return it == m_rowHeights.end() ? m_defaultRowHeight : it->second;
}

void TStringGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_rowCount)
        throw EInvalidGridOperation(QStringLiteral("Grid index out of range"));
    // A row set to the default height loses its entry, which keeps the map small and quick to walk
    // in a long grid.
    if (height == m_defaultRowHeight)
        m_rowHeights.erase(row);
    else
        m_rowHeights[row] = height;
    Changed({TGridChangeKind::Layout, row, row, {}});
}

void TStringGrid::SetCurrent(TGridCoord cell)
{
    m_current = cell;
    // The selection collapses onto the new cell, so a caller that wants a block must call
    // SetSelection afterwards.
    m_selection = {cell.X, cell.Y, cell.X, cell.Y};
}

void TStringGrid::SetSelection(const TGridRect &block)
{
    // Corners may come in either order: rows 7 to 3 are stored as 3 to 7. The block is not clipped
    // to the grid.
    m_selection = {std::min(block.Left, block.Right), std::min(block.Top, block.Bottom),
                   std::max(block.Left, block.Right), std::max(block.Top, block.Bottom)};
}

void TStringGrid::SetModified(bool value)
{
    if (m_modified == value)
        return;
    m_modified = value;
    if (OnModified)
        OnModified(*this);
}

void TStringGrid::NotifyCellsChanged(const TGridRect &block)
{
    // Passing through Changed lets an open update gather this block too. Nothing is recorded here;
    // the methods above that alter cells directly make their own record.
    Changed({TGridChangeKind::Cells, 0, 0, block});
}
