#pragma once
// Opening a written output (a picture, PDF, HTML page or report) for the user
// to look at. A run without a display never opens anything: its outputs are
// named on the error output instead.

#include <QString>

// True when there is a display to open viewers on (not the offscreen or
// minimal platform, and a graphical application object exists).
bool HasDisplay();

// Opens the file with the desktop's default program, when there is a display.
void OpenOutputFile(const QString &fileName);

// Opens a text report in the text viewer, when there is a display. The report
// is never handed to the program its extension names.
void OpenReportFile(const QString &fileName);
