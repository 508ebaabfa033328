#include "shell/HXMath.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {
constexpr double ZeroTolerance = 1e-7;
constexpr double DegreesPerRadian = 57.29577951308232;
constexpr double RadiansPerDegree = 0.017453292519943295;
}  // namespace

void NormalizeAngle(double &angle)
{
    // The same result as subtracting (adding) 360 in a loop, without the loop:
    // above about 1e16 a subtraction no longer changes the value and the loop
    // would never end. Each subtraction of 360 is exact, and so is fmod.
    if (!std::isfinite(angle))
        return;
    if (angle > 360.0) {
        angle = std::fmod(angle, 360.0);  // [0, 360)
        if (angle == 0.0)
            angle = 360.0;  // the loop stops at 360, not at 0
    } else if (angle < 0.0) {
        angle = std::fmod(angle, 360.0);  // (-360, 0]
        angle = angle < 0.0 ? angle + 360.0 : 0.0;
    }
}

double Azimuth(double dx, double dy)
{
    if (dy == 0.0) {
        if (dx == 0.0)
            return 0.0;
        return dx > 0.0 ? 90.0 : 270.0;
    }
    double result = std::atan2(dx, dy) * DegreesPerRadian;
    if (result < 0.0)
        result += 360.0;
    return result;
}

double AzimuthBetween(double x1, double y1, double x2, double y2)
{
    return Azimuth(x2 - x1, y2 - y1);
}

double AzimuthToRadians(double azimuth)
{
    NormalizeAngle(azimuth);
    return (90.0 - azimuth) * RadiansPerDegree;
}

bool NearZero(double value, double epsilon)
{
    return std::fabs(value) <= epsilon;
}

void InitMinMax(double &min, double &max)
{
    min = MinMaxSeed;
    max = -MinMaxSeed;
}

double SafeReciprocal(double value)
{
    return NearZero(value, ZeroTolerance) ? 0.0 : 1.0 / value;
}

bool SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         double &x, double &y)
{
    const double d = (x4 - x3) * (y2 - y1) - (y4 - y3) * (x2 - x1);
    if (NearZero(d, ZeroTolerance))
        return false;  // parallel or collinear
    const double r = ((x4 - x3) * (y3 - y1) - (y4 - y3) * (x3 - x1)) / d;
    if (r <= 0.0 || r >= 1.0)
        return false;
    const double t = ((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1)) / d;
    if (t <= 0.0 || t >= 1.0)
        return false;
    x = x1 + (x2 - x1) * r;
    y = y1 + (y2 - y1) * r;
    if (NearZero(x, ZeroTolerance))
        x = 0.0;
    if (NearZero(y, ZeroTolerance))
        y = 0.0;
    return true;
}

void PolarPoint(double x, double y, double azimuth, double distance, double &px, double &py)
{
    const double r = AzimuthToRadians(azimuth);
    px = x + distance * std::cos(r);
    py = y + distance * std::sin(r);
}

void SwapInt(int &a, int &b)
{
    std::swap(a, b);
}

void SwapFloat(double &a, double &b)
{
    std::swap(a, b);
}

void SwapStr(QString &a, QString &b)
{
    a.swap(b);
}

int FloorInt(double value)
{
    // Values outside the Integer range (and NaN) have no Integer floor; clamp
    // rather than invoke undefined conversion.
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    int result = int(value);  // toward zero
    if (value < 0.0 && double(result) != value)
        --result;
    return result;
}

void UpdateMinMax(double &min, double &max, double value)
{
    if (value < -NullLimit || value > NullLimit)
        return;
    if (value < min)
        min = value;
    if (value > max)
        max = value;
}

void UpdateMinMaxInt(int value, int &min, int &max)
{
    if (value < min)
        min = value;
    if (value > max)
        max = value;
}

bool PointNearLine(const QPoint &P1, const QPoint &P2, const QPoint &P, int tolerance)
{
    // Twice the signed area of the triangle. Paper coordinates overflow 32-bit
    // products past ~46 inches, and the area of far-apart 32-bit points needs
    // more than 64 bits, so the sum is formed in 128 bits.
    using Wide = __int128;
    const Wide area = Wide(P1.x()) * P2.y() + Wide(P2.x()) * P.y() + Wide(P.x()) * P1.y() - Wide(P2.y()) * P.x() -
                      Wide(P2.x()) * P1.y() - Wide(P1.x()) * P.y();
    const Wide magnitude = area < 0 ? -area : area;
    return magnitude <= Wide(tolerance);
}

bool PointOnSegment(const QPoint &P1, const QPoint &P2, const QPoint &P, int tolerance)
{
    const int left = std::min(P1.x(), P2.x());
    const int right = std::max(P1.x(), P2.x());
    return PointNearLine(P1, P2, P, tolerance) && P.x() >= left && P.x() <= right;
}
