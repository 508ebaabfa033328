// The section surface as a view of the model: items painted at their place in
// stacking order with the handles of the selected ones, the page lines, the
// grid on the active section only, and not-xor rubber bands that a second
// report erases.

#include "design/ldHeaderObjs.h"
#include "designer/SnapGrid.h"
#include "designer/ui/SectionSurface.h"
#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

namespace {

class SectionSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScreenMetrics::setScreenPpi(96);
        surface.resize(900, 400);
        surface.SetPageSize(8000, 3000);  // page width line at 768, page length at 288
    }
    TldRectangle &AddFilled(TRect loc, TColor colour)
    {
        auto *item = new TldRectangle(controller.OList.get(), &controller, liHeader1);
        item->Location = loc;
        item->FillBG = true;
        item->Background = colour;
        controller.OList->Add(item);
        return *item;
    }
    QImage Paint()
    {
        QImage image(surface.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            PainterCanvas canvas(image);
            canvas.SetDpi(96, 96);
            surface.PaintSurface(canvas, QRect(QPoint(0, 0), surface.size()));
        }
        return image;
    }

    ScriptedHome home;
    TldController controller;
    TSectionSurface surface{controller, liHeader1};
};

TEST_F(SectionSurfaceTest, ItemsPaintAtTheirPlaceInStackingOrder)
{
    TldRectangle &red = AddFilled({1000, 500, 2000, 1500}, clRed);     // 96..192, 48..144
    TldRectangle &blue = AddFilled({1500, 1000, 2500, 2000}, clBlue);  // 144..240, 96..192
    QImage image = Paint();
    EXPECT_EQ(image.pixel(120, 70), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(220, 170), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(170, 120), qRgb(0, 0, 255));    // the later item lies on top
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 255, 255));  // the rest of the surface is white
    controller.SetCurrentSurface(&surface.Model());
    surface.Model().BringToFront(&red);
    image = Paint();
    EXPECT_EQ(image.pixel(170, 120), qRgb(255, 0, 0));
    (void)blue;
}

TEST_F(SectionSurfaceTest, TheHintOverADesignItemIsTheItemsOwn)
{
    TldRectangle &item = AddFilled({1000, 500, 2000, 1500}, clRed);  // 96..192, 48..144
    ASSERT_FALSE(item.BuildHint().isEmpty());
    EXPECT_EQ(surface.HintAt({120, 70}), item.BuildHint());
    EXPECT_EQ(surface.HintAt({400, 300}), QString());  // no item there

    surface.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(120, 70), surface.mapToGlobal(QPoint(120, 70)));
    QApplication::sendEvent(&surface, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), item.BuildHint());
    QToolTip::hideText();
}

TEST_F(SectionSurfaceTest, TheHandlesOfASelectedItemAreDrawnAroundIt)
{
    TldRectangle &item = AddFilled({1000, 500, 2000, 1500}, clRed);
    const TRect r = item.GetScreenBounds();
    controller.Selected->Add(&item);
    const QImage image = Paint();
    EXPECT_EQ(image.pixel(r.Left + 3, r.Top + 1), qRgb(0, 0, 255));  // a blue handle, half outside
    EXPECT_EQ(image.pixel(r.Right + 2, (r.Top + r.Bottom) / 2), qRgb(0, 0, 255));
}

TEST_F(SectionSurfaceTest, PageLinesAndTheGridFollowTheActiveSection)
{
    QImage tile;
    BuildDotGrid(tile, 300, 200, 250, 1, 96);  // a cross every 24 pixels
    surface.SetGridTile(&tile);
    const struct {
        bool active;
        bool lengthLine;
        bool grid;
    } cases[] = {{false, true, false}, {true, false, true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.active);
        surface.SetActive(k.active);
        const QImage image = Paint();
        EXPECT_EQ(image.pixel(768, 10), qRgb(255, 0, 0));  // the page's right edge, always
        EXPECT_EQ(image.pixel(500, 288) == qRgb(255, 0, 0), k.lengthLine);
        EXPECT_EQ(image.pixel(24, 24) == qRgb(255, 0, 0), k.grid);
        EXPECT_EQ(image.pixel(24 + 300, 24) == qRgb(255, 0, 0), k.grid);  // tiled beyond the first tile
    }
    controller.SetZoom(2);
    surface.SetActive(true);
    EXPECT_EQ(surface.PageWidthLineX(), 1536);
    EXPECT_EQ(surface.PageLengthLineY(), 288);  // the page length is marked unzoomed
}

TEST_F(SectionSurfaceTest, ARubberBandReportedTwiceIsErased)
{
    const TldRubberBand a{&surface.Model(), {10, 10, 50, 40}, false, true};
    const TldRubberBand line{&surface.Model(), {10, 10, 50, 40}, true, true};
    surface.ToggleRubberBand(a);
    surface.ToggleRubberBand(line);
    ASSERT_EQ(surface.RubberBands().size(), 2u);
    surface.ToggleRubberBand(a);
    ASSERT_EQ(surface.RubberBands().size(), 1u);
    EXPECT_TRUE(surface.RubberBands()[0].Line);
    surface.ToggleRubberBand(line);
    EXPECT_TRUE(surface.RubberBands().empty());
}

}  // namespace
