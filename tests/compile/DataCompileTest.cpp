// The compiler's frame: the page header from the settings, the data and the
// design; the two passes and their order; library loading and its warnings;
// the hand-off of the log; and a design whose page differs from the settings.

#include "CompileTestSupport.h"

#include "compile/CompileContext.h"

#include "design/ldBarColumns.h"
#include "design/ldCurveColumns.h"
#include "design/ldHeaderObjs.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldLithColumns.h"
#include "log/LVHeader.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyLithology.h"
#include "log/QDHeader.h"
#include "log/QDHeaderText.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/ZardozFrm.h"

using namespace compiletest;

namespace {

// Runs the compiler on small designs and checks what it puts in the log. Constructing a compiler
// already fills the log's header and loads the libraries; Process then adds the objects, and the
// log is finally saved, taken or handed to a viewer page. The settings are read from the global
// DNA when the compiler is constructed, so each test changes DNA, data and libraries before that.
// After a hand-off the compiler has no log left. The last test compares the compiler's depth sort
// with the table's own.
struct HeaderCase {
    const char *name;
    bool inches;
    TPageStyle style;
    double unitScalar;
    double yScale;        // from ScaleY 10
    double headerMargin;  // from HeaderMargin 2.54
    int marginY;          // from MarginY 300
    TFooterType firstFooter;
    THeaderType midHeader;
    TFooterType midFooter;
    THeaderType lastHeader;
};

const HeaderCase kHeaderCases[] = {
    {"InchesPaged", true, psPaged, 1.0, 10.0, 2.54, 300, fFooter2, hHeader2, fFooter1, hHeader1},
    {"InchesContinuous", true, psContinuous, 1.0, 10.0, 2.54, 0, fNone, hNone, fNone, hNone},
    {"CentimetresPaged", false, psPaged, 0.3937007874015748, 25.4, 1.0, 300, fFooter2, hHeader2, fFooter1, hHeader1},
    {"CentimetresContinuous", false, psContinuous, 0.3937007874015748, 25.4, 1.0, 0, fNone, hNone, fNone, hNone},
};

// CompileTest is no parameterised fixture, so the parameter interface is mixed in beside it.
class HeaderTableTest : public CompileTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTableTest, FillsEveryFieldFromSettingsDataAndDesign)
{
    const HeaderCase &c = GetParam();
    TDNA &dna = DNA();
    dna.Inches = c.inches;
    dna.PageStyle = c.style;
    dna.HeaderMargin = 2.54;
    dna.MarginX = 200;
    dna.MarginY = 300;
    // The first and middle footers differ, as do the middle and last headers, so a mix-up between
    // those pages shows in the paged cases.
    dna.Page1Header = hHeader2;
    dna.Page1Footer = fFooter2;
    dna.PageMidHeader = hHeader2;
    dna.PageMidFooter = fFooter1;
    dna.PageNHeader = hHeader1;
    dna.PageNFooter = fFooter2;
    dna.PageWidth = 8500;
    dna.PageHeight = 11000;
    dna.ScaleY = 10;
    dna.ScaleX = 2;
    // Collar and ground elevation are given different values below, 101.5 and 100, so the header
    // shows which one was chosen.
    dna.UseCollar = true;
    dna.StartDepth = 5;
    dna.EndDepth = 250;
    dna.PlotReport = true;
    dna.StartingPage = 3;
    dna.PatternFactor = 1.5;
    dna.EmbedSysFiles = false;
    data.Collar = 101.5;
    data.Elevation = 100;
    data.Easting = 5000.25;
    data.Northing = 7000.5;
    // The design keeps these heights in thousandths, so 1500 must arrive in the header as 1.5 and
    // 250 as 0.25.
    design.Hdr1Ht = 1500;
    design.Hdr2Ht = 250;
    design.Ftr1Ht = 750;
    design.Ftr2Ht = 0;

    // Process is not called here: the header has to be complete after construction alone.
    TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QStringLiteral("Well 7"), nullptr);
    const TLVHeader &h = compiler.Log()->Header();
    EXPECT_EQ(h.version, 8000);
    EXPECT_EQ(h.PageStyle, c.style);
    EXPECT_DOUBLE_EQ(h.UnitScalar, c.unitScalar);
    EXPECT_DOUBLE_EQ(h.HeaderMargin, c.headerMargin);
    EXPECT_EQ(h.marginY, c.marginY);
    EXPECT_EQ(h.marginX, 200);
    EXPECT_EQ(h.Page1Header, hHeader2);
    EXPECT_EQ(h.Page1Footer, c.firstFooter);
    EXPECT_EQ(h.PageMidHeader, c.midHeader);
    EXPECT_EQ(h.PageMidFooter, c.midFooter);
    EXPECT_EQ(h.PageNHeader, c.lastHeader);
    EXPECT_EQ(h.PageNFooter, fFooter2);
    EXPECT_EQ(h.PageWidth, 8500);
    EXPECT_EQ(h.PageHeight, 11000);
    EXPECT_DOUBLE_EQ(h.YScale, c.yScale);
    // The horizontal scale is divided by the unit scalar: 2 stays 2 in inches and becomes 2 * 2.54
    // = 5.08 in centimetres.
    EXPECT_DOUBLE_EQ(h.XScale, 2 / c.unitScalar);
    EXPECT_DOUBLE_EQ(h.Collar, 101.5);
    EXPECT_DOUBLE_EQ(h.X, 5000.25);
    EXPECT_DOUBLE_EQ(h.Y, 7000.5);
    EXPECT_DOUBLE_EQ(h.TopDepth, 5);
    EXPECT_DOUBLE_EQ(h.BaseDepth, 250);
    EXPECT_TRUE(h.Report);
    EXPECT_DOUBLE_EQ(h.Header1Ht, 1.5);
    EXPECT_DOUBLE_EQ(h.Header2Ht, 0.25);
    EXPECT_DOUBLE_EQ(h.Footer1Ht, 0.75);
    EXPECT_DOUBLE_EQ(h.Footer2Ht, 0.0);
    EXPECT_EQ(h.DataSource, QStringLiteral("Well 7"));
    EXPECT_EQ(h.StartPage, 3);
    EXPECT_DOUBLE_EQ(h.PatternFactor, 1.5);
    EXPECT_FALSE(h.EmbedSysFiles);
    // The objects come only with Process, so the log is still empty.
    EXPECT_EQ(compiler.Log()->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Units, HeaderTableTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(CompileTest, CollarIsTheGroundElevationUnlessTheCollarIsChosen)
{
    data.Collar = 12;
    data.Elevation = 10;
    DNA().UseCollar = false;
    TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    EXPECT_DOUBLE_EQ(compiler.Log()->Header().Collar, 10);
}

TEST_F(CompileTest, EmptyDesignBuildsAnEmptyLog)
{
    TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    EXPECT_TRUE(compiler.Process());
    ASSERT_NE(compiler.Log(), nullptr);
    EXPECT_EQ(compiler.Log()->Count(), 0);
}

TEST_F(CompileTest, HeaderAndFooterObjectsComeFirstEachGroupInDesignOrder)
{
    // Body and header items are added alternately. The expected log has the rectangle, text and
    // line first, in the order they were added, and then the curve and the lithology. No table is
    // filled, so an item without data still yields its object.
    AddItem<TldCurve>(liBody, {100, 0, 900, 0});
    AddItem<TldRectangle>(liFooter1, {0, 0, 10, 10});
    AddItem<TldLithology>(liBody, {1000, 0, 1900, 0});
    AddItem<TldStaticText>(liHeaderR, {5, 5, 5, 5});
    AddItem<TldLine>(liHeader2, {0, 0, 10, 10});
    log = Compile();
    ASSERT_EQ(log->Count(), 5);
    EXPECT_NE(dynamic_cast<TQDHeaderRectangle *>(log->Items(0)), nullptr);
    EXPECT_EQ(log->Items(0)->LocID, liFooter1);
    EXPECT_NE(dynamic_cast<TQDStaticText *>(log->Items(1)), nullptr);
    EXPECT_EQ(log->Items(1)->LocID, liHeaderR);
    EXPECT_NE(dynamic_cast<TQDHeaderLine *>(log->Items(2)), nullptr);
    EXPECT_NE(dynamic_cast<TQDCurve *>(log->Items(3)), nullptr);
    EXPECT_NE(dynamic_cast<TQDLithologyPattern *>(log->Items(4)), nullptr);
}

TEST_F(CompileTest, ItemsInTheOtherKindsSectionCompileToNothing)
{
    // A curve belongs in the body and a rectangle in a header or footer; here each sits in the
    // other's place. Both are passed over without failing the compile, since Compile also expects
    // Process to succeed.
    AddItem<TldCurve>(liHeader1);
    AddItem<TldRectangle>(liBody);
    log = Compile();
    EXPECT_EQ(log->Count(), 0);
}

// --- libraries -----------------------------------------------------------------------------

TEST_F(CompileTest, LoadsTheThreeLibrariesOfTheSettings)
{
    TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    // The libraries hang on the log's header and are there before Process runs.
    const TLVHeader &h = compiler.Log()->Header();
    EXPECT_TRUE(compiler.Warnings().isEmpty()) << compiler.Warnings().join(u'\n').toStdString();
    EXPECT_GT(h.KeyWordList->Count(), 0);
    EXPECT_GT(h.SymbolList->Count(), 0);
    EXPECT_GT(h.PatternList->Count(), 0);
}

TEST_F(CompileTest, ALibraryThatFailsToLoadIsReportedAndTheLogStillBuilds)
{
    // The symbol library is missing, the keyword file is no keyword table.
    DNA().SetQdKeyWords(ShippedLibrary("README.txt"));
    DNA().SetQdSymbols(home.filePath(QStringLiteral("missing.Sym")));
    DNA().SetQdPatterns(ShippedLibrary("Quendal8.HxPat"));
    // The answer must be queued before the compiler is constructed, because the missing library is
    // asked for during construction.
    ui->reply(FileAnswer{});  // the user does not pick another symbol library
    AddItem<TldRectangle>(liHeader1);
    TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    // Stops the test here on a wrong count, since the next lines index the list. The keyword
    // warning comes before the symbol warning, and the pattern library, which loads, adds none.
    ASSERT_EQ(compiler.Warnings().size(), 2) << compiler.Warnings().join(u'\n').toStdString();
    EXPECT_TRUE(compiler.Warnings()[0].startsWith(QStringLiteral("The keyword table [")));
    EXPECT_TRUE(compiler.Warnings()[1].startsWith(QStringLiteral("The symbol library [")));
    // The same warning also goes to the Zardoz lines, there with "Warning: " in front.
    EXPECT_TRUE(ZardozGlobal().Lines().join(u'\n').contains(QStringLiteral("Warning: The symbol library [")));
    EXPECT_TRUE(compiler.Process());
    EXPECT_EQ(compiler.Log()->Count(), 1);
}

// --- hand-off -------------------------------------------------------------------------------

TEST_F(CompileTest, WithoutAViewerPageTheCompilerKeepsItsLog)
{
    TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    compiler.Process();
    // No CreatePage is set in this test, so there is no page to take the log and the compiler
    // remains its owner.
    EXPECT_EQ(compiler.DisplayFromList(false), nullptr);
    EXPECT_NE(compiler.Log(), nullptr);
}

TEST_F(CompileTest, ANewViewerPageTakesTheLogWhichOutlivesTheCompiler)
{
    TLogHolder page;
    bool undocked = false;
    // The callback keeps references to page and undocked, so both must outlive the call to
    // DisplayFromList. It only lends the page; the test owns it.
    AppContext::instance().service<TLogViewPages>().CreatePage = [&](bool floating) {
        undocked = floating;
        return &page;
    };
    AddItem<TldRectangle>(liHeader1);
    {
        // The inner block destroys the compiler before the page's log is examined, which shows
        // that the page owns the log by then.
        TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
        compiler.Process();
        // The argument true reaches CreatePage as floating, which undocked records.
        EXPECT_EQ(compiler.DisplayFromList(true), &page);
        EXPECT_EQ(compiler.Log(), nullptr);
        // With the log gone, processing and saving answer false instead of working on a null log.
        EXPECT_FALSE(compiler.Process());
        EXPECT_FALSE(compiler.SaveLog(home.filePath(QStringLiteral("late.QDT8"))));
    }
    EXPECT_TRUE(undocked);
    ASSERT_NE(page.Log, nullptr);
    EXPECT_EQ(page.Log->Count(), 1);
}

TEST_F(CompileTest, AnOpenViewerPageReplacesItsLog)
{
    TLogHolder page;
    page.Log = std::make_unique<TQDBaseList>(true);
    // A plain pointer remembers which log was shown, for comparison after the ownership has moved
    // to the caller.
    const TQDBaseList *shown = page.Log.get();
    AddItem<TldRectangle>(liHeader1);
    TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
    compiler.Process();
    // The log the page showed comes back to the caller, for nothing holds it any more.
    const std::unique_ptr<TQDBaseList> replaced = compiler.UpdateLogView(page);
    EXPECT_EQ(replaced.get(), shown);
    EXPECT_EQ(compiler.Log(), nullptr);
    EXPECT_EQ(page.Log->Count(), 1);
}

TEST_F(CompileTest, SavedLogReadsBackWithTheSameObjects)
{
    auto &points = AddTable("GR", qdPoint);
    for (const char *depth : {"1", "2"}) {
        auto &row = AddRow<TPointData>(points);
        Set(row.Depth, depth);
        Set(row.Value, "7");
    }
    // The entity name ties the curve to the GR table filled above.
    AddItem<TldCurve>().EntName = QStringLiteral("GR");
    AddItem<TldStaticText>(liHeader1).Text = QStringLiteral("Title");
    const QString file = home.filePath(QStringLiteral("log.QDT8"));
    {
        TQDCompiler compiler(data, design, LogCompileSettingsOf(DNA()), QString(), nullptr);
        compiler.Process();
        ASSERT_TRUE(compiler.SaveToFile(file));
        // Saving leaves the log with the compiler, unlike handing it to a page.
        EXPECT_NE(compiler.Log(), nullptr);
    }
    TQDBaseList loaded(true);
    ASSERT_TRUE(loaded.LoadFromFile(file, LogLibraryFilesWhenNeeded(DNA()), nullptr));
    ASSERT_EQ(loaded.Count(), 2);
    // The title was added after the curve but comes first, because header objects precede body
    // objects. The casts below rely on that order.
    EXPECT_EQ(static_cast<TQDStaticText *>(loaded.Items(0))->Text, QStringLiteral("Title"));
    // A curve record is 16 bytes, two doubles: the depth at offset 0 and the value at offset 8.
    EXPECT_EQ(Doubles(static_cast<TQDCurve *>(loaded.Items(1))->Data, 16, {0, 8}), (Rows{{1, 7}, {2, 7}}));
}

// --- the design's own page ---------------------------------------------------------------------

TEST_F(CompileTest, ADesignWhosePageDiffersFromTheSettingsCompilesAtTheDesignsSize)
{
    const QString file = home.filePath(QStringLiteral("wide.LDFX8"));
    DNA().CreatePreviews = false;
    {
        TldController controller;
        controller.Header->PageWidth = 11000;
        controller.Header->PageHeight = 17000;
        auto *text = new TldStaticText(controller.OList.get(), &controller, liHeader1);
        text->Location = {100, 100, 100, 100};
        controller.OList->Add(text);
        ASSERT_TRUE(controller.SaveFile(file, true));
    }
    // The settings get another page size than the saved design, so the result shows which of the
    // two was used.
    DNA().PageWidth = 8500;
    DNA().PageHeight = 11000;
    design.Clear();
    ASSERT_TRUE(design.LoadFromXMLFile(file));
    // The design keeps its own page; the command that opened it hands that
    // page to the compile with the other settings.
    EXPECT_EQ(design.PageWidth, 11000);
    EXPECT_EQ(design.PageHeight, 17000);
    // This is a separate copy: giving it the design's page leaves the global settings at 8500 by
    // 11000.
    TLogCompileSettings settings = LogCompileSettingsOf(DNA());
    settings.PageWidth = design.PageWidth;
    settings.PageHeight = design.PageHeight;
    TQDCompiler compiler(data, design, settings, QString(), nullptr);
    EXPECT_EQ(compiler.Log()->Header().PageWidth, 11000);
    EXPECT_EQ(compiler.Log()->Header().PageHeight, 17000);
}

}  // namespace

namespace {

// The order of a table's rows, by their identities.
std::vector<int64_t> RowOrder(const TBaseDataList &table)
{
    // The identities are compared between two tables filled alike, so the check depends on both
    // tables giving the same xID to the row added at the same place.
    std::vector<int64_t> ids;
    for (const TBaseData *row : table)
        ids.push_back(row->xID);
    return ids;
}

TEST_F(CompileTest, SortingByDepthEndsInTheOrderOfTheTablesOwnDepthSort)
{
    // No expected order is written down; the table's own sort is the reference. In the first set
    // three rows exist around a shared top of 1, where the base has to decide.
    const std::vector<std::vector<std::pair<const char *, const char *>>> tables = {
        {{"0", "1"}, {"1", "2"}, {"1", "x"}, {"2", "3"}},  // a text base sorts before a number
        {{"0", "1"}, {"1", ""}, {"1", "2"}, {"3", "4"}},   // in order already
        {{"5", "6"}, {"", "1"}, {"0", "1"}},               // an empty top
        {{"2", "3"}, {"1", "2"}},
    };
    for (const auto &rows : tables) {
        auto &mine = AddTable("Mine", qdInterval);
        auto &theirs = AddTable("Theirs", qdInterval);
        // Both tables receive the same rows in the same order, so a difference afterwards can come
        // only from the sorting.
        for (TBaseDataList *table : {&mine, &theirs}) {
            for (const auto &[top, base] : rows) {
                auto &row = AddRow<TIntervalData>(*table);
                Set(row.Top, top);
                Set(row.Base, base);
            }
        }
        SortByDepth(mine);
        theirs.DoSort(sfDepth);
        EXPECT_EQ(RowOrder(mine), RowOrder(theirs));
        // The next set adds tables under the same two names, so these are cleared first.
        data.ClearLists();
    }
}

}  // namespace
