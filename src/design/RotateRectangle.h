#pragma once
// The four corners of a rectangle as real points, turned about a point: the
// bounds of a text turned by any angle.

#include "platform/RectTypes.h"

#include <array>

struct TCornerPoint {
    double x = 0;
    double y = 0;
};
using TCorners = std::array<TCornerPoint, 4>;

// (x1, y1), (x2, y1), (x2, y2), (x1, y2).
TCorners CornersOfRect(double x1, double y1, double x2, double y2);
TCorners OffsetCorners(const TCorners &c, double dx, double dy);
// Turns each corner about the origin by the angle in degrees; with y growing
// downward a positive angle turns counter-clockwise.
TCorners RotateCorners(const TCorners &c, double degrees);
TCorners RotateCornersAbout(const TCorners &c, double degrees, TCornerPoint p);
// The smallest integer rectangle holding the corners (floor of the least,
// ceiling of the greatest coordinates).
TRect CornersBounds(const TCorners &c);
