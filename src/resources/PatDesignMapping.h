#pragma once
// The arithmetic of the pattern designer's surface, kept apart from the
// window: pixels to pattern units and back with the 100-unit snap grid, the
// grid dots, the background picture's box and brightness, the preview tiles
// and the re-centring of a primitive resized in its options dialog.
//
// The surface shows the designer's tile (PatternDesignSize square) in a client
// area of W x H pixels; pixel y grows downward while pattern y grows upward.

#include "platform/RectTypes.h"

#include <QImage>

#include <utility>
#include <vector>

// The spacing of the designer's snap grid and of its dots, in pattern units.
constexpr int PatternSnapStep = 100;

// A pattern coordinate rounded to the nearest multiple of the snap step
// (halves to even: 50 -> 0, 150 -> 200).
int SnapToGrid(int units);

// A point of the surface in both systems.
struct TDesignPoint {
    TPoint units;  // pattern units
    TPoint pixel;  // surface pixels; on the snapped point when snapped
};

class TPatDesignMapping {
public:
    TPatDesignMapping(int width, int height) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // x = MulDiv(px, 1500, W), y = MulDiv(H - py, 1500, H); with snap both
    // are put on the grid and the pixel moves onto the snapped point.
    TDesignPoint Map(TPoint pixel, bool snap) const;
    // The pixel of a point in pattern units.
    TPoint ToPixel(TPoint units) const;

    // The centres of the grid dots: columns at 1, then Round(k W / 15); rows
    // from the bottom edge upward, at H - Round(k W / 15) while above 0.
    std::vector<TPoint> GridDots() const;

    // Where the background picture is stretched, from its offsets and sizes in
    // pattern units (offsets from the tile's lower-left corner).
    TRect PictureBox(int hOffset, int vOffset, int hSize, int vSize) const;

private:
    int m_width;
    int m_height;
};

// The picture lightened towards white by percent (0 leaves it as it is, 100
// makes it white), for tracing over a faint copy. Alpha is kept.
QImage LightenPicture(const QImage &picture, int percent);

// The preview's tile in pixels for a pattern of a size (pattern units) at a
// density: MulDiv(size, Round(density), 16) on each axis.
TSize PreviewTileSize(TPoint patternSize, double density);
// The tile boxes that cover an image from its top-left corner, row by row;
// each box's Right carries the tile width (as TPattern::Draw expects) and its
// Top and Bottom are the row's edges. Empty when a tile side is not positive.
std::vector<TRect> PreviewTiles(TSize image, TSize tile);

// The two corners of a primitive re-centred on their middle for a new size
// given in hundreds of pattern units: centre ((x0 + x1) div 2, (y0 + y1) div 2),
// half sizes Round(width x 100 / 2) and Round(height x 100 / 2).
std::pair<TPoint, TPoint> RecentredCorners(TPoint v0, TPoint v1, double width, double height);
