/*
 * Covers the number half of the compatibility layer: doubles and integers to text, and text back
 * to numbers. The writing tests fix digits, exponent style and rounding, and the parsing tests fix
 * what is accepted. The last test joins both directions and shows how many digits a double needs
 * to survive the trip. Failed parses are checked against a seeded output, since callers may rely
 * on their old value staying in place.
 */
#include "platform/Compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Swaps the two separators and keeps the rest invariant, so a difference in the results comes from
// them alone.
TFormatSettings decimalComma()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    return s;
}

TEST(CompatNumber, FloatToStrGeneralForm)
{
    // Plain notation holds while 15 digits can show the number and it is not below 0.0001; past
    // either limit the exponent form takes over. 123456789012345 is still plain, 1e15 has sixteen
    // digits and becomes 1E15. Negative zero loses its sign.
    const std::pair<double, const char *> cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},  // 15 significant digits hide the binary noise
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-0.000015, "-1.5E-5"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {1234567890123456789.0, "1.23456789012346E18"},
        {999999999999999.9, "1E15"},  // rounding carries into a new digit
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::nan(""), "NAN"},
        {INFINITY, "INF"},
        {-INFINITY, "-INF"},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(FloatToStr(value).toStdString(), expected) << value;
    EXPECT_EQ(FloatToStr(-1234.5, decimalComma()), QStringLiteral("-1234,5"));
}

TEST(CompatNumber, FloatToStrFForms)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    struct Case {
        double value;
        TFloatFormat format;
        // Precision counts significant digits throughout. The meaning of digits depends on the
        // format: the least number of exponent digits for general and exponent, the number of
        // decimals for fixed, number and currency.
        int precision, digits;
        const char *expected;
    };
    // In the 1.23456 row, precision 3 first reduces the value to 1.23, then four decimals are
    // filled with zeros: 1.2300. Among the exponent forms ffExponent writes the plus sign and
    // ffGeneral does not: 1.235E+06 against 1.235E6.
    const Case cases[] = {
        {1234567.891, TFloatFormat::ffGeneral, 4, 0, "1.235E6"},
        {1e20, TFloatFormat::ffGeneral, 15, 2, "1E20"},
        {1e-7, TFloatFormat::ffGeneral, 15, 2, "1E-07"},
        {1234567.891, TFloatFormat::ffExponent, 4, 2, "1.235E+06"},
        {-0.000123, TFloatFormat::ffExponent, 3, 0, "-1.23E-4"},
        {7.0, TFloatFormat::ffExponent, 1, 3, "7E+000"},
        {1.23456, TFloatFormat::ffFixed, 3, 4, "1.2300"},  // precision limits the significant digits
        {1e20, TFloatFormat::ffFixed, 15, 2, "1E20"},      // integer part longer than the precision
        {0.5, TFloatFormat::ffFixed, 15, 0, "1"},
        {1.5, TFloatFormat::ffFixed, 15, 0, "2"},
        {0.006, TFloatFormat::ffFixed, 15, 2, "0.01"},
        {0.004, TFloatFormat::ffFixed, 15, 2, "0.00"},
        {-1234567.891, TFloatFormat::ffNumber, 15, 2, "-1,234,567.89"},
        {999.999, TFloatFormat::ffNumber, 15, 2, "1,000.00"},
        {123.0, TFloatFormat::ffNumber, 15, 0, "123"},
        {-5.0, TFloatFormat::ffCurrency, 15, 2, "($5.00)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, inv).toStdString(), c.expected)
            << c.value << " format " << int(c.format);
    // Grouping and decimals must both follow the settings; one separator left at its invariant
    // value would give two equal marks.
    EXPECT_EQ(FloatToStrF(-1234567.891, TFloatFormat::ffNumber, 15, 2, decimalComma()),
              QStringLiteral("-1.234.567,89"));
}

TEST(CompatNumber, ExactHalvesRoundAwayFromZeroOnlyWhenExact)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    // 0.125 and 1.5 are exact halves; 1.005 and 0.285 are stored just below the half.
    EXPECT_EQ(FloatToStrF(0.125, TFloatFormat::ffFixed, 15, 2, inv), QStringLiteral("0.13"));
    EXPECT_EQ(FloatToStrF(-0.125, TFloatFormat::ffFixed, 15, 2, inv), QStringLiteral("-0.13"));
    EXPECT_EQ(FloatToStrF(1.005, TFloatFormat::ffFixed, 15, 2, inv), QStringLiteral("1.00"));
    // Decided from the stored binary value, not from its short decimal text. Rounding the text
    // 0.285 would give 0.29.
    EXPECT_EQ(FloatToStrF(0.285, TFloatFormat::ffFixed, 15, 2, inv), QStringLiteral("0.28"));
    // Just above a half in the 17th digit, which a 15-digit pass alone would miss.
    EXPECT_EQ(FloatToStrF(0.12500000000000003, TFloatFormat::ffFixed, 15, 2, inv), QStringLiteral("0.13"));
    // The same rule holds when significant digits are cut instead of decimals: 2.5 to one digit is
    // 3, where rounding halves to even would give 2.
    EXPECT_EQ(FloatToStrF(2.5, TFloatFormat::ffGeneral, 1, 0, inv), QStringLiteral("3"));
}

TEST(CompatNumber, IntegerText)
{
    EXPECT_EQ(IntToStr(0), QStringLiteral("0"));
    EXPECT_EQ(IntToStr(-42), QStringLiteral("-42"));
    EXPECT_EQ(IntToStr(std::numeric_limits<long long>::min()), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(IntToHex(255, 4), QStringLiteral("00FF"));
    // The second argument is a minimum, so a longer number keeps all its digits.
    EXPECT_EQ(IntToHex(0x123456, 2), QStringLiteral("123456"));
    // Negative numbers appear in two's complement, with 8 digits if they fit 32 bits and 16
    // otherwise. The next check is the first kind of value that no longer fits.
    EXPECT_EQ(IntToHex(-1, 1), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(IntToHex(-0x100000000LL, 1), QStringLiteral("FFFFFFFF00000000"));
}

TEST(CompatNumber, IntegerParsing)
{
    // Hexadecimal is marked by $ or 0x in either case, and a sign may stand before the mark: -$10
    // is -16. Unlike decimal input, hexadecimal may fill all 32 bits, so $FFFFFFFF is -1 while
    // decimal 2147483648 is refused as too large.
    const std::pair<const char *, int> good[] = {
        {"0", 0},
        {"12", 12},
        {"+12", 12},
        {"-12", -12},
        {"  12", 12},
        {"007", 7},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1F", 31},
        {"0X1f", 31},
        {"-$10", -16},
        {"$FFFFFFFF", -1},  // hexadecimal uses all 32 bits
        {"$80000005", int(0x80000005u)},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
    };
    for (auto [text, expected] : good) {
        int value = -99;
        EXPECT_TRUE(TryStrToInt(QString::fromLatin1(text), value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // Blanks are accepted in front but not behind, so "12 " fails. A sign or prefix without digits
    // fails too, as does $100000000, which needs 33 bits. The last entry consists of full-width
    // digits, which Unicode counts as digits but this parser must not.
    const char *bad[] = {"",    " ",   "+",   "-",          "$",           "0x",         "12 ", "1 2",
                         "1.0", "1e3", "12x", "2147483648", "-2147483649", "$100000000", "$G",  "１２"};
    for (const char *text : bad) {
        int value = -99;
        // Read as UTF-8 because of the full-width digits; Latin-1 would turn them into unrelated
        // characters and the case would prove nothing.
        EXPECT_FALSE(TryStrToInt(QString::fromUtf8(text), value)) << text;
        EXPECT_EQ(value, -99) << "value changed on failure: " << text;
    }
    long long big = 0;
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("-9223372036854775808"), big));
    EXPECT_EQ(big, std::numeric_limits<long long>::min());
    // The 64-bit parser has the same rule one size up: all 64 bits may be used in hexadecimal,
    // while decimal stops at the signed limit, checked just below.
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("$FFFFFFFFFFFFFFFF"), big));
    EXPECT_EQ(big, -1);
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("4294967296"), big));
    EXPECT_EQ(big, 4294967296LL);
    EXPECT_FALSE(TryStrToInt64(QStringLiteral("9223372036854775808"), big));

    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), 5), 5);
    EXPECT_EQ(StrToInt(QStringLiteral("$10")), 16);
    // The test can fail in two ways, by no exception or by a different message. The text the user
    // typed must appear in quotes.
    try {
        StrToInt(QStringLiteral("12x"));
        ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'12x' is not a valid integer value"));
    }
}

TEST(CompatNumber, FloatParsing)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    const TFormatSettings comma = decimalComma();
    struct Case {
        const char *text;
        const TFormatSettings *settings;
        bool ok;
        double value;
    };
    // Blanks are allowed on both sides here, unlike with integers, but not between sign and
    // digits. Digits may be missing on one side of the separator, not on both. The two range ends
    // differ: 1e-400 is accepted as zero, 1e400 is refused. INF and NAN are refused although
    // FloatToStr writes them, so those values do not survive a round trip.
    const Case cases[] = {
        {"1.5", &inv, true, 1.5},   {"-1.5", &inv, true, -1.5},
        {"+2", &inv, true, 2},      {" 1e5 ", &inv, true, 1e5},
        {"1E-3", &inv, true, 1e-3}, {"2.5e+2", &inv, true, 250},
        {".5", &inv, true, 0.5},    {"5.", &inv, true, 5},
        {"0.1", &inv, true, 0.1},   // correctly rounded
        {"1e-400", &inv, true, 0},  // too small: zero
        {"1,5", &comma, true, 1.5}, {"-,25", &comma, true, -0.25},
        {"1,5", &inv, false, 0},                                  // only the settings' separator
        {"1.5", &comma, false, 0},  {"1,234.5", &inv, false, 0},  // no thousands separators
        {"", &inv, false, 0},       {"   ", &inv, false, 0},
        {".", &inv, false, 0},      {"e5", &inv, false, 0},
        {"1e", &inv, false, 0},     {"1e+", &inv, false, 0},
        {"- 1", &inv, false, 0},    {"1.2.3", &inv, false, 0},
        {"0x10", &inv, false, 0},   {"INF", &inv, false, 0},
        {"NAN", &inv, false, 0},    {"1e400", &inv, false, 0},  // beyond the double range
    };
    for (const Case &c : cases) {
        double value = -99;
        EXPECT_EQ(TryStrToFloat(QString::fromLatin1(c.text), value, *c.settings), c.ok) << c.text;
        // On failure the expected value is the seed, -99, so the 0 in the refused rows is only a
        // filler.
        EXPECT_EQ(value, c.ok ? c.value : -99) << c.text;
    }
    // The fallback must come back bit for bit, even this close to the limit of a double.
    EXPECT_EQ(StrToFloatDef(QStringLiteral("x"), -1.7e308, inv), -1.7e308);
    try {
        StrToFloat(QStringLiteral("1..2"), inv);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'1..2' is not a valid floating point value"));
    }
}

TEST(CompatNumber, GeneralTextReadsBackExactlyToFifteenDigits)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    const double values[] = {0.1, 123.456, -98765.4321, 1e-10, 6.02214076e23, 1.0 / 7.0, 3.0e-5};
    for (double v : values) {
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(FloatToStr(v), back, inv)) << v;
        // With 15 digits the number may change in its last bits, but its text may not, so saving
        // and loading repeatedly does not drift.
        EXPECT_EQ(FloatToStr(back), FloatToStr(v));
        // Rounding to 15 significant digits moves a value by at most 5e-15 of its size, so 1e-14
        // leaves room without hiding a lost digit.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
        // With 17 digits the exact double must return, which holds only if both writing and
        // reading round correctly.
        ASSERT_TRUE(TryStrToFloat(FloatToStrF(v, TFloatFormat::ffGeneral, 17, 0, inv), back, inv));
        EXPECT_EQ(back, v) << "17 digits identify every double";
    }
}

}  // namespace
