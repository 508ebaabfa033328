/*
 * Reads fixed-size pattern records from a file into memory, and can write one back, draw one as
 * repeated tiles or convert one to a vector pattern. Loading, saving and drawing share the current
 * record pat: Load copies a stored record into it, Save writes it out, and Draw_Pattern calls Load
 * first, so edits to pat must be saved before drawing. The conversion uses no pattern_object
 * state; it measures the box around a record's segments, then maps each point through one AxisMap
 * per axis.
 */
#include "resources/patterns.h"

#include "platform/Paths.h"
#include "platform/ScreenMetrics.h"
#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"
#include "shell/TypeDefs.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

// Legacy grids are mapped onto the designer's tile of 15 x 15 units of 100.
constexpr int LegacyGridUnits = 15;
constexpr int LegacyUnitScale = 100;
// In pattern units, after scaling: a dot is 40 units across, two fifths of one grid step.
constexpr int LegacyDotRadius = 20;

// Restores the caller's clip region and leaves the brush clear however the
// drawing ends.
class LegacyDrawCleanup {
public:
    explicit LegacyDrawCleanup(Canvas &canvas) : m_canvas(canvas), m_clip(canvas.ClipRegion()) {}
    ~LegacyDrawCleanup()
    {
        m_canvas.SelectClipRegion(m_clip);
        m_canvas.Brush().Style = bsClear;
    }

private:
    Canvas &m_canvas;
    std::optional<QRegion> m_clip;
};

// Where one axis of a record lands on the tile: shift to the box's low edge,
// scale down to the grid where wider, then to pattern units.
struct AxisMap {
    int low = 0;
    int extent = 0;
    int fallback = 0;  // grid position of every coordinate when the extent is 0

    // With low -5 and extent 30, v = 15 shifts to 20, scales to 20 * 15 / 30 = 10 and returns
    // 1000. Extents up to 15 are only shifted, so small patterns are not enlarged.
    int operator()(int v) const
    {
        if (extent == 0)
            return fallback * LegacyUnitScale;
        int mapped = v - low;
        if (extent > LegacyGridUnits)
            mapped = MulDiv(mapped, LegacyGridUnits, extent);
        return mapped * LegacyUnitScale;
    }
};

}  // namespace

// ===========================================================================
// pattern_object
// ===========================================================================
pattern_object::pattern_object(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        throw Exception(QStringLiteral("Error 1034, Loading Pattern File \"%1\"").arg(fileName));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format("Error opening Pattern file - %s\r  %s", {file.errorString(), fileName}));
    // Only records 0 .. LegacyPatternCount are ever used; more is not read.
    const qint64 wanted = qint64(LegacyPatternCount + 1) * pattern_type::RecordSize;
    const QByteArray bytes = file.read(std::min(file.size(), wanted));
    if (file.error() != QFileDevice::NoError)
        throw Exception(Format("Error opening Pattern file - %s\r  %s", {file.errorString(), fileName}));
    PatternFile = fileName;
    const qsizetype whole = bytes.size() / pattern_type::RecordSize;
    m_records.reserve(size_t(whole));
    for (qsizetype n = 0; n < whole; ++n)
        m_records.push_back(pattern_type::FromBytes(
            QByteArrayView(bytes).sliced(n * pattern_type::RecordSize, pattern_type::RecordSize)));
}

void pattern_object::Load(int number)
{
    if (number < 0 || number > LegacyPatternCount)
        return;
    pat = number < RecordCount() ? m_records[size_t(number)] : pattern_type{};
}

void pattern_object::Save(int number)
{
    if (number < 0 || number > LegacyPatternCount)
        return;
    // Only this record changes: whatever else the file holds stays as it is.
    QByteArray bytes = ReadFileBytes(PatternFile);
    // The bytes come from the file and not from m_records, which lacks a partial last record and
    // everything past record LegacyPatternCount.
    const qsizetype at = qsizetype(number) * pattern_type::RecordSize;
    // Saving record 5 to a file of three records grows it to six: 3 and 4 stay zero-filled and 5
    // is overwritten below. A partial last record is completed with zeros.
    if (bytes.size() < at + pattern_type::RecordSize)
        bytes.append(QByteArray(at + pattern_type::RecordSize - bytes.size(), '\0'));
    bytes.replace(at, pattern_type::RecordSize, pat.ToBytes());
    SaveFileAtomic(PatternFile, bytes);
    // Memory is updated only after the file is written, so a save that throws leaves m_records as
    // it was.
    if (number >= RecordCount())
        m_records.resize(size_t(number) + 1);
    m_records[size_t(number)] = pat;
}

void pattern_object::Draw_Pattern(Canvas &canvas, const Pattern_Rec &pattern, int left, int top, int right, int bottom,
                                  bool border, bool clip)
{
    Load(pattern.Number);
    // Pixels per grid unit: Size 2 at 96 pixels per inch gives 3.84, while Size 0 is raised to 1.
    const double s = std::max(1.0, pattern.Size * ScreenMetrics::screenPpi() * 0.02);

    // Must be constructed before the clip is narrowed, so that it saves the caller's region. It
    // also covers the early return for empty records; pen changes are not undone.
    LegacyDrawCleanup cleanup(canvas);
    if (clip)
        canvas.IntersectClipRect(Rect(left, top, right, bottom));
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = pattern.Background;
    canvas.FillRect(Rect(left, top, right, bottom));
    if (border) {
        canvas.Brush().Style = bsClear;
        canvas.Pen().Color = pattern.Foreground;
        canvas.Rectangle(left, top, right, bottom);
    }
    const int used = pat.UsedSegments();
    // A zero width or height would keep the tile loops below from advancing, so they would never
    // end.
    if (used == 0 || pat.width == 0 || pat.height == 0)
        return;
    canvas.Pen().Style = psSolid;
    canvas.Pen().Color = pattern.Foreground;
    canvas.Pen().Width = pattern.Thickness;
    canvas.Brush().Color = pattern.Foreground;

    // Tile steps stay fractional and only final points are rounded, so rounding errors do not
    // build up across the tiles.
    const double tileWidth = pat.width * s;
    const double tileHeight = pat.height * s;
    const int half = pattern.Thickness / 2;
    const int odd = pattern.Thickness % 2;
    double y0 = top;
    while (y0 < bottom) {
        // Advancing first makes y0 the tile's bottom edge, because record y grows upwards and
        // canvas y downwards: with top 0, tile height 16 and s = 2, y1 = 3 lands at 16 - 6 = 10.
        // The last row and column may pass the rectangle; only clipping cuts them off.
        y0 += tileHeight;
        for (double x0 = left; x0 < right; x0 += tileWidth) {
            for (int i = 0; i < used; ++i) {
                const pattern_segment &g = pat.segment[size_t(i)];
                const int ax = int(Round(x0 + g.x1 * s)), ay = int(Round(y0 - g.y1 * s));
                const int bx = int(Round(x0 + g.x2 * s)), by = int(Round(y0 - g.y2 * s));
                if (ax != bx || ay != by) {
                    canvas.MoveTo(ax, ay);
                    canvas.LineTo(bx, by);
                    // Paints the end point explicitly, so it does not depend on LineTo covering
                    // it.
                    canvas.SetPixel(bx, by, pattern.Foreground);
                } else if (half < 1) {
                    canvas.SetPixel(ax, ay, pattern.Foreground);
                } else {
                    // The thin pen keeps the outline from enlarging the dot, and the width is put
                    // back for the next line. Thickness 5 gives half 2 and odd 1, a box from ax -
                    // 2 to ax + 3; thickness 1 took the single-pixel branch above.
                    canvas.Pen().Width = 0;
                    canvas.Ellipse(ax - half, ay - half, ax + half + odd, ay + half + odd);
                    canvas.Pen().Width = pattern.Thickness;
                }
            }
        }
    }
}

// ===========================================================================
// Conversion
// ===========================================================================
std::unique_ptr<TPattern> LegacyRecordToPattern(const pattern_type &record)
{
    auto pattern = std::make_unique<TPattern>();
    const int used = record.UsedSegments();
    // An empty record gives a pattern without elements, not a null pointer.
    if (used == 0)
        return pattern;

    // Starting from 0 keeps a pattern's offset from the origin: x values 3 to 9 give minX 0 and w
    // 9, so 3 maps to 300.
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < used; ++i) {
        const pattern_segment &g = record.segment[size_t(i)];
        minX = std::min({minX, int(g.x1), int(g.x2)});
        maxX = std::max({maxX, int(g.x1), int(g.x2)});
        minY = std::min({minY, int(g.y1), int(g.y2)});
        maxY = std::max({maxY, int(g.y1), int(g.y2)});
    }
    const int w = maxX - minX;
    const int h = maxY - minY;
    // A flat axis takes the record's own tile size there, else the other
    // axis's (mapped) extent, else the whole grid.
    auto fallback = [](int recordSize, int otherExtent) {
        if (recordSize > 0)
            return std::min(recordSize, LegacyGridUnits);
        if (otherExtent > 0)
            return std::min(otherExtent, LegacyGridUnits);
        return LegacyGridUnits;
    };
    // Each axis falls back on the other's extent: a line along y = 0 from x = 0 to 8 in a record
    // of height 0 gets h = 0 and fallback 8, so all its points have y = 800.
    const AxisMap mapX{minX, w, fallback(record.width, h)};
    const AxisMap mapY{minY, h, fallback(record.height, w)};

    for (int i = 0; i < used; ++i) {
        const pattern_segment &g = record.segment[size_t(i)];
        const TPoint a{mapX(g.x1), mapY(g.y1)};
        if (g.IsDot()) {
            auto dot = std::make_unique<TPatCircle>(pattern.get());
            dot->FillStyle = bsSolid;
            // Two opposite corners of the ellipse's box: a dot at (500, 800) gives (480, 820) and
            // (520, 780). A dot on the tile's edge reaches 20 units beyond it.
            dot->AddPoint({a.X - LegacyDotRadius, a.Y + LegacyDotRadius});
            dot->AddPoint({a.X + LegacyDotRadius, a.Y - LegacyDotRadius});
            pattern->Add(std::move(dot));
        } else {
            auto line = std::make_unique<TPatLine>(pattern.get());
            line->AddPoint(a);
            line->AddPoint({mapX(g.x2), mapY(g.y2)});
            pattern->Add(std::move(line));
        }
    }
    return pattern;
}
