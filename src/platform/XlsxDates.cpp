/*
 * Decides from a cell's format whether its number is a date, a time of day or a length of time,
 * and writes the matching text. DurationParts cuts a duration code into parts for both
 * XlIsDurationFormat and XlDurationText, so the two agree on what a code holds. Date and time
 * texts follow the formats in the read options instead, not the cell's own code. The tests
 * overlap: "[h]:mm:ss" passes all three and "h:mm" is both a time and a date format, so a caller
 * has to ask for duration first, then time, then date.
 */
#include "platform/XlsxDates.h"

#include "platform/XlsxWorkbook.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The first section of a number format (the one for positive numbers): up
// to the first ';' outside quotes.
QStringView FirstSection(QStringView code)
{
    // Quotes and escapes are followed so that a ';' shown as text does not end the section:
    // 0";"0;-0 is cut at its second ';'.
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (code[i] == QLatin1Char('\\'))
            ++i;
        else if (code[i] == QLatin1Char(';') && !quoted)
            return code.first(i);
    }
    return code;
}

// The unit of a run of one time letter (h, m or s in either case), or 0.
char TimeUnit(QStringView run)
{
    if (run.isEmpty())
        return 0;
    // The first letter sets the unit and the rest must match it: "HH" gives 'h', "hm" gives 0.
    const char unit = char(run[0].toLower().unicode());
    if (unit != 'h' && unit != 'm' && unit != 's')
        return 0;
    for (QChar c : run)
        if (char(c.toLower().unicode()) != unit)
            return 0;
    return unit;
}

// One piece of a duration format.
struct TDurationPart {
    // dpElapsed is a bracketed count that runs on past a day, dpClock a unit without brackets,
    // dpFraction the digits after a seconds part. Texts and fractions leave Unit at 0.
    enum TKind { dpText, dpElapsed, dpClock, dpFraction } Kind = dpText;
    char Unit = 0;  // 'h', 'm' or 's'
    int Width = 0;  // digits at least (a fraction: exactly)
    QString Text;
};

// Splits one section into parts in the order they are shown. "[h]:mm.ss" aside, the usual
// "[h]:mm:ss.00" becomes elapsed h of width 1, text ":", clock m of width 2, text ":", clock s of
// width 2 and a fraction of width 2.
std::vector<TDurationPart> DurationParts(QStringView code)
{
    std::vector<TDurationPart> parts;
    const auto text = [&parts](QStringView t) {
        if (parts.empty() || parts.back().Kind != TDurationPart::dpText)
            parts.push_back({TDurationPart::dpText, 0, 0, {}});
        parts.back().Text += t;
    };
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = code.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is never closed runs to the end of the code.
            const qsizetype end = close < 0 ? code.size() : close;
            text(code.sliced(i + 1, end - i - 1));
            i = end;
        } else if (c == QLatin1Char('\\') && i + 1 < code.size()) {
            text(code.sliced(++i, 1));
        } else if (c == QLatin1Char('_') && i + 1 < code.size()) {
            text(u" ");  // room as wide as the next character
            ++i;
        } else if (c == QLatin1Char('*') && i + 1 < code.size()) {
            ++i;  // a fill character: no width of its own
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = code.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype end = close < 0 ? code.size() : close;
            const QStringView inside = code.sliced(i + 1, end - i - 1);
            if (const char unit = TimeUnit(inside))
                parts.push_back({TDurationPart::dpElapsed, unit, int(inside.size()), {}});
            i = end;  // colours, conditions and locales show nothing
        } else if (const char unit = TimeUnit(code.sliced(i, 1))) {
            qsizetype end = i + 1;
            while (end < code.size() && code[end].toLower() == c.toLower())
                ++end;
            parts.push_back({TDurationPart::dpClock, unit, int(end - i), {}});
            // Stops on the last letter of the run, since the loop's own ++i steps past it.
            i = end - 1;
        } else if (c == QLatin1Char('.') && i + 1 < code.size() && code[i + 1] == QLatin1Char('0') && !parts.empty() &&
                   parts.back().Unit == 's') {
            qsizetype end = i + 1;
            while (end < code.size() && code[end] == QLatin1Char('0'))
                ++end;
            // Durations are counted in milliseconds, so more than three zeros count as three; the
            // others are consumed and show nothing.
            parts.push_back({TDurationPart::dpFraction, 0, int(std::min<qsizetype>(end - i - 1, 3)), {}});
            i = end - 1;
        } else {
            text(code.sliced(i, 1));
        }
    }
    return parts;
}

}  // namespace

bool XlIsDurationFormat(const QString &formatCode)
{
    for (const TDurationPart &part : DurationParts(FirstSection(formatCode)))
        if (part.Kind == TDurationPart::dpElapsed)
            return true;
    return false;
}

// Goes over the parts twice: first to find the finest unit shown, then to write them all from one
// rounded count of milliseconds. Rounding before the split lets a carry reach the larger units:
// 59.6 seconds in "[h]:mm:ss" is "0:01:00", not "0:00:60".
QString XlDurationText(double days, const QString &formatCode)
{
    const std::vector<TDurationPart> parts = DurationParts(FirstSection(formatCode));
    int fractionDigits = -1;
    // Seconds win over minutes and minutes over hours, in whatever order the code names them.
    char smallest = 'h';
    bool elapsedHours = false;
    bool elapsedMinutes = false;
    for (const TDurationPart &part : parts) {
        if (part.Kind == TDurationPart::dpFraction)
            fractionDigits = std::max(fractionDigits, part.Width);
        else if (part.Unit == 's' || (part.Unit == 'm' && smallest == 'h'))
            smallest = part.Unit;
        elapsedHours = elapsedHours || (part.Kind == TDurationPart::dpElapsed && part.Unit == 'h');
        elapsedMinutes = elapsedMinutes || (part.Kind == TDurationPart::dpElapsed && part.Unit == 'm');
    }
    // The bound keeps the count of milliseconds, at most 8.64e16, within 64 bits.
    if (!std::isfinite(days) || std::fabs(days) > 1e9)
        return {};
    int64_t ms = std::llround(std::fabs(days) * 86400000.0);
    if (fractionDigits >= 0) {
        const int64_t step = fractionDigits >= 3 ? 1 : fractionDigits == 2 ? 10 : fractionDigits == 1 ? 100 : 1000;
        // Adding half a step makes the cutting division round: with two digits, 1235 ms becomes
        // 1240 and 1234 ms becomes 1230.
        ms = (ms + step / 2) / step * step;
    } else if (smallest == 's') {
        ms = (ms + 500) / 1000 * 1000;
    } else {
        const int64_t step = smallest == 'm' ? 60000 : 3600000;
        // Cut, not rounded: 1 h 30 min 59 s in "[h]:mm" stays "1:30".
        ms = ms / step * step;
    }
    QString out;
    // Looked at after the rounding, so a tiny negative duration that shows as zero gets no '-'.
    if (days < 0 && ms != 0)
        out += QLatin1Char('-');
    const auto number = [&out](int64_t value, int width) {
        out += QString::number(value).rightJustified(width, QLatin1Char('0'));
    };
    for (const TDurationPart &part : parts) {
        switch (part.Kind) {
        case TDurationPart::dpText:
            out += part.Text;
            break;
        case TDurationPart::dpElapsed:
            number(ms / (part.Unit == 'h' ? 3600000 : part.Unit == 'm' ? 60000 : 1000), part.Width);
            break;
        // Clock hours start again at 24 and seconds at 60. Minutes do so at 60 too, unless the
        // code counts elapsed minutes without elapsed hours; then the full count is shown.
        case TDurationPart::dpClock:
            if (part.Unit == 'h')
                number(ms / 3600000 % 24, part.Width);
            else if (part.Unit == 'm')
                number(elapsedHours || !elapsedMinutes ? ms / 60000 % 60 : ms / 60000, part.Width);
            else
                number(ms / 1000 % 60, part.Width);
            break;
        case TDurationPart::dpFraction:
            // Padded to three digits before the cut: 50 ms at width 2 is "050", then "05".
            out += QLatin1Char('.') + QString::number(ms % 1000).rightJustified(3, QLatin1Char('0')).left(part.Width);
            break;
        }
    }
    return out;
}

namespace {

// Calls onLetter for each character of a format code that is a code letter,
// not quoted text, a bracketed part, or a character shown as it stands.
template <typename OnLetter>
void ForEachFormatLetter(const QString &formatCode, OnLetter &&onLetter)
{
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        const QChar closing = c == QLatin1Char('"')   ? QLatin1Char('"')
                              : c == QLatin1Char('[') ? QLatin1Char(']')
                                                      : QChar();
        if (!closing.isNull()) {
            // A quote or bracket that is never closed ends the scan, but letters already reported
            // stay reported.
            const qsizetype close = formatCode.indexOf(closing, i + 1);
            if (close < 0)
                return;
            i = close;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;  // the next character is shown as it stands (or fills)
        } else {
            onLetter(c);
        }
    }
}

}  // namespace

bool XlIsTimeFormat(int numFmtId, const QString &formatCode)
{
    if (formatCode.isEmpty())
        return (numFmtId >= 18 && numFmtId <= 21) || numFmtId == 45 || numFmtId == 47;
    // The letter m decides nothing here, as it stands for months as well as minutes: "mm:ss" is a
    // time through its s, while "mmm" is none.
    bool clock = false;
    bool calendar = false;
    ForEachFormatLetter(formatCode.section(QLatin1Char(';'), 0, 0), [&](QChar c) {
        clock = clock || QStringView(u"hsHS").contains(c);
        calendar = calendar || QStringView(u"dyDY").contains(c);
    });
    return clock && !calendar;
}

QString XlTimeOfDayText(double serial, const TXlReadOptions &options)
{
    // The negated comparison refuses NaN along with negative serials.
    if (!(serial >= 0) || serial >= 2958466)
        return {};
    // A fraction that rounds up to a full day wraps to midnight: 0.999999 gives 86400 seconds, and
    // so 0.
    const qint64 seconds = std::llround((serial - std::floor(serial)) * 86400.0) % 86400;
    return QTime(0, 0).addSecs(int(seconds)).toString(options.TimeFormat);
}

bool XlIsDateFormat(int numFmtId, const QString &formatCode)
{
    if (formatCode.isEmpty())
        return (numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 45 && numFmtId <= 47);
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = formatCode.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                return false;
            i = close;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = formatCode.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0)
                return false;
            i = close;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;  // the next character is shown as it stands (or fills)
        } else if (QStringView(u"dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

QString XlDateSerialText(double serial, bool date1904, const TXlReadOptions &options)
{
    constexpr double lastSerial1900 = 2958466;  // 1 January 10000
    // The 1904 epoch lies 1462 days after the 1900 one, so its serials end at 2957004 for the same
    // last day.
    const double lastSerial = date1904 ? lastSerial1900 - 1462 : lastSerial1900;
    if (!(serial >= 0) || serial >= lastSerial)
        return {};
    auto days = qint64(std::floor(serial));
    qint64 seconds = std::llround((serial - double(days)) * 86400.0);
    // Rounding can fill up the day: 43.999999 is day 43 with 86400 seconds, which becomes day 44
    // at midnight. The carry may pass the last day, so the range is checked again.
    if (seconds >= 86400) {
        ++days;
        seconds = 0;
        if (double(days) >= lastSerial)
            return {};
    }
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(options.TimeFormat);
    QString date;
    // Settled before the special days below, because day 0 of the 1904 system is a real date and
    // its day 60 is an ordinary one.
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days).toString(options.ShortDateFormat);
    } else if (days == 0) {
        return time;  // a time of day without a date
    } else if (days < 60) {
        // Serials below the false leap day count from one day later than those above it: 59 is 28
        // February 1900 from 31 December 1899, and 61 is 1 March 1900 from 30 December.
        date = QDate(1899, 12, 31).addDays(days).toString(options.ShortDateFormat);
    } else if (days == 60) {
        // 29 February 1900 exists only in the spreadsheet's calendar: a leap
        // day of another century's year, given the year 1900.
        date =
            QDate(2000, 2, 29).toString(options.ShortDateFormat).replace(QLatin1String("2000"), QLatin1String("1900"));
    } else {
        date = QDate(1899, 12, 30).addDays(days).toString(options.ShortDateFormat);
    }
    return seconds == 0 ? date : date + QLatin1Char(' ') + time;
}
