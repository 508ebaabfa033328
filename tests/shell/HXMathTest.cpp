/*
 * Tests free functions for compass angles, segment crossing and hit testing, and small number
 * helpers. Most tests walk a table of inputs and expected results and stream the input or a row
 * name into the assertion, so a failure names its row. Many functions return their results through
 * reference parameters, so the tests set those variables first and read them after the call.
 * Expected values are exact where the function must hit a limit or snap a value, and within a
 * tolerance where trigonometry or division rounds.
 */
#include "shell/HXMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

namespace {

// ---------------------------------------------------------------------------
// Angles

TEST(HXMath, AzimuthIsCompassBearing)
{
    struct Case {
        double dx, dy, expected;
    };
    // The bearing runs clockwise from positive y: (1, 0) gives 90 and (-1, 1) gives 315. The zero
    // vector has no direction and must give 0.
    const Case cases[] = {
        {0, 0, 0}, {1, 0, 90}, {-1, 0, 270}, {-1, 1, 315}, {0, -1, 180}, {0, 1, 0}, {1, 1, 45}, {1, -1, 135},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(Azimuth(c.dx, c.dy), c.expected, 1e-12) << c.dx << ", " << c.dy;
    // From (10, 10) to (9, 11) is dx = -1, dy = 1, the same 315 as in the table, so the first
    // point is the start.
    EXPECT_NEAR(AzimuthBetween(10, 10, 9, 11), 315, 1e-12);
}

TEST(HXMath, NormalizeAngleBringsIntoRangeByWholeTurns)
{
    struct Case {
        double angle, expected;
    };
    // Zero and 360 both count as in range, so the side an angle comes from decides the result: 720
    // comes down to 360 and stops there, while -720 climbs to 0.
    const Case cases[] = {
        {720, 360}, {-30, 330}, {360, 360}, {0, 0}, {725, 5}, {-360, 0}, {-720, 0}, {370.5, 10.5},
    };
    for (const auto &c : cases) {
        double angle = c.angle;
        NormalizeAngle(angle);
        EXPECT_DOUBLE_EQ(angle, c.expected) << c.angle;
    }
}

TEST(HXMath, NormalizeAngleEndsOnHugeAngles)
{
    double angle = 1e20;  // subtracting 360 no longer changes this value
    NormalizeAngle(angle);
    EXPECT_GT(angle, 0.0);
    EXPECT_LE(angle, 360.0);
    // Neighbouring doubles near 1e20 are 16384 apart, so a loop that subtracts 360 would never
    // end. The remainder has to be taken in one step, as std::fmod does exactly.
    EXPECT_DOUBLE_EQ(angle, std::fmod(1e20, 360.0));
}

TEST(HXMath, AzimuthToRadiansAndPolarPoint)
{
    EXPECT_NEAR(AzimuthToRadians(90), 0.0, 1e-15);
    EXPECT_NEAR(AzimuthToRadians(0), std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(AzimuthToRadians(450), 0.0, 1e-15);  // normalised first
    // The result is 90 minus the normalised azimuth, in radians. Here -90 becomes 270, and 90 -
    // 270 = -180 degrees gives -pi; the result is not turned back into a positive range.
    EXPECT_NEAR(AzimuthToRadians(-90), -std::numbers::pi, 1e-15);

    struct Case {
        double x, y, azimuth, distance, px, py;
    };
    // In the last row azimuth 225 with distance sqrt(2) moves one unit down in both x and y, from
    // (5, 5) to (4, 4).
    const Case cases[] = {
        {0, 0, 90, 10, 10, 0},
        {1, 1, 0, 2, 1, 3},
        {0, 0, 180, 1, 0, -1},
        {5, 5, 225, std::sqrt(2.0), 4, 4},
    };
    for (const auto &c : cases) {
        double px = 0, py = 0;
        PolarPoint(c.x, c.y, c.azimuth, c.distance, px, py);
        EXPECT_NEAR(px, c.px, 1e-12) << c.azimuth;
        EXPECT_NEAR(py, c.py, 1e-12) << c.azimuth;
    }
}

// ---------------------------------------------------------------------------
// Segments

TEST(HXMath, SegmentIntersection)
{
    struct Case {
        const char *name;
        double x1, y1, x2, y2, x3, y3, x4, y4;
        bool crosses;
        double x, y;
    };
    // Only a crossing strictly inside both segments counts. A shared end point, an end that
    // touches the other segment, and overlapping collinear segments are no crossing.
    const Case cases[] = {
        {"cross", 0, 0, 2, 2, 0, 2, 2, 0, true, 1, 1},
        {"off-centre", 0, 0, 4, 0, 1, -1, 1, 3, true, 1, 0},
        {"shared end point", 0, 0, 1, 1, 1, 1, 2, 0, false, 0, 0},
        {"T touching an end", 0, 0, 2, 0, 1, 1, 1, 0, false, 0, 0},
        {"parallel", 0, 0, 2, 0, 0, 1, 2, 1, false, 0, 0},
        {"collinear overlapping", 0, 0, 2, 0, 1, 0, 3, 0, false, 0, 0},
        {"lines cross beyond the segments", 0, 0, 1, 0, 2, -1, 2, 1, false, 0, 0},
    };
    for (const auto &c : cases) {
        // The point is compared only where a crossing is expected; the 0, 0 in the other rows says
        // nothing about what x and y hold after a failed call.
        double x = -99, y = -99;
        EXPECT_EQ(SegmentIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y), c.crosses) << c.name;
        if (c.crosses) {
            EXPECT_NEAR(x, c.x, 1e-12) << c.name;
            EXPECT_NEAR(y, c.y, 1e-12) << c.name;
        }
    }
}

TEST(HXMath, SegmentIntersectionSnapsNearZeroCoordinates)
{
    double x = -99, y = -99;
    // The true crossing is at x = 5e-8. The comparison is exact, so the function must have
    // replaced that small value by 0.
    ASSERT_TRUE(SegmentIntersection(-1, 0, 1, 0, 5e-8, -1, 5e-8, 1, x, y));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

// One row serves two functions called with the same arguments. A true onSegment goes with a true
// nearLine in each row, since the segment test adds limits to the line test.
struct HitCase {
    const char *name;
    QPoint p1, p2, p;
    int tolerance;
    bool nearLine, onSegment;
};

TEST(HXMath, PointNearLineAndOnSegment)
{
    // The tolerance is compared with the area the three points span (the cross product), not with
    // a distance. For (500, 1) against the line to (1000, 0) that is 1000 * 1 = 1000, so 1000
    // accepts and 999 rejects. The same offset of one unit on the 100000 diagonal spans 100000,
    // which is why longer lines need a larger tolerance. With -1 even an area of 0 fails.
    const HitCase cases[] = {
        {"on a horizontal segment", {0, 0}, {1000, 0}, {500, 0}, 0, true, true},
        {"area 1000 just within", {0, 0}, {1000, 0}, {500, 1}, 1000, true, true},
        {"area 1000 just outside", {0, 0}, {1000, 0}, {500, 1}, 999, false, false},
        {"beyond the right end", {0, 0}, {1000, 0}, {1001, 0}, 0, true, false},
        {"end points in reverse order", {1000, 0}, {0, 0}, {0, 0}, 0, true, true},
        {"negative tolerance", {0, 0}, {1000, 0}, {500, 0}, -1, false, false},
        // A vertical segment accepts only its own x, at any height.
        {"vertical, far above", {100, 0}, {100, 1000}, {100, 5000}, 0, true, true},
        {"vertical, one off in x", {100, 0}, {100, 1000}, {101, 500}, 500000, true, false},
        // Paper coordinates past ~46 inches overflow 32-bit products.
        {"100-inch diagonal, on it", {0, 0}, {100000, 100000}, {50000, 50000}, 0, true, true},
        {"100-inch diagonal, one off", {0, 0}, {100000, 100000}, {50000, 50001}, 500000, true, true},
        {"100-inch diagonal, tight", {0, 0}, {100000, 100000}, {50000, 50001}, 99999, false, false},
        {"far from a long line", {0, 0}, {3000000, 0}, {1500000, 2000}, 500000, false, false},
        // The area of far-apart 32-bit points exceeds every Integer tolerance.
        {"extreme coordinates", {-2000000000, -2000000000}, {2000000000, 2000000000}, {0, 1}, INT_MAX, false, false},
        {"extreme coordinates, on the line",
         {-2000000000, -2000000000},
         {2000000000, 2000000000},
         {7, 7},
         0,
         true,
         true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PointNearLine(c.p1, c.p2, c.p, c.tolerance), c.nearLine) << c.name;
        EXPECT_EQ(PointOnSegment(c.p1, c.p2, c.p, c.tolerance), c.onSegment) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Numbers

TEST(HXMath, FloorInt)
{
    struct Case {
        double value;
        int expected;
    };
    // Rounding goes down, not towards zero: -0.1 gives -1. Values beyond int are held at INT_MAX
    // or INT_MIN and NaN gives 0, because a plain cast of those is undefined.
    const Case cases[] = {
        {-2.5, -3},     {-2.0, -2},      {2.7, 2}, {0.0, 0}, {-0.1, -1}, {2147483646.5, 2147483646},
        {3e9, INT_MAX}, {-3e9, INT_MIN}, {NAN, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloorInt(c.value), c.expected) << c.value;
}

TEST(HXMath, MinMaxScanLeavesOutNulls)
{
    double min = 0, max = 0;
    InitMinMax(min, max);
    EXPECT_EQ(min, 1e27);
    EXPECT_EQ(max, -1e27);
    // Both -1e30 and 1e27 lie beyond the limit of 9.99999e26 and must be skipped; otherwise they
    // would become the minimum and maximum. The start values are beyond it too, so a scan without
    // values can be recognised.
    for (double value : {5.0, -1e30, 2.0, 1e27})
        UpdateMinMax(min, max, value);
    EXPECT_EQ(min, 2.0);
    EXPECT_EQ(max, 5.0);

    InitMinMax(min, max);
    UpdateMinMax(min, max, 9.99999e26);  // the limit itself is a value
    EXPECT_EQ(min, 9.99999e26);
    EXPECT_EQ(max, 9.99999e26);

    // The caller sets the start values of the integer scan, and the first value read replaces
    // both. The value is the first argument here but the last in UpdateMinMax.
    int imin = INT_MAX, imax = INT_MIN;
    for (int value : {3, -4, 10})
        UpdateMinMaxInt(value, imin, imax);
    EXPECT_EQ(imin, -4);
    EXPECT_EQ(imax, 10);
}

TEST(HXMath, SafeReciprocalAndNearZero)
{
    EXPECT_EQ(SafeReciprocal(4.0), 0.25);
    EXPECT_EQ(SafeReciprocal(-2.0), -0.5);
    // The limit belongs to the zero range: 1e-7 gives 0 instead of 1e7, so a caller gets no huge
    // factor from a nearly zero divisor.
    EXPECT_EQ(SafeReciprocal(1e-7), 0.0);
    EXPECT_EQ(SafeReciprocal(-1e-8), 0.0);
    EXPECT_TRUE(NearZero(-1e-7, 1e-7));
    EXPECT_FALSE(NearZero(1.1e-7, 1e-7));
}

TEST(HXMath, Swaps)
{
    int a = 1, b = 2;
    SwapInt(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    double x = 1.5, y = -3;
    SwapFloat(x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 1.5);
    QString s = QStringLiteral("left"), t = QStringLiteral("right");
    SwapStr(s, t);
    EXPECT_EQ(s, u"right");
    EXPECT_EQ(t, u"left");
}

}  // namespace
