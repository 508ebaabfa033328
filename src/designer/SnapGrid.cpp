#include "designer/SnapGrid.h"

#include "platform/Compat.h"

#include <QColor>

#include <limits>

namespace {

int UsableZoom(int zoom)
{
    return zoom > 0 ? zoom : 1;
}

}  // namespace

int SnapToGrid(int a, int zoom, int gridSize, int ppi)
{
    // Without a grid there is nothing to snap to (and the step would divide by zero).
    if (gridSize <= 0 || ppi <= 0)
        return a;
    const double step = UsableZoom(zoom) * gridSize / 1000.0;  // inches
    const int64_t k = Round(a / double(ppi) / step);
    return int(Round(ppi * double(k) * step));
}

int DotGridStep(int gridSize, int zoom, int ppi)
{
    return MulDiv(gridSize * UsableZoom(zoom), ppi, 1000);
}

void BuildDotGrid(QImage &tile, int width, int height, int gridSize, int zoom, int ppi)
{
    const int step = DotGridStep(gridSize, zoom, ppi);
    if (step < 1 || width <= 0 || height <= 0) {
        tile = QImage();
        return;
    }
    // The tile's height is a power-of-two multiple of the box's height, so
    // that it holds at least one grid row.
    int h = height;
    while (h <= step) {
        if (h > std::numeric_limits<int>::max() / 2) {
            tile = QImage();
            return;
        }
        h *= 2;
    }
    if (tile.width() != width || tile.height() != h || tile.format() != QImage::Format_RGB32)
        tile = QImage(width, h, QImage::Format_RGB32);
    if (tile.isNull())
        return;
    tile.fill(Qt::white);
    const QRgb red = qRgb(255, 0, 0);
    // A small cross at each grid point: (x - 1, y) to (x + 1, y) and
    // (x, y - 1) to (x, y + 1), the end points not drawn.
    for (int y = step; y < h; y += step) {
        auto *line = reinterpret_cast<QRgb *>(tile.scanLine(y));
        auto *above = reinterpret_cast<QRgb *>(tile.scanLine(y - 1));
        for (int x = step; x < width; x += step) {
            line[x - 1] = red;
            line[x] = red;
            above[x] = red;
        }
    }
}
