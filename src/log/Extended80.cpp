/*
 * Converts reals between the double and the 10-byte extended form by working on their bit fields.
 * DoubleToExtended splits a double into sign, exponent and fraction and hands Pack a 64-bit
 * significand with a rebiased exponent; ExtendedToDouble reassembles the bytes, rounds and
 * rescales. Bytes are placed by shifts, so the layout does not depend on the host's byte order.
 */
#include "log/Extended80.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
constexpr int kDoubleBias = 1023;
constexpr int kExtendedBias = 16383;
constexpr uint16_t kExtendedMaxExponent = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t(1) << 63;
constexpr uint64_t kDoubleHiddenBit = uint64_t(1) << 52;
constexpr uint64_t kDoubleFractionMask = kDoubleHiddenBit - 1;

TExtended80 Pack(uint64_t significand, uint16_t exponent, bool negative)
{
    TExtended80 out{};
    for (int i = 0; i < 8; ++i)
        out[size_t(i)] = uint8_t(significand >> (8 * i));
    const uint16_t top = uint16_t(exponent | (negative ? 0x8000 : 0));
    out[8] = uint8_t(top);
    out[9] = uint8_t(top >> 8);
    return out;
}
}  // namespace

TExtended80 DoubleToExtended(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int exponent = int((bits >> 52) & 0x7FF);
    uint64_t fraction = bits & kDoubleFractionMask;

    if (exponent == 0x7FF)  // infinity or NaN: the fraction (and so the class) is kept
        return Pack(kIntegerBit | (fraction << 11), kExtendedMaxExponent, negative);
    if (exponent == 0) {
        if (fraction == 0)
            return Pack(0, 0, negative);
        // Subnormal: shift the first set bit up to the integer position.
        int e = 1 - kDoubleBias;
        // The smallest subnormal has fraction 1: it shifts 52 times, e falls from -1022 to -1074,
        // and the stored exponent is 15309.
        while ((fraction & kDoubleHiddenBit) == 0) {
            fraction <<= 1;
            --e;
        }
        // Bit 52 is set by now and lands on bit 63, so the integer bit need not be added.
        return Pack(fraction << 11, uint16_t(e + kExtendedBias), negative);
    }
    return Pack(kIntegerBit | (fraction << 11), uint16_t(exponent - kDoubleBias + kExtendedBias), negative);
}

double ExtendedToDouble(const TExtended80 &bytes)
{
    uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[size_t(i)];
    const uint16_t top = uint16_t(bytes[8] | (bytes[9] << 8));
    const bool negative = (top & 0x8000) != 0;
    const int exponent = top & kExtendedMaxExponent;

    double magnitude;
    if (exponent == kExtendedMaxExponent) {
        // The shift drops the integer bit, leaving the fraction alone to tell infinity from NaN.
        magnitude = (significand << 1) == 0 ? std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::quiet_NaN();
    } else if (significand == 0) {
        magnitude = 0.0;
    } else {
        // The 64-bit significand does not fit a double: round it to 53 bits
        // (to nearest, ties to even) before scaling, then scale exactly.
        const int shift = 64 - std::countl_zero(significand) - 53;
        // The significand is taken as a whole number, hence the 63. For 1.0 it is 2^63 with scale
        // -63; dropping 11 bits gives 2^52 and -52.
        int scale = exponent - kExtendedBias - 63;
        if (shift > 0) {
            const uint64_t dropped = significand & ((uint64_t(1) << shift) - 1);
            const uint64_t half = uint64_t(1) << (shift - 1);
            significand >>= shift;
            // A carry can raise the significand to 2^53, which a double still holds exactly.
            if (dropped > half || (dropped == half && (significand & 1)))
                ++significand;
            scale += shift;
        }
        // An extended exponent of 0 is scaled like 1 (a denormal extended).
        if (exponent == 0)
            ++scale;
        magnitude = std::ldexp(double(significand), scale);
    }
    return negative ? -magnitude : magnitude;
}
