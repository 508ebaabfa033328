// The column tool dialogs driven through their controls: what they show, what
// OK refuses, and what the grid looks like after OK or Cancel.

#include "editor/ui/ColumnToolDlgs.h"
#include "editor/ui/ResampleDlg.h"

#include "shell/ui/DialogEdits.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"
#include "support/GridTable.h"
#include "support/ScriptedHome.h"
#include "support/WidgetInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the math, fill, filter, smooth and resample dialogs against a small grid and checks the
// cells, messages and remembered settings they leave. A typical test hands Drive a callback, then
// calls the entry function that opens the dialog; the callback sets controls, clicks OK through
// ClickOk and returns the dialog's result, after which the test reads the grid. Two tests build
// the dialog directly instead. The shared state is DNA(), which holds the remembered choices, and
// home.ui, which holds scripted replies and the messages shown. A reply has to be queued before
// the click that raises its message.
QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Clicks OK and answers what the dialog now stands at.
int ClickOk(QDialog &dialog)
{
    // click() runs the connected slots before it returns, so result() is current by the next line.
    // A refused OK leaves QDialog's initial result of 0, which is why refusals are checked as "not
    // Accepted". The button is found by object name, so renaming btnOk makes this a null
    // dereference.
    dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    return dialog.result();
}

// Column A has a text cell in row 2 and column B a zero in row 3, so one table covers ordinary
// numbers, a cell that is no number and a zero divisor. Changing a cell changes the expected
// results worked out from it in the tests below.
const TGridRows Table = {Texts({"Depth", "A", "B"}), Texts({"1", "10", "4"}), Texts({"2", "x", "2"}),
                         Texts({"3", "6", "0"})};

class ColumnToolDlgsTest : public ::testing::Test {
protected:
    // The expected texts use a decimal point, so the format is fixed first. The current cell is
    // given as column, then row: column 1 is why the dialogs open on "A", with "B" as the column
    // to its right.
    ColumnToolDlgsTest()
    {
        SetLocalFormatSettings(TFormatSettings::Invariant());
        grid->SetCurrent({1, 2});
    }

    // Runs the entry with `drive` acting as the user on the dialog it opens.
    template <class Dialog>
    ScopedDialogRunner Drive(std::function<int(Dialog &)> drive)
    {
        // The callback is captured by value because the runner outlives this call. Callers keep
        // the returned runner in a local that stays in scope while the entry function runs. The
        // cast to a reference throws std::bad_cast if a dialog of another type opens, so a wrong
        // dialog can't pass unnoticed.
        return ScopedDialogRunner([drive](QDialog &dialog) {
            dialog.show();
            return drive(dynamic_cast<Dialog &>(dialog));
        });
    }

    ScriptedHome home;
    // GoogleTest builds a new fixture for each test, so edits to this grid don't carry over. Table
    // itself stays constant and serves as the "unchanged" reference.
    std::unique_ptr<TStringGrid> grid = GridOf(Table);
};

// ---------------------------------------------------------------------------
// Column math
// ---------------------------------------------------------------------------
TEST_F(ColumnToolDlgsTest, ColumnMathWithAConstantStartsFromTheRememberedChoices)
{
    // Index 2 is "*" in the operator list. The three values differ from what the user types later
    // only in the constant, so the checks at the end can tell a saved choice from one merely kept.
    DNA().OperatorIndex = 2;
    DNA().MathDecimals = 1;
    DNA().Constant = 2.5;
    auto runner = Drive<TdlgColMath>([](TdlgColMath &dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Column Math");
        EXPECT_EQ(Items(dlg.cmbCol1()), Texts({"Depth", "A", "B"}));
        EXPECT_EQ(dlg.cmbCol1()->currentIndex(), 1);
        EXPECT_EQ(dlg.cmbColOut()->currentIndex(), 1);
        EXPECT_EQ(Items(dlg.cmbOp()), Texts({"+", "-", "*", "/"}));
        EXPECT_EQ(dlg.cmbOp()->currentText(), "*");
        EXPECT_EQ(dlg.edtDecimals()->value(), 1);
        EXPECT_EQ(dlg.edtConstant()->text(), "2.5");
        EXPECT_FALSE(dlg.edtConstant()->isHidden());
        EXPECT_TRUE(dlg.cmbCol2()->isHidden());
        dlg.edtConstant()->setText(QStringLiteral("3"));
        dlg.cmbColOut()->setCurrentIndex(2);
        return ClickOk(dlg);
    });
    // Queued now because the confirmation question comes up inside ShowColMathDlg, while the
    // callback is still clicking OK.
    home.ui.reply(mrOk);
    EXPECT_TRUE(ShowColMathDlg(*grid, true));
    EXPECT_EQ(home.ui.messages(), Texts({"Multiply the column 'A' by 3 and place the result in column 'B'?"}));
    EXPECT_EQ(std::get<MessageRequest>(home.ui.requests()[0]).kind, MessageKind::Warning);
    // 10 * 3 and 6 * 3 are written with one decimal. The "x" in A gives no number, so the old "2"
    // in B is cleared rather than left standing.
    EXPECT_EQ(ColumnOf(*grid, 2), Texts({"30.0", "", "18.0"}));
    EXPECT_EQ(DNA().Constant, 3);
    EXPECT_EQ(DNA().OperatorIndex, 2);
    EXPECT_EQ(DNA().MathDecimals, 1);
}

TEST_F(ColumnToolDlgsTest, ColumnMathAsksInTheWordsOfEachOperator)
{
    // Listed in the order of the operator box, since the loop uses the same index for both.
    const char *questions[] = {
        "Add column 'B' to the column 'A' and place the result in column 'A'?",
        "Subtract column 'B' from the column 'A' and place the result in column 'A'?",
        "Multiply the column 'A' by column 'B' and place the result in column 'A'?",
        "Divide the column 'A' by column 'B' and place the result in column 'A'?",
    };
    for (int op = 0; op < 4; ++op) {
        // A new dialog per operator starts again from an unaccepted result, so an earlier round
        // can't affect the check after the click. No runner is needed, because the dialog is never
        // executed modally.
        TdlgColMath dlg(false);
        dlg.Load(*grid);
        EXPECT_TRUE(dlg.edtConstant()->isHidden());
        EXPECT_EQ(dlg.cmbCol2()->currentText(), "B");  // the column right of the current one
        dlg.cmbOp()->setCurrentIndex(op);
        // Cancel in the question keeps the dialog open.
        home.ui.reply(mrCancel);
        EXPECT_NE(ClickOk(dlg), QDialog::Accepted);
        EXPECT_EQ(home.ui.messages().back(), questions[op]);
    }
}

TEST_F(ColumnToolDlgsTest, ColumnMathByZeroEmptiesThatRowAndReportsTheChange)
{
    auto runner = Drive<TdlgColMath>([](TdlgColMath &dlg) {
        // The enum value doubles as the row in the operator box, so the two orders have to match.
        dlg.cmbOp()->setCurrentIndex(moDivide);
        dlg.edtDecimals()->setValue(2);
        return ClickOk(dlg);
    });
    home.ui.reply(mrOk);
    EXPECT_TRUE(ShowColMathDlg(*grid, false));
    // 10 / 4 is 2.50, "x" / 2 has no number and 6 / 0 has no result. A is both operand and output
    // here, so its old 6 must go too.
    EXPECT_EQ(ColumnOf(*grid, 1), Texts({"2.50", "", ""}));
    EXPECT_EQ(ColumnOf(*grid, 2), ColumnOf(*GridOf(Table), 2));
}

TEST_F(ColumnToolDlgsTest, ColumnMathRefusesMissingOperandsAndCancelChangesNothing)
{
    struct Case {
        bool useConstant;
        int currentCol;
        const char *constant;
        const char *warning;
    };
    const Case cases[] = {
        // The last column has no column to its right.
        {false, 2, nullptr, "Please select the second column."},
        {true, 1, "abc", "'abc' is not a valid floating point value."},
    };
    for (const Case &c : cases) {
        grid->SetCurrent({c.currentCol, 1});
        // Capturing by reference is fine here: the callback runs during the call below, while the
        // loop variable and the fixture are alive.
        auto runner = Drive<TdlgColMath>([&](TdlgColMath &dlg) {
            if (c.constant)
                dlg.edtConstant()->setText(QString::fromUtf8(c.constant));
            else
                EXPECT_EQ(dlg.cmbCol2()->currentIndex(), -1);
            // This reply dismisses the warning; the confirmation question is not reached.
            home.ui.reply(mrOk);
            EXPECT_NE(ClickOk(dlg), QDialog::Accepted);
            // Stands for the user cancelling after the refusal, so the entry function returns
            // false and the grid must be neither changed nor marked as modified.
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(ShowColMathDlg(*grid, c.useConstant));
        EXPECT_EQ(home.ui.messages().back(), c.warning);
        EXPECT_EQ(GridRows(*grid), Table);
        EXPECT_FALSE(grid->Modified());
    }
}

// ---------------------------------------------------------------------------
// Fill
// ---------------------------------------------------------------------------
TEST_F(ColumnToolDlgsTest, FillDialogRefusesBadValuesAndReturnsTheChoice)
{
    auto runner = Drive<TdlgFillDepth>([&](TdlgFillDepth &dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Fill Depth Column");
        EXPECT_EQ(dlg.HelpContext(), 112);
        EXPECT_EQ(dlg.edtStart()->text(), "10.0");
        EXPECT_EQ(dlg.edtEnd()->text(), "0.0");
        EXPECT_EQ(dlg.edtInterval()->text(), "5.0");
        EXPECT_EQ(dlg.edtDecimal()->value(), 0);
        struct Typed {
            const char *start, *end, *interval;
        };
        // One refusal per entry, in the order of the messages checked below: equal ends, zero,
        // negative (reported like zero), too small, not a number. For the fourth, a span of 10 /
        // 0.0000001 is 100,000,000 steps, past the limit of 10,000,000 rows.
        for (const Typed &t : {Typed{"4", "4", "1"}, Typed{"10", "0", "0"}, Typed{"10", "0", "-2"},
                               Typed{"10", "0", "0.0000001"}, Typed{"10", "0", "five"}}) {
            dlg.edtStart()->setText(QString::fromLatin1(t.start));
            dlg.edtEnd()->setText(QString::fromLatin1(t.end));
            dlg.edtInterval()->setText(QString::fromLatin1(t.interval));
            home.ui.reply(mrOk);
            EXPECT_NE(ClickOk(dlg), QDialog::Accepted) << t.interval;
        }
        // The field at fault is left selected, so the user's next keystroke replaces the bad text.
        EXPECT_EQ(dlg.edtInterval()->selectedText(), "five");
        // Only the interval needs mending: start and end still hold 10 and 0 from the last refused
        // entry.
        dlg.edtInterval()->setText(QStringLiteral("2.5"));
        dlg.edtDecimal()->setValue(1);
        return ClickOk(dlg);
    });
    // These go in as the dialog's starting values and come back as the choice. An interval of 0
    // and -1 decimals are expected to show as 5.0 and 0, as the callback checks.
    double start = 10;
    double end = 0;
    double interval = 0;
    int decimals = -1;
    ASSERT_TRUE(ShowFillDepthDlg(start, end, interval, decimals, QStringLiteral("Depth")));
    EXPECT_EQ(home.ui.messages(),
              Texts({"The starting and ending values can't be equal.", "The interval cannot be 0.",
                     "The interval cannot be 0.", "The interval is too small: it would make more than 10,000,000 rows.",
                     "'five' is not a valid floating point value."}));
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(interval, 2.5);
    EXPECT_EQ(decimals, 1);
}

TEST_F(ColumnToolDlgsTest, FillCommandWritesTopsAndBasesTowardTheEndAndNeverPastIt)
{
    // The interval is typed as a positive size and the direction comes from start and end. From 0
    // to 3.5 by 1 the fourth interval starts at 3.0 and is cut to end at 3.5, and it needs one
    // more row than the table has.
    struct Case {
        const char *what;
        double start, end;
        const char *interval;
        int decimals;
        QStringList tops, bases;
    } const cases[] = {
        {"whole intervals, downward", 6, 0, "2", 0, Texts({"6", "4", "2"}), Texts({"4", "2", "0"})},
        {"a part interval left over ends at the end value", 0, 3.5, "1", 1, Texts({"0.0", "1.0", "2.0", "3.0"}),
         Texts({"1.0", "2.0", "3.0", "3.5"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto runner = Drive<TdlgFillDepth>([&c](TdlgFillDepth &dlg) {
            EXPECT_EQ(dlg.windowTitle(), "Fill Interval Column");
            EXPECT_EQ(dlg.HelpContext(), 113);
            dlg.edtInterval()->setText(QString::fromLatin1(c.interval));
            dlg.edtDecimal()->setValue(c.decimals);
            return ClickOk(dlg);
        });
        // A fresh grid keeps rows of the previous case out of the comparison. The fill starts at
        // the current row, so that is moved from the fixture's row 2 to row 1.
        grid = GridOf(Table);
        grid->SetCurrent({0, 1});
        ASSERT_TRUE(FillDepthColumns(*grid, qdInterval, c.start, c.end));
        EXPECT_EQ(ColumnOf(*grid, 0), c.tops);
        EXPECT_EQ(ColumnOf(*grid, 1), c.bases);
    }
}

TEST_F(ColumnToolDlgsTest, FillCancelledLeavesTheGrid)
{
    auto runner = Drive<TdlgFillDepth>([](TdlgFillDepth &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(FillDepthColumns(*grid, qdPoint, 0, 100));
    EXPECT_EQ(GridRows(*grid), Table);
}

// ---------------------------------------------------------------------------
// Filter
// ---------------------------------------------------------------------------
TEST_F(ColumnToolDlgsTest, FilterLimitsFollowTheirBoxesAndOkChecksThem)
{
    // Only the upper limit is remembered as on, so the dialog must open with one field enabled and
    // the other disabled.
    DNA().FilterHigh = true;
    DNA().FilterHighValue = 7.25;
    TdlgFilter dlg;
    dlg.Load(*grid);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Filter Values");
    EXPECT_EQ(dlg.cmbCol()->currentText(), "A");
    EXPECT_FALSE(dlg.cbxLow()->isChecked());
    EXPECT_FALSE(dlg.edtLow()->isEnabled());
    EXPECT_TRUE(dlg.edtHigh()->isEnabled());
    EXPECT_EQ(dlg.edtHigh()->text(), "7.25");
    EXPECT_EQ(dlg.cbxLow()->toolTip(), "Change values below the minimum.");

    // Clicks near the left edge at mid height, where the check indicator is drawn; the middle of a
    // wide box could lie beyond its label. A real click also tests that the box enables and
    // disables its field.
    ClickWidget(dlg.cbxHigh(), QPoint(6, dlg.cbxHigh()->height() / 2));
    EXPECT_FALSE(dlg.edtHigh()->isEnabled());
    home.ui.reply(mrOk);
    EXPECT_NE(ClickOk(dlg), QDialog::Accepted);

    ClickWidget(dlg.cbxLow(), QPoint(6, dlg.cbxLow()->height() / 2));
    ClickWidget(dlg.cbxHigh(), QPoint(6, dlg.cbxHigh()->height() / 2));
    EXPECT_TRUE(dlg.edtLow()->isEnabled());
    // Equal to the upper limit, which kept its 7.25 while switched off. Equality is refused too,
    // not just a minimum above the maximum.
    dlg.edtLow()->setText(QStringLiteral("7.25"));
    home.ui.reply(mrOk);
    EXPECT_NE(ClickOk(dlg), QDialog::Accepted);
    EXPECT_EQ(dlg.edtLow()->selectedText(), "7.25");
    EXPECT_EQ(home.ui.messages(),
              Texts({"No filtering has been selected.",
                     "The High-Pass/Low-Stop filter is greater or equal to the Low-Pass/High-Stop filter."}));
    // 5 lies below 7.25, so OK raises no message and no reply is queued.
    dlg.edtLow()->setText(QStringLiteral("5"));
    EXPECT_EQ(ClickOk(dlg), QDialog::Accepted);
}

TEST_F(ColumnToolDlgsTest, FilterWritesTheLimitsAsTypedAndRemembersThem)
{
    auto runner = Drive<TdlgFilter>([](TdlgFilter &dlg) {
        dlg.cbxLow()->setChecked(true);
        dlg.cbxHigh()->setChecked(true);
        dlg.edtLow()->setText(QStringLiteral("6.50"));
        dlg.edtHigh()->setText(QStringLiteral("8"));
        return ClickOk(dlg);
    });
    EXPECT_TRUE(ShowFilterDlg(*grid));
    // 10 is above 8 and 6 is below 6.5, so both take the limit's text exactly as typed, "6.50"
    // keeping its last zero. The text cell "x" is left alone.
    EXPECT_EQ(ColumnOf(*grid, 1), Texts({"8", "x", "6.50"}));
    EXPECT_TRUE(DNA().FilterLow);
    EXPECT_EQ(DNA().FilterLowValue, 6.5);
    EXPECT_TRUE(DNA().FilterHigh);
    EXPECT_EQ(DNA().FilterHighValue, 8);

    auto cancel = Drive<TdlgFilter>([](TdlgFilter &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(ShowFilterDlg(*grid));
}

// ---------------------------------------------------------------------------
// Smooth
// ---------------------------------------------------------------------------
TEST_F(ColumnToolDlgsTest, SmoothRunsWithTheChosenColumnsAndSize)
{
    auto runner = Drive<TdlgSmooth>([](TdlgSmooth &dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Smooth Curve Data");
        EXPECT_EQ(Items(dlg.cmbFilter()), Texts({"3", "5", "7", "9"}));
        EXPECT_EQ(dlg.cmbFilter()->currentText(), "3");
        EXPECT_EQ(dlg.cmbCol()->currentText(), "A");
        EXPECT_EQ(dlg.cmbOut()->currentText(), "A");
        EXPECT_EQ(dlg.edtDecimals()->value(), 0);
        dlg.cmbCol()->setCurrentIndex(2);
        dlg.cmbFilter()->setCurrentIndex(1);
        dlg.edtDecimals()->setValue(1);
        return ClickOk(dlg);
    });
    EXPECT_TRUE(ShowSmoothDlg(*grid));
    // Size 5 reaches two rows either way, so each row averages all of B: (4 + 2 + 0) / 3 = 2.0.
    // Size 3 would give 3.0, 2.0 and 1.0, so this also shows that the chosen size was used.
    EXPECT_EQ(ColumnOf(*grid, 1), Texts({"2.0", "2.0", "2.0"}));
    EXPECT_EQ(ColumnOf(*grid, 2), ColumnOf(*GridOf(Table), 2));

    auto cancel = Drive<TdlgSmooth>([](TdlgSmooth &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(ShowSmoothDlg(*grid));
}

// ---------------------------------------------------------------------------
// Resample
// ---------------------------------------------------------------------------
TEST_F(ColumnToolDlgsTest, ResampleProposesTheFirstStepAndRefusesAZeroInterval)
{
    auto runner = Drive<TdlgResample>([&](TdlgResample &dlg) {
        EXPECT_EQ(dlg.windowTitle(), "Resample Data");
        EXPECT_EQ(dlg.edtStart()->text(), "1.0");
        // The proposed interval is the step between the first two depths, 2 - 1.
        EXPECT_EQ(dlg.edtInterval()->text(), "1.0");
        EXPECT_EQ(dlg.edtDecimals()->value(), 2);
        EXPECT_TRUE(dlg.rbInterpolate()->isChecked());
        ClickWidget(dlg.rbClosest(), QPoint(6, dlg.rbClosest()->height() / 2));
        EXPECT_TRUE(dlg.rbClosest()->isChecked());
        dlg.edtInterval()->setText(QStringLiteral("0"));
        home.ui.reply(mrOk);
        EXPECT_NE(ClickOk(dlg), QDialog::Accepted);
        EXPECT_EQ(dlg.edtInterval()->selectedText(), "0");
        dlg.edtInterval()->setText(QStringLiteral("0.75"));
        dlg.edtDecimals()->setValue(1);
        return ClickOk(dlg);
    });
    EXPECT_TRUE(ShowResampleDlg(*grid, qdPoint));
    EXPECT_EQ(home.ui.messages(), Texts({"The interval cannot be 0."}));
    // Depths run 1, 1.75 (written 1.8) and 2.5; the next, 3.25, is past the last depth. At 1.75
    // the closest row is depth 2, giving an empty A for "x" and 2.0 for B, where linear
    // interpolation would give 2.5. At 2.5, halfway, the deeper row is taken. The extra
    // parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(GridRows(*grid),
              (TGridRows{Texts({"Depth", "A", "B"}), Texts({"1.0", "10.0", "4.0"}), Texts({"1.8", "", "2.0"}),
                         Texts({"2.5", "6.0", "0.0"}), Texts({"", "", ""})}));
}

TEST_F(ColumnToolDlgsTest, ResampleCancelledLeavesTheGrid)
{
    // Uses the interval kind, so cancelling is covered for a second kind of data besides points.
    auto runner = Drive<TdlgResample>([](TdlgResample &) { return int(QDialog::Rejected); });
    EXPECT_FALSE(ShowResampleDlg(*grid, qdInterval));
    EXPECT_EQ(GridRows(*grid), Table);
}

}  // namespace
