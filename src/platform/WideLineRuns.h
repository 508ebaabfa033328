#pragma once
// Wide solid lines stored straight into a 32-bit picture.
//
// The painter strokes a wide line with round ends one outline per segment;
// a dense curve of many thousands of short segments then costs far more in
// outlines than in the pixels they cover. Here the pixels of a segment are
// still the painter's own: the painter strokes a segment of a given pen and
// a given offset between its ends once, on a scratch picture, and the runs
// of pixels it covers are kept. Every further segment with that pen and that
// offset takes the same runs moved to where it starts (a stroke moved by
// whole pixels covers the same pixels moved). The runs of all segments of a
// line are joined row by row and each pixel of the line is stored once,
// inside the clip.

#include <QPoint>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class QImage;
class QPen;
class QRegion;

// Pixels Left .. Right - 1 of one row, the row counted from a segment's start.
struct TPixelRun {
    int Row = 0;
    int Left = 0;
    int Right = 0;
};

// The runs of pixels the painter covers stroking one segment of a wide pen
// (round ends, aliased) from the pixel (0, 0) to the pixel `delta`, learnt
// once per pen width and delta.
class WideSegmentShapes {
public:
    // Segments whose box is larger than this are not kept: the painter
    // strokes them itself.
    static constexpr int64_t MaxBoxPixels = int64_t(1) << 18;

    // The runs of the segment, or nothing when it is too long to keep.
    // `offset` is where on its pixel the pen is centred (0 or 0.5).
    const std::vector<TPixelRun> *Shape(const QPen &pen, double offset, QPoint delta);

private:
    std::vector<TPixelRun> Learn(const QPen &pen, double offset, QPoint delta) const;

    // Kept runs at most: beyond, the shapes are learnt afresh.
    static constexpr size_t MaxKeptRuns = size_t(1) << 18;
    std::unordered_map<uint64_t, std::vector<TPixelRun>> m_shapes;
    size_t m_keptRuns = 0;
};

// The union of pixel runs within a rectangle, row by row, stored into a
// picture once each.
class PixelRunUnion {
public:
    // Forgets earlier runs; runs outside `bounds` are dropped as they come.
    void Reset(const QRect &bounds);
    // The runs of a shape whose origin is the pixel `at`.
    void Add(QPoint at, std::span<const TPixelRun> runs);
    bool Empty() const { return m_firstRow > m_lastRow; }
    // Stores `colour` into every pixel of the union that lies in `clip`
    // (everywhere within the bounds without one).
    void Store(QImage &image, QRgb colour, const QRegion *clip);

private:
    struct Span {
        int Left;
        int Right;
    };
    void MergeRow(std::vector<Span> &row) const;

    QRect m_bounds;
    std::vector<std::vector<Span>> m_rows;  // indexed by row - top of the bounds
    int m_firstRow = 0;                     // touched rows, relative to the top
    int m_lastRow = -1;
};

// What one thread keeps for its wide lines between calls.
struct WideLineWork {
    WideSegmentShapes Shapes;
    PixelRunUnion Union;
};
