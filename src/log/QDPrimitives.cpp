/*
 * Draws, edits, saves and loads rectangles, lines, arrows, polylines and polygons. Geometry is
 * kept in units, in the bound or in the handles, and is scaled to pixels for each drawing; the
 * line kinds put those pixels into LocalPts before they stroke or fill. Resizing borrows LocalPts
 * for a rubber band: StartResize fills it, Resize moves one point, and EndResize writes that point
 * back and rebuilds the bound. When loading, each class takes its own tags and hands the others to
 * its base class.
 */
#include "log/QDPrimitives.h"

#include "log/QDClassRegistry.h"
#include "log/QDDraw.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "resources/DrawingTools.h"
#include "resources/PatternXML.h"
#include "shell/HXMath.h"

#include <QPointF>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cmath>

// Drops a bitmap left on the brush by an earlier drawing along with setting style and colour;
// DrawHead, for one, counts a brush as solid only without a bitmap.
void SetCanvasBrush(Canvas &canvas, TBrushStyle style, TColor color)
{
    canvas.Brush().Bitmap.reset();
    canvas.Brush().Style = style;
    canvas.Brush().Color = color;
}

namespace {
// The fill defaults of rectangles and polygons: no fill; a pattern 0 in blue on yellow.
Pattern_Rec DefaultFillPattern()
{
    // Colours are written blue, green, red, so 0x00FFFF is yellow and 0xFF0000 blue.
    // TQDPolygon::Save compares with this value to recognise an untouched fill, so changing it
    // changes which polygons are written with one.
    return MakePatternRec(0, 3.0, 0x00FFFF, 0xFF0000, 0);
}

// The fill of rectangles and polygons: its type, then its pattern.
void SaveFill(TQDWriter &writer, TQDFillType type, const Pattern_Rec &pattern)
{
    writer.SaveInteger(TQDFlag::qdFill, int(type));
    writer.SavePattern(TQDFlag::qdPattern, pattern);
}

// Reads a fill property; false for any other tag.
bool LoadFillProperty(TQDFlag flag, TQDReader &reader, TQDFillType &type, Pattern_Rec &pattern)
{
    switch (flag) {
    case TQDFlag::qdFill:
        type = TQDFillType(reader.ReadOrdinal(4));
        return true;
    case TQDFlag::qdPattern:
        pattern = reader.ReadPattern();
        return true;
    default:
        return false;
    }
}

// The running bound of no point at all, ready to be widened.
constexpr TRect kEmptyBound{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};

// Styled lines are walked dot by dot, so a line far off the page (from a
// damaged file) shows nothing but could cost a dot for every pixel: lines are
// cut to the current page grown by its own size on every side.
constexpr int kFarAway = 1 << 16;
// Bounds the points of one wavy line. A line that reaches the cap is sampled more coarsely, not
// cut short.
constexpr int kMaxWavePoints = 1 << 16;

// A page from (0, 0) to (1000, 800) gives limits from (-1000, -800) to (2000, 1600). Without a
// usable page the box reaches 65536 pixels in each direction. The edges come out in order, which
// Clamped relies on.
TRect DrawingLimits(const TQDDraw &draw)
{
    const TRect page = draw.CurrPageRect.Normalized();
    if (page.IsEmpty())
        return {-kFarAway, -kFarAway, kFarAway, kFarAway};
    return {page.Left - page.Width(), page.Top - page.Height(), page.Right + page.Width(), page.Bottom + page.Height()};
}

// Liang-Barsky: false when nothing of the segment lies in the box.
bool ClipSegment(int &x1, int &y1, int &x2, int &y2, const TRect &box)
{
    // Widened to double before subtracting, since the difference of two far-off coordinates can
    // overflow an int.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    double t0 = 0.0, t1 = 1.0;
    // One entry per side: left, right, top, bottom. The point at fraction t of the segment is
    // inside a side when t * p <= q.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(x1) - box.Left, double(box.Right) - x1, double(y1) - box.Top, double(box.Bottom) - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side: it is either wholly outside it or not limited by
        // it, and dividing by p would fail.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        // A negative p means the segment enters across this side, which can raise t0; a positive
        // one means it leaves, which can lower t1. From x -100 to 100 with a box from 0 to 50, the
        // left side gives t0 = 0.5 and the right side t1 = 0.75, so the ends become 0 and 50.
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // A segment that lies wholly inside keeps its exact ends, without a trip through rounding.
    if (t0 > 0.0 || t1 < 1.0) {
        // Both new ends are measured from the old start, which the next lines overwrite.
        const double ox = x1, oy = y1;
        x1 = int(std::lround(ox + t0 * dx));
        y1 = int(std::lround(oy + t0 * dy));
        x2 = int(std::lround(ox + t1 * dx));
        y2 = int(std::lround(oy + t1 * dy));
    }
    return true;
}

// A rectangle wholly outside collapses onto the nearest edge of the box instead of being dropped:
// with a right limit of 2000, edges at 5000 and 6000 both become 2000. The box must have its edges
// in order, as std::clamp demands.
TRect Clamped(const TRect &r, const TRect &box)
{
    return {std::clamp(r.Left, box.Left, box.Right), std::clamp(r.Top, box.Top, box.Bottom),
            std::clamp(r.Right, box.Left, box.Right), std::clamp(r.Bottom, box.Top, box.Bottom)};
}
}  // namespace

// ---------------------------------------------------------------------------
// TQDRectangle
// ---------------------------------------------------------------------------

TQDRectangle::TQDRectangle() : FHXPattern(DefaultFillPattern())
{
    FGType = TQDGType::gRect;
    FBrushColor = 0x00FFFF;
    FBrushStyle = bsClear;
}

// Scales a copy, so the object's own pattern, which Save writes, does not depend on the device it
// was last drawn on.
Pattern_Rec TQDRectangle::DevicePattern(const TQDDraw &draw, const Pattern_Rec &pattern) const
{
    Pattern_Rec scaled = pattern;
    scaled.Size = draw.SetPatternDensity(pattern.Size);
    scaled.Thickness = draw.ScalePenWidth(pattern.Thickness);
    return scaled;
}

void TQDRectangle::DrawSelectionHandles(TQDDraw &draw) const
{
    if (FSelected && draw.DrawHandles)
        FHandles.Draw(draw);
}

void TQDRectangle::Draw(TQDDraw &draw)
{
    if (!draw.Visible(FBoundRect))
        return;
    Canvas &c = draw.canvas();
    const TRect r = draw.ScaleUnitRectToScreen(FBoundRect);
    switch (FFillType) {
    case TQDFillType::ftStock:
        SetCanvasBrush(c, FBrushStyle, FBrushColor);
        break;
    // Without a pattern list only the outline appears.
    case TQDFillType::ftHalvorix:
        if (draw.PatternList)
            draw.PatternList->Draw_QD_Pattern(c, DevicePattern(draw, FHXPattern), r, false, true);
        SetCanvasBrush(c, bsClear, c.Brush().Color);  // the outline goes over the pattern
        break;
    case TQDFillType::ftNone:
        SetCanvasBrush(c, bsClear, c.Brush().Color);
        break;
    case TQDFillType::ftBitmap:
        break;  // the brush the canvas has
    }
    // Set after the fill, so the outline gets the object's pen whatever the pattern drawing left
    // on the canvas.
    c.Pen() = FPen;
    c.Rectangle(r);
    DrawSelectionHandles(draw);
}

// Draws with the pen the canvas has, not with FPen, so the caller sets it first. The coordinates
// are copies, and clipping them does not reach the caller.
void TQDRectangle::DrawLine(TQDDraw &draw, int x1, int y1, int x2, int y2) const
{
    if (!ClipSegment(x1, y1, x2, y2, DrawingLimits(draw)))
        return;
    Canvas &c = draw.canvas();
    const TPen pen = c.Pen();
    int phase = 0;
    DrawStyledLine(x1, y1, x2, y2, std::max(y1, y2), phase, c, pen.Style, pen.Color, pen.Width);
}

void TQDRectangle::DrawRect(TQDDraw &draw, const TRect &r) const
{
    Canvas &c = draw.canvas();
    const TPen pen = c.Pen();
    DrawStyledRect(Clamped(r, DrawingLimits(draw)), c, pen.Style, pen.Color, pen.Width, false, clWhite);
}

// Samples a sine laid over the straight line and strokes it as one smooth polyline. The offset is
// vertical only, so the line must advance in x to show a wave.
void TQDRectangle::DrawWavyLine(TQDDraw &draw, int x1, int y1, int x2, int y2, double waveAmp) const
{
    // Ordered from left to right so that dx, and with it the number of points, is not negative.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (!ClipSegment(x1, y1, x2, y2, DrawingLimits(draw)))
        return;
    const int screen = draw.ScreenPPI;
    const int dpi = draw.DPI();
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    // This makes 1.2 points per pixel at screen resolution, more on finer devices: for dx = 100
    // and a screen of 96, 96 dpi gives 120 points and 600 dpi gives 750. A vertical line gives 0
    // and is drawn straight below.
    const int n = std::min(MulDiv(dx, dpi * 12, screen * 10), kMaxWavePoints);
    if (n < 2 || std::fabs(waveAmp) <= 1e-7) {
        DrawLine(draw, x1, y1, x2, y2);
        return;
    }
    // The amplitude is given in screen pixels and scaled to the device; with the factor in the
    // sine below, a waveAmp of 2 peaks at about 2.09 screen pixels.
    const double amplitude = waveAmp * dpi / screen;
    // The divisor of x in the sine, not the wave's length: a full wave takes 2 pi times as much,
    // about 7.5 screen pixels.
    const double period = dpi * 1.2 / screen;
    std::vector<QPointF> points(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The sine runs on the absolute x, so lines that share an x are in phase.
        const double x = x1 + double(i) * dx / n;
        const double y = y1 + double(i) * dy / n + amplitude * std::sin(x / period) * 1.0471975511965976;
        points[size_t(i)] = QPointF(float(x), float(y));
    }
    draw.canvas().SmoothPolyline(points, draw.GetSmoothPen());
}

bool TQDRectangle::Save(TQDWriter &writer)
{
    const bool result = TQDBase::Save(writer);
    SaveFill(writer, FFillType, FHXPattern);
    return result;
}

void TQDRectangle::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    if (!LoadFillProperty(flag, reader, FFillType, FHXPattern))
        TQDBase::LoadProperty(flag, reader);
}

// ---------------------------------------------------------------------------
// TQDLine
// ---------------------------------------------------------------------------

TQDLine::TQDLine()
{
    FGType = TQDGType::gLine;
    FPen.Width = 0;
    FBoundRect = kEmptyBound;
}

// Widens the bound as it goes, so a line that is built or loaded point by point needs no
// UpdateHandles. After (10, 20) and (4, 30) the bound runs from (4, 20) to (10, 30).
void TQDLine::AddPoint(int x, int y)
{
    FHandles.AddHandle(this, x, y, hpVertex);
    UpdateMinMaxInt(x, FBoundRect.Left, FBoundRect.Right);
    UpdateMinMaxInt(y, FBoundRect.Top, FBoundRect.Bottom);
}

// Rebuilds the bound from the first vertex instead of widening the old one, because a moved vertex
// can also shrink it. A line without vertices keeps the bound it has.
void TQDLine::UpdateHandles()
{
    if (Count() == 0)
        return;
    const TPoint first = Vertex(0);
    FBoundRect = {first.X, first.Y, first.X, first.Y};
    for (int i = 1; i < Count(); ++i) {
        const TPoint p = Vertex(i);
        UpdateMinMaxInt(p.X, FBoundRect.Left, FBoundRect.Right);
        UpdateMinMaxInt(p.Y, FBoundRect.Top, FBoundRect.Bottom);
    }
}

// Has to run before anything that reads LocalPts for drawing: the stroke, the arrow heads and the
// polygon fills.
void TQDLine::ScaleVertices(const TQDDraw &draw)
{
    LocalPts.resize(size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        LocalPts[size_t(i)] = draw.ScaleUnitsToPixels(Vertex(i));
}

void TQDLine::StrokeLocalPts(TQDDraw &draw) const
{
    Canvas &c = draw.canvas();
    // A solid pen, or one thinner than 2, goes to the plain polyline; only a wide styled pen takes
    // the smooth one. The pen tested is the canvas's, so it must be set before the call.
    if (c.Pen().Style == psSolid || c.Pen().Width < 2) {
        c.Polyline(LocalPts);
        return;
    }
    std::vector<QPointF> points;
    points.reserve(LocalPts.size());
    for (const TPoint &p : LocalPts)
        points.emplace_back(p.X, p.Y);
    c.SmoothPolyline(points, draw.GetSmoothPen());
}

void TQDLine::DrawVertices(TQDDraw &draw)
{
    Canvas &c = draw.canvas();
    c.Pen() = FPen;
    SetCanvasBrush(c, bsClear, c.Brush().Color);
    StrokeLocalPts(draw);
}

void TQDLine::Draw(TQDDraw &draw)
{
    if (Count() <= 1 || !draw.Visible(FBoundRect))
        return;
    ScaleVertices(draw);
    DrawVertices(draw);
    if (FSelected && draw.DrawHandles)
        FHandles.Draw(draw);
}

void TQDLine::DrawRubber(TQDDraw &draw, int dx, int dy)
{
    for (int i = 0; i + 1 < Count(); ++i)
        RubberEdge(draw, i, i + 1, dx, dy);
}

// The offset is in pixels, added after scaling. The edge is taken from the vertices, so LocalPts
// is left alone.
void TQDLine::RubberEdge(TQDDraw &draw, int from, int to, int dx, int dy) const
{
    const TPoint a = draw.ScaleUnitsToPixels(Vertex(from));
    const TPoint b = draw.ScaleUnitsToPixels(Vertex(to));
    draw.RubberLine({a.X + dx, a.Y + dy}, {b.X + dx, b.Y + dy});
}

// Keeps the listed vertices as a band and notes where the active one stands in it, or -1 if it is
// absent, which makes Resize do nothing. LocalPts now holds the band's points in the band's order;
// drawing the object would refill it, so that must not happen before EndResize.
void TQDLine::StartBand(TQDDraw &draw, std::vector<int> vertices)
{
    m_bandVertices = std::move(vertices);
    m_bandActive = -1;
    LocalPts.clear();
    for (size_t i = 0; i < m_bandVertices.size(); ++i) {
        if (m_bandVertices[i] == FHandles.ActiveHandleIndex)
            m_bandActive = int(i);
        LocalPts.push_back(draw.UnitsToPixels(Vertex(m_bandVertices[i])));
    }
    DrawBand(draw);
}

void TQDLine::DrawBand(TQDDraw &draw) const
{
    draw.RubberPolyline(LocalPts);
}

void TQDLine::StartResize(TQDDraw &draw)
{
    const int active = FHandles.ActiveHandleIndex;
    if (active < 0 || active >= Count() || Count() < 2)
        return;
    // The band is one edge: the segment before the active vertex, or the first segment when vertex
    // 0 is dragged. The other end stays fixed.
    StartBand(draw, {active == 0 ? 1 : active - 1, active});
}

// The offsets are steps since the last call, as they add up in LocalPts. The old band has to be
// drawn again before its point moves, or it could no longer be erased.
void TQDLine::Resize(int dx, int dy, TQDDraw &draw)
{
    if (m_bandActive < 0)
        return;
    DrawBand(draw);  // erases it
    LocalPts[size_t(m_bandActive)].X += dx;
    LocalPts[size_t(m_bandActive)].Y += dy;
    DrawBand(draw);
}

void TQDLine::EndResize(TQDDraw &draw)
{
    if (m_bandActive >= 0) {
        // Translates the place in the band into a vertex number. In a polygon of five with vertex
        // 0 active, the band is 4, 0, 1, so place 1 leads back to vertex 0.
        const int vertex = m_bandVertices[size_t(m_bandActive)];
        FHandles[vertex].SetPoint(draw.PixelsToUnits(LocalPts[size_t(m_bandActive)]));
    }
    m_bandActive = -1;
    m_bandVertices.clear();
    // The moved vertex can lie outside the old bound, which Draw uses to decide whether the line
    // is visible.
    UpdateHandles();
}

// The base class's test comes first as a filter. Lines and polylines must then be hit on a
// segment; other kinds built on this class, such as the arrow, settle for the base test here.
bool TQDLine::MouseOn(int unitX, int unitY, TQDDraw &draw)
{
    if (!TQDBase::MouseOn(unitX, unitY, draw))
        return false;
    if (FGType != TQDGType::gLine && FGType != TQDGType::gPolyline)
        return true;
    for (int i = 0; i + 1 < Count(); ++i) {
        const TPoint a = Vertex(i);
        const TPoint b = Vertex(i + 1);
        if (PointOnSegment(QPoint(a.X, a.Y), QPoint(b.X, b.Y), QPoint(unitX, unitY), 500000))
            return true;
    }
    return false;
}

// One vertex in the rectangle is enough, while an edge that only crosses it does not count.
bool TQDLine::InRect(const TRect &mouseRect, TQDDraw &draw)
{
    const TRect r = draw.ScaleScreenToUnitRect(mouseRect);
    for (int i = 0; i < Count(); ++i)
        if (r.Contains(Vertex(i)))
            return true;
    return false;
}

bool TQDLine::Save(TQDWriter &writer)
{
    // Nothing is written for fewer than two points. TQDArrow and TQDPolygon check this result
    // before they add properties of their own.
    if (Count() < 2)
        return false;
    const bool result = TQDBase::Save(writer);
    for (int i = 0; i < Count(); ++i)
        writer.SaveVertice(TQDFlag::qdVertice, Vertex(i));
    return result;
}

// Each vertex tag appends a point, so the order in the file becomes the order of the vertices.
void TQDLine::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    if (flag == TQDFlag::qdVertice) {
        const TPoint p = reader.ReadVertice();
        AddPoint(p.X, p.Y);
        return;
    }
    TQDBase::LoadProperty(flag, reader);
}

// ---------------------------------------------------------------------------
// TQDArrow
// ---------------------------------------------------------------------------

TQDArrow::TQDArrow()
{
    FGType = TQDGType::gArrow;
}

void TQDArrow::Draw(TQDDraw &draw)
{
    if (Count() < 2)
        return;
    Canvas &c = draw.canvas();
    c.Pen() = FPen;
    SetCanvasBrush(c, bsClear, c.Brush().Color);
    ScaleVertices(draw);
    StrokeLocalPts(draw);
    const int size = draw.UnitsToPixels(HeadSize);
    // The shaft is stroked with a clear brush, and only then does a filled head get the object's
    // brush; DrawHead goes by the brush to decide between a filled and an open head.
    if (HeadStyle == THeadStyle::hsFilled)
        SetCanvasBrush(c, FBrushStyle, FBrushColor);
    // The head sits on vertex 1 and points away from vertex 0; a second one swaps the two.
    DrawHead(draw, 1, 0, size);
    if (BiDirectional)
        DrawHead(draw, 0, 1, size);
    if (FSelected && draw.DrawHandles)
        FHandles.Draw(draw);
}

// Looks back from the tip along the shaft and sets one barb on either side, size pixels away. A
// HeadAngle of 25 puts them 12.5 to each side; dividing by 2.0 keeps the half.
void TQDArrow::DrawHead(TQDDraw &draw, int tip, int other, int size) const
{
    const TPoint t = LocalPts[size_t(tip)];
    const TPoint o = LocalPts[size_t(other)];
    const double azimuth = AzimuthBetween(t.X, t.Y, o.X, o.Y);
    double x1, y1, x2, y2;
    PolarPoint(t.X, t.Y, azimuth - HeadAngle / 2.0, size, x1, y1);
    PolarPoint(t.X, t.Y, azimuth + HeadAngle / 2.0, size, x2, y2);
    const TPoint head[3] = {{int(Round(x1)), int(Round(y1))}, t, {int(Round(x2)), int(Round(y2))}};
    Canvas &c = draw.canvas();
    // The tip is the middle point, so the polyline gives an open V, while the polygon closes it
    // between the barbs.
    if (c.Brush().Style == bsSolid && !c.Brush().Bitmap)
        c.Polygon(head);
    else
        c.Polyline(head);
}

bool TQDArrow::Save(TQDWriter &writer)
{
    const bool result = TQDLine::Save(writer);
    if (result) {
        writer.SaveInteger(TQDFlag::qdArrowStyle, int(HeadStyle));
        writer.SaveInteger(TQDFlag::qdArrowAngle, HeadAngle);
        writer.SaveBoolean(TQDFlag::qdBidirectional, BiDirectional);
        writer.SaveInteger(TQDFlag::qdHeadSize, HeadSize);
    }
    return result;
}

void TQDArrow::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    switch (flag) {
    case TQDFlag::qdArrowStyle:
        HeadStyle = THeadStyle(reader.ReadOrdinal(2));
        break;
    case TQDFlag::qdArrowAngle:
        HeadAngle = reader.ReadInteger();
        break;
    case TQDFlag::qdBidirectional:
        BiDirectional = reader.ReadBoolean();
        break;
    case TQDFlag::qdHeadSize:
        HeadSize = reader.ReadInteger();
        break;
    default:
        TQDLine::LoadProperty(flag, reader);
    }
}

// ---------------------------------------------------------------------------
// TQDPolyline, TQDPolygon
// ---------------------------------------------------------------------------

TQDPolyline::TQDPolyline()
{
    FGType = TQDGType::gPolyline;
}

// The band holds each vertex at its own index, so the whole polyline is shown while one point
// moves.
void TQDPolyline::StartResize(TQDDraw &draw)
{
    const int active = FHandles.ActiveHandleIndex;
    if (active < 0 || active >= Count())
        return;
    std::vector<int> all(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        all[size_t(i)] = i;
    StartBand(draw, std::move(all));
}

TQDPolygon::TQDPolygon() : HXPattern(DefaultFillPattern())
{
    FGType = TQDGType::gPolygon;
    FPen.Width = 1;
    FBrushColor = 0x00FFFF;
    FBrushStyle = bsClear;
}

bool TQDPolygon::Save(TQDWriter &writer)
{
    const bool result = TQDPolyline::Save(writer);
    // A polygon's fill came after the file version: a polygon left unfilled
    // is written without it, as a reader of that version expects.
    if (result && (FillType != TQDFillType::ftNone || !(HXPattern == DefaultFillPattern())))
        SaveFill(writer, FillType, HXPattern);
    return result;
}

void TQDPolygon::LoadProperty(TQDFlag flag, TQDReader &reader)
{
    if (!LoadFillProperty(flag, reader, FillType, HXPattern))
        TQDPolyline::LoadProperty(flag, reader);
}

void TQDPolygon::Draw(TQDDraw &draw)
{
    if (Count() <= 2 || !draw.Visible(FBoundRect))
        return;
    ScaleVertices(draw);
    switch (FillType) {
    case TQDFillType::ftStock:
        DrawStockFill(draw);
        break;
    case TQDFillType::ftHalvorix:
        DrawPatternFill(draw);
        break;
    case TQDFillType::ftNone:
        DrawVertices(draw);
        break;
    case TQDFillType::ftBitmap:
        break;
    }
    if (FSelected && draw.DrawHandles)
        FHandles.Draw(draw);
}

void TQDPolygon::DrawStockFill(TQDDraw &draw)
{
    Canvas &c = draw.canvas();
    // The fill gets no outline of its own; DrawVertices sets FPen again and strokes over it.
    c.Pen().Style = psClear;
    SetCanvasBrush(c, FBrushStyle, FBrushColor);
    c.Polygon(LocalPts);
    DrawVertices(draw);
}

// Draws the pattern over the bounding rectangle and lets a clip region cut it to the polygon's
// shape.
void TQDPolygon::DrawPatternFill(TQDDraw &draw)
{
    Canvas &c = draw.canvas();
    const TRect r = draw.ScaleUnitRectToScreen(FBoundRect);
    Pattern_Rec pattern = HXPattern;
    pattern.Size = draw.SetPatternDensity(pattern.Size);
    pattern.Thickness = draw.ScalePenWidth(pattern.Thickness);
    const std::optional<QRegion> before = c.ClipRegion();
    QRegion shape = Canvas::PolygonRegion(LocalPts, pfWinding);
    // Intersected with the clip already in force, so the pattern cannot spill outside an area the
    // caller has limited.
    c.SelectClipRegion(before ? before->intersected(shape) : shape);
    if (draw.PatternList)
        draw.PatternList->Draw_QD_Pattern(c, pattern, r, false, false);
    // Restored before the stroke, since a wide pen reaches beyond the polygon's edge and would be
    // cut there. An empty optional means there was no clip before.
    c.SelectClipRegion(before);
    DrawVertices(draw);
}

void TQDPolygon::DrawRubber(TQDDraw &draw, int dx, int dy)
{
    TQDLine::DrawRubber(draw, dx, dy);
    if (Count() > 1)
        RubberEdge(draw, Count() - 1, 0, dx, dy);  // the closing edge
}

void TQDPolygon::StartResize(TQDDraw &draw)
{
    const int active = FHandles.ActiveHandleIndex;
    // With two vertices or fewer, the previous and the next one would be the same, so the
    // polyline's band is used.
    if (Count() <= 2) {
        TQDPolyline::StartResize(draw);
        return;
    }
    if (active < 0 || active >= Count())
        return;
    // Neighbours wrap around the ends. Count is added first because the remainder of -1 would be
    // negative: with five vertices, active 0 gives 4 and 1.
    const int previous = (active + Count() - 1) % Count();
    const int next = (active + 1) % Count();
    StartBand(draw, {previous, active, next});
}

// The inherited test only narrows the hit to the surroundings of the polygon; the outline then
// decides. Both work in units, so no scaling is needed, and containsPoint closes the outline
// itself.
bool TQDPolygon::MouseOn(int unitX, int unitY, TQDDraw &draw)
{
    if (!TQDLine::MouseOn(unitX, unitY, draw))
        return false;
    QPolygon outline;
    for (int i = 0; i < Count(); ++i)
        outline << QPoint(Vertex(i).X, Vertex(i).Y);
    return outline.containsPoint(QPoint(unitX, unitY), Qt::OddEvenFill);
}

// ---------------------------------------------------------------------------
// Kinds that draw like a rectangle
// ---------------------------------------------------------------------------

TQDTextRect::TQDTextRect()
{
    FGType = TQDGType::gTextRect;
}

TQDText::TQDText()
{
    FGType = TQDGType::gText;
}

TQDSymbol::TQDSymbol()
{
    FGType = TQDGType::gSymbol;
}

// Ties each class name to the function that makes its object; a new kind needs a line here before
// the registry can create it by name.
void RegisterQDPrimitivesClasses(TQDClassRegistry &registry)
{
    registry.RegisterClass(QStringLiteral("TQDRectangle"), MakeQDObject<TQDRectangle>);
    registry.RegisterClass(QStringLiteral("TQDLine"), MakeQDObject<TQDLine>);
    registry.RegisterClass(QStringLiteral("TQDArrow"), MakeQDObject<TQDArrow>);
    registry.RegisterClass(QStringLiteral("TQDPolyline"), MakeQDObject<TQDPolyline>);
    registry.RegisterClass(QStringLiteral("TQDPolygon"), MakeQDObject<TQDPolygon>);
    registry.RegisterClass(QStringLiteral("TQDTextRect"), MakeQDObject<TQDTextRect>);
    registry.RegisterClass(QStringLiteral("TQDText"), MakeQDObject<TQDText>);
    registry.RegisterClass(QStringLiteral("TQDSymbol"), MakeQDObject<TQDSymbol>);
}
