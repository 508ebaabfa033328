#include "platform/WideLineRuns.h"

#include "platform/VectorState.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// One key per pen width and offset between the ends (each well within 24 bits
// for a segment whose box is kept).
uint64_t ShapeKey(int width, QPoint delta)
{
    const auto field = [](int value) { return uint64_t(uint32_t(value) & 0xffffffu); };
    return (uint64_t(uint16_t(width)) << 48) | (field(delta.x()) << 24) | field(delta.y());
}

constexpr QRgb Paper = 0xffffffffu;

}  // namespace

// ---------------------------------------------------------------------------
// WideSegmentShapes
// ---------------------------------------------------------------------------

const std::vector<TPixelRun> *WideSegmentShapes::Shape(const QPen &pen, double offset, QPoint delta)
{
    const int width = int(std::lround(pen.widthF()));
    const int64_t margin = width / 2 + 3;
    const int64_t box = (std::abs(int64_t(delta.x())) + 2 * margin) * (std::abs(int64_t(delta.y())) + 2 * margin);
    if (box > MaxBoxPixels)
        return nullptr;
    const uint64_t key = ShapeKey(width, delta);
    if (auto found = m_shapes.find(key); found != m_shapes.end())
        return &found->second;
    if (m_keptRuns > MaxKeptRuns) {
        m_shapes.clear();
        m_keptRuns = 0;
    }
    std::vector<TPixelRun> runs = Learn(pen, offset, delta);
    m_keptRuns += runs.size() + 1;
    return &m_shapes.emplace(key, std::move(runs)).first->second;
}

// The painter strokes the segment on a scratch picture just large enough to
// hold it with its round ends; each row's covered pixels become runs.
std::vector<TPixelRun> WideSegmentShapes::Learn(const QPen &pen, double offset, QPoint delta) const
{
    const int margin = int(std::lround(pen.widthF())) / 2 + 3;
    const QPoint origin(margin + std::max(0, -delta.x()), margin + std::max(0, -delta.y()));
    QImage scratch(std::abs(delta.x()) + 2 * margin + 1, std::abs(delta.y()) + 2 * margin + 1, QImage::Format_RGB32);
    scratch.fill(Paper);
    {
        QPen ink = pen;
        ink.setColor(Qt::black);
        QPainter painter(&scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path(QPointF(origin.x() + offset, origin.y() + offset));
        path.lineTo(origin.x() + delta.x() + offset, origin.y() + delta.y() + offset);
        painter.strokePath(path, ink);
    }
    ClearWideVectorState();  // the runs below are worked out at speed
    std::vector<TPixelRun> runs;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        int x = 0;
        while (x < scratch.width()) {
            while (x < scratch.width() && line[x] == Paper)
                ++x;
            const int left = x;
            while (x < scratch.width() && line[x] != Paper)
                ++x;
            if (x > left)
                runs.push_back({y - origin.y(), left - origin.x(), x - origin.x()});
        }
    }
    return runs;
}

// ---------------------------------------------------------------------------
// PixelRunUnion
// ---------------------------------------------------------------------------

void PixelRunUnion::Reset(const QRect &bounds)
{
    for (int y = m_firstRow; y <= m_lastRow; ++y)
        m_rows[size_t(y)].clear();
    m_bounds = bounds;
    if (m_rows.size() < size_t(std::max(bounds.height(), 0)))
        m_rows.resize(size_t(bounds.height()));
    m_firstRow = std::max(bounds.height(), 0);
    m_lastRow = -1;
}

void PixelRunUnion::Add(QPoint at, std::span<const TPixelRun> runs)
{
    const int top = m_bounds.top();
    const int rowCount = m_bounds.height();
    const int leftEdge = m_bounds.left();
    const int rightEdge = m_bounds.right() + 1;
    for (const TPixelRun &run : runs) {
        const int y = at.y() + run.Row - top;
        if (y < 0 || y >= rowCount)
            continue;
        const int left = std::max(at.x() + run.Left, leftEdge);
        const int right = std::min(at.x() + run.Right, rightEdge);
        if (left >= right)
            continue;
        std::vector<Span> &row = m_rows[size_t(y)];
        // Consecutive segments of a line mostly overlap: joined at once,
        // a row holds a few spans however many segments cross it.
        if (!row.empty() && left <= row.back().Right && right >= row.back().Left) {
            row.back().Left = std::min(row.back().Left, left);
            row.back().Right = std::max(row.back().Right, right);
        } else {
            row.push_back({left, right});
        }
        m_firstRow = std::min(m_firstRow, y);
        m_lastRow = std::max(m_lastRow, y);
    }
}

// Sorted and joined where they overlap or touch.
void PixelRunUnion::MergeRow(std::vector<Span> &row) const
{
    if (row.size() < 2)
        return;
    std::sort(row.begin(), row.end(), [](const Span &a, const Span &b) { return a.Left < b.Left; });
    size_t kept = 0;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i].Left <= row[kept].Right)
            row[kept].Right = std::max(row[kept].Right, row[i].Right);
        else
            row[++kept] = row[i];
    }
    row.resize(kept + 1);
}

void PixelRunUnion::Store(QImage &image, QRgb colour, const QRegion *clip)
{
    // The clip's rectangles come in bands of rows, top to bottom, each band
    // left to right; the rows are walked downwards beside them.
    const QRect whole = m_bounds;
    const QRect *rect = clip ? clip->begin() : &whole;
    const QRect *const rectEnd = clip ? clip->end() : &whole + 1;
    for (int y = m_firstRow; y <= m_lastRow; ++y) {
        std::vector<Span> &row = m_rows[size_t(y)];
        if (row.empty())
            continue;
        MergeRow(row);
        const int deviceY = m_bounds.top() + y;
        while (rect != rectEnd && rect->bottom() < deviceY)
            ++rect;
        if (rect == rectEnd || rect->top() > deviceY) {
            row.clear();
            continue;
        }
        // The painter paints into the image's own pixels: writing through the
        // const line keeps them shared with it.
        QRgb *line = reinterpret_cast<QRgb *>(const_cast<uchar *>(image.constScanLine(deviceY)));
        const QRect *band = rect;
        auto span = row.cbegin();
        while (band != rectEnd && band->top() == rect->top() && span != row.cend()) {
            const int left = std::max(span->Left, band->left());
            const int right = std::min(span->Right, band->right() + 1);
            if (left < right)
                std::fill(line + left, line + right, colour);
            // The one of the two that ends first has nothing more to meet.
            if (span->Right <= band->right() + 1)
                ++span;
            else
                ++band;
        }
        row.clear();
    }
    m_firstRow = std::max(m_bounds.height(), 0);
    m_lastRow = -1;
}
