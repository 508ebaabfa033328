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

// Reads the plain invariant number form quickly: an optional "-", digits and
// an optional "." with digits. Other forms (blanks, signs, exponents,
// separators) answer false, so callers fall back to the general parser.
// fileForm tells whether the text is exactly AppendUSFloat's text of the value.
bool ParsePlainNumber(std::string_view text, double &value, bool &fileForm);
