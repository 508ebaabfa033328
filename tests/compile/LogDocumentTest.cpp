// The log document: pages and their numbers, pictures of pages and of the
// whole log, the compiled-log file, and the page header's state afterwards.

#include "compile/LogDocument.h"
#include "platform/Compat.h"
#include "support/RecordingCanvas.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"

#include "compile/OutputTestSupport.h"

#include <QFile>

#include <functional>
#include <vector>

using namespace outputtest;

namespace {

class LogDocument : public OutputTest {};

// The texts drawn by one page on the recording canvas.
QStringList TextsOfPage(TLogDocument &document, int index)
{
    const std::unique_ptr<TLVPages> pages = document.CalculatePages();
    RecordingCanvas canvas(96);
    document.DrawPage(canvas, 96, *pages, index, {24, 24, 24 + 816, 24 + 1056}, 250, 250);
    QStringList texts;
    for (const TCanvasRecord &record : canvas.Records())
        if (const TTextOp *text = record.As<TTextOp>())
            texts.append(text->Text);
    return texts;
}

TEST_F(LogDocument, CountsThePagesOfTheHeader)
{
    auto document = MakeDocument();
    EXPECT_EQ(document->GetPageCount(), 3);
    EXPECT_EQ(document->ScreenDraw().PageCount, 3);
    EXPECT_EQ(document->ScreenDraw().DataSource, QStringLiteral("/wells/BH-7.ldat8"));
    EXPECT_TRUE(document->Modified());
    EXPECT_TRUE(document->Filename().isEmpty());
    // Not yet saved, the log is named after its data.
    EXPECT_EQ(document->Caption(), QStringLiteral("View - BH-7 (unsaved)"));
}

// An unsaved log is named after its data: a data file by its name, a
// borehole of a project database by the borehole's.
TEST_F(LogDocument, AnUnsavedLogIsNamedAfterItsData)
{
    const struct {
        const char *source, *caption, *question;
    } cases[] = {
        {"/wells/BH-7.ldat8", "View - BH-7 (unsaved)", "The log of \"BH-7.ldat8\" has not been saved."},
        {"/home/user/Samples$GB-12", "View - GB-12 (unsaved)", "The log of \"GB-12\" has not been saved."},
        {"C:\\Projects\\Samples$BH 1.5", "View - BH 1.5 (unsaved)", "The log of \"BH 1.5\" has not been saved."},
        {"", "View - untitled", "The log shown has not been saved."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        auto document = MakeDocument();
        document->Log().Header().DataSource = QString::fromUtf8(c.source);
        EXPECT_EQ(document->Caption(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(document->SaveQuestion().startsWith(QString::fromUtf8(c.question)))
            << document->SaveQuestion().toStdString();
    }
}

TEST_F(LogDocument, TakesTheLogFromItsCallerAndHandsBackTheOneItReplaced)
{
    std::unique_ptr<TQDBaseList> log = MakeLog();
    TQDBaseList *raw = log.get();
    TLogDocument document(LogDocumentSettingsOf(DNA()));
    const TQDBaseList *empty = &document.Log();
    EXPECT_TRUE(document.LoadFromList(log));
    EXPECT_EQ(&document.Log(), raw);
    EXPECT_EQ(document.ScreenDraw().fPageWidth, 8500);
    EXPECT_EQ(document.ScreenDraw().YScale, 10.0);
    // The log replaced comes back to the caller.
    EXPECT_EQ(log.get(), empty);
    std::unique_ptr<TQDBaseList> next = MakeLog();
    EXPECT_TRUE(document.LoadFromList(next));
    EXPECT_EQ(next.get(), raw);
}

// A page run draws a snapshot of the document taken as it starts. Whatever
// the window then does to the document (the options applied, the libraries
// read again, another log, the log given away, the page closed), the
// snapshot draws the pages it took, and the document has changed at once.
TEST_F(LogDocument, ASnapshotDrawsWhatItTookWhateverBecomesOfTheDocument)
{
    UseShippedLibraries();
    const QString otherPatterns = TempPath(QStringLiteral("Other.HxPat"));
    ASSERT_TRUE(QFile::copy(ShippedData(QStringLiteral("Quendal8.HxPat")), otherPatterns));
    const struct {
        const char *Name;
        std::function<void(std::unique_ptr<TLogDocument> &document)> Change;
    } cases[] = {
        {"a page height applied",
         [](std::unique_ptr<TLogDocument> &document) {
             document->Header().PageHeight /= 2;
             document->SetHeaderInfo();
             EXPECT_GT(document->GetPageCount(), 3);
         }},
        {"the libraries read again",
         [&otherPatterns](std::unique_ptr<TLogDocument> &document) {
             DNA().SetQdPatterns(otherPatterns);
             document->RefreshLibraries();
             UseShippedLibraries();
         }},
        {"another log",
         [](std::unique_ptr<TLogDocument> &document) {
             std::unique_ptr<TQDBaseList> other = MakeLog(90.0);
             EXPECT_TRUE(document->LoadFromList(other));
             EXPECT_FALSE(other) << "a log a run draws is not handed back";
         }},
        {"the log given away",
         [](std::unique_ptr<TLogDocument> &document) {
             EXPECT_FALSE(document->TakeList());
             EXPECT_TRUE(document->IsEmpty());
         }},
        {"the document closed", [](std::unique_ptr<TLogDocument> &document) { document.reset(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TLogDocument> document = MakeDocument();
        const std::shared_ptr<const TLogSnapshot> snapshot = document->Snapshot();
        ASSERT_EQ(snapshot->Pages().Count(), 3);
        std::vector<QImage> before;
        for (int page = 0; page < 3; ++page)
            before.push_back(snapshot->RenderPage(page, 850, 1100, 100, 0, 0));
        c.Change(document);
        for (int page = 0; page < 3; ++page)
            EXPECT_TRUE(snapshot->RenderPage(page, 850, 1100, 100, 0, 0) == before[size_t(page)]) << "page " << page;
        EXPECT_EQ(snapshot->Pages().Count(), 3);
    }
}

// Once no run draws it any more, the replaced log comes back to the caller.
TEST_F(LogDocument, TheLogARunDrewIsHandedBackOnlyOnceTheRunIsOver)
{
    std::unique_ptr<TLogDocument> document = MakeDocument();
    const TQDBaseList *drawn = &document->Log();
    std::shared_ptr<const TLogSnapshot> snapshot = document->Snapshot();
    std::unique_ptr<TQDBaseList> log = MakeLog();
    const TQDBaseList *next = log.get();
    EXPECT_TRUE(document->LoadFromList(log));
    EXPECT_FALSE(log);
    snapshot.reset();
    std::unique_ptr<TQDBaseList> third = MakeLog();
    EXPECT_TRUE(document->LoadFromList(third));
    EXPECT_EQ(third.get(), next);
    EXPECT_NE(third.get(), drawn);
}

TEST_F(LogDocument, PageNumbersStartAtTheHeadersStartPage)
{
    auto document = MakeDocument();
    document->Header().StartPage = 5;
    EXPECT_TRUE(TextsOfPage(*document, 0).contains(QStringLiteral("Page 5 of 3")));
    EXPECT_TRUE(TextsOfPage(*document, 2).contains(QStringLiteral("Page 7 of 3")));

    // A title page prints 0 and moves the numbers of the pages after it.
    document->Header().Report = true;
    document->Header().StartPage = 1;
    const std::unique_ptr<TLVPages> pages = document->CalculatePages();
    EXPECT_EQ(document->PageNumber(*pages, 0), 0);
    EXPECT_EQ(document->PageNumber(*pages, 1), 2);
}

TEST_F(LogDocument, APageBecomesAPictureWithItsMarginsAtTheResolution)
{
    auto document = MakeDocument();
    document->GetPageCount();
    const int dpi = 300;
    const QImage page = document->PageToRaster(1, 2550, 3300, dpi, 250, 250);
    EXPECT_EQ(page.width(), 2700);
    EXPECT_EQ(page.height(), 3450);
    EXPECT_EQ(page.dotsPerMeterX(), int(std::lround(dpi / 0.0254)));
    // The margin is white; the header's red box sits a quarter inch in.
    EXPECT_EQ(PixelAtInches(page, 0.1, 0.1, dpi), 0xFFFFFFu);
    EXPECT_EQ(PixelAtInches(page, 0.25 + 0.5, 0.25 + 0.3, dpi), 0xFF0000u);
    // The footer's blue box, one inch above the page's bottom edge.
    EXPECT_EQ(PixelAtInches(page, 0.25 + 0.5, 0.25 + 10.0 + 0.3, dpi), 0x0000FFu);
}

TEST_F(LogDocument, RefusesPagesPastTheLastAndPicturesTooLarge)
{
    auto document = MakeDocument();
    try {
        document->PageToRaster(3, 816, 1056, 96, 0, 0);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Page 3 is greater than the Page Count 2"));
    }
    try {
        document->PageToRaster(0, 40000, 40000, 96, 0, 0);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral(" creating bitmap (40000x40000)")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("too large"))) << e.Message().toStdString();
    }
}

TEST_F(LogDocument, TheWholeLogOnOnePageHasTheHeightOfItsParts)
{
    auto document = MakeDocument();
    const int dpi = 100;
    // Header 1 with its margin, the body at 20 units per inch: 1.25 + 9 inches.
    QImage picture = document->OnePageToRaster(1, 0, 20.0, dpi, 0, 0);
    EXPECT_EQ(picture.width(), 850);
    EXPECT_EQ(picture.height(), 1025);
    EXPECT_EQ(PixelAtInches(picture, 0.5, 0.3, dpi), 0xFF0000u);
    // With the footer too, the footer's box is at the bottom.
    picture = document->OnePageToRaster(1, 1, 20.0, dpi, 0, 0);
    EXPECT_EQ(picture.height(), 1150);
    EXPECT_EQ(PixelAtInches(picture, 0.5, 11.5 - 1.0 + 0.3, dpi), 0x0000FFu);
    // Neither: the body alone.
    EXPECT_EQ(document->OnePageToRaster(0, 0, 20.0, dpi, 0, 0).height(), 900);

    // The header is given back.
    const TLVHeader &h = document->Header();
    EXPECT_EQ(h.PageHeight, 11000);
    EXPECT_EQ(h.PageStyle, psPaged);
    EXPECT_EQ(h.YScale, 10.0);
    EXPECT_EQ(h.PageNFooter, fFooter1);
    EXPECT_EQ(document->ScreenDraw().fPageHeight, 11000);
    EXPECT_EQ(document->GetPageCount(), 3);
}

TEST_F(LogDocument, AWholeLogPictureTooTallFailsAndGivesTheHeaderBack)
{
    auto document = MakeDocument(1.0e6);
    EXPECT_THROW(document->OnePageToRaster(1, 1, 0.01, 300, 0, 0), Exception);
    EXPECT_EQ(document->Header().PageHeight, 11000);
    EXPECT_EQ(document->Header().YScale, 10.0);
}

TEST_F(LogDocument, SavesAndLoadsTheCompiledLogFile)
{
    auto document = MakeDocument();
    const QString file = TempPath(QStringLiteral("BH-7.QDT8"));
    ASSERT_TRUE(document->SaveFile(file));
    EXPECT_FALSE(document->Modified());
    EXPECT_EQ(document->Caption(), QStringLiteral("View - BH-7"));

    TLogDocument loaded(LogDocumentSettingsOf(DNA()));
    ASSERT_TRUE(loaded.OpenLogFile(file));
    EXPECT_EQ(loaded.Log().Count(), document->Log().Count());
    EXPECT_EQ(loaded.Filename(), file);
    EXPECT_FALSE(loaded.Modified());
    EXPECT_EQ(loaded.GetPageCount(), 3);
}

TEST_F(LogDocument, LibrariesFollowTheSettingsUnlessTheLogEmbedsThem)
{
    UseShippedLibraries();
    auto document = MakeDocument();
    TLVHeader &h = document->Header();
    document->RefreshLibraries();
    EXPECT_TRUE(h.PatternList->Filename.isEmpty());  // embedded: left alone

    h.EmbedSysFiles = false;
    document->RefreshLibraries();
    EXPECT_EQ(h.PatternList->Filename, DNA().QdPatterns());
    EXPECT_GT(h.PatternList->Count(), 10);
    EXPECT_EQ(h.KeyWordList->CurrFile, DNA().QdKeyWords());
    EXPECT_GT(h.SymbolList->Count(), 10);
    EXPECT_EQ(document->ScreenDraw().PatternList, h.PatternList.get());
}

TEST_F(LogDocument, ADamagedFileLeavesTheShownLogAlone)
{
    auto document = MakeDocument();
    const int count = document->Log().Count();
    const QString good = TempPath(QStringLiteral("good.QDT8"));
    ASSERT_TRUE(document->SaveFile(good));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QString damaged = TempPath(QStringLiteral("damaged.QDT8"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(bytes.size() - 40));
    out.close();

    auto &ui = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    ui.reply(mrOk);
    EXPECT_FALSE(document->LoadFromFile(damaged));
    EXPECT_EQ(document->Log().Count(), count);
    EXPECT_EQ(document->Filename(), good);
    EXPECT_FALSE(document->OpenLogFile(TempPath(QStringLiteral("missing.QDT8"))));
}

}  // namespace
