/*
 * Makes a recorded grid change again or takes it back. ReplayGridEdit detaches the grid's
 * recorder, then hands the record to the Replay overload for its type, which works through the
 * grid's own editing calls. Records name cells by position, so they fit only a grid in the state
 * right after the change (Undo) or right before it (Redo). AddsAtTheEnd stands apart: it tells
 * whether an insertion sits behind everything else.
 */
#include "editor/GridEdit.h"

#include "editor/StringGrid.h"

#include <algorithm>

TGridRecorder::~TGridRecorder() = default;

namespace {

// The recorder hears nothing of a replay: it is the record's own change.
class TRecorderPause {
public:
    explicit TRecorderPause(TStringGrid &grid) : m_grid(grid), m_recorder(grid.Recorder())
    {
        m_grid.SetRecorder(nullptr);
    }
    ~TRecorderPause() { m_grid.SetRecorder(m_recorder); }
    TRecorderPause(const TRecorderPause &) = delete;
    TRecorderPause &operator=(const TRecorderPause &) = delete;

private:
    TStringGrid &m_grid;
    TGridRecorder *m_recorder;
};

void InsertColumns(TStringGrid &grid, int before, const std::vector<TColType> &kinds)
{
    grid.InsertColumns(before, int(kinds.size()));
    for (size_t i = 0; i < kinds.size(); ++i)
        grid.SetColTypes(before + int(i), kinds[i]);
}

void DeleteColumns(TStringGrid &grid, int first, size_t count)
{
    // Each deletion moves the next column into place first, so the index stays put: removing
    // columns 3 to 5 is three deletions at 3.
    for (size_t i = 0; i < count; ++i)
        grid.DeleteColumn(first);
}

void Replay(TStringGrid &grid, const TCellsEdited &edit, TReplay direction)
{
    const TGridUpdate update(grid);
    if (direction == TReplay::Redo) {
        for (const TCellChange &cell : edit.Cells)
            grid.SetCell(cell.Col, cell.Row, cell.After);
    } else {
        // Backwards, because a cell may appear twice: after "a" to "b" and "b" to "c", this sets
        // "b", then "a", where forward order would end on "b".
        for (auto it = edit.Cells.rbegin(); it != edit.Cells.rend(); ++it)
            grid.SetCell(it->Col, it->Row, it->Before);
    }
}

void Replay(TStringGrid &grid, const TRowsInserted &edit, TReplay direction)
{
    if (direction == TReplay::Redo)
        grid.InsertRows(edit.Before, edit.Count);
    else
        grid.DeleteRows(edit.Before, edit.Count);
}

void Replay(TStringGrid &grid, const TRowsRemoved &edit, TReplay direction)
{
    if (direction == TReplay::Redo) {
        grid.DeleteRows(edit.First, edit.Count);
        return;
    }
    // The rows must exist again before their texts and heights can be put back by row number.
    grid.InsertRows(edit.First, edit.Count);
    const TGridUpdate update(grid);
    const int columns = std::min(grid.ColCount(), int(edit.Cells.size()));
    for (int c = 0; c < columns; ++c) {
        const std::vector<QString> &texts = edit.Cells[size_t(c)];
        // Inserted rows start empty, so empty texts need no call.
        for (size_t i = 0; i < texts.size(); ++i)
            if (!texts[i].isEmpty())
                grid.SetCell(c, edit.First + int(i), texts[i]);
    }
    for (const auto &[row, height] : edit.Heights)
        grid.SetRowHeight(row, height);
}

void Replay(TStringGrid &grid, const TColumnsInserted &edit, TReplay direction)
{
    if (direction == TReplay::Redo)
        InsertColumns(grid, edit.Before, edit.Kinds);
    else
        DeleteColumns(grid, edit.Before, edit.Kinds.size());
}

void Replay(TStringGrid &grid, const TColumnsRemoved &edit, TReplay direction)
{
    if (direction == TReplay::Redo) {
        DeleteColumns(grid, edit.First, edit.Cells.size());
        return;
    }
    // Kinds sizes this insertion while Redo deletes by Cells, so Kinds, Cells and Widths must have
    // one entry per column.
    InsertColumns(grid, edit.First, edit.Kinds);
    const TGridUpdate update(grid);
    for (size_t i = 0; i < edit.Cells.size(); ++i) {
        const int col = edit.First + int(i);
        grid.SetColWidth(col, edit.Widths[i]);
        const std::vector<QString> &texts = edit.Cells[i];
        const int rows = std::min(grid.RowCount(), int(texts.size()));
        for (int r = 0; r < rows; ++r)
            if (!texts[size_t(r)].isEmpty())
                grid.SetCell(col, r, texts[size_t(r)]);
    }
}

void Replay(TStringGrid &grid, const TColumnKindSet &edit, TReplay direction)
{
    grid.SetColTypes(edit.Col, direction == TReplay::Redo ? edit.After : edit.Before);
}

void Replay(TStringGrid &grid, const TRowsPermuted &edit, TReplay direction)
{
    if (direction == TReplay::Redo) {
        grid.PermuteRows(edit.First, edit.Order, edit.FirstCol);
        return;
    }
    // Row First + i holds the old row Order[i]: each goes back to its place.
    std::vector<int> back(edit.Order.size());
    // Order must hold each row from First on exactly once, or the index leaves back. With First 2
    // and Order {4, 2, 3}, back becomes {3, 4, 2}.
    for (size_t i = 0; i < edit.Order.size(); ++i)
        back[size_t(edit.Order[i] - edit.First)] = edit.First + int(i);
    grid.PermuteRows(edit.First, back, edit.FirstCol);
}

}  // namespace

bool AddsAtTheEnd(const TGridEdit &edit, const TStringGrid &grid)
{
    // The grid already counts the new rows: one row added before row 5 of a five-row grid gives 5
    // + 1 == 6.
    if (const auto *rows = std::get_if<TRowsInserted>(&edit))
        return rows->Before + rows->Count == grid.RowCount();
    if (const auto *columns = std::get_if<TColumnsInserted>(&edit))
        return columns->Before + int(columns->Kinds.size()) == grid.ColCount();
    return false;
}

void ReplayGridEdit(TStringGrid &grid, const TGridEdit &edit, TReplay direction)
{
    const TRecorderPause pause(grid);
    // Every alternative of TGridEdit needs its own Replay overload, or this does not compile.
    std::visit([&](const auto &record) { Replay(grid, record, direction); }, edit);
}
