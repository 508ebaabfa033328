#include "designer/SnapGrid.h"

int SnapToGrid(int a, int zoom, int gridSize, int ppi)
{
    (void)zoom;
    (void)gridSize;
    (void)ppi;
    return a;
}

int DotGridStep(int gridSize, int zoom, int ppi)
{
    (void)gridSize;
    (void)zoom;
    (void)ppi;
    return 0;
}

void BuildDotGrid(QImage &tile, int width, int height, int gridSize, int zoom, int ppi)
{
    (void)width;
    (void)height;
    (void)gridSize;
    (void)zoom;
    (void)ppi;
    tile = QImage();
}
