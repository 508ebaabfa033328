// Undo and Redo in the data editor, as a user meets them: every change made
// through the page's controls (typing, paste, cut, delete, the column tools,
// rows inserted or deleted) is taken back by Ctrl+Z or Edit > Undo, one step
// per action, and made again by Ctrl+Shift+Z or Edit > Redo; the page is
// unmodified again when undoing reaches what was loaded.

#include "editor/ui/DataEditor.h"

#include "shell/ui/DialogEdits.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/BaseGridModel.h"
#include "editor/ui/ColumnToolDlgs.h"
#include "editor/ui/ResampleDlg.h"
#include "editor/ui/RowDateDlgs.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"
#include "support/GridTable.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// Clicks the dialog's own btnOk, so that its OK handler runs, and returns the result that handler
// left rather than assuming acceptance. The dialog must have a push button of that name.
int ClickOk(QDialog &dialog)
{
    dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    return dialog.result();
}

// The user types the first row and the count into the rows dialog and presses OK.
DialogRunner AnswerRows(int start, int count)
{
    // Start and count are captured by value because the runner is called later, when the action
    // opens its dialog. The cast is to a reference, so a dialog of another type throws
    // std::bad_cast instead of being answered wrongly.
    return [start, count](QDialog &dialog) {
        auto &rows = dynamic_cast<TdlgGetRowsCnt &>(dialog);
        rows.edtStartRow()->setValue(start);
        rows.edtRowCnt()->setValue(count);
        // The result is handed back directly; unlike Answer, this runner clicks no button.
        return int(QDialog::Accepted);
    };
}

// The user's answer to the one dialog the action opens.
template <class Dialog>
DialogRunner Answer(std::function<void(Dialog &)> fill)
{
    return [fill](QDialog &dialog) {
        // Shown before it is filled, so anything the dialog sets up on showing cannot overwrite
        // the values that fill enters.
        dialog.show();
        fill(dynamic_cast<Dialog &>(dialog));
        return ClickOk(dialog);
    };
}

// Each test gets a fresh page with one sheet of eight data rows. The members are public because
// the lambdas in Actions, which stand outside the class, drive the page through them.
class DataEditorUndoTest : public ::testing::Test {
public:
    DataEditorUndoTest()
    {
        // Set before the page exists, so that text such as 2.9 or 4321.5 does not depend on the
        // machine's locale.
        SetLocalFormatSettings(TFormatSettings::Invariant());
        page = std::make_unique<TDataEditorFrm>();
        page->resize(900, 600);
        TBaseGrid *view = page->AddNewSheet(QStringLiteral("Logs"), qdPoint);
        TGridRows rows{{QStringLiteral("Depth"), QStringLiteral("GR"), QStringLiteral("DEN")}};
        // Depth runs from 1 to 8, GR is 11, 22, 30, 41, 52, 60, 71, 82 and DEN goes from 2.1 to
        // 2.8.
        for (int r = 1; r <= 8; ++r)
            rows.push_back({QString::number(r), QString::number(r * 10 + r % 3), QString::number(2 + r / 10.0)});
        SetGridRows(view->Grid(), rows);
        view->Grid().SetColTypes(0, ctNumber);
        view->Grid().SetColTypes(1, ctNumber);
        view->Grid().SetColTypes(2, ctNumber);
        // Filling the grid counts as loading. The tests expect undo to stop at this state and the
        // modified flag to clear on reaching it.
        page->SetModified(false);
        grid = view;
        page->PageControl()->setCurrentWidget(grid);
        page->show();
        // Key shortcuts and focus need an active window, so the page is activated before the grid
        // takes the focus.
        QApplication::setActiveWindow(page.get());
        grid->setFocus();
        QApplication::processEvents();
    }

    // A click on the cell: it alone is selected.
    void Go(int col, int row)
    {
        // The model's index takes the row first, while this helper takes the column first, as the
        // grid's Cell does.
        grid->selectionModel()->setCurrentIndex(grid->Model().index(row, col), QItemSelectionModel::ClearAndSelect);
        grid->setFocus();
    }
    void Select(int left, int top, int right, int bottom)
    {
        // Go comes first because it clears the selection down to one cell; called later, it would
        // undo the rectangle set below.
        Go(left, top);
        grid->Grid().SetSelection({left, top, right, bottom});
        grid->ShowGridSelection();
    }
    void Press(QKeyCombination key)
    {
        // Activated and focused again on each key, since a dialog or an in-place editor may have
        // held the focus since the last one.
        QApplication::setActiveWindow(page.get());
        grid->setFocus();
        QTest::keyClick(grid, key.key(), key.keyboardModifiers());
        QApplication::processEvents();
    }
    void Run(const char *command) { page->Action(QString::fromLatin1(command))->trigger(); }
    // The Edit menu's entry is enabled as the menu opens.
    bool Enabled(const char *command)
    {
        page->UpdateActions();
        return page->Action(QString::fromLatin1(command))->isEnabled();
    }
    TGridRows Rows() const { return GridRows(grid->Grid()); }

    // Members are destroyed in reverse order: the dialog runner first, then the page, and only
    // then the libraries and the home it was built on.
    ScriptedHome home;
    ShippedLibraries libraries;
    std::unique_ptr<TDataEditorFrm> page;
    TBaseGrid *grid = nullptr;
    // Holds the answer to the next dialog. Actions that open one fill it before running the
    // command, and the tests reset it afterwards, so that it cannot answer a dialog of a later
    // action.
    std::optional<ScopedDialogRunner> user;
};

struct UserAction {
    const char *name;
    std::function<void(DataEditorUndoTest &)> act;
};

// The order matters: one test runs the entries on top of each other, and another uses entry 0 as
// its grid edit. Each entry must change the rows and be exactly one undo step.
const UserAction Actions[] = {
    {"typing a value",
     [](DataEditorUndoTest &t) {
         t.Go(1, 3);
         // The first digit goes to the grid, which opens the in-place editor already holding it.
         // The second goes to the editor, and Return commits 42 to the cell.
         QTest::keyClick(t.grid, Qt::Key_4);
         QLineEdit *editor = t.grid->InplaceEditor();
         // A failed ASSERT leaves only this lambda, not the test that called it.
         ASSERT_NE(editor, nullptr);
         QTest::keyClicks(editor, QStringLiteral("2"));
         QTest::keyClick(editor, Qt::Key_Return);
         QApplication::processEvents();
     }},
    {"pasting",
     [](DataEditorUndoTest &t) {
         // Tabs part columns and newlines part rows: from column 1, row 2, GR 22 and 30 become 55
         // and 66, and DEN 2.2 and 2.3 become 2.9 and 3.1.
         QApplication::clipboard()->setText(QStringLiteral("55\t2.9\n66\t3.1\n"));
         t.Go(1, 2);
         t.Press(Qt::CTRL | Qt::Key_V);
     }},
    {"cutting",
     [](DataEditorUndoTest &t) {
         t.Select(1, 2, 2, 4);
         t.Press(Qt::CTRL | Qt::Key_X);
     }},
    {"deleting",
     [](DataEditorUndoTest &t) {
         t.Select(2, 1, 2, 8);
         t.Press(Qt::Key_Delete);
     }},
    {"filling the depths",
     [](DataEditorUndoTest &t) {
         t.Go(0, 1);
         t.user.emplace(Answer<TdlgFillDepth>([](TdlgFillDepth &dlg) {
             dlg.edtStart()->setText(QStringLiteral("0"));
             dlg.edtEnd()->setText(QStringLiteral("20"));
             dlg.edtInterval()->setText(QStringLiteral("2"));
         }));
         t.Run("cmdColsFill");
     }},
    {"column math",
     [](DataEditorUndoTest &t) {
         t.Go(1, 1);
         t.user.emplace(Answer<TdlgColMath>([](TdlgColMath &dlg) {
             // Entry 2 is the multiplication, as the question quoted below shows; by 3, a GR of 11
             // becomes 33.
             dlg.cmbOp()->setCurrentIndex(2);
             dlg.edtConstant()->setText(QStringLiteral("3"));
         }));
         // Queued before the command runs, because the question comes up while the command is
         // still running.
         t.home.ui.reply(mrOk);  // "Multiply the column 'GR' by 3 ...?"
         t.Run("cmdColsConstant");
     }},
    {"filtering",
     [](DataEditorUndoTest &t) {
         t.Go(1, 1);
         t.user.emplace(Answer<TdlgFilter>([](TdlgFilter &dlg) {
             dlg.cbxLow()->setChecked(true);
             // Of the loaded GR values, 11, 22 and 30 lie below 40, so the filter has something to
             // act on.
             dlg.edtLow()->setText(QStringLiteral("40"));
         }));
         t.Run("cmdColsFilter");
     }},
    {"smoothing",
     [](DataEditorUndoTest &t) {
         t.Go(1, 1);
         t.user.emplace(Answer<TdlgSmooth>([](TdlgSmooth &dlg) { dlg.cmbFilter()->setCurrentIndex(1); }));
         t.Run("cmdColsSmooth");
     }},
    {"resampling",
     [](DataEditorUndoTest &t) {
         // Half the loaded depth spacing of 1, so the result needs depths that were not loaded.
         t.user.emplace(
             Answer<TdlgResample>([](TdlgResample &dlg) { dlg.edtInterval()->setText(QStringLiteral("0.5")); }));
         t.Run("cmdColsResample");
     }},
    {"inserting rows",
     [](DataEditorUndoTest &t) {
         t.Select(1, 3, 1, 4);
         t.user.emplace(AnswerRows(3, 2));
         t.Run("cmdRowsInsert");
     }},
    {"deleting rows",
     [](DataEditorUndoTest &t) {
         t.Select(1, 2, 1, 5);
         // Rows 2 to 5 inclusive are four rows, matching the selection above.
         t.user.emplace(AnswerRows(2, 4));
         t.Run("cmdRowsDelete");
     }},
};

TEST_F(DataEditorUndoTest, EachChangeIsUndoneByCtrlZAndRedoneByCtrlShiftZ)
{
    for (const UserAction &action : Actions) {
        SCOPED_TRACE(action.name);
        const TGridRows before = Rows();
        // Every round ends with an undo, so each action starts from the loaded rows with nothing
        // left to undo.
        EXPECT_FALSE(Enabled("cmdEditUndo"));
        action.act(*this);
        user.reset();
        const TGridRows after = Rows();
        // An action that changed nothing would make the comparisons after undo and redo
        // meaningless.
        ASSERT_NE(after, before);
        EXPECT_TRUE(page->Modified());
        EXPECT_TRUE(Enabled("cmdEditUndo"));
        // From the second round on, the previous round's undo left a step to redo; a new change
        // must discard it.
        EXPECT_FALSE(Enabled("cmdEditRedo"));

        Press(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(Rows(), before);
        EXPECT_FALSE(page->Modified()) << "back at what was loaded";
        EXPECT_EQ(page->StatusText(TDataEditorFrm::spModified), "");
        EXPECT_FALSE(Enabled("cmdEditUndo"));
        EXPECT_TRUE(Enabled("cmdEditRedo"));

        Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        EXPECT_EQ(Rows(), after);
        EXPECT_TRUE(page->Modified());
        EXPECT_EQ(page->StatusText(TDataEditorFrm::spModified), "Modified");

        // The second undo goes through the menu's action instead of the key, and restores the
        // loaded rows for the next round.
        Run("cmdEditUndo");
        EXPECT_EQ(Rows(), before);
        EXPECT_FALSE(page->Modified());
    }
}

TEST_F(DataEditorUndoTest, EveryActionIsOneStepManyStepsDeep)
{
    // states[0] is the loaded table and states[i] the table after Actions[i - 1], so the index is
    // shifted by one throughout.
    std::vector<TGridRows> states{Rows()};
    for (const UserAction &action : Actions) {
        action.act(*this);
        user.reset();
        states.push_back(Rows());
    }
    // The first undo must give the table from before the last action. If an action recorded two
    // steps, or none, the tables would no longer line up, so the test stops at the first mismatch.
    for (size_t i = states.size() - 1; i > 0; --i) {
        Run("cmdEditUndo");
        ASSERT_EQ(Rows(), states[i - 1]) << "undoing " << Actions[i - 1].name;
    }
    EXPECT_FALSE(page->Modified());
    for (size_t i = 1; i < states.size(); ++i) {
        Run("cmdEditRedo");
        ASSERT_EQ(Rows(), states[i]) << "redoing " << Actions[i - 1].name;
    }
    EXPECT_TRUE(page->Modified());
}

TEST_F(DataEditorUndoTest, UndoInATextBoxUndoesItsOwnTyping)
{
    const QString loaded = grid->Grid().Cell(1, 3);
    Go(1, 3);
    QTest::keyClick(grid, Qt::Key_9);
    QLineEdit *editor = grid->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("8"));
    // Sent to the editor while it is open: only the 8 of "98" is taken back. The page has no step
    // for this cell until Return commits the text.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "9");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->Grid().Cell(1, 3), "9");
    // With the editor closed, the same key now undoes the committed cell as one step of the page.
    Press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(grid->Grid().Cell(1, 3), loaded);
}

// A "BH Info" field's edit is a step of the page's history like a grid's:
// after typing in one field and moving on to the next (Tab), Ctrl+Z and
// Edit > Undo take the edit back, Ctrl+Shift+Z makes it again, and undoing
// to what was loaded leaves the page unmodified. Steps of fields and grids
// are taken back in the order they were made.
TEST_F(DataEditorUndoTest, AFieldOfBhInfoIsUndoneLikeTheGrids)
{
    page->PageControl()->setCurrentIndex(0);
    TFloatEdit *easting = page->BhEdit(bfEasting);
    TFloatEdit *northing = page->BhEdit(bfNorthing);
    const double loaded = page->Doc().BhValue(bfEasting);
    QApplication::setActiveWindow(page.get());
    easting->setFocus();
    easting->selectAll();
    QTest::keyClicks(easting, QStringLiteral("4321.5"));
    // The document follows the typing at once, before the field is left.
    EXPECT_EQ(page->Doc().BhValue(bfEasting), 4321.5);
    EXPECT_TRUE(page->Modified());
    // Typing digit by digit is one step.
    QTest::keyClick(easting, Qt::Key_Tab);
    northing->setFocus();
    // Ctrl+Z reaches the page's history only if the focused box has no typing of its own to take
    // back, so this must hold for the keys below.
    ASSERT_FALSE(northing->isUndoAvailable());
    EXPECT_TRUE(Enabled("cmdEditUndo"));

    // The key is pressed in northing yet restores easting, in the document as well as in the box.
    // One press takes back all six typed characters.
    QTest::keyClick(northing, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page->Doc().BhValue(bfEasting), loaded);
    EXPECT_EQ(easting->Value(), loaded);
    EXPECT_FALSE(page->Modified()) << "back at what was loaded";
    EXPECT_TRUE(Enabled("cmdEditRedo"));

    QTest::keyClick(northing, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page->Doc().BhValue(bfEasting), 4321.5);
    EXPECT_EQ(easting->Value(), 4321.5);
    EXPECT_TRUE(page->Modified());

    // A grid's edit after it: undone first, then the field's.
    page->PageControl()->setCurrentWidget(grid);
    const TGridRows before = Rows();
    Actions[0].act(*this);
    ASSERT_NE(Rows(), before);
    Run("cmdEditUndo");
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(page->Doc().BhValue(bfEasting), 4321.5);
    // The grid's sheet is still in front, so this undo reaches a field on a tab that is not
    // showing.
    Run("cmdEditUndo");
    EXPECT_EQ(page->Doc().BhValue(bfEasting), loaded);
    EXPECT_FALSE(page->Modified());
}

}  // namespace
