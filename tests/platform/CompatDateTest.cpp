/*
 * Pins down the date and time half of the compatibility layer, where a moment is one double: the
 * integer part counts days from 1899-12-30 and the fraction is the time of day. The first tests
 * compare encoding with literal numbers; later ones build their expected values through the same
 * encoders, so a failure there is best read after the early ones. Format settings are passed
 * explicitly wherever text is written or read, which keeps the results independent of the
 * machine's locale. Output variables are mostly seeded with an impossible value, so a refused
 * input can be shown to leave them alone.
 */
#include "platform/Compat.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace {

// Starts from the invariant settings, so everything not set here keeps its invariant value. The
// reading tests depend on that: "31.Dec.2007" needs the English month names together with the dot
// separator.
TFormatSettings dayMonthYear()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    s.DateSeparator = u'.';
    // The slash is a placeholder for DateSeparator, not a literal character, so with the dot set
    // above 4 March 2007 comes out as 04.03.2007.
    s.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    return s;
}

// Builds the expected values. Date and time go through ComposeDateTime because a plain sum is
// wrong before day 0: 1899-12-29 06:00 must be -1.25, while -1 + 0.25 gives -0.75, which reads as
// 18:00 on 1899-12-30.
TDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return ComposeDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, ms));
}

TEST(CompatDate, EncodeGivesDaysSince18991230)
{
    // The day numbers are literals, so nothing here leans on the code under test. 1900-03-01 is 61
    // because 1900-01-01 is 2 and 31 + 28 days follow; a February 29 in 1900 would make it 62. The
    // years 1 and 9999 are the ends of the accepted range.
    const std::tuple<int, int, int, double> cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 31, 1},    {1900, 1, 1, 2},     {1900, 3, 1, 61},   {1899, 12, 29, -1},
        {1800, 1, 1, -36522}, {2000, 2, 29, 36585}, {2024, 3, 5, 45356}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (auto [y, m, d, expected] : cases) {
        // Far below the lowest day number, -693593, so a call that returned true without writing
        // its result would fail the comparison.
        TDateTime value = -1e9;
        ASSERT_TRUE(TryEncodeDate(y, m, d, value)) << y << '-' << m << '-' << d;
        EXPECT_EQ(value, expected) << y << '-' << m << '-' << d;
        int yy = 0, mm = 0, dd = 0;
        DecodeDate(value, yy, mm, dd);
        EXPECT_EQ(std::make_tuple(yy, mm, dd), std::make_tuple(y, m, d));
    }
    // Half and quarter days are exact in binary, so these can be compared without a tolerance.
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
}

TEST(CompatDate, InvalidPartsAreRefused)
{
    // Nine refused calls share this variable and it must still be 7 after the last of them:
    // failure may not write to the output.
    TDateTime value = 7;
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, value));  // 1900 was no leap year
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, value));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, value));
    EXPECT_FALSE(TryEncodeDate(2024, 4, 31, value));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, value));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, value));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, value));
    EXPECT_EQ(value, 7);
    // The throwing forms apply the same limits but raise EConvertError, since they have no flag to
    // return.
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(-1, 0, 0, 0), EConvertError);
}

TEST(CompatDate, RoundTripsAreExactToTheMillisecond)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    // Picked for their positions: both ends of the year range, the last millisecond of a day, one
    // millisecond after day 0, and a time of day on a negative day number.
    const std::array<int, 7> stamps[] = {
        {2024, 3, 5, 23, 59, 59, 999}, {1899, 12, 30, 0, 0, 0, 1},      {1850, 6, 15, 13, 14, 15, 16},
        {1, 1, 1, 0, 0, 0, 0},         {9999, 12, 31, 23, 59, 59, 999}, {1970, 1, 1, 12, 0, 0, 500},
    };
    for (const auto &t : stamps) {
        const TDateTime value = at(t[0], t[1], t[2], t[3], t[4], t[5], t[6]);
        int y, mo, d, h, mi, s, ms;
        DecodeDate(value, y, mo, d);
        DecodeTime(value, h, mi, s, ms);
        // Near day 2958465 neighbouring doubles lie about 0.04 ms apart, so a stored .999 can sit
        // slightly under its true value. Decoding has to round to the nearest millisecond; cutting
        // off would yield 998.
        EXPECT_EQ((std::array<int, 7>{y, mo, d, h, mi, s, ms}), t) << value;
        TDateTime back = 0;
        // The pattern puts the year first although the invariant order is month, day, year. It
        // still reads back because a four-digit first number is taken as the year.
        ASSERT_TRUE(TryStrToDateTime(FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss.zzz"), value, inv), back, inv));
        // Compared as whole milliseconds, 86400000 to the day, so a difference in the last bits of
        // the double does not count.
        EXPECT_EQ(Round(back * 86400000.0), Round(value * 86400000.0));
        EXPECT_EQ(QDateTimeToDateTime(DateTimeToQDateTime(value)), value);
    }
}

TEST(CompatDate, NegativeValuesKeepTheDateAndTakeTheAbsoluteTime)
{
    // 1899-12-29 06:00 is -1.25: the date is the integer part, the time the fraction's size.
    EXPECT_EQ(at(1899, 12, 29, 6), -1.25);
    int y, mo, d, h, mi, s, ms;
    DecodeDate(-1.25, y, mo, d);
    DecodeTime(-1.25, h, mi, s, ms);
    EXPECT_EQ(std::make_tuple(y, mo, d, h, mi), std::make_tuple(1899, 12, 29, 6, 0));
    // The integer part of -0.5 is 0, so this is noon on 1899-12-30, the same moment as +0.5.
    // Values between -1 and 0 therefore name no day of their own.
    DecodeDate(-0.5, y, mo, d);
    DecodeTime(-0.5, h, mi, s, ms);
    EXPECT_EQ(std::make_tuple(y, mo, d, h), std::make_tuple(1899, 12, 30, 12));
    // A value a hair below midnight rounds to the next day, never to 24:00.
    DecodeDate(2.0 - 1e-10, y, mo, d);
    // 1e-10 of a day is under 0.01 ms. Date and time are decoded by separate calls, so both must
    // carry: if the time alone rounded up, the pair would read 1899-12-31 00:00, a day early.
    DecodeTime(2.0 - 1e-10, h, mi, s, ms);
    EXPECT_EQ(std::make_tuple(y, mo, d, h, mi, s, ms), std::make_tuple(1900, 1, 1, 0, 0, 0, 0));
    // Nothing sensible to decode: zeros, no crash.
    DecodeDate(std::nan(""), y, mo, d);
    // The variables still held 1900, 1, 1 from the call before, so the zeros show that they were
    // really written.
    EXPECT_EQ(std::make_tuple(y, mo, d), std::make_tuple(0, 0, 0));
    DecodeDate(1e300, y, mo, d);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(DayOfWeek(0), 7);  // 1899-12-30 was a Saturday
    EXPECT_EQ(DayOfWeek(at(2024, 3, 5)), 3);
    // Days count from 1 for Sunday to 7 for Saturday, so the day before day 0 is Friday, 6. A bare
    // C++ remainder would turn negative here.
    EXPECT_EQ(DayOfWeek(-1), 6);
}

TEST(CompatDate, FormatDateTimePatterns)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    // One-digit parts make padding visible, and hour 14 tells 24-hour output from 12-hour output.
    const TDateTime afternoon = at(2007, 3, 4, 14, 5, 6, 7);
    const TDateTime midnight = at(2007, 12, 31);
    // The number of repeated letters picks the form: d, dd, ddd and dddd are number, padded
    // number, short and long name, while ddddd and dddddd insert the short and long date formats.
    // An am/pm marker switches the hour to 12-hour form even when it stands behind it, so "hh:mm
    // ampm" gives 02:05 PM and needs a look ahead. "c" leaves out the time at midnight, and an
    // empty pattern acts like "c".
    const std::tuple<const char *, TDateTime, const char *> cases[] = {
        {"d/m/yy", afternoon, "4/3/07"},
        {"dd.mm.yyyy", afternoon, "04.03.2007"},
        {"ddd dddd mmm mmmm", afternoon, "Sun Sunday Mar March"},
        {"h:n:s.z", afternoon, "14:5:6.7"},
        {"hh:nn:ss.zzz", afternoon, "14:05:06.007"},
        {"hh:mm", afternoon, "14:05"},  // m after h is the minute
        {"h:mm am/pm", afternoon, "2:05 pm"},
        {"h:mm AM/PM", midnight, "12:00 AM"},
        {"h:mm a/p", afternoon, "2:05 p"},
        {"hh:mm ampm", afternoon, "02:05 PM"},
        {"hh 'h' nn \"at\" yyyy", afternoon, "14 h 05 at 2007"},
        {"ddddd", afternoon, "3/4/2007"},
        {"dddddd", afternoon, "Sunday, March 4, 2007"},
        {"t", afternoon, "2:05 PM"},
        {"tt", afternoon, "2:05:06 PM"},
        {"c", afternoon, "3/4/2007 2:05:06 PM"},
        {"c", midnight, "12/31/2007"},
        {"yyyy-mm-dd", at(1850, 1, 2), "1850-01-02"},
        {"", midnight, "12/31/2007"},
    };
    for (auto [pattern, value, expected] : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(pattern), value, inv).toStdString(), expected) << pattern;

    const TFormatSettings dmy = dayMonthYear();
    EXPECT_EQ(DateToStr(afternoon, dmy), QStringLiteral("04.03.2007"));
    EXPECT_EQ(TimeToStr(afternoon, dmy), QStringLiteral("14:05:06"));
    // Date and time are joined by one space; the midnight value in the next check gets the date
    // alone, as with "c".
    EXPECT_EQ(DateTimeToStr(afternoon, dmy), QStringLiteral("04.03.2007 14:05:06"));
    EXPECT_EQ(DateTimeToStr(midnight, dmy), QStringLiteral("31.12.2007"));
}

TEST(CompatDate, FormatsThatReferToThemselvesStop)
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.ShortDateFormat = QStringLiteral("ddddd");  // would recurse forever
    // "c" inserts ShortDateFormat, which here asks for ShortDateFormat again. Only a normal return
    // is required, so the resulting text is left open.
    EXPECT_NO_THROW(FormatDateTime(QStringLiteral("c"), at(2007, 1, 1, 1), s));
}

TEST(CompatDate, ReadingInTheOrderOfTheShortDateFormat)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    const TFormatSettings dmy = dayMonthYear();
    TFormatSettings ymd = inv;
    ymd.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    ymd.DateSeparator = u'-';
    // A date typed without a year, such as "12/31", is completed with the current one, so the
    // expected values must follow the clock.
    const int thisYear = QDate::currentDate().year();
    struct Case {
        const char *text;
        const TFormatSettings *settings;
        TDateTime expected;  // -1e9: no date
    };
    // The settings fix the order of the parts, and a number that does not fit its place is
    // refused, not swapped with its neighbour: "31/12/2007" fails under month-first settings. A
    // month name may replace the number, a closing separator is allowed, and the whole text must
    // be used up.
    const Case cases[] = {
        {"12/31/2007", &inv, at(2007, 12, 31)},
        {" 1/2/2007 ", &inv, at(2007, 1, 2)},
        {"31.12.2007", &dmy, at(2007, 12, 31)},
        {"1. 2. 2007", &dmy, at(2007, 2, 1)},
        {"31.12.2007.", &dmy, at(2007, 12, 31)},
        {"2007-12-31", &ymd, at(2007, 12, 31)},
        {"2007/12/31", &inv, at(2007, 12, 31)},  // a four-digit first number is the year
        {"2024-Mar-05", &ymd, at(2024, 3, 5)},
        {"31.Dec.2007", &dmy, at(2007, 12, 31)},
        {"31.december.2007", &dmy, at(2007, 12, 31)},
        {"Dec/31/2007", &inv, at(2007, 12, 31)},
        {"12/31", &inv, at(thisYear, 12, 31)},
        {"31.12", &dmy, at(thisYear, 12, 31)},
        {"0012/31/2007", &inv, -1e9},
        {"12/31/2007", &dmy, -1e9},  // month 31
        {"31/12/2007", &inv, -1e9},
        {"2/29/2023", &inv, -1e9},
        {"12-31-2007", &inv, -1e9},  // not the settings' separator
        {"12/31/2007 x", &inv, -1e9},
        {"12/31/2007 10:00", &inv, -1e9},  // a date alone
        {"", &inv, -1e9},
        {"12", &inv, -1e9},
        {"Foo/31/2007", &inv, -1e9},
        {"12/31/20071", &inv, -1e9},
    };
    for (const Case &c : cases) {
        TDateTime value = -1e9;
        const bool ok = TryStrToDate(QString::fromUtf8(c.text), value, *c.settings);
        EXPECT_EQ(ok, c.expected != -1e9) << c.text;
        // The seed equals the marker for "no date", so one comparison checks the value on success
        // and the untouched output on failure.
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(CompatDate, TwoDigitYearsFallInTheCenturyWindow)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    const int thisYear = QDate::currentDate().year();
    // In 2030, for example, the window would run from 1980 to 2079, so 79 would become 2079 and 80
    // would become 1980.
    const int base = thisYear - 50;  // the window starts 50 years back
    for (int yy : {0, 1, 49, 50, 51, 99}) {
        TDateTime value = 0;
        // Padded to two digits, so 1 is typed as "01".
        ASSERT_TRUE(TryStrToDate(QStringLiteral("6/15/%1").arg(yy, 2, 10, QLatin1Char('0')), value, inv));
        int y, m, d;
        DecodeDate(value, y, m, d);
        // With the last two digits kept and a window of exactly 100 years, these three checks
        // leave a single possible year.
        EXPECT_EQ(y % 100, yy);
        EXPECT_GE(y, base) << yy;
        EXPECT_LT(y, base + 100) << yy;
    }
    TDateTime value = 0;
    // The number of digits typed decides, not the value: "99" gets a century, "0099" does not.
    ASSERT_TRUE(TryStrToDate(QStringLiteral("6/15/0099"), value, inv));  // four digits are taken as written
    int y, m, d;
    DecodeDate(value, y, m, d);
    EXPECT_EQ(y, 99);
}

TEST(CompatDate, ReadingTimes)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    const TFormatSettings dmy = dayMonthYear();
    struct Case {
        const char *text;
        const TFormatSettings *settings;
        TDateTime expected;
    };
    // An expected -1 means refusal. With a marker the hour must be 1 to 12, and 12 counts as 0
    // before PM adds its twelve hours, so 12:00 AM is 0 and 12:00 PM is 0.5. Milliseconds follow
    // the settings' decimal separator, hence the comma in the day-month-year case.
    const Case cases[] = {
        {"10", &inv, EncodeTime(10, 0, 0, 0)},
        {"10:30", &inv, EncodeTime(10, 30, 0, 0)},
        {"10:30:15", &inv, EncodeTime(10, 30, 15, 0)},
        {"10:30:15.250", &inv, EncodeTime(10, 30, 15, 250)},
        {"10:30:15,250", &dmy, EncodeTime(10, 30, 15, 250)},
        {"2:05 PM", &inv, EncodeTime(14, 5, 0, 0)},
        {"2:05pm", &inv, EncodeTime(14, 5, 0, 0)},
        {"12:00 AM", &inv, 0},
        {"12:00 PM", &inv, 0.5},
        {"11:00 a", &inv, EncodeTime(11, 0, 0, 0)},
        {"PM 3:00", &inv, EncodeTime(15, 0, 0, 0)},
        {" 23:59:59 ", &inv, EncodeTime(23, 59, 59, 0)},
        {"24:00", &inv, -1},
        {"13:00 PM", &inv, -1},
        {"0:00 AM", &inv, -1},
        {"10:60", &inv, -1},
        {"10:", &inv, -1},
        {"10:30 x", &inv, -1},
        {"", &inv, -1},
    };
    for (const Case &c : cases) {
        TDateTime value = -1;
        EXPECT_EQ(TryStrToTime(QString::fromUtf8(c.text), value, *c.settings), c.expected != -1) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(CompatDate, ReadingDateAndTimeTogether)
{
    const TFormatSettings inv = TFormatSettings::Invariant();
    const TFormatSettings dmy = dayMonthYear();
    TDateTime value = 0;
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("12/31/2007 2:05:06 PM"), value, inv));
    EXPECT_EQ(value, at(2007, 12, 31, 14, 5, 6));
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("31.12.2007 14:05"), value, dmy));
    EXPECT_EQ(value, at(2007, 12, 31, 14, 5));
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("12/31/2007"), value, inv));
    EXPECT_EQ(value, at(2007, 12, 31));
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("14:05"), value, inv));  // a time alone
    EXPECT_EQ(value, EncodeTime(14, 5, 0, 0));
    // Reading must combine the parts as ComposeDateTime does: day -1 at 06:00 is -1.25.
    ASSERT_TRUE(TryStrToDateTime(QStringLiteral("12/29/1899 6:00"), value, inv));
    EXPECT_EQ(value, -1.25);
    // A bad time spoils the whole text; the valid date in front is not accepted by itself.
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("12/31/2007 25:00"), value, inv));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("12/31/2007 14:05 junk"), value, inv));

    // What DateTimeToStr writes reads back to the second, in both settings.
    for (const TFormatSettings *s : {&inv, &dmy}) {
        // An afternoon, a negative day number with one second on it, and a midnight, which is
        // written without a time and must read back from the date alone.
        for (TDateTime v : {at(2007, 12, 31, 14, 5, 6), at(1850, 1, 2, 0, 0, 1), at(2030, 6, 1)}) {
            TDateTime back = 0;
            ASSERT_TRUE(TryStrToDateTime(DateTimeToStr(v, *s), back, *s)) << DateTimeToStr(v, *s).toStdString();
            EXPECT_EQ(back, v) << DateTimeToStr(v, *s).toStdString();
        }
    }
}

TEST(CompatDate, SettingsFromALocale)
{
    const TFormatSettings us = TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.DecimalSeparator, u'.');
    EXPECT_EQ(us.ThousandSeparator, u',');
    EXPECT_EQ(us.DateSeparator, u'/');
    EXPECT_EQ(us.ShortDateFormat, QStringLiteral("m/d/yyyy"));  // Qt's two-digit year widened
    EXPECT_EQ(us.TimeAMString, QStringLiteral("AM"));
    EXPECT_EQ(us.LongMonthNames.value(0), QStringLiteral("January"));
    EXPECT_EQ(us.ShortDayNames.value(0), QStringLiteral("Sun"));

    const TFormatSettings de = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.DecimalSeparator, u',');
    EXPECT_EQ(de.ThousandSeparator, u'.');
    EXPECT_EQ(de.DateSeparator, u'.');
    EXPECT_EQ(de.ListSeparator, u';');
    // Stored with slashes although German dates use dots; the dot comes from DateSeparator when
    // the text is written, as the 31.12.2007 check below shows.
    EXPECT_EQ(de.ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(de.LongTimeFormat, QStringLiteral("hh:nn:ss"));
    // The names start with Sunday in the German settings too, in step with DayOfWeek, where Sunday
    // is 1.
    EXPECT_EQ(de.LongDayNames.value(0), QStringLiteral("Sonntag"));
    const TDateTime v = at(2007, 12, 31, 14, 5, 6);
    EXPECT_EQ(DateTimeToStr(v, de), QStringLiteral("31.12.2007 14:05:06"));
    EXPECT_EQ(Format("%.*n", {1, 1234.5}, de), QStringLiteral("1.234,5"));
    EXPECT_EQ(Format("%m", {-12.5}, de), QStringLiteral("-12,50 €"));

    // A 12-hour locale reads back what it writes; so does one whose am/pm comes first.
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Korean, QLocale::SouthKorea),
          QLocale(QLocale::Finnish, QLocale::Finland), QLocale(QLocale::Arabic, QLocale::Egypt)}) {
        const TFormatSettings s = TFormatSettings::FromLocale(locale);
        const QString text = DateTimeToStr(v, s);
        TDateTime back = 0;
        // The hour is 14, so a 12-hour locale whose marker was lost in writing or reading would
        // come back as 2:05:06 and fail the next check.
        EXPECT_TRUE(TryStrToDateTime(text, back, s)) << locale.name().toStdString() << ": " << text.toStdString();
        EXPECT_EQ(back, v) << locale.name().toStdString() << ": " << text.toStdString();
    }
    const TFormatSettings ko = TFormatSettings::FromLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    // The blank before the 2 shows that something, the marker, stands in front of the time, and
    // that the hour is neither 14 nor 02.
    EXPECT_TRUE(TimeToStr(v, ko).contains(QStringLiteral(" 2:05:06"))) << TimeToStr(v, ko).toStdString();
}

TEST(CompatDate, NowAndQDateTime)
{
    const QDateTime moment(QDate(2021, 7, 8), QTime(9, 10, 11, 12));
    const TDateTime value = QDateTimeToDateTime(moment);
    EXPECT_EQ(value, at(2021, 7, 8, 9, 10, 11, 12));
    EXPECT_EQ(DateTimeToQDateTime(value), moment);
    // An invalid QDateTime becomes 0, which is also the value of 1899-12-30 00:00, so the two
    // cannot be told apart afterwards.
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0);
    EXPECT_FALSE(DateTimeToQDateTime(1e300).isValid());
    const TDateTime now = Now();
    // The clock is read twice, so the two readings may differ by up to one second, 1/86400 of a
    // day.
    EXPECT_NEAR(now, QDateTimeToDateTime(QDateTime::currentDateTime()), 1.0 / 86400);
    EXPECT_EQ(Date(), std::trunc(now));
}

}  // namespace

// QtDatePattern translates a settings pattern for Qt, where upper-case M is the month and
// lower-case m the minute. An m therefore becomes M unless it follows an hour, n becomes m, AMPM
// becomes AP, and the slash is replaced by the separator itself. Dashes and quoted text pass
// through.
TEST(CompatDateTest, QtDatePatternsGiveTheTextOfTheSettingsPatterns)
{
    TFormatSettings settings = TFormatSettings::Invariant();
    settings.DateSeparator = u'.';
    const struct {
        const char *pattern;
        const char *qt;
    } cases[] = {
        {"dd/mm/yyyy", "dd.MM.yyyy"}, {"M/d/yy", "M.d.yy"},           {"yyyy-mm-dd", "yyyy-MM-dd"},
        {"d mmm yyyy", "d MMM yyyy"}, {"h:nn:ss AMPM", "h:mm:ss AP"}, {"hh:nn 'Uhr'", "hh:mm 'Uhr'"},
        {"hh:mm", "hh:mm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtDatePattern(QString::fromLatin1(c.pattern), settings), QString::fromLatin1(c.qt)) << c.pattern;
}
