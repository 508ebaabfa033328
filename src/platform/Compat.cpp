/*
 * Provides Delphi-style run-time routines on top of Qt: rounding, text comparison, number and date
 * formatting and parsing, TDateTime arithmetic and colour conversion. TFormatSettings carries the
 * separators, patterns and names, and is either invariant or built from a QLocale whose Qt
 * patterns are translated to Delphi letters. Floating-point output goes through DecimalForm, which
 * rounds once before a formatter lays out the digits; Format dispatches each conversion letter to
 * a renderer. Dates are split into parts by splitDateTime, written by DateTimeWriter and read back
 * by DateTimeReader. The Try functions report failure by their result, while their counterparts
 * raise EConvertError.
 */
#include "platform/Compat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Computes number * numerator / denominator with a 64-bit product, so the multiplication cannot
// overflow. MulDiv(5, 3, 2) is 7.5 and gives 8; MulDiv(-5, 3, 2) gives -8.
int MulDiv(int number, int numerator, int denominator)
{
    // -1 reports both a zero divisor and a result outside 32 bits, so a caller cannot tell either
    // from a true result of -1.
    if (denominator == 0)
        return -1;
    const int64_t product = int64_t(number) * int64_t(numerator);
    // Rounding works on magnitudes and the sign is put back afterwards; the casts to 64 bits come
    // before the negation so that the smallest int can be negated too.
    const int64_t magnitudeProduct = product < 0 ? -product : product;
    const int64_t magnitudeDenominator = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
    // Half away from zero: add half the divisor to the magnitude before dividing.
    int64_t quotient = (magnitudeProduct + magnitudeDenominator / 2) / magnitudeDenominator;
    const bool negative = (product < 0) != (denominator < 0);
    if (negative)
        quotient = -quotient;
    if (quotient > std::numeric_limits<int32_t>::max() || quotient < std::numeric_limits<int32_t>::min())
        return -1;
    return int(quotient);
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. As in the three functions below, the
// result must fit into 64 bits, because converting a NaN or a larger value has no defined result.
int64_t Round(double value)
{
    return int64_t(std::nearbyint(value));  // default rounding mode: ties to even
}

// Drops the fraction toward zero, so -1.5 gives -1 where Floor gives -2.
int64_t Trunc(double value)
{
    return int64_t(std::trunc(value));
}

int64_t Ceil(double value)
{
    return int64_t(std::ceil(value));
}

int64_t Floor(double value)
{
    return int64_t(std::floor(value));
}

// ---------------------------------------------------------------------------
// Text comparison
// ---------------------------------------------------------------------------

namespace {
// Changes only a to z, whatever the locale; accented and non-Latin letters pass through unchanged.
// Format letters and the text comparisons rely on this.
char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}
char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
}  // namespace

// Compares UTF-16 units after raising ASCII letters to upper case. Only the sign of the result has
// a meaning: "abc" against "ABD" gives 'C' - 'D', which is negative.
int CompareText(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = asciiUpper(a.at(i).unicode());
        const int cb = asciiUpper(b.at(i).unicode());
        if (ca != cb)
            return ca - cb;
    }
    // All common characters are equal here, so the shorter text sorts first and equal lengths give
    // 0.
    return int(a.size() - b.size());
}

bool SameText(const QString &a, const QString &b)
{
    // Texts of different length cannot match, so the size test spares the character loop.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

// Like CompareText but with case kept: "a" sorts after "B" here (97 against 66), while CompareText
// puts it before (65 against 66).
int CompareStr(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = a.at(i).unicode();
        const int cb = b.at(i).unicode();
        if (ca != cb)
            return ca - cb;
    }
    return int(a.size() - b.size());
}

// Raises ASCII letters only, so the length never changes and "ä" stays as it is.
QString UpperCase(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = QChar(asciiUpper(c.unicode()));
    return result;
}

// ---------------------------------------------------------------------------
// Format settings
// ---------------------------------------------------------------------------

TFormatSettings TFormatSettings::Invariant()
{
    return TFormatSettings{};  // the member defaults are the invariant format
}

namespace {

// Delphi's money layouts, indexed by CurrencyFormat and NegCurrFormat: '$' stands
// for the symbol and '1' for the amount.
constexpr std::array<std::u16string_view, 4> kCurrencyLayouts = {u"$1", u"1$", u"$ 1", u"1 $"};
// The position is the NegCurrFormat value, so the order must not change: 1 is "-$1", 8 is "-1 $"
// and 15 is "(1 $)".
constexpr std::array<std::u16string_view, 16> kNegativeCurrencyLayouts = {u"($1)", u"-$1",  u"$-1",   u"$1-",
                                                                          u"(1$)", u"-1$",  u"1-$",   u"1$-",
                                                                          u"-1 $", u"-$ 1", u"1 $-",  u"$ 1-",
                                                                          u"$ -1", u"1- $", u"($ 1)", u"(1 $)"};

// Finds the index of a layout by exact comparison; a layout the table does not hold gives the
// caller's fallback.
template <size_t N>
int layoutIndex(const std::array<std::u16string_view, N> &layouts, const QString &layout, int fallback)
{
    for (size_t i = 0; i < N; ++i)
        if (QStringView(layouts[i]) == layout)
            return int(i);
    return fallback;
}

// Qt's currency text of +1 or -1 reduced to a layout: the symbol becomes '$', any
// kind of blank ' ', a minus sign '-', direction marks disappear.
QString currencyLayout(const QString &text, const QString &symbol)
{
    // The symbol is replaced before the character scan, because it may have several characters,
    // blanks or marks of its own that the scan would alter. A text such as "-1 €" with a no-break
    // space ends up as "-1 $", index 8 of the negative layouts.
    QString layout = text;
    if (!symbol.isEmpty())
        layout.replace(symbol, QStringLiteral("$"));
    QString result;
    for (QChar c : std::as_const(layout)) {
        // Invisible direction marks would otherwise make the text differ from every layout in the
        // tables.
        if (c.category() == QChar::Other_Format)
            continue;
        // No-break and narrow blanks count as the plain blank the layouts use; the typographic
        // minus U+2212 likewise becomes '-'.
        if (c.isSpace())
            result += u' ';
        else if (c == QChar(0x2212))
            result += u'-';
        else
            result += c;
    }
    return result;
}

// The letters that delphiPattern treats as fields; other letters in a Qt pattern are literal text
// there.
bool isQtPatternLetter(QChar c)
{
    return QStringView(u"dMyhHmszaApPt").contains(c);
}

// The separator between the fields of a Qt date or time pattern: the first
// character that is neither a pattern letter nor quoted; a blank only when there
// is nothing else.
QChar patternSeparator(const QString &pattern, QChar fallback)
{
    // Examples: "dd.MM.yyyy" gives '.', "d. M. yyyy" also gives '.' because the blank is only
    // remembered, and "d MMMM yyyy" gives the blank.
    bool quoted = false;
    bool sawBlank = false;
    bool sawField = false;
    for (QChar c : pattern) {
        // A doubled quote flips the state twice, so it needs no case of its own.
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c.isLetter()) {
            sawField = true;
            continue;
        }
        // Characters before the first field do not separate anything and are skipped.
        if (!sawField || c.category() == QChar::Other_Format)  // direction marks
            continue;
        if (c.isSpace())
            sawBlank = true;
        else
            return c;
    }
    // The fallback applies when no separating character at all was found, for instance in an empty
    // pattern.
    return sawBlank ? QChar(u' ') : fallback;
}

// Wraps literal text in the quote character it does not contain, since the pattern reader has no
// escape inside quotes. The text de becomes "de" in double quotes.
void appendQuotedLiteral(QString &out, const QString &literal)
{
    if (literal.isEmpty())
        return;
    const QChar quote = literal.contains(u'"') ? QChar(u'\'') : QChar(u'"');
    QString text = literal;
    // This removes something only when the text holds both kinds of quote: it is then wrapped in
    // single quotes and loses its own single quotes.
    text.remove(quote);
    out += quote + text + quote;
}

// A Qt date/time pattern in the Delphi letters. The date separator becomes '/' and
// the time separator ':' (they stand for the settings' separators); other letters
// and separator characters are quoted so they stay literal.
QString delphiPattern(const QString &qt, QChar dateSeparator, QChar timeSeparator, bool fourDigitYears)
{
    // Walks the pattern in runs of equal characters. "dd.MM.yy" with '.' as date separator and
    // fourDigitYears becomes "dd/mm/yyyy"; "HH:mm" with ':' as time separator becomes "hh:nn".
    QString out;
    QString literal;  // plain text collected until the next field or separator
    // Literal text is gathered from several places and quoted once. It must be flushed before
    // anything else is appended, or the output would lose its order.
    const auto flushLiteral = [&] {
        appendQuotedLiteral(out, literal);
        literal.clear();
    };
    const qsizetype n = qt.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = qt.at(i);
        if (c == u'\'') {  // quoted text; '' is a quote character
            ++i;
            // Two quotes outside quoted text stand for one quote character and open nothing.
            if (i < n && qt.at(i) == u'\'') {
                literal += u'\'';
                ++i;
                continue;
            }
            // Quoted text without a closing quote runs to the end of the pattern.
            while (i < n) {
                if (qt.at(i) == u'\'') {
                    // Inside quotes a doubled quote is one character of the text, and the quoted
                    // part goes on.
                    if (i + 1 < n && qt.at(i + 1) == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += qt.at(i++);
            }
            continue;
        }
        // The comparison is exact, so 'M' and 'm' form separate runs; in Qt they mean month and
        // minute.
        qsizetype run = 1;
        while (i + run < n && qt.at(i + run) == c)
            ++run;
        if (!isQtPatternLetter(c)) {
            // A null separator means the caller wants no mapping; the character is then handled by
            // the branches below. The long date uses this to keep its punctuation literal.
            if (!dateSeparator.isNull() && c == dateSeparator) {
                flushLiteral();
                out += QString(run, u'/');
            } else if (!timeSeparator.isNull() && c == timeSeparator) {
                flushLiteral();
                out += QString(run, u':');
            } else if (c.isLetter() || c == u'/' || c == u':' || c == u'"') {
                literal += QString(run, c);  // would mean something in a Delphi pattern
            } else {
                // Blanks, dots, commas and the like have no meaning in a Delphi pattern and go out
                // unquoted.
                flushLiteral();
                out += QString(run, c);
            }
            i += run;
            continue;
        }
        flushLiteral();
        const int count = int(run);
        switch (c.unicode()) {
        // Capped at four, because five or more d's would ask the writer for a whole settings
        // pattern instead of the day.
        case u'd':
            out += QString(std::min(count, 4), u'd');
            break;
        // Month and minute trade letters: Qt's 'M' becomes 'm', and Qt's 'm' becomes 'n' below.
        case u'M':
            out += QString(std::min(count, 4), u'm');
            break;
        // Two digits survive only if the caller allows them; "y" and "yyyy" always become four.
        case u'y':
            out += (count == 2 && !fourDigitYears) ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        // Both hour letters become 'h'. Whether the hour counts to 12 or 24 depends on an am/pm
        // marker elsewhere in the Delphi pattern, which DateTimeWriter looks for.
        case u'h':
        case u'H':
            out += QString(std::min(count, 2), u'h');
            break;
        case u'm':
            out += QString(std::min(count, 2), u'n');
            break;
        case u's':
            out += QString(std::min(count, 2), u's');
            break;
        case u'z':
            out += count >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
            break;
        case u'a':
        case u'A':  // "AP", "ap", "A", "a"
            // The P of "AP" is consumed here and the A by the common step at the end, so run is
            // set back to 1. A single A gives the same marker.
            if (i + 1 < n && (qt.at(i + 1) == u'p' || qt.at(i + 1) == u'P'))
                ++i;
            out += QStringLiteral("ampm");
            run = 1;
            break;
        case u'p':
        case u'P':
            literal += QString(run, c);
            break;  // a lone P is plain text
        case u't':  // time zone: not part of a TDateTime; drop it and the blank before it
            while (out.endsWith(u' '))
                out.chop(1);
            break;
        }
        i += run;
    }
    // Text after the last field is still waiting at this point.
    flushLiteral();
    // Dropping a time zone can leave a blank at either end.
    return out.trimmed();
}

// The long time is the short time with seconds after the minutes, the form times
// have always had; Qt's own long forms add time zones and, in some locales,
// words between the fields. Empty when the short form has no minutes.
QString withSeconds(const QString &shortTime)
{
    // "hh:nn" becomes "hh:nn:ss" and "h:nn ampm" becomes "h:nn:ss ampm"; a pattern that already
    // contains an s is returned as it is.
    if (shortTime.contains(u's', Qt::CaseInsensitive))
        return shortTime;
    const qsizetype minutes = shortTime.indexOf(u'n', 0, Qt::CaseInsensitive);
    if (minutes < 0)
        return QString();
    // Steps over the whole run of n, so the seconds are not inserted between the two letters of
    // "nn".
    qsizetype end = minutes;
    while (end < shortTime.size() && (shortTime.at(end) == u'n' || shortTime.at(end) == u'N'))
        ++end;
    QString result = shortTime;
    // The ':' stands for the settings' time separator, so a locale that writes 12.30 gets
    // 12.30.45.
    result.insert(end, QStringLiteral(":ss"));
    return result;
}

// Lists months from January and days from Sunday. Qt numbers Monday 1 to Sunday 7, so the day
// entries ask for 7, 1, 2 up to 6.
QStringList localeNames(const QLocale &locale, int count, QLocale::FormatType type, bool days)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names += days ? locale.dayName(i == 1 ? 7 : i - 1, type) : locale.monthName(i, type);
    return names;
}

}  // namespace

// Builds the settings in dependency order: the separators come first because the pattern
// translation needs them, and the long time is derived from the finished short time. Members not
// assigned here keep their defaults.
TFormatSettings TFormatSettings::FromLocale(const QLocale &locale)
{
    TFormatSettings s;
    const QString decimal = locale.decimalPoint();
    // The settings store one character each, so only the first of a longer separator text is kept.
    s.DecimalSeparator = decimal.isEmpty() ? QChar(u'.') : decimal.at(0);
    const QString group = locale.groupSeparator();
    // A null character means that the locale does not group, and fixedText then writes no groups.
    s.ThousandSeparator = group.isEmpty() ? QChar() : group.at(0);
    // Qt has no list separator; where ',' is the decimal separator lists use ';'.
    s.ListSeparator = s.DecimalSeparator == u',' ? QChar(u';') : QChar(u',');

    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    s.DateSeparator = patternSeparator(shortDate, u'/');
    s.TimeSeparator = patternSeparator(shortTime, u':');
    // Short dates always get four-digit years, whatever the locale's own short form does.
    s.ShortDateFormat = delphiPattern(shortDate, s.DateSeparator, QChar(), true);
    // Null separators keep the punctuation of the long date as it stands, so it does not turn into
    // '/'.
    s.LongDateFormat = delphiPattern(locale.dateFormat(QLocale::LongFormat), QChar(), QChar(), false);
    s.ShortTimeFormat = delphiPattern(shortTime, QChar(), s.TimeSeparator, false);
    s.LongTimeFormat = withSeconds(s.ShortTimeFormat);
    // Reached when the short time has no minutes field for the seconds to follow.
    if (s.LongTimeFormat.isEmpty())
        s.LongTimeFormat = delphiPattern(locale.timeFormat(QLocale::LongFormat), QChar(), s.TimeSeparator, false);
    s.TimeAMString = locale.amText();
    s.TimePMString = locale.pmText();

    s.ShortMonthNames = localeNames(locale, 12, QLocale::ShortFormat, false);
    s.LongMonthNames = localeNames(locale, 12, QLocale::LongFormat, false);
    s.ShortDayNames = localeNames(locale, 7, QLocale::ShortFormat, true);
    s.LongDayNames = localeNames(locale, 7, QLocale::LongFormat, true);

    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    // Without a symbol of its own the locale leaves the default currency text in place.
    if (!symbol.isEmpty())
        s.CurrencyString = symbol;
    // The layout is found by formatting 1 and comparing its shape: "1 €" reduces to "1 $", index
    // 3. A text that fits no layout gives index 0.
    s.CurrencyFormat =
        layoutIndex(kCurrencyLayouts, currencyLayout(locale.toCurrencyString(qlonglong(1), symbol), symbol), 0);
    const QString negative = currencyLayout(locale.toCurrencyString(qlonglong(-1), symbol), symbol);
    // An unknown negative form falls back to a minus in front of the positive layout: "1 $" leads
    // to "-1 $", index 8. All four positive layouts have such an entry, so the inner fallback of 1
    // is only a backstop.
    s.NegCurrFormat =
        layoutIndex(kNegativeCurrencyLayouts, negative,
                    layoutIndex(kNegativeCurrencyLayouts,
                                QStringLiteral("-") + QStringView(kCurrencyLayouts[s.CurrencyFormat]).toString(), 1));
    return s;
}

// ---------------------------------------------------------------------------
// Floating-point text
// ---------------------------------------------------------------------------

namespace {

// A double as decimal digits: value = 0.d1d2d3... x 10^exponent, so the decimal
// point sits after `exponent` digits.
struct DecimalForm {
    // NaN and Infinite leave digits empty, so callers must test the kind before they use the
    // digits.
    enum class Kind { Number, NaN, Infinite };
    Kind kind = Kind::Number;
    bool negative = false;
    // 123.45 is digits "12345" with exponent 3; 0.00123 is digits "123" with exponent -2.
    int exponent = 0;
    std::string digits;  // significant digits without trailing zeros; empty for zero

    // NaN and infinity have no digits either, hence the test of the kind.
    bool isZero() const { return kind == Kind::Number && digits.empty(); }
};

// A double never needs more significant digits than this to be told apart.
constexpr int kDoubleDigits = 17;
// Enough digits to show any double exactly (the longest needs 767).
constexpr int kExactDigits = 780;
// Digits that settle the rounding to at most kDoubleDigits digits: the working
// digits are themselves rounded, but a tail of "4999..." is still below a half
// and "5...x..." with any x non-zero still above it. Only a tail of "5000..." can
// hide either; then the exact digits decide.
constexpr int kWorkingDigits = 24;

// The leading significant digits of a positive finite value, rounded to `count`,
// and the decimal exponent in DecimalForm's sense.
std::string scientificDigits(double magnitude, int count, int &exponent)
{
    // Room for kExactDigits digits plus the point, the 'e', the sign and the exponent.
    std::array<char, kExactDigits + 16> buffer;
    // Scientific form has one digit before the point, so count - 1 decimals give count digits.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, count - 1);
    std::string digits;
    digits.reserve(size_t(count));
    const char *p = buffer.data();
    for (; p != result.ptr && *p != 'e'; ++p)
        if (*p != '.')
            digits.push_back(*p);
    int power = 0;
    // from_chars does not accept a leading '+', so it is stepped over; a '-' is read as part of
    // the number.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, power);
    // to_chars puts the point after the first digit, DecimalForm before it, hence one more:
    // 1.2345e+02 becomes 0.12345 with exponent 3.
    exponent = power + 1;
    return digits;
}

// Rounds digits to `count` (0 or more) significant digits, halves away from zero;
// a carry out of the first digit raises the exponent.
void roundDigits(std::string &digits, int &exponent, int count)
{
    // Looks at the first dropped digit, so digits must hold more than count characters.
    const bool up = digits[size_t(count)] >= '5';
    digits.resize(size_t(count));
    if (!up)
        return;
    // Nines turn to zero while the carry moves left: "996" cut to two digits becomes "00", then
    // "100" with the exponent raised by one.
    int i = count - 1;
    for (; i >= 0 && digits[size_t(i)] == '9'; --i)
        digits[size_t(i)] = '0';
    if (i >= 0) {
        ++digits[size_t(i)];
    } else {
        // Also reached with count 0: 0.7 rounded to no decimals has no digit left and becomes "1"
        // with exponent 1, which is 1.
        digits.insert(digits.begin(), '1');
        ++exponent;
    }
}

// The value rounded to at most `precision` significant digits and at most
// `decimals` digits after the decimal point, halves away from zero (as the
// program's numbers have always been written; printf would round 0.125 to 0.12).
DecimalForm toDecimal(double value, int precision, int decimals)
{
    // Steps: take the special values out, get the working digits, work out how many to keep, round
    // once, then strip zeros. Rounding only once matters, since rounding a rounded number can turn
    // a value just below a half upward.
    DecimalForm form;
    if (std::isnan(value)) {
        form.kind = DecimalForm::Kind::NaN;
        return form;
    }
    form.negative = std::signbit(value);
    if (std::isinf(value)) {
        form.kind = DecimalForm::Kind::Infinite;
        return form;
    }
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        // Negative zero loses its sign, so "-0" is never written.
        form.negative = false;
        return form;
    }
    // At most 17 digits are kept, which leaves the index used for the rounding digit below inside
    // the 24 working digits.
    precision = std::clamp(precision, 1, kDoubleDigits);
    // 10000 decimals act as "no limit", because then the precision alone decides, even for the
    // smallest doubles.
    decimals = std::clamp(decimals, 0, 10000);
    int exponent = 0;
    std::string digits = scientificDigits(magnitude, kWorkingDigits, exponent);
    // The number of digits to keep, counted from the first significant one. 123.456 with two
    // decimals has exponent 3, so 3 + 2 = 5 digits stay and the result is 123.46.
    int count = std::min(precision, exponent + decimals);
    // 0.125 with two decimals keeps two digits, finds '5' followed by zeros and asks again with
    // all digits; it is an exact half and becomes 0.13.
    if (count >= 0 && digits[size_t(count)] == '5' &&
        digits.find_first_not_of('0', size_t(count) + 1) == std::string::npos) {
        // Looks like an exact half: only the exact digits can tell (see kWorkingDigits).
        digits = scientificDigits(magnitude, kExactDigits, exponent);
        // The second call sets the exponent anew, so the count that depends on it is taken again.
        count = std::min(precision, exponent + decimals);
    }
    // The value is less than a tenth of the last decimal shown: 0.004 with one decimal has
    // exponent -2 and count -1.
    if (count < 0) {  // rounds to zero
        form.negative = false;
        return form;
    }
    roundDigits(digits, exponent, count);
    // Later code counts digits to decide on decimals, so trailing zeros must go; digitAt supplies
    // them again where a fixed width is wanted.
    const size_t last = digits.find_last_not_of('0');
    digits.resize(last == std::string::npos ? 0 : last + 1);
    // Everything was rounded away, as with -0.001 at two decimals. Clearing the sign gives "0.00"
    // and not "-0.00".
    if (digits.empty()) {
        form.negative = false;
        return form;
    }
    form.exponent = exponent;
    form.digits = std::move(digits);
    return form;
}

void appendDigits(QString &out, std::string_view digits)
{
    out += QLatin1StringView(digits.data(), qsizetype(digits.size()));
}

// Positions outside the stored digits read as '0'. Negative indexes are the zeros between the
// point and the first digit, indexes past the end the stripped trailing zeros.
char digitAt(const DecimalForm &form, int index)
{
    return index >= 0 && size_t(index) < form.digits.size() ? form.digits[size_t(index)] : '0';
}

// "E" + sign + at least minDigits exponent digits.
void appendExponent(QString &out, int power, int minDigits, bool plusSign)
{
    // Power 5 with three digits and plusSign gives "E+005"; without plusSign and padding it gives
    // "E5". The padding never shortens a longer exponent.
    out += u'E';
    if (power < 0)
        out += u'-';
    else if (plusSign)
        out += u'+';
    const std::string digits = std::to_string(std::abs(power));
    for (int i = int(digits.size()); i < minDigits; ++i)
        out += u'0';
    appendDigits(out, digits);
}

// The unsigned fixed-point text: integer part (grouped by `thousands` unless it is
// null), then `decimals` digits after the separator.
QString fixedText(const DecimalForm &form, int decimals, const TFormatSettings &s, bool grouped)
{
    // Writes the magnitude only; the callers add the sign, because a money layout may put it
    // anywhere.
    QString out;
    // Values below 1 still show one zero before the separator.
    const int integerDigits = std::max(form.exponent, 1);
    out.reserve(integerDigits + integerDigits / 3 + decimals + 2);
    const bool useGroups = grouped && !s.ThousandSeparator.isNull();
    for (int i = 0; i < integerDigits; ++i) {
        // A separator goes in wherever the number of digits still to come is a multiple of three:
        // 1234567 gets one before the 2 and one before the 5.
        if (useGroups && i > 0 && (integerDigits - i) % 3 == 0)
            out += s.ThousandSeparator;
        out += QLatin1Char(form.exponent > 0 ? digitAt(form, i) : '0');
    }
    if (decimals > 0) {
        out += s.DecimalSeparator;
        // Decimal i is digit exponent + i. For 0.05 (digits "5", exponent -1) index -1 gives '0'
        // and index 0 gives '5'.
        for (int i = 0; i < decimals; ++i)
            out += QLatin1Char(digitAt(form, form.exponent + i));
    }
    return out;
}

// A NaN is written without a sign; infinity keeps its own.
QString specialText(const DecimalForm &form)
{
    if (form.kind == DecimalForm::Kind::NaN)
        return QStringLiteral("NAN");
    return form.negative ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Writes the shortest form within the precision: plain when the magnitude allows it, otherwise
// scientific. Here digits is the least number of exponent digits, not of decimals.
QString generalText(double value, int precision, int digits, const TFormatSettings &s)
{
    precision = std::clamp(precision, 1, 18);
    const DecimalForm form = toDecimal(value, precision, 10000);
    if (form.kind != DecimalForm::Kind::Number)
        return specialText(form);
    if (form.isZero())
        return QStringLiteral("0");
    QString out;
    if (form.negative)
        out += u'-';
    // With precision 15, 0.0001 (exponent -3) is written plainly but 0.00001 becomes "1E-5"; 1E15
    // has 16 integer digits and becomes "1E15".
    if (form.exponent > precision || form.exponent < -3) {
        out += QLatin1Char(form.digits[0]);
        if (form.digits.size() > 1) {
            out += s.DecimalSeparator;
            appendDigits(out, std::string_view(form.digits).substr(1));
        }
        appendExponent(out, form.exponent - 1, std::clamp(digits, 0, 4), false);
        return out;
    }
    // As many decimals as there are digits after the point, none for whole numbers: 1200 is "12"
    // with exponent 4, which gives -2 and is raised to 0.
    out += fixedText(form, std::max(0, int(form.digits.size()) - form.exponent), s, false);
    return out;
}

// Shows exactly as many mantissa digits as the precision asks for, zeros included: 1234.5 with
// precision 6 and 3 exponent digits gives "1.23450E+003".
QString exponentText(double value, int precision, int digits, const TFormatSettings &s)
{
    precision = std::clamp(precision, 1, 18);
    const DecimalForm form = toDecimal(value, precision, 10000);
    if (form.kind != DecimalForm::Kind::Number)
        return specialText(form);
    QString out;
    if (form.negative)
        out += u'-';
    out += QLatin1Char(digitAt(form, 0));
    if (precision > 1) {
        out += s.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += QLatin1Char(digitAt(form, i));
    }
    // Zero has no meaningful exponent in DecimalForm, so 0 is written for it.
    appendExponent(out, form.isZero() ? 0 : form.exponent - 1, std::clamp(digits, 0, 4), true);
    return out;
}

// ffFixed, ffNumber and ffCurrency share the rounding and the fall-back to the
// general form for values whose integer part has more digits than the precision.
QString fixedFamilyText(double value, int precision, int digits, const TFormatSettings &s, bool grouped, bool money)
{
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    const DecimalForm form = toDecimal(value, precision, digits);
    if (form.kind != DecimalForm::Kind::Number)
        return specialText(form);
    // The integer part would need digits the precision does not provide. 12345 with precision 3 is
    // therefore written as "1.23E4", not padded with zeros.
    if (form.exponent > precision)
        return generalText(value, precision, 0, s);
    const QString amount = fixedText(form, digits, s, grouped);
    if (!money)
        return form.negative ? QStringLiteral("-") + amount : amount;
    // The clamps keep settings with an unexpected layout number inside the tables.
    const std::u16string_view layout = form.negative
                                           ? kNegativeCurrencyLayouts[size_t(std::clamp(s.NegCurrFormat, 0, 15))]
                                           : kCurrencyLayouts[size_t(std::clamp(s.CurrencyFormat, 0, 3))];
    QString out;
    // The layout supplies the sign, parentheses and blanks. With layout 8, "-1 $", an amount of
    // 1,234.50 and the symbol € become "-1,234.50 €".
    for (char16_t c : layout) {
        if (c == u'$')
            out += s.CurrencyString;
        else if (c == u'1')
            out += amount;
        else
            out += QChar(c);
    }
    return out;
}

// This and the next two functions only fix the grouping and money switches, so that all five forms
// share the signature the formatter table needs.
QString fixedFormText(double value, int precision, int digits, const TFormatSettings &s)
{
    return fixedFamilyText(value, precision, digits, s, false, false);
}

QString numberFormText(double value, int precision, int digits, const TFormatSettings &s)
{
    return fixedFamilyText(value, precision, digits, s, true, false);
}

QString currencyFormText(double value, int precision, int digits, const TFormatSettings &s)
{
    return fixedFamilyText(value, precision, digits, s, true, true);
}

using FloatFormatter = QString (*)(double value, int precision, int digits, const TFormatSettings &s);

// Indexed by TFloatFormat.
constexpr std::array<FloatFormatter, 5> kFloatFormatters = {generalText, exponentText, fixedFormText, numberFormText,
                                                            currencyFormText};

// Built on first use and kept for the rest of the program, so the reference may be held. A local
// static does not depend on the order in which files are initialised.
const TFormatSettings &invariantSettings()
{
    static const TFormatSettings settings = TFormatSettings::Invariant();  // immutable
    return settings;
}

}  // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings &settings)
{
    const auto index = size_t(format);
    // A format value past the table falls back to the general form.
    if (index >= kFloatFormatters.size())
        return generalText(value, precision, digits, settings);
    return kFloatFormatters[index](value, precision, digits, settings);
}

QString FloatToStr(double value, const TFormatSettings &settings)
{
    // Fifteen digits hide the binary noise of a double: 0.1 + 0.2 shows as "0.3". Text written
    // this way need not read back as exactly the same value.
    return generalText(value, 15, 0, settings);
}

// Uses the invariant settings, so the text does not change with the user's locale.
QString FloatToStr(double value)
{
    return FloatToStr(value, invariantSettings());
}

// ---------------------------------------------------------------------------
// Format
// ---------------------------------------------------------------------------

namespace {

// Writes a number in the given base with at least minDigits digits, padded with zeros; 0 or a
// negative minDigits asks for no padding.
QString unsignedText(unsigned long long value, int base, int minDigits)
{
    // The longest text is the 20 decimal digits of the largest 64-bit number.
    std::array<char, 24> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, base);
    QString out;
    const auto length = qsizetype(result.ptr - buffer.data());
    if (minDigits > length)
        out.fill(u'0', minDigits - length);
    // to_chars writes lower-case hexadecimal digits, which are raised here.
    for (const char *p = buffer.data(); p != result.ptr; ++p)
        out += QLatin1Char(base == 16 ? char(std::toupper(static_cast<unsigned char>(*p))) : *p);
    return out;
}

// The bit pattern shown by %u, %x and IntToHex: a negative value that fits 32 bits
// as its 32-bit pattern (Integer arguments), others as 64 bits.
unsigned long long unsignedPattern(long long value)
{
    // -1 becomes FFFFFFFF, while -5000000000 needs all 64 bits. A 64-bit argument of small
    // negative value is therefore also shown with 32 bits.
    if (value < 0 && value >= std::numeric_limits<int32_t>::min())
        return uint32_t(int32_t(value));
    return static_cast<unsigned long long>(value);
}

// What convert has read between '%' and the letter, as far as a renderer needs it; the width is
// applied by convert itself.
struct Conversion {
    int precision = -1;  // -1: none given
    // Points to the settings of the running Formatter and is not owned.
    const TFormatSettings *settings = nullptr;
};

using ConversionRenderer = std::optional<QString> (*)(const FormatArg &arg, const Conversion &c);

// Both kinds keep their value in intValue; for UInt it is the bit pattern, which the renderers
// turn back into an unsigned number.
bool isInteger(const FormatArg &arg)
{
    return arg.kind() == FormatArg::Kind::Int || arg.kind() == FormatArg::Kind::UInt;
}

// For the renderers, nullopt means that the argument has the wrong kind for the letter, which
// Formatter turns into an EConvertError.
std::optional<QString> renderDecimal(const FormatArg &arg, const Conversion &c)
{
    if (!isInteger(arg))
        return std::nullopt;
    const long long value = arg.intValue();
    const bool negative = arg.kind() == FormatArg::Kind::Int && value < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // does not fit a signed one.
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // The precision is the least number of digits and does not count the sign: "%.3d" with -5
    // gives "-005".
    const QString digits = unsignedText(magnitude, 10, c.precision);
    return negative ? QStringLiteral("-") + digits : digits;
}

unsigned long long unsignedArg(const FormatArg &arg)
{
    // Unsigned arguments keep all 64 bits; only signed ones go through the 32-bit rule of
    // unsignedPattern.
    return arg.kind() == FormatArg::Kind::UInt ? static_cast<unsigned long long>(arg.intValue())
                                               : unsignedPattern(arg.intValue());
}

std::optional<QString> renderUnsigned(const FormatArg &arg, const Conversion &c)
{
    if (!isInteger(arg))
        return std::nullopt;
    return unsignedText(unsignedArg(arg), 10, c.precision);
}

std::optional<QString> renderHex(const FormatArg &arg, const Conversion &c)
{
    if (!isInteger(arg))
        return std::nullopt;
    return unsignedText(unsignedArg(arg), 16, c.precision);
}

std::optional<QString> renderPointer(const FormatArg &arg, const Conversion &)
{
    if (arg.kind() != FormatArg::Kind::Pointer)
        return std::nullopt;
    // Pointers always show 16 digits, and a precision in the format has no effect.
    return unsignedText(static_cast<unsigned long long>(arg.intValue()), 16, 16);
}

std::optional<QString> renderText(const FormatArg &arg, const Conversion &c)
{
    if (arg.kind() != FormatArg::Kind::Text)
        return std::nullopt;
    // For text the precision is a maximum: "%.3s" with "abcdef" gives "abc". Without one, -1
    // leaves the text whole.
    if (c.precision >= 0 && c.precision < arg.textValue().size())
        return arg.textValue().left(c.precision);
    return arg.textValue();
}

// Float conversions: which float form, and how the precision maps to it. e and g
// take the precision as significant digits (default 15) and show at least three
// exponent digits; f, n and m take it as decimals with all 18 digits available.
template <TFloatFormat Form>
std::optional<QString> renderFloat(const FormatArg &arg, const Conversion &c)
{
    if (arg.kind() != FormatArg::Kind::Float)
        return std::nullopt;
    const bool givenPrecision = c.precision >= 0;
    // Capped at the 18 digits the formatters accept; when none was given it stays -1 and is not
    // used.
    const int precision = std::min(c.precision, 18);
    if constexpr (Form == TFloatFormat::ffExponent || Form == TFloatFormat::ffGeneral) {
        // "%.0e" still needs one significant digit, hence the lower bound of 1.
        return FloatToStrF(arg.floatValue(), Form, givenPrecision ? std::max(precision, 1) : 15, 3, *c.settings);
    } else {
        // Money takes its default decimals from the settings, the other two forms use 2.
        const int fallback = Form == TFloatFormat::ffCurrency ? c.settings->CurrencyDecimals : 2;
        return FloatToStrF(arg.floatValue(), Form, 18, givenPrecision ? precision : fallback, *c.settings);
    }
}

// One row of the dispatch table: a conversion letter and the function that renders it. A new
// letter needs only a new row.
struct ConversionType {
    char16_t letter;  // upper case
    ConversionRenderer render;
};

constexpr std::array<ConversionType, 10> kConversionTypes = {{
    {u'D', renderDecimal},
    {u'U', renderUnsigned},
    {u'X', renderHex},
    {u'P', renderPointer},
    {u'S', renderText},
    {u'E', renderFloat<TFloatFormat::ffExponent>},
    {u'F', renderFloat<TFloatFormat::ffFixed>},
    {u'G', renderFloat<TFloatFormat::ffGeneral>},
    {u'N', renderFloat<TFloatFormat::ffNumber>},
    {u'M', renderFloat<TFloatFormat::ffCurrency>},
}};

// Accepts either case of a letter; null means that the letter is no conversion.
ConversionRenderer rendererFor(QChar letter)
{
    const char16_t upper = asciiUpper(letter.unicode());
    for (const ConversionType &type : kConversionTypes)
        if (type.letter == upper)
            return type.render;
    return nullptr;
}

// Walks one format text, taking arguments in order (or from an index).
class Formatter {
public:
    // Keeps references to the format and the settings and only a view of the arguments, so the
    // object must not outlive the call that supplied them. Format creates and runs it in one
    // expression.
    Formatter(const QString &format, std::initializer_list<FormatArg> args, const TFormatSettings &settings)
        : m_format(format), m_args(args), m_settings(settings)
    {
    }

    // Copies plain text up to each '%' and leaves the rest of the conversion to convert, which
    // moves m_pos past the letter.
    QString run()
    {
        QString out;
        out.reserve(m_format.size() + 16);
        const qsizetype n = m_format.size();
        while (m_pos < n) {
            const qsizetype percent = m_format.indexOf(u'%', m_pos);
            if (percent < 0) {
                out += QStringView(m_format).mid(m_pos);
                break;
            }
            out += QStringView(m_format).mid(m_pos, percent - m_pos);
            m_pos = percent + 1;
            // "%%" writes a single percent sign and takes no argument.
            if (m_pos < n && m_format.at(m_pos) == u'%') {
                out += u'%';
                ++m_pos;
                continue;
            }
            convert(out);
        }
        return out;
    }

private:
    [[noreturn]] void fail() const
    {
        throw EConvertError(QStringLiteral("Format '") + m_format +
                            QStringLiteral("' invalid or incompatible with argument"));
    }

    // At the end of the format this gives a null character, which matches no digit or sign, so the
    // callers need no bounds test of their own.
    QChar peek() const { return m_pos < m_format.size() ? m_format.at(m_pos) : QChar(); }

    // The bounds test also covers an index set by the format, such as "%9:s" with two arguments.
    const FormatArg &nextArg()
    {
        if (m_next >= m_args.size())
            fail();
        return m_args.begin()[m_next++];
    }

    // Digits, or '*' for the next argument (which must be an integer).
    std::optional<long long> readNumber()
    {
        if (peek() == u'*') {
            ++m_pos;
            const FormatArg &arg = nextArg();
            if (!isInteger(arg))
                fail();
            // The value comes from the argument and may be negative; each use in convert handles
            // that case itself.
            return arg.intValue();
        }
        if (peek().unicode() < u'0' || peek().unicode() > u'9')
            return std::nullopt;
        long long value = 0;
        while (peek().unicode() >= u'0' && peek().unicode() <= u'9') {
            // Long digit runs stop growing at 2^31, so the arithmetic cannot overflow however long
            // the number is.
            value = std::min(value * 10 + (peek().unicode() - u'0'), 1LL << 31);
            ++m_pos;
        }
        return value;
    }

    // Reads one conversion of the form [index:][-][width][.precision]letter, with m_pos just after
    // the '%'. Order matters, as each '*' takes the next argument before the value itself is
    // taken.
    void convert(QString &out)
    {
        std::optional<long long> number = readNumber();
        // The first number may be an index or a width; only the colon after it tells. Without one
        // it stays in number and is used as the width.
        if (number && peek() == u':') {  // argument index
            if (*number < 0)
                fail();
            // Later conversions go on from here: "%1:s %s" uses arguments 1 and 2, counted from
            // zero.
            m_next = size_t(*number);
            ++m_pos;
            number.reset();
        }
        bool left = false;
        // Skipped when a width has already been read, so a '-' is accepted only in front of the
        // width.
        if (!number) {
            if (peek() == u'-') {
                left = true;
                ++m_pos;
            }
            number = readNumber();
        }
        const long long width = number.value_or(0);
        Conversion conversion;
        conversion.settings = &m_settings;
        if (peek() == u'.') {
            ++m_pos;
            // A point with no digits after it means precision 0, not "none given".
            const long long precision = readNumber().value_or(0);
            // A negative precision from '*' becomes -1, which the renderers read as none given.
            conversion.precision = int(std::clamp(precision, -1LL, 1LL << 30));
        }
        // The format ended before a conversion letter.
        if (m_pos >= m_format.size())
            fail();
        const ConversionRenderer render = rendererFor(m_format.at(m_pos++));
        if (!render)
            fail();
        // The value is taken last, so "%*.*f" uses three arguments: width, precision, number.
        const std::optional<QString> text = render(nextArg(), conversion);
        if (!text)
            fail();
        // The width is a minimum; longer text is not cut, and a negative width from '*' gives no
        // padding.
        const qsizetype padding = qsizetype(std::max(0LL, width - text->size()));
        if (padding > 0 && !left)
            out += QString(padding, u' ');
        out += *text;
        if (padding > 0 && left)
            out += QString(padding, u' ');
    }

    const QString &m_format;
    std::initializer_list<FormatArg> m_args;
    const TFormatSettings &m_settings;
    qsizetype m_pos = 0;
    // The next argument to use, counted from zero. An index in the format moves it, and each
    // argument taken, those for '*' included, advances it.
    size_t m_next = 0;
};

}  // namespace

QString Format(const QString &format, std::initializer_list<FormatArg> args, const TFormatSettings &settings)
{
    return Formatter(format, args, settings).run();
}

QString Format(const QString &format, std::initializer_list<FormatArg> args)
{
    return Format(format, args, invariantSettings());
}

// ---------------------------------------------------------------------------
// Integers as text and back
// ---------------------------------------------------------------------------

QString IntToStr(long long value)
{
    // The sign is split off and the magnitude formed without sign, so that the smallest 64-bit
    // number comes out right.
    const bool negative = value < 0;
    const QString digits =
        unsignedText(negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value),
                     10, 0);
    return negative ? QStringLiteral("-") + digits : digits;
}

QString IntToHex(long long value, int digits)
{
    // digits is a minimum: 255 with 4 gives "00FF", and -1 with 4 gives "FFFFFFFF".
    return unsignedText(unsignedPattern(value), 16, digits);
}

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    // 99 lies above both bases in use, so a character that is no digit fails the final test in the
    // same way as a digit too large for the base.
    int value = 99;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

// Leading blanks, sign, decimal digits or '$'/'0x' hexadecimal, nothing after.
// Decimal values must lie in [-(maxPositive+1), maxPositive]; hexadecimal ones may
// use every bit up to hexBits and wrap into the signed type.
bool parseInteger(const QString &text, long long maxPositive, int hexBits, long long &value)
{
    // Reads in a fixed order: blanks, sign, prefix, digits. The sign comes before the prefix, so
    // "-$10" is -16, and a blank at the end makes the text invalid.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    int base = 10;
    if (i < n && text.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    // Nothing follows the sign or prefix, as in "", "-" or "$".
    if (i >= n)
        return false;
    // A negative decimal may reach one further, so "-2147483648" is accepted for 32 bits. The
    // 64-bit case is separate because shifting a 64-bit number by 64 is undefined.
    const unsigned long long limit = base == 16 ? (hexBits == 64 ? ~0ULL : (1ULL << hexBits) - 1)
                                                : static_cast<unsigned long long>(maxPositive) + (negative ? 1 : 0);
    unsigned long long magnitude = 0;
    for (; i < n; ++i) {
        const int digit = digitValue(text.at(i), base);
        if (digit < 0)
            return false;
        // Tests before multiplying whether magnitude * base + digit would pass the limit, so the
        // product itself cannot wrap.
        if (magnitude > (limit - unsigned(digit)) / unsigned(base))
            return false;
        magnitude = magnitude * unsigned(base) + unsigned(digit);
    }
    // Negation is done without sign and wraps by definition, which also covers the smallest value.
    unsigned long long pattern = negative ? 0ULL - magnitude : magnitude;
    if (hexBits == 32) {  // wrap into 32 bits, then widen with the sign
        // "$FFFFFFFF" becomes -1 in this way. Decimal values were limited above and come through
        // unchanged.
        value = int32_t(uint32_t(pattern));
        return true;
    }
    value = static_cast<long long>(pattern);
    return true;
}

}  // namespace

// value is written only on success, so a caller may preset it.
bool TryStrToInt64(const QString &text, long long &value)
{
    long long result = 0;
    if (!parseInteger(text, std::numeric_limits<long long>::max(), 64, result))
        return false;
    value = result;
    return true;
}

// Passes the 32-bit limits to parseInteger, which makes the narrowing below exact.
bool TryStrToInt(const QString &text, int &value)
{
    long long result = 0;
    if (!parseInteger(text, std::numeric_limits<int>::max(), 32, result))
        return false;
    value = int(result);
    return true;
}

// Raises EConvertError quoting the text; StrToIntDef returns the caller's default instead.
int StrToInt(const QString &text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value"));
    return value;
}

int StrToIntDef(const QString &text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

// ---------------------------------------------------------------------------
// Floats from text
// ---------------------------------------------------------------------------

bool TryStrToFloat(const QString &text, double &value, const TFormatSettings &settings)
{
    // Copies the text into a C-style number and checks the form on the way: with ',' as decimal
    // separator, " +1,5E+3 " becomes "1.5e3". Blanks are allowed at both ends, thousands
    // separators nowhere.
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    while (n > i && text.at(n - 1).isSpace())
        --n;
    // Rebuilt in the C form for from_chars: [-]digits[.digits][e[-]digits].
    std::string c;
    c.reserve(size_t(n - i) + 2);
    // from_chars takes no leading '+', so only a '-' is copied.
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        if (text.at(i) == u'-')
            c.push_back('-');
        ++i;
    }
    // Accepts ASCII digits only, and is false past the end, so the loops can use it as their sole
    // condition.
    const auto isDigit = [&](qsizetype k) {
        return k < n && text.at(k).unicode() >= u'0' && text.at(k).unicode() <= u'9';
    };
    // Counts digits on both sides of the separator: ",5" and "5," pass, a lone separator does not.
    int mantissaDigits = 0;
    int leadingPower = 0;  // decimal exponent of the first non-zero digit, without the 'e' part
    bool seenNonZero = false;
    int integerDigits = 0;
    for (; isDigit(i); ++i, ++mantissaDigits) {
        c.push_back(char(text.at(i).unicode()));
        // Leading zeros do not count, so that "007" has one integer digit and leading power 0.
        if (seenNonZero || text.at(i) != u'0') {
            seenNonZero = true;
            ++integerDigits;
        }
    }
    // "123" starts at 10^2. Without a non-zero integer digit this is -1, and the loop below sets
    // the true position.
    leadingPower = integerDigits - 1;
    if (i < n && text.at(i) == settings.DecimalSeparator) {
        c.push_back('.');
        ++i;
        // position is the power of ten of the current decimal: in "0,005" the 5 stands at -3.
        for (int position = -1; isDigit(i); ++i, ++mantissaDigits, --position) {
            c.push_back(char(text.at(i).unicode()));
            if (!seenNonZero && text.at(i) != u'0') {
                seenNonZero = true;
                leadingPower = position;
            }
        }
    }
    if (mantissaDigits == 0)
        return false;
    long long power = 0;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        c.push_back('e');
        ++i;
        bool negativePower = false;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
            negativePower = text.at(i) == u'-';
            if (negativePower)
                c.push_back('-');
            ++i;
        }
        // An 'e' must be followed by at least one digit.
        if (!isDigit(i))
            return false;
        for (; isDigit(i); ++i) {
            c.push_back(char(text.at(i).unicode()));
            // Capped far beyond the double range, so a very long exponent cannot overflow while
            // its direction is kept.
            power = std::min(power * 10 + (text.at(i).unicode() - u'0'), 1LL << 40);
        }
        if (negativePower)
            power = -power;
    }
    // Something other than the number is left in the text.
    if (i != n)
        return false;
    double result = 0.0;
    const auto parsed = std::from_chars(c.data(), c.data() + c.size(), result);
    // from_chars reports too large and too small alike, so the power of the first non-zero digit
    // decides: "1e-400" gives 0 - 400 and becomes zero, "1e400" fails.
    if (parsed.ec == std::errc::result_out_of_range) {
        if (!seenNonZero || leadingPower + power < 0) {  // too small: becomes zero
            // The sign is kept, so a tiny negative number becomes negative zero.
            value = c.front() == '-' ? -0.0 : 0.0;
            return true;
        }
        return false;  // beyond the double range
    }
    if (parsed.ec != std::errc() || parsed.ptr != c.data() + c.size())
        return false;
    value = result;
    return true;
}

// Raises EConvertError with the text as given; StrToFloatDef answers with the default instead.
double StrToFloat(const QString &text, const TFormatSettings &settings)
{
    double value = 0.0;
    if (!TryStrToFloat(text, value, settings))
        throw EConvertError(QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value"));
    return value;
}

double StrToFloatDef(const QString &text, double defaultValue, const TFormatSettings &settings)
{
    double value = 0.0;
    return TryStrToFloat(text, value, settings) ? value : defaultValue;
}

// ---------------------------------------------------------------------------
// TDateTime
// ---------------------------------------------------------------------------

namespace {

// A TDateTime counts days, so this converts between its fraction and milliseconds.
constexpr long long kMSecsPerDay = 86400000;
// Day numbers of 0001-01-01 and 9999-12-31.
constexpr long long kFirstDay = -693593;
constexpr long long kLastDay = 2958465;

// Days since 1899-12-30 of a proleptic Gregorian date (any year).
long long daysFromCivil(long long year, int month, int day)
{
    // The year is taken to start in March, which puts the leap day at its end; January and
    // February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Groups of 400 years all have the same length. The adjustment makes the division round down
    // for negative years too.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 is the number of days in 400 years. 1900-01-01 gives 4 * 146097 + 109513 - 719468 +
    // 25569 = 2.
    return era * 146097 + dayOfEra - 719468 +
           25569;  // 719468: 0000-03-01 to 1970-01-01; 25569: 1899-12-30 to 1970-01-01
}

// The inverse of daysFromCivil, going through the same March-based year; day 2 gives 1900-01-01
// again.
void civilFromDays(long long days, int &year, int &month, int &day)
{
    const long long z = days - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    // Takes out the leap days passed so far before dividing by 365, so the last day of a leap year
    // does not count as the next year.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // The month counted from March as 0; values 10 and 11 are January and February, which the last
    // line moves into the following civil year.
    const long long mp = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// 2000 is a leap year, 1900 is not.
bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// month must be 1 to 12, as it indexes the table.
int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[size_t(month - 1)];
}

// A TDateTime taken apart, after rounding to the millisecond.
struct DateTimeParts {
    // When false, the date and time fields stay zero, and the writer then has no month or day name
    // to show.
    bool valid = false;  // inside the years 1..9999
    long long dayNumber = 0;
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// Splits the date and time for all decoding and writing. 1.75 is 1899-12-31 18:00; -1.25 is
// 1899-12-29 06:00, since the fraction counts forward within the day even for negative values.
DateTimeParts splitDateTime(TDateTime value)
{
    DateTimeParts parts;
    // Rejects NaN, infinity and huge values before the multiplication, so that Round gets a number
    // that fits.
    if (!std::isfinite(value) || std::fabs(value) > double(kLastDay + 2))
        return parts;
    // Rounding the whole value first lets 23:59:59.9999 carry into the next day and removes the
    // small errors of the day fraction.
    const long long total = Round(value * double(kMSecsPerDay));
    parts.dayNumber = total / kMSecsPerDay;  // toward zero: the date of a negative value is its integer part
    // The absolute value makes the time of day positive on both sides of day 0.
    long long ms = std::llabs(total) % kMSecsPerDay;
    if (parts.dayNumber < kFirstDay || parts.dayNumber > kLastDay)
        return parts;
    parts.valid = true;
    civilFromDays(parts.dayNumber, parts.year, parts.month, parts.day);
    parts.msec = int(ms % 1000);
    ms /= 1000;
    parts.second = int(ms % 60);
    ms /= 60;
    parts.minute = int(ms % 60);
    parts.hour = int(ms / 60);
    return parts;
}

}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    // The month is tested before daysInMonth is called, which needs it in range. result is left
    // alone on failure.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    result = TDateTime(daysFromCivil(year, month, day));
    return true;
}

// Raises EConvertError for a date that does not exist, such as 30 February.
TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return result;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result)
{
    // Accepts neither 24:00 nor a leap second of 60.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // Adds up milliseconds as an integer and divides once: 18:00 is 64800000 / 86400000 = 0.75.
    result = TDateTime(((hour * 60LL + minute) * 60 + second) * 1000 + msec) / TDateTime(kMSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, msec, result))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return result;
}

// A value outside the years 1 to 9999 gives zero for all three, which no real date does.
void DecodeDate(TDateTime value, int &year, int &month, int &day)
{
    const DateTimeParts parts = splitDateTime(value);
    year = parts.year;
    month = parts.month;
    day = parts.day;
}

// For a value that cannot be split the result is 00:00, the same as midnight; only DecodeDate
// shows the difference.
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &msec)
{
    const DateTimeParts parts = splitDateTime(value);
    hour = parts.hour;
    minute = parts.minute;
    second = parts.second;
    msec = parts.msec;
}

// Returns 1 for Sunday to 7 for Saturday. Day 0 gives 13 % 7 + 1 = 7, and day 2, 1900-01-01, gives
// 15 % 7 + 1 = 2, a Monday. The added 7 keeps days before 1899-12-30 positive.
int DayOfWeek(TDateTime value)
{
    const DateTimeParts parts = splitDateTime(value);
    // Day 0 (1899-12-30) was a Saturday.
    return int(((parts.dayNumber % 7) + 7 + 6) % 7) + 1;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    // The time moves away from zero to match splitDateTime: day -1 at 06:00 is -1 - 0.25 = -1.25,
    // while adding would give -0.75, which reads as day 0 at 18:00.
    return date < 0 ? date - time : date + time;
}

// Uses the date and time fields as they stand, without a time zone conversion. An invalid value or
// a year outside 1 to 9999 gives 0.
TDateTime QDateTimeToDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return 0;
    TDateTime date = 0;
    TDateTime time = 0;
    const QDate d = value.date();
    const QTime t = value.time();
    if (!TryEncodeDate(d.year(), d.month(), d.day(), date))
        return 0;
    // The result need not be checked, since the fields of a QTime lie in the accepted ranges.
    TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), time);
    return ComposeDateTime(date, time);
}

// Gives a local QDateTime, or an invalid one when the value has no date in the years 1 to 9999.
QDateTime DateTimeToQDateTime(TDateTime value)
{
    const DateTimeParts parts = splitDateTime(value);
    if (!parts.valid)
        return QDateTime();
    return QDateTime(QDate(parts.year, parts.month, parts.day),
                     QTime(parts.hour, parts.minute, parts.second, parts.msec));
}

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime Date()
{
    // Cuts the time of day off, leaving today at midnight.
    return TDateTime(Trunc(Now()));
}

// ---------------------------------------------------------------------------
// Date and time as text
// ---------------------------------------------------------------------------

namespace {

// Takes the name from the settings, then from the fallback list when the settings' list is too
// short; an index outside both, such as -1, gives an empty text.
QString nameAt(const QStringList &names, const QStringList &fallback, int index)
{
    if (index >= 0 && index < names.size())
        return names.at(index);
    return index >= 0 && index < fallback.size() ? fallback.at(index) : QString();
}

void appendNumber(QString &out, int value, int minDigits)
{
    out += unsignedText(static_cast<unsigned long long>(std::max(value, 0)), 10, minDigits);
}

// True when `text` at `pos` starts with `word`, ignoring ASCII case.
bool startsWithNoCase(QStringView text, qsizetype pos, QStringView word)
{
    // An empty word never matches, so an empty marker cannot be taken as found.
    return !word.isEmpty() && pos + word.size() <= text.size() &&
           CompareText(text.mid(pos, word.size()).toString(), word.toString()) == 0;
}

// Writes one TDateTime by a Delphi pattern. The value is split once in the constructor, and append
// adds to m_out, calling itself for letters that stand for a whole settings pattern.
class DateTimeWriter {
public:
    DateTimeWriter(TDateTime value, const TFormatSettings &settings)
        : m_parts(splitDateTime(value)), m_settings(settings)
    {
    }

    void append(QStringView format, int depth)
    {
        // Settings patterns may refer to each other ("c" holds the short date);
        // two levels are all a sound pattern needs.
        if (depth > 2)
            return;
        const qsizetype n = format.size();
        // The previous field letter in this pattern, kept so that an 'm' after an hour can be read
        // as minutes.
        char16_t lastToken = 0;
        qsizetype i = 0;
        while (i < n) {
            const QChar c = format.at(i);
            char16_t token = asciiUpper(c.unicode());
            const bool letter = token >= u'A' && token <= u'Z';
            if (letter) {
                // "hh:mm" means minutes and "dd/mm" the month. Only the letter directly before
                // counts, so the second m run in "hh:mm mm" is a month again.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            qsizetype count = 1;
            // Only letters form runs, and only in the same case; quotes and separators are handled
            // one at a time.
            if (letter)
                while (i + count < n && format.at(i + count) == c)
                    ++count;
            const qsizetype next = i + count;
            switch (token) {
            case u'Y':
                // One or two letters give the last two digits of the year, three or more give four
                // digits.
                if (count <= 2)
                    appendNumber(m_out, m_parts.year % 100, 2);
                else
                    appendNumber(m_out, m_parts.year, 4);
                break;
            case u'M':
                if (count <= 2)
                    appendNumber(m_out, m_parts.month, int(count));
                else
                    m_out += monthName(count == 3);
                break;
            case u'D':
                // The number of d's selects the form: 1 or 2 the day number, 3 the short name, 4
                // the long name, 5 the short date pattern, 6 or more the long date pattern.
                if (count <= 2)
                    appendNumber(m_out, m_parts.day, int(count));
                else if (count <= 4)
                    m_out += dayName(count == 3);
                else
                    append(count == 5 ? m_settings.ShortDateFormat : m_settings.LongDateFormat, depth + 1);
                break;
            case u'H':
                // On a 12-hour clock (hour + 11) % 12 + 1 maps 0 to 12, 12 to 12 and 13 to 1.
                appendNumber(m_out, twelveHour(format, i, next) ? (m_parts.hour + 11) % 12 + 1 : m_parts.hour,
                             int(std::min<qsizetype>(count, 2)));
                break;
            case u'N':
                appendNumber(m_out, m_parts.minute, int(std::min<qsizetype>(count, 2)));
                break;
            case u'S':
                appendNumber(m_out, m_parts.second, int(std::min<qsizetype>(count, 2)));
                break;
            case u'Z':
                // The count is only the padding: 7 ms is "7" with z and "007" with zzz.
                appendNumber(m_out, m_parts.msec, int(std::min<qsizetype>(count, 3)));
                break;
            case u'T':
                append(count == 1 ? m_settings.ShortTimeFormat : m_settings.LongTimeFormat, depth + 1);
                break;
            case u'C':
                append(m_settings.ShortDateFormat, depth + 1);
                // Midnight counts as "no time", so "c" writes the date alone.
                if (m_parts.hour || m_parts.minute || m_parts.second || m_parts.msec) {
                    m_out += u' ';
                    append(m_settings.LongTimeFormat, depth + 1);
                }
                break;
            case u'A':
                // The marker's length depends on its form, so the number of characters used comes
                // from appendAmPm and the common step at the end is skipped.
                i += appendAmPm(format, i);
                continue;
            case u'/':
                // A settings object without a separator writes nothing here.
                if (!m_settings.DateSeparator.isNull())
                    m_out += m_settings.DateSeparator;
                break;
            case u':':
                if (!m_settings.TimeSeparator.isNull())
                    m_out += m_settings.TimeSeparator;
                break;
            case u'\'':
            case u'"': {
                // Quoted text is copied without its quotes and ends at the same kind of quote, so
                // the other kind may appear inside. A missing end takes the rest of the pattern.
                qsizetype close = format.indexOf(c, i + 1);
                if (close < 0)
                    close = n;
                m_out += format.mid(i + 1, close - i - 1);
                i = std::min(close + 1, n);
                continue;
            }
            default:
                // Anything else, letters without a meaning included, is copied as it stands.
                m_out += format.mid(i, count);
                break;
            }
            i = next;
        }
    }

    QString result() const { return m_out; }

private:
    // Month names fall back to the invariant list; month 0 of an invalid value asks for index -1
    // and gives an empty name.
    QString monthName(bool shortName) const
    {
        const TFormatSettings &inv = invariantSettings();
        return shortName ? nameAt(m_settings.ShortMonthNames, inv.ShortMonthNames, m_parts.month - 1)
                         : nameAt(m_settings.LongMonthNames, inv.LongMonthNames, m_parts.month - 1);
    }

    QString dayName(bool shortName) const
    {
        const TFormatSettings &inv = invariantSettings();
        // Uses the day number alone, since DayOfWeek counts from 1 and the lists from 0. An
        // invalid value gives -1 and so an empty name.
        const int index = m_parts.valid ? DayOfWeek(TDateTime(m_parts.dayNumber)) - 1 : -1;
        return shortName ? nameAt(m_settings.ShortDayNames, inv.ShortDayNames, index)
                         : nameAt(m_settings.LongDayNames, inv.LongDayNames, index);
    }

    static bool isAmPmMarker(QStringView format, qsizetype k)
    {
        return startsWithNoCase(format, k, u"am/pm") || startsWithNoCase(format, k, u"a/p") ||
               startsWithNoCase(format, k, u"ampm");
    }

    // An am/pm marker after the hour (before the next hour) makes it 12-hour; so
    // does one before it (after the previous hour), as in "ampm h:nn" of locales
    // that put the marker first.
    static bool twelveHour(QStringView format, qsizetype hourStart, qsizetype hourEnd)
    {
        // First looks to the right of the hour. The first unquoted 'a' there decides, and another
        // hour field ends the search because the marker would belong to that one.
        bool quoted = false;
        for (qsizetype k = hourEnd; k < format.size(); ++k) {
            const char16_t c = asciiUpper(format.at(k).unicode());
            if (c == u'\'' || c == u'"')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == u'H')
                break;
            else if (c == u'A')
                return isAmPmMarker(format, k);
        }
        // Then looks to the left. Each hour field passed clears the flag, so a marker counts only
        // when it stands between the previous hour and this one.
        quoted = false;
        bool found = false;
        for (qsizetype k = 0; k < hourStart; ++k) {
            const char16_t c = asciiUpper(format.at(k).unicode());
            if (c == u'\'' || c == u'"')
                quoted = !quoted;
            else if (quoted)
                continue;
            else if (c == u'H')
                found = false;
            else if (c == u'A' && isAmPmMarker(format, k))
                found = true;
        }
        return found;
    }

    // Writes an am/pm marker (or a plain 'a') and returns the characters used.
    qsizetype appendAmPm(QStringView format, qsizetype i)
    {
        // Noon counts as pm and midnight as am.
        const bool pm = m_parts.hour >= 12;
        if (startsWithNoCase(format, i, u"am/pm")) {
            m_out += format.mid(i + (pm ? 3 : 0), 2);  // in the case the pattern uses
            return 5;
        }
        if (startsWithNoCase(format, i, u"a/p")) {
            // The offset skips "a/", so the letter is copied in the pattern's own case.
            m_out += format.mid(i + (pm ? 2 : 0), 1);
            return 3;
        }
        if (startsWithNoCase(format, i, u"ampm")) {
            // The only marker that uses the settings' texts, which may be empty.
            m_out += pm ? m_settings.TimePMString : m_settings.TimeAMString;
            return 4;
        }
        m_out += format.at(i);
        // A plain 'a' is copied and the run is not taken together: the next character is looked at
        // afresh.
        return 1;
    }

    DateTimeParts m_parts;
    const TFormatSettings &m_settings;
    QString m_out;
};

}  // namespace

QString FormatDateTime(const QString &format, TDateTime value, const TFormatSettings &settings)
{
    DateTimeWriter writer(value, settings);
    // An empty pattern means the general form, "c".
    writer.append(format.isEmpty() ? QStringView(u"c") : QStringView(format), 0);
    return writer.result();
}

QString DateToStr(TDateTime value, const TFormatSettings &settings)
{
    // Five d's select ShortDateFormat.
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings &settings)
{
    // Two t's select LongTimeFormat; a single t would give the short one.
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings &settings)
{
    // Leaves the time out when it is exactly midnight.
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

namespace {

// The order in which a purely numeric date is read; readDate may override it for a long first
// number or a month name.
enum class DateOrder { MDY, DMY, YMD };

// The order of the first day, month and year letters of a date pattern.
DateOrder dateOrderOf(const QString &pattern)
{
    // Only the first field letter outside quotes decides: "dd/mm/yyyy" starts with d and gives
    // DMY, "yyyy-mm-dd" gives YMD.
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'' || c == u'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        switch (asciiUpper(c.unicode())) {
        case u'Y':
            return DateOrder::YMD;
        case u'M':
            return DateOrder::MDY;
        case u'D':
            return DateOrder::DMY;
        default:
            break;
        }
    }
    // A pattern without any field letter is read as month, day, year.
    return DateOrder::MDY;
}

// Reads dates and times from left to right; blanks are skipped before each part.
class DateTimeReader {
public:
    // Keeps references to both arguments, so it must not outlive them. The read functions move
    // m_pos and do not move it back on failure, so another attempt needs a new reader.
    DateTimeReader(const QString &text, const TFormatSettings &settings) : m_text(text), m_settings(settings) {}

    // Trailing blanks do not count as text left over.
    bool atEnd()
    {
        skipBlanks();
        return m_pos >= m_text.size();
    }

    // Works in three steps: collect two or three fields, decide which is day, month and year, then
    // fill in and check the date. value is set only when TryEncodeDate accepts the result.
    bool readDate(TDateTime &value)
    {
        struct Field {
            int value = 0;
            // The number of digits typed, zeros included, so "05" and "2005" can be told apart as
            // years.
            int length = 0;
            bool name = false;  // a month name
        };
        std::array<Field, 3> fields;
        int count = 0;
        for (; count < 3; ++count) {
            // A field after the first needs a separator before it; without one the date ends here
            // and count holds the fields read.
            if (count > 0 && !readSeparator(m_settings.DateSeparator))
                break;
            Field &f = fields[size_t(count)];
            // A name is tried first; when the word is no month name the position stays put, and
            // readNumber then fails on the letter.
            if (readMonthName(f.value)) {
                f.name = true;
            } else if (!readNumber(f.value, f.length, 4)) {
                return false;
            }
        }
        if (count < 2)
            return false;
        // Some locales end a date with the separator, as in "5.6.". The result does not matter, as
        // the separator may be missing.
        readSeparator(m_settings.DateSeparator);  // a trailing separator is allowed

        DateOrder order = dateOrderOf(m_settings.ShortDateFormat);
        if (count == 3 && !fields[0].name && fields[0].length > 2)
            order = DateOrder::YMD;  // a first number of 3 or 4 digits can only be a year
        // Roles of the fields in reading order.
        std::array<char, 3> roles = {'m', 'd', 'y'};
        // With two fields the year is left out: DMY reads day and month, the other orders month
        // and day.
        if (order == DateOrder::DMY)
            roles = {'d', 'm', 'y'};
        else if (order == DateOrder::YMD)
            roles = count == 3 ? std::array<char, 3>{'y', 'm', 'd'} : std::array<char, 3>{'m', 'd', 'y'};
        // A month given by name takes the month's role wherever it stands.
        const auto named = std::find_if(fields.begin(), fields.begin() + count, [](const Field &f) { return f.name; });
        // Two month names leave no day to read.
        if (std::count_if(fields.begin(), fields.begin() + count, [](const Field &f) { return f.name; }) > 1)
            return false;
        if (named != fields.begin() + count) {
            const size_t at = size_t(named - fields.begin());
            const auto monthRole = size_t(std::find(roles.begin(), roles.end(), 'm') - roles.begin());
            // In "5/May/2024" under MDY the roles start as month, day, year; the name at position
            // 1 swaps with the month at position 0, which gives day, month, year.
            std::swap(roles[at], roles[monthRole]);
        }
        // A date without a year falls in the current one. The length of 4 keeps that year from
        // being treated as a two-digit one.
        int year = QDate::currentDate().year();
        int month = 0;
        int day = 0;
        int yearLength = 4;
        for (int k = 0; k < count; ++k) {
            const Field &f = fields[size_t(k)];
            if (roles[size_t(k)] == 'y') {
                year = f.value;
                yearLength = f.length;
            } else if (roles[size_t(k)] == 'm') {
                month = f.value;
            } else {
                day = f.value;
            }
            if (f.name && roles[size_t(k)] != 'm')
                return false;
        }
        // Only years typed with one or two digits are placed in a century; "0024" is the year 24.
        if (yearLength <= 2)
            year = windowedYear(year);
        // The final check of ranges and month lengths, so 31 April fails here.
        return TryEncodeDate(year, month, day, value);
    }

    // Accepts an hour, then optional minutes, seconds and milliseconds, with an am/pm marker
    // before or after. "7 pm" is a complete time.
    bool readTime(TDateTime &value)
    {
        // Before the time only full markers count; a lone A or P is accepted after it.
        int amPm = readAmPm(false);
        int hour = 0, minute = 0, second = 0, msec = 0, length = 0;
        if (!readNumber(hour, length, 2))
            return false;
        // A separator promises another part, so "12:" fails instead of reading as 12.
        if (readSeparator(m_settings.TimeSeparator)) {
            if (!readNumber(minute, length, 2))
                return false;
            if (readSeparator(m_settings.TimeSeparator)) {
                if (!readNumber(second, length, 2))
                    return false;
                if (readSeparator(m_settings.DecimalSeparator) && !readNumber(msec, length, 3))
                    return false;
            }
        }
        // Looks behind the time only when no marker stood in front of it.
        if (amPm == 0)
            amPm = readAmPm(true);
        if (amPm != 0) {
            // A marker calls for a 12-hour value, so "0 am" and "13 pm" are rejected.
            if (hour == 0 || hour > 12)
                return false;
            // hour % 12 turns 12 into 0 first: 12 am is 0, 12 pm is 12 and 1 pm is 13.
            hour = (hour % 12) + (amPm == 2 ? 12 : 0);
        }
        return TryEncodeTime(hour, minute, second, msec, value);
    }

private:
    // Blanks, and the direction marks some locales put around separators.
    void skipBlanks()
    {
        while (m_pos < m_text.size() &&
               (m_text.at(m_pos).isSpace() || m_text.at(m_pos).category() == QChar::Other_Format))
            ++m_pos;
    }

    bool readSeparator(QChar separator)
    {
        // A null separator matches nothing, so settings without one accept a single field only.
        if (separator.isNull())
            return false;
        // When the separator is itself a blank, it must be detected before skipping, as skipBlanks
        // would consume it; one blank or several count as one separator.
        if (separator.isSpace()) {  // blanks as separators
            const qsizetype start = m_pos;
            skipBlanks();
            return m_pos > start;
        }
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == separator) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Reads up to maxDigits ASCII digits and fails on one more, so "123" is not taken as hour 12.
    // The limit also keeps value far from overflow.
    bool readNumber(int &value, int &length, int maxDigits)
    {
        skipBlanks();
        value = 0;
        length = 0;
        while (m_pos < m_text.size() && m_text.at(m_pos).unicode() >= u'0' && m_text.at(m_pos).unicode() <= u'9') {
            if (++length > maxDigits)
                return false;
            value = value * 10 + (m_text.at(m_pos).unicode() - u'0');
            ++m_pos;
        }
        return length > 0;
    }

    bool readMonthName(int &month)
    {
        skipBlanks();
        qsizetype end = m_pos;
        // Takes the whole run of letters, so a name must match completely and "Mayor" is not read
        // as May.
        while (end < m_text.size() && m_text.at(end).isLetter())
            ++end;
        if (end == m_pos)
            return false;
        const QString word = m_text.mid(m_pos, end - m_pos);
        const TFormatSettings &inv = invariantSettings();
        // The settings' names come first and the invariant ones after them, so those are
        // understood in any locale.
        for (const QStringList *names :
             {&m_settings.LongMonthNames, &m_settings.ShortMonthNames, &inv.LongMonthNames, &inv.ShortMonthNames}) {
            // Looks at twelve entries at most, which keeps month within 1 to 12 even for a longer
            // list.
            for (qsizetype k = 0; k < std::min<qsizetype>(names->size(), 12); ++k) {
                if (names->at(k).compare(word, Qt::CaseInsensitive) == 0) {
                    month = int(k) + 1;
                    m_pos = end;
                    return true;
                }
            }
        }
        return false;
    }

    // 1 for AM, 2 for PM, 0 for none. After the time, A and P alone count too.
    int readAmPm(bool allowLetters)
    {
        skipBlanks();
        const QStringView rest = QStringView(m_text).mid(m_pos);
        // Moves past the word only on a match. Empty texts are refused, because every text starts
        // with an empty one.
        const auto take = [&](QStringView word) {
            if (word.isEmpty() || !rest.startsWith(word, Qt::CaseInsensitive))
                return false;
            m_pos += word.size();
            return true;
        };
        // The longer forms are tried before the single letter; otherwise "AM" would leave its M
        // unread and the text would not end there.
        if (take(m_settings.TimeAMString) || take(u"AM") || (allowLetters && take(u"A")))
            return 1;
        if (take(m_settings.TimePMString) || take(u"PM") || (allowLetters && take(u"P")))
            return 2;
        return 0;
    }

    int windowedYear(int year) const
    {
        const int window = m_settings.TwoDigitYearCenturyWindow;
        const int currentYear = QDate::currentDate().year();
        // The window starts this many years before the present one and covers a hundred years. In
        // 2024 with a window of 50 it starts at 1974: 74 becomes 1974, while 73 becomes 1973 and
        // then 2073.
        const int base = currentYear - std::max(window, 0);
        year += base / 100 * 100;
        // A window of 0 leaves the year in the current century.
        if (window > 0 && year < base)
            year += 100;
        return year;
    }

    const QString &m_text;
    const TFormatSettings &m_settings;
    qsizetype m_pos = 0;
};

// The whole text read as one part (a date or a time); the value is left as it
// was when the text is not that part alone.
bool TryReadWhole(const QString &text, TDateTime &value, const TFormatSettings &settings,
                  bool (DateTimeReader::*readPart)(TDateTime &))
{
    DateTimeReader reader(text, settings);
    TDateTime part = 0;
    // atEnd is asked after the part has been read, so extra text such as a time behind a date
    // makes the whole call fail.
    if (!(reader.*readPart)(part) || !reader.atEnd())
        return false;
    value = part;
    return true;
}

}  // namespace

bool TryStrToDate(const QString &text, TDateTime &value, const TFormatSettings &settings)
{
    return TryReadWhole(text, value, settings, &DateTimeReader::readDate);
}

bool TryStrToTime(const QString &text, TDateTime &value, const TFormatSettings &settings)
{
    return TryReadWhole(text, value, settings, &DateTimeReader::readTime);
}

// Reads a date, a date with a time, or a time alone, and joins date and time with ComposeDateTime.
bool TryStrToDateTime(const QString &text, TDateTime &value, const TFormatSettings &settings)
{
    DateTimeReader reader(text, settings);
    TDateTime date = 0;
    TDateTime time = 0;
    // The short-circuit order matters, because each call moves the reader: the time is read only
    // when text is left after the date.
    if (reader.readDate(date) && (reader.atEnd() || (reader.readTime(time) && reader.atEnd()))) {
        value = ComposeDateTime(date, time);
        return true;
    }
    // Starts again from the beginning with a new reader. "12:30" gets here when ':' is not the
    // date separator, and gives a time on day 0.
    return TryStrToTime(text, value, settings);
}

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

namespace {
// Windows default system colours by COLOR_* index, as $00BBGGRR. Fixed on
// purpose: headless output must not depend on the desktop theme.
constexpr std::array<TColor, 31> kSystemColors = {
    RGB(0xC8, 0xC8, 0xC8),  // scroll bar
    RGB(0x00, 0x00, 0x00),  // background
    RGB(0x99, 0xB4, 0xD1),  // active caption
    RGB(0xBF, 0xCD, 0xDB),  // inactive caption
    RGB(0xF0, 0xF0, 0xF0),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x64, 0x64, 0x64),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0x00, 0x00, 0x00),  // caption text
    RGB(0xB4, 0xB4, 0xB4),  // active border
    RGB(0xF4, 0xF7, 0xFC),  // inactive border
    RGB(0xAB, 0xAB, 0xAB),  // app workspace
    RGB(0x00, 0x78, 0xD7),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0xF0, 0xF0, 0xF0),  // button face
    RGB(0xA0, 0xA0, 0xA0),  // button shadow
    RGB(0x6D, 0x6D, 0x6D),  // gray text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0x00, 0x00, 0x00),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x69, 0x69, 0x69),  // 3D dark shadow
    RGB(0xE3, 0xE3, 0xE3),  // 3D light
    RGB(0x00, 0x00, 0x00),  // info text
    RGB(0xFF, 0xFF, 0xE1),  // info background
    RGB(0x00, 0x00, 0x00),  // (unused index)
    RGB(0x00, 0x66, 0xCC),  // hot light
    RGB(0xB9, 0xD1, 0xEA),  // gradient active caption
    RGB(0xD7, 0xE4, 0xF2),  // gradient inactive caption
    RGB(0x33, 0x99, 0xFF),  // menu highlight
    RGB(0xF0, 0xF0, 0xF0),  // menu bar
};
}  // namespace

// Negative values name a system colour by their low byte, others already are colours and are
// returned as they are. A low byte of 5 gives white, the window entry; an index past the table
// gives black.
TColor ColorToRGB(TColor color)
{
    if (color < 0) {  // system colour: the high byte set ($FF, or $80 in older files)
        const uint32_t index = uint32_t(color) & 0xFFu;
        return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
    }
    return color;
}

QColor ToQColor(TColor color)
{
    // clNone is tested before the conversion, since ColorToRGB would pass or map it like any other
    // value; it becomes a fully transparent colour.
    if (color == clNone)
        return QColor(0, 0, 0, 0);
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor &color)
{
    // Converts other colour models such as HSV to RGB first. The alpha value is dropped, so a
    // transparent colour does not come back as clNone.
    const QColor c = color.toRgb();
    return RGB(c.red(), c.green(), c.blue());
}

// ---------------------------------------------------------------------------
// Colour identifiers and names
// ---------------------------------------------------------------------------

namespace {

// Pairs a colour value with its Delphi identifier; the name is a view of a string literal.
struct ColorIdent {
    TColor color;
    std::u16string_view name;
};

// The VCL identifiers in their usual order; the first name of a value is the one
// written (clSilver, not an alias).
constexpr std::array<ColorIdent, 52> kColorIdents = {{
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
}};

// The search in WebColorNameToColor needs unique lower-case names in byte order, so a new entry
// must go in its sorted place. Here red is the high byte, while in a TColor it is the low one.
struct WebColor {
    std::string_view name;  // lower case, sorted
    uint32_t rgb;           // 0xRRGGBB as written in CSS
};

// The CSS/HTML named colours.
constexpr std::array<WebColor, 148> kWebColors = {{
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
}};
static_assert(std::is_sorted(kWebColors.begin(), kWebColors.end(),
                             [](const WebColor &a, const WebColor &b) { return a.name < b.name; }),
              "the web colours are looked up by binary search");

}  // namespace

// Ignores ASCII case, so "CLRED" is found. color is left alone when there is no match.
bool IdentToColor(const QString &ident, TColor &color)
{
    for (const ColorIdent &entry : kColorIdents) {
        // fromRawData wraps the literal without copying it; the literals last as long as the
        // program, so the temporary string has valid data.
        if (SameText(ident, QString::fromRawData(reinterpret_cast<const QChar *>(entry.name.data()),
                                                 qsizetype(entry.name.size())))) {
            color = entry.color;
            return true;
        }
    }
    return false;
}

bool ColorToIdent(TColor color, QString &ident)
{
    // Goes through the table in order, so the first of several names for one value wins.
    for (const ColorIdent &entry : kColorIdents) {
        if (entry.color == color) {
            ident = QStringView(entry.name).toString();
            return true;
        }
    }
    return false;
}

// Tries the identifiers first, then a number, decimal or hexadecimal with '$' or "0x". Other text
// makes StrToInt raise EConvertError.
TColor StringToColor(const QString &text)
{
    TColor color = clBlack;
    if (IdentToColor(text, color))
        return color;
    return TColor(StrToInt(text));
}

QString ColorToString(TColor color)
{
    QString ident;
    if (ColorToIdent(color, ident))
        return ident;
    // Eight digits hold the whole 32-bit pattern, so a negative system colour without a name is
    // written with its high byte and StringToColor wraps it back to the same value.
    return QStringLiteral("$") + IntToHex(color, 8);
}

bool WebColorNameToColor(const QString &name, TColor &color)
{
    // The longest name in the table has 20 letters, so longer input can be turned away before the
    // key is built.
    if (name.isEmpty() || name.size() > 32)
        return false;
    std::string key;
    for (QChar c : name) {
        // The key has one byte per character; without this test a character beyond ASCII could be
        // cut down to a letter and match.
        if (c.unicode() > 0x7F)
            return false;
        key.push_back(char(asciiLower(c.unicode())));
    }
    const auto found = std::lower_bound(kWebColors.begin(), kWebColors.end(), key,
                                        [](const WebColor &entry, const std::string &k) { return entry.name < k; });
    // lower_bound gives the first name not below the key, which may be a different one, so
    // equality must still be tested.
    if (found == kWebColors.end() || found->name != key)
        return false;
    // The shifted values still carry higher bits, so this depends on RGB keeping the low byte of
    // each. "tomato", 0xFF6347, gives red FF, green 63 and blue 47, stored as $004763FF.
    color = RGB(int(found->rgb >> 16), int(found->rgb >> 8), int(found->rgb));
    return true;
}

// ---------------------------------------------------------------------------
// Date patterns of the format settings as Qt patterns
// ---------------------------------------------------------------------------
namespace {

// Translates one run of a Delphi letter to Qt; an empty result tells QtDatePattern that the letter
// is no field and must be kept as text.
QString QtPatternRun(QChar letter, int length, bool afterHour)
{
    switch (letter.toLower().unicode()) {
    case 'd':
        return QString(qMin(length, 4), u'd');
    case 'm':
        // Delphi uses 'm' for both month and minute, and the position after an hour decides: "mm"
        // becomes "mm" there and "MM" elsewhere.
        return afterHour ? QString(qMin(length, 2), u'm') : QString(qMin(length, 4), u'M');
    case 'n':
        return QString(qMin(length, 2), u'm');
    case 'y':
        // One or two letters give a two-digit year, since Qt has no single 'y' field.
        return length <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'h':
        return QString(qMin(length, 2), u'h');
    case 's':
        return QString(qMin(length, 2), u's');
    case 'z':
        return length >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
    default:
        return {};
    }
}

// Quotes text only when Qt could read part of it as a pattern: ", " stays bare, while de becomes
// 'de'.
QString QuotedPatternText(const QString &literal)
{
    if (literal.isEmpty())
        return {};
    bool letters = false;
    for (QChar c : literal)
        letters = letters || c.isLetter() || c == u'\'';
    if (!letters)
        return literal;
    QString escaped = literal;
    // Qt writes a quote inside quoted text as two, so this must happen before the outer quotes are
    // added.
    escaped.replace(u'\'', QStringLiteral("''"));
    return u'\'' + escaped + u'\'';
}

}  // namespace

// The way back from delphiPattern, with the separators filled in: "dd/mm/yyyy" with '.' as date
// separator gives "dd.MM.yyyy".
QString QtDatePattern(const QString &delphi, const TFormatSettings &settings)
{
    QString out;
    // True from an hour field until the next minute, month, day or year field, so that an 'm' in
    // between is read as minutes.
    bool afterHour = false;
    for (int i = 0; i < delphi.size();) {
        const QChar c = delphi[i];
        const QString rest = delphi.mid(i).toLower();
        // Markers are looked for before single letters, because their 'm' would otherwise be read
        // as a month or minute.
        if (rest.startsWith(QStringLiteral("ampm")) || rest.startsWith(QStringLiteral("am/pm"))) {
            out += QStringLiteral("AP");
            i += rest.startsWith(QStringLiteral("ampm")) ? 4 : 5;
            continue;
        }
        if (rest.startsWith(QStringLiteral("a/p"))) {
            out += QStringLiteral("ap");
            i += 3;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            const int end = delphi.indexOf(c, i + 1);
            // Quoted text without an end runs to the end of the pattern; stop + 1 then ends the
            // loop.
            const int stop = end < 0 ? int(delphi.size()) : end;
            out += QuotedPatternText(delphi.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == u'/') {
            // The separator goes through the quoting too, in case the settings use a letter for
            // it.
            out += QuotedPatternText(QString(settings.DateSeparator));
            ++i;
            continue;
        }
        if (c == u':') {
            out += QuotedPatternText(QString(settings.TimeSeparator));
            ++i;
            continue;
        }
        int length = 1;
        // Runs are gathered without regard to case, so "Dd" is one two-letter field.
        while (i + length < delphi.size() && delphi[i + length].toLower() == c.toLower())
            ++length;
        const QString run = QtPatternRun(c, length, afterHour);
        if (run.isEmpty()) {
            out += QuotedPatternText(delphi.mid(i, length));
        } else {
            out += run;
            const QChar lower = c.toLower();
            // Seconds and milliseconds leave the flag as it is. In "hh:mm" the mm uses it up, so
            // an 'm' after that is a month again.
            if (lower == u'h')
                afterHour = true;
            else if (lower == u'm' || lower == u'n' || lower == u'd' || lower == u'y')
                afterHour = false;
        }
        i += length;
    }
    return out;
}
