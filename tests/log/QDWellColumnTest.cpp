#include "log/BodyColumnFixture.h"

#include "log/PageAudit.h"
#include "log/QDBodyWell.h"
#include "support/TestPaths.h"

namespace {

struct WellColumn : BodyColumnFixture {
    WellColumn() : well(Column<TQDWellColumn>(100, 220))  // a well area of 120 pixels, cx 160
    {
        well->Diameter = 12;
        AddKeyword(QStringLiteral("CEMENT"), 100, true, 0x00FFFF);
    }

    void AddRow(double top, double base, double inner, double outer, double offset, const QString &keyword,
                const QString &description = QString())
    {
        AppendDoubles(well->Data, {top, base, inner, outer, offset});
        well->DText << keyword << description;
    }

    std::vector<TRect> Fills() const
    {
        std::vector<TRect> boxes;
        for (const TShapeOp *op : Shapes(TShapeKind::FillRect))
            boxes.push_back(op->Box());
        return boxes;
    }

    // A well whose labels stand beside it.
    void LabelledWell()
    {
        well = Column<TQDWellColumn>(100, 300);
        well->Diameter = 12;
        well->PlotText = true;
        well->Split = 60;
    }

    // Draws the labels "L0".."L<count - 1>" and answers the records of those
    // the page does not show.
    std::vector<int> LabelsNotShown(int count)
    {
        Recording(*well);
        QSet<QString> shown;
        for (const pageaudit::TDrawnText &text : pageaudit::VisibleTexts(canvas, QRect(0, 0, 850, 1 << 20)))
            shown.insert(text.Text.trimmed());
        std::vector<int> hidden;
        for (int k = 0; k < count; ++k)
            if (!shown.contains(QStringLiteral("L%1").arg(k)))
                hidden.push_back(k);
        return hidden;
    }

    std::unique_ptr<TQDWellColumn> well;
};

TEST_F(WellColumn, DiametersScaleToTheWellsWidth)
{
    AddRow(10, 20, 0, 12, 0, QStringLiteral("CEMENT"));  // solid, the full width
    AddRow(20, 30, 4, 8, 0, QStringLiteral("CEMENT"));   // walls round a bore
    AddRow(30, 40, 0, 8, 2, QStringLiteral("CEMENT"));   // shifted 20 pixels to the right
    Recording(*well);
    EXPECT_EQ(Fills(), (std::vector<TRect>{
                           {100, 150, 220, 250}, {120, 250, 140, 350}, {180, 250, 200, 350}, {140, 350, 220, 450}}));
}

TEST_F(WellColumn, AKeywordNotInTheTableHasNoFillAndNoBorder)
{
    AddRow(10, 20, 0, 12, 0, QStringLiteral("CEMENT"));
    AddRow(20, 30, 0, 12, 0, QStringLiteral("unknown"));  // after a known keyword
    Recording(*well);
    EXPECT_EQ(Fills().size(), 1u);
    EXPECT_EQ(Shapes(TShapeKind::Rectangle).size(), 1u);  // the known keyword's border only
}

TEST_F(WellColumn, ADiameterOfZeroDrawsNoConstruction)
{
    well->Diameter = 0;
    AddRow(10, 20, 0, 12, 0, QStringLiteral("CEMENT"));
    Recording(*well);
    EXPECT_TRUE(Fills().empty());
}

// The water-well sample's riser in its grouted annulus, drawn with the
// keyword table and pattern library the program ships, at print resolutions.
class ShippedCasing : public BodyColumnFixture, public ::testing::WithParamInterface<int> {
protected:
    ShippedCasing() : BodyColumnFixture(GetParam()), well(Column<TQDWellColumn>(100, 190))
    {
        EXPECT_TRUE(keywords.LoadKeysFromFile(TestPaths::Share() + QStringLiteral("Quendal8.qdkey")));
        EXPECT_GT(patterns.LoadFromFile(TestPaths::Share() + QStringLiteral("Quendal8.HxPat")), 0);
        well->Diameter = 8;
        AppendDoubles(well->Data, {1, 12, 2.4, 8, 0});
        well->DText << QStringLiteral("Grout") << QString();
        AppendDoubles(well->Data, {0, 15, 0, 2.4, 0});
        well->DText << QStringLiteral("Blank Casing") << QString();
    }

    std::unique_ptr<TQDWellColumn> well;
};

TEST_P(ShippedCasing, TheRiserFillsTheBoreAndOnlyItsWallsRunAlongIt)
{
    const std::vector<TCanvasRecord> records = Recording(*well);
    // The grout's two walls are filled either side of the bore; the casing
    // (white counts as transparent) is not filled.
    std::vector<TRect> fills;
    for (const TShapeOp *op : Shapes(TShapeKind::FillRect))
        fills.push_back(op->Box());
    ASSERT_EQ(fills.size(), 2u);
    const int boreLeft = fills[0].Right;
    const int boreRight = fills[1].Left;
    // The casing's outline is the last rectangle: its walls lie on the bore's edges.
    size_t outline = records.size();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].IsShape(TShapeKind::Rectangle))
            outline = i;
    ASSERT_LT(outline, records.size());
    const TRect casing = records[outline].As<TShapeOp>()->Box();
    EXPECT_EQ(casing.Left, boreLeft);
    EXPECT_EQ(casing.Right, boreRight);
    // What fills the casing has no line along it inside the walls: one would
    // read as the wall of a pipe narrower than the bore.
    QStringList inner;
    for (size_t i = outline + 1; i < records.size(); ++i) {
        const TShapeOp *shape = records[i].As<TShapeOp>();
        if (!shape || (shape->Kind != TShapeKind::Line && shape->Kind != TShapeKind::Polyline))
            continue;
        for (size_t k = 0; k + 1 < shape->Points.size(); ++k) {
            const TPoint a = shape->Points[k];
            const TPoint b = shape->Points[k + 1];
            if (a.X == b.X && a.Y != b.Y && a.X > boreLeft + 1 && a.X < boreRight - 2)
                inner << QStringLiteral("x %1").arg(a.X);
        }
    }
    EXPECT_TRUE(inner.isEmpty()) << "bore " << boreLeft << ".." << boreRight << ": "
                                 << inner.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(PrintResolutions, ShippedCasing, ::testing::Values(150, 300));

TEST(WellDescriptions, LaidOutBelowOneAnother)
{
    std::vector<TWellDesc> descriptions{TWellDesc("b", 120, 140, 0), TWellDesc("a", 100, 120, 0),
                                        TWellDesc("c", 5, 15, 0)};
    for (TWellDesc &d : descriptions)
        d.ht = 30;
    std::stable_sort(descriptions.begin(), descriptions.end(), WellDescBefore);
    EXPECT_EQ(descriptions[0].descr, QStringLiteral("c"));
    LayOutWellDescriptions(descriptions, 50, 1000, 0);
    // The first starts at the body top; an overlapping one starts right at
    // the bottom of the one before.
    EXPECT_EQ(descriptions[0].AdjTop, 50);
    EXPECT_EQ(descriptions[0].AdjBase, 80);
    EXPECT_EQ(descriptions[1].AdjTop, 95);   // centre 110: 95..125, clear of 80
    EXPECT_EQ(descriptions[2].AdjTop, 125);  // centre 130: 115 overlaps 125, so from 125
    EXPECT_EQ(descriptions[2].AdjBase, 155);
}

// A label that does not fit at its interval keeps a gap to its neighbours
// wherever it moves: down below the one above, or up from the page's foot
// together with the ones above it, but never above the body.
TEST(WellDescriptions, KeepAGapWhenPushedDownOrUpFromTheFoot)
{
    const struct {
        const char *name;
        std::vector<int> centres;
        int bodyTop, bodyBottom;
        std::vector<int> tops;
    } cases[] = {
        {"pushed down", {100, 105, 110}, 0, 1000, {85, 119, 153}},
        {"up from the foot", {100, 980, 985}, 0, 1000, {85, 936, 970}},
        {"up, taking the one above", {950, 990, 995}, 0, 1000, {902, 936, 970}},
        {"no room: down from the top again", {20, 25, 30}, 10, 60, {10, 44, 78}},
    };
    for (const auto &c : cases) {
        std::vector<TWellDesc> descriptions;
        for (int centre : c.centres) {
            descriptions.emplace_back(QStringLiteral("label"), centre, centre, 0);
            descriptions.back().ht = 30;
        }
        LayOutWellDescriptions(descriptions, c.bodyTop, c.bodyBottom, 4);
        std::vector<int> tops;
        for (size_t i = 0; i < descriptions.size(); ++i) {
            tops.push_back(descriptions[i].AdjTop);
            EXPECT_EQ(descriptions[i].AdjBase, descriptions[i].AdjTop + 30) << c.name;
            EXPECT_GE(descriptions[i].AdjTop, c.bodyTop) << c.name;
            if (i > 0) {
                EXPECT_GE(descriptions[i].AdjTop, descriptions[i - 1].AdjBase + 4) << c.name;
            }
        }
        EXPECT_EQ(tops, c.tops) << c.name;
    }
}

TEST_F(WellColumn, StackedDescriptionsFollowOneAnotherAQuarterLineApart)
{
    well = Column<TQDWellColumn>(100, 300);  // the text from x 220 to 300
    well->Diameter = 12;
    well->PlotText = true;
    well->Split = 60;
    // Three intervals of 5 pixels each: their one-line descriptions cannot sit at their centres.
    AddRow(10, 10.5, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("first"));
    AddRow(10.5, 11, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("second"));
    AddRow(11, 11.5, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("third"));
    AddRow(50, 51, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("apart"));  // room of its own
    Recording(*well);
    draw.SetFont(well->Font);
    const int h = DrawFormatted(canvas, QStringLiteral("first<br>"), {220, 0, 300, 1 << 30}, true, 0, true);
    ASSERT_GT(h, 0);
    const int gap = std::max(1, canvas.GetTextMetrics().Height / 4);
    std::vector<int> tops;
    for (const TTextOp *op : canvas.Texts())
        tops.push_back(op->Origin.Y);
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_EQ(tops[1] - tops[0], h + gap);
    EXPECT_EQ(tops[2] - tops[1], h + gap);
    // The first sits round its interval's centre (row 152), the apart one round its own (row 555).
    EXPECT_EQ(tops[3] - tops[0], 555 - 152);
}

TEST_F(WellColumn, LabelsAPageCannotHoldAreNamed)
{
    LabelledWell();
    draw.TotalDepth = 100;
    SetPage(0, 100);
    // A hundred one-line labels on one page of 1000 rows: together taller
    // than the body, so those left past its foot are not drawn.
    for (int k = 0; k < 100; ++k)
        AddRow(10 + 0.1 * k, 10.1 + 0.1 * k, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("L%1").arg(k));
    const std::vector<int> hidden = LabelsNotShown(100);
    ASSERT_FALSE(hidden.empty());
    ASSERT_LT(hidden.size(), 100u);
    const TQDDraw page = draw;
    EXPECT_EQ(well->UnplacedRecords(draw), hidden);
    draw = page;
    EXPECT_EQ(well->PlacedRecordCount(), 100);

    // Without the labels nothing is left out.
    well->PlotText = false;
    EXPECT_TRUE(well->UnplacedRecords(draw).empty());
}

// Labels crowding the log's base stand above its base line, beside the well
// they describe, even where the last page's body goes on below it: those
// that do not fit there are named as not drawn whole.
TEST_F(WellColumn, LabelsAtTheLogsBaseStandAboveItOrAreNamed)
{
    const struct {
        const char *name;
        double pageBase;  // where the last page's body ends
        bool someCut;
    } cases[] = {
        {"the body goes on below the base", 150, true},
        {"the body ends at the base", 60, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LabelledWell();
        draw.TotalDepth = 60;
        SetPage(0, c.pageBase);
        // Seventy one-line labels over the last 40 units (400 rows): taller
        // together than the rows above the base, not than the page's body.
        for (int k = 0; k < 70; ++k)
            AddRow(20 + k * 4 / 7.0, 20 + (k + 1) * 4 / 7.0, 0, 12, 0, QStringLiteral("CEMENT"),
                   QStringLiteral("L%1").arg(k));
        const std::vector<int> cut = LabelsNotShown(70);
        EXPECT_EQ(!cut.empty(), c.someCut);
        for (const pageaudit::TDrawnText &text : pageaudit::VisibleTexts(canvas, QRect(0, 0, 850, 1 << 20)))
            EXPECT_LE(text.Box.bottom(), Row(draw.TotalDepth)) << text.Text.toStdString();
        const TQDDraw page = draw;
        draw.LastBodyFoot = c.pageBase;
        EXPECT_EQ(well->UnplacedRecords(draw), cut);
        draw = page;
    }
}

// A casing that runs over two page breaks is labelled once, on the page
// that holds its middle, and so is one that runs on past the log's base.
TEST_F(WellColumn, ALabelIsDrawnOnceOnThePageOfItsIntervalsMiddle)
{
    LabelledWell();
    draw.TotalDepth = 30;
    draw.PageBreaks = {10, 20};
    AddRow(5, 28, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("L0"));   // middle 16.5
    AddRow(22, 90, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("L1"));  // 26 within the log
    const struct {
        double top, base;
        bool first, last;
        std::vector<int> hidden;
    } pages[] = {{0, 10, true, false, {0, 1}}, {10, 20, false, false, {1}}, {20, 30, false, true, {0}}};
    for (const auto &page : pages) {
        SetPage(page.top, page.base, page.first, page.last);
        EXPECT_EQ(LabelsNotShown(2), page.hidden) << "page " << page.top;
    }
    EXPECT_TRUE(well->UnplacedRecords(draw).empty());
}

// An interval the log's base cuts (a collapse below BOTTOM=25) is labelled
// beside the part of the well the log shows: the label above the base line,
// its arrow at the cut interval's middle, wherever the page's body ends.
TEST_F(WellColumn, ALabelOfAnIntervalCutByTheBaseStandsBesideWhatTheLogShows)
{
    for (const double pageBase : {25.0, 40.0}) {
        SCOPED_TRACE(pageBase);
        LabelledWell();
        well->PlotLeaders = true;
        well->Arrows = true;
        draw.TotalDepth = 25;
        SetPage(0, pageBase);
        AddRow(22.5, 30.5, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("Formation collapse"));
        Recording(*well);
        ASSERT_EQ(canvas.Shapes(TShapeKind::Polygon).size(), 1u);
        const TShapeOp *head = canvas.Shapes(TShapeKind::Polygon)[0]->As<TShapeOp>();
        EXPECT_EQ(head->Points[0].Y, (Row(22.5) + Row(25)) / 2);
        const auto texts = pageaudit::VisibleTexts(canvas, QRect(0, 0, 850, 1 << 20));
        ASSERT_FALSE(texts.empty());
        for (const pageaudit::TDrawnText &text : texts) {
            EXPECT_LE(text.Box.bottom(), Row(25)) << text.Text.toStdString();
            EXPECT_GE(text.Box.top(), Row(0));
        }
    }
}

// With TOP=10 the concrete pad at the surface is on no page: its label is
// named as lying outside the log, not as having no room beside the well.
TEST_F(WellColumn, ALabelOfAnIntervalOutsideTheLogIsNamedForThat)
{
    LabelledWell();
    draw.StartDepth = 10;
    draw.TotalDepth = 60;
    SetPage(10, 60);
    AddRow(0, 0.3, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("Concrete pad"));
    AddRow(20, 30, 0, 12, 0, QStringLiteral("CEMENT"), QStringLiteral("Grout"));
    const TQDDraw page = draw;
    const QStringList warnings = UnplacedWarnings(*well, draw);
    draw = page;
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(
        QStringLiteral("The well construction labels of 1 of 2 intervals (0.0-0.3) lie outside the log's depth range")))
        << warnings[0].toStdString();
}

TEST_F(WellColumn, DescriptionsBesideTheWellWithLeadersAndArrows)
{
    well = Column<TQDWellColumn>(100, 300);  // 200 pixels: the well takes 120, the text 80
    well->Diameter = 12;
    well->PlotText = true;
    well->Split = 60;
    well->PlotLeaders = true;
    well->Arrows = true;
    AddRow(10, 20, 4, 8, 0, QStringLiteral("CEMENT"), QStringLiteral("grout"));
    Recording(*well);
    const auto fills = Fills();
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0], (TRect{120, 150, 140, 250}));
    ASSERT_EQ(canvas.Shapes(TShapeKind::Polygon).size(), 1u);  // the arrowhead
    const TShapeOp *head = canvas.Shapes(TShapeKind::Polygon)[0]->As<TShapeOp>();
    EXPECT_EQ(head->Points[0], (TPoint{190, 200}));  // the right wall's centre, the interval's middle
    bool leader = false;
    for (const QString &line : Lines())
        leader = leader || line.endsWith(QStringLiteral("-190,200"));
    EXPECT_TRUE(leader);
    auto copy = RoundTrip(*well);
    const auto original = Recording(*well);
    EXPECT_TRUE(SameRecording(original, Recording(*copy)));
}

}  // namespace
