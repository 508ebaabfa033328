#include "log/BodyColumnFixture.h"

#include "log/QDBodyLithology.h"

namespace {

struct LithologyColumns : BodyColumnFixture {
    LithologyColumns()
    {
        AddKeyword(QStringLiteral("SAND"), 100, true, 0x00FFFF);
        AddKeyword(QStringLiteral("HALF"), 50, false, 0x0000FF);
        AddKeyword(QStringLiteral("CLAY"), 100, false, 0xFF0000);
    }

    // The boxes and colours of the pattern backgrounds, in drawing order.
    std::vector<std::pair<TRect, TColor>> Fills() const
    {
        std::vector<std::pair<TRect, TColor>> fills;
        for (const TCanvasRecord *record : canvas.Shapes(TShapeKind::FillRect))
            fills.emplace_back(record->As<TShapeOp>()->Box(), record->State.Brush.Color);
        return fills;
    }
};

TEST_F(LithologyColumns, IntervalsCutByThePageGetTheirLinesOnTheBodyEdges)
{
    SetPage(100, 200);
    auto lithology = Column<TQDLithologyPattern>();
    AppendDoubles(lithology->Data, {50, 150, 0});
    AppendDoubles(lithology->Data, {150, 250, 0});
    lithology->DText << QStringLiteral("sand") << QStringLiteral("unknown");
    Recording(*lithology);
    // Contact and base of the first, then of the second interval.
    EXPECT_EQ(Lines(), (QStringList{"100,50-300,50", "100,550-300,550", "100,550-300,550", "100,1050-300,1050"}));
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 1u);  // the unknown keyword has lines but no pattern
    EXPECT_EQ(fills[0].first, (TRect{100, 50, 300, 550}));
    EXPECT_EQ(fills[0].second, 0x00FFFF);
}

TEST_F(LithologyColumns, ContactLinesTakeTheirRecordsLineType)
{
    auto lithology = Column<TQDLithologyPattern>();
    AppendDoubles(lithology->Data, {10, 20, 0});
    AppendDoubles(lithology->Data, {20, 30, 0});
    lithology->DText << QStringLiteral("SAND") << QStringLiteral("SAND");
    lithology->Contacts << QStringLiteral("0/3/255/0");  // the second record has no line: the default
    Recording(*lithology);
    const auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->State.Pen.Color, 255);
    EXPECT_EQ(lines[0]->State.Pen.Width, 3);
    EXPECT_EQ(lines[2]->State.Pen.Color, clBlack);
    EXPECT_EQ(lines[2]->State.Pen.Width, 1);
}

TEST_F(LithologyColumns, AProfileLimitsThePatternsToTheAreaUnderIt)
{
    auto lithology = Column<TQDLithologyPattern>();
    AppendDoubles(lithology->Data, {10, 20, 0});
    lithology->DText << QStringLiteral("SAND");
    lithology->Profile = true;
    lithology->ProfileRightVal = 100;
    AppendDoubles(lithology->ProfileStream, {0, 0});
    AppendDoubles(lithology->ProfileStream, {100, 100});
    Recording(*lithology);
    ASSERT_EQ(canvas.Shapes(TShapeKind::Polyline).size(), 1u);
    const auto fill = canvas.Shapes(TShapeKind::FillRect);
    ASSERT_EQ(fill.size(), 1u);
    ASSERT_TRUE(fill[0]->State.Clip);
    EXPECT_TRUE(fill[0]->State.Clip->contains(QPoint(110, 200)));   // left of the profile
    EXPECT_FALSE(fill[0]->State.Clip->contains(QPoint(250, 200)));  // right of it

    // Equal profile values place nothing: the patterns fill the whole width.
    lithology->ProfileLeftVal = lithology->ProfileRightVal = 5;
    Recording(*lithology);
    EXPECT_TRUE(canvas.Shapes(TShapeKind::Polyline).empty());
    ASSERT_EQ(Fills().size(), 1u);
    EXPECT_TRUE(canvas.Shapes(TShapeKind::FillRect)[0]->State.Clip->contains(QPoint(250, 200)));

    // So does a profile without points.
    lithology->ProfileStream.clear();
    Recording(*lithology);
    EXPECT_TRUE(canvas.Shapes(TShapeKind::Polyline).empty());
}

TEST_F(LithologyColumns, FillsTakeTheirKeywordsShareOfTheWidth)
{
    auto fill = Column<TQDFillColumn>();
    fill->SetBrushStyle(bsSolid);
    fill->SetBrushColor(0x808080);
    AppendDoubles(fill->Data, {500, 600});  // off the page, yet paired with the first line
    AppendDoubles(fill->Data, {10, 20});
    AppendDoubles(fill->Data, {20, 30});
    AppendDoubles(fill->Data, {30, 40});
    fill->DText << QStringLiteral("CLAY") << QStringLiteral("HALF") << QStringLiteral("SAND")
                << QStringLiteral("nothing");
    Recording(*fill);
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0], std::make_pair(TRect{100, 150, 200, 250}, TColor(0x0000FF)));
    EXPECT_EQ(fills[1], std::make_pair(TRect{100, 250, 300, 350}, TColor(0x00FFFF)));
    // The keyword not in the table: a plain rectangle in the column's brush.
    const auto boxes = canvas.Shapes(TShapeKind::Rectangle);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back()->As<TShapeOp>()->Box(), (TRect{100, 350, 300, 450}));
    EXPECT_EQ(boxes.back()->State.Brush.Color, 0x808080);
}

TEST_F(LithologyColumns, PercentagesSplitTheWidthInOrder)
{
    auto percent = Column<TQDPercent>();
    percent->Names << QStringLiteral("SAND") << QStringLiteral("missing") << QStringLiteral("CLAY");
    AppendDoubles(percent->Data, {10, 20, 25, 25, 30});
    AppendDoubles(percent->Data, {20, 30, 60, 0, 60});  // above 100: cut by the clip region
    Recording(*percent);
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].first, (TRect{100, 150, 150, 250}));
    EXPECT_EQ(fills[1].first, (TRect{200, 150, 260, 250}));  // after the keyword not in the table
    EXPECT_EQ(fills[3].first, (TRect{220, 250, 340, 350}));
    EXPECT_EQ(percent->RecordSize(), 40);
    auto copy = RoundTrip(*percent);
    EXPECT_EQ(static_cast<TQDPercent &>(*copy).Names, percent->Names);
}

TEST_F(LithologyColumns, PercentageSharesMeetWithoutGapsOrOverlaps)
{
    // On a column 200 pixels wide, from x 100.
    struct Case {
        std::vector<double> shares;
        std::vector<int> edges;  // left of the first share, then the right of each
    };
    const Case cases[] = {
        {{33.25, 33.25, 33.5}, {100, 166, 233, 300}},   // halves that round down would leave a gap
        {{0.75, 0.75, 98.5}, {100, 102, 103, 300}},     // halves that round up would run past the edge
        {{10.25, 10.25, 10.25}, {100, 120, 141, 162}},  // a short sum ends where its total rounds to
    };
    for (const Case &c : cases) {
        auto percent = Column<TQDPercent>();
        percent->Names << QStringLiteral("SAND") << QStringLiteral("CLAY") << QStringLiteral("SAND");
        AppendDoubles(percent->Data, {10, 20});
        for (double share : c.shares)
            AppendDouble(percent->Data, share);
        Recording(*percent);
        const auto fills = Fills();
        ASSERT_EQ(fills.size(), c.shares.size());
        for (size_t j = 0; j < fills.size(); ++j) {
            EXPECT_EQ(fills[j].first.Left, c.edges[j]) << c.shares[0] << ", share " << j;
            EXPECT_EQ(fills[j].first.Right, c.edges[j + 1]) << c.shares[0] << ", share " << j;
        }
    }
}

}  // namespace
