#include "design/RotateRectangle.h"

#include "design/ldTypes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TCorners CornersOfRect(double x1, double y1, double x2, double y2)
{
    return {{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}};
}

TCorners OffsetCorners(const TCorners &c, double dx, double dy)
{
    TCorners result = c;
    for (TCornerPoint &p : result) {
        p.x += dx;
        p.y += dy;
    }
    return result;
}

TCorners RotateCorners(const TCorners &c, double degrees)
{
    const double radians = -degrees * std::numbers::pi / 180;
    const double s = std::sin(radians);
    const double co = std::cos(radians);
    TCorners result;
    for (size_t i = 0; i < c.size(); ++i)
        result[i] = {c[i].x * co - c[i].y * s, c[i].y * co + c[i].x * s};
    return result;
}

TCorners RotateCornersAbout(const TCorners &c, double degrees, TCornerPoint p)
{
    return OffsetCorners(RotateCorners(OffsetCorners(c, -p.x, -p.y), degrees), p.x, p.y);
}

namespace {

// The sine and cosine of whole quarter turns are not exact in floating point;
// a coordinate within a hair of a whole number counts as that number, so a
// quarter turn does not grow the bounds by a pixel.
double Snapped(double v)
{
    const double whole = std::round(v);
    return std::fabs(v - whole) < 1e-9 ? whole : v;
}

}  // namespace

TRect CornersBounds(const TCorners &c)
{
    auto [minX, maxX] = std::minmax({Snapped(c[0].x), Snapped(c[1].x), Snapped(c[2].x), Snapped(c[3].x)});
    auto [minY, maxY] = std::minmax({Snapped(c[0].y), Snapped(c[1].y), Snapped(c[2].y), Snapped(c[3].y)});
    return {ClampRound(std::floor(minX)), ClampRound(std::floor(minY)), ClampRound(std::ceil(maxX)),
            ClampRound(std::ceil(maxY))};
}
