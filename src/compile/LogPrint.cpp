/*
 * Prints a log snapshot one page per sheet and prepares printers for it. PrintLog holds one
 * snapshot for the whole print: PrintScaleAsked checks the page range against it and settles the
 * scale, asking the user when the sheet is too small, and PrintPages then draws with that scale.
 * While it draws, PrinterFile diverts a file printer to a temporary name, and that file replaces
 * the target only after the painter has ended without error.
 */
#include "compile/LogPrint.h"

#include "compile/LogDocument.h"
#include "log/QDDraw.h"
#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "platform/PathComponent.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "shell/ZardozFrm.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>

QString PrintJobTitle(const TLogDocument &document)
{
    return QStringLiteral("Quendal - ") + document.Filename();
}

namespace {

// The printable area against the log page, both in thousandths of an inch.
// Qt reports the printable area in the printer's current orientation, so the
// two need no exchanging for landscape.
bool PageFits(const TQDDraw &page, const QRect &printable, int dpi)
{
    // MulDiv turns device pixels into thousandths of an inch: 4800 pixels at 600 dpi are 1000 *
    // 4800 / 600 = 8000, so a page 8000 wide still fits and one of 8001 does not.
    const int width = MulDiv(1000, printable.width(), dpi);
    const int height = MulDiv(1000, printable.height(), dpi);
    return width >= page.fPageWidth && height >= page.fPageHeight;
}

// What to do with a log page larger than the printable area.
enum class TOversizeAnswer { Clip, Fit, Cancel };

TOversizeAnswer AskOversizePage()
{
    MessageRequest question;
    question.kind = MessageKind::Confirmation;
    question.text = QStringLiteral("The Printer Page is smaller then the Log Page, output will be clipped.\r"
                                   "Do you want to continue?");
    question.commands = {{mrIgnore, QStringLiteral("&Fit to Page"),
                          QStringLiteral("Print each log page smaller, so that all of it is on the sheet.")}};
    question.buttons = DialogButton::Yes | DialogButton::No;
    question.defaultResult = mrNo;
    switch (uiServices().ask(question).result) {
    case mrYes:
        return TOversizeAnswer::Clip;
    case mrIgnore:
        return TOversizeAnswer::Fit;
    default:
        return TOversizeAnswer::Cancel;
    }
}

// The factor that brings the log page within the printable area (1 when it fits).
double FitFactor(const TQDDraw &page, const QRect &printable, int dpi)
{
    // Both directions take the smaller factor, which keeps the page's proportions: a page of 8500
    // by 11000 on a printable 8000 by 11000 gives min(1, 0.941, 1) = 0.941.
    const double width = 1000.0 * printable.width() / dpi;
    const double height = 1000.0 * printable.height() / dpi;
    if (page.fPageWidth <= 0 || page.fPageHeight <= 0)
        return 1.0;
    return std::min({1.0, width / page.fPageWidth, height / page.fPageHeight});
}

// A printer that prints into a file writes it under a temporary name in the
// file's folder; the file replaces the target only when the print completed.
class PrinterFile {
public:
    // Holds a reference, so the printer must outlive this object. Without an output file name the
    // target stays empty, m_file stays null, and Commit and the destructor do nothing.
    explicit PrinterFile(QPrinter &printer) : m_printer(printer), m_target(printer.outputFileName())
    {
        if (!m_target.isEmpty()) {
            m_file = std::make_unique<AtomicPathWriter>(m_target);
            printer.setOutputFileName(m_file->path());
        }
    }
    // Runs after success, cancelling and exceptions alike, so the caller's printer does not keep
    // the temporary name for its next print.
    ~PrinterFile()
    {
        if (!m_target.isEmpty())
            m_printer.setOutputFileName(m_target);
    }
    PrinterFile(const PrinterFile &) = delete;
    PrinterFile &operator=(const PrinterFile &) = delete;

    // Call it only after the painter has ended, since the end of the PDF is written then. The file
    // checked is still the temporary one, because the target's name comes back only in the
    // destructor.
    void Commit()
    {
        if (m_target.isEmpty())
            return;
        // The PDF engine does not report failed writes: a file cut short by a
        // full disk lacks the end-of-file marker.
        if (m_printer.outputFormat() == QPrinter::PdfFormat && !EndsAsPdf(m_printer.outputFileName()))
            throw Exception(QStringLiteral("Cannot save \"%1\": the printer's file is incomplete").arg(m_target));
        m_file->commit();
    }

private:
    static bool EndsAsPdf(const QString &file)
    {
        QFile pdf(file);
        if (!pdf.open(QIODevice::ReadOnly) || pdf.size() < 5)
            return false;
        // Trimming lets a line break follow the marker. A file of 1000 bytes is read from 968, one
        // of 20 bytes from 0, as max keeps the offset from going negative.
        pdf.seek(std::max<qint64>(0, pdf.size() - 32));
        return pdf.readAll().trimmed().endsWith("%%EOF");
    }

    QPrinter &m_printer;
    QString m_target;
    std::unique_ptr<AtomicPathWriter> m_file;
};

}  // namespace

std::optional<double> PrintScaleAsked(const TLogSnapshot &log, const QPrinter &printer, int fromPage, int toPage)
{
    const int count = log.Pages().Count();
    // An empty log has a count of 0, so no range passes, not even 1 to 1. Checking first spares
    // the user a question about a print that cannot happen.
    if (fromPage < 1 || toPage < fromPage || toPage > count)
        throw Exception(
            Format(QStringLiteral("Pages %d to %d are not pages of the log (1 to %d)"), {fromPage, toPage, count}));
    const int dpi = printer.resolution();
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    if (PageFits(log.ScreenDraw(), printable, dpi))
        return 1.0;
    switch (AskOversizePage()) {
    case TOversizeAnswer::Cancel:
        return std::nullopt;
    case TOversizeAnswer::Fit:
        return FitFactor(log.ScreenDraw(), printable, dpi);
    case TOversizeAnswer::Clip:
        break;
    }
    return 1.0;
}

bool PrintPages(const TLogSnapshot &log, QPrinter &printer, int fromPage, int toPage, double scale,
                const TPageProgress &progress)
{
    const int dpi = printer.resolution();
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    // Declared before the painter and so destroyed after it: the painter has let go of the printer
    // before its file name is put back.
    PrinterFile file(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("The printer could not start the document"));
    const int total = toPage - fromPage + 1;
    bool cancelled = false;
    try {
        // A page fitted to the sheet is drawn whole at its own size, smaller.
        painter.scale(scale, scale);
        PainterCanvas canvas(painter);
        canvas.SetDpi(dpi, dpi);
        // The painter shrinks coordinates by scale, so the rectangle grows by the inverse to cover
        // the same sheet: 4800 pixels at 0.8 become 6000 units, drawn back to 4800. The scale must
        // be above 0.
        const TRect pageRect{0, 0, int(printable.width() / scale), int(printable.height() / scale)};
        for (int page = fromPage; page <= toPage && !cancelled; ++page) {
            log.DrawPage(canvas, dpi, page - 1, pageRect, log.ScreenDraw().HorzMargin, log.ScreenDraw().VertMargin);
            // Pages 5 to 7 report (1, 3), (2, 3) and (3, 3). An empty progress function never
            // cancels, while a refusal after the last page still abandons the whole job.
            cancelled = progress && !progress(page - fromPage + 1, total);
            // A new sheet is started only between pages: begin already opened the first, and one
            // after the last would come out blank.
            if (!cancelled && page < toPage && !printer.newPage())
                throw Exception(QStringLiteral("The printer could not start a new page"));
        }
    } catch (...) {
        painter.end();
        throw;
    }
    if (cancelled) {
        // The spooler is given nothing; a file printer's file stays as it was.
        printer.abort();
        painter.end();
        return false;
    }
    if (!painter.end())
        throw Exception(QStringLiteral("The printer could not finish the document"));
    file.Commit();
    return true;
}

bool PrintLog(TLogDocument &document, QPrinter &printer, int fromPage, int toPage)
{
    const std::shared_ptr<const TLogSnapshot> log = document.Snapshot();
    const std::optional<double> scale = PrintScaleAsked(*log, printer, fromPage, toPage);
    if (!scale)
        return false;
    printer.setDocName(PrintJobTitle(document));
    return PrintPages(*log, printer, fromPage, toPage, *scale);
}

std::unique_ptr<QPrinter> CopyOfPrinter(const QPrinter &printer)
{
    // QPrinter cannot be copied, so its settings are carried over one by one; a setting without a
    // line here would keep a new printer's default.
    auto copy = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        copy->setPrinterName(printer.printerName());
        copy->setOutputFormat(QPrinter::NativeFormat);
    } else {
        copy->setOutputFormat(printer.outputFormat());
    }
    // Set after the format: a name ending in ".pdf" turns the printer into a PDF printer.
    copy->setOutputFileName(printer.outputFileName());
    copy->setResolution(printer.resolution());
    copy->setPageLayout(printer.pageLayout());
    copy->setFullPage(printer.fullPage());
    copy->setColorMode(printer.colorMode());
    copy->setDuplex(printer.duplex());
    copy->setCopyCount(printer.copyCount());
    copy->setCollateCopies(printer.collateCopies());
    copy->setPageOrder(printer.pageOrder());
    copy->setPaperSource(printer.paperSource());
    copy->setFontEmbeddingEnabled(printer.fontEmbeddingEnabled());
    copy->setPdfVersion(printer.pdfVersion());
    copy->setDocName(printer.docName());
    copy->setCreator(printer.creator());
    copy->setPrintRange(printer.printRange());
    copy->setFromTo(printer.fromPage(), printer.toPage());
    return copy;
}

bool PrintAllPages(TLogDocument &document)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        ZardozError(QStringLiteral("No printers are installed."), 0);
        return false;
    }
    const int count = document.GetPageCount();
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo::availablePrinters().first()
                                                             : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    // A log without pages gives the range 1 to 0, which PrintScaleAsked refuses with an exception.
    return PrintLog(document, printer, 1, count);
}

void ProposeLogPage(QPrinter &printer, const TLogDocument &document, const QString &projectFolder)
{
    const TQDDraw &page = document.ScreenDraw();
    if (page.fPageWidth > 0 && page.fPageHeight > 0) {
        // QPageSize describes the sheet upright and the orientation turns it, so the short side
        // goes first: 11000 by 8500 becomes 8.5 by 11 inches in landscape. A square page stays
        // portrait.
        const bool landscape = page.fPageWidth > page.fPageHeight;
        const QSizeF portrait(std::min(page.fPageWidth, page.fPageHeight) / 1000.0,
                              std::max(page.fPageWidth, page.fPageHeight) / 1000.0);
        const QPageSize size(portrait, QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
        const QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        // The log page has margins of its own; the sheet adds none beyond
        // what the printer cannot print.
        if (!printer.setPageLayout(QPageLayout(size, orientation, QMarginsF()))) {
            printer.setPageSize(size);
            printer.setPageOrientation(orientation);
        }
    }
    const QString name = OnePathComponent(document.LogName());
    printer.setDocName(name);
    if (printer.outputFormat() == QPrinter::PdfFormat && !name.isEmpty())
        printer.setOutputFileName(QDir(projectFolder).filePath(name + QStringLiteral(".pdf")));
}
