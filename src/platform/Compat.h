#pragma once
// Arithmetic, text and colour routines with the exact behaviour the program's
// files and drawing code were designed around (Windows/Delphi semantics).
// Getting these subtly wrong silently breaks file compatibility, so every
// caller uses this one implementation.

#include <QChar>
#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <initializer_list>

// ---------------------------------------------------------------------------
// Exceptions: English messages, caught at the level of a user command.
// ---------------------------------------------------------------------------
class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text could not be converted to a number, date or colour.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The silent abort: ends a user command without a message of its own (what
// needed saying was already reported). Command levels catch it and show nothing.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// ---------------------------------------------------------------------------
// Integer arithmetic
// ---------------------------------------------------------------------------

// number * numerator / denominator with a 64-bit intermediate, rounded half away
// from zero; -1 when the denominator is 0 or the result does not fit 32 bits.
int MulDiv(int number, int numerator, int denominator);

// Banker's rounding: halves go to the even neighbour (Round(2.5) == 2).
int64_t Round(double value);
// Toward zero.
int64_t Trunc(double value);
// Smallest integer not below / largest integer not above the value.
int64_t Ceil(double value);
int64_t Floor(double value);

// ---------------------------------------------------------------------------
// Number and date format settings
// ---------------------------------------------------------------------------
struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';  // a null QChar: no digit grouping
    QChar DateSeparator = u'/';      // what '/' in a date pattern stands for
    QChar TimeSeparator = u':';      // what ':' in a time pattern stands for
    QChar ListSeparator = u',';
    // Delphi-style patterns: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm ampm '/' ':'
    // (letters in either case). The order of d, m and y in ShortDateFormat is the
    // order in which dates are read.
    QString ShortDateFormat = QStringLiteral("M/d/yyyy");
    QString LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    QString ShortTimeFormat = QStringLiteral("h:nn AMPM");
    QString LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QStringList ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                   QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                   QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                   QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    QStringList LongMonthNames = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                  QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                  QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                  QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    // 7 entries each, Sunday first.
    QStringList ShortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                                 QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                                 QStringLiteral("Sat")};
    QStringList LongDayNames = {QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
                                QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                QStringLiteral("Saturday")};
    // Money ("%m", ffCurrency): the symbol, where it goes for positive amounts
    // (0 "$1", 1 "1$", 2 "$ 1", 3 "1 $") and for negative ones (0 "($1)", 1 "-$1",
    // 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1",
    // 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)"), and the decimals.
    QString CurrencyString = QStringLiteral("$");
    int CurrencyFormat = 0;
    int NegCurrFormat = 0;
    int CurrencyDecimals = 2;
    // Two-digit years are read into the 100 years that begin this many years
    // before the current year (0: the current century).
    int TwoDigitYearCenturyWindow = 50;

    // The invariant file format: '.' decimal, ',' thousands, M/d/yyyy, h:nn:ss AM/PM, English names.
    // A default-constructed TFormatSettings holds the same values.
    static TFormatSettings Invariant();
    // A snapshot of a Qt locale's separators, date order, time form, AM/PM texts,
    // names and currency. Two-digit years of the locale's short date become four
    // digits, so dates shown to the user read back into the same century.
    static TFormatSettings FromLocale(const class QLocale &locale);
};

// A date or time pattern of the format settings ("d/m/yyyy", "hh:nn:ss
// am/pm") as a Qt date/time pattern that gives the same text: "/" and ":"
// become the settings' separators, "m" after an hour means minutes, quoted
// and other non-pattern text stays literal.
QString QtDatePattern(const QString &delphi, const TFormatSettings &settings);

// ---------------------------------------------------------------------------
// Format: the Delphi format grammar  %[index:][-][width][.prec]type
// '*' in place of the index, width or precision takes it from the argument list;
// "%%" is a percent sign. An index moves the argument pointer: conversions after
// it go on with the following arguments. Width pads with blanks (on the right
// with '-'); there is no zero flag ("%05d" pads with blanks).
//   d     signed decimal; precision = minimum digits, zero-padded ("%.3d" 7 -> 007)
//   u     unsigned decimal (a negative 32-bit value as its 32-bit pattern)
//   x     upper-case hexadecimal, precision = minimum digits (negative 32-bit values as 8 digits)
//   s     text; precision = maximum characters
//   p     pointer, 16 upper-case hex digits
//   f     fixed, precision = decimals (default 2)
//   n     as f with thousands separators
//   m     money: as n with the currency symbol (default decimals CurrencyDecimals)
//   e     scientific d.dddE+ddd, precision = significant digits (default 15)
//   g     general (FloatToStr rules), precision = significant digits (default 15)
// Type letters in either case. Halves round away from zero in all float forms.
// A conversion whose argument is missing or of the wrong kind (%d given a float,
// %f an integer) raises EConvertError "Format '...' invalid or incompatible with argument".
// ---------------------------------------------------------------------------
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Text, Pointer };
    FormatArg(int v) : m_kind(Kind::Int), m_int(v) {}
    FormatArg(long v) : m_kind(Kind::Int), m_int(v) {}
    FormatArg(long long v) : m_kind(Kind::Int), m_int(v) {}
    FormatArg(unsigned v) : m_kind(Kind::UInt), m_int(static_cast<long long>(v)) {}
    FormatArg(unsigned long v) : m_kind(Kind::UInt), m_int(static_cast<long long>(v)) {}
    FormatArg(unsigned long long v) : m_kind(Kind::UInt), m_int(static_cast<long long>(v)) {}
    FormatArg(double v) : m_kind(Kind::Float), m_float(v) {}
    FormatArg(float v) : m_kind(Kind::Float), m_float(v) {}
    FormatArg(const QString &v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const char *v) : m_kind(Kind::Text), m_text(QString::fromUtf8(v)) {}
    FormatArg(const char16_t *v) : m_kind(Kind::Text), m_text(QString::fromUtf16(v)) {}
    FormatArg(QChar v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const void *v) : m_kind(Kind::Pointer), m_int(static_cast<long long>(reinterpret_cast<uintptr_t>(v))) {}

    Kind kind() const { return m_kind; }
    long long intValue() const { return m_int; }
    double floatValue() const { return m_float; }
    const QString &textValue() const { return m_text; }

private:
    Kind m_kind;
    long long m_int = 0;
    double m_float = 0.0;
    QString m_text;
};

// Format with the invariant settings ('.' decimal, ',' thousands); the second
// form with the separators and currency of the given settings.
QString Format(const QString &format, std::initializer_list<FormatArg> args);
QString Format(const QString &format, std::initializer_list<FormatArg> args, const TFormatSettings &settings);

// ---------------------------------------------------------------------------
// Numbers as text
// ---------------------------------------------------------------------------
enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The general form: shortest text with at most 15 significant digits, trailing
// zeros dropped, exponent form ("1.5E20", "1E15", "1E-5") only for very large or
// small values (decimal exponent >= 15, or value below 1e-4), as FloatToStr does.
// Negative zero gives "0"; NaN "NAN", infinities "INF" and "-INF" (in every form).
QString FloatToStr(double value);
QString FloatToStr(double value, const TFormatSettings &settings);
// precision = significant digits (1..18; a double shows at most 17, the rest are
// zeros), digits as below. Halves round away from zero.
//   ffGeneral   as FloatToStr with `precision` digits; digits = minimum exponent digits (0..4)
//   ffExponent  d.ddd...E+ddd with `precision` digits; digits = minimum exponent digits (0..4)
//   ffFixed     digits = decimals (0..18); the general form when the integer part
//               has more than `precision` digits
//   ffNumber    as ffFixed with thousands separators
//   ffCurrency  as ffNumber placed by the settings' currency format and symbol
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings &settings);

QString IntToStr(long long value);
// Upper-case hexadecimal with at least `digits` digits; a negative value in the
// 32-bit range as its 32-bit pattern (IntToHex(-1, 1) == "FFFFFFFF").
QString IntToHex(long long value, int digits);

// Integers: leading blanks, optional sign, then decimal digits or '$'/'0x'
// hexadecimal; nothing may follow (as StrToInt). Hexadecimal takes the full
// unsigned width and wraps ("$FFFFFFFF" is -1 for an int); decimal must fit.
bool TryStrToInt(const QString &text, int &value);
bool TryStrToInt64(const QString &text, long long &value);
int StrToInt(const QString &text);  // raises EConvertError "'x' is not a valid integer value"
int StrToIntDef(const QString &text, int defaultValue);

// Floats in the given settings: optional sign, digits with the settings' decimal
// separator only (".5" and "5." too), optional exponent ("1e5", "1E-3");
// leading and trailing blanks allowed; no thousands separators. Values beyond
// the double range fail; values too small become 0. Locale independent.
bool TryStrToFloat(const QString &text, double &value, const TFormatSettings &settings);
double StrToFloat(const QString &text,
                  const TFormatSettings &settings);  // EConvertError "'x' is not a valid floating point value"
double StrToFloatDef(const QString &text, double defaultValue, const TFormatSettings &settings);

// ---------------------------------------------------------------------------
// TDateTime: days since 1899-12-30, fraction = time of day
// ---------------------------------------------------------------------------
using TDateTime = double;

bool TryEncodeDate(int year, int month, int day, TDateTime &result);
TDateTime EncodeDate(int year, int month, int day);  // EConvertError on an invalid date
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result);
TDateTime EncodeTime(int hour, int minute, int second, int msec);  // EConvertError on an invalid time
// The value is first rounded to the millisecond. Before 1899-12-30 the date is the
// integer part and the time the absolute fraction (-1.25 is 1899-12-29 06:00).
// Values beyond the years 1..9999 decode to zeros.
void DecodeDate(TDateTime value, int &year, int &month, int &day);
void DecodeTime(TDateTime value, int &hour, int &minute, int &second, int &msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);
// A date plus a time of day, with the sign rule above for dates before 1899-12-30.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
TDateTime Now();
TDateTime Date();
// Local wall-clock time both ways; an invalid QDateTime gives 0.
TDateTime QDateTimeToDateTime(const class QDateTime &value);
class QDateTime DateTimeToQDateTime(TDateTime value);

// Delphi FormatDateTime patterns (c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy
// h hh n nn s ss z zzz t tt am/pm a/p ampm / : 'literal' "literal"), letters in
// either case. m right after an h is the minute; am/pm, a/p or ampm anywhere after
// an h (before the next h) switches it to the 12-hour clock. "c" is the short date
// followed by the long time unless the time is midnight. Other characters are copied.
QString FormatDateTime(const QString &format, TDateTime value, const TFormatSettings &settings);
QString DateToStr(TDateTime value, const TFormatSettings &settings);
QString TimeToStr(TDateTime value, const TFormatSettings &settings);
QString DateTimeToStr(TDateTime value, const TFormatSettings &settings);  // time left out at midnight
// Dates read in the order of the settings' short date format (M/D/Y, D/M/Y or
// Y/M/D; a first number of three or four digits is always the year), fields
// separated by the settings' date separator, blanks allowed around them; the
// month may be given by its short or long name; without a year the current year;
// two-digit years fall in the settings' century window. Times: h[:n[:s[<decimal
// separator>ms]]] with an optional AM/PM (the settings' texts, AM/PM or A/P, any
// case) before or after. TryStrToDateTime reads a date with an optional time after
// it, or a time alone. The whole text must be used.
bool TryStrToDate(const QString &text, TDateTime &value, const TFormatSettings &settings);
bool TryStrToTime(const QString &text, TDateTime &value, const TFormatSettings &settings);
bool TryStrToDateTime(const QString &text, TDateTime &value, const TFormatSettings &settings);

// ---------------------------------------------------------------------------
// Text comparison: ASCII-only case folding, as CompareText/SameText/UpperCase
// ---------------------------------------------------------------------------
int CompareText(const QString &a, const QString &b);  // <0, 0, >0
bool SameText(const QString &a, const QString &b);
int CompareStr(const QString &a, const QString &b);  // ordinal, case-sensitive
QString UpperCase(const QString &text);              // a-z only

// ---------------------------------------------------------------------------
// Colours: 32-bit $00BBGGRR values; system colours are $FF000000 | index and
// resolve through a fixed table of Windows default colours (never the desktop
// palette, so headless output is deterministic). clNone = $1FFFFFFF,
// clDefault = $20000000.
// ---------------------------------------------------------------------------
using TColor = int32_t;

constexpr TColor RGB(int r, int g, int b)
{
    return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c)
{
    return c & 0xFF;
}
constexpr int GetGValue(TColor c)
{
    return (c >> 8) & 0xFF;
}
constexpr int GetBValue(TColor c)
{
    return (c >> 16) & 0xFF;
}

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080, clNavy = 0x800000,
                 clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                 clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
                 clWhite = 0xFFFFFF, clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                 clMedGray = 0xA4A0A0, clLtGray = 0xC0C0C0, clDkGray = 0x808080;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clSystemColor = TColor(0xFF000000u);
// System colours by their Windows COLOR_* index.
constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1, clActiveCaption = clSystemColor | 2,
                 clInactiveCaption = clSystemColor | 3, clMenu = clSystemColor | 4, clWindow = clSystemColor | 5,
                 clWindowFrame = clSystemColor | 6, clMenuText = clSystemColor | 7, clWindowText = clSystemColor | 8,
                 clCaptionText = clSystemColor | 9, clActiveBorder = clSystemColor | 10,
                 clInactiveBorder = clSystemColor | 11, clAppWorkSpace = clSystemColor | 12,
                 clHighlight = clSystemColor | 13, clHighlightText = clSystemColor | 14, clBtnFace = clSystemColor | 15,
                 clBtnShadow = clSystemColor | 16, clGrayText = clSystemColor | 17, clBtnText = clSystemColor | 18,
                 clInactiveCaptionText = clSystemColor | 19, clBtnHighlight = clSystemColor | 20,
                 cl3DDkShadow = clSystemColor | 21, cl3DLight = clSystemColor | 22, clInfoText = clSystemColor | 23,
                 clInfoBk = clSystemColor | 24, clHotLight = clSystemColor | 26,
                 clGradientActiveCaption = clSystemColor | 27, clGradientInactiveCaption = clSystemColor | 28,
                 clMenuHighlight = clSystemColor | 29, clMenuBar = clSystemColor | 30;

// A system colour (any negative value: $FF000000 or the older $80000000 plus the
// COLOR_* index) resolved through the fixed table; other colours unchanged.
TColor ColorToRGB(TColor color);
// The VCL identifiers ("clRed", "clMoneyGreen", "clNone", "clBtnFace"...), read
// without regard to case, written in their usual spelling.
bool IdentToColor(const QString &ident, TColor &color);
bool ColorToIdent(TColor color, QString &ident);
// An identifier, or a number as StrToInt reads it (decimal or '$' hex);
// EConvertError otherwise.
TColor StringToColor(const QString &text);
// The identifier when there is one, else "$00BBGGRR" with eight hex digits.
QString ColorToString(TColor color);
// The CSS/HTML colour names ("Snow", "LavenderBlush", "rebeccapurple"...;
// case-insensitive, without any prefix), as $00BBGGRR.
bool WebColorNameToColor(const QString &name, TColor &color);

QColor ToQColor(TColor color);  // resolves system colours; clNone gives a transparent colour
TColor FromQColor(const QColor &color);
