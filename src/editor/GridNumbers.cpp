#include "editor/GridNumbers.h"

#include "data/DataNumberText.h"
#include "data/DataObjects.h"
#include "shell/HXStrings.h"

namespace {

QStringView withoutSurroundings(QStringView text)
{
    auto outside = [](QChar c) { return c.unicode() < 0x20 || c.isSpace(); };
    while (!text.isEmpty() && outside(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && outside(text.back()))
        text.chop(1);
    return text;
}

// Plain numbers ("12", "-3.5", "1E-5") read the same in every format that
// leaves them alone; they are nearly every cell of a large page, so they are
// read from their bytes without building strings.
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
    const QStringView cell = withoutSurroundings(text);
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
