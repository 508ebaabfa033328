/*
 * Turns a range of library numbers into numbered cells and prints them page by page. The two item
 * builders pair a list of numbers with a callback that draws one item, so the printing code needs
 * to know no more of the library than its kind, which sets the cell height. PrintIndexSheet
 * measures a digit at the device's resolution, derives one layout from it, then takes the cells of
 * each page from IndexPageCells and passes them to DrawIndexCell.
 */
#include "resources/PatIndexSheet.h"

#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/TypeDefs.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

std::vector<int> IndexNumbers(int first, int last, bool skipEmpty, const std::function<bool(int)> &empty)
{
    std::vector<int> numbers;
    // Both ends are clamped, so -5..2000 becomes 1..1000; a first above last gives an empty list.
    for (int n = std::max(first, 1); n <= std::min(last, kIndexLastNumber); ++n)
        if (!skipEmpty || !empty(n))
            numbers.push_back(n);
    return numbers;
}

}  // namespace

TIndexCellLayout::TIndexCellLayout(int pageWidth, int perRow, TIndexKind kind, TSize digit)
{
    // 1000 pixels with 8 per row give 125 - 1 = 124. A perRow below one counts as one, which
    // avoids a division by zero.
    width = pageWidth / std::max(perRow, 1) - 1;
    const double heightFactor = kind == TIndexKind::Symbols ? 1.2 : 0.6;
    // With a width of 124 and a digit 16 high, symbols get 149 + 16 - 1 = 164 and patterns 74 + 16
    // - 1 = 89.
    height = int(Round(width * heightFactor)) + digit.cy - 1;
    inset = std::max(1, int(Round(width * 0.05)));
    top = 2 * digit.cx;
}

TRect TIndexCellLayout::ItemBox(const TRect &cell) const
{
    return Rect(cell.Left + inset, cell.Top + top, cell.Right - inset, cell.Bottom - inset);
}

void UseIndexLabelFont(Canvas &canvas)
{
    canvas.Font().Name = QStringLiteral("Arial");
    canvas.Font().SetSize(10);
    canvas.Font().Color = clBlack;
    canvas.Brush().Style = bsClear;
}

TIndexSheetItems SymbolIndexItems(const TSymbolList &library, bool skipEmpty, int first, int last)
{
    TIndexSheetItems items;
    items.kind = TIndexKind::Symbols;
    items.numbers = IndexNumbers(first, last, skipEmpty, [&library](int n) {
        // The bounds test comes first, so List() is not indexed past its end.
        return n >= library.Count() || library.List()[size_t(n)].UsedSegments() == 0;
    });
    items.draw = [&library](Canvas &canvas, int n, const TRect &box, int) {
        // Black, the thinnest pen, in its design proportions, transparent.
        library.DrawSymbol(canvas, box, n, clBlack, 0, false, false);
    };
    return items;
}

TIndexSheetItems PatternIndexItems(TPatternList &library, bool skipEmpty, int first, int last)
{
    TIndexSheetItems items;
    items.kind = TIndexKind::Patterns;
    items.numbers = IndexNumbers(first, last, skipEmpty, [&library](int n) {
        const TPattern *pattern = library.Find(n);
        return !pattern || pattern->Empty();
    });
    items.draw = [&library](Canvas &canvas, int n, const TRect &box, int dpi) {
        // Without skipEmpty the list can hold numbers the library lacks; their cells show the
        // number alone.
        if (library.Find(n))
            library.Draw_Pattern(canvas, MakePatternRec(n, 3.0, clWhite, clBlack, 1), box, true, true, dpi, dpi);
    };
    return items;
}

std::vector<TRect> IndexPageCells(const TIndexCellLayout &layout, int pageWidth, int pageHeight, size_t count)
{
    std::vector<TRect> cells;
    // A page 100 wide with 100 per row gives width 0, and steps of zero would stack the cells on
    // one spot.
    if (layout.width < 1 || layout.height < 1)
        return cells;
    // Edges are inclusive: with width 124 the cells span 0 to 123, then 124 to 247. Both loops
    // test count, so the last row can end early.
    for (int top = 0; cells.size() < count && top + layout.height - 1 < pageHeight; top += layout.height)
        for (int left = 0; cells.size() < count && left + layout.width - 1 < pageWidth; left += layout.width)
            cells.push_back(Rect(left, top, left + layout.width - 1, top + layout.height - 1));
    return cells;
}

void DrawIndexCell(Canvas &canvas, const TIndexCellLayout &layout, const TRect &cell, int number,
                   const TIndexSheetItems &items, int dpi)
{
    // Set again for each cell, so the label does not depend on what the previous item's drawing
    // left on the canvas.
    UseIndexLabelFont(canvas);
    TRect label = cell;
    canvas.DrawText(QString::number(number), label, DT_CENTER | DT_SINGLELINE);
    if (items.draw)
        items.draw(canvas, number, layout.ItemBox(cell), dpi);
}

TSize IndexDigitSize(int dpi)
{
    // A small image stands in for the device, so the text can be measured before a painter is
    // opened on it. It takes the same resolution, as a 10 point font covers more pixels at a
    // higher one.
    QImage probe(8, 8, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    probe.setDotsPerMeterX(dotsPerMeter);
    probe.setDotsPerMeterY(dotsPerMeter);
    PainterCanvas canvas(probe);
    canvas.SetDpi(dpi, dpi);
    UseIndexLabelFont(canvas);
    return canvas.TextExtent(QStringLiteral("1"));
}

int PrintIndexSheet(QPagedPaintDevice &device, const TIndexSheetItems &items, int perRow)
{
    if (items.numbers.empty())
        throw Exception(QStringLiteral("The library holds nothing to print."));
    const int dpi = device.logicalDpiY();
    const TIndexCellLayout layout(device.width(), perRow, items.kind, IndexDigitSize(dpi));
    const int pageWidth = device.width();
    const int pageHeight = device.height();
    // Asking for one cell tests the fit. It also guards the loop below, which would never advance
    // on a page without cells.
    if (IndexPageCells(layout, pageWidth, pageHeight, 1).empty())
        throw Exception(QStringLiteral("The cells are too large for the page. Choose more per row."));

    QPainter painter;
    if (!painter.begin(&device))
        throw Exception(QStringLiteral("The printer could not be started."));
    size_t next = 0;
    int pages = 0;
    {
        PainterCanvas canvas(painter);  // gives the painter back before it ends
        canvas.SetDpi(device.logicalDpiX(), dpi);
        while (next < items.numbers.size()) {
            // The painter starts on the first page, so a new one is needed only between pages.
            if (pages > 0)
                device.newPage();
            ++pages;
            // The count passed is what remains, so next cannot run past the numbers.
            for (const TRect &cell : IndexPageCells(layout, pageWidth, pageHeight, items.numbers.size() - next))
                DrawIndexCell(canvas, layout, cell, items.numbers[next++], items, dpi);
        }
    }
    painter.end();
    return pages;
}
