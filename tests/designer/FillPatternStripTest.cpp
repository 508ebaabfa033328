// The fill pattern strip: its cells stand for fixed brush styles, a click
// chooses the cell under the mouse (or none past the eighth), and the
// selected cell is the one drawn black.

#include "designer/ui/FillPatternStrip.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace {

struct CellCase {
    int cell;
    TBrushStyle style;
};

const std::vector<CellCase> Cells{
    {1, bsSolid},     {2, bsBDiagonal},  {3, bsFDiagonal}, {4, bsCross},
    {5, bsDiagCross}, {6, bsHorizontal}, {7, bsVertical},  {8, bsClear},
};

TEST(FillPatternStripTest, EachCellStandsForItsBrushStyleBothWays)
{
    for (const CellCase &c : Cells) {
        SCOPED_TRACE(c.cell);
        TBrushStyle style = bsSolid;
        ASSERT_TRUE(StripCellStyle(c.cell, style));
        EXPECT_EQ(style, c.style);
        EXPECT_EQ(StripCellOf(c.style), c.cell);
    }
}

TEST(FillPatternStripTest, CellsOutsideTheStripLeaveTheStyleAlone)
{
    for (int cell : {-1, 0, 9, 100}) {
        SCOPED_TRACE(cell);
        TBrushStyle style = bsVertical;
        EXPECT_FALSE(StripCellStyle(cell, style));
        EXPECT_EQ(style, bsVertical);
    }
    EXPECT_EQ(StripCellOf(TBrushStyle(42)), 0);
}

TEST(FillPatternStripTest, AClickChoosesTheCellUnderTheMouse)
{
    // 100 pixels: cells of 100 div 8 = 12 pixels, so the last four pixels lie
    // past the eighth cell.
    struct ClickCase {
        int x;
        int cell;
    };
    const std::vector<ClickCase> clicks{{0, 1}, {11, 1}, {12, 2}, {50, 5}, {95, 8}, {96, 9}, {99, 9}};
    TFillPatternStrip strip;
    strip.resize(100, 24);
    strip.show();
    QSignalSpy chosen(&strip, &TFillPatternStrip::Selected);
    for (const ClickCase &c : clicks) {
        SCOPED_TRACE(c.x);
        QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(c.x, 12));
        EXPECT_EQ(strip.SelectedPat(), c.cell);
        ASSERT_FALSE(chosen.isEmpty());
        EXPECT_EQ(chosen.takeLast().at(0).toInt(), c.cell);
    }
}

TEST(FillPatternStripTest, OnlyTheSelectedCellIsDrawnBlackInItsStyle)
{
    TFillPatternStrip strip;
    strip.resize(200, 30);
    for (int selected : {5, 9}) {
        SCOPED_TRACE(selected);
        strip.SetSelectedPat(selected);
        RecordingCanvas canvas(96);
        strip.Paint(canvas, 96);
        const auto rects = canvas.Shapes(TShapeKind::Rectangle);
        ASSERT_EQ(rects.size(), 9u);  // the frame, then the eight cells

        const TCanvasRecord &frame = *rects[0];
        EXPECT_EQ(frame.State.Pen.Color, clBlack);
        EXPECT_EQ(frame.State.Brush.Color, clWhite);
        EXPECT_EQ(frame.As<TShapeOp>()->Box(), (TRect{0, 0, 199, 29}));

        // m = 96 div 30 = 3; cells (200 - 3) div 8 = 24 wide.
        for (const CellCase &c : Cells) {
            SCOPED_TRACE(c.cell);
            const TCanvasRecord &cell = *rects[size_t(c.cell)];
            const TColor expected = c.cell == selected ? clBlack : clSilver;
            EXPECT_EQ(cell.State.Pen.Color, expected);
            EXPECT_EQ(cell.State.Brush.Color, expected);
            EXPECT_EQ(cell.State.Brush.Style, c.style);
            const int x = 3 + (c.cell - 1) * 24;
            EXPECT_EQ(cell.As<TShapeOp>()->Box(), (TRect{x, 3, x + 21, 24}));
        }
    }
}

}  // namespace
