#pragma once
// The export and print commands of the log viewer: each asks for its
// options in its dialog, then writes or prints the log as a job beside the
// window (shell/StatusJob.h) that draws what the log was when the command
// was given; an export writes through the export that serves batch runs
// too. Its progress is in the status window, whose Cancel stops the job
// after the page being drawn; the command returns as the job starts.

#include "compile/PageRun.h"

class QPrinter;
class QWidget;
class TLogDocument;

enum class TLogExportKind { Pdf, Png, Jpeg, Bmp, Tiff, Html };

// shownPageIndex: the page on screen (0 for the first page of the page
// list); "the current page" choices export exactly that page.
void ExportLogCommand(TLogDocument &document, TLogExportKind kind, int shownPageIndex, QWidget *parent);

// Prints pages fromPage to toPage (from 1) of the log as it is now, after
// the print dialog chose printer: a sheet smaller than the log page is asked
// about here, then the pages are drawn as a job beside the window on a
// printer of the job's own with printer's settings. Cancel in the status
// window abandons the print job after the page being drawn.
void PrintLogCommand(TLogDocument &document, const QPrinter &printer, int fromPage, int toPage);
