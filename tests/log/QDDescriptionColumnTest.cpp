/*
 * Draws description columns on simulated pages and checks where text lands, and tests the layout
 * step directly on hand-built blocks. The fixture holds one column; tests append records to it,
 * set up the shared draw state, record the drawing and read the canvas back. The layout tests skip
 * drawing: they give intervals and text heights in pixel rows to the overlap and comment functions
 * and compare the adjusted tops and bases. The paging tests draw the same column page by page and
 * add up how often a text appears, so both a lost line and a repeated one show.
 */
#include "log/BodyColumnFixture.h"
#include "log/PageAudit.h"

#include "log/QDBodyDescription.h"
#include "resources/RTFEditor.h"
#include "resources/hxHtmlUnit.h"

#include <climits>
#include <functional>
#include <map>

namespace {

// Labels in these tests rely on the defaults set here: one decimal with trailing zeros kept, so
// depth 10 reads "10.0". A test that needs another format sets it on the column before drawing.
struct DescriptionColumn : BodyColumnFixture {
    DescriptionColumn() : column(Column<TQDLithologyDescription>())
    {
        column->PlotKeyword = true;
        column->PlotDescription = true;
        column->IntDecimals = 1;
        column->TrailingZeros = true;
    }

    void AddRecord(double top, double base, const QString &keyword, const QString &description)
    {
        // A record is three doubles in Data, so the top lies at byte 0 and the base at byte 8,
        // plus two strings in DText. Record k therefore owns strings 2k and 2k + 1, and both
        // containers must grow and be cleared together or texts shift to other intervals. A base
        // of QDNull makes the record a comment at one depth.
        AppendDoubles(column->Data, {top, base, 0});
        column->DText << keyword << description;
    }

    // A log of three pages of 10 depth units and the eight lines of a
    // description to lay across a break, without keywords.
    QStringList EightLinesOverTheThreePages()
    {
        // These breaks must agree with the page limits in kThreePages, which the callers pass to
        // SetPage; otherwise the column would lay out its text for other pages than those drawn.
        draw.TotalDepth = 30;
        draw.PageBreaks = {10, 20};
        column->PlotKeyword = false;
        QStringList lines;
        // The number is padded to two digits, giving line01 to line08. The names serve as map keys
        // when the drawn lines are counted, so each has to be distinct.
        for (int k = 1; k <= 8; ++k)
            lines << QStringLiteral("line%1").arg(k, 2, 10, QLatin1Char('0'));
        return lines;
    }

    // Every text run drawn, joined.
    QString DrawnText() const
    {
        // Runs are joined in the order they were drawn with nothing between them, so a phrase
        // split over several runs can still be found by a substring search.
        QString text;
        for (const TTextOp *op : canvas.Texts())
            text += op->Text;
        return text;
    }

    std::unique_ptr<TQDLithologyDescription> column;
};

TEST_F(DescriptionColumn, BlockTextsFollowTheLabelOptions)
{
    AddRecord(10, 12.5, QStringLiteral("SAND"), QStringLiteral("fine"));
    AddRecord(20, 30, QStringLiteral("?"), QStringLiteral("unsure"));
    AddRecord(30, 40, QStringLiteral("CLAY"), QString());
    AddRecord(40, QDNull, QStringLiteral("NOTE"), QStringLiteral("a comment"));
    struct Case {
        const char *name;
        // Switches on the options of one case, after the loop has turned the flags off again.
        std::function<void(TQDLithologyDescription &)> set;
        int record;
        QString expected;
    };
    const Case cases[] = {
        {"no depth text at all", [](auto &) {}, 0, "SAND fine"},
        {"a colon before a description", [](auto &c) { c.PlotKeywordColon = true; }, 0, "SAND: fine"},
        {"no colon without one", [](auto &c) { c.PlotKeywordColon = true; }, 2, "CLAY "},
        {"a question mark is never written", [](auto &) {}, 1, "unsure"},
        {"top and base",
         [](auto &c) {
             c.IntTop = c.IntBase = true;
             c.IntSeparator = "-";
         },
         0, "10.0-12.5 SAND fine"},
        {"in parentheses with the thickness",
         [](auto &c) {
             // The base label is off here, so the thickness 12.5 - 10 = 2.5 follows the top
             // directly, and the separator left by the case before does not appear.
             c.IntTop = c.PlotParens = c.Thickness = c.UseThickPrefix = true;
             c.IntPrefix = "(";
             c.IntPostfix = ")";
             c.ThickPrefix = "th";
         },
         0, "(10.0 th 2.5) SAND fine"},
        {"an elevation above the datum", [](auto &c) { c.IntTop = c.Elevation = true; }, 0, "990.0 SAND fine"},
        {"a line break after the labels", [](auto &c) { c.IntBase = c.NewLine = true; }, 0, "12.5<br>SAND fine"},
        {"a comment", [](auto &c) { c.PlotKeywordColon = true; }, 3, "NOTE: a comment"},
        {"the keyword's style", [](auto &c) { c.KeyFontStyle = TFontStyles{fsBold}; }, 2, "<b>CLAY</b> "},
    };
    // An elevation is this datum minus the depth: 1000 - 10 gives the 990.0 expected for record 0.
    draw.KB = 1000;
    for (const Case &c : cases) {
        TQDLithologyDescription &d = *column;
        // Only the flags and the keyword style are reset between cases. The separator, prefix and
        // postfix strings stay as an earlier case left them, which is why the elevation case also
        // shows that parentheses are not written while PlotParens is off.
        d.PlotKeywordColon = d.IntTop = d.IntBase = d.PlotParens = d.Thickness = d.UseThickPrefix = false;
        d.Elevation = d.NewLine = false;
        d.KeyFontStyle = TFontStyles();
        c.set(d);
        const TRecordView records = d.Records();
        // The depths are passed in beside the record number, read at byte offsets 0 and 8. For
        // record 3 the base passed is QDNull, and the text must still come out as keyword and
        // description.
        EXPECT_EQ(d.BlockText(c.record, records.Double(c.record, 0), records.Double(c.record, 8), draw), c.expected)
            << c.name;
    }
}

TEST_F(DescriptionColumn, TheLogsRangeCutsTheFirstTopAndLaterBases)
{
    column->IntTop = column->IntBase = true;
    column->IntSeparator = QStringLiteral(" to ");
    // The log runs from 5 to 25 while the records run from 0 to 30. The first label must start at
    // 5.0 instead of 0.0 and the last must end at 25.0 instead of 30.0; the shared boundary at
    // 10.0 is untouched.
    draw.StartDepth = 5;
    draw.TotalDepth = 25;
    AddRecord(0, 10, QStringLiteral("A"), QString());
    AddRecord(10, 30, QStringLiteral("B"), QString());
    Recording(*column);
    const QString text = DrawnText();
    EXPECT_TRUE(text.contains(QStringLiteral("5.0 to 10.0"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10.0 to 25.0"))) << text.toStdString();
}

TEST_F(DescriptionColumn, ElevationLabelsBelowTheDatumKeepTheirSign)
{
    column->IntTop = column->IntBase = column->Elevation = true;
    // With keyword and description off, the depth label is the only text drawn, so the whole drawn
    // text can be compared after trimming.
    column->PlotKeyword = column->PlotDescription = false;
    column->IntSeparator = QStringLiteral(" to ");
    struct Case {
        double kb, top, base;
        int decimals;
        bool trailingZeros;
        const char *expected;
    };
    // Labels are kb minus depth: 100 - 80 = 20 and 100 - 150 = -50. In the fifth case 50 - 50.4 =
    // -0.4 rounds to zero at no decimals and must read "0", not "-0"; the last case does the same
    // at one decimal with 0.04 and -0.04.
    const Case cases[] = {
        {100, 80, 150, 0, false, "20 to -50"},        // crossing the datum
        {100, 20, 60, 0, false, "80 to 40"},          // wholly above it
        {0, 10, 20, 1, true, "-10.0 to -20.0"},       // wholly below it
        {10.5, 0, 20.25, 2, false, "10.5 to -9.75"},  // trailing zeros cut, the sign kept
        {50, 50, 50.4, 0, false, "0 to 0"},           // rounds to zero: no minus sign
        {50, 49.96, 50.04, 1, true, "0.0 to 0.0"},
    };
    for (const Case &c : cases) {
        draw.KB = c.kb;
        column->IntDecimals = c.decimals;
        column->TrailingZeros = c.trailingZeros;
        // The one column serves all cases, so both containers are emptied before the next record;
        // leaving either filled would draw the earlier label as well or pair the record with old
        // strings.
        column->Data.clear();
        column->DText.clear();
        AddRecord(c.top, c.base, QString(), QString());
        Recording(*column);
        EXPECT_EQ(DrawnText().trimmed(), QString::fromLatin1(c.expected)) << c.kb << ": " << c.top << " to " << c.base;
    }
}

TEST(DescriptionLayout, TallTextsPushLaterBlocksDownOrBorrowRoomAbove)
{
    // Builds fresh blocks for each call, because resolving overlaps rewrites the adjusted rows in
    // place.
    auto blocks = [] {
        std::vector<TLithItem> items{TLithItem(100, 200), TLithItem(200, 220)};
        items[0].TextHt = 60;  // 40 pixels to spare
        items[1].TextHt = 50;  // 30 pixels short
        return items;
    };
    std::vector<TLithItem> plain = blocks();
    // Without borrowing, the second block keeps its top at 200 and grows downwards to 200 + 50 =
    // 250.
    ResolveDescriptionOverlaps(plain, false);
    EXPECT_EQ(plain[1].AdjTop, 200);
    EXPECT_EQ(plain[1].AdjBase, 250);

    std::vector<TLithItem> moved = blocks();
    ResolveDescriptionOverlaps(moved, true);
    EXPECT_EQ(moved[0].AdjBase, 170);  // gave up 30 of its 40 spare pixels
    EXPECT_EQ(moved[1].AdjTop, 170);
    EXPECT_EQ(moved[1].AdjBase, 220);

    // Two blocks taller than their intervals: the second starts at the first's adjusted base.
    std::vector<TLithItem> tall{TLithItem(100, 110), TLithItem(110, 120)};
    // The push carries on from block to block: 100 + 40 = 140 becomes the second top, and 140 + 40
    // = 180 its base, although its own interval ends at 120.
    tall[0].TextHt = tall[1].TextHt = 40;
    ResolveDescriptionOverlaps(tall, false);
    EXPECT_EQ(tall[0].AdjBase, 140);
    EXPECT_EQ(tall[1].AdjTop, 140);
    EXPECT_EQ(tall[1].AdjBase, 180);
}

TEST(DescriptionLayout, APushedBlockStaysOnThePageOfItsIntervalOrIsLeftOut)
{
    // Texts 40 rows tall (a first line of 20) on intervals 10 rows apart; a
    // page breaks at row 170 below all of them.
    std::vector<TLithItem> items{TLithItem(100, 110), TLithItem(110, 120), TLithItem(120, 130), TLithItem(300, 400)};
    for (size_t k = 0; k < items.size(); ++k) {
        items[k].TextHt = 40;
        // Bottoms holds the lower edge of each text line measured from the block's top, so its
        // last entry equals TextHt. The first entry decides whether at least one line still fits
        // above a break.
        items[k].Bottoms = {20, 40};
        // The record number travels with the block, so the test can tell which one was taken out
        // once the indices have shifted.
        items[k].Record = int(k);
    }
    std::vector<TLithItem> untied;
    // The callback answers with the row of the break that limits a block, judged by its original
    // top, and INT_MAX where there is none. The blocks stack at 100, 140 and 180; the third would
    // start below 170, so it leaves items and goes into untied.
    ResolveDescriptionOverlaps(
        items, false, [](const TLithItem &block) { return block.Top < 170 ? 170 : INT_MAX; }, &untied);
    ASSERT_EQ(items.size(), 3u);
    // Its second line would end at 180, past the break, yet the block stays: one whole line above
    // the break is enough.
    EXPECT_EQ(items[1].AdjTop, 140);  // its first line ends at 160, above the break
    ASSERT_EQ(untied.size(), 1u);
    EXPECT_EQ(untied[0].Record, 2);  // pushed to 180: past the break
    EXPECT_EQ(items[2].Record, 3);   // pushed by none
    EXPECT_EQ(items[2].AdjTop, 300);
}

TEST(DescriptionLayout, ACommentGoesBelowItsIntervalsTextAndPushesLaterBlocks)
{
    std::vector<TLithItem> intervals{TLithItem(100, 150), TLithItem(150, 300)};
    intervals[0].TextHt = 30;
    intervals[1].TextHt = 30;
    // A comment has a depth but no base of its own, so NoBase marks it and the test then sets Base
    // and AdjBase to the top plus the text height before placing it.
    std::vector<TLithItem> comments{TLithItem(110, TLithItem::NoBase)};
    comments[0].TextHt = 40;
    comments[0].Base = comments[0].AdjBase = 110 + 40;
    // The first interval's text ends at 100 + 30 = 130, so with a gap of 5 the comment starts at
    // 135 and ends at 175. That is 25 below the interval's old base of 150, and the next interval
    // shifts from 150..300 to 175..325.
    PlaceDescriptionComments(intervals, comments, 0, 1000, 5);
    EXPECT_EQ(comments[0].AdjTop, 135);  // one gap below the interval's text
    EXPECT_EQ(comments[0].AdjBase, 175);
    EXPECT_EQ(intervals[0].AdjBase, 175);  // the interval grew by 25 ...
    EXPECT_EQ(intervals[1].AdjTop, 175);   // ... and everything below moved with it
    EXPECT_EQ(intervals[1].AdjBase, 325);

    // A comment off the page is left where it is.
    std::vector<TLithItem> off{TLithItem(2000, TLithItem::NoBase)};
    off[0].Base = off[0].AdjBase = 2040;
    PlaceDescriptionComments(intervals, off, 0, 1000, 5);
    EXPECT_EQ(off[0].AdjTop, 2000);
}

// The three pages of a paged log from 0 to 30 (10 depth units a page).
const struct {
    // Limits are depths, not rows. A page's base is the next page's top, and the two flags are
    // handed to SetPage in this order.
    double Top, Base;
    bool TopPage, LastPage;
} kThreePages[] = {{0, 10, true, false}, {10, 20, false, false}, {20, 30, false, true}};

TEST_F(DescriptionColumn, EveryDescriptionIsDrawnWholeOnceOrNamedAsUnplaced)
{
    // 300 strata in one depth unit: far more text than the log's pages hold.
    draw.TotalDepth = 30;
    draw.PageBreaks = {10, 20};
    column->PlotKeyword = false;
    column->AutoOffset = true;
    column->DrawLines = true;
    // Each stratum is 1/300 of a depth unit, far thinner than a text line, so nearly all placement
    // is done by pushing blocks down. The text of record k is "r" and k, which links a drawn text
    // to the record numbers returned later.
    for (int k = 0; k < 300; ++k)
        AddRecord(k / 300.0, (k + 1) / 300.0, QString(), QStringLiteral("r%1").arg(k));
    std::map<QString, int> drawn;
    for (const auto &page : kThreePages) {
        SetPage(page.Top, page.Base, page.TopPage, page.LastPage);
        Recording(*column);
        // Built after SetPage because it uses the bottom of the page just set.
        const QRect pageRect(0, 0, 850, draw.CurrPageRect.Bottom);
        EXPECT_TRUE(pageaudit::CutTexts(canvas, pageRect).isEmpty())
            << pageaudit::CutTexts(canvas, pageRect).join(u' ').toStdString();
        const auto texts = pageaudit::VisibleTexts(canvas, pageRect);
        for (const pageaudit::TDrawnText &text : texts) {
            ++drawn[text.Text];
            // Blocks pushed down must still end above the log's last depth, not merely within the
            // page.
            EXPECT_LE(text.Box.bottom(), Row(draw.TotalDepth)) << text.Text.toStdString();
        }
        // No line runs through a text: a level line inside a text's rows
        // never crosses its columns.
        for (const TCanvasRecord *record : canvas.Shapes(TShapeKind::Line)) {
            const TShapeOp &line = *record->As<TShapeOp>();
            const TPoint a = line.Points[0], b = line.Points[1];
            // Only level lines are held to this rule; slanted ones, such as leaders to shifted
            // blocks, are skipped.
            if (a.Y != b.Y)
                continue;
            // The comparisons are strict, so a line that just touches the edge of a text box is
            // allowed.
            for (const pageaudit::TDrawnText &text : texts)
                EXPECT_FALSE(a.Y > text.Box.top() && a.Y < text.Box.bottom() && std::max(a.X, b.X) > text.Box.left() &&
                             std::min(a.X, b.X) < text.Box.right())
                    << "a line at row " << a.Y << " through " << text.Text.toStdString();
        }
    }
    const std::vector<int> unplaced = column->UnplacedRecords(draw);
    // Keeps the test meaningful: if all 300 fitted, the check below would never meet a record that
    // was left out.
    EXPECT_FALSE(unplaced.empty());
    for (int k = 0; k < 300; ++k) {
        const QString name = QStringLiteral("r%1").arg(k);
        const bool isUnplaced = std::find(unplaced.begin(), unplaced.end(), k) != unplaced.end();
        // Ties the two results together: a record is either drawn exactly once over the three
        // pages or listed as unplaced and drawn on none.
        EXPECT_EQ(drawn.count(name) ? drawn[name] : 0, isUnplaced ? 0 : 1) << name.toStdString();
    }
}

TEST_F(DescriptionColumn, ALineThatWouldCrossAPageBreakGoesWholeToTheNextPage)
{
    const QStringList lines = EightLinesOverTheThreePages();
    // Every offset of the block against the break, so that one line
    // straddles it in some of them.
    for (double top : {8.0, 8.03, 8.06, 8.09, 8.12}) {
        column->Data.clear();
        column->DText.clear();
        // The interval runs to 20, across the break at 10, so lines that do not fit on the first
        // page have room to continue on the second. The third page is not needed.
        AddRecord(top, 20, QString(), lines.join(QStringLiteral("<br>")));
        std::map<QString, int> drawn;
        for (int p = 0; p < 2; ++p) {
            const auto &page = kThreePages[p];
            SetPage(page.Top, page.Base, page.TopPage, page.LastPage);
            Recording(*column);
            const QRect pageRect(0, 0, 850, draw.CurrPageRect.Bottom);
            EXPECT_TRUE(pageaudit::CutTexts(canvas, pageRect).isEmpty())
                << top << ": " << pageaudit::CutTexts(canvas, pageRect).join(u' ').toStdString();
            for (const pageaudit::TDrawnText &text : pageaudit::VisibleTexts(canvas, pageRect))
                ++drawn[text.Text];
        }
        // Counted over both pages: 0 means the line was lost at the break, 2 that both pages drew
        // it.
        for (const QString &line : lines)
            EXPECT_EQ(drawn.count(line) ? drawn[line] : 0, 1) << top << ": " << line.toStdString();
    }
}

// Pages whose headers differ put a break's row a fraction of a pixel apart
// on its two pages: each line by the break is still drawn once.
TEST_F(DescriptionColumn, ALineByABreakIsDrawnOnceWhereverThePagesRoundTheirRows)
{
    const QStringList lines = EightLinesOverTheThreePages();
    for (double fraction : {0.2, 0.5, 0.8}) {
        // Together the loops try 41 tops from 8.0 to 8.2 against three page shifts, so the break
        // falls at many positions relative to the lines and to the rounding of rows.
        for (int step = 0; step <= 40; ++step) {
            const double top = 8.0 + 0.005 * step;  // half a pixel at a time
            column->Data.clear();
            column->DText.clear();
            AddRecord(top, 20, QString(), lines.join(QStringLiteral("<br>")));
            std::map<QString, int> drawn;
            for (int p = 0; p < 2; ++p) {
                const auto &page = kThreePages[p];
                SetPage(page.Top, page.Base, page.TopPage, page.LastPage);
                // Only the second page is shifted. If each page rounded the break's row for
                // itself, a line close to it could be claimed by both pages or by neither.
                if (p == 1) {
                    // The second page's body begins a fraction of a pixel lower.
                    draw.CurrPage.BodyStart += fraction / draw.DPI();
                    // Start and end move by the same amount, so the body keeps its height;
                    // dividing by the DPI turns the fraction of a pixel into the page's own unit.
                    draw.CurrPage.BodyEnd += fraction / draw.DPI();
                    // The clip regions are worked out again from the moved page, and the stored
                    // body top is copied from BodyRect only afterwards, so that drawing and layout
                    // use the same origin.
                    draw.SetBodyClipRegions(draw.CurrPageRect);
                    draw.CurrPageBodyTop = draw.BodyRect.Top;
                }
                Recording(*column);
                const QRect pageRect(0, 0, 850, draw.CurrPageRect.Bottom);
                for (const pageaudit::TDrawnText &text : pageaudit::VisibleTexts(canvas, pageRect))
                    ++drawn[text.Text];
            }
            for (const QString &line : lines)
                EXPECT_EQ(drawn.count(line) ? drawn[line] : 0, 1)
                    << "block at " << top << ", page 2 lower by " << fraction << ": " << line.toStdString();
        }
    }
}

TEST_F(DescriptionColumn, LeadersTieShiftedBlocksToTheirIntervals)
{
    column->DrawLines = true;
    column->AutoOffset = true;
    // The interval is only 10 rows tall, from 150 to 160, so the wrapped text overruns it and
    // pushes the second block below its own interval.
    AddRecord(10, 11, QStringLiteral("A"), QStringLiteral("a text that is taller than its interval"));
    AddRecord(11, 12, QStringLiteral("B"), QStringLiteral("another one"));
    // One entry for each record: the first is empty, and the second gives its contact a pen of
    // colour 255, by which the loop below recognises it.
    column->Contacts << QString() << QStringLiteral("0/1/255/0");
    Recording(*column);
    // The second block's contact runs from its interval top (row 160) to its shifted box and back.
    const auto lines = canvas.Shapes(TShapeKind::Line);
    bool slanted = false;
    for (const TCanvasRecord *record : lines) {
        const TShapeOp *line = record->As<TShapeOp>();
        // The line must start at the true interval top and end lower; a contact left level at row
        // 160 would not show the link to the shifted block.
        if (record->State.Pen.Color == 255 && line->Points[0].Y == 160 && line->Points[1].Y > 160)
            slanted = true;
    }
    EXPECT_TRUE(slanted);
    auto copy = RoundTrip(*column);
    // The column read back must draw the same as the original, contact and shifted blocks
    // included.
    EXPECT_TRUE(SameRecording(Recording(*column), Recording(*copy)));
}

}  // namespace
