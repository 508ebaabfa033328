#pragma once
// Dates in workbooks: numbers that a date-like number format shows as dates,
// counted in days from the workbook's epoch with the time of day as fraction.

#include <QString>

struct TXlReadOptions;

// Whether the number format shows its numbers as dates or times: the built-in
// formats 14-22 and 45-47, or a format code with d, m, y, h or s outside
// quoted texts, brackets and escaped characters. A given code decides over
// the built-in meaning of its id.
bool XlIsDateFormat(int numFmtId, const QString &formatCode);
// A date format that shows a time of day and no date ("h:mm", "hh:mm:ss AM/PM",
// built-in 18-21, 45 and 47): the cell shows the clock, whatever its day.
bool XlIsTimeFormat(int numFmtId, const QString &formatCode);

// Whether the number format shows elapsed time: a count of hours, minutes or
// seconds in brackets ("[h]:mm:ss", "[mm]:ss", "[s]"), which runs past a day
// where a time of day would start again at 0.
bool XlIsDurationFormat(const QString &formatCode);

// The text of a duration of `days` as the duration format shows it: 10.632060
// days in "[h]:mm:ss" is "255:10:10". The smallest unit shown is rounded to
// when it is the second (or a fraction of it), cut to otherwise, as the
// spreadsheet shows it; a negative duration has a leading '-'.
QString XlDurationText(double days, const QString &formatCode);

// The text of a date serial: the date in the short date format, followed by
// the time when the day's fraction is not zero. In the 1900 system the
// spreadsheet's day 60 is 29 February 1900 (a day that never was) and day 0
// holds only a time; the 1904 system counts from 1 January 1904. Empty when
// the serial is no date (negative, or past 31 December 9999).
QString XlDateSerialText(double serial, bool date1904, const TXlReadOptions &options);
// The time of day of a serial in the time format: the same in both systems,
// since a day's fraction does not depend on where the days are counted from.
// Empty when the serial is no date.
QString XlTimeOfDayText(double serial, const TXlReadOptions &options);
