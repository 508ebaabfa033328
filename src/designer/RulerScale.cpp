/*
 * Fills the tick tables of both ruler forms and walks a table into ticks. In WalkRuler j cycles
 * from 1 to TicksPerLabel, with the long, numbered tick at 1, while i counts the cycles begun.
 */
#include "designer/RulerScale.h"

#include "platform/Compat.h"

#include <cmath>

TRulerScale ScaledRulerScale(TSMMeasure measure, double scaler, int ppi)
{
    switch (measure) {
    case smmInch:
        return {8, ppi / (scaler * 8), 1, true};
    case smmPixels:
        return {2, 50 / (scaler * 2), 50, false};
    case smmCentimetre:
        break;
    }
    return {2, ppi / (scaler * 2.54 * 2), 1, false};
}

TRulerScale PlainRulerScale(TSMMeasure measure, int ppi)
{
    switch (measure) {
    case smmInch:
        return {3, double(Trunc(ppi / 3.0)), 1, false};
    case smmPixels:
        return {2, 25, 50, false};
    case smmCentimetre:
        break;
    }
    // At 96 ppi, 18.9 is cut to 18 pixels.
    return {2, double(Trunc(ppi / 5.08)), 1, false};
}

std::vector<TRulerTick> WalkRuler(const TRulerScale &scale, double start, double end, double visibleFrom)
{
    std::vector<TRulerTick> ticks;
    // An infinite end would keep the loop from stopping.
    if (!(scale.Spacing > 0) || scale.TicksPerLabel < 1 || !std::isfinite(start) || !std::isfinite(end))
        return ticks;
    // With 8 ticks this is 5, the tick four spacings after the number.
    const int halfTick = scale.TicksPerLabel / 2 + 1;
    int j = 1;
    int i = 0;
    // Counting by tick number keeps positions free of the drift of repeated additions.
    for (long long n = 0;; ++n) {
        const double p = start + double(n) * scale.Spacing;
        if (!(p < end))
            break;
        TRulerTick tick;
        tick.Pos = p;
        tick.Long = j == 1 || (scale.HalfUnitTick && j == halfTick);
        if (j == 1) {
            // The origin keeps an empty Label; the next cycle gets 1 * LabelStep.
            if (i != 0)
                tick.Label = i * scale.LabelStep;
            ++i;
        }
        if (p >= visibleFrom)
            ticks.push_back(tick);
        j = j % scale.TicksPerLabel + 1;
    }
    return ticks;
}
