#include "compile/LogPrint.h"

#include "compile/LogDocument.h"
#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "platform/UiServices.h"
#include "shell/ZardozFrm.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

QString PrintJobTitle(const TLogDocument &document)
{
    return QStringLiteral("Quendal - ") + document.Filename();
}

namespace {

// The printable area against the log page, both in thousandths of an inch.
// Qt reports the printable area in the printer's current orientation, so the
// two need no exchanging for landscape.
bool PageFits(const TLogDocument &document, const QRect &printable, int dpi)
{
    const int width = MulDiv(1000, printable.width(), dpi);
    const int height = MulDiv(1000, printable.height(), dpi);
    return width >= document.ScreenDraw().fPageWidth && height >= document.ScreenDraw().fPageHeight;
}

bool GoOnClipped()
{
    MessageRequest question;
    question.kind = MessageKind::Confirmation;
    question.text = QStringLiteral("The Printer Page is smaller then the Log Page, output will be clipped.\r"
                                   "Do you want to continue?");
    question.buttons = DialogButton::Yes | DialogButton::No;
    question.defaultResult = mrNo;
    return uiServices().ask(question).result == mrYes;
}

}  // namespace

bool PrintLog(TLogDocument &document, QPrinter &printer, int fromPage, int toPage)
{
    document.RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = document.CalculatePages();
    if (fromPage < 1 || toPage < fromPage || toPage > pages->Count())
        throw Exception(Format(QStringLiteral("Pages %d to %d are not pages of the log (1 to %d)"),
                               {fromPage, toPage, pages->Count()}));
    const int dpi = printer.resolution();
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    if (!PageFits(document, printable, dpi) && !GoOnClipped())
        return false;

    printer.setDocName(PrintJobTitle(document));
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("The printer could not start the document"));
    try {
        PainterCanvas canvas(painter);
        canvas.SetDpi(dpi, dpi);
        const TRect pageRect{0, 0, printable.width(), printable.height()};
        for (int page = fromPage; page <= toPage; ++page) {
            document.DrawPage(canvas, dpi, *pages, page - 1, pageRect, document.ScreenDraw().HorzMargin,
                              document.ScreenDraw().VertMargin);
            if (page < toPage && !printer.newPage())
                throw Exception(QStringLiteral("The printer could not start a new page"));
        }
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end())
        throw Exception(QStringLiteral("The printer could not finish the document"));
    return true;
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
    return PrintLog(document, printer, 1, count);
}
