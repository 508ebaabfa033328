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

}  // namespace
