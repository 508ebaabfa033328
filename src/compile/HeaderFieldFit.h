#pragma once
// Keeping a header field's text in its field. An edit text of a title page,
// header or footer shows a value of the data, whatever its length, on one
// line from its anchor; its field is the room beside the anchor up to the
// next item of its section on that line (or the edge of the box it stands
// in, or of the page). A text longer than its field is cut at the end with
// an ellipsis, so that it never runs into its neighbour on the screen, on
// paper or in an export, and each text cut is named for the compile's
// warnings. Texts are measured as the compile places them, at 96 pixels per
// inch.

#include <QStringList>

class TQDBaseList;

// Fits the edit texts among the log's title page, header and footer objects
// (the compiled ones so far); answers one warning for each text cut.
QStringList FitHeaderFields(TQDBaseList &log);
