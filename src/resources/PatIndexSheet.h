#pragma once
// Index sheets of the libraries: every symbol or pattern in a numbered cell,
// row by row across the page. The printed index and the index-sheet tool lay
// their cells out and draw them here.

#include "platform/Canvas.h"
#include "platform/RectTypes.h"

#include <functional>
#include <vector>

class QPagedPaintDevice;
class TPatternList;
class TSymbolList;

enum class TIndexKind { Symbols, Patterns };

constexpr int kIndexLastNumber = 1000;

// The cell geometry in device pixels.
struct TIndexCellLayout {
    int width = 0;   // W
    int height = 0;  // H
    int inset = 0;   // m: room on the left, the right and the bottom
    int top = 0;     // g: room for the number at the top

    // digit: width and height of the text "1" in the label font.
    TIndexCellLayout(int pageWidth, int perRow, TIndexKind kind, TSize digit);
    // The box the item is drawn in.
    TRect ItemBox(const TRect &cell) const;
};

// The label font: "Arial", 10 points, over a clear background.
void UseIndexLabelFont(Canvas &canvas);

// What a sheet shows: the numbers that get a cell, in order, and how one is drawn.
struct TIndexSheetItems {
    TIndexKind kind = TIndexKind::Symbols;
    std::vector<int> numbers;
    std::function<void(Canvas &, int number, const TRect &box, int dpi)> draw;
};

// The numbers first..last of a library (clamped to 1..1000). With skipEmpty a
// number the library does not hold, or holds empty, takes no cell. The items
// refer to the library, which must outlive them.
TIndexSheetItems SymbolIndexItems(const TSymbolList &library, bool skipEmpty, int first = 1,
                                  int last = kIndexLastNumber);
TIndexSheetItems PatternIndexItems(TPatternList &library, bool skipEmpty, int first = 1, int last = kIndexLastNumber);

// The cells of one page, filled from the top row by row: a row goes on while
// a cell's right edge is within the page width, rows while a cell's bottom
// edge is within the page height; at most `count` cells.
std::vector<TRect> IndexPageCells(const TIndexCellLayout &layout, int pageWidth, int pageHeight, size_t count);

// The number centred at the top of the cell, the item in the cell's item box.
void DrawIndexCell(Canvas &canvas, const TIndexCellLayout &layout, const TRect &cell, int number,
                   const TIndexSheetItems &items, int dpi);

// The width and height of "1" in the label font at a resolution.
TSize IndexDigitSize(int dpi);

// Prints the sheet on a paged device (a printer or a PDF writer), page after
// page while cells remain; answers the number of pages. Raises Exception,
// before anything is printed, when there is nothing to print or a cell does
// not fit on the page, and when the device cannot be painted on.
int PrintIndexSheet(QPagedPaintDevice &device, const TIndexSheetItems &items, int perRow);
