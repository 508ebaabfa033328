/*
 * Stores a compiled log's header as tagged fields and works out from it how the log divides into
 * pages. Save and Load share one table of fields; Load then takes the libraries from embedded
 * blocks or from files. TLVPages keeps a reference to the header, which must outlive it, and adds
 * pages until Done is set, each starting at the LastDepth its predecessor left. TPageList
 * separately maps pixel rows of painted pages back to depths.
 */
#include "log/LVHeader.h"

#include "log/LogLibraries.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "platform/Compat.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>

// ---------------------------------------------------------------------------
// The header block: one row per stored field, in the order Save writes them.
// Load accepts them in any order.
// ---------------------------------------------------------------------------
namespace {

// Pairs a tag with the functions that write and read its value. Plain function pointers let the
// whole table be a compile-time constant.
struct HeaderProperty {
    TQDFlag flag;
    void (*save)(TQDWriter &, const TLVHeader &);
    void (*load)(TQDReader &, TLVHeader &);
};

// The member is a template argument, so each field gets a function of its own with the one
// signature the table needs. The cast to int lets enumerations use it too.
template <auto Member>
void SaveInt(TQDWriter &w, const TLVHeader &h)
{
    w.WriteInteger(int(h.*Member));
}
template <auto Member>
void LoadInt(TQDReader &r, TLVHeader &h)
{
    h.*Member = r.ReadInteger();
}
template <auto Member>
void SaveReal(TQDWriter &w, const TLVHeader &h)
{
    w.WriteFloat(h.*Member);
}
template <auto Member>
void LoadReal(TQDReader &r, TLVHeader &h)
{
    h.*Member = r.ReadFloat();
}
template <auto Member>
void SaveBool(TQDWriter &w, const TLVHeader &h)
{
    w.WriteBoolean(h.*Member);
}
template <auto Member>
void LoadBool(TQDReader &r, TLVHeader &h)
{
    h.*Member = r.ReadBoolean();
}
template <auto Member>
void SaveText(TQDWriter &w, const TLVHeader &h)
{
    w.WriteString(h.*Member);
}
template <auto Member>
void LoadText(TQDReader &r, TLVHeader &h)
{
    h.*Member = r.ReadString();
}
// Enumerations are stored as integers; a value outside the enumeration is refused.
template <auto Member, int Count>
void LoadOrdinal(TQDReader &r, TLVHeader &h)
{
    using E = std::remove_reference_t<decltype(h.*Member)>;
    h.*Member = E(r.ReadOrdinal(Count));
}

template <auto Member>
constexpr HeaderProperty Int(TQDFlag flag)
{
    return {flag, SaveInt<Member>, LoadInt<Member>};
}
template <auto Member>
constexpr HeaderProperty Real(TQDFlag flag)
{
    return {flag, SaveReal<Member>, LoadReal<Member>};
}
template <auto Member>
constexpr HeaderProperty Bool(TQDFlag flag)
{
    return {flag, SaveBool<Member>, LoadBool<Member>};
}
template <auto Member>
constexpr HeaderProperty Text(TQDFlag flag)
{
    return {flag, SaveText<Member>, LoadText<Member>};
}
template <auto Member, int Count>
constexpr HeaderProperty Ordinal(TQDFlag flag)
{
    // Writing shares SaveInt, but reading needs its own loader: C++ does not convert an int back
    // to an enumeration implicitly, and the reader needs Count as its bound.
    return {flag, SaveInt<Member>, LoadOrdinal<Member, Count>};
}

using F = TQDFlag;
using H = TLVHeader;
// A new stored field needs one row here to be both saved and loaded. Changing the tag of a row
// makes Load refuse blocks that carry the former tag, unless something else uses it.
constexpr std::array kHeaderProperties = {
    Int<&H::version>(F::qdVersion),
    Ordinal<&H::PageStyle, 4>(F::qdPage),
    Int<&H::marginX>(F::qdMarginX),
    Int<&H::marginY>(F::qdMarginY),
    Int<&H::PageWidth>(F::qdPageWidth),
    Int<&H::PageHeight>(F::qdPageHeight),
    Real<&H::YScale>(F::qdYScale),
    Real<&H::XScale>(F::qdXScale),
    Real<&H::UnitScalar>(F::qdUScalar),
    Real<&H::Collar>(F::qdCollar),
    Real<&H::X>(F::qdEasting),
    Real<&H::Y>(F::qdNorthing),
    Real<&H::TopDepth>(F::qdTop),
    Real<&H::BaseDepth>(F::qdBase),
    Bool<&H::Report>(F::qdReport),
    Ordinal<&H::Page1Header, 3>(F::qdPage1Hdr),
    Ordinal<&H::Page1Footer, 3>(F::qdPage1Ftr),
    Ordinal<&H::PageMidHeader, 3>(F::qdPageMidHdr),
    Ordinal<&H::PageMidFooter, 3>(F::qdPageMidFtr),
    Ordinal<&H::PageNHeader, 3>(F::qdPageNHdr),
    Ordinal<&H::PageNFooter, 3>(F::qdPageNFtr),
    Real<&H::Header1Ht>(F::qdHdr1Ht),
    Real<&H::Header2Ht>(F::qdHdr2Ht),
    Real<&H::Footer1Ht>(F::qdFtr1Ht),
    Real<&H::Footer2Ht>(F::qdFtr2Ht),
    Real<&H::HeaderMargin>(F::qdHeaderMargin),
    Text<&H::DataSource>(F::qdSource),
    Int<&H::StartPage>(F::qdStartPage),
    Real<&H::PatternFactor>(F::qdPatternFactor),
    Bool<&H::EmbedSysFiles>(F::qdEmbedded),
};

// Null is an ordinary answer here: Load then looks the tag up among the libraries.
const HeaderProperty *FindProperty(int flag)
{
    for (const HeaderProperty &p : kHeaderProperties)
        if (int(p.flag) == flag)
            return &p;
    return nullptr;
}

// Depths closer than this count as equal. The continuous layout also uses it to test heights in
// inches for zero.
constexpr double kDepthEpsilon = 1e-7;

}  // namespace

TPageFrameSettings ShownFrame(const TPageFrameSettings &frame, TPageStyle style)
{
    if (style != psContinuous)
        return frame;
    // The values are positional, three headers and then three footers, so they depend on the
    // member order of TPageFrameSettings.
    return {frame.Page1Header, hNone, hNone, fNone, fNone, frame.PageNFooter};
}

// ---------------------------------------------------------------------------
// TLVHeader
// ---------------------------------------------------------------------------

namespace {

// The program's settings belong to the window's thread (or to the only
// thread there is before the application object exists).
bool OnTheSettingsThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

}  // namespace

// Depth range, unit and header heights keep their member defaults on either thread; only the
// values assigned below come from the settings, as copies.
TLVHeader::TLVHeader(bool ownsSysFiles) : TLVOwnership{ownsSysFiles}
{
    // A header made on a job's thread (a compile or an export running beside
    // the window) is filled whole from what its run took; it keeps the plain
    // defaults here instead of reading settings the window may be changing.
    if (OnTheSettingsThread()) {
        const TDNA &dna = DNA();
        marginX = dna.MarginX;
        marginY = dna.MarginY;
        PageWidth = dna.PageWidth;
        PageHeight = dna.PageHeight;
        YScale = dna.ScaleY;
        XScale = dna.ScaleX;
        HeaderMargin = dna.HeaderMargin;
        Report = dna.PlotReport;
        PatternFactor = dna.PatternFactor;
        static_cast<TPageFrameSettings &>(*this) = dna;
        EmbedSysFiles = dna.EmbedSysFiles;
    }
    if (OwnsSysFiles)
        CreateLogLibraries(*this);
}

TLVHeader::~TLVHeader() = default;

// Each cast limits the assignment to one group, since assigning the whole header is deleted. The
// libraries are copied as pointers, so a change made inside one shows through both headers.
void TLVHeader::Assign(const TLVHeader &other)
{
    static_cast<TPageFrameSettings &>(*this) = other;
    static_cast<TLVPageValues &>(*this) = other;
    static_cast<TLVLibraries &>(*this) = other;
}

void TLVHeader::AssignAll(const TLVHeader &other)
{
    Assign(other);
    static_cast<TLVFileValues &>(*this) = other;
}

// Kinds other than the two give 0, so callers can add the height without testing for hNone.
double TLVHeader::HeaderHeight(THeaderType header) const
{
    switch (header) {
    case hHeader1:
        return Header1Ht;
    case hHeader2:
        return Header2Ht;
    default:
        return 0.0;
    }
}

double TLVHeader::FooterHeight(TFooterType footer) const
{
    switch (footer) {
    case fFooter1:
        return Footer1Ht;
    case fFooter2:
        return Footer2Ht;
    default:
        return 0.0;
    }
}

// The properties must precede the library blocks: EmbedSysFiles is one of them, and Load uses a
// block only once it has read that value as true.
bool TLVHeader::Save(TQDWriter &writer) const
{
    writer.SaveFlag(TQDFlag::qdHeader);
    for (const HeaderProperty &p : kHeaderProperties) {
        writer.SaveFlag(p.flag);
        p.save(writer, *this);
    }
    if (EmbedSysFiles) {
        for (const TLogLibraryKind &kind : LogLibraryKinds())
            writer.SaveBlock(kind.Flag, kind.ToBytes(*this));
    }
    writer.SaveFlag(TQDFlag::qdEnd);
    return true;
}

// Fields absent from the block keep the values the header already had. EmbedSysFiles is the
// exception, cleared first so that only the file can turn it on.
bool TLVHeader::Load(TQDReader &reader, const TLogLibraryFilesSource &libraries)
{
    EmbedSysFiles = false;
    if (reader.ReadFlag() != TQDFlag::qdHeader)
        return false;
    const auto &kinds = LogLibraryKinds();
    // One mark per library, indexed in the order of LogLibraryKinds(), so the array must be at
    // least as long as that list.
    std::array<bool, 3> embedded = {false, false, false};
    for (;;) {
        // Taken before the tag is read, so that a failure is reported at the tag itself.
        const qint64 start = reader.Position();
        const int flag = int(reader.ReadFlag());
        if (flag == int(TQDFlag::qdEnd))
            break;
        if (const HeaderProperty *p = FindProperty(flag)) {
            p->load(reader, *this);
            continue;
        }
        const auto kind =
            std::find_if(kinds.begin(), kinds.end(), [&](const TLogLibraryKind &k) { return int(k.Flag) == flag; });
        // The code below relies on Fail not returning, because kind is the end iterator here.
        if (kind == kinds.end())
            reader.Fail(Format(QStringLiteral("Invalid proprty flag encountered (%d): %s"), {flag, FlagName(flag)}),
                        start);
        // A block is read whole even where it is not used, so that the next tag
        // is read where it starts.
        const QByteArray bytes = reader.ReadBlock();
        if (!EmbedSysFiles)
            continue;
        try {
            kind->FromBytes(*this, bytes);
            // Set only after FromBytes has succeeded, so a block that cannot be read leaves its
            // library to the file pass below.
            embedded[size_t(kind - kinds.begin())] = true;
        } catch (const Exception &e) {
            ZardozWarning(Format(
                QStringLiteral(
                    "The %s stored in the log cannot be read (%s); the %s named in the settings is used instead."),
                {kind->Caption, e.Message(), kind->Caption}));
        }
    }
    std::optional<TLogLibraryFiles> files;
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (embedded[i])
            continue;
        // The files are asked for once, and only when some library was not embedded. A log that
        // brings all its libraries never calls the function.
        if (!files)
            files = libraries ? libraries() : TLogLibraryFiles();
        try {
            kinds[i].FromFile(*this, (*files).*kinds[i].File);
        } catch (const Exception &e) {
            // The log still loads; it draws without what this library holds.
            ZardozWarning(Format(QStringLiteral("The %s cannot be loaded: %s"), {kinds[i].Caption, e.Message()}));
        }
    }
    // Compared last, so a header refused for its version has still been filled with what was read.
    return version == CurrentVersion;
}

// ---------------------------------------------------------------------------
// TLVPages
// ---------------------------------------------------------------------------

TLVPages::TLVPages(const TLVHeader &fileHeader)
    : TPageFrameSettings(ShownFrame(fileHeader, fileHeader.PageStyle)), DTop(fileHeader.TopDepth),
      DBase(fileHeader.BaseDepth), LastDepth(fileHeader.TopDepth), LogHeader(fileHeader),
      Continuous(fileHeader.PageStyle == psContinuous)
{
}

// The list owns its pages through pointers, so a page keeps its address while the list grows.
int TLVPages::Append(std::unique_ptr<TLVPage> page)
{
    m_pages.push_back(std::move(page));
    return Count() - 1;
}

void TLVPages::CheckPageable() const
{
    const double scale = LogHeader.YScale;
    if (!std::isfinite(scale) || scale <= 0.0)
        throw Exception(
            Format(QStringLiteral("The vertical scale must be a positive number; it is %s."), {FloatToStr(scale)}));
    if (!std::isfinite(DTop) || !std::isfinite(DBase))
        throw Exception(QStringLiteral("The top and base depths of the log must be numbers."));
    // The tallest body a page can have bounds how far each page reaches.
    const double body = LogHeader.PageHeight / 1000.0;
    // With a PageHeight of 11000 and a YScale of 20, a page reaches at most 11 * 20 = 220 depth
    // units, so a range of 2200000 is the longest accepted. A height of 0 or less skips this test,
    // which would otherwise divide by it, and is left to CalculatePageDepth.
    if (body > 0.0 && (DBase - DTop) / (body * scale) > MaxPageCount)
        throw Exception(Format(QStringLiteral("The vertical scale %s is too small to reach the base depth %s: "
                                              "the log would need more than %d pages."),
                               {FloatToStr(scale), FloatToStr(DBase), MaxPageCount}));
}

// Starts from the current LastDepth and page list and resets neither, so calculating afresh needs
// a new TLVPages.
int TLVPages::CalculatePages()
{
    CheckPageable();
    if (LogHeader.Report)
        AddReport();
    Done = false;
    int result = 0;
    do {
        // Needed besides CheckPageable, which reckons with the full page height: headers, footers
        // and margins shorten the body and can raise the number of pages.
        if (Count() > MaxPageCount)
            throw Exception(Format(QStringLiteral("The log would need more than %d pages; check its scale and depths."),
                                   {MaxPageCount}));
        result = Continuous ? AddContinuousPage() : AddPage();
    } while (!Done);
    if (m_pages.empty())
        throw Exception(QStringLiteral("The log has no pages: its depth range is empty."));
    m_pages.back()->LastPage = true;
    return result;
}

// Moving FirstPage to 1 makes the next page added count as the first data page, since AddPage and
// AddContinuousPage compare it with Count().
int TLVPages::AddReport()
{
    if (!m_pages.empty())
        throw Exception(QStringLiteral("Report must be the first page."));
    auto page = std::make_unique<TLVPage>(true);
    page->PgNum = 0;
    FirstPage = 1;
    return Append(std::move(page));
}

// Reads only the page's header and footer kinds, which must be set beforehand, and leaves
// LastDepth alone, so a layout can be tried and then repeated. With an 11 inch page, header and
// footer of 1 inch each and a margin of 0.25, the body is 11 - 1.25 - 1.25 = 8.5 inches; at YScale
// 20 from depth 100 it reaches 270.
double TLVPages::CalculatePageDepth(TLVPage &page) const
{
    const TLVHeader &h = LogHeader;
    page.Margin = h.HeaderMargin;
    page.HeaderHt = h.HeaderHeight(page.header);
    const double hh = page.HeaderHt + (page.header != hNone ? page.Margin : 0.0);
    page.BodyStart = hh;
    page.FooterHt = h.FooterHeight(page.footer);
    const double fh = page.FooterHt + (page.footer != fNone ? page.Margin : 0.0);
    const double body = h.PageHeight / 1000.0 - hh - fh;
    if (body <= 0.0) {
        // Shown in the unit the user works in: inches, or centimetres.
        const QString height = (h.UnitScalar == 1.0 || h.UnitScalar <= 0.0)
                                   ? Format(QStringLiteral("%f\""), {hh + fh})
                                   : Format(QStringLiteral("%fcm"), {(hh + fh) / h.UnitScalar});
        throw Exception(Format(QStringLiteral("The header and footer height must be less than the page size.\r\n"
                                              "The combined Header + Footer height is %s\r\n"
                                              "Modify the page length settings or the design and recompile."),
                               {height}));
    }
    page.BodyEnd = page.BodyStart + body;
    // Capped at the base, so an answer equal to DBase means the data ends on this page.
    return std::min(LastDepth + body * h.YScale, DBase);
}

// Adds one sheet of a paged log, choosing its header and footer by whether it is the first data
// page, a middle page or the last.
int TLVPages::AddPage()
{
    const TLVHeader &h = LogHeader;
    const bool atEnd = std::fabs(LastDepth - DBase) <= kDepthEpsilon;
    // The depth range is covered, and a further page would be added only for a last-page footer
    // taller than the middle one.
    if (atEnd && h.FooterHeight(PageMidFooter) >= h.FooterHeight(PageNFooter)) {
        Done = true;
        return Count();
    }
    auto page = std::make_unique<TLVPage>();
    if (Count() == FirstPage) {
        page->header = Page1Header;
        page->footer = Page1Footer;
        CalculatePageDepth(*page);
    } else {
        page->header = PageNHeader;
        page->footer = PageNFooter;
        // The page is first laid out as the last one. If that falls short of the base, say 900 of
        // 1000, it becomes a middle page, and the call below lays it out again with the final
        // kinds.
        if (CalculatePageDepth(*page) < h.BaseDepth) {  // the data goes on past this page
            page->header = PageMidHeader;
            page->footer = PageMidFooter;
        }
    }
    page->FooterTop = h.PageHeight / 1000.0 - h.FooterHeight(page->footer);
    if (!atEnd) {
        page->Top = LastDepth;
        page->Base = CalculatePageDepth(*page);
        LastDepth = page->Base;
        Done = page->Base >= DBase;
    } else {
        // A page beyond the data that carries the last page's footer.
        LastDepth += 1.0;
        page->Top = page->Base = LastDepth;
    }
    // The number is the page's place in the list, so after a title page the first data page is
    // number 2.
    page->PgNum = Count() + 1;
    page->TopPage = FirstPage == Count();
    return Append(std::move(page));
}

// Adds one sheet of a continuous log. Sheets after the first carry no header, and the closing
// footer follows the data directly instead of standing at the foot of the sheet, so it may run
// over onto a further sheet.
int TLVPages::AddContinuousPage()
{
    const TLVHeader &h = LogHeader;
    auto page = std::make_unique<TLVPage>();
    double depth;
    if (Count() == FirstPage) {
        page->header = Page1Header;
        page->footer = fNone;
        depth = CalculatePageDepth(*page);
    } else if (std::fabs(DBase - LastDepth) <= kDepthEpsilon) {
        // The data ended on the previous page, whose footer did not fit: the
        // footer goes on at the top of this page, one page height higher.
        const TLVPage &last = *m_pages.back();
        page->header = hNone;
        // A footer that began at 10.5 on an 11 inch sheet gets -0.5 here: its first half inch is
        // already on the previous sheet and the rest shows on this one. Without a footer there, it
        // starts at 0.
        page->FooterTop = std::fabs(last.FooterHt) <= kDepthEpsilon ? 0.0 : last.FooterTop - h.PageHeight / 1000.0;
        page->footer = PageNFooter;
        page->Top = DBase;
        // Base above Top marks a sheet without data, which BreakDepths passes over.
        page->Base = DBase - 1.0;
        page->PgNum = last.PgNum;
        page->TopPage = false;
        Done = true;
        return Append(std::move(page));
    } else {
        page->header = hNone;
        page->footer = fNone;
        depth = CalculatePageDepth(*page);
    }

    if (depth >= DBase) {  // the data ends on this page
        // Inches of body left below the data. An 11 inch body holding 150 depth units at YScale 20
        // uses 7.5 and leaves 3.5.
        const double room = (page->BodyEnd - page->BodyStart) - (depth - LastDepth) / h.YScale;
        const double need = PageNFooter != fNone ? h.FooterHeight(PageNFooter) + page->Margin : 0.0;
        if (room > 0.0) {
            page->footer = PageNFooter;
            const double dataHeight = (DBase - LastDepth) / h.YScale;
            // The footer starts one margin below the data, and a header adds its height and its
            // own margin above. Header 1, margin 0.25 and data 7.5 give 0.5 + 1 + 7.5 = 9.
            page->FooterTop = std::fabs(page->HeaderHt) <= kDepthEpsilon
                                  ? page->Margin + dataHeight
                                  : 2 * page->Margin + page->HeaderHt + dataHeight;
            page->FooterHt = std::min(need, room);
            // With a need of 1.25, room of 3.5 finishes the log. Room of 0.5 gives the footer only
            // that much and leaves Done false, so the next call adds the sheet that carries it on.
            Done = room >= need;
        } else {
            page->footer = fNone;
        }
    }
    page->Top = LastDepth;
    page->Base = std::min(depth, DBase);
    LastDepth = page->Base;
    page->PgNum = Count() + 1;
    page->TopPage = FirstPage == Count();
    return Append(std::move(page));
}

// ---------------------------------------------------------------------------
// TPageList
// ---------------------------------------------------------------------------

void TPageList::AddPage(double topDepth, double baseDepth, int topPix, int basePix)
{
    // The parameters take depths first, while TPage holds its pixel rows first.
    List.push_back({topPix, basePix, topDepth, baseDepth});
}

// Interpolates linearly between the page's ends: with rows 100 to 300 showing depths 0 to 50, row
// 200 gives 25. Both end rows belong to a page, so on a row shared by two pages the one added
// first wins.
double TPageList::PixelToDepth(int pixel) const
{
    for (const TPage &page : List) {
        if (page.TopPix <= pixel && pixel <= page.BasePix) {
            // Equal rows would make the division below divide by zero.
            if (page.BasePix == page.TopPix)  // a body one row high
                return page.TopDepth;
            return page.TopDepth +
                   double(pixel - page.TopPix) * (page.BaseDepth - page.TopDepth) / double(page.BasePix - page.TopPix);
        }
    }
    return NoDepth;
}

double TLVPages::LastBodyFoot() const
{
    if (Count() == 0)
        return 0.0;
    const TLVPage &last = (*this)[Count() - 1];
    // A last page from 900 with an 8.5 inch body at YScale 20 ends at 1070, even if its data stops
    // at 1000. The larger value is taken so that the answer is never above the page's Base.
    return std::max(last.Base, last.Top + (last.BodyEnd - last.BodyStart) * LogHeader.YScale);
}

std::vector<double> TLVPages::BreakDepths() const
{
    std::vector<double> breaks;
    // Starting after FirstPage leaves out the title page and the first data page, neither of which
    // begins at a break.
    for (int i = FirstPage + 1; i < Count(); ++i)
        if ((*this)[i].Base > (*this)[i].Top)
            breaks.push_back((*this)[i].Top);
    return breaks;
}
