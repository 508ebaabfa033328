/*
 * Checks how a depth range is divided into pages, how a pixel row is turned back into a depth, and
 * how the header block is saved, loaded and copied. The paging tests take a bare header from
 * PlainHeader, switch on what they need, run CalculatePages and read the resulting list, some of
 * them through ExpectPages. Page depths follow from the inches left between header and footer,
 * multiplied by YScale. Several header tests work on raw bytes, so they depend on the exact order
 * and width of the saved fields. The last test changes the shared settings and restores them
 * before it checks anything.
 */
#include "log/LVHeader.h"
#include "log/LogLibraries.h"

#include "log/QDStreamBytes.h"
#include "shell/QdDna.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

// A header with no headers, footers or margins unless a test sets them.
std::unique_ptr<TLVHeader> PlainHeader(double top, double base, double yScale = 10.0)
{
    // A header made on the test's own thread starts from the settings, so the values the tests
    // rest on are set outright. Header and footer heights are left alone: a test that switches one
    // on without giving a height counts on 1.0 inch.
    auto h = std::make_unique<TLVHeader>(false);
    h->PageStyle = psPaged;
    // In thousandths of an inch, so the page is 10 inches tall. At the default YScale of 10 depth
    // units per inch it holds 100 units.
    h->PageHeight = 10000;
    h->YScale = yScale;
    h->TopDepth = top;
    h->BaseDepth = base;
    h->HeaderMargin = 0.0;
    h->Report = false;
    h->UnitScalar = 1.0;
    h->Page1Header = h->PageMidHeader = h->PageNHeader = hNone;
    h->Page1Footer = h->PageMidFooter = h->PageNFooter = fNone;
    return h;
}

// The expected values of one page. The tests fill it by position, so the order of the fields
// matters: exchanging top and base, or two of the flags, would still compile.
struct PageRow {
    int pgNum;
    double top, base;
    bool topPage, lastPage, report;
    THeaderType header;
    TFooterType footer;
};

// Compares pages and rows index by index. A wrong count ends this helper before a page is indexed,
// but the assertion returns only from here, so the calling test still runs the checks that follow.
void ExpectPages(TLVPages &pages, const std::vector<PageRow> &rows)
{
    ASSERT_EQ(pages.Count(), int(rows.size()));
    for (int i = 0; i < pages.Count(); ++i) {
        const TLVPage &p = pages[i];
        const PageRow &r = rows[size_t(i)];
        EXPECT_EQ(p.PgNum, r.pgNum) << "page " << i;
        EXPECT_DOUBLE_EQ(p.Top, r.top) << "page " << i;
        EXPECT_DOUBLE_EQ(p.Base, r.base) << "page " << i;
        EXPECT_EQ(p.TopPage, r.topPage) << "page " << i;
        EXPECT_EQ(p.LastPage, r.lastPage) << "page " << i;
        EXPECT_EQ(p.Report, r.report) << "page " << i;
        EXPECT_EQ(p.header, r.header) << "page " << i;
        EXPECT_EQ(p.footer, r.footer) << "page " << i;
    }
}

TEST(TLVPages, PagedLogFillsPagesDownToTheBaseDepth)
{
    auto h = PlainHeader(0, 250);
    TLVPages pages(*h);
    // The result is 2 for three pages, one less than Count().
    EXPECT_EQ(pages.CalculatePages(), 2);
    ExpectPages(pages, {{1, 0, 100, true, false, false, hNone, fNone},
                        {2, 100, 200, false, false, false, hNone, fNone},
                        {3, 200, 250, false, true, false, hNone, fNone}});
    // Body bounds are inches down the page, not depths. With no header or footer the body runs
    // from 0 to 10.
    EXPECT_DOUBLE_EQ(pages[0].BodyStart, 0.0);
    EXPECT_DOUBLE_EQ(pages[0].BodyEnd, 10.0);
}

TEST(TLVPages, TitlePageComesFirst)
{
    auto h = PlainHeader(0, 250);
    // The title page takes index 0 with page number 0 and an empty depth range. The first depth
    // page is then numbered 2, and it, not the title, carries the topPage flag.
    h->Report = true;
    TLVPages pages(*h);
    pages.CalculatePages();
    ExpectPages(pages, {{0, 0, 0, false, false, true, hNone, fNone},
                        {2, 0, 100, true, false, false, hNone, fNone},
                        {3, 100, 200, false, false, false, hNone, fNone},
                        {4, 200, 250, false, true, false, hNone, fNone}});
    // Matches the index of the first page that holds depths, just behind the title page.
    EXPECT_EQ(pages.FirstPage, 1);
}

TEST(TLVPages, FirstMiddleAndLastPagesShowTheirOwnFooters)
{
    auto h = PlainHeader(0, 250);
    h->Page1Footer = fFooter1;
    h->PageMidFooter = fFooter2;
    h->PageNFooter = fNone;
    h->Page1Header = hHeader1;
    h->Header1Ht = 0.5;
    TLVPages pages(*h);
    pages.CalculatePages();
    // Page 1: header 0.5 + footer 1.0 leave 8.5 inches (85 depth units);
    // the middle page 9 inches; the last page the whole 10 inches.
    ExpectPages(pages, {{1, 0, 85, true, false, false, hHeader1, fFooter1},
                        {2, 85, 175, false, false, false, hNone, fFooter2},
                        {3, 175, 250, false, true, false, hNone, fNone}});
    // The body begins right below the 0.5 inch header. The footer starts at 10 - 1.0 = 9.0 inches,
    // and on a page without a footer FooterTop falls on the page's lower edge, 10.0.
    EXPECT_DOUBLE_EQ(pages[0].BodyStart, 0.5);
    EXPECT_DOUBLE_EQ(pages[0].FooterTop, 9.0);
    EXPECT_DOUBLE_EQ(pages[2].FooterTop, 10.0);
}

TEST(TLVPages, HeadersAndFootersThatLeaveNoBodyAreRefusedInTheUsersUnit)
{
    auto h = PlainHeader(0, 100);
    // A 2 inch page against a 1 inch header and a 1 inch footer: the sum equals the page height
    // exactly, so this also fixes that equality is refused, not just an excess.
    h->PageHeight = 2000;
    h->Page1Header = hHeader1;
    h->Page1Footer = fFooter1;
    const struct {
        // Inches per unit shown to the user. The height is divided by it, so 2.00 inches at 0.3937
        // become 5.08 cm, and the message also changes its unit sign.
        double unitScalar;
        const char *height;
    } cases[] = {{1.0, "2.00\""}, {0.3937007874015748, "5.08cm"}};
    for (const auto &c : cases) {
        h->UnitScalar = c.unitScalar;
        TLVPages pages(*h);
        // Caught by hand instead of with EXPECT_THROW because the whole message is compared, line
        // breaks included.
        try {
            pages.CalculatePages();
            ADD_FAILURE() << "no error";
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("The header and footer height must be less than the page size.\r\n"
                                     "The combined Header + Footer height is ") +
                          QString::fromUtf8(c.height) +
                          QStringLiteral("\r\nModify the page length settings or the design and recompile."));
        }
    }
}

TEST(TLVPages, ContinuousLogCarriesAFooterThatDoesNotFitOntoAnotherPage)
{
    // 95 units at 10 per inch fill 9.5 inches, which leaves 0.5 inch for a 1 inch footer.
    auto h = PlainHeader(0, 95);
    h->PageStyle = psContinuous;
    h->PageNFooter = fFooter1;
    TLVPages pages(*h);
    pages.CalculatePages();
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages[0].footer, fFooter1);
    EXPECT_DOUBLE_EQ(pages[0].FooterTop, 9.5);
    EXPECT_DOUBLE_EQ(pages[0].FooterHt, 0.5);
    EXPECT_DOUBLE_EQ(pages[0].Base, 95);
    const TLVPage &next = pages[1];
    EXPECT_EQ(next.PgNum, 1);
    EXPECT_EQ(next.footer, fFooter1);
    // The footer starts half an inch above this page's top edge, so the part already shown on the
    // page before falls outside and the remaining half comes into view.
    EXPECT_DOUBLE_EQ(next.FooterTop, -0.5);
    EXPECT_DOUBLE_EQ(next.Top, 95);
    // Base lies one unit above Top, so this page covers no depth and exists for the rest of the
    // footer alone.
    EXPECT_DOUBLE_EQ(next.Base, 94);
    EXPECT_TRUE(next.LastPage);
}

TEST(TLVPages, ContinuousLogShowsOnlyTheFirstHeaderAndTheLastFooter)
{
    auto h = PlainHeader(0, 250);
    h->PageStyle = psContinuous;
    h->Page1Header = hHeader1;
    // The middle header and footer are set but must take no room. Page 1 loses 1 inch to its
    // header and ends at 90, and page 2 gets the full 100 units.
    h->PageMidHeader = hHeader2;
    h->PageMidFooter = fFooter2;
    h->PageNFooter = fFooter1;
    TLVPages pages(*h);
    pages.CalculatePages();
    ExpectPages(pages, {{1, 0, 90, true, false, false, hHeader1, fNone},
                        {2, 90, 190, false, false, false, hNone, fNone},
                        {3, 190, 250, false, true, false, hNone, fFooter1}});
    // The footer follows the data directly instead of sitting at the page bottom: (250 - 190) / 10
    // = 6 inches.
    EXPECT_DOUBLE_EQ(pages[2].FooterTop, 6.0);
}

TEST(TLVPages, ScalesThatCannotPageAreRefused)
{
    // The last scale is positive and finite, yet a 10 inch page would cover only 1e-8 units, so
    // 250 units would need 25 billion pages.
    const double scales[] = {0.0, -10.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1e-9};
    for (double scale : scales) {
        auto h = PlainHeader(0, 250, scale);
        TLVPages pages(*h);
        EXPECT_THROW(pages.CalculatePages(), Exception) << scale;
    }
    auto h = PlainHeader(0, std::numeric_limits<double>::quiet_NaN());
    TLVPages pages(*h);
    EXPECT_THROW(pages.CalculatePages(), Exception);
}

TEST(TLVPages, PagingStopsAtThePageCapEvenWhenEveryPageIsShort)
{
    // The page height allows few pages, but header and footer leave a body
    // of a thousandth of an inch: the estimate passes, the cap stops it.
    auto h = PlainHeader(0, 5000, 1.0);
    // Judged by page height, 5000 units at 10 per page make 500 pages. With 0.001 inch of body
    // each page advances 0.001 units, which would take five million.
    h->Page1Header = h->PageMidHeader = h->PageNHeader = hHeader1;
    h->Header1Ht = 9.999;
    TLVPages pages(*h);
    try {
        pages.CalculatePages();
        ADD_FAILURE() << "no error";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("more than 10000 pages"))) << e.what();
    }
}

TEST(TLVPages, EmptyDepthRangePagesAsDocumented)
{
    // The last page's footer is taller than the middle one's: a page for it
    // beyond the data, then one more that ends the computation.
    auto h = PlainHeader(100, 100);
    h->PageNFooter = fFooter1;
    TLVPages pages(*h);
    pages.CalculatePages();
    ASSERT_EQ(pages.Count(), 2);
    // Both pages sit one unit below the requested depth of 100, so neither repeats data from the
    // range itself.
    EXPECT_DOUBLE_EQ(pages[0].Top, 101);
    EXPECT_DOUBLE_EQ(pages[0].Base, 101);
    EXPECT_DOUBLE_EQ(pages[1].Top, 101);
    EXPECT_DOUBLE_EQ(pages[1].Base, 100);
    EXPECT_TRUE(pages[1].LastPage);

    // Otherwise no page results, which is reported.
    auto none = PlainHeader(100, 100);
    TLVPages empty(*none);
    EXPECT_THROW(empty.CalculatePages(), Exception);
}

TEST(TPageList, TurnsAPixelRowBackIntoADepth)
{
    TPageList list;
    // The arguments are the depths of top and base, then the pixel rows of the body. Row 60 lies
    // 50 rows into a body of 100, which gives depth 50.
    list.AddPage(0, 100, 10, 110);
    list.AddPage(100, 200, 130, 230);
    EXPECT_DOUBLE_EQ(list.PixelToDepth(60), 50);
    EXPECT_DOUBLE_EQ(list.PixelToDepth(230), 200);
    EXPECT_DOUBLE_EQ(list.PixelToDepth(120), -1e27);  // between two pages' bodies
    // Top and bottom row are the same here, so interpolating would divide by zero. The page's top
    // depth is expected instead.
    list.AddPage(300, 400, 300, 300);
    EXPECT_DOUBLE_EQ(list.PixelToDepth(300), 300);  // a body one row high
}

// ---------------------------------------------------------------------------
// The header block

TEST(TLVHeader, HeaderBlockStartsAsTheFormatFixes)
{
    auto h = PlainHeader(0, 100);
    h->marginX = 250;
    h->marginY = 500;
    h->PageWidth = 8500;
    h->PageHeight = 11000;
    h->YScale = 1.0;
    h->EmbedSysFiles = false;
    const QByteArray bytes = WriteBytes([&](TQDWriter &w) { h->Save(w); });
    // Only the start of the block is fixed byte by byte. Changing the order or width of these
    // first fields breaks the comparison even if Load is changed to match.
    EXPECT_EQ(Spaced(bytes.left(36)),
              Spaced(Hex("8A 8B 03 40 1F 8C 02 01 8D 03 FA 00 8E 03 F4 01 8F 03 34 21 90 03 F8 2A "
                         "92 05 00 00 00 00 00 00 00 80 FF 3F")));
    EXPECT_EQ(uint8_t(bytes.back()), 0x0E);
}

TEST(TLVHeader, SavedHeaderLoadsBackWithEveryValue)
{
    auto h = PlainHeader(12.5, 987.25, 48.0);
    h->PageStyle = psContinuous;
    h->marginX = 123;
    h->marginY = 456;
    h->PageWidth = 8500;
    h->XScale = 2.5;
    h->UnitScalar = 0.3937007874015748;
    h->Collar = 1234.5;
    h->X = 500123.25;
    h->Y = 6000000.5;
    // The four heights differ from one another, as do the three header kinds and the three footer
    // kinds below, so a load that mixes up two of them shows in the bytes.
    h->Header1Ht = 1.25;
    h->Header2Ht = 0.75;
    h->Footer1Ht = 0.5;
    h->Footer2Ht = 2.0;
    h->HeaderMargin = 0.125;
    h->Report = true;
    h->Page1Header = hHeader1;
    h->Page1Footer = fFooter2;
    h->PageMidHeader = hHeader2;
    h->PageMidFooter = fNone;
    h->PageNHeader = hNone;
    h->PageNFooter = fFooter1;
    h->StartPage = 7;
    h->DataSource = QStringLiteral(u"C:\\Logs\\BH-\u00E91.ldat8");
    h->PatternFactor = 1.5;
    h->EmbedSysFiles = false;
    const QByteArray bytes = WriteBytes([&](TQDWriter &w) { h->Save(w); });

    TLVHeader back(false);
    EXPECT_TRUE(ReadFrom(bytes, [&](TQDReader &r) { return back.Load(r, TLogLibraryFilesSource()); }));
    // Saving the loaded header again compares the written fields in one go, without a check for
    // each.
    const QByteArray again = WriteBytes([&](TQDWriter &w) { back.Save(w); });
    EXPECT_EQ(Spaced(again), Spaced(bytes));
    EXPECT_EQ(back.DataSource, h->DataSource);
    EXPECT_EQ(back.PageNFooter, fFooter1);
}

// Two kinds of refusal are kept apart: a wrong opening or version makes Load return false, while
// bad or missing content inside the block throws EQDReadError.
TEST(TLVHeader, BlocksThatAreNotAHeaderAreRefused)
{
    TLVHeader h(false);
    EXPECT_FALSE(ReadFrom(Hex("8B 0E"), [&](TQDReader &r) { return h.Load(r, TLogLibraryFilesSource()); }));
    // A version other than 8000.
    EXPECT_FALSE(ReadFrom(Hex("8A 8B 03 3F 1F 0E"), [&](TQDReader &r) { return h.Load(r, TLogLibraryFilesSource()); }));
    // An unknown tag ends the load instead of being misread.
    try {
        ReadFrom(Hex("8A 8B 03 40 1F 05 02 01 0E"), [&](TQDReader &r) { return h.Load(r, TLogLibraryFilesSource()); });
        ADD_FAILURE() << "no error";
    } catch (const EQDReadError &e) {
        EXPECT_EQ(e.Message().toStdString(), "Invalid proprty flag encountered (5): qdBrush (offset 5)");
    }
    // A page style beyond the enumeration.
    EXPECT_THROW(ReadFrom(Hex("8A 8C 02 07 0E"), [&](TQDReader &r) { return h.Load(r, TLogLibraryFilesSource()); }),
                 EQDReadError);
    // Truncated inside the block.
    EXPECT_THROW(ReadFrom(Hex("8A 8B 03 40"), [&](TQDReader &r) { return h.Load(r, TLogLibraryFilesSource()); }),
                 EQDReadError);
}

TEST(TLVHeader, AssignSharesTheLibrariesAndKeepsItsOwnFactor)
{
    auto a = PlainHeader(5, 50);
    a->PatternFactor = 3.0;
    a->DataSource = QStringLiteral("a");
    auto b = PlainHeader(0, 10);
    // Differs from the 3.0 in the source, so a factor copied by Assign would be noticed.
    b->PatternFactor = 1.0;
    b->Assign(*a);
    EXPECT_EQ(b->DataSource, u"a");
    EXPECT_DOUBLE_EQ(b->TopDepth, 5);
    EXPECT_DOUBLE_EQ(b->PatternFactor, 1.0);
    EXPECT_EQ(b->PatternList, a->PatternList);
}

}  // namespace

// A compile or export beside the window makes its headers on a thread of its
// own while the window may be changing the settings: such a header starts
// from the plain defaults (its run fills it whole), and only one made on the
// window's thread starts from the settings.
TEST(TLVHeader, OnlyAHeaderMadeOnTheWindowsThreadStartsFromTheSettings)
{
    TDNA &settings = DNA();
    const auto keptFactor = settings.PatternFactor;
    const auto keptWidth = settings.PageWidth;
    const auto keptEmbed = settings.EmbedSysFiles;
    // The three values differ from the plain defaults expected of the job's header, so the two
    // origins cannot be confused.
    settings.PatternFactor = 3.5;
    settings.PageWidth = 11000;
    settings.EmbedSysFiles = true;

    const TLVHeader onTheWindow(false);
    std::unique_ptr<TLVHeader> onAJob;
    std::thread job([&] { onAJob = std::make_unique<TLVHeader>(false); });
    // The join comes before the settings are restored, so the job's header is made while they are
    // still changed. It also makes onAJob ready to read here.
    job.join();
    // Restored ahead of the checks, since a failing ASSERT leaves the test at once and would
    // otherwise pass the changed settings on to later tests.
    settings.PatternFactor = keptFactor;
    settings.PageWidth = keptWidth;
    settings.EmbedSysFiles = keptEmbed;

    EXPECT_EQ(onTheWindow.PatternFactor, 3.5);
    EXPECT_EQ(onTheWindow.PageWidth, 11000);
    EXPECT_TRUE(onTheWindow.EmbedSysFiles);
    ASSERT_TRUE(onAJob);
    EXPECT_EQ(onAJob->PatternFactor, 1.0);
    EXPECT_EQ(onAJob->PageWidth, 0);
    EXPECT_FALSE(onAJob->EmbedSysFiles);
}
