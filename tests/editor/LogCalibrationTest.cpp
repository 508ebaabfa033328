/*
 * Checks the arithmetic and the order of steps behind log calibration, without a window. Two
 * picture rows with known depths set a linear scale, and the clipping choice turns that scale into
 * the upper and lower depths and their rows. The steps run from top point to base point to
 * clipping style, and new clip points add a top and a base clip before the object is done. The
 * remaining tests cover refused and missing scales, the caller's starting rows, zoom conversion
 * and the prompts.
 */
#include "editor/LogCalibration.h"

#include <gtest/gtest.h>

namespace {

struct ClipCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char *name;
    TClipStyle style;
    int clipTop, clipBase;  // only for csNewPts
    double upper, lower;
    int header, footer;
};

// Calibrated at row 100 = depth 10 and row 1100 = depth 20 (0.01 per row) on a
// picture 2000 rows high.
class LogCalibrationClip : public testing::TestWithParam<ClipCase> {};

TEST_P(LogCalibrationClip, GivesTheFourValues)
{
    const ClipCase &c = GetParam();
    TLogCalibration cal;
    // Rows of -1 mean that none are set yet.
    cal.Start(0, 0, -1, -1);
    cal.SetTop(100, 10);
    QString refusal;
    ASSERT_TRUE(cal.SetBase(1100, 20, refusal));
    // The height matters when nothing is clipped: the footer becomes 2000, and the depths reach 10
    // - 100 * 0.01 = 9 and 20 + 900 * 0.01 = 29.
    cal.ChooseClipStyle(c.style, 2000);
    if (c.style == csNewPts) {
        EXPECT_FALSE(cal.Done());
        EXPECT_EQ(cal.Mode(), amTopClip);
        cal.SetTopClip(c.clipTop);
        EXPECT_EQ(cal.Mode(), amBaseClip);
        // Both clip rows are measured from the calibration points: row 50 gives 10 - 0.5 = 9.5 and
        // row 1150 gives 20 + 0.5 = 20.5.
        cal.SetBaseClip(c.clipBase);
    }
    ASSERT_TRUE(cal.Done());
    EXPECT_DOUBLE_EQ(cal.UpperDepth(), c.upper);
    EXPECT_DOUBLE_EQ(cal.LowerDepth(), c.lower);
    EXPECT_EQ(cal.HeaderPixels(), c.header);
    EXPECT_EQ(cal.FooterPixels(), c.footer);
}

INSTANTIATE_TEST_SUITE_P(Styles, LogCalibrationClip,
                         testing::Values(ClipCase{"CurrentPoints", csCurrPts, 0, 0, 10, 20, 100, 1100},
                                         // Half a depth unit above and below: kept, not rounded to whole units.
                                         ClipCase{"HalfUnitOutside", csNewPts, 50, 1150, 9.5, 20.5, 50, 1150},
                                         ClipCase{"WholeUnitsOutside", csNewPts, 0, 1300, 9, 22, 0, 1300},
                                         ClipCase{"Inside", csNewPts, 125, 1075, 10.25, 19.75, 125, 1075},
                                         ClipCase{"NoClipping", csNoClip, 0, 0, 9, 29, 0, 2000}),
                         [](const testing::TestParamInfo<ClipCase> &info) { return std::string(info.param.name); });

TEST(LogCalibration, FractionalDepthsFollowTheScale)
{
    TLogCalibration cal;
    // Works without Start, since a new object already waits for the top point. Row 0 is a valid
    // point, distinct from the unset -1. One depth unit over 400 rows is 0.0025 per row, so
    // clipping one row inside each end gives 100.2525 and 101.2475.
    cal.SetTop(0, 100.25);
    QString refusal;
    ASSERT_TRUE(cal.SetBase(400, 101.25, refusal));
    cal.ChooseClipStyle(csNewPts, 500);
    cal.SetTopClip(1);
    cal.SetBaseClip(399);
    EXPECT_DOUBLE_EQ(cal.UpperDepth(), 100.2525);
    EXPECT_DOUBLE_EQ(cal.LowerDepth(), 101.2475);
}

TEST(LogCalibration, RefusesBothPointsOnOneRow)
{
    TLogCalibration cal;
    cal.SetTop(300, 5);
    QString refusal;
    // Two depths on one row would leave no rows to divide by, so the point is turned down and the
    // reason is put in `refusal`.
    EXPECT_FALSE(cal.SetBase(300, 8, refusal));
    EXPECT_FALSE(refusal.isEmpty());
    // The step stays and nothing of the base is taken.
    EXPECT_EQ(cal.Mode(), amBaseCal);
    EXPECT_FALSE(cal.Done());
    // Still the values of an object that was never given a base point.
    EXPECT_EQ(cal.FooterPixels(), -1);
    EXPECT_DOUBLE_EQ(cal.LowerDepth(), 0);
    // Another row is taken.
    EXPECT_TRUE(cal.SetBase(301, 8, refusal));
    EXPECT_EQ(cal.FooterPixels(), 301);
}

TEST(LogCalibration, ApplyClipWithoutScaleChangesNothing)
{
    // No calibration rows yet: the depth per row is undefined.
    TLogCalibration same;
    same.Start(10, 20, -1, -1);
    EXPECT_FALSE(same.ApplyClip(0, 100));
    EXPECT_DOUBLE_EQ(same.UpperDepth(), 10);
    EXPECT_DOUBLE_EQ(same.LowerDepth(), 20);
    // The clip row 0 was not taken over either, so a failed call leaves rows as well as depths
    // alone.
    EXPECT_EQ(same.HeaderPixels(), -1);
}

TEST(LogCalibration, StartKeepsCallerRowsOnlyWhenTheyDiffer)
{
    struct Case {
        int header, footer, wantHeader, wantFooter;
    };
    // Equal rows enclose nothing and are replaced by -1, whether they are 0 or 35. The depths are
    // kept in each case.
    for (const Case c : {Case{10, 900, 10, 900}, Case{0, 0, -1, -1}, Case{35, 35, -1, -1}}) {
        TLogCalibration cal;
        cal.Start(1.5, 7.5, c.header, c.footer);
        EXPECT_EQ(cal.HeaderPixels(), c.wantHeader) << c.header;
        EXPECT_EQ(cal.FooterPixels(), c.wantFooter) << c.footer;
        EXPECT_DOUBLE_EQ(cal.UpperDepth(), 1.5);
        EXPECT_DOUBLE_EQ(cal.LowerDepth(), 7.5);
        EXPECT_EQ(cal.Mode(), amTopCal);
    }
}

TEST(LogCalibration, ScreenAndPictureRows)
{
    struct Case {
        double y, zoom;
        int row;
    };
    // Ties go to the even row.
    for (const Case c : {Case{25, 0.5, 50}, Case{5, 2, 2}, Case{7, 2, 4}, Case{150, 1.5, 100}, Case{0, 3, 0}})
        EXPECT_EQ(PictureRowAt(c.y, c.zoom), c.row) << c.y << " at " << c.zoom;
    EXPECT_EQ(ScreenYOfRow(100, 1.5), 150);
    // Going to the screen multiplies by the zoom and rounds ties the same way: 2.5 becomes 2, and
    // 3.5 below becomes 4.
    EXPECT_EQ(ScreenYOfRow(5, 0.5), 2);
    EXPECT_EQ(ScreenYOfRow(7, 0.5), 4);
}

TEST(LogCalibration, PromptPerStep)
{
    // Only the two calibration steps offer the enter key; the clip prompts ask for a click alone.
    EXPECT_EQ(TLogCalibration::PromptOf(amTopCal), "Click on point at top of log or press enter for top...");
    EXPECT_EQ(TLogCalibration::PromptOf(amBaseCal), "Click on point at base of log or press enter for bottom...");
    EXPECT_EQ(TLogCalibration::PromptOf(amTopClip), "Click on clipping point at top of log ...");
    EXPECT_EQ(TLogCalibration::PromptOf(amBaseClip), "Click on clipping point at base of log ...");
}

}  // namespace
