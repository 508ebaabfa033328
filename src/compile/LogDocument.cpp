/*
 * Holds one log behind a shared hold and draws its pages, either live from the document or from a
 * snapshot that other threads may read. Both ways build a TPageSource, so one routine draws a page
 * whoever asks. The screen context carries values copied from the header, and SetHeaderInfo brings
 * it up to date after a change of log. RefreshLibraries has to run before pages are drawn, because
 * it sets the context's raw library pointers. The one-page functions alter the header for the
 * length of a callback and then restore it.
 */
#include "compile/LogDocument.h"

#include "compile/CompileHeaderItems.h"
#include "log/UnplacedRecords.h"

#include "log/LogLibraries.h"
#include "log/QDBaseList.h"
#include "platform/Canvas.h"
#include "platform/Compat.h"
#include "platform/MemoryPages.h"
#include "platform/PainterCanvas.h"
#include "platform/Paths.h"
#include "platform/ScreenMetrics.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QFileInfo>

#include <cmath>
#include <utility>
#include <limits>

namespace {

// 1 / 2.54, which brings a header margin given in centimetres to inches.
constexpr double kInchesPerCentimetre = 0.3937007874015748;

// Exports and printing draw the whole page: nothing is culled as off-screen.
const TRect kEverything{-std::numeric_limits<int>::max() / 2, -std::numeric_limits<int>::max() / 2,
                        std::numeric_limits<int>::max() / 2, std::numeric_limits<int>::max() / 2};

int DotsPerMeter(int dpi)
{
    // An inch is 0.0254 m, so 300 dots per inch come to 11811.02 and are recorded as 11811.
    return int(std::lround(dpi / 0.0254));
}

// A page picture whose memory is mapped before it is answered: a fresh
// picture at 300 dots per inch, mapped a fault at a time as drawing first
// writes it, can take longer than drawing the page. A null picture when
// there is not the memory.
QImage MappedPicture(int width, int height)
{
    // Format_RGB32 takes four bytes a pixel, which also gives the 32-bit line alignment QImage
    // asks of a buffer it did not allocate.
    const qsizetype bytesPerLine = qsizetype(width) * 4;
    void *block = AllocateMappedBlock(size_t(bytesPerLine) * size_t(height));
    if (!block)
        return QImage();
    // The picture uses the block without copying it and calls FreeMappedBlock when the last QImage
    // sharing the pixels goes.
    QImage picture(static_cast<uchar *>(block), width, height, bytesPerLine, QImage::Format_RGB32, FreeMappedBlock,
                   block);
    // A null picture holds no data and will not run the cleanup function, so the block is given
    // back here.
    if (picture.isNull())
        FreeMappedBlock(block);
    return picture;
}

int PageNumberOf(const TLVHeader &header, const TLVPages &pages, int index)
{
    // A report page prints 0 but still takes up an index: with StartPage 1 and a report at index
    // 0, the page at index 1 prints 2.
    if (pages[index].Report)
        return 0;
    return index + header.StartPage;
}

// The drawing context of page `index`: the screen context's page values with
// the page's own.
TQDDraw PageDrawOf(const TQDDraw &screen, const TLVHeader &header, Canvas &canvas, int dpi, const TLVPages &pages,
                   int index, const TRect &pageRect, int xMargin, int yMargin)
{
    // Works on a copy, so the screen context stays as it was and can serve several pages, or
    // several threads reading one snapshot.
    TQDDraw draw = screen;
    draw.fCanvas = &canvas;
    draw.fDPI = dpi;
    draw.ScreenPPI = ScreenMetrics::kCompilePpi;
    draw.SetViewRect(kEverything);
    draw.SetOffsetX(0);
    draw.SetOffsetY(0);
    draw.DrawHandles = false;
    draw.HorzMargin = xMargin;
    draw.VertMargin = yMargin;
    draw.XScale = 1.0;
    draw.YScale = header.YScale;
    draw.PageCount = pages.Count();
    draw.DataSource = header.DataSource;
    draw.PageBreaks = pages.BreakDepths();
    draw.LastBodyFoot = pages.LastBodyFoot();
    draw.CurrPage = pages[index];
    // Has to follow the assignment of CurrPage, which would overwrite the number.
    draw.CurrPage.PgNum = PageNumberOf(header, pages, index);
    draw.CurrPageRect = pageRect;
    // The two conversions come last because they are asked of the context being filled, after its
    // resolution, scale, offsets and current page are set.
    draw.CurrPageBodyTop = draw.DepthToPixels(draw.CurrPage.Top);
    draw.CurrPageBodyBase = draw.DepthToPixels(draw.CurrPage.Base);
    return draw;
}

// A library another holds too (a page run's snapshot draws with it) is
// read again into one of the document's own, never changed under its reader.
template <class Library>
Library &Unshared(std::shared_ptr<Library> &library)
{
    // The replacement is empty, so the caller must load it at once. The old library lives on with
    // its other holders, and raw pointers to it have to be renewed.
    if (library.use_count() > 1)
        library = std::make_shared<Library>();
    return *library;
}

}  // namespace

// What drawing a page reads: a log's objects, its header (with the
// libraries) and the page values of its screen context.
struct TPageSource {
    // These are references only: a source is built for a single call and must not outlive the log,
    // header and context it names.
    TQDBaseList &Log;
    const TLVHeader &Header;
    const TQDDraw &Screen;

    void DrawPage(Canvas &canvas, int dpi, const TLVPages &pages, int index, const TRect &pageRect, int xMargin,
                  int yMargin) const;
    QImage RenderPage(const TLVPages &pages, int index, int w, int h, int dpi, int XMargin, int YMargin,
                      QImage reuse) const;
};

// The document's log, shared with the snapshots of the page runs drawing it.
struct TLogHold {
    // Owners are counted on the hold, not on the list, so ReplaceLog can move the list out as a
    // plain unique_ptr once no snapshot shares it.
    std::unique_ptr<TQDBaseList> List;
};

void CheckRasterSize(qint64 width, qint64 height, int w, int h)
{
    // The first two arguments are the full picture with its margins and are what is checked; w and
    // h, the page alone, only appear in the message.
    if (width <= 0 || height <= 0)
        throw Exception(
            Format(QStringLiteral("%s creating bitmap (%dx%d)"), {QStringLiteral("The picture has no area"), w, h}));
    // The limit is 268,435,456 pixels: 16384 x 16384 just passes and 16385 x 16384 does not. A
    // side over 1,000,000 is refused however small the other one is.
    if (width * height > TLogDocument::kMaxRasterPixels || width > 1'000'000 || height > 1'000'000)
        throw Exception(Format(QStringLiteral("%s creating bitmap (%dx%d)"),
                               {Format(QStringLiteral("A picture of %d x %d pixels is too large; "
                                                      "lower the resolution or the scale"),
                                       {width, height}),
                                w, h}));
}

TLogDocumentSettings LogDocumentSettingsOf(TDNA &settings)
{
    TLogDocumentSettings s;
    static_cast<TLogPageSettings &>(s) = settings;
    s.Libraries = LogLibraryFilesWhenNeeded(settings);
    // Borrowed, not owned: the settings must stay alive as long as a document loads or saves with
    // this list.
    s.RecentLogs = settings.QdLogHistory.get();
    return s;
}

TLogDocument::TLogDocument(const TLogDocumentSettings &settings)
    : m_settings(settings), m_log(std::make_shared<TLogHold>(TLogHold{std::make_unique<TQDBaseList>(true)}))
{
    InitScreenDraw();
}

TLogDocument::~TLogDocument() = default;

TQDBaseList &TLogDocument::Log()
{
    // Neither the hold nor its list is null while the document lives: the constructor makes both,
    // and each replacement passes in a list that exists.
    return *m_log->List;
}
const TQDBaseList &TLogDocument::Log() const
{
    return *m_log->List;
}
const TLVHeader &TLogDocument::Header() const
{
    return Log().Header();
}
TLVHeader &TLogDocument::Header()
{
    return Log().Header();
}
bool TLogDocument::IsEmpty() const
{
    return Log().Count() == 0;
}

void TLogDocument::InitScreenDraw()
{
    // Page values for a document that has no log yet; loading one brings in the header's values
    // through SetHeaderInfo.
    const TLogDocumentSettings &settings = m_settings;
    TQDDraw &d = m_screenDraw;
    d.fDPI = ScreenMetrics::kCompilePpi;
    d.ScreenPPI = ScreenMetrics::kCompilePpi;
    d.KB = 0.0;
    d.StartDepth = 0.0;
    d.TotalDepth = 100.0;
    d.fPageWidth = settings.PageWidth;
    d.fPageHeight = settings.PageHeight;
    // A continuous page gets no vertical margin, whatever the settings say.
    d.VertMargin = settings.PageStyle == psContinuous ? 0 : settings.MarginY;
    d.HorzMargin = settings.MarginX;
    // At 10 depth units an inch, the 100 units set above stand for 10 inches of log.
    d.YScale = 10.0;
    d.XScale = 1.0;
    d.PageCount = 1;
    d.Header_1_Ht = d.Header_2_Ht = d.Footer_1_Ht = d.Footer_2_Ht = 1000.0;
    // The context keeps this margin in inches, so a setting of 2.54 cm is stored as 1.0.
    d.HeaderMargin = settings.Inches ? settings.HeaderMargin : settings.HeaderMargin * kInchesPerCentimetre;
}

// ---------------------------------------------------------------------------
// The log and its file
// ---------------------------------------------------------------------------

std::unique_ptr<TQDBaseList> TLogDocument::ReplaceLog(std::unique_ptr<TQDBaseList> log)
{
    // The new log is in place before the old one is judged. Snapshots share the same hold, so any
    // count above the local one means a page run still draws the old log.
    const std::shared_ptr<TLogHold> replaced =
        std::exchange(m_log, std::make_shared<TLogHold>(TLogHold{std::move(log)}));
    // Snapshots are made and let go on this thread only once their runs have
    // ended, so the count is exact here.
    if (replaced.use_count() > 1)
        return nullptr;
    // The local pointer is the last owner here, so the list can be moved out; the emptied hold
    // goes on return.
    return std::move(replaced->List);
}

bool TLogDocument::LoadFromList(std::unique_ptr<TQDBaseList> &list)
{
    if (!list)
        return false;
    // The argument is moved out before the result is assigned, so one variable carries the new log
    // in and the old one back.
    list = ReplaceLog(std::move(list));
    // The context still describes the replaced log until this copies the new header's values.
    SetHeaderInfo();
    m_modified = true;
    m_filename.clear();
    return true;
}

std::unique_ptr<TQDBaseList> TLogDocument::TakeList()
{
    // An empty log takes the old one's place, which keeps Log() and Header() usable after the list
    // is gone.
    std::unique_ptr<TQDBaseList> log = ReplaceLog(std::make_unique<TQDBaseList>(true));
    m_modified = false;
    m_filename.clear();
    return log;
}

bool TLogDocument::LoadFromFile(const QString &fn)
{
    // Read into a log of its own, so a damaged file leaves the shown one alone.
    auto loaded = std::make_unique<TQDBaseList>(true);
    // Both ways of failing leave before ReplaceLog, so the shown log, its file name and the
    // modified flag are untouched. Only an exception is reported here; a false answer is passed on
    // without a further message.
    try {
        if (!loaded->LoadFromFile(fn, m_settings.Libraries, m_settings.RecentLogs))
            return false;
    } catch (const std::exception &e) {
        ZardozError(QStringLiteral("Unable to load [") + fn + QStringLiteral("] - ") + QString::fromUtf8(e.what()), 0);
        return false;
    }
    // The answer is dropped, which destroys the old log unless a snapshot still holds it.
    ReplaceLog(std::move(loaded));
    SetHeaderInfo();
    m_modified = false;
    m_filename = fn;
    return true;
}

bool TLogDocument::OpenLogFile(const QString &fn)
{
    // False for a folder as well as for a missing file.
    if (!QFileInfo(fn).isFile())
        return false;
    return LoadFromFile(fn);
}

bool TLogDocument::SaveFile(const QString &fn)
{
    // A failed save returns before the file name and flag are touched, so the document still
    // counts as changed.
    if (!Log().SaveToFile(fn, m_settings.RecentLogs))
        return false;
    m_filename = fn;
    m_modified = false;
    return true;
}

namespace {

// The name of a log's data: a data file's name without its extension, or the
// borehole's name of a project database's borehole (its source is the
// project folder, '$' and the borehole's name).
QString DataNameOfSource(const QString &source)
{
    // The source "Projects/North$BH-7" gives "BH-7" and "data/run.las" gives "run". The first '$'
    // divides the two, so a borehole named "A$1" keeps its own.
    const QString last = ExtractFileName(source);
    const qsizetype dollar = last.indexOf(u'$');
    if (dollar >= 0)
        return last.mid(dollar + 1);
    return ExtractFileNameWithoutExt(last);
}

}  // namespace

QString TLogDocument::Caption() const
{
    // A log compiled from "run.las" shows "View - run (unsaved)"; saved as "well.qdt8" it shows
    // "View - well". Later changes do not alter the caption, since the modified flag is not looked
    // at.
    if (m_filename.isEmpty()) {
        // A log compiled and not yet saved is named after its data, so that
        // several such pages can be told apart.
        const QString source = DataNameOfSource(Header().DataSource);
        if (source.isEmpty())
            return QStringLiteral("View - untitled");
        return QStringLiteral("View - ") + source + QStringLiteral(" (unsaved)");
    }
    return QStringLiteral("View - ") + ExtractFileNameWithoutExt(m_filename);
}

QString TLogDocument::LogName() const
{
    if (!m_filename.isEmpty())
        return ExtractFileNameWithoutExt(m_filename);
    return DataNameOfSource(Header().DataSource);
}

QString TLogDocument::SaveQuestion() const
{
    if (!m_filename.isEmpty())
        return QStringLiteral("The log \"%1\" has been changed. Do you want to save it?")
            .arg(ExtractFileName(m_filename));
    const QString file = ExtractFileName(Header().DataSource);
    // Unlike the caption, the question names a data file with its extension: "run.las" stays
    // whole, while "North$BH-7" becomes "BH-7".
    const QString source = file.contains(u'$') ? DataNameOfSource(file) : file;
    if (source.isEmpty())
        return QStringLiteral("The log shown has not been saved. Do you want to save it?");
    return QStringLiteral("The log of \"%1\" has not been saved. Do you want to save it?").arg(source);
}

QString TLogDocument::PageSizeText(bool inches) const
{
    // Page sizes are kept in thousandths of an inch: 8500 shows as 8.50 in inches and as 8.5 *
    // 2.54 = 21.59 in centimetres.
    const double factor = inches ? 1.0 : 2.54;
    return Format(QStringLiteral("%.2f x %.2f %s"),
                  {m_screenDraw.fPageWidth / 1000.0 * factor, m_screenDraw.fPageHeight / 1000.0 * factor,
                   inches ? QStringLiteral("in.") : QStringLiteral("cm.")});
}

void TLogDocument::SetHeaderInfo()
{
    m_screenDraw.SetFromHeader(Header());
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

TLogLibraryFiles TLogDocument::LibraryFiles() const
{
    // A document given no source answers a default set of names instead of calling an empty
    // function.
    return m_settings.Libraries ? m_settings.Libraries() : TLogLibraryFiles();
}

void TLogDocument::RefreshLibraries()
{
    TLVHeader &h = Header();
    if (!h.EmbedSysFiles) {
        const TLogLibraryFiles files = LibraryFiles();
        // A library the header does not have is not created here. The file is read again only when
        // its name differs, so new contents under the same name are not noticed; the pattern
        // library below follows the same rule.
        if (h.KeyWordList && !SameText(h.KeyWordList->CurrFile, files.Keywords))
            UpdateKeywords(Unshared(h.KeyWordList), files.Keywords);
        if (h.PatternList) {
            const QString &patterns = files.Patterns;
            if (CompareText(h.PatternList->Filename, patterns) != 0)
                Unshared(h.PatternList).LoadFromFile(patterns);
        }
        // The symbol library keeps no file name: it is read afresh every time.
        if (h.SymbolList)
            Unshared(h.SymbolList).LoadFromFile(files.Symbols);
    }
    // Done for a log with embedded libraries too, and after any swap by Unshared: these raw
    // pointers would otherwise go on naming a library the header has let go.
    m_screenDraw.KeyWordList = h.KeyWordList.get();
    m_screenDraw.PatternList = h.PatternList.get();
    m_screenDraw.SymbolList = h.SymbolList.get();
}

std::unique_ptr<TLVPages> TLogDocument::CalculatePages() const
{
    // Nothing is cached, so each call lays the pages out again from the header as it stands.
    auto pages = std::make_unique<TLVPages>(Header());
    pages->CalculatePages();
    return pages;
}

int TLogDocument::GetPageCount()
{
    RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = CalculatePages();
    // Reached only when the calculation succeeded; if it raises, the context keeps its former
    // count.
    m_screenDraw.PageCount = pages->Count();
    m_screenDraw.DataSource = Header().DataSource;
    return pages->Count();
}

int TLogDocument::PageNumber(const TLVPages &pages, int index) const
{
    return PageNumberOf(Header(), pages, index);
}

TPageSource TLogDocument::Source()
{
    // Refers to the live log, header and context, so a change made between two pages shows in the
    // second.
    return {Log(), Header(), m_screenDraw};
}

TQDDraw TLogDocument::PageDraw(Canvas &canvas, int dpi, const TLVPages &pages, int index, const TRect &pageRect,
                               int xMargin, int yMargin) const
{
    return PageDrawOf(m_screenDraw, Header(), canvas, dpi, pages, index, pageRect, xMargin, yMargin);
}

void TLogDocument::DrawPage(Canvas &canvas, int dpi, const TLVPages &pages, int index, const TRect &pageRect,
                            int xMargin, int yMargin)
{
    Source().DrawPage(canvas, dpi, pages, index, pageRect, xMargin, yMargin);
}

std::shared_ptr<const TLogSnapshot> TLogDocument::Snapshot()
{
    // Comes first because the header and context copied below take over the libraries as this
    // leaves them.
    RefreshLibraries();
    // The aliasing pointer shares the hold: the document sees the log is drawn.
    std::shared_ptr<TLogSnapshot> snapshot(new TLogSnapshot(std::shared_ptr<TQDBaseList>(m_log, m_log->List.get())));
    const TLVHeader &header = Header();
    // Every value of the header, and its libraries, which the snapshot's
    // header shares.
    snapshot->m_header.AssignAll(header);
    // Formats and screen resolution are read now, on the document's thread, and put in force later
    // on whichever thread draws.
    snapshot->m_formats.Local = LocalFormatSettings();
    snapshot->m_formats.US = USFormatSettings();
    snapshot->m_screenPpi = ScreenMetrics::screenPpi();
    // The copied context points to the libraries by raw pointer; they stay valid because the
    // snapshot's own header shares their ownership.
    snapshot->m_screen = m_screenDraw;
    // Built on the snapshot's header, which must be filled by now, and not on the document's,
    // which may change during the run.
    snapshot->m_pages = std::make_unique<TLVPages>(snapshot->m_header);
    snapshot->m_pages->CalculatePages();
    return snapshot;
}

TLogSnapshot::TLogSnapshot(std::shared_ptr<TQDBaseList> log) : m_log(std::move(log))
{
}

QImage TLogSnapshot::RenderWholePage(int dpi, int XMargin, int YMargin) const
{
    // Page sizes are in thousandths of an inch: a width of 8500 at 300 dpi gives 2550 pixels.
    return RenderPage(0, MulDiv(m_header.PageWidth, dpi, 1000), MulDiv(m_header.PageHeight, dpi, 1000), dpi, XMargin,
                      YMargin);
}

QImage TLogSnapshot::RenderPage(int index, int w, int h, int dpi, int XMargin, int YMargin, QImage reuse) const
{
    // Both guards are named locals so that they last until the page is drawn; a temporary would
    // end at its own semicolon.
    const TThreadFormatSettings formats(m_formats);
    const ScreenMetrics::ThreadPpi screen(m_screenPpi);
    const TPageSource source{*m_log, m_header, m_screen};
    return source.RenderPage(*m_pages, index, w, h, dpi, XMargin, YMargin, std::move(reuse));
}

void TLogSnapshot::DrawPage(Canvas &canvas, int dpi, int index, const TRect &pageRect, int xMargin, int yMargin) const
{
    const TThreadFormatSettings formats(m_formats);
    const ScreenMetrics::ThreadPpi screen(m_screenPpi);
    const TPageSource source{*m_log, m_header, m_screen};
    source.DrawPage(canvas, dpi, *m_pages, index, pageRect, xMargin, yMargin);
}

// ---------------------------------------------------------------------------
// Drawing a page
// ---------------------------------------------------------------------------

void TPageSource::DrawPage(Canvas &canvas, int dpi, const TLVPages &pages, int index, const TRect &pageRect,
                           int xMargin, int yMargin) const
{
    TQDDraw draw = PageDrawOf(Screen, Header, canvas, dpi, pages, index, pageRect, xMargin, yMargin);
    // The fonts get the same resolution as the context, so text keeps its proportion to the page
    // at any dpi.
    canvas.SetFontPPI(dpi);
    Log.Draw(draw);
}

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

QImage TLogDocument::PageToRaster(int index, int w, int h, int dpi, int XMargin, int YMargin)
{
    // RenderPage neither refreshes the libraries nor calculates pages, so both are done here, in
    // that order.
    RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = CalculatePages();
    return RenderPage(*pages, index, w, h, dpi, XMargin, YMargin);
}

QImage TLogDocument::RenderPage(const TLVPages &pages, int index, int w, int h, int dpi, int XMargin, int YMargin,
                                QImage reuse)
{
    return Source().RenderPage(pages, index, w, h, dpi, XMargin, YMargin, std::move(reuse));
}

QImage TPageSource::RenderPage(const TLVPages &pages, int index, int w, int h, int dpi, int XMargin, int YMargin,
                               QImage reuse) const
{
    // Checked outside the try block, so this message goes out without the bitmap suffix. It counts
    // from 0: index 3 of three pages reads "Page 3 is greater than the Page Count 2".
    if (index < 0 || index >= pages.Count())
        throw Exception(
            Format(QStringLiteral("Page %d is greater than the Page Count %d"), {index, pages.Count() - 1}));
    try {
        if (dpi <= 0)
            throw Exception(QStringLiteral("The resolution must be a positive number of pixels per inch"));
        const int xm = MulDiv(XMargin, dpi, 1000);
        const int ym = MulDiv(YMargin, dpi, 1000);
        // A margin of 250 at 300 dpi is 75 pixels, so a page 2550 pixels wide makes a picture of
        // 2700. The sum is formed in 64 bits, because it may not fit an int before it has been
        // checked.
        const qint64 width = qint64(w) + 2 * qint64(xm);
        const qint64 height = qint64(h) + 2 * qint64(ym);
        // Has to come before the casts to int and the allocation below.
        CheckRasterSize(width, height, w, h);
        // The default null picture has width 0 and so cannot match the positive width just
        // checked.
        const bool reused =
            reuse.width() == width && reuse.height() == height && reuse.format() == QImage::Format_RGB32;
        QImage picture = reused ? std::move(reuse) : MappedPicture(int(width), int(height));
        if (picture.isNull())
            throw Exception(QStringLiteral("Out of memory"));
        picture.setDotsPerMeterX(DotsPerMeter(dpi));
        picture.setDotsPerMeterY(DotsPerMeter(dpi));
        // Needed for both kinds of picture: a reused one still shows the page drawn before.
        picture.fill(Qt::white);
        {
            // The inner block ends the canvas, and with it the painting, before the picture is
            // handed out.
            PainterCanvas canvas(picture);
            canvas.SetDpi(dpi, dpi);
            // The rectangle is in pixels and moved in by the margins, while the margins themselves
            // are passed on in thousandths of an inch.
            DrawPage(canvas, dpi, pages, index, {xm, ym, xm + w, ym + h}, XMargin, YMargin);
        }
        return picture;
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        // An error from CheckRasterSize already ends this way and is passed on as it is, so that
        // the suffix does not appear twice.
        if (message.endsWith(Format(QStringLiteral(" creating bitmap (%dx%d)"), {w, h})))
            throw;
        throw Exception(Format(QStringLiteral("%s creating bitmap (%dx%d)"), {message, w, h}));
    }
}

namespace {

// What a whole-log picture must say beside the run's warnings of its pages.
QStringList OnePageLeavings(const QStringList &pages, const QStringList &picture)
{
    if (picture == pages)
        return {};
    // The pages did have warnings here, since two empty lists are equal and were answered above.
    if (picture.isEmpty())
        return {QStringLiteral("The whole-log picture is laid out as one page and draws every text and mark")};
    QStringList leavings;
    for (const QString &warning : picture)
        leavings << QStringLiteral("In the whole-log picture, laid out as one page: ") + warning;
    return leavings;
}

}  // namespace

void TLogDocument::WithOnePage(int header, int footer, double scale, int dpi,
                               const std::function<void(const TLVPages &)> &use)
{
    // The page list is destroyed and the header restored once use returns, so use must keep no
    // reference to either.
    WithOnePageHeader(header, footer, scale, dpi, [&] {
        RefreshLibraries();
        const std::unique_ptr<TLVPages> pages = CalculatePages();
        use(*pages);
    });
}

std::shared_ptr<const TLogSnapshot> TLogDocument::OnePageSnapshot(int header, int footer, double scale, int dpi)
{
    std::shared_ptr<const TLogSnapshot> snapshot;
    // The snapshot copies the header while it is set up as one page, so giving the header back
    // does not disturb it.
    WithOnePageHeader(header, footer, scale, dpi, [&] { snapshot = Snapshot(); });
    return snapshot;
}

void TLogDocument::WithOnePageHeader(int header, int footer, double scale, int dpi, const std::function<void()> &use)
{
    TLVHeader &h = Header();
    TLVHeader saved(false);
    saved.Assign(h);
    // The context's page count comes from the calculated pages, so it is set aside separately from
    // the header.
    const int savedPageCount = m_screenDraw.PageCount;
    // Runs after success and failure alike. The header goes back first, the context is then copied
    // from it, and the count is put back last so that nothing overrides it.
    auto giveBack = [&] {
        h.Assign(saved);
        SetHeaderInfo();
        m_screenDraw.PageCount = savedPageCount;
    };
    try {
        // Written as a negated comparison so that a NaN is refused along with zero and negative
        // values.
        if (!(scale > 0.0) || !(h.UnitScalar > 0.0))
            throw Exception(QStringLiteral("The scale of the one-page picture must be a positive number"));
        // Any number other than 1 or 2 means none, for the footer as well.
        const THeaderType headerType = header == 1 ? hHeader1 : header == 2 ? hHeader2 : hNone;
        const TFooterType footerType = footer == 1 ? fFooter1 : footer == 2 ? fFooter2 : fNone;
        h.Page1Header = headerType;
        h.PageStyle = psContinuous;
        // YScale is in depth units per inch: a scale of 10 with a UnitScalar of 0.5 gives 20.
        h.YScale = scale / h.UnitScalar;
        // A continuous page ends with the last page's footer, which is the
        // one asked for here.
        h.Page1Footer = footerType;
        h.PageNFooter = footerType;
        // The header margin is added only beside a header or footer that is present, so a bare log
        // gets no extra length.
        const double headerPart = headerType == hNone ? 0.0 : h.HeaderHeight(headerType) + h.HeaderMargin;
        const double footerPart = footerType == fNone ? 0.0 : h.FooterHeight(footerType) + h.HeaderMargin;
        // Depths 0 to 100 at 20 units an inch take 5 inches; with a header of 1.5 and a margin of
        // 0.25 that makes 6.75, a page height of 6750. Rounding up keeps the end of the log on the
        // page.
        const double inches = (h.BaseDepth - h.TopDepth) / h.YScale + headerPart + footerPart;
        const double units = std::ceil(inches * 1000.0);
        const double widthPixels = double(h.PageWidth) * dpi / 1000.0;
        const double heightPixels = units * dpi / 1000.0;
        // Tested as doubles because a long log at a fine scale can exceed an int. The cap of 1e9
        // fits an int and is still beyond what CheckRasterSize accepts.
        if (!(units > 0.0) || !(heightPixels * std::max(widthPixels, 1.0) <= double(kMaxRasterPixels)))
            CheckRasterSize(qint64(std::min(widthPixels, 1e9)), qint64(std::min(heightPixels, 1e9)),
                            int(std::min(widthPixels, 1e9)), int(std::min(heightPixels, 1e9)));
        h.PageHeight = int(units);
        // Copies the altered header into the context, which the drawing reads as well.
        SetHeaderInfo();
        m_screenDraw.PageCount = 1;
        // Called inside the try block, so an error raised by the callback also gives the header
        // back.
        use();
        giveBack();
    } catch (...) {
        giveBack();
        throw;
    }
}

QImage TLogDocument::OnePageToRaster(int header, int footer, double scale, int dpi, int XMargin, int YMargin,
                                     QStringList *leavings)
{
    // Has to be gathered before the header is altered, while the log still has its ordinary page
    // layout.
    const QStringList pageLeavings = leavings ? UnplacedWarningsOfLog(Log(), CompileMeasureCanvas()) : QStringList();
    QImage picture;
    WithOnePage(header, footer, scale, dpi, [&](const TLVPages &pages) {
        // The size must be read inside the callback, where PageHeight is the one worked out for
        // the single page.
        const TLVHeader &h = Header();
        picture = RenderPage(pages, 0, MulDiv(h.PageWidth, dpi, 1000), MulDiv(h.PageHeight, dpi, 1000), dpi, XMargin,
                             YMargin);
        // The picture is checked as the pages are: what its own layout
        // leaves out is named.
        if (leavings)
            *leavings = OnePageLeavings(pageLeavings, UnplacedWarningsOfLog(Log(), CompileMeasureCanvas()));
    });
    return picture;
}
