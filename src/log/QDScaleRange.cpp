/*
 * Computes the limits of automatic scales. PresentValueRange gathers the data's extremes, and
 * AutoScaleOrDesign widens them through AutoScale or falls back to the design's limits. The
 * remaining helpers adjust a range in place.
 */
#include "log/QDScaleRange.h"

#include <algorithm>
#include <cmath>

void AutoScale(double &MinV, double &MaxV, bool Linear)
{
    if (!Linear && MaxV <= 0)
        return;
    // The narrowing steps below compare against the original limits, which the rounding
    // overwrites.
    const double a = MinV;
    const double b = MaxV;

    if (std::abs(MaxV) <= 1e-7)
        MaxV = 0;
    else if (MaxV < 0)
        MaxV = -std::pow(10.0, std::floor(std::log10(-MaxV)));
    else
        MaxV = std::pow(10.0, std::ceil(std::log10(MaxV)));

    if (!Linear && MinV <= 0) {
        MinV = MaxV / 1000;
    } else if (std::abs(MinV) <= 1e-7) {
        MinV = 0;
    } else if (MinV < 0) {
        MinV = -std::pow(10.0, std::ceil(std::log10(-MinV)));
    } else {
        MinV = std::pow(10.0, std::floor(std::log10(MinV)));
        // A linear scale starts at 0 for positive minimums below 10: 5 rounds down to 1, then to
        // 0.
        if (Linear && MinV <= 1)
            MinV = 0;
    }

    if (!Linear)
        return;
    // Each step is taken only if the limit still encloses the data. A maximum of 30 goes to 100,
    // then 50; -30 goes to -10, then -20.
    const double maxFactor = MaxV > 0 ? 0.5 : 2.0;
    for (int step = 0; step < 2 && MaxV > b / maxFactor; ++step)
        MaxV *= maxFactor;
    const double minFactor = MinV > 0 ? 2.0 : 0.5;
    for (int step = 0; step < 2 && a / minFactor > MinV; ++step)
        MinV *= minFactor;
}

void AutoScaleOrDesign(double &DataMin, double &DataMax, bool Linear, double DesignMin, double DesignMax)
{
    if (DataMax > DataMin) {
        AutoScale(DataMin, DataMax, Linear);
        // Rounding can collapse a tiny range: 1e-8 to 5e-8 becomes 0 to 0.
        if (DataMax > DataMin)
            return;
    }
    DataMin = DesignMin;
    DataMax = DesignMax;
}

void RoundRange(double &Min, double &Max, int Rounding)
{
    if (Rounding <= 0)
        return;
    Min = std::floor(Min / Rounding) * Rounding;
    Max = std::ceil(Max / Rounding) * Rounding;
}

void LowerEqualRangeToZero(double &Min, double Max)
{
    if (std::abs(Max - Min) <= 1e-7)
        Min = 0;
}

std::optional<std::pair<double, double>> PresentValueRange(const TRecordView &records, int offset)
{
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (int i = 0; i < records.Count(); ++i) {
        const double v = records.Double(i, offset);
        if (!IsPresent(v) || !std::isfinite(v))
            continue;
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return std::make_pair(lo, hi);
}
