// The rulers: the tick walk of both scale tables, the scaled ruler's Scaler,
// the marker's step, and what the painted scale shows at chosen pixels.

#include "designer/RulerScale.h"
#include "designer/ui/SMRuler.h"

#include "platform/ScreenMetrics.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

namespace {

// One row of the tick table: a scale, the stretch from start to end to walk, and what the walk
// should return. The expected list holds a few telling ticks by their index, so a row can check a
// long walk without spelling out each position.
struct TickCase {
    const char *name;
    TRulerScale scale;
    double start;
    double end;
    // Ticks before this position are left out of the result but still count towards the numbering.
    // With the origin at -600 and this at 0, the first tick returned is the 26th of the walk.
    double visibleFrom;
    // The full length of the returned list, checked apart from the chosen ticks. Zoom 2 inches
    // from 0 to 400 give ticks 0, 24, up to 384, which makes 17.
    size_t count;
    // Chosen ticks by index in the returned list.
    std::vector<std::pair<size_t, TRulerTick>> expected;
};

TEST(RulerScaleTest, TickWalks)
{
    // Labels count distance from start, not from the visible edge. In the second row the tick at
    // 168 lies 768 px from the origin at -600, and 768 / 192 gives the label 4. The origin itself
    // carries no number, even when it is visible.
    const TickCase cases[] = {
        {"inches at zoom 2: ticks 24 px apart, numbers every 192 px, half inch long",
         ScaledRulerScale(smmInch, 0.5, 96),
         0,
         400,
         0,
         17,
         {{0, {0, true, std::nullopt}},
          {1, {24, false, std::nullopt}},
          {4, {96, true, std::nullopt}},
          {8, {192, true, 1}},
          {16, {384, true, 2}}}},
        {"origin 600 px left of the edge keeps the distance numbers",
         ScaledRulerScale(smmInch, 0.5, 96),
         -300 / 0.5,
         400,
         0,
         17,
         {{0, {0, false, std::nullopt}},  // -600 + 25 * 24
          {7, {168, true, 4}},
          {15, {360, true, 5}}}},
        {"origin kept unnumbered when it is visible",
         ScaledRulerScale(smmInch, 0.5, 96),
         -600,
         400,
         -1000,
         42,
         {{0, {-600, true, std::nullopt}}, {8, {-408, true, 1}}}},
        {"centimetres at zoom 1: half-centimetre ticks",
         ScaledRulerScale(smmCentimetre, 1, 96),
         10,
         100,
         0,
         5,
         {{0, {10, true, std::nullopt}},
          {1, {10 + 96 / 5.08, false, std::nullopt}},
          {2, {10 + 2 * 96 / 5.08, true, 1}},
          {4, {10 + 4 * 96 / 5.08, true, 2}}}},
        {"pixels at zoom 2 count real pixels",
         ScaledRulerScale(smmPixels, 0.5, 96),
         0,
         201,
         0,
         5,
         {{1, {50, false, std::nullopt}}, {2, {100, true, 50}}, {4, {200, true, 100}}}},
        {"plain inches: thirds, a number every 96 px, no half tick",
         PlainRulerScale(smmInch, 96),
         5,
         200,
         0,
         7,
         {{1, {37, false, std::nullopt}}, {2, {69, false, std::nullopt}}, {3, {101, true, 1}}, {6, {197, true, 2}}}},
        {"plain centimetres: whole-pixel spacing",
         PlainRulerScale(smmCentimetre, 96),
         0,
         40,
         0,
         3,
         {{1, {18, false, std::nullopt}}, {2, {36, true, 1}}}},
        {"plain pixels", PlainRulerScale(smmPixels, 120), 0, 60, 0, 3, {{2, {50, true, 50}}}},
        {"no spacing, no ticks", TRulerScale{2, 0, 1, false}, 0, 100, 0, 0, {}},
    };
    for (const TickCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TRulerTick> ticks = WalkRuler(c.scale, c.start, c.end, c.visibleFrom);
        EXPECT_EQ(ticks.size(), c.count);
        for (const auto &[index, tick] : c.expected) {
            // Stops the test before an index past the end of a short list is read.
            ASSERT_LT(index, ticks.size());
            // Centimetre spacing is 96 / 5.08 px, which has no exact binary form, so positions are
            // compared with a tolerance.
            EXPECT_NEAR(ticks[index].Pos, tick.Pos, 1e-9) << "tick " << index;
            EXPECT_EQ(ticks[index].Long, tick.Long) << "tick " << index;
            EXPECT_EQ(ticks[index].Label, tick.Label) << "tick " << index;
        }
    }
}

class RulerTest : public ::testing::Test {
protected:
    // Demands pure black, so a blended grey edge pixel counts as not black.
    static bool IsBlack(const QImage &image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }
    TestHome home;
};

// Zero and negative scalers are ignored and the last good value stays. The ticks are read
// afterwards to show that 0.5 is really in use: 24 px apart, with the first number on index 8, at
// 192 px.
TEST_F(RulerTest, ScalerAboveZeroOnly)
{
    TScaledRuler ruler;
    ruler.resize(400, 30);
    ruler.SetMeasure(smmInch);
    ruler.SetScaler(0.5);
    for (double refused : {0.0, -1.0}) {
        ruler.SetScaler(refused);
        EXPECT_DOUBLE_EQ(ruler.Scaler(), 0.5);
    }
    const std::vector<TRulerTick> ticks = ruler.Ticks();
    ASSERT_GE(ticks.size(), 9u);
    EXPECT_DOUBLE_EQ(ticks[1].Pos, 24.0);
    EXPECT_EQ(ticks[8].Label, 1);
}

// With a step of 4 the marker stays at 10 for both 13 and 7, each 3 px away, and moves for 6,
// which is exactly 4 away. The distance is taken from the stored position, so refused moves do not
// add up.
TEST_F(RulerTest, MarkerMovesOnlyByItsStep)
{
    TScaledRuler ruler;
    ruler.SetPositionStep(4);
    ruler.SetPosition(10);
    EXPECT_EQ(ruler.Position(), 10);
    ruler.SetPosition(13);
    EXPECT_EQ(ruler.Position(), 10);
    ruler.SetPosition(7);
    EXPECT_EQ(ruler.Position(), 10);
    ruler.SetPosition(6);
    EXPECT_EQ(ruler.Position(), 6);
}

TEST_F(RulerTest, PaintedScaleAtChosenPixels)
{
    // Fixes an inch at 96 px, on which all the pixel columns below rest.
    ScreenMetrics::setScreenPpi(96);
    TScaledRuler ruler;
    ruler.resize(400, 40);
    ruler.SetMeasure(smmInch);
    ruler.SetMarginStart(40);
    ruler.SetMarginColor(clRed);
    const QImage scale = ruler.ScaleImage();
    const int h = scale.height();
    // Long ticks begin just below the band kept for the numbers, whose height depends on the font,
    // so it is measured here rather than written as a constant.
    const int longTop = QFontMetrics(ruler.font()).height() + 2;
    // Short ticks cover the lower half of the long tick's length.
    const int shortTop = (longTop + h) / 2;
    // Up-facing ticks hang from the bottom edge: long at whole and half inches.
    EXPECT_TRUE(IsBlack(scale, 96, longTop + 1));
    EXPECT_TRUE(IsBlack(scale, 48, longTop + 1));
    // At zoom 1 the ticks are 12 px apart, so 60 is a short tick, blank at the long tick's height
    // but black further down, while 66 falls between two ticks.
    EXPECT_FALSE(IsBlack(scale, 60, longTop + 1));
    EXPECT_TRUE(IsBlack(scale, 60, h - 1));
    EXPECT_TRUE(IsBlack(scale, 60, shortTop));
    EXPECT_FALSE(IsBlack(scale, 66, h - 1));
    // The start margin is shaded, the rest has the ruler's colour.
    EXPECT_EQ(scale.pixelColor(20, 2), QColor(Qt::red));
    // The 40 px margin ends before column 70. At zoom 2 it is 80 px wide, and the same column
    // turns red below.
    EXPECT_EQ(scale.pixelColor(70, 2), ToQColor(clBtnFace));

    // Zoom 2 draws the ticks twice as far apart and the margin twice as wide.
    ruler.SetScaler(0.5);
    const QImage zoomed = ruler.ScaleImage();
    EXPECT_TRUE(IsBlack(zoomed, 192, longTop + 1));
    // Column 108 held a tick at zoom 1 (9 * 12) but now lies between those at 96 and 120.
    EXPECT_FALSE(IsBlack(zoomed, 96 + 12, h - 1));
    EXPECT_TRUE(IsBlack(zoomed, 120, h - 1));
    EXPECT_EQ(zoomed.pixelColor(70, 2), QColor(Qt::red));

    // Downward ticks hang from the top.
    ruler.SetDirection(smdHorizontalDown);
    EXPECT_EQ(ruler.AlignEdge(), Qt::BottomEdge);
    const QImage down = ruler.ScaleImage();
    EXPECT_TRUE(IsBlack(down, 120, 0));
    EXPECT_FALSE(IsBlack(down, 120, h - 1));
}

// The pixel scale has a tick every 25 px, here measured down the left edge: rows 25 and 50 are
// marked and row 40 is not.
TEST_F(RulerTest, VerticalRulerAndMarker)
{
    TSMRuler ruler;
    ruler.resize(40, 300);
    ruler.SetDirection(smdVerticalRight);
    ruler.SetMeasure(smmPixels);
    ruler.SetPositionColor(clBlue);
    ruler.SetPosition(130);
    const QImage scale = ruler.ScaleImage();
    EXPECT_TRUE(IsBlack(scale, 0, 25));
    EXPECT_TRUE(IsBlack(scale, 0, 50));
    EXPECT_FALSE(IsBlack(scale, 0, 40));
    // The marker is painted over the scale when the widget is drawn. Row 130 is blue and row 131
    // matches the bare scale image, so the marker is one pixel thick on that side.
    const QImage shown = ruler.grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 130), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(5, 131), scale.pixelColor(5, 131));
}

}  // namespace
