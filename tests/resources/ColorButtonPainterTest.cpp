#include "resources/ColorButtonPainter.h"

#include "platform/PainterCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>

namespace {

// A 75 x 23 button: colour part 0..59, swatch 4..55 x 4..18, arrow part 61..74
// with the arrow's tip at x 67.
struct ButtonImage {
    QImage image{75, 23, QImage::Format_RGB32};
    TColor At(int x, int y) const { return FromQColor(image.pixelColor(x, y)); }

    ButtonImage(TColor color, bool enabled)
    {
        image.fill(Qt::magenta);
        PainterCanvas canvas(image);
        PaintColorButton(canvas, 75, 23, color, ColorButtonDefaultBackground, enabled);
    }
};

TEST(ColorButtonPainter, EnabledShowsTheColourSolidWithBlackOutlineAndArrow)
{
    const TColor color = RGB(20, 140, 60);
    const ButtonImage button(color, true);
    for (const TPoint p : {TPoint{30, 11}, TPoint{8, 8}, TPoint{50, 14}})
        EXPECT_EQ(button.At(p.X, p.Y), color) << p.X << "," << p.Y;
    EXPECT_EQ(button.At(0, 11), clBlack);                        // the colour part's outline
    EXPECT_EQ(button.At(2, 11), ColorButtonDefaultBackground);   // between outline and swatch
    EXPECT_EQ(button.At(67, 11), clBlack);                       // the arrow
    EXPECT_EQ(button.At(64, 17), ColorButtonDefaultBackground);  // the arrow part
    EXPECT_EQ(button.At(74, 11), clGray);                        // the shadow beyond it
}

TEST(ColorButtonPainter, DisabledHatchesTheColourAndTurnsSilver)
{
    const TColor color = RGB(200, 0, 0);
    const ButtonImage button(color, false);
    EXPECT_EQ(button.At(0, 11), clSilver);
    EXPECT_EQ(button.At(67, 11), clSilver);
    // Hatch lines of the colour with the background between them.
    std::set<TColor> swatch;
    for (int x = 10; x < 40; ++x)
        swatch.insert(button.At(x, 11));
    EXPECT_EQ(swatch, (std::set<TColor>{color, ColorButtonDefaultBackground}));
}

}  // namespace
