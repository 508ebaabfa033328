#pragma once
// The export commands of the log viewer: each asks for its options in its
// dialog, then writes the log through the export that serves batch runs too.

class QWidget;
class TLogDocument;

enum class TLogExportKind { Pdf, Png, Jpeg, Bmp, Tiff, Html };

// shownPageIndex: the page on screen (0 for the first page of the page
// list); "the current page" choices export exactly that page.
void ExportLogCommand(TLogDocument &document, TLogExportKind kind, int shownPageIndex, QWidget *parent);
