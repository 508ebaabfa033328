#pragma once
// The snap grid's arithmetic: snapping a surface coordinate to the nearest
// grid line, and the grid tile tiled over the active section.

#include <QImage>

// a rounded to the nearest grid line (surface pixels). A grid size of 0 or
// less leaves a unchanged.
int SnapToGrid(int a, int zoom, int gridSize, int ppi);

// The grid step in pixels: MulDiv(gridSize * zoom, ppi, 1000).
int DotGridStep(int gridSize, int zoom, int ppi);

// Builds the tile (width wide, the height doubled until it exceeds the step):
// white, with a small red cross at every grid point. A step below one pixel or
// an empty size gives a null image (no grid drawn).
void BuildDotGrid(QImage &tile, int width, int height, int gridSize, int zoom, int ppi);
