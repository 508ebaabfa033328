/*
 * Checks that drawing calls on a RecordingCanvas become records that pair an operation with the
 * pen, brush, font, clip, transform and background in force when it was drawn. The early cases set
 * state, draw, then read the records back in drawing order; others cover the fixed text metrics
 * and the calls that must leave no record. The last case runs one routine on a recording and on a
 * PainterCanvas over an image, then uses the recorded coordinates and colours to choose which
 * pixels to test.
 */
#include "platform/PainterCanvas.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

TEST(RecordingCanvas, LogsEachPrimitiveWithTheStateItWasDrawnIn)
{
    RecordingCanvas canvas;
    canvas.Pen().Color = clRed;
    canvas.Pen().Width = 3;
    canvas.Brush().Style = bsFDiagonal;
    canvas.Brush().Color = clBlue;
    // The corners go in right and bottom first, so the box check below passes only if the
    // coordinates get sorted.
    canvas.Rectangle(30, 40, 10, 20);
    canvas.Pen().Color = clGreen;  // later changes leave the record alone
    canvas.MoveTo(1, 2);
    canvas.LineTo(5, 6);

    // MoveTo leaves no record of its own; it supplies the line's first point, so three calls give
    // two records.
    ASSERT_EQ(canvas.Records().size(), 2u);
    const TCanvasRecord &rect = canvas.Records()[0];
    ASSERT_TRUE(rect.IsShape(TShapeKind::Rectangle));
    EXPECT_EQ(rect.As<TShapeOp>()->Box(), Rect(10, 20, 30, 40));  // normalised
    EXPECT_EQ(rect.State.Pen.Color, clRed);
    EXPECT_EQ(rect.State.Pen.Width, 3);
    EXPECT_EQ(rect.State.Brush.Style, bsFDiagonal);
    EXPECT_EQ(rect.State.Brush.Color, clBlue);

    const TCanvasRecord &line = canvas.Records()[1];
    ASSERT_TRUE(line.IsShape(TShapeKind::Line));
    EXPECT_EQ(line.As<TShapeOp>()->Points, (std::vector<TPoint>{{1, 2}, {5, 6}}));
    EXPECT_EQ(line.State.Pen.Color, clGreen);
    EXPECT_EQ(canvas.PenPos(), Point(5, 6));
}

TEST(RecordingCanvas, LogsClipTransformAndFont)
{
    RecordingCanvas canvas;
    canvas.SelectClipRegion(Canvas::RectRegion(Rect(0, 0, 50, 50)));
    canvas.ExcludeClipRect(Rect(10, 10, 20, 20));
    canvas.SetWorldTransform(QTransform().rotate(30));
    canvas.Font().Name = QStringLiteral("Times New Roman");
    canvas.Font().Escapement = 900;
    canvas.SetTextAlign(TA_RIGHT | TA_BASELINE);
    canvas.TextOut(7, 8, QStringLiteral("label"));

    ASSERT_EQ(canvas.Texts().size(), 1u);
    // The text sits at index 0, so the clip, transform and font calls before it added no records.
    const TCanvasRecord &record = canvas.Records()[0];
    const TTextOp &text = *record.As<TTextOp>();
    EXPECT_EQ(text.Origin, Point(7, 8));
    EXPECT_EQ(text.Text, QStringLiteral("label"));
    EXPECT_EQ(text.Align, TA_RIGHT | TA_BASELINE);
    // Clip is optional, so this must stop the test before the next lines dereference it. The
    // region is 0 to 50 with 10 to 20 cut out: (5, 5) is inside, (15, 15) falls in the hole.
    ASSERT_TRUE(record.State.Clip.has_value());
    EXPECT_TRUE(record.State.Clip->contains(QPoint(5, 5)));
    EXPECT_FALSE(record.State.Clip->contains(QPoint(15, 15)));
    EXPECT_EQ(record.State.Transform, QTransform().rotate(30));
    EXPECT_EQ(record.State.Font.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(record.State.Font.Escapement, 900);
}

TEST(RecordingCanvas, BrushDecidesTheBackgroundUntilItIsSetExplicitly)
{
    RecordingCanvas canvas;
    canvas.Brush().Color = clYellow;
    canvas.TextOut(0, 0, QStringLiteral("on yellow"));
    canvas.Brush().Style = bsClear;
    canvas.TextOut(0, 0, QStringLiteral("transparent"));
    canvas.Brush().Style = bsCross;
    canvas.SetBkMode(bkOpaque);
    canvas.SetBkColor(clWhite);
    canvas.Rectangle(0, 0, 10, 10);

    const auto &records = canvas.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].State.BkMode, bkOpaque);
    EXPECT_EQ(records[0].State.BkColor, clYellow);
    EXPECT_EQ(records[1].State.BkMode, bkTransparent);
    EXPECT_EQ(records[2].State.BkMode, bkOpaque);  // set after the brush changed, so it holds
    EXPECT_EQ(records[2].State.BkColor, clWhite);
}

TEST(RecordingCanvas, MeasuresWithFixedMetricsAtItsFontResolution)
{
    RecordingCanvas canvas;
    canvas.Font().SetSize(10);  // 13 pixels at 96 pixels per inch
    // 10 points * 96 / 72 = 13.3, giving height 13; the width is 7 for each of the three
    // characters.
    EXPECT_EQ(canvas.TextExtent(QStringLiteral("abc")), (TSize{21, 13}));

    RecordingCanvas printer(300);
    printer.Font().SetSize(10);
    // 10 * 300 / 72 = 41.7, which must round to 42 rather than be cut to 41.
    EXPECT_EQ(printer.FontPixelHeight(), 42);
    EXPECT_EQ(printer.GetTextMetrics().Height, 42);
    EXPECT_EQ(printer.Pixels(0, 0), CLR_INVALID);
}

TEST(RecordingCanvas, IgnoresPrimitivesWithTooFewPoints)
{
    RecordingCanvas canvas;
    const TPoint one[] = {{1, 1}};
    // A Bezier needs a start point plus three points per segment, so three points are one short.
    const TPoint notBezier[] = {{0, 0}, {1, 1}, {2, 2}};
    canvas.Polyline(one);
    canvas.Polygon(one);
    canvas.PolyBezier(notBezier);
    // Left equals right, so the rectangle is empty despite its height of 4.
    canvas.FillRect(Rect(5, 5, 5, 9));
    canvas.TextOut(0, 0, QString());
    EXPECT_TRUE(canvas.Records().empty());
}

// One routine on both canvases: what the recording says is where the painter put it.
void DrawSample(Canvas &c)
{
    c.Pen().Color = clBlue;
    c.Brush().Color = clYellow;
    c.Rectangle(4, 4, 30, 20);
    c.MoveTo(4, 40);
    c.LineTo(60, 40);
    // Must follow the rectangle, which needs the yellow fill; it makes the text background
    // transparent, as the final pixel check expects.
    c.Brush().Style = bsClear;
    c.Font().Color = clRed;
    c.Font().Height = -14;
    c.TextOut(35, 5, QStringLiteral("Hi"));
}

TEST(RecordingCanvas, LogsWhatThePainterCanvasDraws)
{
    RecordingCanvas recording;
    DrawSample(recording);
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block destroys the painter canvas before the image is sampled.
        PainterCanvas painter(image);
        DrawSample(painter);
    }
    auto at = [&](TPoint p) { return FromQColor(image.pixelColor(p.X, p.Y)); };

    const auto &records = recording.Records();
    ASSERT_EQ(records.size(), 3u);
    const TCanvasRecord &rect = records[0];
    ASSERT_TRUE(rect.IsShape(TShapeKind::Rectangle));
    const TRect box = rect.As<TShapeOp>()->Box();
    EXPECT_EQ(at(box.TopLeft()), rect.State.Pen.Color);
    EXPECT_EQ(at({box.Left + 5, box.Top + 5}), rect.State.Brush.Color);
    // Right and bottom are exclusive: for the box 4, 4, 30, 20 the last painted pixel is (29, 19),
    // so (30, 20) stays white.
    EXPECT_EQ(at(box.BottomRight()), clWhite);

    const TCanvasRecord &line = records[1];
    ASSERT_TRUE(line.IsShape(TShapeKind::Line));
    const std::vector<TPoint> &ends = line.As<TShapeOp>()->Points;
    EXPECT_EQ(at(ends[0]), line.State.Pen.Color);
    // A line leaves out its end point, so x = 59 is the last pixel in pen colour and x = 60 is
    // still white.
    EXPECT_EQ(at({ends[1].X - 1, ends[1].Y}), line.State.Pen.Color);
    EXPECT_EQ(at(ends[1]), clWhite);

    const TCanvasRecord &text = records[2];
    ASSERT_NE(text.As<TTextOp>(), nullptr);
    EXPECT_EQ(text.State.BkMode, bkTransparent);
    const TPoint origin = text.As<TTextOp>()->Origin;
    // Counts non-white pixels in a 20 by 14 area from (35, 5), clear of the rectangle and the
    // line. A low threshold is used because the exact glyph pixels depend on the font.
    int inked = 0;
    for (int y = origin.Y; y < origin.Y + 14; ++y)
        for (int x = origin.X; x < origin.X + 20; ++x)
            inked += at({x, y}) != clWhite ? 1 : 0;
    EXPECT_GT(inked, 10);
    EXPECT_EQ(at({origin.X + 1, origin.Y + 1}), clWhite);  // no background behind the text
}

}  // namespace
