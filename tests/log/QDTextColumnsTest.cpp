#include "log/BodyColumnFixture.h"

#include "log/LabelThinning.h"
#include "log/PageAudit.h"
#include "log/QDBodyTexts.h"

namespace {

using TextColumns = BodyColumnFixture;

TEST_F(TextColumns, BarValuesSitOnTheirIntervalsMiddle)
{
    auto values = Column<TQDHistText>();
    values->Align = TA_RIGHT;
    AppendDoubles(values->Data, {10, 30});
    AppendDoubles(values->Data, {200, 210});  // off the page
    values->DText << QStringLiteral("12.5") << QStringLiteral("7");
    Recording(*values);
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    const int h = canvas.TextHeight(QStringLiteral("T"));
    // Clear of the border by a 32nd of an inch.
    EXPECT_EQ(texts[0]->Origin, (TPoint{300 - 3, Row(20) - h / 2}));
    EXPECT_EQ(texts[0]->Align, TA_RIGHT);

    // A value by the page's foot is drawn whole above it; one whose interval's
    // middle lies on the next page is drawn there. (The bar by the foot is
    // drawn last, over the longer one, so that its value is the one seen.)
    values->Data.clear();
    values->DText.clear();
    AppendDoubles(values->Data, {98, 104});
    AppendDoubles(values->Data, {99.6, 100});
    values->DText << QStringLiteral("9") << QStringLiteral("8");
    Recording(*values);
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0]->Text, QStringLiteral("8"));
    EXPECT_LE(canvas.Texts()[0]->Origin.Y + h, draw.BodyRect.Bottom);
    SetPage(100, 200, false, false);
    Recording(*values);
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0]->Text, QStringLiteral("9"));
}

TEST(LabelThinning, LeavesOutOnlyTheLabelsThatMeetTheLastOneKept)
{
    const struct {
        const char *name;
        std::vector<int> tops;  // labels 10 rows tall
        int pad;
        std::vector<std::size_t> kept;
    } cases[] = {
        {"apart already", {0, 20, 40}, 2, {0, 1, 2}},
        {"a line apart less the pad", {0, 6, 12, 18, 24}, 2, {0, 2, 4}},
        {"closer still", {0, 5, 10, 15, 20, 25, 30}, 2, {0, 3, 6}},
        {"one crowded pair costs one label", {0, 20, 22, 40, 60, 80}, 2, {0, 1, 3, 4, 5}},
        {"a repeat at one depth hides only itself", {0, 30, 30, 60}, 2, {0, 1, 3}},
        {"exactly the pad below", {0, 12}, 2, {0, 1}},
        {"one label", {7}, 2, {0}},
        {"none", {}, 2, {}},
    };
    for (const auto &c : cases) {
        std::vector<TLabelSpan> spans;
        for (int top : c.tops)
            spans.push_back({top, top + 10});
        EXPECT_EQ(KeptApart(spans, c.pad), c.kept) << c.name;
    }
}

TEST_F(TextColumns, BarValuesCloserThanALineAreThinnedKeepingThePagesFirst)
{
    auto values = Column<TQDHistText>();
    // A value every depth unit (10 rows): at a line's height they would fuse.
    for (int k = 0; k < 40; ++k) {
        AppendDoubles(values->Data, {double(k), k + 1.0});
        values->DText << QString::number(k + 1);
    }
    Recording(*values);
    const auto texts = canvas.Texts();
    const int h = canvas.TextHeight(QStringLiteral("T"));
    ASSERT_GE(texts.size(), 2u);
    ASSERT_LT(texts.size(), 40u);
    EXPECT_EQ(texts[0]->Text, QStringLiteral("1"));  // the page's first is kept
    const int step = texts[1]->Text.toInt() - texts[0]->Text.toInt();
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_GE(texts[i]->Origin.Y, texts[i - 1]->Origin.Y + h) << texts[i]->Text.toStdString();
        EXPECT_EQ(texts[i]->Text.toInt() - texts[i - 1]->Text.toInt(), step) << "every n-th";
    }
}

TEST_F(TextColumns, VerticalTextsTurnAlongTheirIntervals)
{
    auto vertical = Column<TQDVerticalText>(100, 140);
    AppendDoubles(vertical->Data, {20, 60});
    AppendDoubles(vertical->Data, {90, 200});  // runs past the page: only the visible part is made
    vertical->DText << QStringLiteral("upward") << QStringLiteral("long");
    Recording(*vertical);
    std::vector<const TImageOp *> images;
    for (const TCanvasRecord &record : canvas.Records())
        if (const TImageOp *image = record.As<TImageOp>())
            images.push_back(image);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->Dest, (TRect{100, Row(20), 140, Row(60)}));
    EXPECT_EQ(images[0]->Image.size(), QSize(40, 400));
    EXPECT_EQ(images[1]->Dest, (TRect{100, Row(90), 140, draw.BodyRect.Bottom + 1}));

    // Reading downward is the same picture turned the other way.
    const QImage up = images[0]->Image;
    vertical->Down = true;
    Recording(*vertical);
    const TImageOp *down = nullptr;
    for (const TCanvasRecord &record : canvas.Records())
        if ((down = record.As<TImageOp>()))
            break;
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->Image, up.transformed(QTransform().rotate(180)));

    // The bar styles without a margin draw like the bars.
    vertical->Arrows = true;
    vertical->ArrowStyle = asBar;
    Recording(*vertical);
    const QImage bar = canvas.Records()[0].As<TImageOp>()->Image;
    vertical->ArrowStyle = asNoMargin;
    Recording(*vertical);
    EXPECT_EQ(canvas.Records()[0].As<TImageOp>()->Image, bar);
    vertical->ArrowStyle = asArrow;
    Recording(*vertical);
    EXPECT_NE(canvas.Records()[0].As<TImageOp>()->Image, bar);
}

TEST(IntervalTextLayout, TallTextsStretchTheirBoxAndOffsetPushesDown)
{
    const TTextItem short_("a", 100, 110, 30);
    EXPECT_EQ(short_.AdjBase, 130);
    std::vector<TTextItem> items{TTextItem("c", 120, 140, 30), TTextItem("a", 100, 110, 30),
                                 TTextItem("b", 105, 200, 30)};
    OffsetTextItems(items);
    EXPECT_EQ(items[0].Text, QStringLiteral("a"));
    EXPECT_EQ(items[1].AdjTop, 130);  // b starts where a's box ends
    EXPECT_EQ(items[1].AdjBase, 200);
    EXPECT_EQ(items[2].AdjTop, 200);  // c after b
    EXPECT_EQ(items[2].AdjBase, 230);
}

TEST_F(TextColumns, IntervalTextsWithoutOffsetRunOnBelowTheirIntervalsWhereTheColumnIsFree)
{
    for (bool boxes : {true, false}) {
        SCOPED_TRACE(boxes ? "box lines" : "no box lines");
        auto texts = Column<TQDIntervaltext>();
        texts->SampleBox = boxes;
        // Room for a line; an interval that begins inside that line; one too
        // short for a line with the column free below it; one too short whose
        // line would run into the next text; that text; and one at the log's
        // base with no room below it.
        const std::pair<double, double> intervals[] = {{10, 13},   {11, 14}, {20, 20.5},
                                                       {40, 40.5}, {41, 43}, {299.5, 299.9}};
        for (const auto &[top, base] : intervals)
            AppendDoubles(texts->Data, {top, base});
        texts->DText << QStringLiteral("first") << QStringLiteral("second") << QStringLiteral("third")
                     << QStringLiteral("crowded") << QStringLiteral("next") << QStringLiteral("last");
        SetPage(0, 300);
        Recording(*texts);
        QStringList drawn;
        for (const TTextOp *op : canvas.Texts())
            drawn << op->Text.trimmed();
        EXPECT_EQ(drawn, (QStringList{QStringLiteral("first"), QStringLiteral("third"), QStringLiteral("next")}));
        EXPECT_TRUE(pageaudit::OverlappingTexts(canvas, 0, 850).isEmpty());
        EXPECT_TRUE(pageaudit::CutTexts(canvas, QRect(0, 0, 850, draw.CurrPageRect.Bottom)).isEmpty());
        // Every interval keeps its lines.
        EXPECT_EQ(Lines().size(), boxes ? 12 : 0);
        // The texts left out are those the compile names.
        EXPECT_EQ(texts->UnplacedRecords(draw), (std::vector<int>{1, 3, 5}));
    }
    auto texts = Column<TQDIntervaltext>();
    AppendDoubles(texts->Data, {40, 40.5});
    AppendDoubles(texts->Data, {41, 43});
    texts->DText << QStringLiteral("crowded") << QStringLiteral("next");
    EXPECT_EQ(UnplacedWarning(*texts, {0}),
              QStringLiteral("The texts of 1 of 2 intervals (40.0-40.5) would run into another text or past the "
                             "log's base depth and are not drawn: choose a larger scale, a smaller font or the "
                             "column's automatic offset"));

    // With the automatic offset every text has a box of its own.
    texts->AutoOffset = true;
    Recording(*texts);
    EXPECT_EQ(canvas.Texts().size(), 2u);
    EXPECT_TRUE(texts->UnplacedRecords(draw).empty());
}

TEST_F(TextColumns, AnIntervalTextKeepsItsMarginOnlyWhereItsIntervalHasRoomForIt)
{
    // A margin of 20 rows; a line is about 15. A text taller than its
    // interval starts at the interval's top, not the margin below it.
    const int mp = 20;
    const auto firstLine = [&](double top, double base, double margin, bool autoOffset) {
        auto texts = Column<TQDIntervaltext>();
        texts->Margin = margin;
        texts->AutoOffset = autoOffset;
        AppendDoubles(texts->Data, {top, base});
        texts->DText << QStringLiteral("tall");
        Recording(*texts);
        EXPECT_EQ(canvas.Texts().size(), 1u);
        return canvas.Texts().empty() ? -1 : canvas.Texts()[0]->Origin.Y - Row(top);
    };
    // Where a line drawn at its box's top stands.
    const int atTop = firstLine(50, 60, 0, false);
    const int h = canvas.TextHeight(QStringLiteral("T"));
    const struct {
        const char *name;
        double top, base;
        bool autoOffset;
        int from, to;  // the rows from the interval's top the first line may start at
    } cases[] = {
        {"taller than its interval", 50, 51, false, 0, 0},
        {"taller, with the offset", 50, 51, true, 0, mp - 1},
        {"room for the margin", 50, 60, false, mp, mp},
        {"room for the text, not both margins", 50, 53, false, 1, mp - 1},
    };
    for (const auto &c : cases) {
        const int y = firstLine(c.top, c.base, 0.2, c.autoOffset) - atTop;
        EXPECT_GE(y, c.from) << c.name;
        EXPECT_LE(y, c.to) << c.name;
        if (c.base - c.top >= 3) {  // a text its interval holds ends in it
            EXPECT_LE(Row(c.top) + y + h, Row(c.base)) << c.name;
        }
    }
}

TEST_F(TextColumns, ATextTallerThanItsIntervalStartsAtItWhateverItsAlignment)
{
    const auto firstLine = [&](uint8_t align, double base) {
        auto texts = Column<TQDIntervaltext>();
        texts->VAlign = align;
        AppendDoubles(texts->Data, {50, base});
        texts->DText << QStringLiteral("one<br>two<br>three");
        Recording(*texts);
        EXPECT_EQ(canvas.Texts().size(), 3u) << int(align);
        return canvas.Texts().empty() ? -1 : canvas.Texts()[0]->Origin.Y;
    };
    const int atTop = firstLine(0, 51);
    for (uint8_t align : {1, 2}) {
        EXPECT_EQ(firstLine(align, 51), atTop) << "aligned " << int(align) << ", taller than its interval";
        EXPECT_GT(firstLine(align, 60), atTop) << "aligned " << int(align) << ", with room to spare";
    }
}

TEST_F(TextColumns, TextsAnOffsetPushesPastTheLogsBaseAreNamedNotLost)
{
    draw.TotalDepth = 100;
    SetPage(0, 100);
    auto texts = Column<TQDIntervaltext>();
    texts->AutoOffset = true;
    // Ten texts at one interval by the base: the offset stacks them down
    // past it, where no page takes them.
    for (int k = 0; k < 10; ++k) {
        AppendDoubles(texts->Data, {98, 99});
        texts->DText << QStringLiteral("T%1").arg(k);
    }
    Recording(*texts);
    QStringList drawn;
    for (const TTextOp *op : canvas.Texts())
        drawn << op->Text.trimmed();
    std::vector<int> notDrawn;
    for (int k = 0; k < 10; ++k)
        if (!drawn.contains(QStringLiteral("T%1").arg(k)))
            notDrawn.push_back(k);
    ASSERT_FALSE(notDrawn.empty());
    ASSERT_LT(notDrawn.size(), 10u);
    EXPECT_EQ(texts->UnplacedRecords(draw), notDrawn);
}

TEST_F(TextColumns, AnIntervalTextThatAPageBreakPushesPastItsBaseRunsOnOnlyWhereTheColumnIsFree)
{
    auto texts = Column<TQDIntervaltext>();
    texts->Font.SetSize(8);
    // A line's room, and four, each across a page break: the line that
    // crosses it starts a gap below the next page's top.
    AppendDoubles(texts->Data, {99, 101});
    AppendDoubles(texts->Data, {199, 203});
    texts->DText << QStringLiteral("split") << QStringLiteral("room");
    EXPECT_TRUE(texts->UnplacedRecords(draw).empty());
    draw.PageBreaks = {100.0, 200.0};
    EXPECT_TRUE(texts->UnplacedRecords(draw).empty());  // the column is free below the first
    // A text right below leaves the pushed line no room.
    AppendDoubles(texts->Data, {101, 103});
    texts->DText << QStringLiteral("close");
    EXPECT_EQ(texts->UnplacedRecords(draw), (std::vector<int>{0}));
}

TEST_F(TextColumns, BoxesThatOverrunTheLogLeaveOutTheBottomLine)
{
    draw.TotalDepth = 100;
    auto boxes = Column<TQDIntervaltext>();
    boxes->Border = true;
    boxes->SampleBox = true;
    boxes->AutoOffset = true;
    AppendDoubles(boxes->Data, {10, 20});
    boxes->DText << QStringLiteral("text");
    Recording(*boxes);
    EXPECT_TRUE(Lines().contains(QStringLiteral("101,1049-300,1049")));  // the bottom line at the log's end
    EXPECT_TRUE(Lines().contains(QStringLiteral("101,50-300,50")));

    // A box pushed below the log's last depth marks the page as overrun.
    AppendDoubles(boxes->Data, {20, 99.5});
    AppendDoubles(boxes->Data, {99.5, 100});
    boxes->DText << QStringLiteral("long") << QStringLiteral("last");
    Recording(*boxes);
    EXPECT_FALSE(Lines().contains(QStringLiteral("101,1049-300,1049")));
    auto copy = RoundTrip(*boxes);
    const auto original = Recording(*boxes);
    EXPECT_TRUE(SameRecording(original, Recording(*copy)));
}

}  // namespace
