#pragma once
// The three small monochrome brush patterns that design samples fill with:
// GRANITE, LIMESTONE and SAND, in that order. They are the program's own
// 8 x 8 pictures (clear bits paint the canvas's text colour, set bits the
// background colour), kept as constants so nothing has to be loaded first.

#include "platform/Canvas.h"

#include <array>

enum TStockPattern { spGranite, spLimestone, spSand };

const std::array<TBrushBitmap, 3> &StockPatterns();

// The brush bitmap of one stock pattern.
inline const TBrushBitmap &StockPattern(TStockPattern which)
{
    return StockPatterns()[size_t(which)];
}
