// The lithology column's dialog: what each control writes into the column,
// the profile scale's two directions, its refusals, the compiled column it
// changes, and that the column opens it.

#include "ItemDialogTestSupport.h"
#include "LithDlgTestSupport.h"

#include "design/ldLithColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/TypedNameCombo.h"
#include "designer/ui/fLithColDlg.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <set>

namespace {

// Tests take the lithology column of the Lithology1 sample, build its dialog on it or run it
// through the controller, and compare the column's fields or its snapshot before and after.
class LithColDlgTest : public ItemDialogTest {
protected:
    TldLithology &SampleColumn()
    {
        // Each call opens a fresh copy of the sample, so changes made by an earlier case are gone.
        // A column reference from an earlier call must not be used any more.
        OpenSample(QStringLiteral("Lithology1.LDFX8"));
        TldBase *item = FirstOf(ldLith);
        EXPECT_NE(item, nullptr);
        return static_cast<TldLithology &>(*item);
    }
};

// change works the controls before Apply and expect reads the column after it; what names the case
// in a failure.
struct LithControlCase {
    const char *what;
    std::function<void(TLithSetupDlg &)> change;
    std::function<void(const TldLithology &)> expect;
};

TEST_F(LithColDlgTest, EachGroupOfControlsWritesItsFields)
{
    const std::vector<LithControlCase> cases = {
        {"name, trimmed", [](TLithSetupDlg &d) { d.EntNamesCmb->setEditText(QStringLiteral("  Strata ")); },
         [](const TldLithology &c) { EXPECT_EQ(c.EntName, QStringLiteral("Strata")); }},
        {"position",
         [](TLithSetupDlg &d) {
             // Inches in the dialog, thousandths in the column: 1.25 becomes 1250.
             d.LeftEd->setValue(1.25);
             d.RightEd->setValue(2.5);
         },
         [](const TldLithology &c) {
             EXPECT_EQ(c.Location.Left, 1250);
             EXPECT_EQ(c.Location.Right, 2500);
         }},
        {"frame", [](TLithSetupDlg &d) { d.FrameCb->setChecked(false); },
         [](const TldLithology &c) { EXPECT_FALSE(c.Border); }},
        {"profile, low to high, left to right",
         [](TLithSetupDlg &d) {
             // The sample's profile is off, so one click turns it on and, unlike setting the state
             // in code, also sends the clicked signal.
             d.ProfileCb->click();
             d.CurveNameEd->setText(QStringLiteral("Gamma"));
             d.MinValueRE->setValue(10);
             d.MaxValueRe->setValue(150.5);
             // Low to high puts the minimum on the left: 10 goes to ProfileLeftVal and 150.5 to
             // ProfileRightVal.
             d.Lo2HiBtn->setChecked(true);
             d.L2RBtn->setChecked(true);
         },
         [](const TldLithology &c) {
             EXPECT_TRUE(c.Profile);
             EXPECT_EQ(c.ProfileName, QStringLiteral("Gamma"));
             EXPECT_DOUBLE_EQ(c.ProfileLeftVal, 10);
             EXPECT_DOUBLE_EQ(c.ProfileRightVal, 150.5);
             EXPECT_TRUE(c.ProfileLeft2Right);
         }},
        {"profile, high to low, right to left",
         [](TLithSetupDlg &d) {
             d.ProfileCb->click();
             d.CurveNameEd->setText(QStringLiteral("Resistivity"));
             d.MinValueRE->setValue(0.125);
             d.MaxValueRe->setValue(2000);
             // High to low swaps the ends, so the maximum of 2000 becomes ProfileLeftVal. The
             // right to left button is separate: it clears ProfileLeft2Right and does not swap the
             // values a second time.
             d.Hi2LoBtn->setChecked(true);
             d.R2LBtn->setChecked(true);
         },
         [](const TldLithology &c) {
             EXPECT_TRUE(c.Profile);
             EXPECT_DOUBLE_EQ(c.ProfileLeftVal, 2000);
             EXPECT_DOUBLE_EQ(c.ProfileRightVal, 0.125);
             EXPECT_FALSE(c.ProfileLeft2Right);
         }},
    };
    for (const LithControlCase &row : cases) {
        SCOPED_TRACE(row.what);
        TldLithology &column = SampleColumn();
        TLithSetupDlg dialog(column);
        row.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        row.expect(column);
    }
}

TEST_F(LithColDlgTest, ProfileScaleOpensAsStoredAndAppliesUnchanged)
{
    TldLithology &column = SampleColumn();
    column.Profile = true;
    column.ProfileName = QStringLiteral("Gamma");
    // The stored left value is the larger one, so the dialog has to show 100 as the maximum and 0
    // as the minimum, with high to low checked.
    column.ProfileLeftVal = 100;
    column.ProfileRightVal = 0;
    column.ProfileLeft2Right = false;
    const QByteArray before = Snapshot(column);

    TLithSetupDlg dialog(column);
    EXPECT_DOUBLE_EQ(dialog.MaxValueRe->value(), 100);
    EXPECT_DOUBLE_EQ(dialog.MinValueRE->value(), 0);
    EXPECT_TRUE(dialog.Hi2LoBtn->isChecked());
    EXPECT_TRUE(dialog.R2LBtn->isChecked());
    // The number is shown without padding decimals.
    EXPECT_EQ(dialog.MaxValueRe->text(), QStringLiteral("100"));
    ASSERT_TRUE(dialog.Apply());
    // Opening and applying must not alter the column, so sorting the two values for display has to
    // be reversed exactly when they are written back.
    EXPECT_EQ(Snapshot(column), before);
}

TEST_F(LithColDlgTest, ProfileBoxFollowsItsCheckBox)
{
    TldLithology &column = SampleColumn();
    TLithSetupDlg dialog(column);
    // The clicks below toggle the box, so the test only makes sense if the profile starts switched
    // off.
    ASSERT_FALSE(column.Profile);
    EXPECT_FALSE(dialog.ProfileGB->isEnabled());
    dialog.ProfileCb->click();
    EXPECT_TRUE(dialog.ProfileGB->isEnabled());
    // A child widget counts as enabled only while its group box is, so this covers the box and its
    // contents together.
    EXPECT_TRUE(dialog.CurveNameEd->isEnabled());
    dialog.ProfileCb->click();
    EXPECT_FALSE(dialog.ProfileGB->isEnabled());
}

TEST_F(LithColDlgTest, NameListHoldsTheDesignsColumnsAndKeepsATypedName)
{
    TldLithology &column = SampleColumn();
    TLithSetupDlg dialog(column);
    // The lithology and description columns of the sample share one table.
    EXPECT_EQ(dialog.EntNamesCmb->count(), 1);
    EXPECT_EQ(dialog.EntNamesCmb->currentText(), QStringLiteral("Lithology"));
    dialog.EntNamesCmb->setEditText(QStringLiteral("Interbeds"));
    ASSERT_TRUE(dialog.Apply());
    // Setting the edit text alone adds nothing to the list; the name is listed once Apply has
    // succeeded.
    EXPECT_GE(dialog.EntNamesCmb->findText(QStringLiteral("Interbeds")), 0);
    dialog.EntNamesCmb->setEditText(QStringLiteral("interbeds"));
    // Only the case differs from a listed name, so the count stays at 2: Lithology and Interbeds.
    dialog.EntNamesCmb->KeepTypedName();
    EXPECT_EQ(dialog.EntNamesCmb->count(), 2) << "names are listed once, whatever their case";
}

TEST_F(LithColDlgTest, CloseWithoutApplyKeepsTheColumnAndUndoRestoresIt)
{
    TldLithology &column = SampleColumn();
    const QByteArray before = Snapshot(column);
    EXPECT_FALSE(EditThroughController<TLithSetupDlg>(column, [](TLithSetupDlg &d) {
        d.FrameCb->setChecked(false);
        d.LeftEd->setValue(0.5);
    }));
    EXPECT_EQ(Snapshot(column), before);

    EXPECT_TRUE(EditThroughController<TLithSetupDlg>(column, [](TLithSetupDlg &d) {
        // Two Applies in one run, each changing another field, so that the single undo below has
        // to take back both.
        d.FrameCb->setChecked(false);
        ASSERT_TRUE(d.Apply());
        d.EntNamesCmb->setEditText(QStringLiteral("Other"));
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_EQ(column.EntName, QStringLiteral("Other"));
    window->Undo();
    // Undo may rebuild the design's items, so the column is looked up again and the old reference
    // is left alone.
    TldBase *restored = FirstOf(ldLith);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

// One refused input: page is the index of the tab that must be in front after the refusal, and
// focus names the control that must hold the focus.
struct LithRefusal {
    const char *what;
    std::function<void(TLithSetupDlg &)> change;
    QString message;
    int page;
    const char *focus;
};

TEST_F(LithColDlgTest, ApplyRefusesWhatTheColumnCannotUse)
{
    const std::vector<LithRefusal> cases = {
        {"blank name", [](TLithSetupDlg &d) { d.EntNamesCmb->setEditText(QStringLiteral("   ")); },
         QStringLiteral("The Entity Name can't be blank."), 0, "EntNamesCmb"},
        {"negative left edge", [](TLithSetupDlg &d) { d.LeftEd->setValue(-0.25); },
         QStringLiteral("The left edge must be greater than 0."), 0, "LeftEd"},
        {"left at right",
         [](TLithSetupDlg &d) {
             // Equal edges would leave a column of no width, so they are refused too.
             d.LeftEd->setValue(2);
             d.RightEd->setValue(2);
         },
         QStringLiteral("The left edge value cannot be greater than the right edge value."), 0, "LeftEd"},
        {"profile without curve",
         [](TLithSetupDlg &d) {
             d.ProfileCb->click();
             d.CurveNameEd->setText(QStringLiteral("  "));
         },
         QStringLiteral("The Curve Entity Name can't be blank."), 1, "CurveNameEd"},
        {"profile scale of no span",
         [](TLithSetupDlg &d) {
             // The curve name is filled in so that the blank name check passes and the equal
             // values are what gets refused.
             d.ProfileCb->click();
             d.CurveNameEd->setText(QStringLiteral("Gamma"));
             d.MinValueRE->setValue(5);
             d.MaxValueRe->setValue(5);
         },
         QStringLiteral("The maximum value be greater then the minimum value."), 1, "MinValueRE"},
    };
    for (const LithRefusal &row : cases) {
        SCOPED_TRACE(row.what);
        TldLithology &column = SampleColumn();
        const QByteArray before = Snapshot(column);
        TLithSetupDlg dialog(column);
        dialog.show();
        row.change(dialog);
        // Starts on the other of the two tabs, 1 for page 0 and 0 for page 1, so the dialog has to
        // turn to the right one itself.
        dialog.Pages->setCurrentIndex(1 - row.page);
        ExpectRefusal(ui, dialog, row.message, row.focus);
        EXPECT_EQ(dialog.Pages->currentIndex(), row.page);
        // A refused Apply must write nothing, not even the fields that were valid.
        EXPECT_EQ(Snapshot(column), before);
    }
}

TEST_F(LithColDlgTest, EdgeAtZeroAndAnUnusedProfileAreAccepted)
{
    TldLithology &column = SampleColumn();
    TLithSetupDlg dialog(column);
    // Zero is the lowest left edge accepted; the refusal test above covers a negative one.
    dialog.LeftEd->setValue(0);
    // A blank curve name and a minimum of 50 above a maximum of 10 pass here because the profile
    // box is unchecked.
    dialog.CurveNameEd->clear();
    dialog.MinValueRE->setValue(50);
    dialog.MaxValueRe->setValue(10);
    EXPECT_TRUE(dialog.Apply());
    EXPECT_EQ(column.Location.Left, 0);
    EXPECT_FALSE(column.Profile);
    // Accepted without any question or message to the user.
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The vertical lines of the drawing, as x -> count.
std::multiset<int> VerticalLineXs(const RecordingCanvas &canvas)
{
    // A multiset, since several lines may share one x and each of them counts. A line here is a
    // shape of exactly two points with equal X and different Y.
    std::multiset<int> xs;
    for (const TCanvasRecord &record : canvas.Records())
        if (const TShapeOp *shape = record.As<TShapeOp>(); shape && shape->Points.size() == 2 &&
                                                           shape->Points[0].X == shape->Points[1].X &&
                                                           shape->Points[0].Y != shape->Points[1].Y)
            xs.insert(shape->Points[0].X);
    return xs;
}

TEST_F(LithColDlgTest, CompiledColumnLosesItsFrame)
{
    TldLithology &column = SampleColumn();
    // Compiled before the dialog is applied, as the picture to compare with. Each compile reads
    // the open design, so the change needs no saving in between.
    const auto before = CompileWith(QStringLiteral("MW-3.ldat8"));
    ASSERT_TRUE(before);
    const std::multiset<int> framed = VerticalLineXs(DrawBodyPage(*before, 31.0)->canvas);

    TLithSetupDlg dialog(column);
    dialog.FrameCb->setChecked(false);
    ASSERT_TRUE(dialog.Apply());
    const auto after = CompileWith(QStringLiteral("MW-3.ldat8"));
    ASSERT_TRUE(after);
    const std::multiset<int> plain = VerticalLineXs(DrawBodyPage(*after, 31.0)->canvas);

    std::multiset<int> lost;
    // The difference needs sorted input, which a multiset gives, and it respects counts: an x
    // found twice before and once after is lost once.
    std::set_difference(framed.begin(), framed.end(), plain.begin(), plain.end(), std::inserter(lost, lost.end()));
    // Its two edges, 0.9 inch apart at 96 pixels per inch.
    ASSERT_EQ(lost.size(), 2u);
    // 0.9 inch times 96 is 86.4 pixels, so rounding each edge to a whole pixel can move the
    // distance by one.
    EXPECT_NEAR(*lost.rbegin() - *lost.begin(), 86, 1);
}

TEST_F(LithColDlgTest, DoubleClickOpensTheLithologyDialog)
{
    TldLithology &column = SampleColumn();
    EXPECT_TRUE(EditThroughController<TLithSetupDlg>(column, [](TLithSetupDlg &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Lith Column Setup"));
        EXPECT_EQ(d.HelpTopic(), QStringLiteral("log_designer_body_lith_pattern"));
        // The sample's column already has this name, so the Apply below succeeds without renaming
        // it.
        d.EntNamesCmb->setEditText(QStringLiteral("Lithology"));
        EXPECT_TRUE(d.Apply());
    }));
}

}  // namespace
