#include "design/ldStockPatterns.h"

const std::array<TBrushBitmap, 3> &StockPatterns()
{
    // Rows top to bottom, the leftmost pixel in the high bit; a clear bit is a
    // mark of the pattern.
    static const std::array<TBrushBitmap, 3> patterns = {{
        // Granite: scattered crosses.
        {0xBF, 0x1F, 0xBF, 0xFF, 0xFB, 0xF1, 0xFB, 0xFF},
        // Limestone: brick courses.
        {0x00, 0xF7, 0xF7, 0xF7, 0x00, 0x7F, 0x7F, 0x7F},
        // Sand: dots.
        {0x7F, 0xFF, 0xF7, 0xFF, 0xFD, 0xFF, 0xDF, 0xFF},
    }};
    return patterns;
}
