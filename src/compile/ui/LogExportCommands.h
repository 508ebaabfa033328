#pragma once
// The export commands of the log viewer: each asks for its options in its
// dialog, then writes the log through the export that serves batch runs too,
// as a job beside the window (shell/StatusJob.h) that draws what the log was
// when the command was given. Its progress is in the status window, whose
// Cancel stops the export after the page being drawn; the command returns
// as the job starts.

#include "compile/PageRun.h"

class QWidget;
class TLogDocument;

enum class TLogExportKind { Pdf, Png, Jpeg, Bmp, Tiff, Html };

// shownPageIndex: the page on screen (0 for the first page of the page
// list); "the current page" choices export exactly that page.
void ExportLogCommand(TLogDocument &document, TLogExportKind kind, int shownPageIndex, QWidget *parent);
