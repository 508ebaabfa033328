#pragma once
// Printing a log: one log page per sheet at the printer's resolution, through
// a drawing context of its own (the document's screen context is copied, not
// changed).

#include <QString>

class QPrinter;
class TLogDocument;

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

// Every page on the default printer without a dialog (batch runs). With no
// printer installed, the error notice "No printers are installed." and
// false.
bool PrintAllPages(TLogDocument &document);

// Sets the printer up for the log before its print dialog: the sheet is the
// log's own page size and orientation, and a printer that prints into a
// PDF file proposes the log's name in the project folder.
void ProposeLogPage(QPrinter &printer, const TLogDocument &document, const QString &projectFolder);
