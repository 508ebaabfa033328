/*
 * Converts between design units (thousandths of an inch), pixels and the inches or centimetres the
 * user sees. Inches are the base: centimetres enter only through the factor 2.54, and zoom
 * multiplies pixel results and is divided out of pointer positions.
 */
#include "designer/DesignUnits.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kCentimetresPerInch = 2.54;

double UnitFactor(bool inches)
{
    return inches ? 1.0 : kCentimetresPerInch;
}

}  // namespace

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
    const double pixelsPerUnit = double(zoom) * ppi;
    const double convF = UnitFactor(inches);
    return Format(QStringLiteral("%.2f, %.2f"), {x * convF / pixelsPerUnit, y * convF / pixelsPerUnit}, fmt);
}

double SnapSizeShown(int gridSize, bool inches)
{
    return gridSize * UnitFactor(inches) / 1000.0;
}

std::optional<int> SnapSizeStored(double value, bool inches)
{
    // Written as a negation so that NaN is refused too.
    if (!(value > 0) || !std::isfinite(value))
        return std::nullopt;
    // 1 inch and 2.54 cm both give 1000. The range test below must precede the narrowing to int.
    const double units = inches ? value * 1000.0 : value * 1000.0 / kCentimetresPerInch;
    if (units > std::numeric_limits<int>::max())
        return std::nullopt;
    const int64_t stored = Round(units);
    // A value that rounds to no grid at all is refused like 0.
    if (stored <= 0)
        return std::nullopt;
    return int(stored);
}

std::optional<TPoint> NudgeOffset(TNudgeKey key, bool ctrl, int zoom, int gridSize, int ppi, bool locked, bool body)
{
    // Body columns move only sideways; a locked design does not move at all.
    if (locked || (body && (key == TNudgeKey::Up || key == TNudgeKey::Down)))
        return std::nullopt;
    // Ctrl moves by one grid step, otherwise by one pixel, both times zoom: grid 125 at 96 ppi and
    // zoom 2 gives 24 or 2 pixels.
    const int step = (ctrl ? MulDiv(gridSize, ppi, 1000) : 1) * (zoom > 0 ? zoom : 1);
    if (step <= 0)
        return std::nullopt;
    switch (key) {
    case TNudgeKey::Left:
        return TPoint{-step, 0};
    case TNudgeKey::Up:
        return TPoint{0, -step};
    case TNudgeKey::Right:
        return TPoint{step, 0};
    case TNudgeKey::Down:
        return TPoint{0, step};
    }
    return std::nullopt;
}
