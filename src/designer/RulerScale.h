#pragma once
// The scale of the design window's rulers, without a widget: which ticks a
// ruler draws along its length, which of them are long, and which carry a
// number. The ruler control paints what this walk gives.
//
// Two forms exist. The scaled ruler (the one the design window shows) keeps
// real positions and shrinks its unit by Scaler (1 / zoom); the plain ruler
// works in whole pixels with a coarser table of its own.

#include <optional>
#include <vector>

// The side the ruler's ticks hang from, and its alignment in the window.
enum TSMDirection { smdHorizontalDown, smdHorizontalUp, smdVerticalLeft, smdVerticalRight };
// The unit of the scale.
enum TSMMeasure { smmCentimetre, smmInch, smmPixels };

inline bool IsHorizontal(TSMDirection direction)
{
    return direction == smdHorizontalDown || direction == smdHorizontalUp;
}

// One cycle of the scale: a number every TicksPerLabel ticks.
struct TRulerScale {
    int TicksPerLabel = 2;
    double Spacing = 0;         // pixels from one tick to the next
    int LabelStep = 1;          // the value added from one number to the next
    bool HalfUnitTick = false;  // the middle tick of a cycle is long too (half inches)
};

// The scaled ruler's table: centimetres in halves, inches in eighths (a long
// tick at the half inch), pixels every 25 with a number every 50; one unit is
// ppi / scaler pixels long. scaler must be above 0.
TRulerScale ScaledRulerScale(TSMMeasure measure, double scaler, int ppi);
// The plain ruler's table, in whole pixels.
TRulerScale PlainRulerScale(TSMMeasure measure, int ppi);

struct TRulerTick {
    double Pos = 0;  // pixels along the ruler
    bool Long = false;
    std::optional<int> Label;  // the number written at the tick
    bool operator==(const TRulerTick &) const = default;
};

// The ticks from start (the scale's origin, which is never numbered) while
// below end. Ticks before visibleFrom are counted but not returned, so a
// scale whose origin lies far to the left keeps its numbers. A scale without
// a positive spacing has no ticks.
std::vector<TRulerTick> WalkRuler(const TRulerScale &scale, double start, double end, double visibleFrom);
