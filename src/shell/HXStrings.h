#pragma once
// The program's two number and date formats and the routines that turn text
// into numbers, dates and tokens and back.
//
// The rule: the program's own files are written and read in the invariant
// format (USFormatSettings), while what the user types or sees uses the user's
// format (LocalFormatSettings). None of these routines raises on bad text.

#include "platform/Compat.h"
#include "shell/TypeDefs.h"

#include <QChar>
#include <QString>

// The two formats, held in the application context. Local is a snapshot of the
// user's locale taken when first needed; US is the invariant file format
// ('.' decimal, ',' thousands, M/d/yyyy, h:nn:ss AM/PM).
struct FormatSettingsService {
    FormatSettingsService();
    TFormatSettings Local;
    TFormatSettings US;
};

TFormatSettings &LocalFormatSettings();
const TFormatSettings &USFormatSettings();
// Replaces the user's format (tests inject a decimal-comma format this way).
void SetLocalFormatSettings(const TFormatSettings &settings);

// While it lives, LocalFormatSettings and USFormatSettings answer the formats
// it holds on the thread that made it: work on a worker draws with the
// formats its run took when it started, whatever the program's change to.
class TThreadFormatSettings {
public:
    explicit TThreadFormatSettings(const FormatSettingsService &formats);
    ~TThreadFormatSettings();
    TThreadFormatSettings(const TThreadFormatSettings &) = delete;
    TThreadFormatSettings &operator=(const TThreadFormatSettings &) = delete;

private:
    FormatSettingsService m_formats;
    FormatSettingsService *m_before;
};

// An identifier from free text: starts at the first letter or "_" ("_" when
// there is none), keeps letters, digits and "_" after it; a bare "_" gets ten
// random lower-case letters. "2 Ohm-m" gives "Ohmm", "123" gives "_123".
QString MakeIdentifier(const QString &text);
// The letters, digits and "_" of the text; ten random lower-case letters when
// none are left.
QString CleanIdentifier(const QString &text);
// "Name .... " padded to exactly `width` characters, or the text cut to
// width - 1 characters and a blank when it is too long.
QString DotLeader(const QString &text, int width);
// One line of a sample data file converted to the user's number and date format.
QString LocaliseLine(const QString &line);
// %NAME% references replaced by the process environment; unknown names stay.
QString ExpandEnvVars(const QString &text);
// The text after the first `key` and one separator character, up to `stop`.
QString ValueAfterKey(const QString &text, const QString &key, QChar stop);
// Removes and returns the text before the first delimiter (all of it when
// there is none). A blank delimiter skips leading blanks first.
QString CutToken(QString &text, QChar delimiter);
// The token at the 1-based position; the position moves past its delimiter.
// A blank delimiter skips blanks at the position first. Past the end: empty.
QString NextToken(const QString &text, int &position, QChar delimiter);
// Returns the text before the last delimiter and leaves what follows it;
// without a delimiter returns everything and leaves the text empty.
QString CutToLastDelim(QString &text, QChar delimiter);
// Integer in the user's format (thousands separators ignored, blanks trimmed,
// "$" hexadecimal); code 0 on success, -1 otherwise.
void StrToIntCode(const QString &text, int &value, int &code);
int StrToIntSafe(const QString &text, int defaultValue);
// Pads on the left (left true) or right up to `length`; longer text unchanged.
QString PadStr(const QString &text, int length, bool left, QChar padChar);
// A pattern reference from "number/size/background/foreground/thickness" in the
// user's format, without defaults or ranges (0, or -1.7e308 for the size).
Pattern_Rec StrToPatternRec(const QString &text);
// Lower case with the first letter after each separator upper-cased:
// "NORTH-WEST well_2b" gives "North-West Well_2B".
QString TitleCase(const QString &text);
// The value with thousands separators and `decimals` decimals, trailing zeros
// removed down to one decimal; above 18 decimals the scientific form.
QString FloatToStrDec(double value, int decimals);
QString FloatToStrDecFmt(double value, int decimals, const TFormatSettings &settings);
// The program's text with this identifier, at most 255 characters; empty when
// there is none.
QString LoadStringRes(int identifier);
TDateTime StrToDateTimeLocal(const QString &text, TDateTime defaultValue);
double StrToFloatLocal(const QString &text, double defaultValue);
double StrToFloatFmt(const QString &text, const TFormatSettings &settings, double defaultValue);
// Parses after removing every thousands separator of the settings; on failure
// the value is -1.7e308 and the result false.
bool TryStrToFloatFmt(const QString &text, double &value, const TFormatSettings &settings);
