// The geometry of the pattern picker's grid: columns and rows, cell numbers,
// hit testing and the scrolling that brings the chosen pattern into view.

#include "resources/PatPickerGrid.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(PatPickerGrid, LayoutFollowsGridAndWindowWidth)
{
    const struct {
        int gridWidth, windowWidth, count;
        int columns, rows;
    } cases[] = {
        {290, 300, 65, 5, 13},                         // Trunc(290 / 51); 300 is not less than 5 x 50 + 10
        {290, 259, 65, 4, 17},                         // a window narrower than 5 x 50 + 10 drops a column
        {290, 260, 65, 5, 13}, {306, 400, 65, 6, 11},  // exactly six pitches of 51
        {305, 400, 65, 5, 13}, {290, 300, 10, 5, 2},  {290, 300, 0, 5, 0},  // an empty library has no rows
        {30, 40, 65, 1, 65},                                                // never fewer than one column
        {60, 40, 3, 1, 3},                                                  // one column dropped, one kept
        {0, 0, 1, 1, 1},
    };
    for (const auto &c : cases) {
        const TPatGrid grid = TPatGrid::Layout(c.gridWidth, c.windowWidth, c.count);
        EXPECT_EQ(grid.Columns, c.columns) << c.gridWidth << " in " << c.windowWidth;
        EXPECT_EQ(grid.Rows, c.rows) << c.gridWidth << " in " << c.windowWidth << ", " << c.count << " patterns";
    }
}

TEST(PatPickerGrid, CellsAndNumbersCorrespond)
{
    const TPatGrid grid{5, 13};
    const struct {
        int number;
        TPatGridCell cell;
    } cases[] = {{0, {0, 0}}, {4, {4, 0}}, {5, {0, 1}}, {12, {2, 2}}, {64, {4, 12}}, {67, {2, 13}}};
    for (const auto &c : cases) {
        EXPECT_EQ(grid.CellOf(c.number), c.cell) << c.number;
        EXPECT_EQ(grid.NumberAt(c.cell), c.number) << c.number;
    }
}

TEST(PatPickerGrid, PointsHitTheCellTheyLieIn)
{
    const TPatGrid grid{5, 13};
    const struct {
        int x, y, topRow;
        std::optional<TPatGridCell> cell;
    } cases[] = {
        {0, 0, 0, TPatGridCell{0, 0}},     {49, 49, 0, TPatGridCell{0, 0}},
        {50, 50, 0, TPatGridCell{0, 0}},  // the grid line after a cell is the cell's
        {51, 0, 0, TPatGridCell{1, 0}},    {254, 0, 0, TPatGridCell{4, 0}},
        {255, 0, 0, std::nullopt},                                          // right of the last column
        {10, 60, 3, TPatGridCell{0, 4}},                                    // rows count from the first row shown
        {10, 51, 11, TPatGridCell{0, 12}}, {10, 51 * 2, 11, std::nullopt},  // below the last row
        {-1, 10, 0, std::nullopt},         {10, -1, 0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(grid.CellAt(c.x, c.y, c.topRow), c.cell) << c.x << "," << c.y << " from row " << c.topRow;
}

TEST(PatPickerGrid, ScrollingToTheChoiceGoesByPagesOfOneRowLessThanShown)
{
    const struct {
        int number, columns, visibleRows;
        int topRow;
    } cases[] = {
        {0, 5, 4, 0},   {14, 5, 4, 0},   // row 2: still on the first page of three rows
        {15, 5, 4, 3},                   // row 3: one page down
        {64, 5, 4, 12},                  // row 12: four pages of three rows
        {64, 5, 2, 12}, {63, 4, 3, 14},  // row 15: seven pages of two rows
        {64, 5, 1, 12},                  // a single row shown: the chosen row itself
        {64, 5, 0, 12},
    };
    for (const auto &c : cases)
        EXPECT_EQ((TPatGrid{c.columns, 20}.TopRowForChoice(c.number, c.visibleRows)), c.topRow)
            << c.number << " in " << c.columns << " columns, " << c.visibleRows << " rows shown";

    // Whatever the layout, the chosen pattern's row is then among those shown.
    for (int columns : {1, 4, 5, 9})
        for (int visible : {1, 2, 3, 7})
            for (int number = 0; number < 120; ++number) {
                const TPatGrid grid{columns, (120 + columns - 1) / columns};
                const int top = grid.TopRowForChoice(number, visible);
                const int row = grid.CellOf(number).Row;
                EXPECT_LE(top, row) << number;
                EXPECT_LT(row, top + visible) << number;
            }
}

}  // namespace
