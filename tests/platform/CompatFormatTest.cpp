/*
 * Exercises Format, a printf-like formatter whose arguments carry their type, so a conversion that
 * does not suit its argument raises an error. Most tests hand a table of expected and actual texts
 * to one helper that compares them. The Format calls run while that table is being built, so an
 * unexpected exception ends the test before any of its rows is compared. Without explicit settings
 * the invariant separators and currency apply.
 */
#include "platform/Compat.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    const char *expected;
    QString actual;
};

// The rows carry no label; a failure is recognised by the expected text in the message.
void expectAll(std::initializer_list<FormatCase> cases)
{
    for (const FormatCase &c : cases)
        EXPECT_EQ(c.actual.toStdString(), c.expected);
}

TEST(CompatFormat, RecordTextForms)
{
    // In the fourth row argument 0 is the slash, fetched again before each field by %0:s, while
    // the indexes 1 to 4 pick the fields themselves.
    expectAll({
        {"SOLID/1/0/0.00", Format("%s/%d/%d/%f", {"SOLID", 1, 0, 0.0})},
        {"DASH/2/255/1.20", Format("%s/%d/%d/%f", {"DASH", 2, 255, 1.2})},
        {"1/3.00/16777215/0/1", Format("%d/%f/%d/%d/%d", {1, 3.0, 16777215, 0, 1})},
        {"B/3/0/16777215/Y", Format("B%0:s%1:d%0:s%2:d%0:s%3:d%0:s%4:s", {"/", 3, 0, 16777215, "Y"})},
        {"00FF00\t0000FF", Format("%.6x%s%.6x", {0x00FF00, "\t", 0x0000FF})},
    });
}

TEST(CompatFormat, IndexMovesTheArgumentPointer)
{
    // An index moves the position for later conversions as well. After %0:s the next plain %s
    // takes argument 1, so the first row ends in "b".
    expectAll({
        {"b a b", Format("%1:s %0:s %s", {"a", "b"})},
        {"a a b", Format("%0:s %0:s %s", {"a", "b"})},
        {"x-2-x", Format("%1:s-%0:d-%1:s", {2, "x"})},
    });
}

TEST(CompatFormat, StarTakesWidthAndPrecisionFromTheArguments)
{
    // Each star uses up one argument before the value: 3, 3, 7 is width 3, precision 3 and value
    // 7, giving 007. With 1234 the same format lengthens the result instead of cutting it.
    expectAll({
        {"C:/logs/well~007.ldat8", Format("%s%s~%*.*d%s", {"C:/logs/", "well", 3, 3, 7, ".ldat8"})},
        {"C:/logs/well~1234.ldat8", Format("%s%s~%*.*d%s", {"C:/logs/", "well", 3, 3, 1234, ".ldat8"})},
        {"well_05.txt", Format("%s%s_%*.*d%s", {"", "well", 2, 2, 5, ".txt"})},
        {"12.346", Format("%.*f", {3, 12.3456})},
        {"     ab", Format("%*s", {7, "ab"})},
    });
}

TEST(CompatFormat, WidthPrecisionAndAlignment)
{
    // Precision means minimum digits for integers, with the sign not counted (-7 becomes -007),
    // but maximum length for strings, so "%5.2s" cuts to "ab" and then pads to five. Width only
    // pads: $1234567 keeps its seven digits in a field of six.
    expectAll({
        {"  7.       12.5      abc", Format("%3d. %10s %8s", {7, "12.5", "abc"})},
        {"Interbed  1", Format("%s%3d", {"Interbed", 1})},
        {"left                          |", Format("%-30s|", {"left"})},
        {"$0000FF", Format("$%-6.6x", {0xFF})},
        {"$1234567", Format("$%-6.6x", {0x1234567})},
        {"$FF    |", Format("$%-6x|", {0xFF})},
        {"007 -007   007 3    |", Format("%.3d %.3d %5.3d %-5d|", {7, -7, 7, 3})},
        {"    3", Format("%05d", {3})},  // no zero flag: the 0 is part of the width
        {"abc", Format("%-s", {"abc"})},
        {"ab", Format("%.2s", {"abcdef"})},
        {"   ab", Format("%5.2s", {"abcdef"})},
        {"100%", Format("%d%%", {100})},
        {"2.5", Format("%2.1f", {2.5})},
        {"0.25", Format("%0.2f", {0.25})},
    });
}

TEST(CompatFormat, IntegerConversions)
{
    // The two lowest values have no positive counterpart in their type, so their digits cannot
    // come from plain negation. An int of -1 shows as 32 bits under %u and %x, so the argument's
    // size matters.
    expectAll({
        {"-2147483648", Format("%d", {std::numeric_limits<int>::min()})},
        {"-9223372036854775808", Format("%d", {std::numeric_limits<long long>::min()})},
        {"18446744073709551615", Format("%u", {~0ULL})},
        {"4294967295 FFFFFFFF", Format("%u %x", {-1, -1})},
        {"ABCDEF abcdef", Format("%X %s", {0xABCDEF, "abcdef"})},
        {"00000000DEADBEEF", Format("%p", {reinterpret_cast<const void *>(uintptr_t(0xDEADBEEF))})},
    });
}

TEST(CompatFormat, FloatConversions)
{
    // For %f, %n and %m precision counts decimals, two by default. For %e it counts all
    // significant digits, 15 by default: "%.6e" of 1234.5 is 1.23450E+003, six digits in all.
    expectAll({
        {"3.14", Format("%f", {3.14159})},
        {"3", Format("%.0f", {3.14159})},
        {"0.13 0.3 3", Format("%.2f %.1f %.0f", {0.125, 0.25, 2.5})},  // halves away from zero
        {"-0.13", Format("%.2f", {-0.125})},
        {"2.67", Format("%.2f", {2.675})},   // 2.675 is really 2.67499999...
        {"0.00", Format("%.2f", {-0.001})},  // no negative zero
        {"1,234.500", Format("%.*n", {3, 1234.5})},
        {"-1,234,567.89", Format("%n", {-1234567.891})},
        {"999.00", Format("%n", {999.0})},
        {"1,000", Format("%.0n", {999.5})},
        {"1.23450E+003", Format("%.6e", {1234.5})},
        {"1.23456789000000E+003", Format("%e", {1234.56789})},
        {"-1.5E-007", Format("%.2e", {-1.5e-7})},
        {"0.00000000000000E+000", Format("%e", {0.0})},
        {"123.456 0.0001 1E-005 1E020", Format("%g %g %g %g", {123.456, 0.0001, 0.00001, 1e20})},
        {"1.2E003", Format("%.2g", {1234.0})},
        {"$1,234.50 ($1,234.50)", Format("%m %m", {1234.5, -1234.5})},
        {"INF -INF NAN", Format("%f %e %g", {1.0 / 0.0, -1.0 / 0.0, std::nan("")})},
        {"1E20", Format("%f", {1e20})},  // beyond 18 integer digits: the general form
        {"1.5", Format("%G", {1.5})},
    });
}

TEST(CompatFormat, SettingsGiveTheSeparators)
{
    TFormatSettings german;
    german.DecimalSeparator = u',';
    german.ThousandSeparator = u'.';
    german.CurrencyString = QStringLiteral("€");
    // Together with the 8 below, this puts the symbol after the number with a blank between and
    // gives negative amounts a minus sign, where the invariant settings write parentheses.
    german.CurrencyFormat = 3;
    german.NegCurrFormat = 8;
    expectAll({
        {"1.234.567,50", Format("%.*n", {2, 1234567.5}, german)},
        {"3,25", Format("%f", {3.25}, german)},
        {"1,5E+003", Format("%.2e", {1500.0}, german)},
        {"1.234,50 € -12,50 €", Format("%m %m", {1234.5, -12.5}, german)},
        {"3.25", Format("%f", {3.25})},  // the invariant settings by default
    });
    TFormatSettings noGroups;
    // A null character as separator switches grouping off altogether.
    noGroups.ThousandSeparator = QChar();
    EXPECT_EQ(Format("%n", {1234567.0}, noGroups), QStringLiteral("1234567.00"));
}

TEST(CompatFormat, MismatchesAndMissingArgumentsRaise)
{
    // Success is the return inside the handler; getting past the try block means nothing was
    // thrown. The message must quote the whole format, not just the faulty conversion.
    const auto raises = [](const QString &format, std::initializer_list<FormatArg> args) {
        try {
            Format(format, args);
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
            return;
        }
        ADD_FAILURE() << "no error for " << format.toStdString();
    };
    raises(QStringLiteral("%d"), {1.5});
    // An integer is not widened for %f, just as %d refuses 1.5: the types must match.
    raises(QStringLiteral("%f"), {1});
    raises(QStringLiteral("%s"), {1});
    raises(QStringLiteral("%x"), {"a"});
    raises(QStringLiteral("%p"), {1});
    raises(QStringLiteral("%d %d"), {1});
    // Indexes count from 0, so two arguments end at index 1.
    raises(QStringLiteral("%2:d"), {1, 2});
    raises(QStringLiteral("%*d"), {"3", 1});
    raises(QStringLiteral("%k"), {1});
    raises(QStringLiteral("abc%"), {});
    raises(QStringLiteral("%-"), {1});
}

TEST(CompatFormat, TextWithoutConversionsIsCopied)
{
    EXPECT_EQ(Format(QStringLiteral("plain text"), {}), QStringLiteral("plain text"));
    // Inserted text is not scanned again, so the %d inside the argument stays as it is.
    EXPECT_EQ(Format(QStringLiteral("%s"), {QStringLiteral("ünï %d cödé")}), QStringLiteral("ünï %d cödé"));
    EXPECT_EQ(Format(QStringLiteral("%s"), {QString()}), QString());
}

}  // namespace
