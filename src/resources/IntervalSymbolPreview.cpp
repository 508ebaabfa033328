/*
 * Numbers the cells of a symbol grid, finds its scroll offset and sizes the preview rectangle, all
 * as pure integer-pixel calculations without stored state. Cell and symbol conversions undo each
 * other only with the same column count: with 5 columns, column 2 of row 1 is symbol 8.
 */
#include "resources/IntervalSymbolPreview.h"

#include "platform/Compat.h"

#include <algorithm>

int IntervalGridColumns(int panelWidth)
{
    return std::max(1, (panelWidth - 20) / IntervalCellSize);
}

int IntervalCellSymbol(int column, int row, int columns)
{
    return row * columns + column + 1;
}

int IntervalSymbolColumn(int symbol, int columns)
{
    return (symbol - 1) % columns;
}

int IntervalSymbolRow(int symbol, int columns)
{
    return (symbol - 1) / columns;
}

int IntervalGridScroll(int scroll, int row, int viewHeight, int maxScroll)
{
    const int top = row * IntervalCellSize;
    const int bottom = top + IntervalCellSize;
    int value = scroll;
    if (top < value)
        value = top;
    else if (bottom > value + viewHeight)
        value = bottom - viewHeight;
    // Down to the row boundary above, unless that drops the row's foot out of
    // the view; then the boundary below, which still lies above the row.
    int whole = value / IntervalCellSize * IntervalCellSize;
    // Scroll 0, row 5 and a view of 200 give value 112 and whole 104; the row ends at 312, below
    // 304, so the offset becomes 156.
    if (bottom > whole + viewHeight && whole + IntervalCellSize <= top)
        whole += IntervalCellSize;
    return std::clamp(whole, 0, std::max(0, maxScroll));
}

TRect IntervalPreviewRect(const TRect &area, int aspect, int margin)
{
    const int width = area.Right - area.Left;
    const int height = area.Bottom - area.Top;
    const bool tall = width <= height;
    const int b = (tall ? width : height) / 2 - margin;
    const int cx = (area.Left + area.Right) / 2;
    const int cy = (area.Top + area.Bottom) / 2;

    const double p = std::clamp(aspect, IntervalAspectMin, IntervalAspectMax);
    double fx = 1.0;
    double fy = 1.0;
    // Here neither factor exceeds 1, so the base square only shrinks. A 100 by 200 area with
    // margin 3 and aspect 100 gives half-sizes 47 and 23.
    if (tall) {
        if (p < 0)
            fx = (p + 101) / 100;
        else if (p > 0)
            fy = 100 / (p + 101);
    } else {
        if (p < 0)
            fx = (101 - p) / 100;
        else if (p > 0)
            fy = (p + 101) / 100;
    }
    const int hx = int(Round(b * fx));
    const int hy = int(Round(b * fy));
    return TRect{cx - hx, cy - hy, cx + hx, cy + hy};
}
