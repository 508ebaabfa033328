#include "shell/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    QRect remembered;
    QSize desktop;
    QPoint expectedTopLeft;
};
class WindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacement, RememberedBoundsComeBackOntoTheDesktop)
{
    const PlacementCase &c = GetParam();
    const QRect fitted = FitMainBounds(c.remembered, c.desktop);
    EXPECT_EQ(fitted.topLeft(), c.expectedTopLeft);
    EXPECT_EQ(fitted.size(), c.remembered.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowPlacement,
                         ::testing::Values(
                             // Fits already.
                             PlacementCase{QRect(100, 50, 800, 600), QSize(1920, 1080), QPoint(100, 50)},
                             // Left at 2500 px on a 1920 px desktop: steps of 100 until it fits.
                             PlacementCase{QRect(2500, 50, 800, 600), QSize(1920, 1080), QPoint(1100, 50)},
                             // Wider than the desktop: moves while the new left edge stays above 0.
                             PlacementCase{QRect(2550, 40, 2000, 600), QSize(1920, 1080), QPoint(50, 40)},
                             // Negative edges become 0.
                             PlacementCase{QRect(-30, -5, 800, 600), QSize(1920, 1080), QPoint(0, 0)},
                             // The same rule downwards.
                             PlacementCase{QRect(10, 1500, 800, 600), QSize(1920, 1080), QPoint(10, 400)}));

// A first start grows the default bounds to the least size, within the
// desktop, and keeps the whole window on it.
TEST(FirstStartPlacement, DefaultBoundsGrowToTheLeastSizeTheDesktopAllows)
{
    const QSize least(1000, 660);
    const struct {
        QSize desktop;
        QRect expected;
    } cases[] = {
        // 1920x1080: the default 1440x768 from (96, 96) is large enough.
        {{1920, 1080}, QRect(96, 96, 1440, 768)},
        // 1280x720 (1920x1080 at 1.5): 928x480 grows to 1000x660 and moves up onto the desktop.
        {{1280, 720}, QRect(96, 60, 1000, 660)},
        // 1366x768: 996x518 grows to 1000x660 and moves up.
        {{1366, 768}, QRect(96, 96, 1000, 660)},
        // 910x512 (1366x768 at 1.5): the whole desktop.
        {{910, 512}, QRect(0, 0, 910, 512)},
        // 853x480 (1280x720 at 1.5): the whole desktop.
        {{853, 480}, QRect(0, 0, 853, 480)},
    };
    for (const auto &c : cases) {
        const QRect defaults(96, 96, int(c.desktop.width() * 0.8) - 96, int(c.desktop.height() * 0.8) - 96);
        const QRect placed = FirstStartBounds(defaults, least, c.desktop);
        EXPECT_EQ(placed, c.expected) << c.desktop.width() << "x" << c.desktop.height();
        EXPECT_TRUE(QRect(QPoint(0, 0), c.desktop).contains(placed));
    }
}

}  // namespace
