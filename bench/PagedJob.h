#pragma once
// The job a batch entry or a command file that asks for a PDF and an HTML
// page runs: both fed by one page run, each page drawn once (with the PDF's
// margins) and encoded as a PDF page and as a PNG picture.

#include "compile/HtmlExport.h"
#include "compile/LogDocument.h"
#include "compile/PageRun.h"
#include "compile/PdfExport.h"

#include <QString>
#include <QStringList>

// Every page of the document at `dpi` into `pdf` and beside `html`; answers
// the files written.
inline QStringList RunPagedJob(TLogDocument &document, const QString &pdf, const QString &html, int dpi)
{
    TPageOptions pages;
    pages.Last = document.GetPageCount();
    pages.Dpi = dpi;
    TPageOptions pdfPages = pages;
    pdfPages.XMargin = pdfPages.YMargin = 250;
    document.PdfStartPage = pages.First;
    document.PdfEndPage = pages.Last;
    TPdfPages pdfOutput(document, pdf, pdfPages);
    THtmlPages htmlOutput(document, html, pages, cdTrue, pcMedium);
    RunPages(document, {&pdfOutput, &htmlOutput});
    pdfOutput.Finish();
    htmlOutput.Finish();
    return QStringList{pdf} + HtmlFileNames(html, pages.First, pages.Last);
}
