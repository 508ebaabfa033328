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

// A first start grows the default bounds (from one inch in to 80 % of the
// screen) to the least size as far as the desktop allows, never shrinks
// them, and keeps a grown window whole on the desktop.
TEST(FirstStartPlacement, DefaultBoundsGrowToTheLeastSizeTheDesktopAllows)
{
    const QSize least(1100, 660);
    const auto defaults = [](QSize desktop) {
        return QRect(96, 96, desktop.width() * 8 / 10 - 96, desktop.height() * 8 / 10 - 96);
    };
    const struct {
        QRect defaults;
        QSize desktop;
        QRect expected;
    } cases[] = {
        // Large enough already.
        {defaults({1920, 1080}), {1920, 1080}, QRect(96, 96, 1440, 768)},
        // 1920x1080 at 1.5: 928x480 grows and moves up onto the desktop.
        {defaults({1280, 720}), {1280, 720}, QRect(96, 60, 1100, 660)},
        {defaults({1366, 768}), {1366, 768}, QRect(96, 96, 1100, 660)},
        // Desktops smaller than the least size are taken whole.
        {defaults({1092, 614}), {1092, 614}, QRect(0, 0, 1092, 614)},
        {defaults({853, 480}), {853, 480}, QRect(0, 0, 853, 480)},
        // Wider than the least size but too low: only the height grows.
        {QRect(96, 96, 1500, 400), {1920, 1080}, QRect(96, 96, 1500, 660)},
        // Bounds larger than the desktop are never shrunk.
        {QRect(0, 0, 1200, 780), {800, 600}, QRect(0, 0, 1200, 780)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktop.width() << "x" << c.desktop.height());
        EXPECT_EQ(FirstStartBounds(c.defaults, least, c.desktop), c.expected);
    }
}

}  // namespace
