#pragma once
// The number forms of the data file: writing a number in the invariant general
// form and reading the plain forms back quickly. Tables hold millions of
// numbers, so both work on UTF-8 bytes without building strings.

#include <QString>

#include <string>
#include <string_view>

// The invariant general number form of the data file: at most 15 significant
// digits, "." as decimal point, trailing zeros dropped, fixed notation for
// magnitudes from 0.0001 up to 1E15, otherwise mantissa, "E" and exponent
// ("1E-5", "1.5E20").
void AppendUSFloat(std::string &out, double value);
QString USFloatText(double value);

// Reads a number of a data file quickly, converted by std::from_chars: an
// optional sign, digits with an optional "." and an optional exponent ("1E-5",
// "2.5e+3"), blanks and control characters around it ignored. It gives exactly
// the value of the general invariant reader (TryStrToFloat), and answers false
// for every text it leaves to that reader: thousands separators, blanks beyond
// ASCII, values beyond the double range, and texts that are no number at all
// ("nan" and "inf" among them).
// fileForm tells whether the text is exactly AppendUSFloat's text of the value.
bool ParseFileNumber(std::string_view text, double &value, bool &fileForm);

// How the text of a number stands to AppendUSFloat's text of its value: that
// text, or that text followed by zeros after a decimal point, as programs that
// write a fixed number of decimals have it ("12.50", "3.000", "7.00").
struct TWrittenForm {
    bool written = false;     // the text is AppendUSFloat's text, with the below
    bool pointAdded = false;  // a "." follows, which AppendUSFloat's text lacks
    int zeros = 0;            // then this many zeros
    static constexpr int MaxZeros = 63;
    bool exact() const { return written && !pointAdded && zeros == 0; }
};
bool ParseFileNumber(std::string_view text, double &value, TWrittenForm &form);

// The plain decimal ("-12.345", "87.1200", "0.5") that starts at p, read in
// one pass up to the first byte that is neither a digit nor the point after
// the integer digits, as ParseFileNumber reads it when it is the whole text.
// Returns where it stopped, or nullptr where the bytes make no such decimal
// (more than 15 significant digits, no integer part): the caller then reads
// the text the general way, as it does when the number is not followed by
// what it expects (an exponent, a second point).
const char *ReadPlainDecimal(const char *p, const char *end, double &value, TWrittenForm &form);
