#pragma once
// The diagnostic report for support: the machine, the program and its folders
// as plain text, saved as "QdDiagReport.txt" in the documents folder or shown
// in the text viewer.

#include "platform/Compat.h"

#include <QString>

#include <functional>

class TSystemInfo;

// The report: the date and time line, one line per system fact the provider
// can tell (a fact it cannot tell is left out), the program's revision line,
// the admin line, two empty lines, the folder report and the extra text.
QString DiagReportText(TSystemInfo &info, TDateTime now, const QString &revision, const QString &folderReport,
                       const QString &extraText);

// Builds the report from the settings object and the system information.
// With show it goes to the text viewer captioned "Diagnostic Report";
// without, it replaces DocFolder + "QdDiagReport.txt" (UTF-8 with a byte-order
// mark). A failure is shown as an error notice and nothing is saved; the
// answer tells whether the report was shown or saved.
bool BuildDiagReport(const QString &ExtraText, bool Show);

// The text viewer that shows the report (caption, text); set by the window layer.
void SetDiagReportViewer(std::function<void(const QString &caption, const QString &text)> viewer);

inline const QString DiagReportFileName = QStringLiteral("QdDiagReport.txt");
