/*
 * Tests text helpers: building identifiers, cutting tokens, reading and writing numbers and dates,
 * and rewriting sample lines. Number and date helpers depend on format settings, which come either
 * as an argument or from the local format of the program. A LocalFormatScope replaces that local
 * format until its block ends, so tests of the second kind open one first and do not depend on the
 * machine they run on. The invariant format uses a decimal point, the German one a decimal comma,
 * and several tables run the same kind of text through both.
 */
#include "shell/HXStrings.h"

#include "shell/LocalFormatScope.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <latch>
#include <thread>

namespace {

// Random names can be checked only by their form: exactly ten small letters. The anchors in the
// pattern reject anything longer.
bool IsRandomLetters(const QString &text)
{
    static const QRegularExpression tenLetters(QStringLiteral("^[a-z]{10}$"));
    return tenLetters.match(text).hasMatch();
}

// ---------------------------------------------------------------------------
// Format settings

TEST(HXStringsFormats, InvariantFormatAndReplaceableLocalFormat)
{
    const TFormatSettings &us = USFormatSettings();
    EXPECT_EQ(us.DecimalSeparator, u'.');
    EXPECT_EQ(us.ThousandSeparator, u',');
    EXPECT_EQ(us.DateSeparator, u'/');
    EXPECT_EQ(SameText(us.ShortDateFormat, QStringLiteral("M/d/yyyy")), true);

    // Taken before the scope opens, because the local format of the machine is not known here;
    // after the block it must be back.
    const QChar before = LocalFormatSettings().DecimalSeparator;
    {
        LocalFormatScope german(GermanFormatSettings());
        EXPECT_EQ(LocalFormatSettings().DecimalSeparator, u',');
        EXPECT_EQ(USFormatSettings().DecimalSeparator, u'.');  // never follows the user
    }
    EXPECT_EQ(LocalFormatSettings().DecimalSeparator, before);
}

// ---------------------------------------------------------------------------
// Identifiers, labels, case

// A page run's worker formats numbers as the run took the formats when it
// started, whatever the user's format becomes while it draws; the program's
// own format is left as the program set it.
TEST(HXStringsFormats, AThreadKeepsTheFormatsItsRunTook)
{
    // The settings are handed to the worker as an object of their own, so the German format never
    // becomes the program's format in this test.
    FormatSettingsService taken;
    taken.Local = GermanFormatSettings();
    // The two latches fix the order: the worker installs its formats, then the program's format
    // changes, and only then does the worker read. Without them the worker could finish before the
    // change and the test would prove nothing.
    std::latch inScope(1), changed(1);
    std::thread worker([&] {
        // Has to live until the end of the thread function, as the thread's own formats hold only
        // while it exists.
        const TThreadFormatSettings run(taken);
        inScope.count_down();
        changed.wait();
        EXPECT_EQ(LocalFormatSettings().DecimalSeparator, u',');
        EXPECT_EQ(FloatToStr(2.5, LocalFormatSettings()), QStringLiteral("2,5"));
        EXPECT_EQ(USFormatSettings().DecimalSeparator, u'.');
    });
    inScope.wait();
    LocalFormatScope program(TFormatSettings::Invariant());
    changed.count_down();
    // The worker uses the latches and settings by reference, so it must end before they go out of
    // scope.
    worker.join();
    EXPECT_EQ(LocalFormatSettings().DecimalSeparator, u'.');
}

TEST(HXStrings, MakeIdentifier)
{
    struct Case {
        const char *text, *expected;
    };
    // Characters other than letters, digits and underscores go, and letters beyond ASCII stay.
    // Leading digits are dropped when a letter follows, so "1 x2" becomes "x2" with its later
    // digit kept. A text of digits alone keeps them behind an underscore: "123" becomes "_123".
    const Case cases[] = {
        {"2 Ohm-m", "Ohmm"},     {"123", "_123"},     {"_a b", "_ab"},
        {"Größe [m]", "Größem"}, {"Δt (ms)", "Δtms"}, {"1 x2", "x2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeIdentifier(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;

    // When nothing usable remains, a random name is made up. A lone underscore counts as nothing
    // too.
    for (const char *text : {"--", "", "_"}) {
        const QString made = MakeIdentifier(QString::fromUtf8(text));
        EXPECT_TRUE(made.startsWith(u'_') && IsRandomLetters(made.mid(1))) << text << " -> " << qPrintable(made);
    }
}

TEST(HXStrings, CleanIdentifier)
{
    EXPECT_EQ(CleanIdentifier(QStringLiteral("a-b_c 1")), u"ab_c1");
    // Unlike MakeIdentifier, digits may stand first, and the made-up name has no underscore in
    // front.
    EXPECT_EQ(CleanIdentifier(QStringLiteral("123")), u"123");
    EXPECT_TRUE(IsRandomLetters(CleanIdentifier(QStringLiteral("-- ."))));
    EXPECT_TRUE(IsRandomLetters(CleanIdentifier(QString())));
}

TEST(HXStrings, DotLeaderAndPadStr)
{
    struct LeaderCase {
        const char *text;
        int width;
        const char *expected;
    };
    // The text is followed by a blank, dots and a closing blank: at width 10, "Name" takes 4, the
    // blanks 2 and the dots 4. Width 6 leaves no room for a dot, and the result is then only 5
    // characters long. A shorter width cuts the text but keeps the closing blank, even at width 0.
    const LeaderCase leaders[] = {
        {"Name", 10, "Name .... "}, {"Name", 7, "Name . "}, {"Name", 6, "Name "}, {"Name", 4, "Nam "}, {"Name", 0, " "},
    };
    for (const auto &c : leaders)
        EXPECT_EQ(DotLeader(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.expected))
            << c.text << " " << c.width;

    // True pads on the left and false on the right. A text already longer than the width is
    // returned whole, never cut.
    EXPECT_EQ(PadStr(QStringLiteral("7"), 3, true, u'0'), u"007");
    EXPECT_EQ(PadStr(QStringLiteral("7"), 3, false, u'-'), u"7--");
    EXPECT_EQ(PadStr(QStringLiteral("1234"), 3, true, u'0'), u"1234");
}

TEST(HXStrings, TitleCase)
{
    struct Case {
        const char *text, *expected;
    };
    // A separator sets a flag that makes the next letter a capital; the other letters become
    // small. A digit does not clear the flag, so "well_2b" gives "Well_2B".
    const Case cases[] = {
        {"NORTH-WEST well_2b", "North-West Well_2B"},
        {"a.b,c;d=e*f/g", "A.B,C;D=E*F/G"},
        {"2nd floor", "2Nd Floor"},  // a digit keeps the flag
        {"ÆRØ SAND", "Ærø Sand"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TitleCase(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// ---------------------------------------------------------------------------
// Tokens

TEST(HXStrings, CutTokenTakesTokensOffTheFront)
{
    QString text = QStringLiteral("a,,b");
    EXPECT_EQ(CutToken(text, u','), u"a");
    // Two commas in a row enclose an empty token. An empty result therefore doesn't mean the text
    // is used up; a caller has to look at the text itself.
    EXPECT_EQ(CutToken(text, u','), u"");
    EXPECT_EQ(CutToken(text, u','), u"b");
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(CutToken(text, u','), u"");
    EXPECT_TRUE(text.isEmpty());

    QString blanks = QStringLiteral("  ab   cd");
    EXPECT_EQ(CutToken(blanks, u' '), u"ab");
    EXPECT_EQ(CutToken(blanks, u' '), u"cd");  // leading blanks skipped each time
    EXPECT_TRUE(blanks.isEmpty());
}

TEST(HXStrings, NextTokenReadsWithoutChangingTheText)
{
    const QString text = QStringLiteral("ab,cd");
    // Positions count from 1. Reading "cd" from 4 ends at 6, one past the length of 5, and a call
    // there returns an empty token and leaves the position alone.
    int position = 4;
    EXPECT_EQ(NextToken(text, position, u','), u"cd");
    EXPECT_EQ(position, 6);
    EXPECT_EQ(NextToken(text, position, u','), u"");
    EXPECT_EQ(position, 6);
    position = 1;
    EXPECT_EQ(NextToken(text, position, u','), u"ab");
    EXPECT_EQ(position, 4);

    const QString blanks = QStringLiteral("  ab  cd  ");
    // Leading blanks are skipped, but only one blank after the token is consumed: "ab" ends at 4,
    // the blank at 5 is taken and the position becomes 6. The last call runs over the remaining
    // blank to 11, one past the end.
    position = 1;
    EXPECT_EQ(NextToken(blanks, position, u' '), u"ab");
    EXPECT_EQ(position, 6);
    EXPECT_EQ(NextToken(blanks, position, u' '), u"cd");
    EXPECT_EQ(position, 10);
    EXPECT_EQ(NextToken(blanks, position, u' '), u"");
    EXPECT_EQ(position, 11);
}

TEST(HXStrings, CutToLastDelim)
{
    QString text = QStringLiteral("2017/3/16");
    // The part before the last delimiter is returned, the part after it stays in the text, and the
    // delimiter itself is dropped. Without a delimiter the whole text is taken.
    EXPECT_EQ(CutToLastDelim(text, u'/'), u"2017/3");
    EXPECT_EQ(text, u"16");
    QString plain = QStringLiteral("abc");
    EXPECT_EQ(CutToLastDelim(plain, u'/'), u"abc");
    EXPECT_TRUE(plain.isEmpty());
    QString empty;
    EXPECT_EQ(CutToLastDelim(empty, u'/'), u"");
}

TEST(HXStrings, ValueAfterKey)
{
    struct Case {
        const char *text, *key;
        char stop;
        const char *expected;
    };
    // The key is found as plain text, so "KEY" matches inside "XKEY" and gives 1, not 2. Either
    // "=" or ":" may stand between key and value. An empty key finds nothing.
    const Case cases[] = {
        {"KEY=VALUE;X", "KEY", ';', "VALUE"},
        {"A:1", "A", ';', "1"},             // to the end without a stop character
        {"XKEY=1;KEY=2", "KEY", ';', "1"},  // the first occurrence
        {"KEY=", "KEY", ';', ""},
        {"OTHER=1", "KEY", ';', ""},
        {"KEY=1", "", ';', ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValueAfterKey(QString::fromUtf8(c.text), QString::fromUtf8(c.key), QChar(c.stop)),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(HXStrings, ExpandEnvVars)
{
    // The environment belongs to the whole process, so the variable is removed again at the end of
    // the test. The second name is unset first in case the machine defines it.
    qputenv("QUENDAL_TEST_VAR", "abc");
    qunsetenv("QUENDAL_NO_SUCH_VAR");
    struct Case {
        const char *text, *expected;
    };
    // Unknown names keep their percent signs, and so do a single "%" and an empty pair "%%".
    const Case cases[] = {
        {"%QUENDAL_TEST_VAR%/x", "abc/x"},
        {"a%QUENDAL_TEST_VAR%b%QUENDAL_TEST_VAR%", "aabcbabc"},
        {"%QUENDAL_NO_SUCH_VAR%/x", "%QUENDAL_NO_SUCH_VAR%/x"},
        {"50%", "50%"},
        {"%%", "%%"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandEnvVars(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
    qunsetenv("QUENDAL_TEST_VAR");
}

// ---------------------------------------------------------------------------
// Numbers under the invariant and a decimal-comma user format

struct IntCase {
    const char *text;
    int expected;  // -999 stands for "the default"
};

TEST(HXStringsNumbers, StrToIntSafeRemovesTheUsersThousandsSeparator)
{
    constexpr int Default = -999;
    // "$" introduces a hexadecimal number: $1F is 16 + 15 = 31. Blanks around a number are
    // ignored, while a text of blanks alone gives the default.
    const IntCase invariant[] = {
        {"1,234", 1234},  {" 42 ", 42},  {"$1F", 31},      {"-7", -7},
        {"12x", Default}, {"", Default}, {"   ", Default}, {"1.234", Default},
    };
    // The point groups digits here, so "1.234" is 1234, and "1,234" fails because a decimal comma
    // is no part of an integer.
    const IntCase german[] = {
        {"1.234", 1234},
        {"-1.000.000", -1000000},
        {"1,234", Default},
        {"12x", Default},
    };
    {
        LocalFormatScope scope(USFormatSettings());
        for (const auto &c : invariant)
            EXPECT_EQ(StrToIntSafe(QString::fromUtf8(c.text), Default), c.expected) << "invariant " << c.text;
    }
    {
        LocalFormatScope scope(GermanFormatSettings());
        for (const auto &c : german)
            EXPECT_EQ(StrToIntSafe(QString::fromUtf8(c.text), Default), c.expected) << "german " << c.text;
    }
}

TEST(HXStringsNumbers, StrToIntCodeReportsFailure)
{
    LocalFormatScope scope(USFormatSettings());
    // Both start at 5, a value neither call may leave behind, so an output that isn't written
    // shows up.
    int value = 5, code = 5;
    StrToIntCode(QStringLiteral("x"), value, code);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(code, -1);
    StrToIntCode(QStringLiteral("12,345"), value, code);
    EXPECT_EQ(value, 12345);
    EXPECT_EQ(code, 0);
}

TEST(HXStringsNumbers, TryStrToFloatFmt)
{
    struct Case {
        const char *text;
        bool german;
        bool ok;
        double expected;
    };
    // A failure overwrites the value with -1.7e308, so the caller's earlier value is lost.
    // Thousands separators are removed without checking the groups of three, which is how "2,5"
    // becomes 25 in the invariant format.
    const Case cases[] = {
        {"1,234.5", false, true, 1234.5}, {"-0.25", false, true, -0.25},
        {"1.5e3", false, true, 1500},     {"", false, false, -1.7e308},
        {"abc", false, false, -1.7e308},  {"2,5", false, true, 25},  // "," is a thousands separator there
        {"1.234,5", true, true, 1234.5},  {"2,5", true, true, 2.5},
        {"1,5e3", true, true, 1500},      {"2,5x", true, false, -1.7e308},
    };
    const TFormatSettings german = GermanFormatSettings();
    for (const auto &c : cases) {
        double value = 0;
        EXPECT_EQ(TryStrToFloatFmt(QString::fromUtf8(c.text), value, c.german ? german : USFormatSettings()), c.ok)
            << c.text;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    }
    EXPECT_EQ(StrToFloatFmt(QStringLiteral("x"), USFormatSettings(), 7.5), 7.5);
    LocalFormatScope scope(german);
    EXPECT_EQ(StrToFloatLocal(QStringLiteral("3,25"), 0), 3.25);
    EXPECT_EQ(StrToFloatLocal(QStringLiteral("x"), 1.5), 1.5);
}

TEST(HXStringsNumbers, StrToPatternRecUsesTheUsersFormatWithoutDefaults)
{
    LocalFormatScope scope(GermanFormatSettings());
    // Parts are separated by "/". The second is a float and takes the decimal comma; the fourth
    // shows that the integers may be grouped, with "1.000" read as 1000.
    const Pattern_Rec read = StrToPatternRec(QStringLiteral("5/2,5/255/1.000/3"));
    EXPECT_TRUE(read == MakePatternRec(5, 2.5, 255, 1000, 3)) << qPrintable(read.AsString());
    const Pattern_Rec unranged = StrToPatternRec(QStringLiteral("1/50"));
    EXPECT_TRUE(unranged == MakePatternRec(1, 50, 0, 0, 0));
    const Pattern_Rec bad = StrToPatternRec(QStringLiteral("x"));
    // Missing integer parts become 0, but the missing float part becomes -1.7e308, the value a
    // failed float conversion gives. A caller must be ready for that number.
    EXPECT_TRUE(bad == MakePatternRec(0, -1.7e308, 0, 0, 0));
}

TEST(HXStringsNumbers, FloatToStrDecGroupsAndTrimsZeros)
{
    struct Case {
        double value;
        int decimals;
        const char *invariant, *german;
    };
    // Zeros at the end go, but one digit stays after the decimal separator: 12 with 3 decimals is
    // "12.000" and becomes "12.0". With 0 decimals there is no separator, and the zeros of "1,000"
    // must not be touched.
    const Case cases[] = {
        {1234.5, 3, "1,234.5", "1.234,5"},
        {12, 3, "12.0", "12,0"},
        {1234.5, 0, "1,235", "1.235"},
        {-1234567.126, 2, "-1,234,567.13", "-1.234.567,13"},
        {0.1, 1, "0.1", "0,1"},
        {100, 2, "100.0", "100,0"},  // zeros before the separator stay
        {1000, 0, "1,000", "1.000"},
    };
    const TFormatSettings german = GermanFormatSettings();
    for (const auto &c : cases) {
        EXPECT_EQ(FloatToStrDecFmt(c.value, c.decimals, USFormatSettings()), QString::fromUtf8(c.invariant))
            << c.value << " " << c.decimals;
        EXPECT_EQ(FloatToStrDecFmt(c.value, c.decimals, german), QString::fromUtf8(c.german))
            << c.value << " " << c.decimals;
    }
    LocalFormatScope scope(german);
    EXPECT_EQ(FloatToStrDec(1234.5, 2), u"1.234,5");
}

TEST(HXStringsNumbers, FloatToStrDecScientificFormKeepsItsExponent)
{
    const TFormatSettings &us = USFormatSettings();
    // With 19 decimals the result takes the scientific form. The exponents 10, 100 and -20 end in
    // zeros, so trimming zeros from the end of the text would change the value.
    for (double value : {1e10, 1.5, 1e100, -2.5e-20}) {
        const QString expected = Format(QStringLiteral("%.6e"), {value}, us);
        EXPECT_EQ(FloatToStrDecFmt(value, 19, us), expected);
    }
}

// ---------------------------------------------------------------------------
// Sample data lines

TEST(HXStrings, LocaliseLineInGermanFormat)
{
    LocalFormatScope scope(GermanFormatSettings());
    struct Case {
        const char *line, *expected;
    };
    // Words between blanks are converted one by one, and only when the whole word is a number or a
    // month-first date: "1/2/2003" becomes "02.01.2003", while "1.2.3" and "0.5,0.25" stay. Blanks
    // and tabs are kept. In a line with a separator tag only the first such separator after the
    // tag changes, so the numbers behind it stay as written.
    const Case cases[] = {
        {"12/31/2007 1,234.5 abc", "31.12.2007 1.234,5 abc"},
        {"  -1.5e3\t+2  ", "  -1,5e3\t+2  "},
        {"v1.2 1.2.3 - E 3.", "v1.2 1.2.3 - E 3,"},
        {"1/2/2003\t0.5 1,000,000 0.5,0.25", "02.01.2003\t0,5 1.000.000 0.5,0.25"},
        {"Separator <DECIMAL_SEPARATOR> is . and 1,5", "Separator <DECIMAL_SEPARATOR> is , and 1,5"},
        {"Group <THOUSANDS_SEPARATOR> , 1.5 1,000", "Group <THOUSANDS_SEPARATOR> . 1.5 1,000"},
        {"<DECIMAL_SEPARATOR> none", "<DECIMAL_SEPARATOR> none"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LocaliseLine(QString::fromUtf8(c.line)), QString::fromUtf8(c.expected)) << c.line;
}

// ---------------------------------------------------------------------------
// Dates and resources

TEST(HXStrings, StrToDateTimeLocal)
{
    LocalFormatScope scope(GermanFormatSettings());
    EXPECT_EQ(StrToDateTimeLocal(QStringLiteral("31.12.2007"), -1), EncodeDate(2007, 12, 31));
    EXPECT_EQ(StrToDateTimeLocal(QStringLiteral("garbage"), -1), -1);
}

TEST(HXStrings, LoadStringRes)
{
    // An unknown number gives an empty text rather than an error.
    EXPECT_EQ(LoadStringRes(-12345), u"");
    int buildDay = 0;
    ASSERT_TRUE(TryStrToInt(LoadStringRes(3000), buildDay));
    EXPECT_GT(buildDay, 42810);  // a day number after March 2017
    // Today is the upper limit, so the test depends on the clock of the machine: a clock set
    // before the build day makes it fail.
    EXPECT_LE(buildDay, int(Date()));
}

}  // namespace
