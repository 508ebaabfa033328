/*
 * Checks the block operations on a string grid: copy, cut, paste, select all, sort, and deleting
 * or inserting rows. The functions work directly on a TStringGrid without a window, so the tests
 * fill a grid, set its selection or current cell, call one function, and read back the cells, the
 * size and the Modified flag. Row 0 holds the titles and data begins at row 1, which the helpers
 * take into account. Number reading depends on the process-wide local format, so the fixture sets
 * that again before each test.
 */
#include "editor/BaseGridActns.h"

#include "shell/HXStrings.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

class BaseGridActnsTest : public ::testing::Test {
protected:
    // One test switches to a decimal comma; setting the invariant format here keeps that from
    // reaching the tests that run after it.
    void SetUp() override { SetLocalFormatSettings(TFormatSettings::Invariant()); }

    // A grid of cols x rows (title row included) with Modified cleared.
    static std::unique_ptr<TStringGrid> MakeGrid(int cols, int rows)
    {
        auto grid = std::make_unique<TStringGrid>();
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        grid->SetModified(false);
        return grid;
    }
    // The first text goes to row 1, below the titles, so three texts fill rows 1 to 3. The grid
    // must already have those rows.
    static void FillRows(TStringGrid &grid, int col, const QStringList &cells)
    {
        for (int i = 0; i < cells.size(); ++i)
            grid.SetCell(col, i + 1, cells[i]);
    }
    // Both ends are included: first 1 and last 3 give three texts.
    static QStringList ColumnTexts(const TStringGrid &grid, int col, int first, int last)
    {
        QStringList texts;
        for (int r = first; r <= last; ++r)
            texts << grid.Cell(col, r);
        return texts;
    }

    // Supplies the scripted answers to message boxes and records the messages shown, which the
    // paste tests read through home.ui.
    ScriptedHome home;
};

TEST_F(BaseGridActnsTest, CopyGivesTabSeparatedLinesEachEndingInCrLf)
{
    auto grid = MakeGrid(4, 4);
    // "1,234" reads as a number in the invariant format and is copied without its thousands
    // separator, as "1234". "a,b" in the next column is no number and keeps its comma.
    FillRows(*grid, 1, {QStringLiteral("a"), QStringLiteral("1,234"), QStringLiteral("x")});
    FillRows(*grid, 2, {QStringLiteral("b"), QStringLiteral("a,b"), QString()});
    grid->SetSelection({1, 1, 2, 3});
    // The empty cell in the last row still gets its tab, so "x" is followed by a tab and the line
    // end, and the block keeps its two columns. Copying must leave Modified alone.
    EXPECT_EQ(CopyBlock(*grid),
              QStringLiteral("a\tb") + CRLF + QStringLiteral("1234\ta,b") + CRLF + QStringLiteral("x\t") + CRLF);
    EXPECT_FALSE(grid->Modified());

    // Setting the current cell shrinks the selection to that cell, so just its text is copied,
    // still with a line end.
    grid->SetCurrent({1, 1});
    EXPECT_EQ(CopyBlock(*grid), QStringLiteral("a") + CRLF);
}

TEST_F(BaseGridActnsTest, CutCopiesThenEmptiesTheSelection)
{
    auto grid = MakeGrid(3, 3);
    FillRows(*grid, 1, {QStringLiteral("5"), QStringLiteral("6")});
    grid->SetSelection({1, 1, 1, 2});
    // The returned text is what the cells held before they were emptied, so copying has to come
    // first.
    EXPECT_EQ(CutBlock(*grid), QStringLiteral("5") + CRLF + QStringLiteral("6") + CRLF);
    EXPECT_EQ(ColumnTexts(*grid, 1, 1, 2), (QStringList{QString(), QString()}));
    EXPECT_TRUE(grid->Modified());
}

TEST_F(BaseGridActnsTest, SingleValuesGoIntoTheCellOrEverySelectedCell)
{
    auto grid = MakeGrid(4, 5);
    grid->SetCurrent({1, 1});
    // The leading blanks and the closing line end are dropped; a single value with a line end must
    // not be taken for a block of two lines.
    EXPECT_TRUE(Paste(*grid, QStringLiteral("  x") + CRLF));
    EXPECT_EQ(grid->Cell(1, 1), QStringLiteral("x"));
    EXPECT_TRUE(grid->Modified());

    // The selection covers columns 1 to 3 and rows 2 to 3, so one pasted value fills six cells.
    grid->SetSelection({1, 2, 3, 3});
    Paste(*grid, QStringLiteral("5"));
    for (int c = 1; c <= 3; ++c)
        for (int r = 2; r <= 3; ++r)
            EXPECT_EQ(grid->Cell(c, r), QStringLiteral("5")) << c << "," << r;

    // An empty text is refused with false and must not mark the grid as changed, so the flag left
    // by the earlier pastes is cleared first.
    grid->SetModified(false);
    EXPECT_FALSE(Paste(*grid, QString()));
    EXPECT_FALSE(grid->Modified());
}

TEST_F(BaseGridActnsTest, BlockGrowsTheGridByRowsAndColumns)
{
    auto grid = MakeGrid(3, 10);
    // Three lines starting at row 9 need rows 9 to 11, but the grid has 10 rows. It grows by a
    // hundred, to 110, not by the two rows missing. Four values starting at column 1 reach column
    // 4, which makes 5 columns.
    grid->SetCurrent({1, 9});
    // The third line has an empty value between "f" and "g", so "g" must land in column 3 and not
    // move left.
    Paste(*grid, QStringLiteral("a\tb\tc\td") + CRLF + QStringLiteral("e") + CRLF + QStringLiteral("f\t\tg\t") + CRLF);
    EXPECT_EQ(grid->RowCount(), 110);
    EXPECT_EQ(grid->ColCount(), 5) << "a block wider than the grid widens it";
    EXPECT_EQ(grid->Cell(4, 9), QStringLiteral("d"));
    EXPECT_EQ(grid->Cell(1, 10), QStringLiteral("e"));
    EXPECT_EQ(grid->Cell(3, 11), QStringLiteral("g"));
    EXPECT_TRUE(home.ui.messages().isEmpty());
}

TEST_F(BaseGridActnsTest, ValuesPastTwoHundredColumnsAreCutWithOneMessage)
{
    auto grid = MakeGrid(3, 5);
    QStringList wide;
    // Starting at column 0, the values 0 to 199 fit and 200 to 204 are dropped, so the last column
    // holds "199".
    for (int i = 0; i < 205; ++i)
        wide << QString::number(i);
    // One answer is queued although both pasted lines are too wide: the message must come once for
    // the paste, not once for each line.
    home.ui.reply(mrOk);
    grid->SetCurrent({0, 1});
    Paste(*grid, wide.join(u'\t') + CRLF + wide.join(u'\t') + CRLF);
    EXPECT_EQ(grid->ColCount(), MaxGridColumns);
    EXPECT_EQ(grid->Cell(199, 1), QStringLiteral("199"));
    EXPECT_EQ(grid->Cell(199, 2), QStringLiteral("199"));
    EXPECT_EQ(home.ui.messages(), QStringList{QStringLiteral("This program can only read up to 200 data columns.")});
}

TEST_F(BaseGridActnsTest, LinesEndingInLineFeedsAloneArePastedAsLines)
{
    auto grid = MakeGrid(3, 5);
    grid->SetCurrent({1, 1});
    // Texts copied elsewhere may end their lines without a carriage return; the two values must
    // still go into two rows.
    Paste(*grid, QStringLiteral("1\n2\n"));
    EXPECT_EQ(ColumnTexts(*grid, 1, 1, 2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(BaseGridActnsTest, TheEditActionEscapesForeignMarkupAndTheGridPasteDoesNot)
{
    // Unknown tags are escaped under the EditAction rules so that they show as plain text, while a
    // known one such as bold stays markup. The Grid rules store the text as it comes.
    struct Case {
        TPasteRules rules;
        QString pasted;
        QString stored;
    };
    const Case cases[] = {
        {TPasteRules::EditAction, QStringLiteral("<q>x</q>"), QStringLiteral("&lt;q&gt;x&lt;/q&gt;")},
        {TPasteRules::EditAction, QStringLiteral("<b>x</b>"), QStringLiteral("<b>x</b>")},
        {TPasteRules::Grid, QStringLiteral("<q>x</q>"), QStringLiteral("<q>x</q>")},
    };
    for (const Case &c : cases) {
        auto grid = MakeGrid(3, 4);
        grid->SetCurrent({1, 1});
        Paste(*grid, c.pasted, c.rules);
        EXPECT_EQ(grid->Cell(1, 1), c.stored) << c.pasted.toStdString();
    }
}

TEST_F(BaseGridActnsTest, TheEditActionGrowsTheGridToThePastedLinesFirst)
{
    auto grid = MakeGrid(2, 3);
    // The paste starts at the last of three rows, so without growth there would be room for one of
    // the three lines.
    grid->SetCurrent({0, 2});
    Paste(*grid, QStringLiteral("a") + CRLF + QStringLiteral("b") + CRLF + QStringLiteral("c") + CRLF,
          TPasteRules::EditAction);
    // The selection's top row, the line ends of the trimmed text, and two more.
    EXPECT_EQ(grid->RowCount(), 2 + 2 + 2);
    EXPECT_EQ(ColumnTexts(*grid, 0, 2, 4),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(BaseGridActnsTest, SelectAllLeavesOutTheFirstDataColumnAndTheActionDoesNot)
{
    auto grid = MakeGrid(4, 6);
    SelectAll(*grid);
    // The rectangle reads left, top, right, bottom. Both variants leave out title row 0; they
    // differ in whether column 0 is part of the selection.
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 5}));
    SelectAllCells(*grid);
    EXPECT_EQ(grid->Selection(), (TGridRect{0, 1, 3, 5}));
}

TEST_F(BaseGridActnsTest, SortsNumbersWithNonNumbersLastInBothDirections)
{
    const QStringList cells = {QStringLiteral("10"), QString(), QStringLiteral("2"), QStringLiteral("abc")};
    for (bool ascending : {true, false}) {
        auto grid = MakeGrid(2, 5);
        FillRows(*grid, 0, cells);
        // A sort key holds the column, the direction (true for ascending) and whether to compare
        // as numbers. Then come the first and last row to sort, both included, and whether fixed
        // columns move along.
        SortRows(*grid, {{0, ascending, true}}, 1, 4, false);
        const QStringList sorted = ColumnTexts(*grid, 0, 1, 4);
        const QStringList numbers = ascending ? QStringList{QStringLiteral("2"), QStringLiteral("10")}
                                              : QStringList{QStringLiteral("10"), QStringLiteral("2")};
        EXPECT_EQ(sorted.mid(0, 2), numbers) << ascending;
        // The empty cell and "abc" must both come after the numbers, but their order between
        // themselves is left open.
        EXPECT_TRUE(sorted.mid(2).contains(QString()) && sorted.mid(2).contains(QStringLiteral("abc")));
    }
}

TEST_F(BaseGridActnsTest, SortsTextsByUpperCaseWithEmptyCellsFirstInBothDirections)
{
    struct Case {
        bool ascending;
        QStringList expected;
    };
    // Reversing the direction swaps "A" and "b" but leaves the empty cell on top, so the
    // descending result is not simply the ascending one turned round.
    for (const Case &c : {Case{true, {QString(), QStringLiteral("A"), QStringLiteral("b")}},
                          Case{false, {QString(), QStringLiteral("b"), QStringLiteral("A")}}}) {
        auto grid = MakeGrid(1, 4);
        FillRows(*grid, 0, {QStringLiteral("b"), QString(), QStringLiteral("A")});
        SortRows(*grid, {{0, c.ascending, false}}, 1, 3, false);
        EXPECT_EQ(ColumnTexts(*grid, 0, 1, 3), c.expected) << c.ascending;
    }
}

TEST_F(BaseGridActnsTest, LaterKeysDecideBetweenRowsEqualInEarlierOnes)
{
    auto grid = MakeGrid(3, 6);
    FillRows(*grid, 1,
             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")});
    FillRows(*grid, 2,
             {QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b")});
    // Column 1 is sorted downwards, then column 2 upwards among equal values. The rows 1c, 2b, 1a,
    // 2a, 1b become 2a, 2b, 1a, 1b, 1c. Both columns are checked, since whole rows have to move
    // and not just the key cells.
    SortRows(*grid, {{1, false, true}, {2, true, false}}, 1, 5, false);
    EXPECT_EQ(ColumnTexts(*grid, 1, 1, 5), (QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"),
                                                        QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(ColumnTexts(*grid, 2, 1, 5), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"),
                                                        QStringLiteral("b"), QStringLiteral("c")}));
}

TEST_F(BaseGridActnsTest, FixedColumnsMoveWithTheirRowsOnlyWhenAsked)
{
    for (bool inclFixed : {false, true}) {
        auto grid = MakeGrid(2, 4);
        grid->SetFixedCols(1);
        FillRows(*grid, 0, {QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3")});
        FillRows(*grid, 1, {QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2")});
        // Sorting column 1 turns 3, 1, 2 into 1, 2, 3. With the fixed column included its names
        // follow their numbers as n2, n3, n1; without it they stay in place, as row labels should.
        SortRows(*grid, {{1, true, true}}, 1, 3, inclFixed);
        const QStringList names = inclFixed
                                      ? QStringList{QStringLiteral("n2"), QStringLiteral("n3"), QStringLiteral("n1")}
                                      : QStringList{QStringLiteral("n1"), QStringLiteral("n2"), QStringLiteral("n3")};
        EXPECT_EQ(ColumnTexts(*grid, 0, 1, 3), names) << inclFixed;
    }
}

TEST_F(BaseGridActnsTest, NumbersInADecimalCommaFormatSortByTheirValue)
{
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    SetLocalFormatSettings(comma);
    auto grid = MakeGrid(1, 5);
    // In this format "1.234,5" is 1234.5 and "2,75" is 2.75. "2.5" must still count as 2.5: were
    // its point dropped as a thousands separator, it would be 25 and sort after 3.
    FillRows(*grid, 0, {QStringLiteral("1.234,5"), QStringLiteral("3"), QStringLiteral("2.5"), QStringLiteral("2,75")});
    SortRows(*grid, {{0, true, true}}, 1, 4, false);
    EXPECT_EQ(ColumnTexts(*grid, 0, 1, 4), (QStringList{QStringLiteral("2.5"), QStringLiteral("2,75"),
                                                        QStringLiteral("3"), QStringLiteral("1.234,5")}));
}

TEST_F(BaseGridActnsTest, RowsAreDeletedAndInsertedAndTheTitleRowStays)
{
    auto grid = MakeGrid(1, 6);
    grid->SetCell(0, 0, QStringLiteral("Depth"));
    FillRows(*grid, 0,
             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    // The two numbers are the first and last row to delete, both included, so the rows holding "2"
    // and "3" go.
    DeleteRows(*grid, 2, 3);
    EXPECT_EQ(ColumnTexts(*grid, 0, 0, grid->RowCount() - 1),
              (QStringList{QStringLiteral("Depth"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_TRUE(grid->Modified());

    // Here the second number is a count: two empty rows are put in at row 2, pushing "4" and "5"
    // down.
    InsertRows(*grid, 2, 2);
    EXPECT_EQ(ColumnTexts(*grid, 0, 0, grid->RowCount() - 1),
              (QStringList{QStringLiteral("Depth"), QStringLiteral("1"), QString(), QString(), QStringLiteral("4"),
                           QStringLiteral("5")}));

    // Deleting all data rows leaves one empty row below the titles, so the grid does not shrink to
    // its title row alone.
    DeleteRows(*grid, 1, grid->RowCount() - 1);
    EXPECT_EQ(ColumnTexts(*grid, 0, 0, grid->RowCount() - 1), (QStringList{QStringLiteral("Depth"), QString()}));
}

}  // namespace
