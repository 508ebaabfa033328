/*
 * Checks the arithmetic behind the symbol selector: how cells are numbered, how the preview is
 * stretched and where the grid scrolls. The functions under test take plain numbers and rectangles
 * and return their result, so no window is needed and the tests share no state. Each test runs a
 * table of cases, and SCOPED_TRACE names the failing row. Where the table alone would not be
 * enough, general rules are checked on the results too, such as cell numbers converting back to
 * their row and column.
 */
#include "resources/IntervalSymbolPreview.h"

#include "resources/IntervalSymbolSelectorFrame.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(IntervalSymbolPreview, GridNumbersCellsRowByRow)
{
    struct Case {
        int panelWidth;
        int columns;
        int lastRowOf30;  // the row (from 0) holding symbol 30, when reachable
        int reachable;    // symbols the 10 rows can show
    };
    // A column takes 52 pixels after 20 are set aside, so 20 + 2 * 52 + 51 is one pixel short of a
    // third column. Symbols count from 1: with 4 columns symbol 30 is in row 29 / 4 = 7, with 6 in
    // row 4. Two columns reach only 2 * 10 = 20 symbols.
    const Case cases[] = {
        {20 + 4 * 52, 4, 7, 30}, {20 + 2 * 52 + 51, 2, -1, 20},
        {20 + 6 * 52, 6, 4, 30}, {40, 1, -1, 10},  // a squeezed panel keeps one column
        {0, 1, -1, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.panelWidth);
        const int columns = IntervalGridColumns(c.panelWidth);
        EXPECT_EQ(columns, c.columns);
        // A set, so a symbol shown in two cells counts once and the total below would fall short.
        std::set<int> shown;
        for (int row = 0; row < IntervalGridRows; ++row)
            for (int column = 0; column < columns; ++column) {
                const int symbol = IntervalCellSymbol(column, row, columns);
                // A wide grid has more cells than symbols. Numbers past the last symbol are not
                // counted, but must still convert back to their cell.
                if (symbol <= IntervalSymbolCount)
                    shown.insert(symbol);
                EXPECT_EQ(IntervalSymbolColumn(symbol, columns), column);
                EXPECT_EQ(IntervalSymbolRow(symbol, columns), row);
            }
        EXPECT_EQ(int(shown.size()), c.reachable);
        if (c.lastRowOf30 >= 0) {
            EXPECT_EQ(IntervalSymbolRow(30, columns), c.lastRowOf30);
        }
    }
}

TEST(IntervalSymbolPreview, SliderStretchesTheSymbolAroundTheCentre)
{
    // For the 100 x 200 area the half side is 100 / 2 - 3 = 47. At -51 the horizontal factor is
    // .5, and 23.5 rounds to 24, so the symbol runs from 50 - 24 = 26 to 74.
    struct Case {
        const char *what;
        TRect area;
        // The slider position, from -100 to 100, with 0 giving a square. The wide, tallest case
        // shows that the result may reach beyond the area.
        int aspect;
        TRect expected;
    };
    // Tall 100 x 200: b = 47, centre (50, 100). Wide 300 x 100: b = 47, centre (150, 50).
    const Case cases[] = {
        {"tall, square", {0, 0, 100, 200}, 0, {3, 53, 97, 147}},
        {"tall, narrowest", {0, 0, 100, 200}, -100, {50, 53, 50, 147}},  // 1/100 of b rounds to 0
        {"tall, narrower", {0, 0, 100, 200}, -51, {26, 53, 74, 147}},    // fx = .5
        {"tall, flattest", {0, 0, 100, 200}, 100, {3, 77, 97, 123}},     // fy = 100/201
        {"wide, square", {0, 0, 300, 100}, 0, {103, 3, 197, 97}},
        {"wide, widest", {0, 0, 300, 100}, -100, {56, 3, 244, 97}},      // fx = 2.01
        {"wide, tallest", {0, 0, 300, 100}, 100, {103, -44, 197, 144}},  // fy = 2.01
        {"offset square", {10, 20, 110, 120}, 0, {13, 23, 107, 117}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IntervalPreviewRect(c.area, c.aspect), c.expected);
    }
    // With a large image the ratios come out as the slider promises.
    const TRect tall = IntervalPreviewRect({0, 0, 10006, 20000}, -100);
    // The half side is 10006 / 2 - 3 = 5000, so the width is 2 * 50 = 100 and the height 10000:
    // exactly 1 to 100, with no rounding in the way.
    EXPECT_EQ(tall.Width() * 100, tall.Height());
    // Here the half side is 10050 and 10050 * 100 / 201 = 5000, giving 20100 by 10000.
    const TRect flat = IntervalPreviewRect({0, 0, 20106, 40000}, 100);
    EXPECT_EQ(flat.Height() * 201, flat.Width() * 100);
}

TEST(IntervalSymbolPreview, GridScrollsToWholeRowsAndKeepsTheChosenRowInView)
{
    constexpr int cell = IntervalCellSize;
    struct Case {
        const char *what;
        int scroll, row, view, max;
        int expected;
    };
    // The start is rounded down to a row boundary unless that hides the foot of the chosen row.
    // Row 5 ends at 6 cells; in a view of 2 cells and 10 pixels, starting at 3 cells would cut it
    // off, so the result is 4 cells.
    const Case cases[] = {
        {"row in view, start mid-row", 70, 2, 300, 400, cell},
        {"row above the view", 200, 1, 300, 400, cell},
        {"row below the view: the boundary below", 0, 6, 300, 400, 2 * cell},
        {"row below, rounding down drops its foot", 0, 5, 2 * cell + 10, 400, 4 * cell},
        {"already whole", 2 * cell, 3, 300, 400, 2 * cell},
        {"view lower than a row: the row's top", 0, 4, 30, 400, 4 * cell},
        {"clamped at the end of the grid", 0, 9, 300, 4 * cell + 7, 4 * cell + 7},
        {"no room to scroll", 0, 0, 600, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int scroll = IntervalGridScroll(c.scroll, c.row, c.view, c.max);
        EXPECT_EQ(scroll, c.expected);
        // Whole rows can be promised only if the view holds at least one row and the scroll was
        // not stopped at its maximum; the remaining cases rely on the expected value alone.
        if (c.view >= cell && scroll < c.max) {
            EXPECT_EQ(scroll % cell, 0);
            EXPECT_LE(scroll, c.row * cell);
            EXPECT_GE(scroll + c.view, (c.row + 1) * cell);
        }
    }
}

}  // namespace
