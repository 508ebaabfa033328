/*
 * Checks the arithmetic between stored design units, screen pixels and the figures shown to the
 * user. Design sizes are whole thousandths of an inch; pixels follow from the resolution and the
 * zoom. The functions take all they need as arguments, so each test is a table of inputs and
 * results.
 */
#include "designer/DesignUnits.h"

#include <gtest/gtest.h>

namespace {

TEST(DesignUnits, SnapSizeShownAndStoredInEitherUnit)
{
    EXPECT_DOUBLE_EQ(SnapSizeShown(62, true), 0.062);
    // 0.062 inch times 2.54 is 0.15748 cm.
    EXPECT_NEAR(SnapSizeShown(62, false), 0.15748, 1e-12);
    EXPECT_DOUBLE_EQ(SnapSizeShown(125, true), 0.125);

    const struct {
        double value;
        bool inches;
        // Always in thousandths of an inch, whichever unit was typed. Empty means the value is
        // refused.
        std::optional<int> stored;
    } cases[] = {
        {0.0625, true, 62},   // 62.5: half to even
        {0.1875, true, 188},  // 187.5: half to even, upward
        {0.5, false, 197},    // 196.85
        {5.0, true, 5000},           {0.0, true, std::nullopt},
        {-0.5, false, std::nullopt}, {0.0004, true, std::nullopt},  // would store a grid of 0
    };
    for (const auto &c : cases)
        EXPECT_EQ(SnapSizeStored(c.value, c.inches), c.stored) << c.value << (c.inches ? " in" : " cm");
}

TEST(DesignUnits, PointerPositionInTheCurrentUnit)
{
    const TFormatSettings dot;
    TFormatSettings comma;
    // Only the decimal sign changes; the comma and space between the two coordinates stay.
    comma.DecimalSeparator = u',';
    const struct {
        // Pixels are divided by zoom and resolution: 192 / 2 / 96 is 1.00 inch.
        int x, y, zoom;
        bool inches;
        const TFormatSettings *fmt;
        const char *text;
    } cases[] = {
        {192, 96, 2, true, &dot, "1.00, 0.50"},
        {192, 96, 2, false, &dot, "2.54, 1.27"},
        {192, 0, 1, true, &dot, "2.00, 0.00"},
        {48, 96, 1, true, &comma, "0,50, 1,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PointerPositionText(c.x, c.y, c.zoom, 96, c.inches, *c.fmt), QString::fromLatin1(c.text));
}

TEST(DesignUnits, NudgeOffsets)
{
    const struct {
        TNudgeKey key;
        bool ctrl;
        int zoom;
        bool locked, body;
        // Empty means that the key moves nothing, as opposed to an offset of zero.
        std::optional<TPoint> offset;
    } cases[] = {
        {TNudgeKey::Left, false, 1, false, false, TPoint{-1, 0}},
        {TNudgeKey::Up, false, 2, false, false, TPoint{0, -2}},
        {TNudgeKey::Right, true, 1, false, false, TPoint{6, 0}},  // one grid step, MulDiv(62, 96, 1000)
        {TNudgeKey::Down, true, 2, false, false, TPoint{0, 12}},  // the step at zoom 1, times the zoom
        {TNudgeKey::Right, true, 2, false, true, TPoint{12, 0}},  // body columns move sideways
        {TNudgeKey::Up, false, 1, false, true, std::nullopt},     // but not up
        {TNudgeKey::Down, true, 1, false, true, std::nullopt},    // or down
        {TNudgeKey::Left, false, 1, true, false, std::nullopt},   // locked
    };
    for (const auto &c : cases) {
        // With a grid of 62 at 96 ppi a Ctrl step is 5.952, rounded to 6 pixels; without Ctrl it
        // is one pixel times the zoom.
        const auto offset = NudgeOffset(c.key, c.ctrl, c.zoom, 62, 96, c.locked, c.body);
        // Must stop the test on a mismatch, since both optionals are dereferenced below.
        ASSERT_EQ(offset.has_value(), c.offset.has_value()) << int(c.key) << " ctrl " << c.ctrl;
        if (offset) {
            EXPECT_EQ(*offset, *c.offset) << int(c.key) << " ctrl " << c.ctrl << " zoom " << c.zoom;
        }
    }
}

TEST(DesignUnits, SurfacesGrowWithZoom)
{
    // 8.5 by 11 inches at 96 ppi: three times the page, times the zoom.
    EXPECT_EQ(SurfaceWidth(8500, 1, 96), 2448);
    EXPECT_EQ(SurfaceWidth(8500, 2, 96), 4896);
    EXPECT_EQ(SurfaceHeight(11000, 1, 96), 3168);
    // 11 inches at 120 ppi are 1320 pixels; times 3 and zoom 2 gives 7920.
    EXPECT_EQ(SurfaceHeight(11000, 2, 120), 7920);
}

}  // namespace
