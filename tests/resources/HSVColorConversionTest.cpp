#include "resources/HSVColorConversion.h"

#include "platform/PainterCanvas.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

namespace {

TEST(HSVColorConversionTest, ColoursToHsvAndBack)
{
    const struct {
        TColor colour;
        int h, s, v;
    } cases[] = {
        {clWhite, 0, 0, 255},       {clBlack, 0, 0, 0},         {0x00808080, 0, 0, 128},  // greys have hue 0
        {clRed, 0, 255, 255},       {clYellow, 60, 255, 255},    // red and green tie: red's formula
        {clLime, 120, 255, 255},    {clAqua, 180, 255, 255},     // green and blue tie: green's formula
        {clBlue, 240, 255, 255},    {clFuchsia, 300, 255, 255},  // a negative hue gets 360 added
        {0x00336699, 30, 170, 153},
    };
    for (const auto &c : cases) {
        int h = -1, s = -1, v = -1;
        ColorToHSV(c.colour, h, s, v);
        EXPECT_EQ(h, c.h) << std::hex << c.colour;
        EXPECT_EQ(s, c.s) << std::hex << c.colour;
        EXPECT_EQ(v, c.v) << std::hex << c.colour;
        EXPECT_EQ(HSVToColor(h, s, v), c.colour) << std::hex << c.colour;
    }
}

TEST(HSVColorConversionTest, HsvEdgeValues)
{
    EXPECT_EQ(HSVToColor(200, 0, 300), 0x002C2C2C);  // no saturation: the grey of V's low byte
    EXPECT_EQ(HSVToColor(480, 255, 255), clLime);    // hue taken modulo 360
    EXPECT_EQ(HSVToColor(-70, 100, 100), clBlack);   // a negative sector gives black
    EXPECT_EQ(HSVToColor(0, 400, 300), clRed);       // S and V clamped to 255
}

// A ramp painted on a white picture; pixels are read back.
class RampTest : public ::testing::Test {
protected:
    RampTest() : image(400, 40, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        canvas = std::make_unique<PainterCanvas>(image);
    }
    TColor At(int x, int y) const { return FromQColor(image.pixelColor(x, y)); }

    QImage image;
    std::unique_ptr<PainterCanvas> canvas;
};

TEST_F(RampTest, RedToBluePassesYellowGreenAndCyan)
{
    TDrawHSV ramp(*canvas, clRed, clBlue, 240, true);
    ramp.DrawRect(Rect(100, 0, 340, 10));
    EXPECT_EQ(At(100, 5), clRed);  // the minimum colour at the rectangle's left edge
    EXPECT_EQ(At(160, 5), clYellow);
    EXPECT_EQ(At(220, 5), clLime);
    EXPECT_EQ(At(280, 5), clAqua);
    EXPECT_EQ(At(340, 5), clBlue);  // the right edge column is drawn too
    EXPECT_EQ(At(341, 5), clWhite);
    EXPECT_EQ(At(200, 10), clWhite);  // lines leave out their end point
}

TEST_F(RampTest, RightToLeftPutsTheMaximumAtTheLeft)
{
    TDrawHSV ramp(*canvas, clRed, clBlue, 240, false);
    ramp.DrawRect(Rect(100, 0, 340, 10));
    EXPECT_EQ(At(100, 5), clBlue);
    EXPECT_EQ(At(220, 5), clLime);
    EXPECT_EQ(At(340, 5), clRed);
}

TEST_F(RampTest, BlackToWhiteRunsThroughGreys)
{
    TDrawHSV ramp(*canvas, clBlack, clWhite, 255, true);
    EXPECT_EQ(ramp.HR, 0);
    EXPECT_EQ(ramp.SR, 0);
    ramp.DrawRect(Rect(0, 0, 255, 10));
    for (int x : {0, 1, 64, 128, 200, 255}) {
        const TColor c = At(x, 3);
        EXPECT_EQ(GetRValue(c), x) << x;
        EXPECT_EQ(GetGValue(c), x) << x;
        EXPECT_EQ(GetBValue(c), x) << x;
    }
}

TEST_F(RampTest, ZeroWidthRampPaintsTheMinimumColour)
{
    TDrawHSV ramp(*canvas, clRed, clBlue, 0, true);
    EXPECT_EQ(ramp.ColorAt(0), clRed);
    EXPECT_EQ(ramp.ColorAt(50), clRed);
    ramp.DrawRect(Rect(10, 0, 20, 10));
    EXPECT_EQ(At(10, 5), clRed);
    EXPECT_EQ(At(20, 5), clRed);
    ramp.DrawOneColorRect(Rect(30, 0, 40, 10));
    EXPECT_EQ(At(35, 5), clRed);
}

TEST_F(RampTest, OneColourRectTakesTheColourOfItsWidth)
{
    TDrawHSV ramp(*canvas, clRed, clBlue, 240, false);  // the direction does not matter
    ramp.DrawOneColorRect(Rect(10, 0, 250, 10));
    EXPECT_EQ(At(100, 5), clBlue);
    ramp.DrawOneColorRect(Rect(10, 20, 130, 30));
    EXPECT_EQ(At(50, 25), clLime);
}

TEST_F(RampTest, PolygonShowsTheRampOnlyInside)
{
    TDrawHSV ramp(*canvas, clRed, clBlue, 240, true);
    const TPoint triangle[] = {{0, 0}, {240, 0}, {0, 30}};
    ramp.DrawPolygon(triangle, Rect(0, 0, 240, 30));
    EXPECT_EQ(At(10, 2), ramp.ColorAt(10));
    EXPECT_EQ(At(120, 2), clLime);
    EXPECT_EQ(At(200, 25), clWhite);                 // outside the triangle
    EXPECT_FALSE(canvas->ClipRegion().has_value());  // the clip is removed again
}

TEST(HSVColorConversionTest, VerticalPolygonColoursEachRowByItsOutline)
{
    RecordingCanvas canvas;
    TDrawHSV ramp(canvas, clRed, clBlue, 100, true);
    // Down the slanted edge first, then back along the bottom and up.
    const TPoint outline[] = {{10, 0}, {110, 100}, {10, 100}, {10, 0}};
    ramp.DrawPolygonVertical(outline, Rect(10, 0, 110, 100));

    const auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 101u);  // rows 0 .. 100
    const auto rowColour = [&](int y) {
        for (const TCanvasRecord *r : lines)
            if (r->As<TShapeOp>()->Points[0].Y == y)
                return r->State.Pen.Color;
        return CLR_INVALID;
    };
    EXPECT_EQ(rowColour(0), clRed);     // the first point lies on row 0
    EXPECT_EQ(rowColour(50), clLime);   // the edge crosses row 50 at x = 60
    EXPECT_EQ(rowColour(100), clBlue);  // the second point lies on row 100
    const TShapeOp *first = lines.front()->As<TShapeOp>();
    EXPECT_EQ(first->Points[0], Point(10, 0));
    EXPECT_EQ(first->Points[1], Point(110, 0));
    EXPECT_TRUE(lines.front()->State.Clip.has_value());  // drawn clipped to the polygon
    EXPECT_FALSE(canvas.ClipRegion().has_value());
}

TEST(HSVColorConversionTest, VerticalPolygonSkipsRowsWithoutDownwardCrossing)
{
    RecordingCanvas canvas;
    TDrawHSV ramp(canvas, clRed, clBlue, 100, true);
    // An outline that runs upward first crosses no row.
    const TPoint upward[] = {{10, 100}, {110, 0}};
    ramp.DrawPolygonVertical(upward, Rect(10, 0, 110, 100));
    const auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 2u);  // only the rows of the two points themselves
}

}  // namespace
