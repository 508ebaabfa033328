/*
 * Pins down, point by point, how dashed lines, rectangles, polylines, curves, curve symbols and
 * wavy pen lines are drawn. Two kinds of canvas serve as witnesses: a PainterCanvas on a small
 * picture whose pixels are read back, and a RecordingCanvas that keeps each operation with the pen
 * and brush in force. The thread through the line tests is the phase, a counter of points walked
 * that the caller owns and passes by reference, so a dash pattern runs on from one segment to the
 * next. Expected values follow from that counter taken modulo the length of the dash cycle.
 */
#include "resources/DrawingTools.h"

#include "platform/PainterCanvas.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Dashed lines drawn on a white picture and read back pixel by pixel.
class StyledLinePixels : public ::testing::Test {
protected:
    StyledLinePixels() : image(120, 60, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        // The canvas draws into the image member, so the image is filled first. It is also
        // declared first, which makes the canvas the first of the two to be destroyed.
        canvas = std::make_unique<PainterCanvas>(image);
    }
    bool Ink(int x, int y) const { return FromQColor(image.pixelColor(x, y)) != clWhite; }

    QImage image;
    std::unique_ptr<PainterCanvas> canvas;
};

struct RhythmCase {
    TPenStyle style;
    std::function<bool(int)> on;  // by the point's counter
};

TEST_F(StyledLinePixels, DashRhythmOfWidthOneLines)
{
    // The cycle at width 1 is 12 points. psDashDot is on for 0 to 8, off at 9, on at 10 and off at
    // 11; psDashDotDot is on for 0 to 6 and then at 8 and 10.
    const RhythmCase cases[] = {
        {psDash, [](int k) { return k % 12 <= 6; }},  // 7 on, 5 off
        {psDot, [](int k) { return k % 2 == 0; }},
        {psDashDot, [](int k) { return k % 12 <= 8 || k % 12 == 10; }},
        {psDashDotDot, [](int k) { return k % 12 <= 6 || k % 12 == 8 || k % 12 == 10; }},
    };
    int row = 2;
    for (const RhythmCase &c : cases) {
        int phase = 0;
        // The fifth argument is the lowest row to walk to. 1000 lies far below the picture, so it
        // cuts nothing off here.
        DrawStyledLine(0, row, 100, row, 1000, phase, *canvas, c.style, clBlack, 1);
        EXPECT_EQ(phase, 100);
        for (int x = 0; x < 100; ++x)
            EXPECT_EQ(Ink(x, row), c.on(x)) << "style " << int(c.style) << " x " << x;
        EXPECT_FALSE(Ink(100, row));  // the end point is left out
        EXPECT_FALSE(Ink(50, row + 1));
        // Rows 2, 6, 10 and 14 keep the four styles apart, so the check of the row below each line
        // sees no neighbour.
        row += 4;
    }
}

TEST_F(StyledLinePixels, PhaseCarriesFromSegmentToSegment)
{
    // Starting at 5, the dash has two points left: x 0 and 1 have counters 5 and 6, x 2 to 6 fall
    // in the gap, and x 7 reaches counter 12 and is on again.
    int phase = 5;
    DrawStyledLine(0, 10, 30, 10, 1000, phase, *canvas, psDash, clRed, 1);
    EXPECT_EQ(phase, 35);
    // The second segment starts on the point the first one left out, with counter 35. 35 % 12 = 11
    // is off, and x 31 opens the next dash with counter 36.
    DrawStyledLine(30, 10, 90, 10, 1000, phase, *canvas, psDash, clRed, 1);
    EXPECT_EQ(phase, 95);
    for (int x = 0; x < 90; ++x)
        EXPECT_EQ(Ink(x, 10), (x + 5) % 12 <= 6) << x;
    EXPECT_EQ(FromQColor(image.pixelColor(0, 10)), clRed);
}

TEST_F(StyledLinePixels, DiagonalLinesWalkOnePointPerStep)
{
    int phase = 0;
    DrawStyledLine(0, 0, 40, 20, 1000, phase, *canvas, psDot, clBlack, 1);
    EXPECT_EQ(phase, 40);  // as many points as the longer axis
    int dots = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 45; ++x)
            dots += Ink(x, y);
    // Counters 0 to 39 hold 20 even values. Point (20, 10) has counter 20, which puts it halfway
    // along and on a dot.
    EXPECT_EQ(dots, 20);
    EXPECT_TRUE(Ink(0, 0));
    EXPECT_TRUE(Ink(20, 10));
}

TEST_F(StyledLinePixels, RectangleContinuesTheDashRoundItsCorners)
{
    // The edges are walked on one counter, clockwise from the top left, so the corner (20, 10)
    // gets counter 10 and (20, 12) gets counter 12.
    DrawStyledRect(Rect(10, 10, 20, 20), *canvas, psDash, clBlack, 1, false, clWhite);
    // Top edge: points 0..9, on for 0..6.
    EXPECT_TRUE(Ink(16, 10));
    EXPECT_FALSE(Ink(17, 10));
    // Right edge continues with points 10, 11 (off) and 12.. (on again):
    // a pattern restarted at the corner would have ink there.
    EXPECT_FALSE(Ink(20, 10));
    EXPECT_FALSE(Ink(20, 11));
    EXPECT_TRUE(Ink(20, 12));
    EXPECT_FALSE(Ink(15, 15));  // not filled
}

TEST_F(StyledLinePixels, FilledRectangleAndVerticalClipping)
{
    // A clear pen suppresses only the outline: the fill asked for by the flag is still painted.
    DrawStyledRect(Rect(10, 10, 20, 20), *canvas, psClear, clBlack, 1, true, clYellow);
    EXPECT_EQ(FromQColor(image.pixelColor(15, 15)), clYellow);

    int phase = 0;
    // The ten rows above the picture are skipped without being counted. Had they counted, row 0
    // would have counter 10 and be off, and row 7 would have 17 % 12 = 5 and be on.
    DrawStyledLine(50, -10, 50, 100, 40, phase, *canvas, psDash, clBlack, 1);
    EXPECT_EQ(phase, 40);     // walked from row 0 to row 40 only
    EXPECT_TRUE(Ink(50, 0));  // the pattern starts at the clipped top
    EXPECT_FALSE(Ink(50, 7));
    // Row 48 would open a dash, as 48 % 12 = 0, so its being blank shows the limit of 40 and not
    // merely a gap.
    EXPECT_FALSE(Ink(50, 48));
}

// Dots stored straight into a 32-bit picture land on the pixels the painter
// would paint: the same dashed lines drawn on a picture of another format
// (painted through the painter) give the same picture, whatever shift, clip
// or scale the canvas has.
TEST(StyledLineStoredPixels, MatchThePaintersPixels)
{
    const struct {
        const char *what;
        std::function<void(Canvas &)> prepare;
    } cases[] = {
        {"no transform, no clip", [](Canvas &) {}},
        {"shifted by whole pixels", [](Canvas &c) { c.SetWorldTransform(QTransform::fromTranslate(7, -3)); }},
        {"shifted by part of a pixel", [](Canvas &c) { c.SetWorldTransform(QTransform::fromTranslate(2.5, 0.5)); }},
        {"scaled", [](Canvas &c) { c.SetWorldTransform(QTransform::fromScale(2, 2)); }},
        {"clipped to two rectangles",
         [](Canvas &c) {
             c.SelectClipRegion(
                 Canvas::RectRegion(Rect(0, 0, 40, 30)).united(Canvas::RectRegion(Rect(60, 20, 110, 55))));
         }},
        {"shifted and clipped",
         [](Canvas &c) {
             c.SetWorldTransform(QTransform::fromTranslate(-5, 4));
             c.SelectClipRegion(Canvas::RectRegion(Rect(10, 5, 90, 50)));
         }},
    };
    // Every picture goes through the same steps. The canvas lives inside the lambda, so it is gone
    // before the pictures are compared, and one phase runs through all three lines.
    const auto draw = [](QImage &picture, const std::function<void(Canvas &)> &prepare) {
        picture.fill(Qt::white);
        PainterCanvas canvas(picture);
        prepare(canvas);
        int phase = 0;
        // Across the picture, off its edges, and in a colour of every channel.
        DrawStyledLine(-20, 3, 140, 57, 1000, phase, canvas, psDash, clBlack, 1);
        DrawStyledLine(5, -10, 5, 80, 1000, phase, canvas, psDot, RGB(200, 30, 90), 1);
        DrawStyledLine(118, 0, 30, 59, 1000, phase, canvas, psDashDot, clBlue, 1);
        // With no transform, (119, 59) is the last pixel of a 120 by 60 picture and (120, 59) lies
        // just outside it. The second call must leave no trace, not even at the start of another
        // row.
        canvas.SetPixel(119, 59, clRed);
        canvas.SetPixel(120, 59, clRed);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QImage painted(120, 60, QImage::Format_RGB888);
        draw(painted, c.prepare);
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage stored(120, 60, format);
            draw(stored, c.prepare);
            // QImage equality takes the format into account, so the stored picture is converted to
            // the format of the painted one first.
            EXPECT_EQ(stored.convertToFormat(QImage::Format_RGB888), painted) << "format " << int(format);
        }
    }
}

TEST(DrawingToolsTest, WideDotsAreRectanglesOrCirclesWithoutOutline)
{
    RecordingCanvas canvas;
    int phase = 0;
    DrawStyledLine(0, 50, 72, 50, 1000, phase, canvas, psDash, clBlue, 3);
    // Cycle 36: points 0..18 on.
    const auto ellipses = canvas.Shapes(TShapeKind::Ellipse);
    // Width 3 stretches the cycle of 12 to 36. Of the points 0 to 71, those from 0 to 18 and from
    // 36 to 54 are on, which makes 19 + 19 = 38 circles.
    ASSERT_EQ(ellipses.size(), 38u);
    const TShapeOp *first = ellipses.front()->As<TShapeOp>();
    EXPECT_EQ(first->Box(), (TRect{-2, 48, 2, 52}));  // a circle of diameter 4 round (0, 50)
    EXPECT_EQ(ellipses.front()->State.Pen.Style, psClear);
    EXPECT_EQ(ellipses.front()->State.Brush.Color, clBlue);
    EXPECT_EQ(ellipses.front()->State.Brush.Style, bsSolid);
    EXPECT_EQ(ellipses.back()->As<TShapeOp>()->Box().Left, 54 - 2);  // point 54 = 36 + 18
    EXPECT_EQ(canvas.Pen().Style, psDash);                           // the pen gets its style back

    canvas.Clear();
    phase = 0;
    DrawStyledLine(0, 0, 24, 0, 1000, phase, canvas, psDot, clBlue, 2);
    const auto squares = canvas.Shapes(TShapeKind::Rectangle);
    // The dots fall on points 0, 4, 8, 12, 16 and 20 of the 24 walked. At width 2 each is a 2 by 2
    // square whose top left corner is the point itself.
    ASSERT_EQ(squares.size(), 6u);  // cycle 24, a dot every 4 points
    EXPECT_EQ(squares[1]->As<TShapeOp>()->Box(), (TRect{4, 0, 6, 2}));
}

TEST(DrawingToolsTest, SolidClearAndOtherStyles)
{
    RecordingCanvas canvas;
    // A solid line has no rhythm to keep, so a phase other than zero must come back untouched.
    int phase = 7;
    DrawStyledLine(1, 2, 30, 40, 1000, phase, canvas, psSolid, clRed, 4);
    const auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->State.Pen, (TPen{clRed, 4, psSolid, pmCopy}));
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points[0], Point(1, 2));
    EXPECT_EQ(phase, 7);
    EXPECT_EQ(canvas.Brush().Color, clRed);  // the brush is left solid in the colour

    // These styles draw nothing here, yet the pen still takes on the style asked for.
    for (TPenStyle style : {psClear, psInsideFrame, psUserStyle, psAlternate}) {
        canvas.Clear();
        DrawStyledLine(0, 0, 50, 0, 1000, phase, canvas, style, clRed, 1);
        EXPECT_TRUE(canvas.Records().empty()) << int(style);
        EXPECT_EQ(canvas.Pen().Style, style);
    }
}

TEST(DrawingToolsTest, PolylineSharesOnePhase)
{
    RecordingCanvas canvas;
    const TPoint points[] = {{0, 0}, {10, 0}, {10, 10}};
    DrawStyledPolyline(points, 1000, canvas, psDot, clBlack, 1);
    // 20 points walked, a dot on every even counter: 10 dots.
    ASSERT_EQ(canvas.Records().size(), 10u);
    const TPixelOp *sixth = canvas.Records()[5].As<TPixelOp>();
    ASSERT_NE(sixth, nullptr);
    // The first segment leaves out its end point and the second starts on it, so the corner is
    // drawn once. As the point of counter 10 it is the sixth dot, index 5.
    EXPECT_EQ(sixth->At, Point(10, 0));  // counter 10 is the corner
}

TEST(DrawingToolsTest, CurveLeavesAGapAroundAMissingValue)
{
    // The marker stands in the x coordinate alone; the y of that point is an ordinary 20, so only
    // x can tell that the value is missing.
    constexpr int Missing = -2147483647;
    const TPoint points[] = {{10, 0}, {20, 10}, {Missing, 20}, {30, 30}, {40, 40}, {99, 99}};
    RecordingCanvas canvas;
    DrawStyledCurve(canvas, 2, psSolid, clGreen, points, 5, Missing);
    // One polyline a run: 0-1 and 3-4; the point beyond Count is not used.
    EXPECT_TRUE(canvas.Shapes(TShapeKind::Line).empty());
    const auto runs = canvas.Shapes(TShapeKind::Polyline);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{Point(10, 0), Point(20, 10)}));
    EXPECT_EQ(runs[1]->As<TShapeOp>()->Points, (std::vector<TPoint>{Point(30, 30), Point(40, 40)}));
    EXPECT_EQ(runs[1]->State.Pen, (TPen{clGreen, 2, psSolid, pmCopy}));

    canvas.Clear();
    DrawStyledCurve(canvas, 1, psDot, clGreen, points, 5, Missing);
    // Kept segments walk 10 + 10 points on one counter: dots at 0, 2, ..., 18.
    EXPECT_EQ(canvas.Records().size(), 10u);
    // The gap does not advance the counter. The first run uses 0 to 9 and gives five dots, so the
    // sixth dot is the first point of the second run, with counter 10.
    EXPECT_EQ(canvas.Records()[5].As<TPixelOp>()->At, Point(30, 30));
    EXPECT_EQ(canvas.Brush().Style, bsClear);
    EXPECT_EQ(canvas.Pen().Style, psClear);

    canvas.Clear();
    DrawStyledCurve(canvas, 1, psClear, clGreen, points, 5, Missing);
    EXPECT_TRUE(canvas.Records().empty());
}

// What a symbol should leave in the recording: its outline shape first, filled with the line
// colour if solid and with white otherwise, then two lines if it carries a cross.
struct SymbolCase {
    TCurveSymbol symbol;
    TShapeKind shape;
    bool solid;
    bool cross;
};

TEST(DrawingToolsTest, EveryCurveSymbol)
{
    const SymbolCase cases[] = {
        {csSqSolid, TShapeKind::Rectangle, true, false},  {csDmdSolid, TShapeKind::Polygon, true, false},
        {csCirSolid, TShapeKind::Ellipse, true, false},   {csTriSolid, TShapeKind::Polygon, true, false},
        {csSqClear, TShapeKind::Rectangle, false, false}, {csDmdClear, TShapeKind::Polygon, false, false},
        {csCirClear, TShapeKind::Ellipse, false, false},  {csTriClear, TShapeKind::Polygon, false, false},
        {csSqCross, TShapeKind::Rectangle, false, true},  {csDmdCross, TShapeKind::Polygon, false, true},
        {csCirCross, TShapeKind::Ellipse, false, true},   {csTriCross, TShapeKind::Polygon, false, true},
    };
    const TRect box{0, 0, 20, 20};
    for (const SymbolCase &c : cases) {
        SCOPED_TRACE(int(c.symbol));
        RecordingCanvas canvas;
        DrawCurveSymbol(canvas, clRed, box, c.symbol, false);
        // The outline is read with front(), so an empty recording has to end the test here.
        ASSERT_FALSE(canvas.Records().empty());
        const TCanvasRecord &shape = canvas.Records().front();
        EXPECT_TRUE(shape.IsShape(c.shape));
        EXPECT_EQ(shape.State.Pen.Color, clRed);
        EXPECT_EQ(shape.State.Brush.Color, c.solid ? clRed : clWhite);
        const auto lines = canvas.Shapes(TShapeKind::Line);
        ASSERT_EQ(lines.size(), c.cross ? 2u : 0u);
        // The arms run from e = 6 to 20 - 6 = 14, four pixels to each side of the centre at 10,
        // the vertical one first.
        if (c.cross) {  // d = 10, e = 6
            EXPECT_EQ(lines[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{10, 6}, {10, 14}}));
            EXPECT_EQ(lines[1]->As<TShapeOp>()->Points, (std::vector<TPoint>{{6, 10}, {14, 10}}));
        }
        if (c.symbol == csDmdSolid || c.symbol == csDmdClear || c.symbol == csDmdCross) {
            EXPECT_EQ(shape.As<TShapeOp>()->Points, (std::vector<TPoint>{{0, 10}, {10, 0}, {20, 10}, {10, 20}}));
        }
    }

    RecordingCanvas canvas;
    DrawCurveSymbol(canvas, clBlue, box, csHorzLine, true);
    ASSERT_EQ(canvas.Records().size(), 2u);
    // The white fill has to come before the line, or it would cover it.
    EXPECT_TRUE(canvas.Records()[0].IsShape(TShapeKind::FillRect));
    EXPECT_EQ(canvas.Records()[0].State.Brush.Color, clWhite);
    EXPECT_TRUE(canvas.Records()[1].IsShape(TShapeKind::Line));
    EXPECT_EQ(canvas.Records()[1].State.Pen.Width, 2);
    EXPECT_EQ(canvas.Records()[1].As<TShapeOp>()->Points, (std::vector<TPoint>{{0, 10}, {20, 10}}));
}

TEST(DrawingToolsTest, TriangleCornersUseTheSinglePrecisionAngle)
{
    // For the box of 20, d = 10: 10 - 10 cos(pi/6) = 1.34 rounds to 1, 10 + 10 cos(pi/6) = 18.66
    // rounds to 19, and the base lies at 10 + 5 = 15. For d = 3 the same sums give 0.40 and 5.60,
    // hence 0 and 6.
    const struct {
        TRect box;
        std::vector<TPoint> corners;
    } cases[] = {
        {{0, 0, 20, 20}, {{10, 0}, {1, 15}, {19, 15}}},
        // d = 3: 3 - 3 sin(pi/6) lies just below 1.5 and rounds down.
        {{0, 0, 6, 6}, {{3, 0}, {0, 5}, {6, 5}}},
    };
    for (const auto &c : cases) {
        RecordingCanvas canvas;
        DrawCurveSymbol(canvas, clBlack, c.box, csTriSolid, false);
        EXPECT_EQ(canvas.Records().front().As<TShapeOp>()->Points, c.corners);
    }
}

TEST(DrawingToolsTest, SampleCurvePoints)
{
    const TCurvePoly left(Rect(100, 50, 200, 300), true);
    const TPoint expected[12] = {{100, 50},  {120, 70},  {130, 90},  {150, 110}, {130, 130}, {160, 150},
                                 {180, 170}, {190, 190}, {170, 210}, {130, 230}, {120, 300}, {100, 300}};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(left.poly[size_t(i)], expected[i]) << i;
    // The flag moves the two ends to the other edge but does not mirror the curve: point 5 stays
    // at x = 160, where a mirror image would have 100 + 200 - 160 = 140.
    const TCurvePoly right(Rect(100, 50, 200, 300), false);
    EXPECT_EQ(right.poly[0], Point(200, 50));
    EXPECT_EQ(right.poly[11], Point(200, 300));
    EXPECT_EQ(right.poly[5], Point(160, 150));
}

TEST(DrawingToolsTest, WavyPenLines)
{
    TldPen pen;
    pen.MakePen(psDashDot, clMaroon, 2, 1.2);
    RecordingCanvas canvas;
    DrawPenLine(10, 20, 110, 40, canvas, pen);
    ASSERT_EQ(canvas.Records().size(), 1u);
    const TSmoothOp *wave = canvas.Records()[0].As<TSmoothOp>();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->Pen, (TSmoothPen{clMaroon, 2.0, psDashDot}));
    ASSERT_EQ(wave->Points.size(), 120u);  // MulDiv(100, 12, 10) points
    // The first, an early and the last point are checked. Points are dx / count apart, 100 / 120
    // of a pixel, so the last lies at x = 109.17, just short of the end at 110.
    for (size_t i : {size_t(0), size_t(7), size_t(119)}) {
        const double x = 10 + double(i) * 100 / 120;
        // Height is the straight line from 20 to 40 plus the sine wave. The cast to float repeats
        // single precision inside the sine, and the tolerance of 1e-4 takes up what rounding
        // remains.
        const double y = 20 + 20.0 * double(i) / 120 + 1.2 * std::sin(float(x) / 1.2) * 1.0471975511965976;
        EXPECT_NEAR(wave->Points[i].x(), x, 1e-4) << i;
        EXPECT_NEAR(wave->Points[i].y(), y, 1e-4) << i;
    }

    // Right to left is drawn left to right: the same points as the mirror request.
    RecordingCanvas mirrored;
    DrawPenLine(110, 40, 10, 20, mirrored, pen);
    EXPECT_EQ(mirrored.Records()[0].As<TSmoothOp>()->Points, wave->Points);

    // dx of 0 or 1 pixel: one straight anti-aliased line.
    for (int x2 : {10, 11}) {
        RecordingCanvas straight;
        DrawPenLine(10, 0, x2, 90, straight, pen);
        const TSmoothOp *line = straight.Records()[0].As<TSmoothOp>();
        EXPECT_EQ(line->Points, (std::vector<QPointF>{QPointF(10, 0), QPointF(x2, 90)}));
    }

    // Not wavy: straight; styles that are not dashed draw solid.
    pen.MakePen(psInsideFrame, clBlack, 1, 0);
    RecordingCanvas plain;
    DrawPenLine(0, 0, 50, 0, plain, pen);
    const TSmoothOp *line = plain.Records()[0].As<TSmoothOp>();
    EXPECT_EQ(line->Points.size(), 2u);
    EXPECT_EQ(line->Pen.Style, psSolid);
}

}  // namespace
