/*
 * Guards numbers before they reach a canvas, integer or formatter; nothing here keeps state.
 */
#include "design/ldSampleTools.h"

#include <algorithm>
#include <cmath>

void SelectItemFont(Canvas &canvas, const TFont &font, int zoom)
{
    canvas.SetFont(font);
    if (zoom > 1)
        canvas.Font().SetSize(canvas.Font().Size() * zoom);
}

int InchesToPixels(double inches, int ppi)
{
    // Nothing on a design is longer than a few hundred inches.
    constexpr double kLongest = 1000.0;
    // A NaN fails no comparison with kLongest, so isfinite has to catch it before the conversion
    // to int.
    if (!std::isfinite(inches) || std::fabs(inches) > kLongest)
        return 0;
    return int(Round(inches * ppi));
}

int UsableDecimals(int decimals)
{
    return std::clamp(decimals, 0, 18);
}

double UsableReal(double value, double fallback)
{
    return std::isfinite(value) && std::fabs(value) <= 1e300 ? value : fallback;
}
