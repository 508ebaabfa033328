/*
 * Writes a range of log pages to a PDF, each page as one compressed picture. The WritePdf
 * overloads end in the one taking a snapshot, which builds a TPdfPages and passes it to RunPages.
 * Workers then call Encode, and the completions it returns add the pages to the writer in page
 * order on the run's thread. Finish must come last, as it raises what went wrong during the run.
 */
#include "compile/PdfExport.h"

#include "compile/LogDocument.h"
#include "compile/OutputViewer.h"
#include "platform/Compat.h"
#include "shell/QdDna.h"

#include <cmath>
#include <memory>

namespace {

// Compression level of the page pictures: log pages are mostly white, where
// the fast levels lose little size and gain much time.
constexpr int kPdfDeflateLevel = 3;

}  // namespace

QSize PdfPageSize(const TLogDocument &document, int dpi)
{
    return PdfPageSize(document.ScreenDraw(), dpi);
}

QSize PdfPageSize(const TQDDraw &screen, int dpi)
{
    // Rounded up so that a fraction of a pixel is not cut off: 8505 thousandths at 300 dpi are
    // 2551.5 pixels and give 2552.
    return {int(std::ceil(screen.fPageWidth * double(dpi) / 1000.0)),
            int(std::ceil(screen.fPageHeight * double(dpi) / 1000.0))};
}

TPdfPages::TPdfPages(const TLogDocument &document, const QString &fn, const TPageOptions &options)
    : TPdfPages(PdfPageSize(document, options.Dpi), document.Header().DataSource, fn, options)
{
}

TPdfPages::TPdfPages(const TLogSnapshot &log, const QString &fn, const TPageOptions &options)
    : TPdfPages(PdfPageSize(log.ScreenDraw(), options.Dpi), log.Header().DataSource, fn, options)
{
}

// The writer takes the device of m_file, so the file has to be initialized first.
TPdfPages::TPdfPages(QSize pageSize, const QString &title, const QString &fn, const TPageOptions &options)
    : TPageSink(options, pageSize), m_file(fn), m_writer(m_file.device(), ExtractFileName(title))
{
}

TPdfPages::~TPdfPages() = default;

TOrderedWork::Completion TPdfPages::Encode(int, const QImage &picture)
{
    // The compression is done here on the worker; the completion captures only the result, through
    // a shared pointer, so copying it does not copy the page data.
    auto encoded = std::make_shared<TPdfImageWriter::TEncodedPage>(
        TPdfImageWriter::EncodePage(picture, Options().Dpi, kPdfDeflateLevel));
    return [encoded, this] { m_writer.AddPage(*encoded); };
}

void TPdfPages::Finish()
{
    // A failure kept by the run is rethrown first, so neither the writer's end nor the commit is
    // reached.
    RaiseFailure();
    m_writer.Finish();
    m_file.commit();
}

void WritePdf(TLogDocument &document, const QString &fn, const TPageOptions &options)
{
    if (options.Dpi <= 0)
        throw Exception(QStringLiteral("The PDF resolution must be a positive number of pixels per inch"));
    WritePdf(document.Snapshot(), fn, options);
}

void WritePdf(const std::shared_ptr<const TLogSnapshot> &log, const QString &fn, const TPageOptions &options)
{
    // RunPages refuses such a resolution too, but only after TPdfPages has worked out a page size
    // from it.
    if (options.Dpi <= 0)
        throw Exception(QStringLiteral("The PDF resolution must be a positive number of pixels per inch"));
    TPdfPages pdf(*log, fn, options);
    RunPages(log, {&pdf}, options.Progress);
    pdf.Finish();
}

void WritePdf(TLogDocument &document, const QString &fn, int dpi, int xMargin, int yMargin)
{
    // The page range comes from the document, and Progress stays empty, so this run cannot be
    // cancelled through it.
    TPageOptions options;
    options.First = document.PdfStartPage;
    options.Last = document.PdfEndPage;
    options.Dpi = dpi;
    options.XMargin = xMargin;
    options.YMargin = yMargin;
    WritePdf(document, fn, options);
}

TPdfChoices PdfChoicesOf(const TDNA &settings)
{
    TPdfChoices choices;
    choices.Dpi = settings.PdfDpi;
    choices.XMargin = settings.ExportXMargin;
    choices.YMargin = settings.ExportYMargin;
    choices.AutoDisplay = settings.PdfAutoDisplay;
    return choices;
}

// Failures leave as exceptions from WritePdf; the result is true even when the file could not be
// shown.
bool CreatePdf(TLogDocument &document, const QString &fn, const TPdfChoices &choices, bool batch)
{
    if (batch)
        document.GetPageCount();
    WritePdf(document, fn, choices.Dpi, choices.XMargin, choices.YMargin);
    // A batch run opens nothing: nobody may be there to look at it.
    if (choices.AutoDisplay && !batch)
        OpenOutputFile(fn);
    return true;
}
