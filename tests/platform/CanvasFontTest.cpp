/*
 * Checks how a font's face, point size and height turn into the pixels a canvas draws with. Points
 * become pixels through the font's PixelsPerInch, and the sign of Height tells character height
 * from cell height. Most sizes are checked on a RecordingCanvas, whose fixed metrics give exact
 * numbers; the cell height also needs a PainterCanvas on an image, since only real fonts have
 * leading.
 */
#include "support/FixedMetrics.h"
#include "platform/FontFaces.h"
#include "platform/PainterCanvas.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

TEST(CanvasFont, WindowsFacesMapToMetricCompatibleFaces)
{
    // Case does not matter, a face that needs no mapping comes back as it is, and an empty name
    // gets the sans serif face.
    const std::pair<const char *, const char *> cases[] = {
        {"Arial", "Liberation Sans"},
        {"segoe ui", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},
        {"Verdana", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"", "Liberation Sans"},
    };
    for (const auto &[windowsFace, face] : cases)
        EXPECT_EQ(MapFaceName(QString::fromUtf8(windowsFace)), QString::fromUtf8(face)) << windowsFace;
}

TEST(CanvasFont, QtFontIsSizedInPixelsWithTheStyles)
{
    TFont font;
    font.Name = QStringLiteral("Courier New");
    font.Style = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
    const QFont q = MakeQFont(font, 42);
    EXPECT_EQ(q.pixelSize(), 42);
    EXPECT_EQ(q.family(), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(q.bold() && q.italic() && q.underline() && q.strikeOut());
    EXPECT_FALSE(q.kerning());
}

TEST(CanvasFont, SizeInPointsSurvivesEveryResolution)
{
    // Heights are whole pixels, so the way back to points must undo the rounding. At 72 pixels per
    // inch a point is just one pixel, the tightest case here.
    for (int ppi : {72, 96, 120, 300, 600}) {
        for (int points = -72; points <= 72; ++points) {
            TFont font;
            font.PixelsPerInch = ppi;
            font.SetSize(points);
            ASSERT_EQ(font.Size(), points) << ppi;
        }
    }
    TFont font;
    font.SetSize(10);
    // 10 * 96 / 72 is 13.33, rounded to 13 and negative as a character height.
    EXPECT_EQ(font.Height, -13);
}

TEST(CanvasFont, CanvasKeepsPointsOfFontsMadeElsewhere)
{
    RecordingCanvas canvas(600);
    TFont font;  // 96 pixels per inch
    font.SetSize(12);
    canvas.SetFont(font);
    EXPECT_EQ(canvas.Font().PixelsPerInch, 600);
    EXPECT_EQ(canvas.Font().Height, -100);
    // The assignment goes past SetFont, so the font keeps 96 pixels per inch and a height of -16.
    // The canvas scales it when asked: 16 * 600 / 96 = 100.
    canvas.Font() = font;  // a plain copy still keeps its points
    EXPECT_EQ(canvas.FontPixelHeight(), 100);
    canvas.SetFontPPI(300);
    canvas.Font().SetSize(12);
    EXPECT_EQ(canvas.FontPixelHeight(), 50);
}

TEST(CanvasFont, PositiveHeightIsTheCellHeight)
{
    QImage image(8, 8, QImage::Format_RGB32);
    PainterCanvas canvas(image);
    canvas.Font().Name = QStringLiteral("Arial");
    canvas.Font().Height = -42;
    const int cell = canvas.GetTextMetrics().Height;
    // If the cell were no taller than the characters, the next check could not tell the two
    // meanings of Height apart.
    ASSERT_GT(cell, 42);
    canvas.Font().Height = cell;
    EXPECT_NEAR(canvas.FontPixelHeight(), 42, 1);

    RecordingCanvas recording;  // fixed metrics have no internal leading
    recording.Font().Height = 30;
    EXPECT_EQ(recording.FontPixelHeight(), 30);
}

TEST(CanvasFont, FixedMetricsAreHalfTheHeightPerGlyph)
{
    EXPECT_EQ(FixedMetrics::Metrics(20), (TTextMetric{20, 16, 4, 0, 0, 10, 10}));
    // Half of 13 is 6.5, which rounds up to 7.
    EXPECT_EQ(FixedMetrics::Metrics(13), (TTextMetric{13, 10, 3, 0, 0, 7, 7}));
    EXPECT_EQ(FixedMetrics::TextWidth(QStringLiteral("abcd"), 20), 40);
    EXPECT_EQ(FixedMetrics::TextWidth(QString::fromUtf8("a\xF0\x9F\x98\x80"), 20), 20);  // one glyph per code point
    EXPECT_EQ(FixedMetrics::TextExtent(QString(), 20), (TSize{0, 20}));
}

TEST(CanvasFont, AbsurdSizesAreHeldToAWorkableHeight)
{
    RecordingCanvas canvas;
    canvas.Font().Height = -2000000000;
    // Heights end up between 1 and 16384 pixels, so neither zero nor a huge value reaches the font
    // as it is.
    EXPECT_LE(canvas.FontPixelHeight(), 16384);
    canvas.Font().Height = 0;
    EXPECT_GE(canvas.FontPixelHeight(), 1);
}

}  // namespace
