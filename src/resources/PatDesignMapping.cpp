/*
 * Converts between surface pixels and pattern units and works out the boxes, dots and corners the
 * pattern designer needs. TPatDesignMapping keeps nothing but the client size, so its const
 * methods can be called in any order. After snapping, Map goes back through ToPixel, which keeps
 * both halves of its answer on one spot.
 */
#include "resources/PatDesignMapping.h"

#include "platform/Compat.h"
#include "resources/PatGraphics.h"

#include <algorithm>

namespace {

// The grid has this many cells across the tile.
constexpr int GridCells = PatternDesignSize / PatternSnapStep;

}  // namespace

int SnapToGrid(int units)
{
    return int(Round(double(units) / PatternSnapStep)) * PatternSnapStep;
}

TDesignPoint TPatDesignMapping::Map(TPoint pixel, bool snap) const
{
    TDesignPoint point;
    // On a 300 by 300 surface, pixel (31, 290) gives units (155, 50), since y counts from the
    // bottom edge; snapping makes that (200, 0) and moves the pixel to (40, 300).
    point.units = {MulDiv(pixel.X, PatternDesignSize, m_width),
                   MulDiv(m_height - pixel.Y, PatternDesignSize, m_height)};
    point.pixel = pixel;
    if (snap) {
        point.units = {SnapToGrid(point.units.X), SnapToGrid(point.units.Y)};
        point.pixel = ToPixel(point.units);
    }
    return point;
}

TPoint TPatDesignMapping::ToPixel(TPoint units) const
{
    return {MulDiv(units.X, m_width, PatternDesignSize), m_height - MulDiv(units.Y, m_height, PatternDesignSize)};
}

std::vector<TPoint> TPatDesignMapping::GridDots() const
{
    std::vector<TPoint> dots;
    // At width 0 each step would be 0, and the row loop below would not end for a positive height.
    if (m_width <= 0 || m_height <= 0)
        return dots;
    // The step follows the width on both axes: the surface is kept square.
    auto step = [this](int k) { return int(Round(double(k) * m_width / GridCells)); };
    std::vector<int> columns{1};
    for (int k = 1; step(k) < m_width; ++k)
        columns.push_back(step(k));
    for (int k = 0; m_height - step(k) > 0; ++k)
        for (int x : columns)
            dots.push_back({x, m_height - step(k)});
    return dots;
}

TRect TPatDesignMapping::PictureBox(int hOffset, int vOffset, int hSize, int vSize) const
{
    const int left = MulDiv(hOffset, m_width, PatternDesignSize);
    const int bottom = m_height - MulDiv(vOffset, m_height, PatternDesignSize);
    return {left, bottom - MulDiv(vSize, m_height, PatternDesignSize), left + MulDiv(hSize, m_width, PatternDesignSize),
            bottom};
}

QImage LightenPicture(const QImage &picture, int percent)
{
    if (picture.isNull())
        return {};
    percent = std::clamp(percent, 0, 100);
    // ARGB32 gives the 32-bit pixels the QRgb cast needs, with colours not premultiplied, so they
    // can change independently of alpha.
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    if (percent == 0)
        return result;
    // Adding 50 rounds to the nearest value: 100 at 50 percent becomes 178, and 100 percent gives
    // exactly 255.
    auto lighten = [percent](int c) { return c + ((255 - c) * percent + 50) / 100; };
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(lighten(qRed(p)), lighten(qGreen(p)), lighten(qBlue(p)), qAlpha(p));
        }
    }
    return result;
}

TSize PreviewTileSize(TPoint patternSize, double density)
{
    // A density of 0.5 or less rounds to 0 and yields an empty tile, for which PreviewTiles
    // returns no boxes.
    const int scale = int(Round(density));
    return {MulDiv(patternSize.X, scale, 16), MulDiv(patternSize.Y, scale, 16)};
}

std::vector<TRect> PreviewTiles(TSize image, TSize tile)
{
    std::vector<TRect> tiles;
    if (tile.cx <= 0 || tile.cy <= 0)
        return tiles;
    for (int top = 0; top < image.cy; top += tile.cy)
        for (int left = 0; left < image.cx; left += tile.cx)
            tiles.push_back({left, top, tile.cx, top + tile.cy});
    return tiles;
}

std::pair<TPoint, TPoint> RecentredCorners(TPoint v0, TPoint v1, double width, double height)
{
    // The smaller corner comes out first whichever way v0 and v1 lay: (300, 100) and (100, 200) at
    // 3 by 1 give (50, 100) and (350, 200).
    const int cx = (v0.X + v1.X) / 2;
    const int cy = (v0.Y + v1.Y) / 2;
    const int hw = int(Round(width * 100 / 2));
    const int hh = int(Round(height * 100 / 2));
    return {{cx - hw, cy - hh}, {cx + hw, cy + hh}};
}
