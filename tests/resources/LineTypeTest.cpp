/*
 * Pins down the line samples and the choice behind the line dialog without opening a window.
 * Samples are painted either into a small QImage, whose pixels are compared, or onto a recording
 * canvas, whose stored shapes give exact boxes, points and pens. The choice is built from a line,
 * changed with Pick and written back with ApplyTo, which treats the wave of a line and of a pen
 * differently.
 */
#include "resources/LineType.h"

#include "platform/PainterCanvas.h"
#include "support/RecordingCanvas.h"
#include "resources/XmlHelpers.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(LineType, SampleNamesAndHintsFollowStyleAndWidth)
{
    struct Case {
        TPenStyle style;
        int width;
        const char *name;
        const char *hint;
    };
    // The width is padded to two digits in the name, the hint uses the singular for width 1, and
    // psClear has neither name nor hint.
    const Case cases[] = {
        {psSolid, 1, "solid_01", "Solid Line Style - 1 Pixel Wide"},
        {psSolid, 2, "solid_02", "Solid Line Style - 2 Pixels Wide"},
        {psDash, 3, "dash_03", "Dashed Line Style - 3 Pixels Wide"},
        {psDot, 1, "dot_01", "Dot Line Style - 1 Pixel Wide"},
        {psDashDot, 4, "dash_dot_04", "Dash-Dot Line Style - 4 Pixels Wide"},
        {psDashDotDot, 5, "dash_dot_dot_05", "Dash-Dot-Dot Line Style - 5 Pixels Wide"},
        {psClear, 1, "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LineSampleName(c.style, c.width), QString::fromLatin1(c.name));
        EXPECT_EQ(LineSampleHint(c.style, c.width), QString::fromLatin1(c.hint));
    }
}

struct SampleImage {
    QImage image{64, 24, QImage::Format_RGB32};
    TColor At(int x, int y) const { return FromQColor(image.pixelColor(x, y)); }

    SampleImage(const LType &line, bool selected, bool enabled)
    {
        // Magenta is none of the expected colours, so a pixel the sample left unpainted fails the
        // comparison.
        image.fill(Qt::magenta);
        // The canvas is local to the constructor, so painting has ended before At reads the image.
        PainterCanvas canvas(image);
        DrawLineSample(canvas, line, 0, 0, 64, 24, selected, enabled);
    }
};

LType Line(TColor color, int width, TPenStyle style = psSolid, double wave = 0)
{
    LType line;
    line.SetLine(color, width, style, wave);
    return line;
}

TEST(LineType, SampleFrameFillAndLineColourShowItsState)
{
    struct Case {
        const char *what;
        bool selected;
        bool enabled;
        TColor frame;
        TColor fill;
        TColor ink;
    };
    const TColor green = RGB(0, 160, 0);
    const Case cases[] = {
        {"selected", true, true, clRed, clWhite, green},
        {"enabled", false, true, clBlack, clWhite, green},
        {"disabled", false, false, clSilver, ColorToRGB(clBtnFace), clGray},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A line of width 3 centred on row 12 stays well clear of row 6, which must therefore show
        // the fill.
        const SampleImage sample(Line(green, 3), c.selected, c.enabled);
        EXPECT_EQ(sample.At(0, 6), c.frame);
        EXPECT_EQ(sample.At(32, 0), c.frame);
        EXPECT_EQ(sample.At(10, 6), c.fill);
        EXPECT_EQ(sample.At(32, 12), c.ink);  // the middle of the line
        EXPECT_EQ(sample.At(32, 6), c.fill);
    }
    // The thick red frame reaches further in than a plain one.
    EXPECT_EQ(SampleImage(Line(green, 1), true, true).At(2, 6), clRed);
    EXPECT_EQ(SampleImage(Line(green, 1), false, true).At(2, 6), clWhite);
}

TEST(LineType, SampleLineRunsInsideTheFrameAndWavesWhenTheLineDoes)
{
    RecordingCanvas canvas;
    // Corners given bottom first are ordered.
    DrawLineSample(canvas, Line(clBlue, 2, psDash), 10, 40, 110, 20, false, true);
    const auto rects = canvas.Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->As<TShapeOp>()->Box(), (TRect{10, 20, 110, 40}));
    // The line is the last record because it is painted over the frame and fill.
    const TSmoothOp *straight = canvas.Records().back().As<TSmoothOp>();
    ASSERT_TRUE(straight);
    // The row is the middle of 20 and 40, and both ends stay one pixel inside the box: 10 + 1 and
    // 110 - 1.
    EXPECT_EQ(straight->Points, (std::vector<QPointF>{{11, 30}, {109, 30}}));
    EXPECT_EQ(straight->Pen, (TSmoothPen{clBlue, 2.0, psDash}));

    canvas.Clear();
    DrawLineSample(canvas, Line(clBlue, 1, psSolid, 1.2), 0, 0, 64, 24, true, true);
    const TSmoothOp *wavy = canvas.Records().back().As<TSmoothOp>();
    ASSERT_TRUE(wavy);
    // Inside the 5-pixel selection frame: 54 pixels, 1.2 points a pixel.
    ASSERT_EQ(wavy->Points.size(), 65u);
    // The frame takes 5 pixels on both sides, leaving 64 - 10 = 54; 54 x 1.2 = 64.8 gives the 65
    // points, and the first sits on the inner edge of the frame.
    EXPECT_DOUBLE_EQ(wavy->Points.front().x(), 5.0);
    double low = 12, high = 12;
    for (const QPointF &p : wavy->Points) {
        low = std::min(low, p.y());
        high = std::max(high, p.y());
    }
    EXPECT_LT(low, 11.0);
    EXPECT_GT(high, 13.0);
    // The full swing may reach about 2.51 pixels, while the two checks above require more than one
    // pixel on either side of row 12.
    EXPECT_LE(high - low, 2 * 1.2 * 1.0472 + 1e-6);
}

TEST(LineType, ChoiceOpensOnTheLineAndAppliesOnlyWhatItOffers)
{
    const LType wavy = Line(clNavy, 3, psDot, 2.5);

    TLineTypeChoice offered(wavy, true);
    EXPECT_TRUE(offered.IncludeWidth);
    EXPECT_TRUE(offered.Wavy);
    EXPECT_TRUE(offered.IsSelected(psDot, 3));
    // The line's amplitude of 2.5 serves just as a yes or no: samples and result get
    // LineSampleWaveAmp instead.
    EXPECT_DOUBLE_EQ(offered.SampleLine(psSolid, 5).WavAmp, LineSampleWaveAmp);
    LType out;
    offered.ApplyTo(out);
    EXPECT_DOUBLE_EQ(out.WavAmp, LineSampleWaveAmp);  // the dialog's own amplitude

    // Without the wavy box the line comes back straight, and the samples show it so.
    TLineTypeChoice hidden(wavy, false);
    EXPECT_FALSE(hidden.Wavy);
    EXPECT_DOUBLE_EQ(hidden.SampleLine(psDot, 3).WavAmp, 0.0);
    hidden.ApplyTo(out);
    EXPECT_EQ(out.Style, psDot);
    EXPECT_EQ(out.Width, 3);
    EXPECT_EQ(out.Color, clNavy);
    EXPECT_DOUBLE_EQ(out.WavAmp, 0.0);

    // The dialog's own default offers width 1 only.
    TLineTypeChoice fresh;
    // A refused Pick returns false and leaves the former selection, here solid with width 1.
    EXPECT_FALSE(fresh.Pick(psDash, 2));
    EXPECT_TRUE(fresh.IsSelected(psSolid, 1));
    EXPECT_TRUE(fresh.Pick(psDash, 1));
    EXPECT_TRUE(fresh.IsSelected(psDash, 1));

    // A pen keeps its own wave.
    TldPen pen;
    pen.MakePen(psSolid, clBlack, 1, 0.7);
    offered.ApplyTo(pen);
    // Style, colour and width come from the choice, but neither 2.5 nor the sample amplitude
    // replaces the pen's 0.7.
    EXPECT_EQ(pen, (TldPen{psDot, clNavy, 3, 0.7}));
}

}  // namespace
