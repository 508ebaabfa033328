#include "designer/DesignUnits.h"

int SurfaceWidth(int pageWidth, int zoom, int ppi)
{
    return MulDiv(3 * zoom * pageWidth, ppi, 1000);
}

int SurfaceHeight(int pageHeight, int zoom, int ppi)
{
    return MulDiv(3 * zoom * pageHeight, ppi, 1000);
}

QString PointerPositionText(int x, int y, int zoom, int ppi, bool inches, const TFormatSettings &fmt)
{
    (void)x;
    (void)y;
    (void)zoom;
    (void)ppi;
    (void)inches;
    (void)fmt;
    return {};
}

double SnapSizeShown(int gridSize, bool inches)
{
    (void)gridSize;
    (void)inches;
    return 0;
}

std::optional<int> SnapSizeStored(double value, bool inches)
{
    (void)value;
    (void)inches;
    return std::nullopt;
}

std::optional<TPoint> NudgeOffset(TNudgeKey key, bool ctrl, int zoom, int gridSize, int ppi, bool locked, bool body)
{
    (void)key;
    (void)ctrl;
    (void)zoom;
    (void)gridSize;
    (void)ppi;
    (void)locked;
    (void)body;
    return std::nullopt;
}
