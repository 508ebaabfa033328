#pragma once
// The export commands of the log viewer: each asks for its options in its
// dialog, then writes the log through the export that serves batch runs too,
// with its progress in the status window, whose Cancel stops the export after
// the page being drawn.

#include "compile/PageRun.h"

class QWidget;
class TLogDocument;

enum class TLogExportKind { Pdf, Png, Jpeg, Bmp, Tiff, Html };

// shownPageIndex: the page on screen (0 for the first page of the page
// list); "the current page" choices export exactly that page.
void ExportLogCommand(TLogDocument &document, TLogExportKind kind, int shownPageIndex, QWidget *parent);

// How an export reports its pages to the status window: the gauge follows
// the pages drawn, and the shared cancel flag stops the export.
class TStatusProgress {
public:
    // Clears the shared cancel flag.
    TStatusProgress();
    TPageProgress Callback();

    bool Cancelled() const { return m_cancelled; }
    int PagesDone() const { return m_done; }
    int PagesTotal() const { return m_total; }

private:
    bool m_cancelled = false;
    int m_done = 0;
    int m_total = 0;
};
