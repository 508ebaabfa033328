#pragma once
// The geometry of the interval symbol picker: which symbol a grid cell shows,
// how many columns fit, and the rectangle of the large preview, whose aspect a
// slider from -100 to 100 stretches (0 gives a square).

#include "platform/RectTypes.h"

constexpr int IntervalCellSize = 52;  // grid cells are square, in pixels
constexpr int IntervalGridRows = 10;
constexpr int IntervalSymbolMargin = 3;  // inset of a symbol in its cell and in the preview
constexpr int IntervalAspectMin = -100;
constexpr int IntervalAspectMax = 100;

// Columns for a grid panel of that width (room left for a scroll bar); at
// least one, so a squeezed panel still has a grid to number.
int IntervalGridColumns(int panelWidth);
// Cells are numbered row by row from 1.
int IntervalCellSymbol(int column, int row, int columns);
int IntervalSymbolColumn(int symbol, int columns);
int IntervalSymbolRow(int symbol, int columns);
// The grid's scroll offset that shows the cells of `row` wholly, moving as
// little from `scroll` as it can, and starts the view at a row boundary, so
// no row of swatches shows cut in half at the top. `maxScroll` is the
// furthest the view can scroll.
int IntervalGridScroll(int scroll, int row, int viewHeight, int maxScroll);

// The preview symbol's rectangle in the image area `area` for the slider
// position `aspect`.
TRect IntervalPreviewRect(const TRect &area, int aspect, int margin = IntervalSymbolMargin);
