#include "platform/XlsxDates.h"

#include "platform/XlsxWorkbook.h"

#include <QDate>
#include <QTime>

#include <cmath>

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
    const double lastSerial = date1904 ? lastSerial1900 - 1462 : lastSerial1900;
    if (!(serial >= 0) || serial >= lastSerial)
        return {};
    auto days = qint64(std::floor(serial));
    qint64 seconds = std::llround((serial - double(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds = 0;
        if (double(days) >= lastSerial)
            return {};
    }
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(options.TimeFormat);
    QString date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(days).toString(options.ShortDateFormat);
    } else if (days == 0) {
        return time;  // a time of day without a date
    } else if (days < 60) {
        date = QDate(1899, 12, 31).addDays(days).toString(options.ShortDateFormat);
    } else if (days == 60) {
        // 29 February 1900 exists only in the spreadsheet's calendar: a leap
        // day of another century's year, given the year 1900.
        date = QDate(2000, 2, 29).toString(options.ShortDateFormat).replace(QLatin1String("2000"), QLatin1String("1900"));
    } else {
        date = QDate(1899, 12, 30).addDays(days).toString(options.ShortDateFormat);
    }
    return seconds == 0 ? date : date + QLatin1Char(' ') + time;
}
