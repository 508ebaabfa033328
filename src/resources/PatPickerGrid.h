#pragma once
// The geometry of the pattern picker's grid of swatches: cells of 50 x 50
// pixels with a one-pixel line after each, filled row by row, so cell
// (col, row) shows pattern row x columns + col.

#include <optional>

inline constexpr int PatCellSize = 50;
inline constexpr int PatCellPitch = PatCellSize + 1;  // the cell and its grid line

struct TPatGridCell {
    int Col = 0;
    int Row = 0;

    friend bool operator==(const TPatGridCell &, const TPatGridCell &) = default;
};

struct TPatGrid {
    int Columns = 1;
    int Rows = 0;

    // Columns = Trunc(gridWidth / 51), one fewer when the window is narrower
    // than columns x 50 + 10, and never fewer than one; rows = as many as the
    // library's count needs.
    static TPatGrid Layout(int gridWidth, int windowWidth, int count);

    int NumberAt(TPatGridCell cell) const { return cell.Row * Columns + cell.Col; }
    TPatGridCell CellOf(int number) const { return TPatGridCell{number % Columns, number / Columns}; }
    // The cell under a point of the grid's viewport when topRow is the first
    // row shown; a point on a cell's grid line belongs to that cell. Nothing
    // outside the grid's columns and rows.
    std::optional<TPatGridCell> CellAt(int x, int y, int topRow) const;
    // The first row to show so that the chosen number's row is in view: whole
    // pages of (visibleRows - 1) rows down. With a single visible row the
    // chosen row itself comes first.
    int TopRowForChoice(int number, int visibleRows) const;
};
