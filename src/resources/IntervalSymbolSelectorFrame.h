#pragma once
// The 30 interval symbols: fill symbols drawn by rule (not read from a
// library) in a foreground colour over a background colour, with an optional
// border. The picker frame that offers them lives with the symbol windows;
// this is the drawing that compiled logs, legends and the picker share.

#include "platform/Canvas.h"

constexpr int IntervalSymbolCount = 30;

// Fills rect with the background, draws the border when asked, then the shape
// of index (1 .. IntervalSymbolCount; any other index draws no shape).
void DrawIntervalSymbol(Canvas &canvas, const TRect &rect, int index, TColor background, TColor foreground,
                        bool border);
