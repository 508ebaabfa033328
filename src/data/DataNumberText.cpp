#include "data/DataNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

namespace {

// The writer's choices: at most this many significant digits, and fixed
// notation for the decimal exponents from kLowestFixedExponent up to before
// kFixedExponentEnd (0.0001 up to below 1E15); other values get an exponent.
constexpr int kMostSignificantDigits = 15;
constexpr int kLowestFixedExponent = -4;
constexpr int kFixedExponentEnd = 15;

// What tells of a plain decimal ([-]digits[.digits]) whether it is the
// writer's text of its value.
struct TDecimalShape {
    bool negative = false;
    bool leadingZero = false;      // integer digits that start with a zero and are more than it
    int intDigits = 0;             // digits before the point
    bool belowOne = false;         // they are zeros
    int significant = 0;           // from the first non-zero digit to the last one after the point, or to the point
    int leadingFractionZeros = 0;  // of a value below 1: zeros after the point before its first digit
    bool zero = false;             // the value is zero
    bool point = false;            // a point follows the integer digits
    bool fractionDigits = false;   // a digit other than zero follows the point
    int trailingZeros = 0;         // zeros after the point's last digit that is not zero
};

// The one rule of the written form, as AppendUSFloat writes: no leading
// zeros, no zeros at the end of the fraction, no sign on zero, at most
// kMostSignificantDigits digits, and a magnitude in the fixed-notation range.
// Zeros after the point beyond that (and a point without digits after it)
// are added ones.
TWrittenForm writtenFormOf(const TDecimalShape &shape)
{
    TWrittenForm form;
    const bool inFixedRange = shape.zero || (shape.belowOne ? shape.leadingFractionZeros < -kLowestFixedExponent
                                                            : shape.intDigits <= kFixedExponentEnd);
    form.written = shape.intDigits > 0 && !shape.leadingZero && shape.significant <= kMostSignificantDigits &&
                   inFixedRange && !(shape.negative && shape.zero) && shape.trailingZeros <= TWrittenForm::MaxZeros;
    if (form.written) {
        form.pointAdded = shape.point && !shape.fractionDigits;
        form.zeros = shape.trailingZeros;
    }
    return form;
}

// The shape of a text that is a plain decimal and nothing else; false for
// any other text.
bool shapeOfPlainDecimal(std::string_view s, TDecimalShape &shape)
{
    shape = TDecimalShape();
    size_t i = 0;
    shape.negative = i < s.size() && s[i] == '-';
    if (shape.negative)
        ++i;
    const size_t intStart = i;
    int fromFirst = 0;  // digits from the first non-zero one on
    for (; i < s.size() && isDigit(s[i]); ++i)
        if (fromFirst > 0 || s[i] != '0')
            ++fromFirst;
    shape.intDigits = int(i - intStart);
    shape.leadingZero = shape.intDigits > 1 && s[intStart] == '0';
    shape.significant = fromFirst;
    shape.belowOne = fromFirst == 0;
    shape.zero = fromFirst == 0;
    if (i < s.size() && s[i] == '.') {
        shape.point = true;
        int zeros = 0;  // since the last digit that is not zero
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            if (s[i] == '0') {
                ++zeros;
                if (fromFirst > 0)
                    ++fromFirst;
                continue;
            }
            if (fromFirst == 0)
                shape.leadingFractionZeros = zeros;
            ++fromFirst;
            shape.significant = fromFirst;
            shape.fractionDigits = true;
            shape.zero = false;
            zeros = 0;
        }
        shape.trailingZeros = zeros;
    }
    return i == s.size();
}

TWrittenForm writtenForm(std::string_view number, double value)
{
    if (number.find_first_of("Ee") != std::string_view::npos) {
        // Exponent forms are rare: the writer's own text tells.
        std::string written;
        AppendUSFloat(written, value);
        TWrittenForm form;
        form.written = written == number;
        return form;
    }
    TDecimalShape shape;
    return shapeOfPlainDecimal(number, shape) ? writtenFormOf(shape) : TWrittenForm();
}

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// With at most 15 significant digits the digits make an exact whole number,
// and its division by an exact power of ten rounds as from_chars rounds the
// text. With wholeText the decimal must end at end: anything after it gives
// nullptr before a value is worked out, as a cell's text is mostly read
// here and rarely needs the general reader.
template <bool wholeText>
inline const char *readPlainDecimal(const char *p, const char *end, double &value, TWrittenForm &form)
{
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    const char *const intStart = p;
    uint64_t mantissa = 0;
    int significant = 0;
    for (; p < end && isDigit(*p); ++p) {
        if (significant == 0 && *p == '0')
            continue;
        if (++significant > kMostSignificantDigits)
            return nullptr;
        mantissa = mantissa * 10 + uint64_t(*p - '0');
    }
    const std::ptrdiff_t intLength = p - intStart;
    if (intLength == 0)
        return nullptr;
    const bool leadingZero = intLength > 1 && *intStart == '0';
    const bool belowOne = significant == 0;
    int scale = 0;  // fraction digits in the mantissa
    int zeros = 0;  // zeros after the point not in it yet
    int leadingFractionZeros = 0;
    bool point = false;
    if (p < end && *p == '.') {
        point = true;
        for (++p; p < end && isDigit(*p); ++p) {
            if (*p == '0') {
                ++zeros;
                continue;
            }
            if (significant == 0) {
                leadingFractionZeros = zeros;
            } else {
                if (significant + zeros >= kMostSignificantDigits)
                    return nullptr;
                for (int i = 0; i < zeros; ++i)
                    mantissa *= 10;
                significant += zeros;
            }
            scale += zeros + 1;
            zeros = 0;
            mantissa = mantissa * 10 + uint64_t(*p - '0');
            if (++significant > kMostSignificantDigits || scale >= int(std::size(PowersOfTen)))
                return nullptr;
        }
    }
    if constexpr (wholeText) {
        if (p != end)
            return nullptr;
    }
    const double magnitude = double(mantissa) / PowersOfTen[scale];
    value = negative ? -magnitude : magnitude;

    TDecimalShape shape;
    shape.negative = negative;
    shape.leadingZero = leadingZero;
    shape.intDigits = int(intLength);
    shape.belowOne = belowOne;
    shape.significant = significant;
    shape.leadingFractionZeros = leadingFractionZeros;
    shape.zero = mantissa == 0;
    shape.point = point;
    shape.fractionDigits = scale > 0;
    shape.trailingZeros = zeros;
    form = writtenFormOf(shape);
    return p;
}

}  // namespace

const char *ReadPlainDecimal(const char *p, const char *end, double &value, TWrittenForm &form)
{
    return readPlainDecimal<false>(p, end, value, form);
}

bool ParseFileNumber(std::string_view text, double &value, TWrittenForm &form)
{
    form = TWrittenForm();
    const char *first = text.data();
    const char *last = first + text.size();
    while (first < last && isBlankOrControl(*first))
        ++first;
    while (last > first && isBlankOrControl(last[-1]))
        --last;
    // from_chars takes no "+"; the general reader allows it before the number.
    const bool plus = first < last && *first == '+';
    const char *number = plus ? first + 1 : first;
    const char *mantissa = !plus && number < last && *number == '-' ? number + 1 : number;
    // A digit or the point must come first: from_chars would also read "nan"
    // and "inf", which are no numbers here.
    if (mantissa == last || !(isDigit(*mantissa) || *mantissa == '.'))
        return false;
    const bool whole = first == text.data() && last == text.data() + text.size() && !plus;
    if (whole && readPlainDecimal<true>(first, last, value, form))
        return true;
    double parsed = 0;
    const auto [end, error] = std::from_chars(number, last, parsed);
    // Out of range: the general reader decides between zero and no number.
    if (error != std::errc() || end != last)
        return false;
    value = parsed;
    if (whole)
        form = writtenForm(std::string_view(number, size_t(last - number)), parsed);
    return true;
}

bool ParseFileNumber(std::string_view text, double &value, bool &fileForm)
{
    TWrittenForm form;
    const bool read = ParseFileNumber(text, value, form);
    fileForm = form.exact();
    return read;
}

namespace {

// Significant digits and the decimal exponent of the first one (value = d.ddd * 10^exponent).
struct Digits {
    char digit[20];
    int count = 0;
    int exponent = 0;
};

// Digits of a positive value as std::to_chars writes them in scientific form.
Digits scientificDigits(const char *text, const char *end)
{
    Digits d;
    const char *p = text;
    for (; p != end && *p != 'e'; ++p)
        if (isDigit(*p) && d.count < int(sizeof d.digit))
            d.digit[d.count++] = *p;
    if (p != end) {
        ++p;
        if (p != end && *p == '+')
            ++p;
        std::from_chars(p, end, d.exponent);
    }
    return d;
}

// At most 15 significant digits, halves rounded away from zero as the general
// number text of the program does.
Digits fifteenDigits(double magnitude)
{
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    Digits d = scientificDigits(buf, res.ptr);
    if (d.count <= 15)
        return d;  // the shortest exact form needs no rounding
    res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 16);
    d = scientificDigits(buf, res.ptr);
    bool roundUp = d.digit[15] >= '5';
    if (d.digit[15] == '5' && d.digit[16] == '0') {
        // Maybe an exact half: only all the digits of the value can tell.
        static thread_local char exact[800];
        const auto all = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 780);
        const char *p = exact + 2;  // d.ddd...
        const char *e = std::find(p, static_cast<const char *>(all.ptr), 'e');
        roundUp = p + 14 < e && p[14] >= '5';
    }
    d.count = 15;
    if (roundUp) {
        int i = 14;
        while (i >= 0 && d.digit[i] == '9')
            d.digit[i--] = '0';
        if (i >= 0) {
            ++d.digit[i];
        } else {
            d.digit[0] = '1';
            ++d.exponent;
        }
    }
    while (d.count > 1 && d.digit[d.count - 1] == '0')
        --d.count;
    return d;
}

// Most values of a table have a few decimals: the smallest k for which
// value * 10^k is a whole number m with m / 10^k giving the value back makes
// "m with the point k digits from the right". That decimal has at most 15
// digits and reads back as the value, so it is the value's 15-digit form.
bool appendShortFixed(std::string &out, double magnitude)
{
    if (magnitude < 1e-4 || magnitude >= 1e14)
        return false;
    for (int k = 0; k <= 15; ++k) {
        const double scaled = magnitude * PowersOfTen[k];
        if (scaled >= 1e15)
            return false;
        if (scaled != std::floor(scaled))
            continue;
        const auto whole = uint64_t(scaled);
        if (double(whole) / PowersOfTen[k] != magnitude)
            continue;
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
        int count = int(end - digits);
        // A product that rounded to a whole number one step late leaves zeros.
        while (k > 0 && count > 1 && digits[count - 1] == '0') {
            --count;
            --k;
        }
        if (k == 0) {
            out.append(digits, size_t(count));
        } else if (count > k) {
            out.append(digits, size_t(count - k));
            out += '.';
            out.append(digits + count - k, size_t(k));
        } else {
            out += "0.";
            out.append(size_t(k - count), '0');
            out.append(digits, size_t(count));
        }
        return true;
    }
    return false;
}

}  // namespace

void AppendUSFloat(std::string &out, double value)
{
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "INF" : "-INF";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    if (value < 0)
        out += '-';
    const double magnitude = std::fabs(value);
    if (appendShortFixed(out, magnitude))
        return;
    const Digits d = fifteenDigits(magnitude);
    const char *digits = d.digit;
    const int nDigits = d.count;
    const int exponent = d.exponent;
    if (exponent >= kFixedExponentEnd || exponent < kLowestFixedExponent) {
        out += digits[0];
        if (nDigits > 1) {
            out += '.';
            out.append(digits + 1, size_t(nDigits - 1));
        }
        out += 'E';
        char expBuf[8];
        const auto e = std::to_chars(expBuf, expBuf + sizeof expBuf, exponent);
        out.append(expBuf, e.ptr);
    } else if (exponent < 0) {
        out += "0.";
        out.append(size_t(-exponent - 1), '0');
        out.append(digits, size_t(nDigits));
    } else {
        const int intDigits = exponent + 1;
        if (nDigits <= intDigits) {
            out.append(digits, size_t(nDigits));
            out.append(size_t(intDigits - nDigits), '0');
        } else {
            out.append(digits, size_t(intDigits));
            out += '.';
            out.append(digits + intDigits, size_t(nDigits - intDigits));
        }
    }
}

QString USFloatText(double value)
{
    std::string text;
    AppendUSFloat(text, value);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}
