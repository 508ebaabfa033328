// Index sheets: the cell layout, the numbers that get a cell, and the printed pages.

#include "resources/PatIndexSheet.h"

#include "support/RecordingCanvas.h"
#include "resources/SymbolsObj.h"
#include "support/TestHome.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A library of symbols 0..count-1: every number in `empty` has no segments,
// every other one a single diagonal stroke.
TSymbolList LibraryOf(int count, const std::vector<int> &empty)
{
    TSymbolList library;
    for (int n = 0; n < count; ++n) {
        symbol_type symbol;
        // A number found in the list keeps its default record, which has no segments and so counts
        // as empty.
        if (std::find(empty.begin(), empty.end(), n) == empty.end()) {
            symbol.total_segments = 1;
            symbol.segment[0] = symbol_segment{-10, -10, 10, 10};
        }
        library.List().push_back(symbol);
    }
    return library;
}

// Thirty empty numbers among 1..120.
std::vector<int> ThirtyEmpty()
{
    // The leading 0 comes on top of the thirty. It never gets a cell, because the index starts at
    // 1.
    std::vector<int> empty{0};
    for (int n = 4; n <= 120; n += 4)
        empty.push_back(n);
    return empty;
}

// The lookahead leaves out the page tree's "/Type /Pages", so only single pages are counted; they
// must be stored uncompressed to be found. An unreadable file gives -1, which matches no expected
// count.
int PdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(file.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
}

TEST(PatIndexSheet, CellsFollowThePageWidthAndTheKind)
{
    // The width is the page divided by the cells per row, less one: 4800 / 20 - 1 = 239. With 60
    // cells on 100 pixels the division gives 1, which leaves a width of 0.
    const struct {
        int pageWidth;
        int perRow;
        TIndexKind kind;
        TSize digit;
        int width, height, inset, top;
    } cases[] = {
        {4800, 20, TIndexKind::Symbols, {10, 30}, 239, 287 + 30 - 1, 12, 20},
        {4800, 10, TIndexKind::Patterns, {10, 30}, 479, 287 + 30 - 1, 24, 20},
        {800, 4, TIndexKind::Symbols, {8, 14}, 199, 239 + 13, 10, 16},
        {100, 60, TIndexKind::Symbols, {3, 5}, 0, 4, 1, 6},  // the inset is at least one pixel
    };
    for (const auto &c : cases) {
        const TIndexCellLayout layout(c.pageWidth, c.perRow, c.kind, c.digit);
        EXPECT_EQ(layout.width, c.width) << c.pageWidth << '/' << c.perRow;
        // The item's part of the height is 1.2 times the width for symbols and 0.6 times for
        // patterns, rounded: 239 * 1.2 = 286.8 and 479 * 0.6 = 287.4 both give 287. The digit
        // height less one is added to it.
        EXPECT_EQ(layout.height, c.height) << c.pageWidth << '/' << c.perRow;
        // A twentieth of the width, rounded: 239 / 20 = 11.95 gives 12.
        EXPECT_EQ(layout.inset, c.inset) << c.pageWidth << '/' << c.perRow;
        // Twice the digit width, not its height: digits of 8 x 14 give 16.
        EXPECT_EQ(layout.top, c.top) << c.pageWidth << '/' << c.perRow;
    }
}

TEST(PatIndexSheet, PagesFillRowByRowAndStopAtTheEdges)
{
    const TIndexCellLayout layout(800, 4, TIndexKind::Symbols, {8, 14});  // 199 x 252
    const std::vector<TRect> full = IndexPageCells(layout, 800, 1000, 100);
    ASSERT_EQ(full.size(), 12u);  // four across, three down: a fourth row would end at 1007
    // Right and Bottom are the last pixels inside the cell, so a width of 199 ends at 198 and the
    // next cell starts at 199.
    EXPECT_EQ(full[0], Rect(0, 0, 198, 251));
    // The fourth cell starts at 3 * 199 = 597. A fifth would start at 796 and run past the page
    // width of 800.
    EXPECT_EQ(full[3], Rect(597, 0, 795, 251));
    EXPECT_EQ(full[4], Rect(0, 252, 198, 503));
    EXPECT_EQ(full[11], Rect(597, 504, 795, 755));
    // The page has room for twelve, but no more cells are made than there are numbers left.
    EXPECT_EQ(IndexPageCells(layout, 800, 1000, 5).size(), 5u);
    // A cell taller than the page leaves no cell at all.
    EXPECT_TRUE(IndexPageCells(layout, 800, 200, 100).empty());
}

TEST(PatIndexSheet, EmptySymbolsTakeNoCellWhenSkipped)
{
    const TSymbolList library = LibraryOf(121, ThirtyEmpty());
    const TIndexSheetItems skipped = SymbolIndexItems(library, true);
    // Of the numbers 1 to 120 thirty are empty, which leaves 90. The last of them is 119, since
    // 120 is empty too.
    ASSERT_EQ(skipped.numbers.size(), 90u);
    EXPECT_EQ(skipped.numbers.front(), 1);
    EXPECT_EQ(skipped.numbers[3], 5);  // 4 is empty
    EXPECT_EQ(skipped.numbers.back(), 119);

    const TIndexSheetItems all = SymbolIndexItems(library, false);
    // Without skipping, the sheet covers 1 to 1000 however short the library is, so numbers beyond
    // its 121 records get a cell as well.
    ASSERT_EQ(all.numbers.size(), 1000u);
    EXPECT_EQ(all.numbers.front(), 1);
    EXPECT_EQ(all.numbers.back(), 1000);
}

TEST(PatIndexSheet, ACellShowsItsNumberAboveItsSymbol)
{
    const TSymbolList library = LibraryOf(3, {});
    const TIndexSheetItems items = SymbolIndexItems(library, true);
    const TIndexCellLayout layout(800, 4, TIndexKind::Symbols, {8, 14});
    RecordingCanvas canvas;
    // The second cell of the second row in this layout. A cell away from the page corner shows
    // that drawing starts from the cell's position and not from the origin.
    const TRect cell = Rect(199, 252, 397, 503);
    DrawIndexCell(canvas, layout, cell, 2, items, 96);

    const std::vector<const TTextOp *> texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text, QStringLiteral("2"));
    // The number belongs in the strip above the item, so its origin must lie higher than where
    // that strip ends.
    EXPECT_LT(texts[0]->Origin.Y, cell.Top + layout.top);
    const TRect box = layout.ItemBox(cell);
    const auto lines = canvas.Shapes(TShapeKind::Line);
    // Without this check the loop below would pass even if nothing had been drawn.
    ASSERT_FALSE(lines.empty());
    for (const TCanvasRecord *line : lines)
        for (const TPoint &point : line->As<TShapeOp>()->Points) {
            EXPECT_GE(point.X, box.Left);
            EXPECT_LE(point.X, box.Right);
            EXPECT_GE(point.Y, box.Top);
            EXPECT_LE(point.Y, box.Bottom);
        }
}

TEST(PatIndexSheet, PrintsPageAfterPageIntoAPdf)
{
    TestHome home;
    const TSymbolList library = LibraryOf(121, ThirtyEmpty());
    QTemporaryDir dir;
    const struct {
        bool skipEmpty;
        // Whole pages, rounded up: 90 / 12 = 7.5 gives 8 and 1000 / 12 = 83.3 gives 84.
        int pages;
    } cases[] = {
        {true, 8},    // 90 cells, twelve to a page
        {false, 84},  // 1000 cells
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("index-%1.pdf").arg(c.skipEmpty));
        {
            // 8 x 10 inches at 100 dpi, without margins: four cells of 199 x about 254 pixels a row, three rows a page.
            QPdfWriter writer(path);
            // Resolution, page size and margins are set before printing starts, because the first
            // page already depends on them.
            writer.setResolution(100);
            writer.setPageSize(QPageSize(QSizeF(8, 10), QPageSize::Inch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            // The page counts hold only for this page size, so a different one ends the test here
            // instead of failing later with a puzzling number.
            ASSERT_EQ(writer.width(), 800);
            ASSERT_EQ(writer.height(), 1000);
            EXPECT_EQ(PrintIndexSheet(writer, SymbolIndexItems(library, c.skipEmpty), 4), c.pages);
        }
        // Read only after the block above has ended: the writer completes the file when it is
        // destroyed.
        EXPECT_EQ(PdfPageCount(path), c.pages) << "skip empty " << c.skipEmpty;
    }
}

TEST(PatIndexSheet, RefusesToPrintWhatCannotBePrinted)
{
    TestHome home;
    QTemporaryDir dir;
    // All five records are empty, so skipping leaves no numbers at all. The other library has
    // drawable symbols and gets as far as the size check.
    const TSymbolList empty = LibraryOf(5, {0, 1, 2, 3, 4});
    const TSymbolList some = LibraryOf(5, {});
    const struct {
        const TSymbolList *library;
        int perRow;
        const char *message;
    } cases[] = {
        {&empty, 4, "nothing to print"}, {&some, 1, "too large for the page"},  // one cell is 1.2 pages tall
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("refused.pdf"));
        QPdfWriter writer(path);
        writer.setResolution(100);
        writer.setPageSize(QPageSize(QSizeF(8, 8), QPageSize::Inch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        try {
            PrintIndexSheet(writer, SymbolIndexItems(*c.library, true), c.perRow);
            // Reached only when printing did not throw.
            ADD_FAILURE() << c.message;
        } catch (const Exception &error) {
            // Both refusals throw the same type, so the message text is what shows that the right
            // check fired.
            EXPECT_TRUE(error.Message().contains(QString::fromLatin1(c.message))) << error.Message().toStdString();
        }
    }
}

}  // namespace
