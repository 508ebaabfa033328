/*
 * Draws, hit-tests, edits and stores open polylines and filled polygons. Vertices are kept in
 * pattern units; Draw scales them to device points and joins them with straight lines or, with
 * CatMull set, with curve points from CurveBetween. CalculateCatmull runs the same curve code on
 * the unscaled vertices. Hit leaves the vertex it found in SelectVtx, and Resize then moves that
 * vertex, so Hit has to come first. Smoothed polygons are collected in a per-thread buffer that
 * keeps its size between calls.
 */
#include "resources/PatLineGx.h"

#include "platform/PerThread.h"
#include "platform/XmlDoc.h"
#include "shell/ZardozFrm.h"

#include <cstdlib>

namespace {

constexpr int CurvePoints = 9;  // between two vertices, at t = 0.1 .. 0.9

// Through (100, 50) and other (40, 80) give (160, 80): only x is mirrored.
TPoint Reflect(TPoint through, TPoint other)  // 2 through - other in x, other's y
{
    return {2 * through.X - other.X, other.Y};
}

// The nine inner points of the uniform Catmull-Rom segment from p1 to p2 with
// outer points p0 and p3, each coordinate rounded (halves to even).
template <class Out>
void CurveBetween(TPoint p0, TPoint p1, TPoint p2, TPoint p3, Out out)
{
    // The cubic equals c1 at t = 0 and c2 at t = 1, so the curve passes through both vertices; c0
    // and c3 only set the slopes there, (c2 - c0) / 2 and (c3 - c1) / 2. For 0, 0, 100, 100 the
    // coefficients are -100, 150, 50, 0, which gives 6.4 at t = 0.1 and 50 at t = 0.5.
    auto coefficients = [](double c0, double c1, double c2, double c3) {
        struct Cubic {
            double a, b, c, d;
            double at(double t) const { return ((a * t + b) * t + c) * t + d; }
        };
        return Cubic{1.5 * (c1 - c2) + 0.5 * (c3 - c0), c0 - 2.5 * c1 + 2.0 * c2 - 0.5 * c3, 0.5 * (c2 - c0), c1};
    };
    const auto cx = coefficients(p0.X, p1.X, p2.X, p3.X);
    const auto cy = coefficients(p0.Y, p1.Y, p2.Y, p3.Y);
    // The ends t = 0 and t = 1 are left out, so callers add the vertices themselves. Taking t from
    // k avoids the error that repeated adding of 0.1 would build up.
    for (int k = 1; k <= CurvePoints; ++k) {
        const double t = k / 10.0;
        out(TPoint{int(Round(cx.at(t))), int(Round(cy.at(t)))});
    }
}

// The outer points of open segment j (from p[j] to p[j + 1]) of a polyline.
void LineOuterPoints(const TPoints &p, size_t j, TPoint &p0, TPoint &p3)
{
    const TPoint p1 = p[j];
    const TPoint p2 = p[j + 1];
    const bool first = j == 0;
    // With only two points the segment is both first and last, and both outer points are made up.
    // The caller must ensure that p[j + 1] exists.
    const bool last = j + 2 >= p.size();
    p0 = first ? Reflect(p1, p2) : p[j - 1];
    p3 = last ? Reflect(p2, p1) : p[j + 2];
}

// Polygons take different outer points at both ends of the open run.
void PolyOuterPoints(const TPoints &p, size_t j, TPoint &p0, TPoint &p3)
{
    const TPoint p1 = p[j];
    const TPoint p2 = p[j + 1];
    const bool first = j == 0;
    const bool last = j + 2 >= p.size();
    // Taking p2 as the outer point makes the slope at the first vertex zero. At the other end the
    // full reflection gives a slope of p2 - p1.
    p0 = first ? p2 : p[j - 1];
    if (last)
        p3 = {2 * p2.X - p1.X, 2 * p2.Y - p1.Y};
    else
        p3 = p[j + 2];
}

}  // namespace

// ===========================================================================
// PatternSmoothingBuffer
// ===========================================================================
PatternSmoothingBuffer::PatternSmoothingBuffer() : m_points(InitialCapacity)
{
}

// The buffer only grows. A call that grows it may move the points, which invalidates spans handed
// out earlier, and the contents are whatever the last user left.
std::span<TPoint> PatternSmoothingBuffer::Reserve(int count)
{
    if (count > Capacity()) {
        // A polygon of 51 vertices needs 560 points, more than the initial 549, so the capacity
        // becomes 1060.
        m_points.resize(size_t(count) + Headroom);
        ZardozLog(Format("Pattern polygon smoothing capacity increased to %d.", {Capacity()}));
    }
    return std::span<TPoint>(m_points.data(), size_t(count));
}

// ===========================================================================
// TPatLine
// ===========================================================================
TPatLine::TPatLine(TPattern *owner) : TBaseGraphic(owner, gxLine)
{
}

TPatLine::TPatLine(TPattern *owner, TGx kind) : TBaseGraphic(owner, kind)
{
}

void TPatLine::DrawHandles(const TPoints &points)
{
    Canvas *canvas = OwnerCanvas();
    if (!canvas)
        return;
    canvas->Brush().Color = clRed;
    canvas->Brush().Style = bsSolid;
    for (const TPoint &p : points)
        canvas->FillRect(Rect(p.X - PatternHandleRadius, p.Y - PatternHandleRadius, p.X + PatternHandleRadius,
                              p.Y + PatternHandleRadius));
}

int TPatLine::Hit(int x, int y)
{
    const TRect box = BoundsRect();
    const int d = PatternHitDistance;
    int result = -1;
    // Top is the larger y here, since pattern units run upwards, so the margin is taken off Bottom
    // and added to Top.
    if (x >= box.Left - d && x <= box.Right + d && y >= box.Bottom - d && y <= box.Top + d) {
        result = 0;
        for (int k = 0; k < VCount(); ++k) {
            const TPoint &v = m_vertices[size_t(k)];
            // The distance is tested per axis, so the target is a square. Where vertices lie close
            // together, the lowest index wins.
            if (std::abs(v.X - x) <= d && std::abs(v.Y - y) <= d) {
                result = k + 1;
                break;
            }
        }
    }
    // Becomes -1 inside the bounds but off the vertices and -2 outside; Resize ignores both.
    SelectVtx = result - 1;
    return result;
}

// An r without extent is tested as a point against each segment's line; otherwise the segments'
// bounding boxes are compared with r. Fewer than two vertices give false.
bool TPatLine::InsideRect(const TRect &r)
{
    const bool point = r.Left == r.Right && r.Top == r.Bottom;
    const int64_t px = r.Left;
    const int64_t py = r.Top;
    for (size_t i = 1; i < m_vertices.size(); ++i) {
        const TPoint a = m_vertices[i - 1];
        const TPoint b = m_vertices[i];
        if (point) {
            // Twice the area of the triangle of both ends and the point: small
            // means the point lies close to the segment's line.
            const int64_t area =
                std::llabs(int64_t(a.X) * (b.Y - py) - px * (int64_t(b.Y) - a.Y) - int64_t(b.X) * (a.Y - py));
            // The area measures closeness to the endless line, so the point must also lie between
            // the ends. A vertical segment has no x range to test and uses y.
            const bool withinRange = a.X == b.X ? py >= std::min(a.Y, b.Y) && py <= std::max(a.Y, b.Y)
                                                : px >= std::min(a.X, b.X) && px <= std::max(a.X, b.X);
            // Twice the area is length times distance: a segment 1000 long accepts points up to 10
            // away, one 100 long up to 100.
            if (area <= 10000 && withinRange)
                return true;
        }
        // The box stands in for the segment, so an r that overlaps only the box of a diagonal
        // counts as well.
        const TRect segmentBox{std::min(a.X, b.X), std::max(a.Y, b.Y), std::max(a.X, b.X), std::min(a.Y, b.Y)};
        if (RectIntersect(segmentBox, r))
            return true;
    }
    return false;
}

void TPatLine::Resize(int dx, int dy, bool snap)
{
    if (SelectVtx < 0 || SelectVtx >= VCount())
        return;
    TPoint &v = m_vertices[size_t(SelectVtx)];
    v.X += dx;
    v.Y += dy;
    if (snap) {
        // The moved position is snapped, not the step. Integer division cuts towards zero: 170
        // becomes 100 and -250 becomes -200.
        v.X = v.X / 100 * 100;
        v.Y = v.Y / 100 * 100;
    }
    UpdateSize(v);
}

void TPatLine::Draw(const TRect &r, bool designer)
{
    Canvas *canvas = OwnerCanvas();
    if (!canvas || VCount() < 2)
        return;
    PreparePen(*canvas);
    const TPoints points = Scaled(r, designer);
    if (CatMull && points.size() != 2)
        DrawSmoothed(*canvas, points);
    else
        canvas->Polyline(points);
    // The points are still the scaled vertices, not the curve points, so the handles mark what can
    // be dragged.
    if (designer && Selected())
        DrawHandles(points);
}

bool TPatLine::Load(const XmlElement &node)
{
    return ReadElement(node, &CatMull);
}

bool TPatLine::Save(XmlElement &node) const
{
    WriteElement(node, &CatMull);
    return true;
}

void TPatLine::DrawSmoothed(Canvas &canvas, const TPoints &points)
{
    std::array<TPoint, CurvePoints + 2> segment;
    // Each segment is a polyline of its own with 1 + 9 + 1 = 11 points, exactly filling the array.
    // Neighbours both include the shared vertex, so the pieces join.
    for (size_t j = 0; j + 1 < points.size(); ++j) {
        TPoint p0, p3;
        LineOuterPoints(points, j, p0, p3);
        size_t n = 0;
        segment[n++] = points[j];
        CurveBetween(p0, points[j], points[j + 1], p3, [&](TPoint p) { segment[n++] = p; });
        segment[n++] = points[j + 1];
        canvas.Polyline(segment);
    }
}

TPoints TPatLine::CalculateCatmull() const
{
    // Also keeps the access to the first vertex below from reaching into an empty list.
    if (m_vertices.size() < 2)
        return m_vertices;
    TPoints result{m_vertices[0]};
    for (size_t j = 0; j + 1 < m_vertices.size(); ++j) {
        TPoint p0, p3;
        LineOuterPoints(m_vertices, j, p0, p3);
        CurveBetween(p0, m_vertices[j], m_vertices[j + 1], p3, [&](TPoint p) { result.push_back(p); });
        // Shared vertices are stored once, so 3 vertices give 1 + 2 * 10 = 21 points.
        result.push_back(m_vertices[j + 1]);
    }
    return result;
}

// ===========================================================================
// TPatPoly
// ===========================================================================
TPatPoly::TPatPoly(TPattern *owner) : TPatLine(owner, gxPoly)
{
}

bool TPatPoly::InsideRect(const TRect &r)
{
    if (TPatLine::InsideRect(r))
        return true;
    // The boxes must share an area, not just an edge or a point.
    const TRect box = BoundsRect();
    // The corners of r may come in either order. An r from 0 to 100 beside a box from 100 to 200
    // gives left = right = 100 and fails, and so does an r without extent, which can only succeed
    // in the segment test above.
    const int left = std::max(std::min(r.Left, r.Right), box.Left);
    const int right = std::min(std::max(r.Left, r.Right), box.Right);
    const int bottom = std::max(std::min(r.Top, r.Bottom), box.Bottom);
    const int top = std::min(std::max(r.Top, r.Bottom), box.Top);
    return right > left && top > bottom;
}

void TPatPoly::Draw(const TRect &r, bool designer)
{
    Canvas *canvas = OwnerCanvas();
    if (!canvas || VCount() < 2)
        return;
    PreparePen(*canvas);
    // Set before the choice below because DrawSmoothed also ends in Polygon and fills with this
    // brush.
    canvas->Brush().Color = OwnerForeground();
    canvas->Brush().Style = FillStyle;
    const TPoints points = Scaled(r, designer);
    if (points.size() == 2)
        canvas->Polyline(points);
    else if (CatMull)
        DrawSmoothed(*canvas, points);
    else
        canvas->Polygon(points);
    if (designer && Selected())
        DrawHandles(points);
}

bool TPatPoly::Load(const XmlElement &node)
{
    return ReadElement(node, &CatMull);
}

bool TPatPoly::Save(XmlElement &node) const
{
    WriteElement(node, &CatMull);
    return true;
}

void TPatPoly::DrawSmoothed(Canvas &canvas, const TPoints &points)
{
    const size_t n = points.size();
    if (n < 3)
        return;
    // The n - 1 open segments take 11 points each and the closing one 10, its start and nine curve
    // points: 11 * (n - 1) + 10. A triangle needs 32. The span has just this size, so the count
    // must change together with the put calls below.
    SegCnt = int(11 * n - 1);
    // Each thread drawing pages fills a buffer of its own.
    std::span<TPoint> outline = PerThreadService<PatternSmoothingBuffer>().Reserve(SegCnt);
    size_t k = 0;
    auto put = [&](TPoint p) { outline[k++] = p; };
    for (size_t j = 0; j + 1 < n; ++j) {
        TPoint p0, p3;
        PolyOuterPoints(points, j, p0, p3);
        put(points[j]);
        CurveBetween(p0, points[j], points[j + 1], p3, put);
        put(points[j + 1]);
    }
    // The closing segment, from the last vertex back to the first.
    put(points[n - 1]);
    // The first vertex is not added again, since Polygon closes the outline itself.
    CurveBetween(points[0], points[n - 1], points[0], points[1], put);
    canvas.Polygon(outline.first(k));
}

TPoints TPatPoly::CalculateCatmull() const
{
    // The base call covers the open run from the first to the last vertex. Nine closing points
    // follow without a repeat of the first vertex, so 3 vertices give 21 + 9 = 30 points.
    TPoints result = TPatLine::CalculateCatmull();
    const size_t n = m_vertices.size();
    if (n < 2)
        return result;
    const TPoint p1 = m_vertices[n - 1];
    const TPoint p2 = m_vertices[0];
    CurveBetween(m_vertices[n - 2], p1, p2, Reflect(p1, p2), [&](TPoint p) { result.push_back(p); });
    return result;
}
