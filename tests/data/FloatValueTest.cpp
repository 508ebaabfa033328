/*
 * Checks how a TFloatValue cell turns text or a number into a kind, a value and a kept text. Texts
 * go in through SetValue, which follows the local format in force, or through USSetValue, which
 * reads the same under any local format. What comes out is compared through FloatKind, Value,
 * Text, AsText and AsUSText. Tests that depend on a format set up a LocalFormatScope before they
 * read a cell. Two later tests leave cells aside and pin down the text USFloatText writes for a
 * number.
 */
#include "data/DataObjects.h"
#include "shell/LocalFormatScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

namespace {

// NaN compares unequal even to itself, so this serves only as input; results are checked with
// std::isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The value a cell of kind fkString reports, since it has no number of its own.
constexpr double Inf = std::numeric_limits<double>::infinity();

// The result depends on the local format, so the caller needs its LocalFormatScope in place before
// the call.
TFloatValue typed(const QString &text)
{
    TFloatValue cell;
    cell.SetValue(text);
    return cell;
}

// Takes the QString overload of USSetValue; tests of the UTF-8 reader call the string_view
// overload directly.
TFloatValue fromFile(const QString &text)
{
    TFloatValue cell;
    cell.USSetValue(text);
    return cell;
}

TEST(FloatValueTest, NewCellIsARealZeroWithoutText)
{
    // A new cell is not an empty one: it holds the number 0, while a cell set from "" is fkEmpty
    // with NaN.
    const TFloatValue cell;
    EXPECT_EQ(cell.FloatKind(), fkReal);
    EXPECT_EQ(cell.Value(), 0);
    EXPECT_TRUE(cell.Text().isEmpty());
}

TEST(FloatValueTest, SetValueFromNumberByKind)
{
    LocalFormatScope invariant(TFormatSettings::Invariant());
    TFloatValue cell;
    // The number overrides the kind asked for: NaN with fkReal ends as fkEmpty.
    cell.SetValue(NaN, fkReal);
    EXPECT_EQ(cell.FloatKind(), fkEmpty);

    // With fkString the number is turned into the cell's text, and the value itself becomes
    // infinity.
    cell.SetValue(3.25, fkString);
    EXPECT_EQ(cell.FloatKind(), fkString);
    EXPECT_EQ(cell.Value(), Inf);
    EXPECT_EQ(cell.Text(), "3.25");
    EXPECT_EQ(cell.AsText(), "3.25");

    // Number and text part ways here: the value is now 7 while Text still gives the earlier
    // "3.25". AsText and AsUSText go by the kind and give nothing.
    cell.SetValue(7, fkBelowDetection);
    EXPECT_EQ(cell.FloatKind(), fkBelowDetection);
    EXPECT_EQ(cell.Value(), 7);
    EXPECT_EQ(cell.Text(), "3.25") << "the text stays for numeric kinds";
    EXPECT_TRUE(cell.AsText().isEmpty());
    EXPECT_TRUE(cell.AsUSText().isEmpty());

    // The kind wins this time: the 1 is dropped and the value reads as NaN.
    cell.SetValue(1, fkEmpty);
    EXPECT_TRUE(std::isnan(cell.Value()));
}

TEST(FloatValueTest, TypedTextInTheInvariantFormat)
{
    LocalFormatScope invariant(TFormatSettings::Invariant());
    const TFloatValue empty = typed("");
    EXPECT_EQ(empty.FloatKind(), fkEmpty);
    EXPECT_TRUE(std::isnan(empty.Value()));
    EXPECT_TRUE(empty.Text().isEmpty());

    const TFloatValue text = typed("abc");
    EXPECT_EQ(text.FloatKind(), fkString);
    EXPECT_EQ(text.Value(), Inf);
    EXPECT_EQ(text.Text(), "abc");

    // The comma is a thousands separator here, so it is skipped for the value but stays in Text.
    const TFloatValue number = typed("1,234.5");
    EXPECT_EQ(number.FloatKind(), fkReal);
    EXPECT_EQ(number.Value(), 1234.5);
    EXPECT_EQ(number.Text(), "1,234.5");
}

TEST(FloatValueTest, TypedTextInADecimalCommaFormat)
{
    LocalFormatScope german(GermanFormatSettings());
    // Points are dropped as thousands separators wherever they stand, so "2.5" is 25 and "1,234.5"
    // is read as 1,2345. "1,2,3" cannot be a number with a decimal comma; its 123 is what the
    // invariant format gives, where commas are the ones dropped.
    struct Case {
        const char *text;
        double value;
    } cases[] = {{"1.234,5", 1234.5}, {"2.5", 25}, {"1,234.5", 1.2345}, {"1,2,3", 123}};
    for (const Case &c : cases) {
        const TFloatValue cell = typed(c.text);
        EXPECT_EQ(cell.FloatKind(), fkReal) << c.text;
        EXPECT_DOUBLE_EQ(cell.Value(), c.value) << c.text;
        EXPECT_EQ(cell.Text(), c.text);
    }
    // AsText writes the number with the local decimal comma, AsUSText with a point.
    EXPECT_EQ(typed("2,5").AsText(), "2,5");
    EXPECT_EQ(typed("2,5").AsUSText(), "2.5");
}

TEST(FloatValueTest, FileTextUsesTheInvariantFormatOnly)
{
    LocalFormatScope german(GermanFormatSettings());
    // Even with the German format in force the comma is a thousands separator here, so "1,5" is
    // 15, not 1.5.
    EXPECT_EQ(fromFile("1,5").Value(), 15);
    EXPECT_EQ(fromFile("2.5").Value(), 2.5);
    EXPECT_EQ(fromFile("1,234.5").Value(), 1234.5);
    EXPECT_EQ(fromFile(" 12 ").Value(), 12);
    EXPECT_EQ(fromFile("n/d").FloatKind(), fkString);
    // A separator without a digit makes no number, so the cell becomes a text.
    EXPECT_EQ(fromFile(",").FloatKind(), fkString);
    EXPECT_EQ(fromFile("").FloatKind(), fkEmpty);
}

// Blanks and control characters around a text count for nothing: files write
// control characters as blanks and drop both at the ends of a row, so a cell
// that kept them would not read back as it was written.
TEST(FloatValueTest, SurroundingBlanksAndControlCharactersCountForNothing)
{
    LocalFormatScope invariant(TFormatSettings::Invariant());
    // Some literals are split because a \x escape takes in every hex digit after it: "\x11"
    // directly followed by 2.75 would be read as one longer escape.
    struct Case {
        const char16_t *text;
        const char *dump;          // kind, number or text
        const char16_t *keptText;  // what Text gives
    } cases[] = {
        {u"\x04.2", "R0.2", u"\x04.2"},  // a number keeps the text as given
        {u"\x11"
         "2.75\x1f",
         "R2.75",
         u"\x11"
         "2.75\x1f"},
        {u"\x01,\x01"
         "5",
         "R5",
         u"\x01,\x01"
         "5"},
        {u"\u00a0"
         "7\t",
         "R7",
         u"\u00a0"
         "7\t"},
        {u" n/d\x01", "S'n/d'", u"n/d"},  // a text drops them
        {u"\t\u3000abc\r\n", "S'abc'", u"abc"},
        {u"a\x01 b", "S'a\x01 b'", u"a\x01 b"},  // inside, they stay
        {u" ", "E", u""},                        // nothing else: no value
        {u"\x01\x02\t", "E", u""},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Keeps the bytes alive while the string_view below points into them.
        const QByteArray utf8 = text.toUtf8();
        TFloatValue fromBytes;
        fromBytes.USSetValue(std::string_view(utf8.constData(), size_t(utf8.size())));
        for (const TFloatValue &cell : {typed(text), fromFile(text), fromBytes}) {
            // Folds kind and content into one string: R with the number in invariant form, S with
            // the quoted text, E for any other kind. The text "\x04.2" thus gives R0.2, though
            // Text still returns it unchanged.
            const QString dump = cell.FloatKind() == fkReal     ? QStringLiteral("R") + cell.AsUSText()
                                 : cell.FloatKind() == fkString ? QStringLiteral("S'") + cell.Text() + u'\''
                                                                : QStringLiteral("E");
            EXPECT_EQ(dump, QString::fromUtf8(c.dump)) << utf8.toStdString();
            EXPECT_EQ(cell.Text(), QString::fromUtf16(c.keptText)) << utf8.toStdString();
        }
    }
}

// Cells keep the text they were set from, whether it is stored or rebuilt from
// the number; the UTF-8 and QString readers agree.
TEST(FloatValueTest, KeepsTheTextItWasReadFrom)
{
    // Several texts share a number but not a form: "0.00001" and "1E-5" are equal in value, as are
    // "100" and "1.0" to other spellings, yet each must come back as it was given.
    const char *texts[] = {"12.5",
                           "12.50",
                           "-0",
                           "0",
                           "0.0001",
                           "0.00001",
                           "1E-5",
                           "007",
                           "1,5",
                           "+3",
                           ".5",
                           "5.",
                           " 7",
                           "-12.75",
                           "1e3",
                           "123456789012345",
                           "1234567890123456",
                           "0.1234567890123456",
                           "-0.5",
                           "100",
                           "1.0",
                           "Ünïcode"};
    for (const char *text : texts) {
        TFloatValue fromBytes;
        fromBytes.USSetValue(std::string_view(text));
        const TFloatValue fromString = fromFile(QString::fromUtf8(text));
        EXPECT_EQ(fromBytes.Text(), QString::fromUtf8(text));
        EXPECT_TRUE(fromBytes == fromString) << text;
    }
}

TEST(FloatValueTest, RandomNumbersKeepTheirTextThroughChanges)
{
    // The fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937_64 random(42);
    std::uniform_int_distribution<int> digits(1, 17);
    std::uniform_int_distribution<int> point(0, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int n = 0; n < 20000; ++n) {
        std::string text = random() % 2 ? "-" : "";
        const int count = digits(random);
        const int pointAt = point(random);
        for (int i = 0; i < count; ++i) {
            // The point goes in only between two digits. With three digits, a pointAt of 1 gives a
            // text like "4.07", while 0, or 3 and above, gives a whole number like "407". Leading
            // zeros can occur.
            if (i == pointAt && i > 0)
                text += '.';
            text += char('0' + digit(random));
        }
        TFloatValue cell;
        cell.USSetValue(std::string_view(text));
        ASSERT_EQ(cell.Value(), std::strtod(text.c_str(), nullptr)) << text;
        ASSERT_EQ(cell.Text().toStdString(), text);
        TFloatValue copy = cell;
        // Changing the number must not make Text rebuild itself from the new value. The original
        // cell is checked again afterwards, since the copy must not reach back into it.
        copy.SetNumber(copy.Value() * 2);
        ASSERT_EQ(copy.Text().toStdString(), text) << "the text stays when the number changes";
        ASSERT_EQ(cell.Text().toStdString(), text);
    }
}

TEST(FloatValueTest, FileFormOfNumbers)
{
    // Numbers are written with at most 15 significant digits, so 0.1 + 0.2 gives "0.3". Exponent
    // form starts below 0.0001 and from 1E15 on. In 4582968481181.625 the sixteenth digit is an
    // exact half; rounding to even would end in .62, the expected text ends in .63.
    struct Case {
        double value;
        const char *text;
    } cases[] = {{0.1, "0.1"},
                 {0.0001, "0.0001"},
                 {0.00001, "1E-5"},
                 {2.5e20, "2.5E20"},
                 {0, "0"},
                 {-12.5, "-12.5"},
                 {1e15, "1E15"},
                 {999999999999999, "999999999999999"},
                 {1.0 / 3, "0.333333333333333"},
                 {123456.789, "123456.789"},
                 {-0.00012, "-0.00012"},
                 {5e-5, "5E-5"},
                 {1234567890123456789.0, "1.23456789012346E18"},
                 {0.1 + 0.2, "0.3"},
                 {100, "100"},
                 // exact halves at the sixteenth digit round away from zero
                 {4582968481181.625, "4582968481181.63"},
                 {-4582968481181.625, "-4582968481181.63"}};
    for (const Case &c : cases)
        EXPECT_EQ(USFloatText(c.value), c.text) << c.value;
}

TEST(FloatValueTest, FileFormMatchesTheGeneralNumberText)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-8, 20);
    std::uniform_int_distribution<int> decimals(0, 9);
    for (int n = 0; n < 20000; ++n) {
        // The exponents reach from -8 to 20, so the values fall on both sides of the switch
        // between fixed and exponent form.
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(USFloatText(value), FloatToStr(value)) << value;
        // Readings with a few decimals, as most table values are.
        const double scale = std::pow(10.0, decimals(random));
        // Rounds to the drawn count of decimals: 3.14159 with two becomes 314 / 100, that is 3.14.
        // Small values may round to zero.
        const double reading = std::round(value * scale) / scale;
        ASSERT_EQ(USFloatText(reading), FloatToStr(reading)) << reading;
    }
}

TEST(FloatValueTest, CopiesAreIndependent)
{
    TFloatValue a = fromFile("text");
    TFloatValue b = a;
    // Replacing the text of the copy must leave the cell it came from untouched.
    b.USSetValue(std::string_view("other"));
    EXPECT_EQ(a.Text(), "text");
    EXPECT_EQ(b.Text(), "other");
    // From here on b is moved from, so only c is looked at.
    TFloatValue c = std::move(b);
    EXPECT_EQ(c.Text(), "other");
    // Assigns over a cell that already holds a text of its own, which must give way to the new
    // one.
    a = c;
    EXPECT_TRUE(a == c);
}

}  // namespace
