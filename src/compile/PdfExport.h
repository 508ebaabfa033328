#pragma once
// A log as an image-only PDF: one page picture per page, stored losslessly,
// each PDF page as large as the log page plus its margins.

#include <QString>

class TLogDocument;

// Writes pages PdfStartPage to PdfEndPage of the document at the settings'
// PdfDpi with the export margins (ExportXMargin, ExportYMargin). With batch
// the libraries and pages are made current first. The pages are rendered one
// by one and compressed on worker threads; the file replaces an earlier one
// only when it is complete. Raises Exception on failure (a page range outside
// the log, a picture too large, a file that cannot be written). When the
// setting PdfAutoDisplay is on and a display is present the file is opened.
bool CreatePdf(TLogDocument &document, const QString &fn, bool batch);

// The same with the resolution and margins given; opens nothing.
void WritePdf(TLogDocument &document, const QString &fn, int dpi, int xMargin, int yMargin);
