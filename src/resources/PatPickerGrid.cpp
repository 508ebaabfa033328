#include "resources/PatPickerGrid.h"

#include <algorithm>

TPatGrid TPatGrid::Layout(int gridWidth, int windowWidth, int count)
{
    int columns = std::max(0, gridWidth) / PatCellPitch;
    if (windowWidth < columns * PatCellSize + 10)
        --columns;
    // A grid narrower than one cell still shows one column: the numbering
    // (and the row count) divide by it.
    columns = std::max(1, columns);
    const int rows = (std::max(0, count) + columns - 1) / columns;
    return TPatGrid{columns, rows};
}

std::optional<TPatGridCell> TPatGrid::CellAt(int x, int y, int topRow) const
{
    if (x < 0 || y < 0)
        return std::nullopt;
    const TPatGridCell cell{x / PatCellPitch, topRow + y / PatCellPitch};
    if (cell.Col >= Columns || cell.Row < 0 || cell.Row >= Rows)
        return std::nullopt;
    return cell;
}

int TPatGrid::TopRowForChoice(int number, int visibleRows) const
{
    const int row = std::max(0, number) / Columns;
    if (visibleRows <= 1)
        return row;
    const int pageRows = visibleRows - 1;
    return row / pageRows * pageRows;
}
