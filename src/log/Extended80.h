#pragma once
// The 80-bit extended-precision real of the x87, as compiled-log files store
// reals: a 64-bit significand with an explicit integer bit, then a 15-bit
// exponent biased by 16383 and the sign bit, little-endian (10 bytes).

#include <array>
#include <cstdint>

using TExtended80 = std::array<uint8_t, 10>;

// Exact: every double has an extended form. Zero keeps its sign, subnormal
// doubles come out normalised, infinities and NaNs keep their class.
TExtended80 DoubleToExtended(double value);
// Rounded to the nearest double; values beyond the double range become
// infinities, values below it zero.
double ExtendedToDouble(const TExtended80 &bytes);
