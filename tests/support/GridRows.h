#pragma once
// A grid page written and read as rows of cell texts, the title row first:
// compact fixtures for commands that work on a page's cells.

#include "editor/StringGrid.h"

#include <QStringList>

#include <algorithm>
#include <vector>

using TGridRows = std::vector<QStringList>;

// Sizes the grid to the rows (as wide as the widest) and writes them.
inline void SetGridRows(TStringGrid &grid, const TGridRows &rows)
{
    qsizetype width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, row.size());
    grid.SetColCount(int(width));
    grid.SetRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            grid.SetCell(c, r, rows[size_t(r)][c]);
}

inline TGridRows GridRows(const TStringGrid &grid)
{
    TGridRows rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row << grid.Cell(c, r);
        rows.push_back(row);
    }
    return rows;
}

// One column's cells, title included.
inline QStringList GridColumn(const TStringGrid &grid, int col)
{
    QStringList cells;
    for (int r = 0; r < grid.RowCount(); ++r)
        cells << grid.Cell(col, r);
    return cells;
}
