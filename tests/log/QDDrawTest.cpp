/*
 * Checks the conversions and drawing helpers of TQDDraw against a canvas that records instead of
 * painting. Lengths are in thousandths of an inch, so 1000 units are 96 px at 96 dpi. A fixture
 * ties draw to its canvas and sets the resolution; a test then fills in the page fields it needs
 * and checks a result or the recorded state.
 */
#include "log/QDDraw.h"

#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

struct DrawFixture : ::testing::Test {
    explicit DrawFixture(int dpi = 96) : canvas(dpi)
    {
        draw.fCanvas = &canvas;
        draw.fDPI = dpi;
        draw.ScreenPPI = 96;
    }
    // Declared before draw, which points to it, so it is destroyed after it.
    RecordingCanvas canvas;
    TQDDraw draw;
};

struct PrinterFixture : DrawFixture {
    PrinterFixture() : DrawFixture(600) {}
};

TEST_F(DrawFixture, UnitsAndPixelsAtScreenResolution)
{
    EXPECT_EQ(draw.UnitsToPixels(1000), 96);
    EXPECT_EQ(draw.UnitsToPixels(5), 0);  // 0.48
    EXPECT_EQ(draw.UnitsToPixels(-1000), -96);
    EXPECT_EQ(draw.PixelsToUnits(1), 10);  // 10.42
    EXPECT_EQ(draw.RealToPixels(2.5), 240);
    EXPECT_EQ(draw.UnitsToPixels(TRect{0, 500, 1000, 2000}), (TRect{0, 48, 96, 192}));
}

TEST_F(DrawFixture, ScrollOffsetsMoveTheScaledForms)
{
    draw.SetOffsetX(48);  // pixels: 500 units
    EXPECT_EQ(draw.OffsetX(), 500);
    // (1500 - 500) * 96 / 1000 = 96: the offset comes off before scaling and is added back after
    // it on the way to units.
    EXPECT_EQ(draw.ScaleUnitsToPixels(1500, draw.OffsetX()), 96);
    EXPECT_EQ(draw.ScalePixelsToUnits(96, draw.OffsetX()), 1500);
    EXPECT_EQ(draw.ScaleUnitRectToScreen({500, 0, 1500, 1000}), (TRect{0, 0, 96, 96}));
    EXPECT_EQ(draw.ScaleScreenToUnitRect({0, 0, 96, 96}), (TRect{500, 0, 1500, 1000}));
}

TEST_F(DrawFixture, DepthRowsAndBodyRowsRoundApartOnAHalfPixel)
{
    draw.CurrPage.Top = 100;
    draw.CurrPage.Base = 200;
    draw.CurrPage.BodyStart = 0.5 / 96;  // half a pixel
    draw.CurrPage.BodyEnd = 5.0;
    draw.YScale = 10;
    draw.TotalDepth = 140;
    draw.CurrPageRect = {0, 1, 800, 1000};
    draw.SetBodyClipRegions(draw.CurrPageRect);
    // Depth 100 is the page top, at 1 + 0.5 = 1.5, which rounds to row 2, while the body rectangle
    // starts at row 1.
    EXPECT_EQ(draw.DepthToPixels(100), 2);
    EXPECT_EQ(draw.BodyRect.Top, 1);
    EXPECT_EQ(draw.DepthToPixels(110), 98);  // 1 + (1 + 0.0052) * 96 = 97.5 -> 98

    // The base-depth clip includes the base depth's row and nothing below.
    draw.SelectBodyRegion(cBodyBaseDepth);
    const QRegion clip = *canvas.ClipRegion();
    const int baseRow = draw.DepthToPixels(140);
    EXPECT_EQ(baseRow, 386);
    EXPECT_TRUE(clip.contains(QPoint(10, baseRow)));
    EXPECT_FALSE(clip.contains(QPoint(10, baseRow + 1)));
    draw.DeleteBodyClipRegions();
    EXPECT_FALSE(canvas.ClipRegion().has_value());
}

TEST_F(DrawFixture, CalculateTopBaseTouchesOnlyIntervalsOnThePage)
{
    draw.CurrPage.Top = 100;
    draw.CurrPage.Base = 200;
    draw.YScale = 10;
    draw.TotalDepth = 150;
    TRect r{1, 2, 3, 4};
    // 20 to 90 ends above the page top of 100, so the rectangle stays as it was. In the next call
    // 400 is cut to the total depth of 150, not to the page base of 200.
    EXPECT_FALSE(draw.CalculateTopBase(r, 20, 90));
    EXPECT_EQ(r, (TRect{1, 2, 3, 4}));
    EXPECT_TRUE(draw.CalculateTopBase(r, 120, 400));
    EXPECT_EQ(r.Top, draw.DepthToPixels(120));
    EXPECT_EQ(r.Bottom, draw.DepthToPixels(150));
    EXPECT_EQ(r.Left, 1);
}

TEST_F(DrawFixture, VisibleNeedsARealOverlap)
{
    draw.SetViewRect({1000, 1000, 0, 0});  // normalised
    EXPECT_TRUE(draw.Visible({900, 900, 1100, 1100}));
    EXPECT_FALSE(draw.Visible({1000, 0, 2000, 1000}));  // edges only touch
}

TEST_F(PrinterFixture, PensFontsAndPatternsScaleFromTheScreen)
{
    // The plain ratio is 600 / 96 = 6.25, yet a one-pixel pen comes out at 5; width 2 gives 12
    // from 12.5. Width 0 counts as 1 here, while the screen keeps it at 0.
    EXPECT_EQ(draw.ScalePenWidth(1), 5);
    EXPECT_EQ(draw.ScalePenWidth(2), 12);
    EXPECT_EQ(draw.ScalePenWidth(0), draw.ScalePenWidth(1));
    draw.PattFactor = 2.0;
    EXPECT_DOUBLE_EQ(draw.SetPatternDensity(3.0), 3.0 * 2.0 * 600 / 96);

    TFont font;
    font.Name = QStringLiteral("Arial");
    font.SetSize(10);
    // Fonts keep their size in points, so a printed page wraps its texts
    // where the screen does.
    draw.SetFont(font);
    EXPECT_EQ(canvas.Font().Size(), 10);
    EXPECT_EQ(canvas.Font().Quality, fqNonAntialiased);
    font.SetSize(-10);
    draw.SetFont(font);
    EXPECT_EQ(canvas.Font().Size(), -10);
}

TEST_F(DrawFixture, ScreenKeepsPenWidthsAndFontSizes)
{
    EXPECT_EQ(draw.ScalePenWidth(0), 0);
    EXPECT_EQ(draw.ScalePenWidth(3), 3);
    TFont font;
    font.SetSize(10);
    draw.SetFont(font);
    EXPECT_EQ(canvas.Font().Size(), 10);
}

TEST_F(DrawFixture, RubberBandsInvertAndLeaveTheCopyMode)
{
    draw.RubberLine({0, 0}, {10, 10});
    draw.RubberRect({0, 0, 20, 20});
    draw.RubberPolyline(std::vector<TPoint>{{0, 0}});  // too short: nothing
    ASSERT_EQ(canvas.Records().size(), 2u);
    const TCanvasRecord &line = canvas.Records()[0];
    EXPECT_TRUE(line.IsShape(TShapeKind::Line));
    // Drawing the same shape again in this mode restores the pixels, so a band can be erased
    // without a repaint.
    EXPECT_EQ(line.State.Pen.Mode, pmNotXor);
    EXPECT_EQ(line.State.Pen.Style, psDot);
    EXPECT_EQ(line.State.Pen.Color, RGB(0, 0, 128));
    const TCanvasRecord &rect = canvas.Records()[1];
    EXPECT_EQ(rect.State.Pen.Width, 2);
    EXPECT_EQ(rect.State.Brush.Style, bsClear);
    EXPECT_EQ(canvas.Pen().Mode, pmCopy);
}

TEST_F(DrawFixture, PageNumbersAndPointerStatus)
{
    draw.fPageHeight = 11000;
    draw.HorzMargin = 250;
    draw.VertMargin = 250;
    EXPECT_EQ(draw.PageNumber(0), 1);
    EXPECT_EQ(draw.PageNumber(draw.UnitsToPixels(11000)), 2);
    // 96 px are 1000 units, and less the margin of 250 that leaves 0.75 inch. With false the
    // numbers are centimetres: 750 - 250 units are half an inch, 1.27 cm.
    EXPECT_EQ(draw.MouseStatus(96, 96, true).toStdString(), "Page=1 0.75, 0.75");
    // The unit the owner hands in, not the settings', is the one shown.
    EXPECT_EQ(draw.MouseStatus(72, 72, false).toStdString(), "Page=1 1.27, 1.27");
}

}  // namespace
