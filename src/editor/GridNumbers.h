#pragma once
// Numbers and dates as the data editor's grid cells show them: in the user's
// format, as typed or pasted by a person. The data files never pass through
// here; they keep the invariant form (TFloatValue::USSetValue).
//
// A grid is often filled from another program's text, so a cell may hold the
// invariant form where the user's format has a decimal comma. In such a format
// a full stop is a thousands separator only where it separates groups of
// three digits ("1.234,5", "12.345.678"); any other text with a full stop is
// read in the invariant form ("2.5" is two and a half, never 25).

#include "platform/Compat.h"

#include <QString>

class TFloatValue;

// The number of a cell text in the settings' format; false for a text that is
// no number (or is empty). Blanks and control characters around it count for
// nothing.
bool GridTextToFloat(const QString &text, double &value, const TFormatSettings &settings);
// The same in the user's format.
bool GridTextToFloat(const QString &text, double &value);

// Sets a numeric item value from a cell text: a real value when the text is a
// number (GridTextToFloat), a text value for any other text, an empty value for
// an empty or blank one.
void SetGridValue(TFloatValue &cell, const QString &text, const TFormatSettings &settings);
void SetGridValue(TFloatValue &cell, const QString &text);

// The cell text of a numeric item value: TFloatValue::AsText (the number in
// the user's format, a text value's text, nothing for empty and
// below-detection values). Pages of a million rows are filled this way, so a
// real number is written straight from its invariant digits.
QString GridNumberText(const TFloatValue &cell, const TFormatSettings &settings);
QString GridNumberText(const TFloatValue &cell);

// Why a cell of the column titled columnTitle refuses the text: a depth
// column ("Depth", "Top" or "Base") holds a number or nothing, as the data
// file's depths are; the message names the text. Empty when the cell takes it.
QString DepthCellRefusal(const QString &columnTitle, const QString &text);

// A date and time as a cell shows it: the short date, then the long time
// unless it is midnight.
QString GridDateText(TDateTime value);
// A cell's date and time in the user's format; 0 when it cannot be read.
TDateTime GridTextToDate(const QString &text);
