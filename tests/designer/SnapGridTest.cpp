#include "designer/SnapGrid.h"

#include <gtest/gtest.h>

#include <QColor>

namespace {

TEST(SnapGrid, SnapsToTheNearestGridLine)
{
    const struct {
        int a, zoom, grid, ppi, expected;
    } cases[] = {
        {20, 1, 62, 96, 18},     // step 5.952 px: the third line
        {20, 2, 62, 96, 24},     // step 11.904 px: twice as wide
        {0, 1, 62, 96, 0},       //
        {-20, 1, 62, 96, -18},   // left of the origin alike
        {3, 1, 62, 96, 6},       // 0.504 steps: up
        {2, 1, 62, 96, 0},       // 0.336 steps: down
        {100, 1, 1000, 96, 96},  // one-inch grid
        {20, 1, 0, 96, 20},      // no grid: unchanged
        {20, 1, -62, 96, 20},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SnapToGrid(c.a, c.zoom, c.grid, c.ppi), c.expected)
            << "a " << c.a << " zoom " << c.zoom << " grid " << c.grid;
}

bool IsRed(const QImage &tile, int x, int y)
{
    return tile.pixel(x, y) == qRgb(255, 0, 0);
}

TEST(SnapGrid, TileHasACrossAtEveryGridPoint)
{
    QImage tile;
    BuildDotGrid(tile, 50, 20, 62, 1, 96);  // step MulDiv(62, 96, 1000) = 6
    ASSERT_EQ(tile.size(), QSize(50, 20));
    EXPECT_EQ(DotGridStep(62, 1, 96), 6);
    // Each cross: the point, its left and upper neighbours (end points not drawn).
    for (int gx : {6, 12, 48}) {
        for (int gy : {6, 12, 18}) {
            EXPECT_TRUE(IsRed(tile, gx, gy)) << gx << "," << gy;
            EXPECT_TRUE(IsRed(tile, gx - 1, gy));
            EXPECT_TRUE(IsRed(tile, gx, gy - 1));
            EXPECT_FALSE(IsRed(tile, gx + 1, gy));
            EXPECT_FALSE(IsRed(tile, gx, gy + 1));
        }
    }
    EXPECT_EQ(tile.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(tile.pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(tile.pixel(49, 19), qRgb(255, 255, 255));  // no cross on the 0th line or past the edge
}

TEST(SnapGrid, TileHeightDoublesPastTheStep)
{
    const struct {
        int height, grid, zoom;
        int expected;
    } cases[] = {
        {20, 62, 1, 20},    // already taller than the step
        {4, 62, 1, 8},      // 4 -> 8 > 6
        {6, 62, 1, 12},     // equal is not enough
        {20, 500, 2, 160},  // step 96: 20, 40, 80, 160
    };
    for (const auto &c : cases) {
        QImage tile;
        BuildDotGrid(tile, 30, c.height, c.grid, c.zoom, 96);
        EXPECT_EQ(tile.height(), c.expected) << "height " << c.height << " grid " << c.grid;
        EXPECT_EQ(tile.width(), 30);
    }
}

TEST(SnapGrid, NoTileWithoutAGridOrRoom)
{
    const struct {
        int width, height, grid;
    } cases[] = {
        {50, 20, 0},   // no grid
        {50, 20, -5},  //
        {50, 20, 5},   // step below one pixel
        {0, 20, 62},   // no room
        {50, 0, 62},
    };
    for (const auto &c : cases) {
        QImage tile(10, 10, QImage::Format_RGB32);
        BuildDotGrid(tile, c.width, c.height, c.grid, 1, 96);
        EXPECT_TRUE(tile.isNull()) << c.width << "x" << c.height << " grid " << c.grid;
    }
}

TEST(SnapGrid, RebuiltTileOfTheSameSizeIsClearedFirst)
{
    QImage tile;
    BuildDotGrid(tile, 40, 20, 62, 1, 96);
    BuildDotGrid(tile, 40, 20, 124, 1, 96);  // step 12: the 6-pixel crosses go
    ASSERT_EQ(tile.size(), QSize(40, 20));
    EXPECT_FALSE(IsRed(tile, 6, 6));
    EXPECT_TRUE(IsRed(tile, 12, 12));
}

}  // namespace
