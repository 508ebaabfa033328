// The grid page that the graph-column dialogs share (loading the working
// grids into the controls and back, the enabling rules, the intervals a
// compiled column cannot draw, the pen pictures) and the logarithmic scale
// rules (the snapped maximum, the minimum edit, the cycles button).

#include "designer/ui/GridPage.h"
#include "designer/ui/LogScaleRules.h"
#include "platform/ScreenMetrics.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/LineTypeDialog.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace {

class GridPageTest : public ::testing::Test {
protected:
    void SetUp() override { ScreenMetrics::setScreenPpi(96); }

    // Declared before page, so it is in place while the page is built and is destroyed after it.
    TestHome home;
    TGridPage page{999999};
};

// In a value grid maj and min are counts of divisions over the whole column width: 5 and 10 mean
// five major divisions and ten minor ones in all, not ten in each major.
THorzGrid ValueGrid(bool plotted, int maj, int min)
{
    THorzGrid grid;
    grid.plotted = plotted;
    grid.maj = maj;
    grid.min = min;
    return grid;
}

// In a depth grid maj and min are interval lengths and independent of each other, so they pass
// between the grid and the edits without conversion.
TVertGrid DepthGrid(bool plotted, double maj, double min)
{
    TVertGrid grid;
    grid.plotted = plotted;
    grid.maj = maj;
    grid.min = min;
    return grid;
}

}  // namespace

TEST_F(GridPageTest, LoadingShowsMinorDivisionsPerMajorInterval)
{
    // Each row holds the grids to load, then the state expected of the controls. The minor edit
    // shows min / maj in whole numbers: 10 / 5 gives 2, and 10 / 4 is cut to 2 as well. With maj =
    // 0 there is nothing to divide by and min is shown as it is. An interval's box is checked when
    // its number is above 0, whether or not the grid is plotted; a depth interval of -5 therefore
    // shows as unchecked with 0.
    struct Case {
        const char *name;
        THorzGrid value;
        TVertGrid depth;
        bool valueOn, majOn;
        int majEd;
        bool minOn;
        int minEd;
        bool depthOn, majDepthOn;
        double majDepthEd;
        bool minDepthOn;
        double minDepthEd;
    } const cases[] = {
        {"five majors of two minors", ValueGrid(true, 5, 10), DepthGrid(true, 50, 10), true, true, 5, true, 2, true,
         true, 50, true, 10},
        {"minors that do not fill a major are cut", ValueGrid(true, 4, 10), DepthGrid(false, 25.5, 0), true, true, 4,
         true, 2, false, true, 25.5, false, 0},
        {"no majors: the minors as they stand", ValueGrid(false, 0, 7), DepthGrid(true, 0, 2.5), false, false, 0, true,
         7, true, false, 0, true, 2.5},
        {"no minors", ValueGrid(true, 3, 0), DepthGrid(true, -5, 5), true, true, 3, false, 0, true, false, 0, true, 5},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // One page serves all rows, so Load has to overwrite every control, including those that
        // the previous row had checked or filled.
        page.Load(k.value, k.depth);
        EXPECT_EQ(page.ValueGridCB->isChecked(), k.valueOn);
        EXPECT_EQ(page.MajValueCb->isChecked(), k.majOn);
        EXPECT_EQ(page.MajValueEd->value(), k.majEd);
        EXPECT_EQ(page.MinValueCb->isChecked(), k.minOn);
        EXPECT_EQ(page.MinValueEd->value(), k.minEd);
        EXPECT_EQ(page.DepthGridCb->isChecked(), k.depthOn);
        EXPECT_EQ(page.MajDepthCb->isChecked(), k.majDepthOn);
        EXPECT_DOUBLE_EQ(page.MajDepthEd->value(), k.majDepthEd);
        EXPECT_EQ(page.MinDepthCb->isChecked(), k.minDepthOn);
        EXPECT_DOUBLE_EQ(page.MinDepthEd->value(), k.minDepthEd);
    }
}

TEST_F(GridPageTest, SavingCountsMinorsAcrossTheColumnAndPlotsOnlyWithAnInterval)
{
    // Saving reverses the division of Load: 3 minors in each of 5 majors are stored as 15, and
    // with 0 majors the 7 is stored unchanged. An unchecked interval stores 0 whatever its edit
    // holds. A grid whose box is checked is still not plotted when both intervals are off. A grid
    // whose box is off keeps its numbers, as the 2 and 2 * 2 = 4 of the last row show.
    struct Case {
        const char *name;
        bool valueOn, majOn;
        int majEd;
        bool minOn;
        int minEd;
        bool logarithmic;
        bool depthOn, majDepthOn;
        double majDepthEd;
        bool minDepthOn;
        double minDepthEd;
        // the working grids afterwards
        bool valuePlotted;
        int maj, min;
        bool depthPlotted;
        double depthMaj, depthMin;
    } const cases[] = {
        {"three minors in each of five majors", true, true, 5, true, 3, false, true, true, 50, true, 10, true, 5, 15,
         true, 50, 10},
        {"no major divisions: minors as entered", true, true, 0, true, 7, false, true, true, 20, false, 4, true, 0, 7,
         true, 20, 0},
        {"unchecked intervals store 0", true, false, 5, false, 3, false, true, false, 20, true, 4, false, 0, 0, true, 0,
         4},
        {"a grid box without intervals is not plotted", true, false, 5, false, 3, false, true, false, 20, false, 4,
         false, 0, 0, false, 0, 0},
        {"grid boxes off", false, true, 2, true, 2, true, false, true, 20, true, 4, false, 2, 4, false, 20, 4},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Resets the working grids to values that differ from the results expected below, so that
        // a field which SaveToWorking failed to write would not pass on what an earlier row left
        // there.
        page.Load(ValueGrid(false, 1, 1), DepthGrid(false, 1, 1));
        page.ValueGridCB->setChecked(k.valueOn);
        page.MajValueCb->setChecked(k.majOn);
        page.MajValueEd->setValue(k.majEd);
        page.MinValueCb->setChecked(k.minOn);
        page.MinValueEd->setValue(k.minEd);
        page.DepthGridCb->setChecked(k.depthOn);
        page.MajDepthCb->setChecked(k.majDepthOn);
        page.MajDepthEd->setValue(k.majDepthEd);
        page.MinDepthCb->setChecked(k.minDepthOn);
        page.MinDepthEd->setValue(k.minDepthEd);
        // The boxes and edits reach the working grids through this call, so the grids are read
        // after it.
        page.SaveToWorking(k.logarithmic);
        const THorzGrid &value = page.ValueGrid();
        const TVertGrid &depth = page.DepthGrid();
        EXPECT_EQ(value.plotted, k.valuePlotted);
        EXPECT_EQ(value.maj, k.maj);
        EXPECT_EQ(value.min, k.min);
        // The grid stores the opposite of the argument: a logarithmic scale clears linear.
        EXPECT_EQ(value.linear, !k.logarithmic);
        EXPECT_EQ(depth.plotted, k.depthPlotted);
        EXPECT_DOUBLE_EQ(depth.maj, k.depthMaj);
        EXPECT_DOUBLE_EQ(depth.min, k.depthMin);
    }
}

TEST_F(GridPageTest, LoadingAndSavingKeepsAGridAndItsPens)
{
    // These counts survive the round trip because the minors fill the majors: 10 is shown as 2 and
    // saved as 2 * 5. A grid of 4 and 10 would be shown as 2 and come back as 8.
    THorzGrid value = ValueGrid(true, 5, 10);
    value.majPen.MakePen(psDash, clRed, 3, 0);
    value.minPen.MakePen(psDot, clGreen, 1, 0);
    TVertGrid depth = DepthGrid(true, 100, 20);
    depth.majPen.MakePen(psDashDot, clBlue, 2, 0);
    page.Load(value, depth);
    page.SaveToWorking(false);
    EXPECT_TRUE(page.ValueGrid().plotted);
    EXPECT_EQ(page.ValueGrid().maj, 5);
    EXPECT_EQ(page.ValueGrid().min, 10);
    // The pens aren't held in the boxes or edits, so saving must leave those of the working grid
    // as Load put them.
    EXPECT_EQ(page.ValueGrid().majPen, value.majPen);
    EXPECT_EQ(page.ValueGrid().minPen, value.minPen);
    EXPECT_EQ(page.DepthGrid().majPen, depth.majPen);
    EXPECT_DOUBLE_EQ(page.DepthGrid().min, 20);
}

TEST_F(GridPageTest, EnablingFollowsTheBoxesAndTheLogarithm)
{
    // The first seven flags are the inputs. A value group and its picture need the value grid and
    // their own interval switched on, and the two interval boxes also need a linear scale. The
    // depth groups follow the depth boxes in the same way. The on-top box is enabled as soon as
    // either grid is on.
    struct Case {
        const char *name;
        bool valueOn, majOn, minOn, depthOn, majDepthOn, minDepthOn, logarithmic;
        // enabled afterwards
        bool majCb, minCb, majImg, minImg, majGb, minGb, divisionEds, depthGb, majDepthGb, minDepthGb, onTop;
    } const cases[] = {
        {"linear, everything on", true, true, true, true, true, true, false, true, true, true, true, true, true, true,
         true, true, true, true},
        {"linear, minor value interval off", true, true, false, false, true, true, false, true, true, true, false, true,
         false, true, false, false, false, true},
        {"both grids off", false, true, true, false, true, true, false, false, false, false, false, false, false, true,
         false, false, false, false},
        {"depth grid only, minor off", false, false, false, true, true, false, false, false, false, false, false, false,
         false, true, true, true, false, true},
        // A logarithmic grid checks both intervals and locks their counts.
        {"logarithmic value grid", true, false, false, false, false, false, true, false, false, true, true, true, true,
         false, false, false, false, true},
        {"logarithmic without a value grid", false, false, false, false, false, false, true, false, false, false, false,
         false, false, false, false, false, false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        page.ValueGridCB->setChecked(k.valueOn);
        page.MajValueCb->setChecked(k.majOn);
        page.MinValueCb->setChecked(k.minOn);
        page.DepthGridCb->setChecked(k.depthOn);
        page.MajDepthCb->setChecked(k.majDepthOn);
        page.MinDepthCb->setChecked(k.minDepthOn);
        page.UpdateEnabling(k.logarithmic);
        // A logarithmic scale checks both boxes even with the value grid off, as in the last row,
        // where both start unchecked.
        if (k.logarithmic) {
            EXPECT_TRUE(page.MajValueCb->isChecked());
            EXPECT_TRUE(page.MinValueCb->isChecked());
        }
        EXPECT_EQ(page.MajValueCb->isEnabled(), k.majCb);
        EXPECT_EQ(page.MinValueCb->isEnabled(), k.minCb);
        EXPECT_EQ(page.MajValueImg->isEnabled(), k.majImg);
        EXPECT_EQ(page.MinValueImg->isEnabled(), k.minImg);
        EXPECT_EQ(page.MajValueGb->isEnabled(), k.majGb);
        EXPECT_EQ(page.MinValueGb->isEnabled(), k.minGb);
        // isEnabledTo leaves out the state of the group box, so this tests the edit's own flag.
        // With both grids off the group is disabled, yet the edit itself still counts as enabled;
        // only the logarithm locks it.
        EXPECT_EQ(page.MajValueEd->isEnabledTo(page.MajValueGb), k.divisionEds);
        EXPECT_EQ(page.MinValueEd->isEnabledTo(page.MinValueGb), k.divisionEds);
        EXPECT_EQ(page.DepthGb->isEnabled(), k.depthGb);
        EXPECT_EQ(page.MajDepthGb->isEnabled(), k.majDepthGb);
        EXPECT_EQ(page.MinDepthGb->isEnabled(), k.minDepthGb);
        EXPECT_EQ(page.GridOnTopCb->isEnabled(), k.onTop);
    }
}

TEST_F(GridPageTest, AnIntervalOfNoLengthIsNamedWithItsEdit)
{
    struct Case {
        const char *name;
        bool valueOn;
        int majEd, minEd;
        bool logarithmic, depthOn;
        double majDepthEd, minDepthEd;
    } const cases[] = {
        {"usable", true, 5, 2, false, true, 50, 10},
        {"no major divisions", true, 0, 2, false, true, 50, 10},
        {"no minor divisions", true, 5, 0, false, false, 0, 0},
        {"a depth major interval of 0", false, 0, 0, false, true, 0, 10},
        {"a depth minor interval of 0", true, 5, 2, false, true, 50, 0},
        {"a logarithmic grid ignores its counts", true, 0, 0, true, false, 0, 0},
        {"switched-off grids are not checked", false, 0, 0, false, false, 0, 0},
    };
    // The edit named and its message, row by row.
    QWidget *const expected[] = {nullptr,         page.MajValueEd, page.MinValueEd, page.MajDepthEd,
                                 page.MinDepthEd, nullptr,         nullptr};
    const QString messages[] = {
        QString(),
        QStringLiteral("The number of major value grid divisions must be greater than 0."),
        QStringLiteral("The number of minor value grid divisions must be greater than 0."),
        QStringLiteral("The major depth grid interval must be greater than 0."),
        QStringLiteral("The minor depth grid interval must be greater than 0."),
        QString(),
        QString(),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &k = cases[i];
        SCOPED_TRACE(k.name);
        page.ValueGridCB->setChecked(k.valueOn);
        // All four interval boxes are checked in every row, because an unchecked interval isn't
        // examined; the block after the loop covers that case.
        page.MajValueCb->setChecked(true);
        page.MinValueCb->setChecked(true);
        page.MajValueEd->setValue(k.majEd);
        page.MinValueEd->setValue(k.minEd);
        page.DepthGridCb->setChecked(k.depthOn);
        page.MajDepthCb->setChecked(true);
        page.MinDepthCb->setChecked(true);
        page.MajDepthEd->setValue(k.majDepthEd);
        page.MinDepthEd->setValue(k.minDepthEd);
        // UnusableInterval takes no scale argument, so the row's choice reaches it through this
        // save. That is how the logarithmic row passes with both counts at 0.
        page.SaveToWorking(k.logarithmic);
        QString message;
        EXPECT_EQ(page.UnusableInterval(message), expected[i]);
        EXPECT_EQ(message, messages[i]);
    }
    // An unchecked interval is never drawn, whatever its edit holds.
    page.ValueGridCB->setChecked(true);
    page.MajValueEd->setValue(0);
    page.MajValueCb->setChecked(false);
    page.MinValueEd->setValue(3);
    page.DepthGridCb->setChecked(true);
    // The major depth edit still holds the 0 of the last row; unchecking its box is what makes
    // that acceptable.
    page.MajDepthCb->setChecked(false);
    page.MinDepthEd->setValue(1);
    page.SaveToWorking(false);
    QString message;
    EXPECT_EQ(page.UnusableInterval(message), nullptr) << message.toStdString();
}

TEST_F(GridPageTest, APenPictureEditsItsOwnPenOfTheWorkingGrid)
{
    page.Load(ValueGrid(true, 5, 10), DepthGrid(true, 50, 10));
    const THorzGrid valueBefore = page.ValueGrid();
    const TVertGrid depthBefore = page.DepthGrid();
    struct Case {
        const char *name;
        TClickableImage *picture;
        // Points into the page's own working grid, so the pen can be read after a click without
        // fetching it again.
        TldPen *pen;
    } const cases[] = {
        {"value major", page.MajValueImg, &page.ValueGrid().majPen},
        {"value minor", page.MinValueImg, &page.ValueGrid().minPen},
        {"depth major", page.MajDepthImg, &page.DepthGrid().majPen},
        {"depth minor", page.MinDepthImg, &page.DepthGrid().minPen},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // A copy, since the pen behind the pointer changes with the second click.
        const TldPen before = *k.pen;
        const QImage pictureBefore = k.picture->pixmap().toImage();
        {
            // Cancel keeps the pen.
            ScopedDialogRunner runner([](QDialog &) { return int(QDialog::Rejected); });
            emit k.picture->clicked();
        }
        EXPECT_EQ(*k.pen, before);
        {
            ScopedDialogRunner runner([](QDialog &dialog) {
                // A cast to a reference throws if the picture opens any other dialog, so the test
                // can't go on with the wrong one.
                auto &lines = dynamic_cast<TLineTypeDialog &>(dialog);
                // Clicking a sample picks style and width together and leaves the colour, which is
                // why the old colour is expected below.
                emit lines.Sample(psDash, 4)->clicked();
                return int(QDialog::Accepted);
            });
            emit k.picture->clicked();
        }
        EXPECT_EQ(k.pen->Style, psDash);
        EXPECT_EQ(k.pen->Width, 4);
        EXPECT_EQ(k.pen->Color, before.Color);
        EXPECT_NE(k.picture->pixmap().toImage(), pictureBefore);
    }
    // Each picture changed only its own pen; the counts stay.
    EXPECT_EQ(page.ValueGrid().maj, valueBefore.maj);
    EXPECT_DOUBLE_EQ(page.DepthGrid().maj, depthBefore.maj);
}

TEST_F(GridPageTest, ALinePanelSinksWhilePressed)
{
    TLinePanel panel(QStringLiteral("LineImg"), QSize(60, 16));
    panel.show();
    EXPECT_EQ(panel.frameShadow(), QFrame::Raised);
    // The mouse event goes to the image, but it is the frame of the panel around it that must
    // change.
    QTest::mousePress(panel.Image(), Qt::LeftButton);
    EXPECT_EQ(panel.frameShadow(), QFrame::Sunken);
    QTest::mouseRelease(panel.Image(), Qt::LeftButton);
    EXPECT_EQ(panel.frameShadow(), QFrame::Raised);
}

// ---------------------------------------------------------------------------

TEST(SnapLogMaximumTest, TheMaximumLiesWholeDecadesFromTheMinimum)
{
    // The result is minimum * 10^c, where c is log10(maximum / minimum) rounded to a whole number.
    // Rounding the exponent puts the border between two decades near 3.16 rather than 5: from 1, a
    // maximum of 31.6 falls to 10 while 40 rises to 100. A c of 0 is raised to 1 so the scale has
    // some length, but a negative c is kept and gives a maximum below the minimum. With a minimum
    // of 0 or less the maximum comes back unchanged.
    struct Case {
        double minimum, maximum, snapped;
    } const cases[] = {
        {2, 150, 200},      // c = Round(1.875) = 2
        {1, 1000, 1000},    // already on a decade
        {1, 31.6, 10},      // c = Round(1.4997) = 1
        {1, 40, 100},       // c = Round(1.602) = 2
        {5, 5, 50},         // c = 0 counts as one decade
        {5, 0, 0.5},        // a maximum of 0 counts as 1: c = Round(-0.7) = -1
        {2, 0, 20},         // c = Round(-0.3) = 0, counted as one decade
        {10, -3, 1},        // as does a negative one
        {100, 2, 1},        // minimum above the maximum: c = -2, divided
        {0.1, 1000, 1000},  // c = 4
        {0, 150, 150},      // no logarithm of 0: left to the caller
        {-2, 150, 150},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.minimum << " .. " << k.maximum);
        // The tolerance grows with the result, as the powers of ten are computed in floating
        // point.
        EXPECT_NEAR(SnapLogMaximum(k.minimum, k.maximum), k.snapped, 1e-9 * std::abs(k.snapped));
    }
    // A result beyond the doubles keeps the maximum.
    EXPECT_EQ(SnapLogMaximum(5e300, 1.7e308), 1.7e308);
}

class LogScaleRulesTest : public ::testing::Test {
protected:
    LogScaleRulesTest()
    {
        for (QDoubleSpinBox *edit : {&minEdit, &maxEdit}) {
            // By default a QDoubleSpinBox keeps two decimals and stops at 99.99, which would alter
            // most values of these tests before the rules saw them.
            edit->setDecimals(9);
            edit->setRange(-1e12, 1e12);
        }
        // A child widget counts as visible only when its window is shown, and the tests ask that
        // of the cycles button.
        window.show();
    }
    void Set(double minimum, double maximum)
    {
        // Loading mode keeps the rules from reacting while the pair is set, so that values such as
        // 2 and 0 can stand side by side under a logarithmic scale.
        rules.SetLoading(true);
        minEdit.setValue(minimum);
        maxEdit.setValue(maximum);
        rules.SetLoading(false);
    }

    // The window comes first because members are destroyed in reverse order: the edits and the
    // button leave their parent before it goes, so it doesn't try to delete them. The rules come
    // last, as they are given pointers to all the others.
    QWidget window;
    QDoubleSpinBox minEdit{&window};
    QDoubleSpinBox maxEdit{&window};
    TCyclesButton cycles{&window};
    TLogScaleRules rules{&minEdit, &maxEdit, &cycles, &window};
};

TEST_F(LogScaleRulesTest, SwitchingOnMakesTheMinimumPositiveAndSnapsTheMaximum)
{
    // The minimum is corrected before the maximum is snapped to it: 0 and 150 become 1 and then
    // 100, as log10(150) = 2.18 rounds to 2.
    struct Case {
        const char *name;
        double minimum, maximum, newMinimum, newMaximum;
    } const cases[] = {
        {"two to 150", 2, 150, 2, 200},
        {"a minimum of 0 becomes 1", 0, 150, 1, 100},
        {"a negative minimum becomes 1", -4, 3000, 1, 1000},
        {"a maximum of 0 counts as 1", 2, 0, 2, 20},
        {"minimum above the maximum", 100, 2, 100, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Back to linear first, so each row enters its values on a linear scale and really
        // switches the logarithm on.
        rules.Apply(false);
        Set(k.minimum, k.maximum);
        rules.Apply(true);
        EXPECT_DOUBLE_EQ(minEdit.value(), k.newMinimum);
        EXPECT_NEAR(maxEdit.value(), k.newMaximum, 1e-9);
        EXPECT_TRUE(rules.Logarithmic());
        EXPECT_TRUE(cycles.isVisible());
        // On a logarithmic scale the maximum can't be typed; the cycles button moves it by whole
        // decades.
        EXPECT_TRUE(maxEdit.isReadOnly());
    }
    // Off again: the values stay, the maximum is free and the button goes.
    rules.Apply(false);
    EXPECT_FALSE(cycles.isVisible());
    EXPECT_FALSE(maxEdit.isReadOnly());
    EXPECT_DOUBLE_EQ(minEdit.value(), 100);
    // A caller that keeps the button's visibility to itself.
    rules.Apply(true, false);
    // The button stays hidden from the earlier switch-off: with false as second argument Apply
    // doesn't show it, yet the maximum is still locked.
    EXPECT_FALSE(cycles.isVisible());
    EXPECT_TRUE(maxEdit.isReadOnly());
}

TEST_F(LogScaleRulesTest, TheMinimumEditSnapsOnlyALogarithmicScale)
{
    // Linear: nothing follows the minimum.
    rules.Apply(false);
    Set(1, 150);
    // Both the change and the leaving of the edit are tried, because on a logarithmic scale the
    // rules respond to each.
    minEdit.setValue(3);
    emit minEdit.editingFinished();
    EXPECT_DOUBLE_EQ(maxEdit.value(), 150);

    rules.Apply(true);
    Set(1, 100);
    minEdit.setValue(3);  // change: 100 is Round(1.52) = 2 decades above 3
    EXPECT_DOUBLE_EQ(maxEdit.value(), 300);

    // While loading a change snaps nothing.
    rules.SetLoading(true);
    // Outside loading mode this change would have moved the maximum to 700, as log10(300 / 7) =
    // 1.63 rounds to 2.
    minEdit.setValue(7);
    rules.SetLoading(false);
    EXPECT_DOUBLE_EQ(maxEdit.value(), 300);

    // A change to 0 leaves the maximum; leaving the edit makes it 1 and snaps.
    minEdit.setValue(0);
    EXPECT_DOUBLE_EQ(maxEdit.value(), 300);
    // The minimum becomes 1 first; 300 then lies 2.48 decades above it, which rounds to 2 and
    // gives 100.
    emit minEdit.editingFinished();
    EXPECT_DOUBLE_EQ(minEdit.value(), 1);
    EXPECT_DOUBLE_EQ(maxEdit.value(), 100);

    // A maximum of 0 has no logarithm: a change of the minimum leaves it.
    Set(2, 0);
    // Editing the minimum differs here from switching the scale on, where a maximum of 0 counts as
    // 1 and 2 and 0 become 2 and 20.
    minEdit.setValue(4);
    emit minEdit.editingFinished();
    EXPECT_DOUBLE_EQ(maxEdit.value(), 0);
}

TEST_F(LogScaleRulesTest, TheCyclesButtonAddsOrRemovesADecade)
{
    rules.Apply(true);
    Set(2, 200);
    // A click multiplies or divides the maximum by ten: 200 goes up to 2000, then down through 200
    // to 20, one decade above the minimum of 2.
    cycles.UpBtn->click();
    EXPECT_DOUBLE_EQ(maxEdit.value(), 2000);
    cycles.DownBtn->click();
    cycles.DownBtn->click();
    EXPECT_DOUBLE_EQ(maxEdit.value(), 20);
}
