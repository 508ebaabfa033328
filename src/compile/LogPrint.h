#pragma once
// Printing a log: one log page per sheet at the printer's resolution, through
// a drawing context of its own (the document's screen context is copied, not
// changed).

#include "compile/PageRun.h"

#include <QString>

#include <memory>
#include <optional>

class QPrinter;
class TLogDocument;
class TLogSnapshot;

// The job title: "Quendal - " and the document's file name.
QString PrintJobTitle(const TLogDocument &document);

// Prints pages fromPage to toPage (from 1) on the printer. When the printable
// area is smaller than the log page the user is asked whether to go on with
// clipped pages, to fit each page on the sheet, or not to print ("No", and
// every unattended run, prints nothing). Answers
// whether a document was printed. A failure while drawing ends the print job
// and is raised to the caller. A printer that prints into a file replaces
// that file only with a complete print.
bool PrintLog(TLogDocument &document, QPrinter &printer, int fromPage, int toPage);

// The two halves of PrintLog, for a print that draws beside the window.
// The first, on the document's thread: raises when the pages are not pages
// of the snapshot; when the printable area is smaller than the log page asks
// as PrintLog does, and answers how much smaller each page is drawn (1 to
// clip it), or nothing when the user said No.
std::optional<double> PrintScaleAsked(const TLogSnapshot &log, const QPrinter &printer, int fromPage, int toPage);
// The second, on any thread that alone uses the printer: draws the pages,
// scaled, one per sheet, telling progress of each page drawn. When progress
// answers false the print job is abandoned (nothing is printed, a printer's
// file is left as it was) and the answer is false. Failures end the print
// job and are raised.
bool PrintPages(const TLogSnapshot &log, QPrinter &printer, int fromPage, int toPage, double scale,
                const TPageProgress &progress = {});

// A printer of its own with every setting of printer (device, file, sheet,
// resolution, copies, job title): a print beside the window prints on it
// while the window keeps, and may change, its own.
std::unique_ptr<QPrinter> CopyOfPrinter(const QPrinter &printer);

// Every page on the default printer without a dialog (batch runs). With no
// printer installed, the error notice "No printers are installed." and
// false.
bool PrintAllPages(TLogDocument &document);

// Sets the printer up for the log before its print dialog: the sheet is the
// log's own page size and orientation, and a printer that prints into a
// PDF file proposes the log's name in the project folder.
void ProposeLogPage(QPrinter &printer, const TLogDocument &document, const QString &projectFolder);
