/*
 * Draws through a PainterCanvas onto a 64 x 64 white image and reads the pixels back, which pins
 * down the exact pixels that shapes, lines, hatches, clips, transforms and text may touch. Each
 * fixture test starts with a new image and canvas. Within a test the canvas keeps its pen, brush,
 * font, clip and transform from step to step, while filling the image white only wipes the pixels.
 * The helpers reduce the picture to one pixel, the bounding box of what was drawn, or the set of
 * colours in a rectangle, and the expectations are built from those three.
 */
#include "platform/PainterCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <set>

namespace {

// The helpers take this colour to mean "nothing drawn", so a test that paints in white would be
// invisible to Ink().
constexpr TColor Background = clWhite;

// A white 64 x 64 image with a canvas on it.
class PainterCanvasTest : public ::testing::Test {
protected:
    PainterCanvasTest() : image(64, 64, QImage::Format_RGB32)
    {
        // A new QImage has uninitialised pixels; without this fill Ink() would report whatever the
        // memory held.
        image.fill(Qt::white);
        canvas = std::make_unique<PainterCanvas>(image);
    }

    // Reads the image, not the canvas, so that a check does not depend on the canvas's clip as
    // Pixels() does.
    TColor At(int x, int y) const { return FromQColor(image.pixelColor(x, y)); }

    // The pixels that are not white, as a rectangle with exclusive right/bottom.
    TRect Ink() const
    {
        // Starts inside out, so the first drawn pixel sets all four sides: a single one at (3, 4)
        // gives (3, 4, 4, 5). A blank image returns (64, 64, 0, 0), which is why a test for
        // "nothing drawn" can look for a Right of 0.
        TRect ink{image.width(), image.height(), 0, 0};
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (At(x, y) != Background) {
                    ink.Left = std::min(ink.Left, x);
                    ink.Top = std::min(ink.Top, y);
                    ink.Right = std::max(ink.Right, x + 1);
                    ink.Bottom = std::max(ink.Bottom, y + 1);
                }
            }
        }
        return ink;
    }

    // The set drops repeated colours, so a test can state exactly which colours a strip holds. The
    // right and bottom are exclusive, as in Ink(), and the inside-out rectangle of a blank image
    // gives an empty set.
    std::set<TColor> ColoursIn(const TRect &r) const
    {
        std::set<TColor> colours;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                colours.insert(At(x, y));
        return colours;
    }

    // Declared before the canvas and so destroyed after it: a paint device has to outlive what
    // paints on it.
    QImage image;
    std::unique_ptr<PainterCanvas> canvas;
};

// --- shapes leave out their right and bottom edges ------------------------------
struct BoxCase {
    const char *name;
    std::function<void(Canvas &)> draw;  // draws the box (10, 10, 20, 20)
};

// Every shape gets the same box, columns and rows 10 to 19. The edges are probed at their middle,
// 15, because an ellipse and a rounded rectangle do not reach the corners.
TEST_F(PainterCanvasTest, BoxShapesLeaveTheirRightAndBottomEdgeUnpainted)
{
    const BoxCase cases[] = {
        {"Rectangle", [](Canvas &c) { c.Rectangle(10, 10, 20, 20); }},
        {"Rectangle given backwards", [](Canvas &c) { c.Rectangle(20, 20, 10, 10); }},
        {"Ellipse", [](Canvas &c) { c.Ellipse(10, 10, 20, 20); }},
        {"RoundRect", [](Canvas &c) { c.RoundRect(10, 10, 20, 20, 4, 4); }},
        {"FillRect", [](Canvas &c) { c.FillRect(Rect(10, 10, 20, 20)); }},
        {"FrameRect", [](Canvas &c) { c.FrameRect(Rect(10, 10, 20, 20)); }},
    };
    for (const BoxCase &box : cases) {
        SCOPED_TRACE(box.name);
        // All the shapes land on the same spot, so what the previous one drew has to go first.
        image.fill(Qt::white);
        canvas->Pen().Color = clBlack;
        canvas->Brush().Color = clRed;
        box.draw(*canvas);
        EXPECT_NE(At(19, 15), Background);  // the last column inside
        EXPECT_NE(At(15, 19), Background);  // the last row inside
        EXPECT_EQ(At(20, 15), Background);
        EXPECT_EQ(At(15, 20), Background);
        EXPECT_EQ(Ink(), Rect(10, 10, 20, 20));
    }
}

TEST_F(PainterCanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    canvas->Pen().Color = clBlue;
    canvas->Brush().Color = clRed;
    canvas->Rectangle(10, 10, 20, 20);
    EXPECT_EQ(At(10, 10), clBlue);
    EXPECT_EQ(At(19, 19), clBlue);
    EXPECT_EQ(At(15, 15), clRed);
}

// With an outline this box covers pixels 10 and 11 each way. With psClear the outline's right and
// bottom pixels are not handed to the fill, so only the pixel at 10 is painted and the ink is (10,
// 10, 11, 11).
TEST_F(PainterCanvasTest, ShapeWithoutOutlineFillsOnePixelLessToTheRightAndBottom)
{
    canvas->Pen().Style = psClear;
    canvas->Brush().Color = clRed;
    canvas->Rectangle(10, 10, 12, 12);
    EXPECT_EQ(Ink(), Rect(10, 10, 11, 11));
}

// A width of 3 on row 30 covers rows 29 to 31. Column 20 is well away from both ends, so the shape
// of the line's ends plays no part.
TEST_F(PainterCanvasTest, WideOddPenIsCentredOnTheLine)
{
    canvas->Pen().Width = 3;
    canvas->MoveTo(10, 30);
    canvas->LineTo(40, 30);
    EXPECT_EQ(At(20, 28), Background);
    EXPECT_EQ(At(20, 29), clBlack);
    EXPECT_EQ(At(20, 31), clBlack);
    EXPECT_EQ(At(20, 32), Background);
}

// --- lines leave out their end point -----------------------------------------
TEST_F(PainterCanvasTest, LineToLeavesItsEndPixelAndMovesThePen)
{
    struct LineCase {
        const char *name;
        // The last painted pixel is one step short of the end in the direction of travel: from 5
        // to 15 it is 14, but from 15 back to 5 it is 6.
        TPoint from, to, lastPainted;
    };
    const LineCase cases[] = {
        {"right", {5, 5}, {15, 5}, {14, 5}},      {"left", {15, 5}, {5, 5}, {6, 5}},
        {"down", {5, 5}, {5, 15}, {5, 14}},       {"up", {5, 15}, {5, 5}, {5, 6}},
        {"diagonal", {5, 5}, {15, 15}, {14, 14}}, {"diagonal back", {15, 15}, {5, 5}, {6, 6}},
        {"one pixel", {5, 5}, {6, 5}, {5, 5}},
    };
    for (const LineCase &line : cases) {
        SCOPED_TRACE(line.name);
        image.fill(Qt::white);
        canvas->MoveTo(line.from.X, line.from.Y);
        canvas->LineTo(line.to.X, line.to.Y);
        EXPECT_EQ(At(line.from.X, line.from.Y), clBlack);
        EXPECT_EQ(At(line.lastPainted.X, line.lastPainted.Y), clBlack);
        EXPECT_EQ(At(line.to.X, line.to.Y), Background);
        // The pen stands on the end point although its pixel is unpainted. The next LineTo paints
        // its own start, so joined lines leave no gap and paint no pixel twice.
        EXPECT_EQ(canvas->PenPos(), line.to);
    }
}

TEST_F(PainterCanvasTest, PolylineLeavesOnlyItsLastPoint)
{
    const TPoint points[] = {{5, 5}, {20, 5}, {20, 20}};
    canvas->Polyline(points);
    // The first segment leaves this pixel out as its end, and the second paints it as its start.
    EXPECT_EQ(At(20, 5), clBlack);  // the corner
    EXPECT_EQ(At(20, 19), clBlack);
    EXPECT_EQ(At(20, 20), Background);
}

TEST_F(PainterCanvasTest, NotXorPolylineInvertsEveryPixelOnceAndLeavesItsLastPoint)
{
    const TPoint points[] = {{40, 5}, {5, 5}, {5, 40}, {30, 16}, {40, 40}, {20, 40}};
    // Not-xor gives not (pixel xor pen). A black pen turns white into black and, on a second pass,
    // black into white again, so a corner that is still black was painted an odd number of times.
    canvas->Pen().Mode = pmNotXor;
    canvas->Polyline(points);
    for (std::size_t i = 0; i + 1 < std::size(points); ++i)
        EXPECT_EQ(At(points[i].X, points[i].Y), clBlack) << i;  // corners drawn once, not twice
    EXPECT_EQ(At(20, 40), Background);
    // The last segment runs leftwards from 40 to 20, so 21 is the last pixel it paints.
    EXPECT_EQ(At(21, 40), clBlack);
}

TEST_F(PainterCanvasTest, LineLeavesItsEndPixelOnTheDeviceUnderATransform)
{
    canvas->SetWorldTransform(QTransform::fromScale(2, 2));
    canvas->MoveTo(2, 5);
    canvas->LineTo(10, 5);
    // Scaled by 2, the line runs on the device from (4, 10) to (20, 10). Only device pixel 20 is
    // left out; leaving out a whole logical unit would end the ink at 18. The bottom of 11 shows
    // that the thin line stays one device pixel high.
    EXPECT_EQ(Ink(), Rect(4, 10, 20, 11));
}

TEST_F(PainterCanvasTest, ThinDashedLineShowsGapsInTheBackgroundOnlyWhenOpaque)
{
    canvas->Pen().Style = psDash;
    canvas->SetBkMode(bkTransparent);
    canvas->MoveTo(0, 5);
    canvas->LineTo(64, 5);
    EXPECT_EQ(ColoursIn(Rect(0, 5, 64, 6)), (std::set<TColor>{clBlack, Background}));

    canvas->SetBkMode(bkOpaque);
    canvas->SetBkColor(clYellow);
    // A row of its own, so that the transparent line's pixels cannot mix with the opaque one's.
    canvas->MoveTo(0, 10);
    canvas->LineTo(64, 10);
    EXPECT_EQ(ColoursIn(Rect(0, 10, 64, 11)), (std::set<TColor>{clBlack, clYellow}));
}

TEST_F(PainterCanvasTest, WideDashedPenDrawsSolid)
{
    canvas->Pen().Style = psDash;
    canvas->Pen().Width = 3;
    canvas->MoveTo(0, 10);
    canvas->LineTo(64, 10);
    // The strip stays two pixels clear of both ends, so only a gap between dashes could bring in
    // another colour.
    EXPECT_EQ(ColoursIn(Rect(2, 10, 62, 11)), (std::set<TColor>{clBlack}));
}

// --- brushes and the background ------------------------------------------------
TEST_F(PainterCanvasTest, HatchPaintsTheBackgroundColourBetweenItsLinesOnlyWhenOpaque)
{
    const TBrushStyle hatches[] = {bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross};
    for (TBrushStyle hatch : hatches) {
        SCOPED_TRACE(int(hatch));
        image.fill(Qt::white);
        canvas->Brush().Style = hatch;
        canvas->Brush().Color = clBlue;
        // Set after the brush on purpose: changing the brush also changes the background mode and
        // colour, as the next test shows, and would undo these two calls if it came later.
        canvas->SetBkMode(bkOpaque);
        canvas->SetBkColor(clYellow);
        canvas->FillRect(Rect(0, 0, 16, 16));
        EXPECT_EQ(ColoursIn(Rect(0, 0, 16, 16)), (std::set<TColor>{clBlue, clYellow}));

        canvas->SetBkMode(bkTransparent);
        // A patch to the right of the first one, still white, so that a transparent gap shows as
        // white and not as the yellow left there.
        canvas->FillRect(Rect(20, 0, 36, 16));
        EXPECT_EQ(ColoursIn(Rect(20, 0, 36, 16)), (std::set<TColor>{clBlue, Background}));
    }
}

TEST_F(PainterCanvasTest, HatchBrushIsTransparentUntilTheBackgroundIsMadeOpaque)
{
    canvas->Brush().Style = bsCross;
    canvas->Brush().Color = clBlue;
    // Nobody has called SetBkMode here: the mode follows from the brush. A solid brush then turns
    // it opaque and makes its own colour the background colour.
    EXPECT_EQ(canvas->BkMode(), bkTransparent);
    canvas->Brush().Style = bsSolid;
    canvas->Brush().Color = clLime;
    EXPECT_EQ(canvas->BkMode(), bkOpaque);
    EXPECT_EQ(canvas->BkColor(), clLime);
}

// The two fills begin at columns 3 and 5 and are compared row against row from column 5 on. A
// pattern that started at each rectangle's own left edge would be shifted by two pixels between
// them.
TEST_F(PainterCanvasTest, HatchLinesUpWithTheDeviceOrigin)
{
    canvas->Brush().Style = bsVertical;
    canvas->Brush().Color = clBlack;
    canvas->FillRect(Rect(3, 0, 30, 4));
    canvas->FillRect(Rect(5, 4, 30, 8));
    for (int x = 5; x < 30; ++x)
        EXPECT_EQ(At(x, 2), At(x, 6)) << x;
}

TEST_F(PainterCanvasTest, BitmapBrushPaintsClearBitsInTheFontColourAndSetBitsInTheBackground)
{
    // In each row the high four bits are clear and the low four set, and the highest bit is the
    // leftmost pixel. Column 2 is therefore clear, column 6 set, and column 10 is column 2 of the
    // next repeat.
    canvas->Brush().Bitmap = TBrushBitmap{0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
    canvas->Font().Color = clRed;
    canvas->SetBkMode(bkOpaque);
    canvas->SetBkColor(clAqua);
    canvas->Rectangle(0, 0, 16, 16);
    EXPECT_EQ(At(2, 5), clRed);
    EXPECT_EQ(At(6, 5), clAqua);
    EXPECT_EQ(At(10, 5), clRed);
}

// --- clipping ---------------------------------------------------------------------
TEST_F(PainterCanvasTest, ClipSetReplacesIntersectNarrowsExcludeCuts)
{
    canvas->Brush().Color = clRed;
    canvas->SelectClipRegion(Canvas::RectRegion(Rect(0, 0, 10, 10)));
    // The two regions do not overlap, so if this call narrowed the clip and did not replace it,
    // nothing at all would be painted.
    canvas->SelectClipRegion(Canvas::RectRegion(Rect(20, 20, 40, 40)));
    canvas->FillRect(Rect(0, 0, 64, 64));
    EXPECT_EQ(Ink(), Rect(20, 20, 40, 40));

    // Filling the image directly passes the canvas by: the clip does not hold it back and stays in
    // force for the next step.
    image.fill(Qt::white);
    canvas->IntersectClipRect(Rect(30, 0, 64, 64));
    canvas->FillRect(Rect(0, 0, 64, 64));
    // Columns 30 to 64 cut with the clip of 20 to 40 leave 30 to 40; the rows stay at 20 to 40.
    EXPECT_EQ(Ink(), Rect(30, 20, 40, 40));

    image.fill(Qt::white);
    canvas->ExcludeClipRect(Rect(30, 30, 35, 35));
    canvas->FillRect(Rect(0, 0, 64, 64));
    // Ink() is only a bounding box and cannot show a hole, so one point inside the cut and one
    // beside it are read.
    EXPECT_EQ(At(32, 32), Background);
    EXPECT_EQ(At(36, 32), clRed);

    image.fill(Qt::white);
    canvas->RemoveClipRegion();
    canvas->FillRect(Rect(0, 0, 64, 64));
    EXPECT_EQ(Ink(), Rect(0, 0, 64, 64));
}

TEST_F(PainterCanvasTest, ExcludeWithoutAClipCutsFromTheWholeDevice)
{
    canvas->Brush().Color = clRed;
    canvas->ExcludeClipRect(Rect(0, 0, 32, 64));
    canvas->FillRect(Rect(0, 0, 64, 64));
    EXPECT_EQ(Ink(), Rect(32, 0, 64, 64));
}

TEST_F(PainterCanvasTest, ClipRegionIsInDevicePixelsAndClipRectsInLogicalOnes)
{
    canvas->Brush().Color = clRed;
    // Shifting by 10 tells the two units apart: the region at column 20 stays at 20, while the
    // rectangle at column 0 lands at 10. The fill reaches from device column 10 past the right
    // edge, so the clip alone decides the ink.
    canvas->SetWorldTransform(QTransform::fromTranslate(10, 0));
    canvas->SelectClipRegion(Canvas::RectRegion(Rect(20, 0, 30, 10)));
    canvas->FillRect(Rect(0, 0, 64, 64));
    EXPECT_EQ(Ink(), Rect(20, 0, 30, 10));

    image.fill(Qt::white);
    canvas->RemoveClipRegion();
    canvas->IntersectClipRect(Rect(0, 0, 10, 10));
    canvas->FillRect(Rect(0, 0, 64, 64));
    EXPECT_EQ(Ink(), Rect(10, 0, 20, 10));
}

TEST_F(PainterCanvasTest, PolygonRegionClipsAndFills)
{
    const TPoint triangle[] = {{0, 0}, {40, 0}, {0, 40}};
    canvas->Brush().Color = clBlue;
    canvas->FillRegion(Canvas::PolygonRegion(triangle, pfWinding));
    EXPECT_EQ(At(5, 5), clBlue);
    // Inside the region's bounding box but beyond the slanted side, where x + y is 40.
    EXPECT_EQ(At(30, 30), Background);
}

// --- pen modes --------------------------------------------------------------------
TEST_F(PainterCanvasTest, NotXorPenDrawnTwiceRestoresThePixels)
{
    canvas->Brush().Color = clYellow;
    canvas->FillRect(Rect(0, 0, 32, 64));
    // A deep copy with pixels of its own, so the drawing that follows cannot reach it.
    const QImage before = image.copy();

    canvas->Pen().Mode = pmNotXor;
    canvas->Pen().Width = 2;
    canvas->Pen().Color = clNavy;
    // Only the outline may be drawn. The rectangle crosses from yellow into white, so the
    // restoring is tested on two background colours.
    canvas->Brush().Style = bsClear;
    canvas->Rectangle(10, 10, 50, 50);
    // Without this check a pen that draws nothing would pass the test too.
    EXPECT_NE(image, before);
    canvas->Rectangle(10, 10, 50, 50);
    EXPECT_EQ(image, before);
}

TEST_F(PainterCanvasTest, FillRectCopiesTheBrushWhateverThePenMode)
{
    canvas->Pen().Mode = pmNotXor;
    canvas->Brush().Color = clRed;
    canvas->FillRect(Rect(0, 0, 8, 8));
    // Under the pen's mode a second fill would undo the first and leave white.
    canvas->FillRect(Rect(0, 0, 8, 8));
    EXPECT_EQ(At(4, 4), clRed);
}

TEST(PainterCanvasDevice, RefusesADeviceThatCannotBePainted)
{
    QImage nothing;
    // The braces matter: with parentheses the statement would declare a variable called nothing
    // and not construct a canvas on the image.
    EXPECT_THROW(PainterCanvas{nothing}, Exception);
}

// --- transforms ---------------------------------------------------------------------
TEST_F(PainterCanvasTest, WorldTransformMovesDrawing)
{
    canvas->Brush().Color = clRed;
    QTransform t;
    t.translate(20, 10);
    canvas->SetWorldTransform(t);
    canvas->FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(Ink(), Rect(20, 10, 25, 15));
    canvas->ResetWorldTransform();
    EXPECT_TRUE(canvas->WorldTransform().isIdentity());
}

// --- text ---------------------------------------------------------------------------
TEST_F(PainterCanvasTest, FontOfTenPointsAtThreeHundredPpiIsFortyTwoPixelsHigh)
{
    canvas->SetDpi(300, 300);
    EXPECT_EQ(canvas->FontPPI(), 300);
    canvas->Font().SetSize(10);
    // 10 points x 300 / 72 = 41.67, rounded to 42.
    EXPECT_EQ(canvas->FontPixelHeight(), 42);
    // It is painted at the size its lines are laid out for, 13 pixels at 96
    // pixels per inch (fonts are designed in whole pixels there), so that no
    // line is drawn longer than laid out: 40 pixels, not more.
    EXPECT_EQ(canvas->CurrentQFont().pixelSize(), 40);
    const TTextMetric tm = canvas->GetTextMetrics();
    // The height without its internal leading is the size of the characters themselves, so the
    // metrics describe the 40 pixels painted and not the 42 asked for.
    EXPECT_EQ(tm.Height - tm.InternalLeading, 40);

    TFont screenFont;  // made at 96 pixels per inch
    screenFont.SetSize(10);
    canvas->SetFont(screenFont);
    EXPECT_EQ(canvas->Font().Size(), 10);
    // The canvas keeps the font's 10 points and works out the pixels again for 300 per inch, not
    // taking over the 13 that the font had at 96.
    EXPECT_EQ(canvas->FontPixelHeight(), 42);
}

TEST_F(PainterCanvasTest, WindowsFacesDrawWithMetricCompatibleFaces)
{
    canvas->Font().Name = QStringLiteral("Arial");
    // QFont::family() returns the family asked for, not the one the system found for it.
    EXPECT_EQ(canvas->CurrentQFont().family(), QStringLiteral("Liberation Sans"));
}

TEST_F(PainterCanvasTest, TextExtentAndMetricsAgree)
{
    canvas->Font().Name = QStringLiteral("Arial");
    canvas->Font().Height = -20;
    const TTextMetric tm = canvas->GetTextMetrics();
    EXPECT_EQ(tm.Height, tm.Ascent + tm.Descent);
    EXPECT_GT(tm.Ascent, tm.Descent);
    EXPECT_EQ(canvas->TextHeight(QStringLiteral("x")), tm.Height);
    // Widths add up character by character, so a caller may sum pieces of a line and get the width
    // of the whole.
    EXPECT_EQ(canvas->TextWidth(QStringLiteral("ab")),
              canvas->TextWidth(QStringLiteral("a")) + canvas->TextWidth(QStringLiteral("b")));
}

TEST_F(PainterCanvasTest, EscapementNineHundredRunsTextUpward)
{
    // With a clear brush the ink is the letters alone, without a filled box behind them.
    canvas->Brush().Style = bsClear;
    canvas->Font().Name = QStringLiteral("Arial");
    canvas->Font().Height = -12;
    // Escapement counts tenths of a degree anticlockwise, so 900 is a quarter turn to the left and
    // -900 one to the right.
    canvas->Font().Escapement = 900;
    canvas->TextOut(30, 60, QStringLiteral("HHHHHH"));
    const TRect ink = Ink();
    EXPECT_GT(ink.Height(), ink.Width());
    EXPECT_LE(ink.Bottom, 61);  // starts at the point and runs up
    EXPECT_GE(ink.Left, 30);    // the text's top edge faces left

    image.fill(Qt::white);
    canvas->Font().Escapement = -900;
    canvas->TextOut(30, 4, QStringLiteral("HHHHHH"));
    const TRect down = Ink();
    EXPECT_GT(down.Height(), down.Width());
    EXPECT_GE(down.Top, 3);     // runs down from the point
    EXPECT_LE(down.Right, 31);  // the text's top edge faces right
}

TEST_F(PainterCanvasTest, TextAlignPlacesTheReferencePoint)
{
    struct AlignCase {
        unsigned align;
        bool leftOfPoint, abovePoint;
    };
    const AlignCase cases[] = {
        {TA_LEFT | TA_TOP, false, false},
        {TA_RIGHT | TA_TOP, true, false},
        {TA_LEFT | TA_BOTTOM, false, true},
        {TA_RIGHT | TA_BASELINE, true, true},
    };
    canvas->Brush().Style = bsClear;
    canvas->Font().Height = -14;
    for (const AlignCase &c : cases) {
        SCOPED_TRACE(c.align);
        image.fill(Qt::white);
        canvas->SetTextAlign(c.align);
        canvas->TextOut(32, 32, QStringLiteral("HH"));
        const TRect ink = Ink();
        // Compared with the expected bool, so each case also proves that the text is not on the
        // other side. The 33 allows one pixel of ink beyond the reference point at 32.
        EXPECT_EQ(ink.Right <= 33, c.leftOfPoint);
        EXPECT_EQ(ink.Bottom <= 33, c.abovePoint);
    }
    image.fill(Qt::white);
    canvas->SetTextAlign(TA_CENTER | TA_TOP);
    canvas->TextOut(32, 32, QStringLiteral("HH"));
    EXPECT_LT(Ink().Left, 32);
    EXPECT_GT(Ink().Right, 32);
}

TEST_F(PainterCanvasTest, SolidBrushPaintsBehindTextAndClearBrushDoesNot)
{
    canvas->Font().Height = -14;
    canvas->Brush().Color = clYellow;
    canvas->TextOut(2, 2, QStringLiteral("ii"));
    EXPECT_TRUE(ColoursIn(Ink()).count(clYellow));

    image.fill(Qt::white);
    canvas->Brush().Style = bsClear;
    canvas->TextOut(2, 2, QStringLiteral("ii"));
    EXPECT_FALSE(ColoursIn(Ink()).count(clYellow));
}

TEST_F(PainterCanvasTest, DrawTextWrapsAndClipsToItsRectangle)
{
    canvas->Font().Name = QStringLiteral("Arial");
    canvas->Font().Height = -10;
    const QString text = QStringLiteral("one two three four five six");
    const int lineHeight = canvas->GetTextMetrics().Height;
    // The height of 0 is only a start: DT_CALCRECT sets the bottom to the height of all the
    // wrapped lines, while the width of 40 is the limit for wrapping.
    TRect r = Rect(0, 0, 40, 0);
    const int height = canvas->DrawText(text, r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(height, lineHeight);
    EXPECT_EQ(height % lineHeight, 0);
    EXPECT_EQ(r.Bottom, height);
    EXPECT_LE(r.Right, 40);
    EXPECT_EQ(Ink().Right, 0);  // measuring draws nothing

    canvas->Brush().Style = bsClear;
    TRect box = Rect(0, 0, 40, lineHeight);  // room for one line only
    canvas->DrawText(text, box, DT_WORDBREAK);
    EXPECT_LE(Ink().Bottom, lineHeight);
}

// --- pixels and pictures ---------------------------------------------------------------
TEST_F(PainterCanvasTest, PixelsReadAndWriteThroughTheCanvas)
{
    canvas->SetPixel(3, 4, clRed);
    EXPECT_EQ(At(3, 4), clRed);
    EXPECT_EQ(canvas->Pixels(3, 4), clRed);
    EXPECT_EQ(canvas->Pixels(-1, 4), CLR_INVALID);
    EXPECT_EQ(canvas->Pixels(64, 4), CLR_INVALID);
    // The same pixel was readable a moment ago; once it lies outside the clip it reads as invalid,
    // just like one outside the image.
    canvas->SelectClipRegion(Canvas::RectRegion(Rect(10, 10, 20, 20)));
    EXPECT_EQ(canvas->Pixels(3, 4), CLR_INVALID);
}

TEST_F(PainterCanvasTest, StretchDrawScalesWithoutSmoothing)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, Qt::red);
    picture.setPixelColor(1, 0, Qt::blue);
    canvas->StretchDraw(Rect(0, 0, 20, 10), picture);
    // Each source pixel becomes ten columns, red 0 to 9 and blue 10 to 19. Smoothing would mix the
    // colours exactly at these two neighbours.
    EXPECT_EQ(At(9, 5), clRed);
    EXPECT_EQ(At(10, 5), clBlue);
    EXPECT_EQ(Ink(), Rect(0, 0, 20, 10));
}

TEST_F(PainterCanvasTest, SmoothPolylineIsAntialiased)
{
    const QPointF points[] = {{2, 2}, {60, 30}};
    canvas->SmoothPolyline(points, TSmoothPen{clBlack, 2.0, psSolid});
    const std::set<TColor> colours = ColoursIn(Ink());
    // A line without antialiasing would leave only black and white here.
    EXPECT_GT(colours.size(), 2u);  // partial coverage gives greys
}

TEST(PainterCanvasPainter, BorrowedPainterGetsItsStateBack)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(5, 5);
    {
        // The inner block ends the canvas before the painter is looked at, since it is the
        // canvas's end that gives the painter its state back.
        PainterCanvas canvas(painter);
        canvas.Brush().Color = clRed;
        canvas.FillRect(Rect(0, 0, 2, 2));
    }
    EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(5, 5));
    painter.end();
    EXPECT_EQ(FromQColor(image.pixelColor(0, 0)), clRed);  // the canvas drew without the painter's transform
}

}  // namespace
