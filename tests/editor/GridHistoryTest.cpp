// The undo history of a data page's grids, without a window: each kind of
// change a user's action makes is one step that Undo takes back exactly and
// Redo makes again; steps go many levels deep; the page is unmodified exactly
// when undoing has brought it back to what was loaded or saved; changes the
// history cannot take back forget it instead of letting a step replay onto
// cells that moved.

#include "editor/GridHistory.h"

#include "data/DataLists.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/BaseGridActns.h"
#include "editor/ColumnTools.h"
#include "editor/DataEditorDoc.h"
#include "editor/DataPages.h"
#include "editor/Resample.h"
#include "editor/StringGrid.h"
#include "shell/HXStrings.h"
#include "support/GridTable.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a user sees of a grid: its texts and its column kinds.
struct TSnapshot {
    TGridRows Rows;
    std::vector<TColType> Kinds;
    bool operator==(const TSnapshot &) const = default;
};

// Kinds are read per column beside the cell texts, so a step that restores the texts but leaves a
// column with the wrong kind still compares unequal.
TSnapshot Snap(const TStringGrid &grid)
{
    TSnapshot snap{GridRows(grid), {}};
    for (int c = 0; c < grid.ColCount(); ++c)
        snap.Kinds.push_back(grid.GetColTypes(c));
    return snap;
}

// GoogleTest finds this overload by argument-dependent lookup and uses it when a comparison of
// snapshots fails. Column kinds are not printed, so two snapshots that look identical in a failure
// message differ in Kinds.
void PrintTo(const TSnapshot &snap, std::ostream *os)
{
    for (const QStringList &row : snap.Rows)
        *os << row.join(QStringLiteral(" | ")).toStdString() << "\n";
}

// Row 0 holds the headings and rows 1 to 4 the data. The actions below address these cells by
// fixed column and row, so a change of size or order here changes what they hit. The "x" puts a
// text that is no number into a number column.
const TGridRows Table = {Texts({"Depth", "A", "Flag"}), Texts({"1", "10", "0"}), Texts({"2", "x", "1"}),
                         Texts({"3", "6", "0"}), Texts({"4", "8", "1"})};

class GridHistoryTest : public ::testing::Test {
protected:
    GridHistoryTest()
    {
        // A fixed number format keeps the texts the actions produce independent of the machine's
        // locale.
        SetLocalFormatSettings(TFormatSettings::Invariant());
        grid->SetColTypes(0, ctNumber);
        grid->SetColTypes(1, ctNumber);
        grid->SetColTypes(2, ctBoolean);
        // Attaching comes after the column kinds are set, so they belong to the starting state
        // that undoing returns to.
        history.Attach(*grid);
    }

    // One user action: whatever it changes is one step.
    void Act(const std::function<void(TStringGrid &)> &action)
    {
        // The step stays open until this function returns, so everything the action does to the
        // grid falls inside it, however many cells or columns it touches.
        const TGridUserStep step(&history);
        action(*grid);
    }

    ScriptedHome home;
    std::unique_ptr<TStringGrid> grid = GridOf(Table);
    // Declared after the grid and so destroyed before it; AGridThatGoesForgetsTheSteps covers the
    // opposite order.
    TGridHistory history;
};

struct ActionCase {
    const char *name;
    std::function<void(TStringGrid &)> action;
};

// Two tests share this list. One gives each entry a fresh table, the other runs the entries in
// this order on a single grid, so an entry must also work on what the earlier ones left. Both take
// one Undo per entry, so an entry has to change the grid. The entries that remove columns stand
// last, because earlier ones need columns 0 to 2.
const ActionCase Actions[] = {
    {"typing a value", [](TStringGrid &g) { g.SetEditText(1, 2, QStringLiteral("7")); }},
    {"pasting a block",
     [](TStringGrid &g) {
         g.SetCurrent({1, 1});
         Paste(g, QStringLiteral("5\t1\n6\t0\n"));
     }},
    {"pasting past the last row",
     [](TStringGrid &g) {
         // Three pasted lines starting at row 4 aim at rows 4, 5 and 6, while the fresh table ends
         // at row 4.
         g.SetCurrent({0, 4});
         Paste(g, QStringLiteral("4\t1\n5\t2\n6\t3\n"), TPasteRules::EditAction);
     }},
    {"cutting",
     [](TStringGrid &g) {
         g.SetSelection({0, 2, 1, 3});
         CutBlock(g);
     }},
    {"deleting",
     [](TStringGrid &g) {
         g.SetSelection({1, 1, 2, 4});
         DeleteBlock(g);
     }},
    {"ticking booleans",
     [](TStringGrid &g) {
         g.ToggleBooleans({2, 1, 2, 3});
     }},
    {"column math",
     [](TStringGrid &g) {
         ColumnMath(g, TColumnMath{1, moMultiply, -1, 2.5, 1, 1});
     }},
    {"filling depths",
     [](TStringGrid &g) {
         g.SetCurrent({0, 1});
         FillDepth(g, false, TDepthFill{0, 10, 2, 1});
     }},
    {"filtering",
     [](TStringGrid &g) {
         FilterColumn(g, 1, {true, 7, QStringLiteral("low")}, {});
     }},
    {"smoothing", [](TStringGrid &g) { SmoothColumn(g, 0, 1, 1, 2); }},
    {"resampling",
     [](TStringGrid &g) {
         ResampleData(g, false, TResampleChoice{1, 0.5, 2, rmInterpolate});
     }},
    {"sorting",
     [](TStringGrid &g) {
         SortRows(g, {TSortCol{0, false, true}}, 1, 4, true);
     }},
    {"inserting rows", [](TStringGrid &g) { InsertRows(g, 2, 2); }},
    {"deleting rows", [](TStringGrid &g) { DeleteRows(g, 1, 2); }},
    {"adding a column",
     [](TStringGrid &g) {
         // Column count, kind and heading change in three calls, yet one Undo has to take back all
         // three.
         g.SetColCount(4);
         g.SetColTypes(3, ctNumber);
         g.SetCell(3, 0, QStringLiteral("B"));
     }},
    {"deleting a column", [](TStringGrid &g) { g.DeleteColumn(1); }},
    {"cutting columns off", [](TStringGrid &g) { g.SetColCount(1); }},
};

TEST_F(GridHistoryTest, EachActionIsOneStepUndoneAndRedoneExactly)
{
    for (const ActionCase &c : Actions) {
        SCOPED_TRACE(c.name);
        // The new table replaces the grid the history was attached to, so the kinds must be set
        // and the history attached again. The previous round ended with an undone step, which must
        // not leak into this one.
        grid = GridOf(Table);
        grid->SetColTypes(0, ctNumber);
        grid->SetColTypes(1, ctNumber);
        grid->SetColTypes(2, ctBoolean);
        history.Attach(*grid);
        const TSnapshot before = Snap(*grid);
        Act(c.action);
        const TSnapshot after = Snap(*grid);
        // Without this check an action that changed nothing would satisfy the snapshot comparisons
        // below without testing them.
        ASSERT_NE(after, before);
        ASSERT_TRUE(history.CanUndo());

        history.Undo();
        EXPECT_EQ(Snap(*grid), before);
        // Shows that the action was a single step: had it been recorded as two, one would still be
        // waiting here.
        EXPECT_FALSE(history.CanUndo());
        history.Redo();
        EXPECT_EQ(Snap(*grid), after);
        // A second Undo proves that Redo put a complete step back, not just the right cells.
        history.Undo();
        EXPECT_EQ(Snap(*grid), before);
    }
}

TEST_F(GridHistoryTest, StepsGoManyLevelsDeepBothWays)
{
    // states[0] is the starting table and states[i] the grid after Actions[i - 1], which is why
    // the messages below name Actions[i - 1].
    std::vector<TSnapshot> states{Snap(*grid)};
    for (const ActionCase &c : Actions) {
        Act(c.action);
        states.push_back(Snap(*grid));
    }
    // Counting stops at 1, so i - 1 never wraps below zero. The assertion ends the test at the
    // first mismatch, since further undos would start from a wrong grid.
    for (size_t i = states.size() - 1; i > 0; --i) {
        history.Undo();
        ASSERT_EQ(Snap(*grid), states[i - 1]) << "undoing " << Actions[i - 1].name;
    }
    EXPECT_FALSE(history.CanUndo());
    for (size_t i = 1; i < states.size(); ++i) {
        history.Redo();
        ASSERT_EQ(Snap(*grid), states[i]) << "redoing " << Actions[i - 1].name;
    }
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(GridHistoryTest, ANewActionAfterUndoDropsWhatCouldBeRedone)
{
    Act([](TStringGrid &g) { g.SetEditText(1, 1, QStringLiteral("11")); });
    history.Undo();
    Act([](TStringGrid &g) { g.SetEditText(1, 3, QStringLiteral("33")); });
    EXPECT_FALSE(history.CanRedo());
    // Takes back the "33". The "11" was already undone and dropped, so both cells show their table
    // texts afterwards.
    history.Undo();
    EXPECT_EQ(grid->Cell(1, 1), "10");
    EXPECT_EQ(grid->Cell(1, 3), "6");
}

TEST_F(GridHistoryTest, MovingPastTheLastRowKeepsTheStepsThatCameBefore)
{
    grid->AutoRowAdd = true;
    Act([](TStringGrid &g) { g.SetEditText(1, 4, QStringLiteral("9")); });
    // The table has 5 rows with its heading, so 6 means one was added. This happens outside a
    // step, but a row appended at the bottom moves no existing cell, and the recorded edit of row
    // 4 still fits.
    grid->SelectCell(1, grid->RowCount() - 1);  // the user moves into the last row: one more row
    ASSERT_EQ(grid->RowCount(), 6);
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(grid->Cell(1, 4), "8");
}

TEST_F(GridHistoryTest, AChangeOutsideAnyActionForgetsTheSteps)
{
    Act([](TStringGrid &g) { g.SetEditText(1, 4, QStringLiteral("9")); });
    // Removing row 1 shifts the typed "9" from row 4 to row 3. Replaying the step would aim at row
    // 4, which no longer exists.
    grid->DeleteRow(1);  // the cell the step names is no longer where it was
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(grid->Cell(1, 3), "9");
}

TEST_F(GridHistoryTest, AGridThatGoesForgetsTheSteps)
{
    Act([](TStringGrid &g) { g.SetEditText(1, 4, QStringLiteral("9")); });
    // The history outlives the grid here and must answer CanUndo without reaching into it.
    grid.reset();
    EXPECT_FALSE(history.CanUndo());
}

// ---------------------------------------------------------------------------
// The page's modified state follows the history
// ---------------------------------------------------------------------------

class DocumentHistoryTest : public ::testing::Test {
protected:
    // Loads three points with depths 1, 2, 3 and values 10, 20, 30, so grid row i holds point i.
    // The list reference is used before the data moves into the document, and LoadEditor runs once
    // the document has it.
    DocumentHistoryTest()
    {
        auto data = std::make_unique<TQDDataModule>();
        TBaseDataList &points = *data->AddNewList(QStringLiteral("Gamma"), QString(), qdPoint);
        for (int i = 1; i <= 3; ++i) {
            auto item = std::make_unique<TPointData>();
            item->Depth.USSetValue(QString::number(i));
            item->Value.USSetValue(QString::number(10 * i));
            points.AddData(std::move(item));
        }
        doc.SetQdData(std::move(data));
        doc.LoadEditor();
    }
    TStringGrid &Grid() { return pages.PageGrid(0); }
    void Type(int col, int row, const QString &text)
    {
        // Uses the document's own history, the one doc.Undo and the modified state work with.
        const TGridUserStep step(&doc.History());
        Grid().SetEditText(col, row, text);
    }

    ScriptedHome home;
    TGridPages pages;
    // The document is built on pages, which therefore must be declared first and outlive it.
    TDataEditorDoc doc{pages, {}};
};

TEST_F(DocumentHistoryTest, UndoingBackToTheLoadedStateLeavesThePageUnmodified)
{
    ASSERT_FALSE(doc.Modified());
    ASSERT_FALSE(doc.History().CanUndo());
    Type(1, 1, QStringLiteral("11"));
    Type(1, 2, QStringLiteral("22"));
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    // One of the two edits is still in place, so a single Undo is not enough to reach the loaded
    // state.
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(doc.ModifiedPageName().isEmpty());
    doc.Redo();
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.ModifiedPageName(), pages.PageCaption(0));
}

TEST_F(DocumentHistoryTest, TheSavedStateIsTheNewCleanOne)
{
    Type(1, 1, QStringLiteral("11"));
    doc.SaveEditor();  // as a save does before it writes
    // Moves the clean point to the state with one edit made. That edit stays undoable, so the
    // history now reaches to both sides of the clean point.
    doc.SetModified(false);
    Type(1, 2, QStringLiteral("22"));
    doc.Undo();
    EXPECT_FALSE(doc.Modified());
    doc.Undo();
    // The grid shows the loaded "10" again, but the saved state has "11", so the page counts as
    // modified.
    EXPECT_TRUE(doc.Modified());  // before the save
    EXPECT_EQ(Grid().Cell(1, 1), "10");
}

TEST_F(DocumentHistoryTest, AChangeTheHistoryDoesNotHoldKeepsThePageModified)
{
    Type(1, 1, QStringLiteral("11"));
    // Set directly on the document and not as a grid step, so Undo takes back the typed "11" and
    // leaves this change standing.
    doc.SetBhValue(bfEasting, 12.5);
    doc.Undo();
    EXPECT_EQ(Grid().Cell(1, 1), "10");
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.ModifiedPageName(), "BH Info");
}

TEST_F(DocumentHistoryTest, ANewPageForgetsTheSteps)
{
    Type(1, 1, QStringLiteral("11"));
    doc.AddNewSheet(QStringLiteral("Density"), qdPoint);
    EXPECT_FALSE(doc.History().CanUndo());
    // With the steps gone, no Undo can lead back to the loaded state, so the modified state has to
    // stay.
    EXPECT_TRUE(doc.Modified());
}

}  // namespace
