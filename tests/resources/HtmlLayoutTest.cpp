// Laying out and drawing formatted text, measured with the fixed metrics of the
// recording canvas: a font of em height h has glyphs (h + 1) / 2 wide and a
// line height of h. A run's width is its text extent plus 1.

#include "resources/hxHtmlUnit.h"

#include "platform/AppContext.h"
#include "support/TestHome.h"
#include "support/RecordingCanvas.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

class HtmlLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<TestHome>();
        TFont font;
        font.Name = QStringLiteral("Arial");
        font.Height = -10;  // glyphs 5 wide, lines 10 high
        font.PixelsPerInch = canvas.FontPPI();
        font.Color = clNavy;
        canvas.SetFont(font);
    }
    void TearDown() override { settings.reset(); }

    std::unique_ptr<TestHome> settings;

    int Draw(const QString &html, TRect rect, int alignment = 0, bool autoWrap = true, bool calculate = false)
    {
        return DrawHtml(canvas, html, rect, autoWrap, &runs, alignment, calculate, &lines);
    }

    // The texts drawn, as "text@x,y".
    QStringList Drawn() const
    {
        QStringList texts;
        for (const TTextOp *op : canvas.Texts())
            texts << QStringLiteral("%1@%2,%3").arg(op->Text).arg(op->Origin.X).arg(op->Origin.Y);
        return texts;
    }

    QString Document() const
    {
        QStringList items;
        for (const auto &item : SharedRender().Data().Doc()) {
            switch (item->ItemType()) {
            case hitPara:
                items << QStringLiteral("P");
                break;
            case hitBreak:
                items << QStringLiteral("B");
                break;
            case hitSoftBreak:
                items << QStringLiteral("S");
                break;
            case hitChar:
                items << u'\'' + item->Text() + u'\'';
                break;
            }
        }
        return items.join(u' ');
    }

    RecordingCanvas canvas;
    std::vector<int> runs;
    std::vector<int> lines;
};

TEST_F(HtmlLayoutTest, OneLineSitsOnTheBottomOfItsLineBox)
{
    EXPECT_EQ(Draw(QStringLiteral("abc<br>"), Rect(20, 100, 200, 200)), 110);
    EXPECT_EQ(runs, std::vector<int>({110}));
    EXPECT_EQ(lines, std::vector<int>({110}));
    EXPECT_EQ(Drawn(), QStringList({QStringLiteral("abc@20,110")}));
    const TCanvasRecord &record = canvas.Records().back();
    EXPECT_EQ(record.State.TextAlign, TA_LEFT | TA_BASELINE);
    EXPECT_EQ(record.State.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(record.State.Font.Color, clNavy);
    EXPECT_EQ(record.State.Brush.Style, bsClear);
}

TEST_F(HtmlLayoutTest, EmptyTextDrawsNothing)
{
    runs = {1, 2};
    lines = {3};
    EXPECT_EQ(Draw(QString(), Rect(0, 100, 200, 200)), 0);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(canvas.Records().empty());
}

TEST_F(HtmlLayoutTest, LinesFollowEachOtherWithoutGaps)
{
    EXPECT_EQ(Draw(QStringLiteral("a<br>b<br>"), Rect(0, 100, 200, 200)), 120);
    EXPECT_EQ(runs, std::vector<int>({110, 120}));
    EXPECT_EQ(Drawn(), QStringList({QStringLiteral("a@0,110"), QStringLiteral("b@0,120")}));
}

TEST_F(HtmlLayoutTest, LineBottomsCountEmptyLinesBetweenRunsButNotAfterThem)
{
    EXPECT_EQ(Draw(QStringLiteral("a<b>b</b><br><br>c<br><br>"), Rect(0, 0, 200, 200)), 30);
    EXPECT_EQ(runs, std::vector<int>({10, 10, 30}));   // one per run
    EXPECT_EQ(lines, std::vector<int>({10, 20, 30}));  // one per line
}

TEST_F(HtmlLayoutTest, WrapsAfterTheLastBlankThatFits)
{
    // "Hello " is 31 pixels wide, "Hello w" 36.
    EXPECT_EQ(Draw(QStringLiteral("Hello world<br>"), Rect(0, 0, 33, 100)), 20);
    EXPECT_EQ(Document(), QStringLiteral("P 'Hello ' S 'world' B"));
    EXPECT_EQ(Drawn(), QStringList({QStringLiteral("Hello @0,10"), QStringLiteral("world@0,20")}));
    EXPECT_EQ(lines, std::vector<int>({10, 20}));
}

TEST_F(HtmlLayoutTest, WrapsWordsWithoutBlanksAfterADelimiterOrCharacterByCharacter)
{
    Draw(QStringLiteral("ab-cdef"), Rect(0, 0, 28, 100));
    EXPECT_EQ(Document(), QStringLiteral("P 'ab-' S 'cdef'"));
    Draw(QStringLiteral("abcdefgh"), Rect(0, 0, 21, 100));
    EXPECT_EQ(Document(), QStringLiteral("P 'abcd' S 'efgh'"));
}

TEST_F(HtmlLayoutTest, WrappingCarriesFormattedRunsToTheNextLine)
{
    Draw(QStringLiteral("aaaa <b>bbbb</b>"), Rect(0, 0, 40, 100));
    EXPECT_EQ(Document(), QStringLiteral("P 'aaaa ' S 'bbbb'"));
    ASSERT_EQ(canvas.Records().size(), 2u);
    EXPECT_TRUE(canvas.Records()[1].State.Font.Style.Contains(fsBold));
    EXPECT_EQ(Drawn(), QStringList({QStringLiteral("aaaa @0,10"), QStringLiteral("bbbb@0,20")}));
}

TEST_F(HtmlLayoutTest, WithoutAutoWrapALineRunsPastTheRectangle)
{
    Draw(QStringLiteral("Hello world"), Rect(0, 0, 33, 100), 0, false);
    EXPECT_EQ(Document(), QStringLiteral("P 'Hello world'"));
}

TEST_F(HtmlLayoutTest, AlignsLinesInTheRectangle)
{
    // R = 100 (right - left + 1); "ab" is 11 pixels wide, "abcd" 21.
    const TRect rect = Rect(0, 0, 99, 100);
    Draw(QStringLiteral("ab<br>"), rect, 1);
    EXPECT_EQ(Drawn().back(), QStringLiteral("ab@44,10"));  // (100 - 11 - 1) / 2
    canvas.Clear();
    Draw(QStringLiteral("ab<br>"), rect, 2);
    EXPECT_EQ(Drawn().back(), QStringLiteral("ab@88,10"));  // 100 - 11 - 1
    canvas.Clear();
    Draw(QStringLiteral("abcd<br>ab<br>"), rect, 2);
    EXPECT_EQ(Drawn(), QStringList({QStringLiteral("abcd@78,10"), QStringLiteral("ab@88,20")}));
}

TEST_F(HtmlLayoutTest, CentredLinesFollowAWiderPreviousLine)
{
    // A line wider than the rectangle widens the room of the next line.
    Draw(QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaa<br>b<br>"), Rect(0, 0, 49, 100), 1, false);
    // First line 126 wide: (126 - 126 - 1) / 2 = 0; second: (126 - 6 - 1) / 2 = 59.
    EXPECT_EQ(Drawn(), QStringList({QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaa@0,10"), QStringLiteral("b@59,20")}));
}

TEST_F(HtmlLayoutTest, SubscriptsAndSuperscriptsRaiseTheirLine)
{
    TFont font = canvas.Font();
    font.Height = -20;
    canvas.SetFont(font);
    // A subscript measures 18 and grows by a quarter: 22. Its baseline lies a
    // quarter of 18 below the line's.
    EXPECT_EQ(Draw(QStringLiteral("a<sub>b</sub><br>"), Rect(0, 0, 200, 200)), 26);
    EXPECT_EQ(runs, std::vector<int>({22, 26}));
    EXPECT_EQ(lines, std::vector<int>({22}));
    EXPECT_EQ(canvas.Records().back().State.Font.Height, -18);
    canvas.Clear();
    canvas.SetFont(font);  // drawing leaves the last run's font on the canvas
    // A superscript grows by two thirds: 18 + 12 = 30; its baseline is half
    // of 18 above the line's.
    EXPECT_EQ(Draw(QStringLiteral("a<sup>b</sup><br>"), Rect(0, 0, 200, 200)), 21);
    EXPECT_EQ(runs, std::vector<int>({30, 21}));
    EXPECT_EQ(lines, std::vector<int>({30}));
    // The script run starts after "a" (11 wide).
    EXPECT_EQ(Drawn(), QStringList({QStringLiteral("a@0,30"), QStringLiteral("b@11,21")}));
}

TEST_F(HtmlLayoutTest, CalculatingDrawsNothingButSetsTheSameState)
{
    const TRect rect = Rect(5, 50, 200, 200);
    const int measured = Draw(QStringLiteral("x<b>y</b><br>z<br>"), rect, 0, true, true);
    EXPECT_TRUE(canvas.Texts().empty());
    const std::vector<int> measuredRuns = runs;
    const std::vector<int> measuredLines = lines;
    const TFont measuredFont = canvas.Font();
    EXPECT_EQ(Draw(QStringLiteral("x<b>y</b><br>z<br>"), rect), measured);
    EXPECT_EQ(runs, measuredRuns);
    EXPECT_EQ(lines, measuredLines);
    EXPECT_EQ(canvas.Font(), measuredFont);
    EXPECT_EQ(measured - rect.Top, 20);  // the text's height
}

TEST_F(HtmlLayoutTest, StopsAtTheFirstLineThatStartsBelowTheRectangle)
{
    // H = 15: the line at y = 10 still starts inside and is drawn whole; the
    // line at y = 20 lies more than H + 1 below the top.
    EXPECT_EQ(Draw(QStringLiteral("a<br>b<br>c<br>"), Rect(0, 0, 100, 15)), 20);
    EXPECT_EQ(Drawn(), QStringList({QStringLiteral("a@0,10"), QStringLiteral("b@0,20")}));
    EXPECT_EQ(runs, std::vector<int>({10, 20}));
    EXPECT_EQ(lines, std::vector<int>({10, 20}));
}

TEST_F(HtmlLayoutTest, LeadingBlanksAreNotDrawnButTakeTheirPlace)
{
    Draw(QStringLiteral("<b> </b>x<br>"), Rect(0, 0, 100, 100));
    // The blank run draws nothing; x starts after its 6 pixels.
    EXPECT_EQ(Drawn(), QStringList({QStringLiteral("x@6,10")}));
}

TEST_F(HtmlLayoutTest, RestoresOnlyTheTextAlignment)
{
    canvas.SetTextAlign(TA_CENTER | TA_TOP);
    Draw(QStringLiteral("<b>x</b><br>"), Rect(0, 0, 100, 100));
    EXPECT_EQ(canvas.TextAlign(), TA_CENTER | TA_TOP);
    EXPECT_TRUE(canvas.Font().Style.Contains(fsBold));  // left as set for the last run
}

TEST_F(HtmlLayoutTest, MeasuresAndDrawsAtTheCanvasResolution)
{
    RecordingCanvas printer(300);
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.SetSize(10);  // 42 pixels at 300 pixels per inch
    printer.SetFont(font);
    std::vector<int> bottoms;
    EXPECT_EQ(DrawHtml(printer, QStringLiteral("ab<br>c<br>"), Rect(0, 0, 1000, 1000), true, &bottoms, 0, false), 84);
    EXPECT_EQ(bottoms, std::vector<int>({42, 84}));
    ASSERT_EQ(printer.Texts().size(), 2u);
    EXPECT_EQ(printer.Records()[0].State.Font.Height, -42);
}

TEST_F(HtmlLayoutTest, AParseErrorLeavesBeforeAnythingIsDrawn)
{
    EXPECT_THROW(Draw(QStringLiteral("a<b"), Rect(0, 0, 100, 100)), EParserError);
    EXPECT_TRUE(canvas.Records().empty());
    EXPECT_EQ(Draw(QStringLiteral("ok<br>"), Rect(0, 0, 100, 100)), 10);
}

TEST_F(HtmlLayoutTest, TextSizeIsTheWidestLineAndTheSummedHeights)
{
    Draw(QStringLiteral("abc<br>abcdef<br>"), Rect(0, 0, 200, 200));
    const THtmlTextSize &size = SharedRender().Data().TextSize();
    EXPECT_EQ(size.cx, 31);
    EXPECT_EQ(size.cy, 30);  // the trailing empty line counts here
}

TEST_F(HtmlLayoutTest, AsTextGivesLineEnds)
{
    Draw(QStringLiteral("<p>a b</p>c<br>d"), Rect(0, 0, 12, 100));
    EXPECT_EQ(SharedRender().AsText(), QStringLiteral("a b\r\n\r\nc\r\nd"));
}

TEST_F(HtmlLayoutTest, TheSharedRendererLivesInTheApplicationContext)
{
    THTMLRender *first = &SharedRender();
    EXPECT_EQ(&SharedRender(), first);
    EXPECT_EQ(&SharedRender().Data(), &first->Data());
    EXPECT_TRUE(AppContext::instance().has<SharedHtmlRender>());
    AppContext::instance().reset();
    EXPECT_FALSE(AppContext::instance().has<SharedHtmlRender>());
}

}  // namespace
