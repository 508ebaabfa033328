#include "compile/ui/LogExportCommands.h"

#include "compile/HtmlExport.h"
#include "compile/LogPrint.h"
#include "compile/LogDocument.h"
#include "compile/OutputViewer.h"
#include "compile/PdfExport.h"
#include "compile/RasterExport.h"
#include "compile/SharedStateForWorkers.h"
#include "compile/ui/HtmlOptionsFrm.h"
#include "compile/ui/PdfExportFrm.h"
#include "compile/ui/RasterOptionsFrm.h"
#include "platform/Compat.h"
#include "platform/PathComponent.h"
#include "platform/Paths.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "shell/StatusJob.h"
#include "shell/ZardozFrm.h"

#include <QPrinter>

#include <array>
#include <functional>
#include <optional>

namespace {

// What an export draws, taken on the window's thread, and its work on it.
using TSnapshotTaking = std::function<std::shared_ptr<const TLogSnapshot>()>;
using TSnapshotWork =
    std::function<void(const std::shared_ptr<const TLogSnapshot> &log, const TPageProgress &progress)>;

// What a job beside the window says in the status window: its status line
// and, with the pages done and the total, how far a cancelled one came.
struct TJobWords {
    QString Status;
    QString Cancelled;
};

// Runs work on log as a job beside the window, with the status window's
// progress; a failure becomes an error notice, a cancel an information that
// says how far it came, and done runs when the work completed. The work and
// done hold what they use: the window may be gone by then.
void StartOnSnapshot(const TJobWords &words, std::shared_ptr<const TLogSnapshot> log, TSnapshotWork work,
                     std::function<void()> done)
{
    // The job's thread and its page workers only look up what is made here.
    PrepareSharedStateForWorkers();
    TStatusJob::Start(
        words.Status,
        [log = std::move(log), work = std::move(work)](const TPageProgress &progress) { work(log, progress); },
        [cancelled = words.Cancelled, done = std::move(done)](const TStatusJobEnd &end) {
            if (end.Cancelled) {
                ZardozInformation(Format(cancelled, {end.PagesDone, end.PagesTotal}));
            } else if (!end.Done) {
                ZardozError(end.Failure, 0);
            } else if (done) {
                done();
            }
        });
}

// Takes what the export draws (a failure to take it is told) and runs the
// export on it as a job beside the window; written runs when the export was
// written.
void StartExport(const QString &fileName, const TSnapshotTaking &take, TSnapshotWork work,
                 std::function<void()> written = {})
{
    std::shared_ptr<const TLogSnapshot> log;
    try {
        log = take();
    } catch (const std::exception &e) {
        ZardozError(QString::fromUtf8(e.what()), 0);
        return;
    }
    StartOnSnapshot({QStringLiteral("Exporting ") + fileName,
                     QStringLiteral("The export was cancelled after page %d of %d; no file was written.")},
                    std::move(log), std::move(work), std::move(written));
}

// Opens the file written when the user asked for it.
std::function<void()> OpenWhenAsked(bool display, const QString &fileName)
{
    if (!display)
        return {};
    return [fileName] { OpenOutputFile(fileName); };
}

// The name proposed for an export: the log's file with the export's
// extension; for a log without a file, the log's name (its data's) in the
// project folder, or untitled there when the export proposes one.
QString ProposedName(const TLogDocument &document, const QString &ext, bool untitledInProject)
{
    if (!document.Filename().isEmpty())
        return ChangeFileExt(document.Filename(), ext);
    QString name = OnePathComponent(document.LogName());
    if (name.isEmpty() && untitledInProject)
        name = QStringLiteral("untitled");
    if (name.isEmpty())
        return QString();
    const QString folder = DNA().ProjectFolder;
    return (folder.isEmpty() ? QString() : IncludeTrailingPathDelimiter(folder)) + name + ext;
}

// A display option is proposed ticked (as the setting says) only when a
// program can show the kind of file; without one it is off and says why.
template <class Choice>
void ProposeDisplay(Choice &choice, bool setting, const QString &sampleName)
{
    choice.NoViewer = MissingViewer(sampleName);
    choice.Display = setting && choice.NoViewer.isEmpty();
}

// The user's choice is remembered only when there was one to make.
template <class Choice>
void KeepDisplay(const Choice &choice, bool &setting)
{
    if (choice.NoViewer.isEmpty())
        setting = choice.Display;
}

std::optional<int> PageCountOrReport(TLogDocument &document)
{
    try {
        return document.GetPageCount();
    } catch (const std::exception &e) {
        ZardozError(QString::fromUtf8(e.what()), 0);
        return std::nullopt;
    }
}

void ExportRaster(TLogDocument &document, TRasterKind kind, const QString &ext, int shownPageIndex, QWidget *parent)
{
    const std::optional<int> pageCount = PageCountOrReport(document);
    if (!pageCount)
        return;
    TDNA &settings = DNA();
    TRasterExportChoice choice;
    choice.FileName = ProposedName(document, ext, false);
    choice.Dpi = settings.ExportDpi;
    choice.XMargin = settings.ExportXMargin;
    choice.YMargin = settings.ExportYMargin;
    choice.OnePageScale = settings.OnePageScale;
    choice.Header = settings.OnePageHeader;
    choice.Footer = settings.OnePageFooter;
    choice.StartPage = 1;
    choice.EndPage = *pageCount;
    choice.Picture.Kind = kind;
    ProposeDisplay(choice, settings.ExportDisplay, QStringLiteral("x") + ext);
    if (!ExecuteRasterOptions(choice, document.Header().UnitScalar == 1.0, parent))
        return;
    settings.ExportXMargin = choice.XMargin;
    settings.ExportYMargin = choice.YMargin;
    settings.ExportDpi = choice.Dpi;
    KeepDisplay(choice, settings.ExportDisplay);
    if (choice.OnePage) {
        settings.OnePageHeader = choice.Header;
        settings.OnePageFooter = choice.Footer;
        settings.OnePageScale = choice.OnePageScale;
    }

    const QString name = choice.FileName;
    const int shownPage = shownPageIndex + 1;
    // Numbered pictures are many files: only a single picture is opened.
    std::function<void()> written = OpenWhenAsked(choice.Display && (choice.OnePage || choice.CurrentPage), name);
    StartExport(
        name,
        [&] {
            return choice.OnePage
                       ? document.OnePageSnapshot(choice.Header, choice.Footer, choice.OnePageScale, choice.Dpi)
                       : document.Snapshot();
        },
        [choice, name, shownPage](const std::shared_ptr<const TLogSnapshot> &log, const TPageProgress &progress) {
            if (choice.OnePage) {
                ExportRasterOnePage(*log, name, choice.Dpi, choice.XMargin, choice.YMargin, choice.Picture);
                return;
            }
            TPageOptions pages;
            pages.Dpi = choice.Dpi;
            pages.XMargin = choice.XMargin;
            pages.YMargin = choice.YMargin;
            pages.Progress = progress;
            if (choice.CurrentPage) {
                pages.First = pages.Last = shownPage;
                ExportRasterPages(
                    log, [&name](int) { return name; }, pages, choice.Picture);
                return;
            }
            // "All Pages" leaves the proposed range, 1 to the page count.
            pages.First = choice.StartPage;
            pages.Last = choice.EndPage;
            ExportRasterPages(
                log, [&name](int page) { return NumberedFileName(name, page); }, pages, choice.Picture);
        },
        std::move(written));
}

void ExportPdf(TLogDocument &document, QWidget *parent)
{
    const std::optional<int> pageCount = PageCountOrReport(document);
    if (!pageCount)
        return;
    TDNA &settings = DNA();
    TPdfExportChoice choice;
    choice.FileName = ProposedName(document, QStringLiteral(".pdf"), true);
    choice.Dpi = settings.PdfDpi;
    choice.XMargin = settings.ExportXMargin;
    choice.YMargin = settings.ExportYMargin;
    ProposeDisplay(choice, settings.PdfAutoDisplay, QStringLiteral("x.pdf"));
    choice.StartPage = 1;
    choice.EndPage = *pageCount;
    if (!ExecutePdfOptions(choice, settings.Inches, parent))
        return;
    settings.PdfDpi = choice.Dpi;
    KeepDisplay(choice, settings.PdfAutoDisplay);
    settings.ExportXMargin = choice.XMargin;
    settings.ExportYMargin = choice.YMargin;
    document.PdfStartPage = choice.StartPage;
    document.PdfEndPage = choice.EndPage;

    const QString fn = PdfOutputPath(choice.FileName);
    StartExport(
        fn, [&] { return document.Snapshot(); },
        [choice, fn](const std::shared_ptr<const TLogSnapshot> &log, const TPageProgress &progress) {
            TPageOptions pages;
            pages.First = choice.StartPage;
            pages.Last = choice.EndPage;
            pages.Dpi = choice.Dpi;
            pages.XMargin = choice.XMargin;
            pages.YMargin = choice.YMargin;
            pages.Progress = progress;
            WritePdf(log, fn, pages);
        },
        OpenWhenAsked(choice.Display, fn));
}

void ExportHtmlPage(TLogDocument &document, QWidget *parent)
{
    const std::optional<int> pageCount = PageCountOrReport(document);
    if (!pageCount)
        return;
    TDNA &settings = DNA();
    THtmlExportChoice choice;
    choice.FileName = ProposedName(document, QStringLiteral(".Html"), true);
    choice.Dpi = ScreenMetrics::screenPpi();
    choice.StartPage = 1;
    choice.EndPage = *pageCount;
    ProposeDisplay(choice, settings.ExportDisplay, QStringLiteral("x.html"));
    if (!ExecuteHtmlOptions(choice, parent))
        return;
    KeepDisplay(choice, settings.ExportDisplay);

    const QString fn = choice.FileName;
    StartExport(
        fn, [&] { return document.Snapshot(); },
        [choice, fn](const std::shared_ptr<const TLogSnapshot> &log, const TPageProgress &progress) {
            THtmlOptions options;
            options.Pages.First = choice.StartPage;
            options.Pages.Last = choice.EndPage;
            options.Pages.Dpi = choice.Dpi;
            options.Pages.Progress = progress;  // no margins: the pictures are the pages
            options.ColorDepth = choice.ColorDepth;
            options.Compression = choice.Compression;
            ExportHtml(log, fn, options);
        },
        OpenWhenAsked(choice.Display, fn));
}

// The raster kinds of the commands and their default extensions.
struct TRasterCommand {
    TLogExportKind Kind;
    TRasterKind Raster;
    const char *Ext;
};

constexpr std::array<TRasterCommand, 4> kRasterCommands{{
    {TLogExportKind::Bmp, rkBmp, ".bmp"},
    {TLogExportKind::Jpeg, rkJpeg, ".jpg"},
    {TLogExportKind::Png, rkPng, ".png"},
    {TLogExportKind::Tiff, rkTiff, ".tif"},
}};

}  // namespace

void PrintLogCommand(TLogDocument &document, const QPrinter &printer, int fromPage, int toPage)
{
    std::shared_ptr<const TLogSnapshot> log;
    std::optional<double> scale;
    try {
        log = document.Snapshot();
        scale = PrintScaleAsked(*log, printer, fromPage, toPage);
    } catch (const std::exception &e) {
        ZardozError(QString::fromUtf8(e.what()), 0);
        return;
    }
    if (!scale)
        return;
    // The job's own printer: the window's may be changed, or go, meanwhile.
    std::shared_ptr<QPrinter> jobPrinter = CopyOfPrinter(printer);
    jobPrinter->setDocName(PrintJobTitle(document));
    const QString name = document.LogName().isEmpty() ? QStringLiteral("the log") : document.LogName();
    StartOnSnapshot({QStringLiteral("Printing ") + name,
                     QStringLiteral("The print was cancelled after page %d of %d; nothing was printed.")},
                    std::move(log),
                    [jobPrinter, fromPage, toPage, scale = *scale](const std::shared_ptr<const TLogSnapshot> &snapshot,
                                                                   const TPageProgress &progress) {
                        PrintPages(*snapshot, *jobPrinter, fromPage, toPage, scale, progress);
                    },
                    {});
}

void ExportLogCommand(TLogDocument &document, TLogExportKind kind, int shownPageIndex, QWidget *parent)
{
    if (kind == TLogExportKind::Pdf)
        return ExportPdf(document, parent);
    if (kind == TLogExportKind::Html)
        return ExportHtmlPage(document, parent);
    for (const TRasterCommand &command : kRasterCommands)
        if (command.Kind == kind)
            return ExportRaster(document, command.Raster, QString::fromLatin1(command.Ext), shownPageIndex, parent);
}
