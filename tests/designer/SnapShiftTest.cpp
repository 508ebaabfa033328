// The snap margin dialog and the Shift dialog: the offset arithmetic, what
// Apply and "Eliminate Dead Space at Top" move, the body's horizontal-only
// form, and the dialog's life bound to its design window.

#include "../design/DesignTestSupport.h"

#include "designer/ShiftOffsets.h"
#include "designer/ui/SnapShiftDlgs.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

TEST(ShiftOffsetsTest, DistancesBecomePixelsAtZoomOne)
{
    struct Case {
        const char *name;
        double horz, vert;
        bool shown, inches;
        int ppi;
        TPoint expected;
    } const cases[] = {
        {"one inch right and up", 1, -1, true, true, 96, {96, -96}},
        {"nothing", 0, 0, true, true, 96, {0, 0}},
        {"centimetres", 2.54, -1.27, true, false, 96, {96, -48}},
        {"vertical part hidden", 1, 1, false, true, 96, {96, 0}},
        {"half pixels round to even", 1.5 / 64, 2.5 / 64, true, true, 64, {2, 2}},
        {"another resolution", 0.5, 0.25, true, true, 120, {60, 30}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShiftOffset(c.horz, c.vert, c.shown, c.inches, c.ppi), c.expected) << c.name;
    // The top is given in thousandths of an inch and the result points upwards: 500 * 96 / 1000 is
    // 48, so the offset is -48. Items already at the top give no offset.
    EXPECT_EQ(DeadSpaceOffset(500, 96), (TPoint{0, -48}));
    EXPECT_EQ(DeadSpaceOffset(0, 96), (TPoint{0, 0}));
    EXPECT_EQ(DeadSpaceOffset(1000, 120), (TPoint{0, -120}));
}

// Provides a controller, a plain widget standing as the design window, and a counter raised by the
// callback that each dialog gets for reporting a change.
class ShiftDialogTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        c = MakeController();
    }
    void TearDown() override
    {
        // The window goes first and takes its open dialogs with it while the controller they were
        // given still exists. Left to the members' own destruction the order would be reversed,
        // since c is declared after window.
        window.reset();
        c.reset();
    }
    // The call returns while the dialog is open, so a test can fill fields and click buttons
    // directly. The reference is good until the dialog is closed or the window destroyed.
    TShiftDesignFrm &Open(TLocId section, bool selected)
    {
        return *ShowShiftDesignFrm(section, selected, *c, window.get(), [this] { ++changes; });
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<TldController> c;
    int changes = 0;
};

// Locations are in thousandths of an inch, so 1 inch right and 1 up turns {1000, 2000} into {2000,
// 1000}. The distance is applied afresh on each click, and each click adds its own undo step. The
// footer item stays put.
TEST_F(ShiftDialogTest, ApplyMovesTheSectionByTheTypedDistanceEachTime)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {1000, 2000, 2000, 3000});
    auto &other = AddItem<TldRectangle>(*c, liFooter1, {1000, 2000, 2000, 3000});
    TShiftDesignFrm &dialog = Open(liHeader1, false);
    dialog.HorzEd->setValue(1);
    dialog.VertEd->setValue(-1);
    dialog.ApplyBtn->click();
    EXPECT_EQ(a.Location, (TRect{2000, 1000, 3000, 2000}));
    EXPECT_EQ(other.Location, (TRect{1000, 2000, 2000, 3000}));
    EXPECT_EQ(c->Undo->Count(), 1);
    dialog.ApplyBtn->click();
    EXPECT_EQ(a.Location, (TRect{3000, 0, 4000, 1000}));
    EXPECT_EQ(c->Undo->Count(), 2);
    EXPECT_EQ(changes, 2);

    // A zero distance is no change at all: no undo step and no callback.
    dialog.HorzEd->setValue(0);
    dialog.VertEd->setValue(0);
    dialog.ApplyBtn->click();
    EXPECT_EQ(a.Location, (TRect{3000, 0, 4000, 1000}));
    EXPECT_EQ(c->Undo->Count(), 2);
    EXPECT_EQ(changes, 2);
}

// In selected mode an empty selection makes Apply do nothing, and it does not fall back to the
// whole section. Once b is selected, half an inch moves its left edge from 2000 to 2500 while a
// stays at 0.
TEST_F(ShiftDialogTest, SelectedModeMovesOnlyTheSelectionAndNothingWithoutOne)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader1, {0, 0, 1000, 1000});
    auto &b = AddItem<TldRectangle>(*c, liHeader1, {2000, 0, 3000, 1000});
    TShiftDesignFrm &dialog = Open(liHeader1, true);
    dialog.HorzEd->setValue(0.5);
    dialog.ApplyBtn->click();  // nothing selected
    EXPECT_EQ(c->Undo->Count(), 0);
    EXPECT_EQ(changes, 0);
    c->Selected->Add(&b);
    dialog.ApplyBtn->click();
    EXPECT_EQ(a.Location.Left, 0);
    EXPECT_EQ(b.Location.Left, 2500);
    EXPECT_EQ(changes, 1);
}

// The shift is set by the topmost item and shared by the section: a at 500 goes to 0 and b moves
// by the same 500, from 1500 to 1000, so their spacing is kept. A second click finds the top at 0
// and leaves undo and the counter alone.
TEST_F(ShiftDialogTest, DeadSpaceAtTopMovesTheTopmostItemToTheTop)
{
    auto &a = AddItem<TldRectangle>(*c, liHeader2, {0, 500, 1000, 1000});
    auto &b = AddItem<TldRectangle>(*c, liHeader2, {0, 1500, 1000, 2500});
    TShiftDesignFrm &dialog = Open(liHeader2, false);
    dialog.DeadSpaceBtn->click();
    EXPECT_EQ(a.Location.Top, 0);
    EXPECT_EQ(b.Location.Top, 1000);
    EXPECT_EQ(c->Undo->Count(), 1);
    dialog.DeadSpaceBtn->click();  // nothing left to take away
    EXPECT_EQ(c->Undo->Count(), 1);
    EXPECT_EQ(changes, 1);
}

// For the body the vertical panel is hidden and the dialog is shorter. Half an inch to the left
// takes the column from 1000..2000 to 500..1500, so its width is unchanged.
TEST_F(ShiftDialogTest, TheBodyShiftsOnlySidewaysInASmallerDialog)
{
    auto &column = AddItem<TestColumn>(*c, liBody, {1000, 0, 2000, 0});
    TShiftDesignFrm &header = Open(liHeader1, false);
    TShiftDesignFrm &body = Open(liBody, false);
    EXPECT_TRUE(header.VertPnl->isVisible());
    EXPECT_FALSE(body.VertPnl->isVisible());
    EXPECT_LT(body.height(), header.height());
    body.HorzEd->setValue(-0.5);
    body.VertEd->setValue(3);
    body.ApplyBtn->click();
    EXPECT_EQ(column.Location.Left, 500);
    EXPECT_EQ(column.Location.Right, 1500);
}

TEST_F(ShiftDialogTest, DialogDiesWithItsWindowAndWhenClosed)
{
    QPointer<TShiftDesignFrm> first = &Open(liHeader1, false);
    QPointer<TShiftDesignFrm> second = &Open(liFooter2, true);
    EXPECT_EQ(first->parentWidget(), window.get());
    EXPECT_TRUE(first->windowFlags().testFlag(Qt::Tool));
    second->CloseBtn->click();
    // Closing only schedules the deletion, and no event loop is running here to carry it out, so
    // the deferred deletes are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    // Destroying the parent deletes its child dialog at once, with no events needed.
    window.reset();
    EXPECT_TRUE(first.isNull());
}

// Drives a modal dialog from inside its own event loop and hands back the margin the call returns.
class SnapMarginTest : public ::testing::Test {
protected:
    // Runs the dialog, lets act fill it and end it.
    static double Run(double margin, const std::function<void(TSnapMarginFrm &)> &act)
    {
        // Queued before the dialog opens because the call below blocks until it ends. The timer
        // fires once the modal loop is running, when the dialog is the active modal widget.
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<TSnapMarginFrm *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        return ShowSnapMarginFrm(margin, QStringLiteral("Cm"));
    }
    TestHome home;
};

TEST_F(SnapMarginTest, OkReturnsTheEditAndCancelTheGivenMargin)
{
    EXPECT_DOUBLE_EQ(Run(0.25,
                         [](TSnapMarginFrm &d) {
                             EXPECT_EQ(d.windowTitle(), QStringLiteral("Alignment Snap Margin"));
                             EXPECT_EQ(d.UnitsLbl->text(), QStringLiteral("Cm"));
                             EXPECT_DOUBLE_EQ(d.SnapMarginEd->value(), 0.25);
                             d.SnapMarginEd->setValue(0.4);
                             d.OkBtn->click();
                         }),
                     0.4);
    // The edit is changed here too, so getting 0.25 back shows that Cancel drops the typed value.
    EXPECT_DOUBLE_EQ(Run(0.25,
                         [](TSnapMarginFrm &d) {
                             d.SnapMarginEd->setValue(0.4);
                             d.CancelBtn->click();
                         }),
                     0.25);
}

}  // namespace
