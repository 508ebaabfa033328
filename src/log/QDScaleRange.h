#pragma once
// The value range a curve, cross plot or bar graph is drawn on when its scale
// is automatic. The compiler finds it from the data it writes; a compiled log
// does not store it, so a column read back from a file finds it again from its
// records through the same rules, and draws as it did when it was compiled.

#include "log/QDBody.h"

#include <optional>
#include <utility>

// Widens a value range to powers of ten and then narrows it by halving or
// doubling (at most twice at each end). A logarithmic range whose maximum is
// not above 0 is left alone; a logarithmic minimum at or below 0 becomes a
// thousandth of the maximum.
void AutoScale(double &MinV, double &MaxV, bool Linear);

// The automatic scale of a column from the range of its data: AutoScale when
// the data spans a range (DataMax above DataMin), otherwise the design's own
// scale, so that a column without data, or whose values are all equal, never
// draws on a scale of no width.
void AutoScaleOrDesign(double &DataMin, double &DataMax, bool Linear, double DesignMin, double DesignMax);

// Floor(Min / Rounding) * Rounding and Ceil(Max / Rounding) * Rounding; a
// Rounding that is not positive leaves the range as it is.
void RoundRange(double &Min, double &Max, int Rounding);

// A bar graph's values that are all equal (within 1e-7) reach down to 0.
void LowerEqualRangeToZero(double &Min, double Max);

// The smallest and largest present, finite value at one offset of every
// record; nothing when no record has one.
std::optional<std::pair<double, double>> PresentValueRange(const TRecordView &records, int offset);
