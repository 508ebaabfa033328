#include "editor/GridNumbers.h"

#include "data/DataNumberText.h"
#include "data/DataObjects.h"
#include "shell/HXStrings.h"

#include <cmath>
#include <string>

namespace {

struct TAsciiText {
    char bytes[40];
    size_t length = 0;
    std::string_view view() const { return {bytes, length}; }
};

bool asciiText(QStringView text, TAsciiText &out)
{
    if (text.size() > qsizetype(sizeof out.bytes))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return false;
        out.bytes[i] = char(c);
    }
    out.length = size_t(text.size());
    return true;
}

bool plainNumber(QStringView text, double &value)
{
    TAsciiText ascii;
    bool fileForm = false;
    return asciiText(text, ascii) && ParseFileNumber(ascii.view(), value, fileForm);
}

// A plain number whose reading no format can change: no full stop where the
// user's format would take it for a thousands separator.
bool plainInEveryFormat(const QString &text, const TFormatSettings &settings, TAsciiText &ascii)
{
    double value = 0;
    bool fileForm = false;
    return asciiText(text, ascii) && ParseFileNumber(ascii.view(), value, fileForm) &&
           (settings.DecimalSeparator == u'.' || !text.contains(u'.'));
}

QString without(QStringView text, QChar c)
{
    QString result = text.toString();
    if (!c.isNull())
        result.remove(c);
    return result;
}

bool isDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

// Whether the full stops of the text separate the integer digits into groups
// of three ("1.234,5", "-12.345.678"), as a thousands separator does. A group
// never starts the number with a zero, and no full stop follows the decimal
// separator.
bool groupsOfThree(QStringView text, QChar decimal)
{
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+'))
        text = text.sliced(1);
    const qsizetype decimalAt = text.indexOf(decimal);
    const QStringView integer = decimalAt < 0 ? text : text.first(decimalAt);
    if (decimalAt >= 0 && text.sliced(decimalAt + 1).contains(u'.'))
        return false;
    const QList<QStringView> groups = integer.split(u'.');
    if (groups.size() < 2)
        return false;
    const QStringView first = groups.front();
    if (!isDigits(first) || first.size() > 3 || first.front() == u'0')
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3 || !isDigits(groups[i]))
            return false;
    return true;
}

bool readInFormat(QStringView text, double &value, const TFormatSettings &settings)
{
    return TryStrToFloat(without(text, settings.ThousandSeparator), value, settings);
}

bool readInvariant(QStringView text, double &value)
{
    return TryStrToFloat(without(text, u','), value, USFormatSettings());
}

}  // namespace

bool GridTextToFloat(const QString &text, double &value, const TFormatSettings &settings)
{
    const QString cell = text.trimmed();
    if (cell.isEmpty())
        return false;
    if (settings.DecimalSeparator != u'.' && cell.contains(u'.')) {
        if (groupsOfThree(cell, settings.DecimalSeparator)) {
            TFormatSettings grouped = settings;
            grouped.ThousandSeparator = u'.';
            return readInFormat(cell, value, grouped) || readInvariant(cell, value);
        }
        return readInvariant(cell, value);
    }
    return plainNumber(cell, value) || readInFormat(cell, value, settings) || readInvariant(cell, value);
}

bool GridTextToFloat(const QString &text, double &value)
{
    return GridTextToFloat(text, value, LocalFormatSettings());
}

void SetGridValue(TFloatValue &cell, const QString &text, const TFormatSettings &settings)
{
    TAsciiText ascii;
    if (plainInEveryFormat(text, settings, ascii)) {
        cell.USSetValue(ascii.view());
        return;
    }
    double number = 0;
    if (!GridTextToFloat(text, number, settings)) {
        // Not a number in either form, so the file reading makes it a text
        // cell (or an empty one).
        cell.USSetValue(text);
        return;
    }
    // The invariant reading keeps the text as typed where it agrees; a number
    // only the user's format reads is kept as the number alone.
    cell.USSetValue(text);
    if (cell.FloatKind() != fkReal || cell.Value() != number) {
        cell.SetValue(QString());
        cell.SetValue(number, fkReal);
    }
}

void SetGridValue(TFloatValue &cell, const QString &text)
{
    SetGridValue(cell, text, LocalFormatSettings());
}

QString GridNumberText(const TFloatValue &cell, const TFormatSettings &settings)
{
    if (cell.FloatKind() != fkReal || !std::isfinite(cell.Value()))
        return cell.AsText();
    // The general form with 15 digits is the invariant one with the user's
    // decimal separator: no thousands separators, the same exponent rule.
    thread_local std::string digits;
    digits.clear();
    AppendUSFloat(digits, cell.Value());
    QString text = QString::fromLatin1(digits.data(), qsizetype(digits.size()));
    if (settings.DecimalSeparator != u'.') {
        const qsizetype point = text.indexOf(u'.');
        if (point >= 0)
            text[point] = settings.DecimalSeparator;
    }
    return text;
}

QString GridNumberText(const TFloatValue &cell)
{
    return GridNumberText(cell, LocalFormatSettings());
}

QString GridDateText(TDateTime value)
{
    return DateTimeToStr(value, LocalFormatSettings());
}

TDateTime GridTextToDate(const QString &text)
{
    TDateTime value = 0;
    if (!TryStrToDateTime(text.trimmed(), value, LocalFormatSettings()))
        return 0;
    return value;
}

QString DepthCellRefusal(const QString &columnTitle, const QString &text)
{
    const QString title = columnTitle.trimmed();
    const bool depth = SameText(title, QStringLiteral("Depth")) || SameText(title, QStringLiteral("Top")) ||
                       SameText(title, QStringLiteral("Base"));
    double value = 0;
    if (!depth || text.trimmed().isEmpty() || GridTextToFloat(text, value))
        return QString();
    return Format(QStringLiteral("'%s' is not a valid floating point value: the %s column holds depths."),
                  {text, title});
}
