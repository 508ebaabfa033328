#include "compile/PdfExport.h"

#include "compile/LogDocument.h"
#include "compile/OrderedWork.h"
#include "compile/OutputViewer.h"
#include "compile/PdfImageWriter.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "shell/QdDna.h"

#include <cmath>
#include <memory>

namespace {

// Compression level of the page pictures: log pages are mostly white, where
// the fast levels lose little size and gain much time.
constexpr int kPdfDeflateLevel = 3;

}  // namespace

void WritePdf(TLogDocument &document, const QString &fn, int dpi, int xMargin, int yMargin)
{
    if (dpi <= 0)
        throw Exception(QStringLiteral("The PDF resolution must be a positive number of pixels per inch"));
    document.RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = document.CalculatePages();
    const int first = document.PdfStartPage;
    const int last = document.PdfEndPage;
    if (first < 1 || last < first || last > pages->Count())
        throw Exception(Format(QStringLiteral("Pages %d to %d are not pages of the log (1 to %d)"),
                               {first, last, pages->Count()}));
    const int width = int(std::ceil(document.ScreenDraw().fPageWidth * double(dpi) / 1000.0));
    const int height = int(std::ceil(document.ScreenDraw().fPageHeight * double(dpi) / 1000.0));

    AtomicFileWriter file(fn);
    TPdfImageWriter writer(file.device(), document.Header().DataSource);
    TOrderedWork work;
    for (int page = first; page <= last; ++page) {
        QImage picture = document.RenderPage(*pages, page - 1, width, height, dpi, xMargin, yMargin);
        work.Push([picture = std::move(picture), dpi, &writer]() -> TOrderedWork::Completion {
            auto encoded = std::make_shared<TPdfImageWriter::TEncodedPage>(
                TPdfImageWriter::EncodePage(picture, dpi, kPdfDeflateLevel));
            return [encoded, &writer] { writer.AddPage(*encoded); };
        });
    }
    work.Finish();
    writer.Finish();
    file.commit();
}

bool CreatePdf(TLogDocument &document, const QString &fn, bool batch)
{
    if (batch)
        document.GetPageCount();
    const TDNA &settings = DNA();
    WritePdf(document, fn, settings.PdfDpi, settings.ExportXMargin, settings.ExportYMargin);
    if (settings.PdfAutoDisplay)
        OpenOutputFile(fn);
    return true;
}
