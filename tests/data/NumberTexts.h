#pragma once
// Number texts of the data tests, shared by the readers of single cells and
// of whole files.

namespace datatest {

// Number texts of every kind a data file may hold: the forms this program
// writes, forms of other writers (signs, exponents, blanks, separators),
// extremes, and texts that only look like numbers.
inline const char *const NumberTexts[] = {
    // plain forms
    "0",
    "-0",
    "0.0",
    "-0.0",
    "12.5",
    "12.50",
    "-12.75",
    "100",
    "1.0",
    "007",
    "00.5",
    "0.0001",
    "0.00001",
    ".5",
    "-.5",
    "5.",
    "-5.",
    "123456789012345",
    "1234567890123456",
    "0.1234567890123456789",
    "9007199254740993",
    "123456789012345678901234567890",
    // signs
    "+3",
    "+0",
    "+.5",
    "+-1",
    "-+1",
    "--1",
    "++1",
    "+",
    "-",
    // exponents
    "1e5",
    "1E5",
    "1e+5",
    "1E-5",
    "1e-5",
    "2.5E20",
    "-1.5E+300",
    "5.e3",
    "1E15",
    "1e",
    "1e+",
    "e5",
    "1e5.5",
    "1E0400",
    // blanks and control characters around the number, and inside it
    " 7",
    "7 ",
    "\t3\r",
    " +2 ",
    "\x01"
    "4\x1f",
    "\xc2\xa0"
    "7",
    "12 34",
    "1 e5",
    // huge and tiny
    "1e308",
    "1.7976931348623157e308",
    "1.8e308",
    "-1e309",
    "2.2250738585072014e-308",
    "4.9e-324",
    "1e-320",
    "1e-400",
    "-1e-400",
    "0e999999",
    "0.000e-999",
    // separators and junk
    "1,234.5",
    "1,5",
    ",",
    "1.2.3",
    "0x1A",
    "0x",
    "0X10",
    "$FF",
    "1a",
    "1d",
    "1f",
    "12%",
    // no numbers, though a converter may read them
    "nan",
    "NaN",
    "NAN",
    "inf",
    "-inf",
    "+inf",
    "INF",
    "infinity",
    "-Infinity",
    "nan(1)",
    // texts
    "",
    " ",
    "n/d",
    "Ünïcode",
};

}  // namespace datatest
