#pragma once
// Compass angles, segment geometry, running minimum/maximum scans and swaps.
//
// Angles in degrees are compass azimuths: 0 is north (+Y) and they grow
// clockwise (90 is east, +X). Values beyond +-NullLimit count as "no value" in
// minimum and maximum scans, which start from the +-MinMaxSeed values.

#include <QPoint>
#include <QString>

constexpr double MinMaxSeed = 1e27;
constexpr double NullLimit = 9.99999e26;

// Brings the angle into [0, 360] by whole turns: an angle above 360 ends in
// (0, 360] (720 gives 360), a negative one in [0, 360); 360 stays 360.
void NormalizeAngle(double &angle);
// Compass azimuth of the vector (dx, dy), in [0, 360).
double Azimuth(double dx, double dy);
double AzimuthBetween(double x1, double y1, double x2, double y2);
// The mathematical angle (counter-clockwise from +X) in radians.
double AzimuthToRadians(double azimuth);
bool NearZero(double value, double epsilon);
// min := +1e27, max := -1e27, ready for UpdateMinMax.
void InitMinMax(double &min, double &max);
// 1 / value, or 0 for a value within 1e-7 of zero.
double SafeReciprocal(double value);
// The crossing point of the segments (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4).
// Parallel segments and segments that only touch at an end point do not cross.
bool SegmentIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         double &x, double &y);
// The point at the distance and compass azimuth from (x, y).
void PolarPoint(double x, double y, double azimuth, double distance, double &px, double &py);

void SwapInt(int &a, int &b);
void SwapFloat(double &a, double &b);
void SwapStr(QString &a, QString &b);

// The largest integer not above the value (clamped to the Integer range).
int FloorInt(double value);
// Widens the running range by the value unless it is a null (beyond +-NullLimit).
void UpdateMinMax(double &min, double &max, double value);
void UpdateMinMaxInt(int value, int &min, int &max);

// True when twice the area of the triangle P1, P2, P is at most the tolerance,
// i.e. P lies near the line through P1 and P2. Exact for all 32-bit coordinates.
bool PointNearLine(const QPoint &P1, const QPoint &P2, const QPoint &P, int tolerance);
// PointNearLine, and P.x within the x range of the segment (y is not tested).
bool PointOnSegment(const QPoint &P1, const QPoint &P2, const QPoint &P, int tolerance);
