#include "platform/PainterCanvas.h"

#include "platform/FontFaces.h"
#include "platform/LayoutMetrics.h"
#include "platform/PerThread.h"
#include "platform/VectorState.h"
#include "platform/WideLineRuns.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Dash patterns of thin pens in pixels (on, off, ...), indexed by TPenStyle;
// empty means solid.
const std::array<QList<qreal>, 9> ThinDashes{{
    {},                  // psSolid
    {18, 6},             // psDash
    {3, 3},              // psDot
    {9, 6, 3, 6},        // psDashDot
    {9, 3, 3, 3, 3, 3},  // psDashDotDot
    {},                  // psClear (never stroked)
    {},                  // psInsideFrame
    {},                  // psUserStyle
    {1, 1},              // psAlternate
}};

// Dash patterns of smooth pens in pen widths, indexed by TPenStyle.
const std::array<QList<qreal>, 9> SmoothDashes{{
    {},
    {3, 1},
    {1, 1},
    {3, 1, 1, 1},
    {3, 1, 1, 1, 1, 1},
    {},
    {},
    {},
    {},
}};

// 8 x 8 hatch patterns indexed by TBrushStyle; set bits are the hatch lines.
constexpr TBrushBitmap NoHatch{};
constexpr TBrushBitmap HorizontalHatch{0xFF, 0, 0, 0, 0, 0, 0, 0};
constexpr TBrushBitmap VerticalHatch{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
constexpr TBrushBitmap FDiagonalHatch{0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};  // '\'
constexpr TBrushBitmap BDiagonalHatch{0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};  // '/'

constexpr TBrushBitmap Combine(const TBrushBitmap &a, const TBrushBitmap &b)
{
    TBrushBitmap result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = uint8_t(a[i] | b[i]);
    return result;
}

constexpr std::array<TBrushBitmap, 8> Hatches{
    NoHatch,                                  // bsSolid
    NoHatch,                                  // bsClear
    HorizontalHatch,                          // bsHorizontal
    VerticalHatch,                            // bsVertical
    FDiagonalHatch,                           // bsFDiagonal
    BDiagonalHatch,                           // bsBDiagonal
    Combine(HorizontalHatch, VerticalHatch),  // bsCross
    Combine(FDiagonalHatch, BDiagonalHatch),  // bsDiagCross
};

QRgb Rgb(const QColor &c)
{
    return c.rgba();
}

// An 8 x 8 tile: set bits in `set`, clear bits in `clear`.
QImage PatternTile(const TBrushBitmap &bits, QRgb set, QRgb clear)
{
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (bits[std::size_t(y)] & (0x80 >> x)) ? set : clear);
    }
    return tile;
}

QPointF Shifted(const TPoint &p, double offset)
{
    return QPointF(p.X + offset, p.Y + offset);
}

QPolygonF PolygonOf(const std::vector<TPoint> &points, double offset)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(points.size()));
    for (const TPoint &p : points)
        polygon << Shifted(p, offset);
    return polygon;
}

QPainterPath RectOutline(const QRectF &r, TSize)
{
    QPainterPath path;
    path.addRect(r);
    return path;
}

QPainterPath EllipseOutline(const QRectF &r, TSize)
{
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

QPainterPath RoundRectOutline(const QRectF &r, TSize corner)
{
    QPainterPath path;
    path.addRoundedRect(r, std::min(corner.cx / 2.0, r.width() / 2.0), std::min(corner.cy / 2.0, r.height() / 2.0));
    return path;
}

bool IsThin(const TPen &pen)
{
    return pen.Width <= 1;
}

// Whether a dash pattern (on, off, ...) is on at a distance along the line.
bool DashIsOn(const QList<qreal> &pattern, qreal at)
{
    qreal cycle = 0;
    for (qreal length : pattern)
        cycle += length;
    if (cycle <= 0)
        return true;
    qreal pos = std::fmod(at, cycle);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i])
            return i % 2 == 0;
        pos -= pattern[i];
    }
    return true;
}

// The pixel one step before `to` on the line from `from`: a step along the
// longer axis, the other coordinate rounded.
QPoint StepBefore(const QPoint &from, const QPoint &to)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps <= 1)
        return from;
    const double f = double(steps - 1) / steps;
    return QPoint(from.x() + int(std::lround(dx * f)), from.y() + int(std::lround(dy * f)));
}

}  // namespace

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------
PainterCanvas::PainterCanvas(QPaintDevice &device)
    : Canvas(device.logicalDpiX(), device.logicalDpiY()), m_ownPainter(std::make_unique<QPainter>(&device))
{
    m_painter = m_ownPainter.get();
    if (!m_painter->isActive())
        throw Exception(QStringLiteral("The drawing surface cannot be painted on"));
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

PainterCanvas::PainterCanvas(QPainter &painter)
    : Canvas(painter.device() ? painter.device()->logicalDpiX() : DefaultFontPPI,
             painter.device() ? painter.device()->logicalDpiY() : DefaultFontPPI),
      m_painter(&painter)
{
    if (!m_painter->isActive())
        throw Exception(QStringLiteral("The drawing surface cannot be painted on"));
    m_painter->save();
    m_painter->resetTransform();
    m_painter->setClipping(false);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
}

PainterCanvas::~PainterCanvas()
{
    if (m_ownPainter)
        m_ownPainter->end();
    else
        m_painter->restore();
}

void PainterCanvas::TransformChanged()
{
    m_painter->setWorldTransform(State().Transform);
}

// Clip regions are in device pixels, whatever world transform is in force.
void PainterCanvas::ClipChanged()
{
    const std::optional<QRegion> &clip = State().Clip;
    if (!clip) {
        m_painter->setClipping(false);
        return;
    }
    m_painter->resetTransform();
    m_painter->setClipRegion(*clip);
    m_painter->setWorldTransform(State().Transform);
}

QRect PainterCanvas::DeviceBounds() const
{
    const QPaintDevice *device = m_painter->device();
    return device ? QRect(0, 0, device->width(), device->height()) : QRect();
}

// ---------------------------------------------------------------------------
// Pens and brushes
// ---------------------------------------------------------------------------
QPen PainterCanvas::CurrentPen() const
{
    const TPen &pen = State().Pen;
    if (pen.Style == psClear)
        return QPen(Qt::NoPen);
    if (!IsThin(pen)) {
        // Wide lines are solid with round ends and joins.
        return QPen(ToQColor(pen.Color), pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
    QPen thin(ToQColor(pen.Color), 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const QList<qreal> &dashes = ThinDashes[std::size_t(pen.Style)];
    if (!dashes.isEmpty())
        thin.setDashPattern(dashes);
    return thin;
}

QBrush PainterCanvas::CurrentBrush() const
{
    const TCanvasState &state = State();
    const TBrush &brush = state.Brush;
    QImage tile;
    if (brush.Bitmap) {
        tile = PatternTile(*brush.Bitmap, Rgb(ToQColor(state.BkColor)), Rgb(ToQColor(state.Font.Color)));
    } else if (brush.Style == bsSolid) {
        return QBrush(ToQColor(brush.Color));
    } else if (brush.Style == bsClear) {
        return QBrush(Qt::NoBrush);
    } else {
        const QRgb gap = state.BkMode == bkOpaque ? Rgb(ToQColor(state.BkColor)) : qRgba(0, 0, 0, 0);
        tile = PatternTile(Hatches[std::size_t(brush.Style)], Rgb(ToQColor(brush.Color)), gap);
    }
    // Patterns stay lined up with the device origin under any world transform.
    QBrush patterned(tile);
    patterned.setTransform(state.Transform.inverted());
    return patterned;
}

void PainterCanvas::ApplyPenMode()
{
    const bool notXor = State().Pen.Mode == pmNotXor && m_painter->paintEngine() &&
                        m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    m_painter->setCompositionMode(notXor ? QPainter::RasterOp_NotSourceXorDestination
                                         : QPainter::CompositionMode_SourceOver);
}

// Thin lines are drawn on integer coordinates (the pixel right of and below the
// point); wide lines of odd width are centred on the pixel centres.
double PainterCanvas::StrokeOffset() const
{
    const TPen &pen = State().Pen;
    return !IsThin(pen) && pen.Width % 2 == 1 ? 0.5 : 0.0;
}

void PainterCanvas::FillPath(const QPainterPath &path, bool withPenMode)
{
    const QBrush brush = CurrentBrush();
    if (brush.style() == Qt::NoBrush)
        return;
    if (withPenMode)
        ApplyPenMode();
    else
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->fillPath(path, brush);
}

void PainterCanvas::StrokePath(const QPainterPath &path)
{
    const QPen pen = CurrentPen();
    if (pen.style() == Qt::NoPen)
        return;
    ApplyPenMode();
    m_painter->setBrush(Qt::NoBrush);
    // Gaps of a dashed line show the background colour on an opaque background.
    if (pen.style() == Qt::CustomDashLine && State().BkMode == bkOpaque) {
        QPen gaps = pen;
        gaps.setStyle(Qt::SolidLine);
        gaps.setColor(ToQColor(State().BkColor));
        m_painter->strokePath(path, gaps);
    }
    m_painter->strokePath(path, pen);
}

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------
void PainterCanvas::PaintShape(const TShapeOp &op)
{
    const TWideVectorStateClearer clearer;
    using ShapePainter = void (PainterCanvas::*)(const TShapeOp &);
    static constexpr std::array<ShapePainter, ShapeKindCount> painters{
        &PainterCanvas::PaintLine,      &PainterCanvas::PaintPolyline,  &PainterCanvas::PaintPolygon,
        &PainterCanvas::PaintBezier,    &PainterCanvas::PaintRectangle, &PainterCanvas::PaintEllipse,
        &PainterCanvas::PaintRoundRect, &PainterCanvas::PaintFillRect,  &PainterCanvas::PaintFrameRect,
    };
    (this->*painters[std::size_t(op.Kind)])(op);
}

void PainterCanvas::PaintLine(const TShapeOp &op)
{
    PaintOpenLine(op.Points);
}

void PainterCanvas::PaintPolyline(const TShapeOp &op)
{
    PaintOpenLine(op.Points);
}

// An open line leaves out its last point. Wide pens have round ends and cover
// it anyway; thin lines are worked out in device pixels and stop one step
// before the end, whichever way they run.
void PainterCanvas::PaintOpenLine(const std::vector<TPoint> &points)
{
    if (!IsThin(State().Pen)) {
        if (StoreWideLine(points))
            return;
        // Each segment with its own round ends, all stroked at once: the
        // pixels of the segments drawn one by one, which joins of a single
        // outline do not quite give.
        const double offset = StrokeOffset();
        QPainterPath path;
        path.reserve(int(std::min<size_t>(points.size() * 2, INT_MAX)));
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            path.moveTo(Shifted(points[i], offset));
            path.lineTo(Shifted(points[i + 1], offset));
        }
        StrokePath(path);
        return;
    }
    std::vector<QPoint> device;
    device.reserve(points.size());
    for (const TPoint &p : points) {
        const QPoint d = State().Transform.map(p.ToQPoint());
        if (device.empty() || device.back() != d)
            device.push_back(d);
    }
    QPen pen = CurrentPen();
    if (device.size() < 2 || pen.style() == Qt::NoPen)
        return;  // no length or no pen: nothing to draw

    // Segment by segment, each from its first pixel to the one before its end,
    // so every pixel is drawn once (the not-xor mode depends on it) and the
    // dash pattern runs on across the corners.
    pen.setCapStyle(Qt::SquareCap);
    std::optional<QPen> gaps;
    if (pen.style() == Qt::CustomDashLine && State().BkMode == bkOpaque) {
        gaps = pen;
        gaps->setStyle(Qt::SolidLine);
        gaps->setColor(ToQColor(State().BkColor));
    }
    ApplyPenMode();
    m_painter->resetTransform();
    m_painter->setBrush(Qt::NoBrush);
    int walked = 0;
    for (std::size_t i = 0; i + 1 < device.size(); ++i) {
        const QPoint from = device[i];
        const QPoint last = StepBefore(from, device[i + 1]);
        if (gaps)
            DrawThinSegment(*gaps, from, last);
        pen.setDashOffset(walked);
        DrawThinSegment(pen, from, last);
        walked += std::max(std::abs(device[i + 1].x() - from.x()), std::abs(device[i + 1].y() - from.y()));
    }
    m_painter->setWorldTransform(State().Transform);
}

// One thin segment with both end pixels, in device pixels.
void PainterCanvas::DrawThinSegment(const QPen &pen, const QPoint &from, const QPoint &last)
{
    if (from != last) {
        m_painter->setPen(pen);
        m_painter->drawLine(from, last);
        return;
    }
    if (pen.style() == Qt::CustomDashLine && !DashIsOn(pen.dashPattern(), pen.dashOffset()))
        return;
    m_painter->fillRect(QRect(from, QSize(1, 1)), pen.color());
}

void PainterCanvas::PaintPolygon(const TShapeOp &op)
{
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    area.addPolygon(PolygonOf(op.Points, 0.0));
    area.closeSubpath();
    FillPath(area);

    QPainterPath outline;
    outline.addPolygon(PolygonOf(op.Points, StrokeOffset()));
    outline.closeSubpath();
    StrokePath(outline);
}

void PainterCanvas::PaintBezier(const TShapeOp &op)
{
    const double offset = StrokeOffset();
    QPainterPath path(Shifted(op.Points[0], offset));
    for (std::size_t i = 1; i + 2 < op.Points.size(); i += 3)
        path.cubicTo(Shifted(op.Points[i], offset), Shifted(op.Points[i + 1], offset),
                     Shifted(op.Points[i + 2], offset));
    StrokePath(path);
}

void PainterCanvas::PaintRectangle(const TShapeOp &op)
{
    PaintBox(op, RectOutline);
}

void PainterCanvas::PaintEllipse(const TShapeOp &op)
{
    PaintBox(op, EllipseOutline);
}

void PainterCanvas::PaintRoundRect(const TShapeOp &op)
{
    PaintBox(op, RoundRectOutline);
}

// A box shape covers the pixels Left .. Right - 1 and Top .. Bottom - 1: the
// interior is filled, then the outline drawn over its edge pixels. Without an
// outline the fill is one pixel smaller to the right and bottom.
void PainterCanvas::PaintBox(const TShapeOp &op, QPainterPath (*outline)(const QRectF &, TSize))
{
    const TRect box = op.Box();
    const TPen &pen = State().Pen;
    const bool noOutline = pen.Style == psClear;
    const int shrink = noOutline ? 1 : 0;
    if (box.Width() - shrink > 0 && box.Height() - shrink > 0)
        FillPath(outline(QRectF(box.Left, box.Top, box.Width() - shrink, box.Height() - shrink), op.Corner));
    if (noOutline)
        return;

    QRectF centreLine;
    if (pen.Style == psInsideFrame && !IsThin(pen)) {
        const double half = pen.Width / 2.0;
        centreLine = QRectF(box.Left + half, box.Top + half, std::max(0, box.Width() - pen.Width),
                            std::max(0, box.Height() - pen.Width));
    } else {
        const double offset = StrokeOffset();
        centreLine =
            QRectF(box.Left + offset, box.Top + offset, std::max(0, box.Width() - 1), std::max(0, box.Height() - 1));
    }
    StrokePath(outline(centreLine, op.Corner));
}

void PainterCanvas::PaintFillRect(const TShapeOp &op)
{
    const TRect r = op.Box();
    QPainterPath path;
    path.addRect(QRectF(r.Left, r.Top, r.Width(), r.Height()));
    FillPath(path, false);
}

// A one-pixel border painted with the brush.
void PainterCanvas::PaintFrameRect(const TShapeOp &op)
{
    const TRect r = op.Box();
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(r.Left, r.Top, r.Width(), r.Height()));
    if (r.Width() > 2 && r.Height() > 2)
        path.addRect(QRectF(r.Left + 1, r.Top + 1, r.Width() - 2, r.Height() - 2));
    FillPath(path, false);
}

void PainterCanvas::PaintRegion(const TRegionOp &op)
{
    const TWideVectorStateClearer clearer;
    const QBrush brush = CurrentBrush();
    if (brush.style() == Qt::NoBrush)
        return;
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Regions are device pixels, and so is the pattern origin.
    QBrush deviceBrush = brush;
    deviceBrush.setTransform(QTransform());
    m_painter->resetTransform();
    for (const QRect &r : op.Region)
        m_painter->fillRect(r, deviceBrush);
    m_painter->setWorldTransform(State().Transform);
}

void PainterCanvas::PaintSmooth(const TSmoothOp &op)
{
    const TWideVectorStateClearer clearer;
    const TSmoothPen &smooth = op.Pen;
    if (smooth.Style == psClear)
        return;
    QPen pen(ToQColor(smooth.Color), std::max(1.0, smooth.Width));
    const QList<qreal> &dashes = SmoothDashes[std::size_t(smooth.Style)];
    pen.setCapStyle(dashes.isEmpty() ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (!dashes.isEmpty())
        pen.setDashPattern(dashes);

    QPolygonF line;
    line.reserve(qsizetype(op.Points.size()));
    for (const QPointF &p : op.Points)
        line << p + QPointF(0.5, 0.5);  // integer coordinates are pixel centres

    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPolyline(line);
    m_painter->restore();
}

// ---------------------------------------------------------------------------
// Pixels and pictures
// ---------------------------------------------------------------------------
namespace {

// The image whose pixels the painter paints, when an opaque colour painted
// over one of its pixels is simply stored there (32-bit formats that keep it
// as 0xffRRGGBB, no opacity); null for any other device.
QImage *DirectPixelImage(QPainter &painter)
{
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || painter.opacity() < 1.0)
        return nullptr;
    QImage *image = static_cast<QImage *>(device);
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image;
    default:
        return nullptr;
    }
}

// The device pixel a logical pixel falls on when the painter only shifts it
// by whole pixels; nothing for any other transform.
std::optional<QPoint> ShiftedPixel(const QPainter &painter, TPoint at)
{
    const QTransform &transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate)
        return std::nullopt;
    const double dx = transform.dx();
    const double dy = transform.dy();
    if (dx != std::floor(dx) || dy != std::floor(dy) || std::fabs(dx) > 1e9 || std::fabs(dy) > 1e9)
        return std::nullopt;
    return QPoint(at.X + int(dx), at.Y + int(dy));
}

void PaintPixelThroughPainter(QPainter &painter, TPoint at, const QColor &color)
{
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(QRect(at.X, at.Y, 1, 1), color);
}

}  // namespace

// A dotted line is painted a pixel at a time: where the pixel can be stored
// straight into the image (an opaque colour, a raster image, a whole-pixel
// shift at most), it is, as the painter would store it, instead of going
// through a filled rectangle and the painter's blending for every dot.
void PainterCanvas::PaintPixel(const TPixelOp &op)
{
    const TWideVectorStateClearer clearer;
    const QColor color = ToQColor(op.Color);
    if (QImage *image = color.alpha() == 255 ? DirectPixelImage(*m_painter) : nullptr) {
        if (const std::optional<QPoint> at = ShiftedPixel(*m_painter, op.At)) {
            // The canvas's clip is the painter's whenever it has one.
            const std::optional<QRegion> &clip = State().Clip;
            if (!clip && m_painter->hasClipping())
                return PaintPixelThroughPainter(*m_painter, op.At, color);
            if (image->rect().contains(*at) && (!clip || clip->contains(*at))) {
                // The painter paints into the image's own pixels: writing
                // through the const line keeps them shared with it.
                QRgb *line = reinterpret_cast<QRgb *>(const_cast<uchar *>(image->constScanLine(at->y())));
                line[at->x()] = color.rgba();
            }
            return;
        }
    }
    PaintPixelThroughPainter(*m_painter, op.At, color);
}

// A wide line on a 32-bit picture that the painter would only copy an opaque
// colour into: the painter's pixels of each segment, stored straight into the
// picture (see WideLineRuns.h). False where the painter must draw it.
bool PainterCanvas::StoreWideLine(const std::vector<TPoint> &points)
{
    const TCanvasState &state = State();
    const QPen pen = CurrentPen();
    if (state.Pen.Mode != pmCopy || pen.style() != Qt::SolidLine || pen.color().alpha() != 255)
        return false;
    QImage *image = DirectPixelImage(*m_painter);
    const std::optional<QPoint> shift = image ? ShiftedPixel(*m_painter, {0, 0}) : std::nullopt;
    if (!shift)
        return false;
    // The canvas's clip is the painter's whenever it has one.
    const std::optional<QRegion> &clip = state.Clip;
    if (!clip && m_painter->hasClipping())
        return false;
    QRect bounds = image->rect();
    if (clip)
        bounds &= clip->boundingRect();
    if (bounds.isEmpty())
        return true;  // nothing of it can show

    WideLineWork &work = PerThreadService<WideLineWork>();
    work.Union.Reset(bounds);
    const double offset = StrokeOffset();
    const int reach = pen.width() / 2 + 3;  // beyond the centre line, round ends included
    const QRect near = bounds.adjusted(-reach, -reach, reach, reach);
    QPainterPath leftOver;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const int64_t fromX = int64_t(points[i].X) + shift->x(), fromY = int64_t(points[i].Y) + shift->y();
        const int64_t toX = int64_t(points[i + 1].X) + shift->x(), toY = int64_t(points[i + 1].Y) + shift->y();
        if (std::max(fromX, toX) < near.left() || std::min(fromX, toX) > near.right() ||
            std::max(fromY, toY) < near.top() || std::min(fromY, toY) > near.bottom())
            continue;  // nothing of it can show
        const bool inReach = std::llabs(fromX) < (1 << 24) && std::llabs(fromY) < (1 << 24) &&
                             std::llabs(toX) < (1 << 24) && std::llabs(toY) < (1 << 24);
        const std::vector<TPixelRun> *runs =
            inReach ? work.Shapes.Shape(pen, offset, QPoint(int(toX - fromX), int(toY - fromY))) : nullptr;
        if (runs) {
            work.Union.Add(QPoint(int(fromX), int(fromY)), *runs);
        } else {
            leftOver.moveTo(Shifted(points[i], offset));
            leftOver.lineTo(Shifted(points[i + 1], offset));
        }
    }
    work.Union.Store(*image, pen.color().rgba(), clip ? &*clip : nullptr);
    if (!leftOver.isEmpty())
        StrokePath(leftOver);
    return true;
}

TColor PainterCanvas::ReadPixel(TPoint logical) const
{
    QPaintDevice *device = m_painter->device();
    if (!device || device->devType() != QInternal::Image)
        return CLR_INVALID;
    const QImage &image = *static_cast<const QImage *>(device);
    const QPoint at = State().Transform.map(logical.ToQPoint());
    if (!image.rect().contains(at) || (State().Clip && !State().Clip->contains(at)))
        return CLR_INVALID;
    return FromQColor(image.pixelColor(at));
}

void PainterCanvas::PaintImage(const TImageOp &op)
{
    const TWideVectorStateClearer clearer;
    const TRect dest = op.Dest.Normalized();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->drawImage(QRectF(dest.Left, dest.Top, dest.Width(), dest.Height()), op.Image);
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------
const PainterCanvas::FontCache &PainterCanvas::CachedFont()
{
    const int em = PaintedEm(FontPixelHeight(), FontPPI(), CanvasReferenceEm(*this));
    if (!m_font.metrics || em != m_font.em || !(State().Font == m_font.key)) {
        m_font.key = State().Font;
        m_font.em = em;
        m_font.font = MakeQFont(m_font.key, em);
        m_font.metrics.emplace(m_font.font);
    }
    return m_font;
}

int PainterCanvas::CellToEm(int cellPixels) const
{
    constexpr int reference = 1000;
    const QFontMetricsF metrics(MakeQFont(State().Font, reference));
    const double cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? int(std::lround(cellPixels * reference / cell)) : cellPixels;
}

TSize PainterCanvas::MeasureText(const QString &text)
{
    const QFontMetrics &fm = *CachedFont().metrics;
    return {fm.horizontalAdvance(text), fm.ascent() + fm.descent()};
}

TTextMetric PainterCanvas::MeasureFont()
{
    const FontCache &cache = CachedFont();
    const QFontMetrics &fm = *cache.metrics;
    TTextMetric m;
    m.Ascent = fm.ascent();
    m.Descent = fm.descent();
    m.Height = m.Ascent + m.Descent;
    m.InternalLeading = std::max(0, m.Height - cache.em);
    m.ExternalLeading = std::max(0, fm.leading());
    m.AveCharWidth = fm.averageCharWidth();
    m.MaxCharWidth = fm.maxWidth();
    return m;
}

void PainterCanvas::PaintText(const TTextOp &op)
{
    const TWideVectorStateClearer clearer;
    const FontCache &cache = CachedFont();
    const QFontMetrics &fm = *cache.metrics;
    const TCanvasState &state = State();

    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (op.Opaque) {
        const TRect o = op.Opaque->Normalized();
        m_painter->fillRect(o.ToQRect(), ToQColor(state.BkColor));
    }
    if (op.Clip)
        m_painter->setClipRect(op.Clip->Normalized().ToQRect(),
                               m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);

    // The reference point is placed in the text's own frame, which the
    // escapement turns counter-clockwise about that point.
    m_painter->translate(op.Origin.X, op.Origin.Y);
    if (state.Font.Escapement != 0)
        m_painter->rotate(-state.Font.Escapement / 10.0);
    const int width = fm.horizontalAdvance(op.Text);
    const unsigned horizontal = op.Align & TA_HORZMASK;
    const unsigned vertical = op.Align & TA_VERTMASK;
    const int x = horizontal == TA_CENTER ? -width / 2 : horizontal == TA_RIGHT ? -width : 0;
    const int baseline = vertical == TA_BASELINE ? 0 : vertical == TA_BOTTOM ? -fm.descent() : fm.ascent();

    if (state.BkMode == bkOpaque)
        m_painter->fillRect(QRect(x, baseline - fm.ascent(), width, fm.ascent() + fm.descent()),
                            ToQColor(state.BkColor));
    const QColor ink = ToQColor(state.Font.Color);
    m_painter->setFont(cache.font);
    m_painter->setPen(ink);
    m_painter->drawText(QPoint(x, baseline), op.Text);
    if (op.Mnemonic >= 0 && op.Mnemonic < op.Text.size()) {
        const int left = x + fm.horizontalAdvance(op.Text.left(op.Mnemonic));
        const int charWidth = fm.horizontalAdvance(op.Text.mid(op.Mnemonic, 1));
        m_painter->fillRect(QRect(left, baseline + fm.underlinePos(), charWidth, std::max(1, fm.lineWidth())), ink);
    }
    m_painter->restore();
}
