// The symbol grid's numbering and the Move and Import of symbol ranges.

#include "ResourceTestSupport.h"
#include "SymbolTestSupport.h"

#include "resources/SymbolRanges.h"

#include <gtest/gtest.h>

namespace {

// The expected rows are 1000 divided by the columns and rounded up: 21 columns need 48 rows
// because 47 rows hold only 987 symbols, and 33 need 31 because 30 hold 990. Zero columns must
// give 1000, the same as one column, and not a division by zero.
TEST(SymbolGrid, RowsAreWhatOneThousandSymbolsNeed)
{
    const struct {
        int columns;
        int rows;
    } cases[] = {{1, 1000}, {10, 100}, {20, 50}, {21, 48}, {33, 31}, {1000, 1}, {0, 1000}};
    for (const auto &c : cases)
        EXPECT_EQ(SymbolGridRows(c.columns), c.rows) << c.columns << " columns";
}

// Both widths limit the columns, and the smaller result counts. The page needs 20 pixels plus 36
// for each column, so 740 and 775 both give 20 and 776 gives 21. The window needs 10 pixels beside
// the columns, so 729 leaves 19 and 730 holds 20.
TEST(SymbolGrid, ColumnsFollowThePageAndTheWindow)
{
    const struct {
        int pageWidth;
        int windowWidth;
        int columns;
    } cases[] = {
        {20 + 20 * 36, 2000, 20},       // the page holds exactly 20 columns
        {20 + 20 * 36 + 35, 2000, 20},  // a part of a column does not count
        {20 + 21 * 36, 2000, 21},
        {20 + 20 * 36, 20 * 36 + 9, 19},  // 20 columns and 10 pixels are wider than the window
        {20 + 20 * 36, 20 * 36 + 10, 20},
        {10, 10, 1},  // never less than one column
    };
    for (const auto &c : cases) {
        const TSymbolGridSize size = SymbolGridSize(c.pageWidth, c.windowWidth);
        EXPECT_EQ(size.columns, c.columns) << c.pageWidth << " / " << c.windowWidth;
        EXPECT_EQ(size.rows, SymbolGridRows(c.columns));
    }
}

// Numbers start at 1 while columns and rows start at 0. With 21 columns, symbol 1000 has 999
// before it: 47 full rows take 987, which leaves column 12 of row 47.
TEST(SymbolGrid, CellsAreNumberedRowByRow)
{
    const struct {
        int columns;
        int number;
        int column;
        int row;
    } cases[] = {{20, 1, 0, 0},      {20, 20, 19, 0},    {20, 21, 0, 1},    {20, 1000, 19, 49},
                 {21, 1000, 12, 47}, {21, 1001, 13, 47}, {21, 1008, 20, 47}};
    for (const auto &c : cases) {
        const TSymbolCell cell = CellOfSymbol(c.number, c.columns);
        EXPECT_EQ(cell.column, c.column) << c.number;
        EXPECT_EQ(cell.row, c.row) << c.number;
        // SymbolAtCell must undo CellOfSymbol even behind the last symbol, where it answers 1001
        // to 1008 for cells that hold nothing.
        EXPECT_EQ(SymbolAtCell(c.column, c.row, c.columns), c.number);
    }
    // The last row of a 21-column grid has cells numbered 1001 to 1008, so a cell's number has to
    // pass this test before it can be used as a symbol.
    for (int number : {0, 1001, 1008})
        EXPECT_FALSE(IsSelectableSymbol(number)) << number;
    for (int number : {1, 1000})
        EXPECT_TRUE(IsSelectableSymbol(number)) << number;
}

class SymbolRanges : public ResourceTest {
protected:
    QTemporaryDir dir;
};

TEST_F(SymbolRanges, MoveCopiesTheRangeAndKeepsTheSources)
{
    // 1001 records give the numbers 0 to 1000, and a move accepts 1 to 1000 of them.
    TSymbolList library = MarkedLibrary(1001);
    const TSymbolCopyResult result = MoveSymbols(library, TSymbolCopy{10, 12, 100});
    EXPECT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.copied, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(MarkAt(library, 100 + k), 10 + k);
        EXPECT_EQ(MarkAt(library, 10 + k), 10 + k);
    }
    // The neighbours of the destination 100 to 102 would show a range that is one symbol too long
    // or starts too early.
    EXPECT_EQ(MarkAt(library, 99), 99);
    EXPECT_EQ(MarkAt(library, 103), 103);
}

// The copy must behave as if all sources were read before the first write. Copying 10 to 14 onto
// 12 in plain ascending order would overwrite 12 before it is read and leave 10, 11, 10, 11, 10.
// The backward case would go wrong in the same way with a descending copy.
TEST_F(SymbolRanges, OverlappingMovesCopyTheSymbolsAsTheyWereBefore)
{
    const struct {
        TSymbolCopy copy;
        std::vector<int> expected;  // marks of destination, destination + 1, ...
    } cases[] = {
        {{10, 14, 12}, {10, 11, 12, 13, 14}},  // forward, into its own range
        {{12, 16, 10}, {12, 13, 14, 15, 16}},  // backward
        {{10, 14, 10}, {10, 11, 12, 13, 14}},  // onto itself
    };
    for (const auto &c : cases) {
        TSymbolList library = MarkedLibrary(1001);
        ASSERT_TRUE(MoveSymbols(library, c.copy).Ok());
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(MarkAt(library, c.copy.destination + int(k)), c.expected[k])
                << c.copy.first << ".." << c.copy.last << " to " << c.copy.destination;
    }
}

TEST_F(SymbolRanges, NumbersOutsideTheLibraryChangeNothing)
{
    // The cases break the range at one end each: source too low, source too high, destination run
    // ending at 1001, and single destinations below 1, which the message names in the singular.
    const struct {
        TSymbolCopy copy;
        const char *says;
    } cases[] = {
        {{0, 3, 100}, "Symbols 0 to 3 cannot be copied"},
        {{998, 1001, 10}, "Symbols 998 to 1001 cannot be copied"},
        {{5, 7, 999}, "to symbols 999 to 1001: the library holds the symbols 1 to 1000"},
        {{5, 5, 0}, "to symbol 0"},
        {{5, 5, -3}, "to symbol -3"},
    };
    for (const auto &c : cases) {
        TSymbolList library = MarkedLibrary(1001);
        const TSymbolCopyResult result = MoveSymbols(library, c.copy);
        EXPECT_EQ(result.copied, 0);
        EXPECT_TRUE(result.error.contains(QLatin1String(c.says))) << result.error.toStdString();
        // Every record is compared, because a move that checked numbers while copying would
        // already have changed 999 and 1000 in the third case.
        for (int k = 0; k < library.Count(); ++k)
            ASSERT_EQ(MarkAt(library, k), k) << "symbol " << k << " changed by a refused move";
    }
    // A short library offers only its own records.
    TSymbolList shortLibrary = MarkedLibrary(50);
    // Fifty records hold the symbols 1 to 49, so two symbols fit at 48 and 49, and a third would
    // need 50.
    EXPECT_TRUE(MoveSymbols(shortLibrary, TSymbolCopy{1, 2, 48}).Ok());
    EXPECT_FALSE(MoveSymbols(shortLibrary, TSymbolCopy{1, 3, 48}).Ok());
}

// An empty range counts as success with nothing copied, even with a destination of 5000 that a
// real range would be refused for.
TEST_F(SymbolRanges, AFirstNumberAboveTheLastCopiesNothing)
{
    TSymbolList library = MarkedLibrary(1001);
    const TSymbolCopyResult result = MoveSymbols(library, TSymbolCopy{12, 10, 5000});
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.copied, 0);
}

TEST_F(SymbolRanges, ImportCopiesARangeOfAnotherLibraryFile)
{
    // The offset gives this file the marks 2000 to 3000, which the target library never uses, so a
    // mark of 2001 proves that the symbol came from the file.
    const QString other = WriteMarkedLibrary(dir.filePath(QStringLiteral("other.sym")), 1001, 2000);
    TSymbolList library = MarkedLibrary(1001);
    const TSymbolCopyResult result = ImportSymbols(library, other, TSymbolCopy{1, 3, 500});
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.copied, 3);
    EXPECT_EQ(MarkAt(library, 499), 499);
    EXPECT_EQ(MarkAt(library, 500), 2001);
    EXPECT_EQ(MarkAt(library, 501), 2002);
    EXPECT_EQ(MarkAt(library, 502), 2003);
    EXPECT_EQ(MarkAt(library, 503), 503);
}

TEST_F(SymbolRanges, ImportRefusesWhatItCannotCopy)
{
    const QString shortFile = WriteMarkedLibrary(dir.filePath(QStringLiteral("short.sym")), 10, 2000);
    // Fifty bytes are less than one record, so the file exists but yields no symbols.
    const QString empty = WriteTestFile(dir, QStringLiteral("empty.sym"), QByteArray(50, '\0'));
    // Each case fails for another reason: no file, no record, a source range past symbol 9, and a
    // valid source whose nine symbols would end at 1003.
    const struct {
        QString file;
        TSymbolCopy copy;
        const char *says;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.sym")), {1, 3, 500}, "doesn't exist"},
        {empty, {1, 3, 500}, "holds no symbols"},
        {shortFile, {5, 12, 500}, "the source library holds the symbols 1 to 9"},
        {shortFile, {1, 9, 995}, "to symbols 995 to 1003"},
    };
    for (const auto &c : cases) {
        TSymbolList library = MarkedLibrary(1001);
        const TSymbolCopyResult result = ImportSymbols(library, c.file, c.copy);
        EXPECT_EQ(result.copied, 0);
        EXPECT_TRUE(result.error.contains(QLatin1String(c.says))) << result.error.toStdString();
        for (int k = 0; k < library.Count(); ++k)
            ASSERT_EQ(MarkAt(library, k), k);
    }
}

}  // namespace
