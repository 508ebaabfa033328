/*
 * Converts between text and numbers, dates, identifiers and tokens, using either the user's format
 * or the invariant one. Routines that need a format reach it through Formats(), which prefers a
 * per-thread override and otherwise uses the service in the application context. The integer,
 * float and date parsers report bad input through a default value or a code. CutToken and
 * NextToken split text step by step, one consuming the string and the other moving a position;
 * StrToPatternRec builds on CutToken and the parsers. LocaliseLine rewrites sample lines token by
 * token, and LoadStringRes looks up a small table whose texts are computed on request.
 */
#include "shell/HXStrings.h"

#include "platform/AppContext.h"

#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// A finite number rather than NaN, so a caller can still recognise a failed parse with an ordinary
// comparison.
constexpr double FloatParseFailure = -1.7e308;
constexpr int RandomIdentifierLength = 10;
constexpr qsizetype MaxStringResourceLength = 255;

QString RandomLowerLetters(int count)
{
    QString result;
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return result;
}

bool IsIdentifierStart(char32_t c)
{
    // Works on a whole code point, so letters outside the 16-bit range are recognised too.
    return c == U'_' || QChar::isLetter(c);
}

bool IsIdentifierChar(char32_t c)
{
    return IsIdentifierStart(c) || QChar::isDigit(c);
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits with at most one "." (and at least one digit).
bool IsPlainNumber(const QString &text)
{
    int dots = 0;
    int digits = 0;
    for (QChar c : text) {
        if (c == u'.')
            ++dots;
        else if (IsAsciiDigit(c))
            ++digits;
        else
            return false;
    }
    // The digit count rejects a lone "." and the dot count rejects "1.2.3".
    return digits > 0 && dots <= 1;
}

// A token of a sample data line in the user's format: an invariant date in the
// user's short date form, an invariant number with the user's separators.
QString LocaliseToken(const QString &token)
{
    const TFormatSettings &local = LocalFormatSettings();
    TDateTime date = 0;
    if (TryStrToDate(token, date, USFormatSettings()))
        return DateToStr(date, local);

    // The stripped copy serves only the test below: "1.5E-3" becomes "1.53" and passes, while the
    // token that gets converted keeps its sign and exponent.
    QString bare = token;
    for (QChar sign : {u'+', u',', u'-', u'E', u'e'})
        bare.remove(sign);
    if (!IsPlainNumber(bare))
        return token;

    // Both separators are exchanged in a single pass, so a character already replaced is not
    // replaced again. With "." for thousands and "," for decimals, "1,234.5" becomes "1.234,5";
    // two successive replacements would mix the separators up.
    QString result = token;
    for (QChar &c : result) {
        if (c == u',')
            c = local.ThousandSeparator;
        else if (c == u'.')
            c = local.DecimalSeparator;
    }
    return result;
}

// Replaces the first `from` by `to`; a line without it stays as it is.
QString ReplaceFirst(const QString &line, QChar from, QChar to)
{
    QString result = line;
    const qsizetype at = result.indexOf(from);
    if (at >= 0)
        result[at] = to;
    return result;
}

// ---------------------------------------------------------------------------
// The program's string table.

// The build date as a day number (days since 30 December 1899), from the
// compiler's "Mmm dd yyyy" build date.
QString BuildDayNumber()
{
    static constexpr std::array<const char *, 12> Months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char monthName[4] = {};
    int day = 0;
    int year = 0;
    // The width 3 leaves room for the terminating null in monthName, and %d skips the extra blank
    // that __DATE__ puts before a one-digit day.
    if (std::sscanf(__DATE__, "%3s %d %d", monthName, &day, &year) != 3)
        return {};
    const auto month =
        std::find_if(Months.begin(), Months.end(), [&](const char *name) { return qstrcmp(name, monthName) == 0; });
    TDateTime date = 0;
    // The test for an unknown month comes first, so the array position is used only when it is
    // valid; it counts from 0, hence the + 1 ("Mar" is at 2 and gives month 3).
    if (month == Months.end() || !TryEncodeDate(year, int(std::distance(Months.begin(), month)) + 1, day, date))
        return {};
    return IntToStr(Trunc(date));
}

// Pairs an identifier with a function instead of a fixed text, so the text is worked out at each
// lookup.
struct StringResource {
    int Identifier;
    QString (*Text)();
};

constexpr int BuildDateResource = 3000;

constexpr std::array<StringResource, 1> StringResources = {{
    {BuildDateResource, &BuildDayNumber},
}};

}  // namespace

// ---------------------------------------------------------------------------
// Format settings
// ---------------------------------------------------------------------------

namespace {
// The POSIX "C" locale (no LANG set, as on servers and in CI) has no real user
// format; the US English one is what such a user expects.
TFormatSettings userFormatSettings()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return TFormatSettings::Invariant();
    return TFormatSettings::FromLocale(system);
}
}  // namespace

FormatSettingsService::FormatSettingsService() : Local(userFormatSettings()), US(TFormatSettings::Invariant())
{
    US.DecimalSeparator = u'.';
    US.ThousandSeparator = u',';
}

namespace {
// Not owned: points into the innermost living TThreadFormatSettings of this thread, or is null
// when the application's formats apply. Being thread_local, an override on a worker leaves other
// threads alone.
thread_local FormatSettingsService *t_threadFormats = nullptr;

FormatSettingsService &Formats()
{
    if (t_threadFormats)
        return *t_threadFormats;
    return AppContext::instance().service<FormatSettingsService>();
}
}  // namespace

// The reference leads to whichever formats are in force on the calling thread, so one taken under
// a TThreadFormatSettings must not outlive that object.
TFormatSettings &LocalFormatSettings()
{
    return Formats().Local;
}

const TFormatSettings &USFormatSettings()
{
    return Formats().US;
}

// Relies on m_formats being declared before m_before: the copy is complete before its address is
// installed, and the exchange returns the pointer it displaces. The installed address is that of
// this object's member, which is why the class cannot be copied.
TThreadFormatSettings::TThreadFormatSettings(const FormatSettingsService &formats)
    : m_formats(formats), m_before(std::exchange(t_threadFormats, &m_formats))
{
}

TThreadFormatSettings::~TThreadFormatSettings()
{
    // Puts back the override that was active before, so nested objects work if they end in reverse
    // order of creation, on the thread that made them.
    t_threadFormats = m_before;
}

void SetLocalFormatSettings(const TFormatSettings &settings)
{
    // Goes through the same lookup as reading does: while an override lives on this thread, only
    // its copy changes, and the change is gone when the override ends.
    LocalFormatSettings() = settings;
}

// ---------------------------------------------------------------------------
// Identifiers and labels
// ---------------------------------------------------------------------------

QString MakeIdentifier(const QString &text)
{
    // Works on code points, not UTF-16 units, so a surrogate pair is kept or dropped as a whole.
    const QList<uint> chars = text.toUcs4();
    auto next = std::find_if(chars.begin(), chars.end(), [](uint c) { return IsIdentifierStart(c); });
    QList<uint> kept;
    // Without a valid first character the scan restarts at the beginning behind a "_", which keeps
    // leading digits: "123" gives "_123". Otherwise everything before the first letter or "_" is
    // dropped.
    if (next == chars.end()) {
        kept.append(U'_');
        next = chars.begin();
    } else {
        kept.append(*next++);
    }
    std::copy_if(next, chars.end(), std::back_inserter(kept), [](uint c) { return IsIdentifierChar(c); });

    QString result = QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
    // Reached both by text with nothing usable and by text whose only usable character is "_". The
    // letters are appended, so the result has eleven characters.
    if (result == u"_")
        result += RandomLowerLetters(RandomIdentifierLength);
    return result;
}

QString CleanIdentifier(const QString &text)
{
    const QList<uint> chars = text.toUcs4();
    QList<uint> kept;
    std::copy_if(chars.begin(), chars.end(), std::back_inserter(kept), [](uint c) { return IsIdentifierChar(c); });
    // Unlike MakeIdentifier, this adds no "_" and keeps a leading digit: "2 Ohm-m" gives "2Ohmm".
    if (kept.isEmpty())
        return RandomLowerLetters(RandomIdentifierLength);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData()), kept.size());
}

QString DotLeader(const QString &text, int width)
{
    const qsizetype length = text.size();
    // The 2 counts the blanks on either side of the dots. "Name" with width 10 gets 10 - 4 - 2 = 4
    // dots, giving "Name .... ".
    if (length + 2 < width)
        return text + u' ' + QString(width - length - 2, u'.') + u' ';
    // The lower bound of 0 matters because left() with a negative count returns the whole string;
    // a width of 0 gives a single blank.
    return text.left(std::max(0, width - 1)) + u' ';
}

QString TitleCase(const QString &text)
{
    static constexpr QStringView Separators = u" *,-./;=_";
    QString result = text.toLower();
    bool capitalise = true;
    for (QChar &c : result) {
        if (Separators.contains(c)) {
            // The flag is cleared only by a letter, so it survives digits: in "well_2b" the "_"
            // sets it, "2" leaves it set and "b" becomes "B".
            capitalise = true;
        } else if (capitalise && c.isLetter()) {
            c = c.toUpper();
            capitalise = false;
        }
    }
    return result;
}

QString PadStr(const QString &text, int length, bool left, QChar padChar)
{
    if (text.size() >= length)
        return text;
    const QString padding(length - text.size(), padChar);
    return left ? padding + text : text + padding;
}

// ---------------------------------------------------------------------------
// Lines and tokens
// ---------------------------------------------------------------------------

QString LocaliseLine(const QString &line)
{
    const TFormatSettings &local = LocalFormatSettings();
    // A line naming a separator shows that separator itself: only its first "." or "," is
    // exchanged, and the rest of the line is not converted.
    if (line.contains(u"<DECIMAL_SEPARATOR>"))
        return ReplaceFirst(line, u'.', local.DecimalSeparator);
    if (line.contains(u"<THOUSANDS_SEPARATOR>"))
        return ReplaceFirst(line, u',', local.ThousandSeparator);

    QString result;
    result.reserve(line.size());
    qsizetype i = 0;
    while (i < line.size()) {
        // White space is copied one character at a time, so the line's tabs and runs of blanks
        // survive.
        if (line.at(i).isSpace()) {
            result += line.at(i++);
            continue;
        }
        const qsizetype start = i;
        while (i < line.size() && !line.at(i).isSpace())
            ++i;
        result += LocaliseToken(line.mid(start, i - start));
    }
    return result;
}

QString ExpandEnvVars(const QString &text)
{
    QString result;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'%', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
        // With no "%" left, or only an unpaired one, the remaining text is copied as it is.
        if (close < 0) {
            result += text.mid(i);
            break;
        }
        result += text.mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1);
        const QByteArray key = name.toLocal8Bit();
        // A variable that is set but empty expands to nothing, whereas an unset one, or the empty
        // name in "%%", stays as written.
        if (!name.isEmpty() && qEnvironmentVariableIsSet(key.constData()))
            result += qEnvironmentVariable(key.constData());
        else
            result += text.mid(open, close - open + 1);  // unknown: kept as written
        // Continues after the closing "%", so that sign cannot open another reference, and
        // inserted values are not expanded again.
        i = close + 1;
    }
    return result;
}

QString ValueAfterKey(const QString &text, const QString &key, QChar stop)
{
    // An empty key would otherwise match at position 0.
    if (key.isEmpty())
        return {};
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return {};
    // For "Width=12;Height=5" with key "Width" and stop ";", the key is at 0, the value starts at
    // 0 + 5 + 1 = 6 and ends at 8, giving "12". The skipped character is not checked.
    const qsizetype start = at + key.size() + 1;  // skips the separator after the key
    if (start >= text.size())
        return {};
    const qsizetype end = text.indexOf(stop, start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

// Called repeatedly, it walks through the text: "a//b" with "/" yields "a", then an empty token,
// then "b", and leaves the text empty. An empty result therefore does not by itself mean the end;
// the caller has to look at the remaining text.
QString CutToken(QString &text, QChar delimiter)
{
    if (delimiter == u' ') {
        qsizetype blanks = 0;
        while (blanks < text.size() && text.at(blanks) == u' ')
            ++blanks;
        text.remove(0, blanks);
    }
    if (text.isEmpty())
        return {};
    const qsizetype at = text.indexOf(delimiter);
    QString token;
    if (at < 0) {
        token.swap(text);
    } else {
        token = text.left(at);
        text.remove(0, at + 1);
    }
    return token;
}

QString NextToken(const QString &text, int &position, QChar delimiter)
{
    // The check for position >= 1 keeps at() from being called with a negative index.
    if (delimiter == u' ') {
        while (position >= 1 && position <= text.size() && text.at(position - 1) == u' ')
            ++position;
    }
    if (position > text.size())
        return {};
    const qsizetype start = std::max(position, 1) - 1;  // 0-based
    const qsizetype found = text.indexOf(delimiter, start);
    if (found < 0) {
        // One past the end, so the next call returns empty. For "a,b" the position goes 1, 3, 4.
        position = int(text.size()) + 1;
        return text.mid(start);
    }
    // found counts from 0 and the position from 1, so + 2 lands just after the delimiter.
    position = int(found) + 2;
    return text.mid(start, found - start);
}

QString CutToLastDelim(QString &text, QChar delimiter)
{
    // "a.b.c" with "." returns "a.b" and leaves "c".
    const qsizetype at = text.lastIndexOf(delimiter);
    QString before;
    if (at < 0) {
        before.swap(text);
    } else {
        before = text.left(at);
        text = text.mid(at + 1);
    }
    return before;
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

void StrToIntCode(const QString &text, int &value, int &code)
{
    QString rest = text;
    rest.remove(LocalFormatSettings().ThousandSeparator);
    rest = rest.trimmed();
    // Both outputs are set before parsing, so a failure leaves value at 0 with code -1.
    value = 0;
    code = 0;
    int parsed = 0;
    if (rest.isEmpty() || !TryStrToInt(rest, parsed))
        code = -1;
    else
        value = parsed;
}

int StrToIntSafe(const QString &text, int defaultValue)
{
    int value = 0;
    int code = 0;
    StrToIntCode(text, value, code);
    return code == 0 ? value : defaultValue;
}

Pattern_Rec StrToPatternRec(const QString &text)
{
    QString rest = text;
    Pattern_Rec result;
    // The order of these calls is the order of the fields, since each CutToken removes its piece
    // from rest. Where the text ends early, CutToken returns an empty piece and the field gets its
    // fallback value.
    result.Number = StrToIntSafe(CutToken(rest, u'/'), 0);
    result.Size = StrToFloatLocal(CutToken(rest, u'/'), FloatParseFailure);
    result.Background = StrToIntSafe(CutToken(rest, u'/'), 0);
    result.Foreground = StrToIntSafe(CutToken(rest, u'/'), 0);
    result.Thickness = StrToIntSafe(CutToken(rest, u'/'), 0);
    return result;
}

QString FloatToStrDec(double value, int decimals)
{
    return FloatToStrDecFmt(value, decimals, LocalFormatSettings());
}

QString FloatToStrDecFmt(double value, int decimals, const TFormatSettings &settings)
{
    // The scientific form keeps its text whole: dropping trailing zeros there
    // would eat exponent digits (1E+010 would read as 1E+01).
    if (decimals > 18)
        return Format(QStringLiteral("%.6e"), {value}, settings);

    QString text = Format(QStringLiteral("%.*n"), {decimals, value}, settings);
    // Only with decimals may zeros be dropped; otherwise "100" would shrink to "1". With two
    // decimals, 2 is formatted as "2.00", cut to "2." and completed to "2.0".
    if (decimals > 0) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(settings.DecimalSeparator))
            text += u'0';
    }
    return text;
}

double StrToFloatLocal(const QString &text, double defaultValue)
{
    return StrToFloatFmt(text, LocalFormatSettings(), defaultValue);
}

double StrToFloatFmt(const QString &text, const TFormatSettings &settings, double defaultValue)
{
    double value = 0;
    // The failure marker that TryStrToFloatFmt leaves in value is not passed on; the caller's
    // default takes its place.
    return TryStrToFloatFmt(text, value, settings) ? value : defaultValue;
}

bool TryStrToFloatFmt(const QString &text, double &value, const TFormatSettings &settings)
{
    QString rest = text;
    // Separators are removed wherever they stand, without checking groups of three: with "," for
    // thousands, "1,23" is read as 123.
    rest.remove(settings.ThousandSeparator);
    double parsed = 0;
    if (!TryStrToFloat(rest, parsed, settings)) {
        value = FloatParseFailure;
        return false;
    }
    value = parsed;
    return true;
}

// ---------------------------------------------------------------------------
// Dates and resources
// ---------------------------------------------------------------------------

TDateTime StrToDateTimeLocal(const QString &text, TDateTime defaultValue)
{
    TDateTime value = 0;
    return TryStrToDateTime(text, value, LocalFormatSettings()) ? value : defaultValue;
}

QString LoadStringRes(int identifier)
{
    const auto entry = std::find_if(StringResources.begin(), StringResources.end(),
                                    [&](const StringResource &r) { return r.Identifier == identifier; });
    if (entry == StringResources.end())
        return {};
    return entry->Text().left(MaxStringResourceLength);
}
