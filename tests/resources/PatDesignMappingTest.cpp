// The arithmetic of the pattern designer's surface.

#include "resources/PatDesignMapping.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

TEST(PatDesignMapping, SnapRoundsToTheNearestHundredWithHalvesToEven)
{
    // A half goes to whichever neighbouring hundred is even: 150 is 1.5 and goes to 2, while 250
    // is 2.5 and also goes to 2. Negative values follow the same rule, so -50 gives 0 and -150
    // gives -200.
    const struct {
        int units;
        int snapped;
    } cases[] = {{0, 0},     {49, 0},  {50, 0},      {51, 100},    {150, 200},   {250, 200},
                 {350, 400}, {-50, 0}, {-150, -200}, {1449, 1400}, {1450, 1400}, {1550, 1600}};
    for (const auto &c : cases)
        EXPECT_EQ(SnapToGrid(c.units), c.snapped) << c.units;
}

TEST(PatDesignMapping, PixelsMapToUnitsAndSnappedPixelsMoveOntoTheGrid)
{
    // The surface spans 1500 units whatever its size. At 300 pixels one pixel is 5 units, and y is
    // measured from the bottom edge: pixel (30, 270) is 150, 150 units, snaps to 200, 200 and
    // comes back as x 40 and y 300 - 40 = 260.
    const struct {
        int size;
        TPoint pixel;
        bool snap;
        TPoint units;
        TPoint pixelAfter;
    } cases[] = {
        // The lower-left corner is the origin; y grows upward.
        {300, {0, 300}, false, {0, 0}, {0, 300}},
        {300, {300, 0}, false, {1500, 1500}, {300, 0}},
        {300, {60, 240}, false, {300, 300}, {60, 240}},
        // Five pixels in from the lower-left corner snap onto the origin.
        {300, {5, 295}, true, {0, 0}, {0, 300}},
        // 50 and 250 units are halves: they go to the even hundred.
        {300, {10, 290}, true, {0, 0}, {0, 300}},
        {300, {50, 250}, true, {200, 200}, {40, 260}},
        {300, {30, 270}, true, {200, 200}, {40, 260}},
        {300, {70, 230}, true, {400, 400}, {80, 220}},
        // MulDiv rounds its own halves away from zero: 2 x 1500 / 400 = 7.5.
        {400, {1, 399}, false, {4, 4}, {1, 399}},
        {400, {2, 398}, false, {8, 8}, {2, 398}},
        // Snapped back to pixels: 100 units are 26.67 pixels of 400.
        {400, {27, 373}, true, {100, 100}, {27, 373}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << ": " << c.pixel.X << ", " << c.pixel.Y << " snap " << c.snap);
        const TDesignPoint point = TPatDesignMapping(c.size, c.size).Map(c.pixel, c.snap);
        EXPECT_EQ(point.units, c.units);
        // Without snapping the pixel comes back as given; with it, it is the pixel of the snapped
        // units, so what is drawn agrees with what is stored.
        EXPECT_EQ(point.pixel, c.pixelAfter);
    }
}

TEST(PatDesignMapping, GridDotsRunFromTheBottomEdgeUpward)
{
    const std::vector<TPoint> dots = TPatDesignMapping(300, 300).GridDots();
    // 15 columns (1, 20, 40 .. 280) in 15 rows (300, 280 .. 20).
    ASSERT_EQ(dots.size(), 225u);
    EXPECT_EQ(dots.front(), (TPoint{1, 300}));
    EXPECT_EQ(dots[1], (TPoint{20, 300}));
    EXPECT_EQ(dots[14], (TPoint{280, 300}));
    EXPECT_EQ(dots[15], (TPoint{1, 280}));
    // The first column sits on pixel 1 rather than 0, and there is no column on the right edge and
    // no row on the top edge.
    EXPECT_EQ(dots.back(), (TPoint{280, 20}));

    // Steps that are not whole pixels are rounded: 100 / 15 = 6.67, 13.33, 20.
    const std::vector<TPoint> small = TPatDesignMapping(100, 100).GridDots();
    ASSERT_GE(small.size(), 4u);
    EXPECT_EQ(small[1].X, 7);
    EXPECT_EQ(small[2].X, 13);
    EXPECT_EQ(small[3].X, 20);
    EXPECT_TRUE(TPatDesignMapping(0, 0).GridDots().empty());
}

TEST(PatDesignMapping, PictureBoxStandsOnItsVerticalOffset)
{
    const TPatDesignMapping mapping(300, 300);
    // The arguments are left, bottom, width and height in units, at 5 units a pixel. For the
    // second box left is 60, right 60 + 150 = 210, bottom 300 - 30 = 270 and top 270 - 60 = 210.
    EXPECT_EQ(mapping.PictureBox(0, 0, 1500, 1500), (TRect{0, 0, 300, 300}));
    // Offsets from the lower-left corner: 150 units up puts the bottom 30 pixels above the edge.
    EXPECT_EQ(mapping.PictureBox(300, 150, 750, 300), (TRect{60, 210, 210, 270}));
}

TEST(PatDesignMapping, PreviewTilesCoverTheImageRowByRow)
{
    EXPECT_EQ(PreviewTileSize({1500, 1500}, 3.0), (TSize{281, 281}));
    EXPECT_EQ(PreviewTileSize({1500, 800}, 2.5), (TSize{188, 100}));  // Round(2.5) = 2
    // The factor is rounded before it is applied, so 0.4 becomes 0 and the tile has no size.
    EXPECT_EQ(PreviewTileSize({1500, 1500}, 0.4), (TSize{0, 0}));

    // Three columns start at 0, 40 and 80 and two rows at 0 and 30; the last column and row
    // overhang the 100 by 50 image.
    const std::vector<TRect> tiles = PreviewTiles({100, 50}, {40, 30});
    // Right carries the tile width; rows are exactly one tile high.
    const std::vector<TRect> expected{{0, 0, 40, 30},  {40, 0, 40, 30},  {80, 0, 40, 30},
                                      {0, 30, 40, 60}, {40, 30, 40, 60}, {80, 30, 40, 60}};
    EXPECT_EQ(tiles, expected);
    // A tile of zero width could not advance across the image, so it gives an empty list.
    EXPECT_TRUE(PreviewTiles({100, 50}, {0, 30}).empty());
}

TEST(PatDesignMapping, RecentringKeepsTheMiddleOfTheCorners)
{
    // Width and height are in hundreds of units. In the first case the middle is 401 / 2 = 200
    // across and 300 up; 3.0 gives 150 on either side, so x runs from 50 to 350.
    const struct {
        TPoint v0, v1;
        double width, height;
        TPoint r0, r1;
    } cases[] = {
        {{100, 100}, {301, 500}, 3.0, 1.25, {50, 238}, {350, 362}},  // 62.5 rounds to 62
        {{0, 0}, {1500, 1500}, 0.0, 0.0, {750, 750}, {750, 750}},
        {{200, 200}, {400, 400}, 0.25, 0.75, {288, 262}, {312, 338}},  // 12.5 -> 12, 37.5 -> 38
    };
    for (const auto &c : cases) {
        const auto [r0, r1] = RecentredCorners(c.v0, c.v1, c.width, c.height);
        EXPECT_EQ(r0, c.r0);
        EXPECT_EQ(r1, c.r1);
    }
}

TEST(PatDesignMapping, LighteningMovesEveryChannelTowardsWhite)
{
    QImage picture(2, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 255));
    picture.setPixel(1, 0, qRgba(200, 100, 50, 128));
    // A channel gains the given percentage of its distance to 255: 200 + 55 / 2 = 227.5, stored as
    // 228. Alpha stays as it is, and 150 percent acts like 100.
    const struct {
        int percent;
        QRgb first, second;
    } cases[] = {
        {0, qRgba(0, 0, 0, 255), qRgba(200, 100, 50, 128)},
        {50, qRgba(128, 128, 128, 255), qRgba(228, 178, 153, 128)},
        {100, qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 128)},
        {150, qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 128)},
    };
    for (const auto &c : cases) {
        const QImage light = LightenPicture(picture, c.percent);
        EXPECT_EQ(light.pixel(0, 0), c.first) << c.percent;
        EXPECT_EQ(light.pixel(1, 0), c.second) << c.percent;
    }
    EXPECT_TRUE(LightenPicture(QImage(), 50).isNull());
}

}  // namespace
