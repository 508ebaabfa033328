/*
 * Exercises the string grid's own rules: the kinds of its columns, growth at the last row or
 * column, edits, toggling, notices to an observer and the reordering of rows. MakeGrid gives each
 * test a grid of known size with a clear Modified flag, so a flag seen later comes from the calls
 * in that test. That flag also governs OnModified, which is raised when the flag becomes set and
 * not for every change. Cells are addressed as column, then row, and blocks as left, top, right,
 * bottom.
 */
#include "editor/StringGrid.h"

#include <gtest/gtest.h>

namespace {

// A grid of the given size with Modified cleared.
std::unique_ptr<TStringGrid> MakeGrid(int cols, int rows)
{
    auto grid = std::make_unique<TStringGrid>();
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    // Has to come last, because setting the sizes marks the grid as modified.
    grid->SetModified(false);
    return grid;
}

// Keeps a copy of each finished change, so a test can examine them after the call. Announcements
// made before a change are ignored.
struct CountingObserver : TStringGridObserver {
    std::vector<TGridChange> changes;
    void GridAboutToChange(const TGridChange &) override {}
    void GridChanged(const TGridChange &change) override { changes.push_back(change); }
};

}  // namespace

TEST(StringGridKinds, UnsetKindsReadAsStringAndBadIndexRaises)
{
    auto grid = MakeGrid(2, 3);
    // Columns 2, 7 and -1 do not exist in this grid. Reading their kind is harmless and gives
    // ctString, while setting it raises.
    for (int col : {0, 1, 2, 7, -1})
        EXPECT_EQ(grid->GetColTypes(col), ctString) << col;
    grid->SetColTypes(1, ctNumber);
    EXPECT_THROW(grid->SetColTypes(3, ctColor), EInvalidGridOperation);
    // With two columns the last valid index is 1, so 2 is the first one refused. The failed calls
    // leave the kinds already set untouched.
    EXPECT_THROW(grid->SetColTypes(2, ctColor), EInvalidGridOperation);
    EXPECT_EQ(grid->GetColTypes(1), ctNumber);
    EXPECT_EQ(grid->GetColTypes(0), ctString);
}

TEST(StringGridKinds, SizeChangesKeepKindsAndMarkModified)
{
    auto grid = MakeGrid(2, 3);
    grid->SetColTypes(1, ctDate);
    int raised = 0;
    grid->OnModified = [&](TStringGrid &) { ++raised; };

    grid->SetColCount(4);
    EXPECT_EQ(grid->GetColTypes(1), ctDate);
    EXPECT_EQ(grid->GetColTypes(3), ctString);
    EXPECT_TRUE(grid->Modified());
    EXPECT_EQ(raised, 1);

    // A column that goes and comes back keeps the kind it had.
    grid->SetColCount(1);
    grid->SetColCount(3);
    EXPECT_EQ(grid->GetColTypes(1), ctDate);

    // Cleared again, so that the mark checked next can only come from the new row count.
    grid->SetModified(false);
    grid->SetRowCount(10);
    EXPECT_TRUE(grid->Modified()) << "a change of the row count alone marks the grid";
}

TEST(StringGridMoves, AutoRowAddAppendsExactlyOneRowAndKeepsTheSelection)
{
    auto grid = MakeGrid(3, 5);
    grid->AutoRowAdd = true;
    // Row 3 of five is not the last, so selecting it adds nothing. Row 4 is the last and makes the
    // grid grow to six rows.
    grid->SetCurrent({1, 3});
    grid->SelectCell(1, 3);
    EXPECT_EQ(grid->RowCount(), 5) << "not the last row";
    grid->SetCurrent({1, 4});
    grid->SelectCell(1, 4);
    EXPECT_EQ(grid->RowCount(), 6);
    // The selection stays on the cell chosen and does not follow to the new row 5.
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 4, 1, 4}));
    EXPECT_TRUE(grid->Modified());

    grid->AutoRowAdd = false;
    grid->SelectCell(1, 5);
    EXPECT_EQ(grid->RowCount(), 6);
}

TEST(StringGridMoves, AutoColAddStopsAtTheColumnLimit)
{
    // Selecting the last column adds one, up to MaxGridColumns. The cases lie well below the
    // limit, one below it and exactly on it, where nothing may be added.
    struct Case {
        int cols;
        int expected;
    };
    for (const Case c : {Case{3, 4}, Case{MaxGridColumns - 1, MaxGridColumns}, Case{MaxGridColumns, MaxGridColumns}}) {
        auto grid = MakeGrid(c.cols, 3);
        grid->AutoColAdd = true;
        grid->SelectCell(c.cols - 1, 1);
        EXPECT_EQ(grid->ColCount(), c.expected) << c.cols;
    }
}

TEST(StringGridEditing, EditTextMarksModifiedOnlyOnARealChange)
{
    auto grid = MakeGrid(2, 3);
    // Setting a cell from code does not mark the grid, as the first check of the flag shows. Only
    // text entered through SetEditText does, and only if it differs from what is there.
    grid->SetCell(1, 1, QStringLiteral("12"));
    int raised = 0;
    grid->OnModified = [&](TStringGrid &) { ++raised; };
    grid->SetEditText(1, 1, QStringLiteral("12"));
    EXPECT_FALSE(grid->Modified());
    grid->SetEditText(1, 1, QStringLiteral("13"));
    EXPECT_TRUE(grid->Modified());
    EXPECT_EQ(grid->Cell(1, 1), QStringLiteral("13"));
    grid->SetEditText(1, 1, QStringLiteral("14"));
    EXPECT_EQ(raised, 1) << "OnModified is raised when the flag changes, not per edit";
}

TEST(StringGridEditing, ToggleTurnsOneIntoZeroAndAnythingElseIntoOne)
{
    auto grid = MakeGrid(1, 5);
    // Only the exact text "1" counts as on. Empty, "0" and "yes" all turn into "1", so toggling
    // twice does not bring back an empty cell or a text.
    const QStringList before = {QString(), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("yes")};
    const QStringList after = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1")};
    for (int i = 0; i < before.size(); ++i)
        grid->SetCell(0, i + 1, before[i]);
    grid->ToggleBooleans({0, 1, 0, 4});
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(grid->Cell(0, i + 1), after[i]) << before[i].toStdString();
    EXPECT_TRUE(grid->Modified());
}

TEST(StringGridNotices, UpdatesGatherCellChangesIntoOneNotice)
{
    auto grid = MakeGrid(3, 10);
    CountingObserver observer;
    grid->SetObserver(&observer);
    {
        // Holds back the notices until the end of this block, where its destructor lets the
        // gathered one out.
        TGridUpdate update(*grid);
        grid->SetCell(0, 2, QStringLiteral("a"));
        grid->SetCell(2, 7, QStringLiteral("b"));
        EXPECT_TRUE(observer.changes.empty());
    }
    ASSERT_EQ(observer.changes.size(), 1u);
    EXPECT_EQ(observer.changes[0].Kind, TGridChangeKind::Cells);
    // The block is the smallest rectangle around both cells, so it also covers cells that did not
    // change.
    EXPECT_EQ(observer.changes[0].Block, (TGridRect{0, 2, 2, 7}));
    // The observer was declared after the grid and is destroyed before it, so the grid must let go
    // of the pointer first.
    grid->SetObserver(nullptr);
}

TEST(StringGridRows, PermuteKeepsColumnsBeforeTheFirstInPlace)
{
    auto grid = MakeGrid(2, 4);
    for (int r = 1; r < 4; ++r) {
        grid->SetCell(0, r, QString::number(r));
        grid->SetCell(1, r, QString(QChar(u'a' + r)));
    }
    // Each number is the old row that moves into the next place: row 1 takes old row 3 with "d",
    // row 2 takes "b" and row 3 takes "c". Column 0 stays as it was, so its numbers no longer
    // belong to the same letters.
    grid->PermuteRows(1, {3, 1, 2}, 1);
    EXPECT_EQ(grid->Cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->Cell(1, 1), QStringLiteral("d"));
    EXPECT_EQ(grid->Cell(1, 2), QStringLiteral("b"));
    EXPECT_EQ(grid->Cell(1, 3), QStringLiteral("c"));
}
