#include "log/BodyColumnFixture.h"

#include <QRegularExpression>

#include "log/QDBodyCross.h"
#include "log/QDBodyCurves.h"
#include "log/QDCurveDraw.h"

#include "shell/HXStrings.h"

#include <cmath>
#include <map>

namespace {

struct CurveColumns : BodyColumnFixture {
    // A linear curve from 0 at the column's left edge (x 100) to 100 at its right (x 300).
    std::unique_ptr<TQDCurve> Curve(std::initializer_list<std::pair<double, double>> samples)
    {
        auto curve = Column<TQDCurve>();
        curve->Linear = true;
        curve->LeftMin = true;
        curve->MinVal = 0;
        curve->MaxVal = 100;
        for (const auto &[depth, value] : samples)
            AppendDoubles(curve->Data, {depth, value});
        return curve;
    }
};

TEST_F(CurveColumns, ValuesBeyondTheScaleFollowTheWrapStyle)
{
    // 40 -> 40 (x 180), 50 -> 250 on the scale 0..100.
    struct Case {
        uint8_t wrap;
        QStringList lines;
    };
    const Case cases[] = {
        {0, {"180,450-600,550"}},                     // runs past the edge, cut by the clip
        {1, {"180,450-300,550"}},                     // pinned to the edge
        {2, {"180,450-300,550", "100,550-200,550"}},  // 250 wraps twice: drawn at 50
        {3, {"180,450-300,550", "100,550-150,550"}},  // on the range 0..1000, wrapped once
    };
    for (const Case &c : cases) {
        auto curve = Curve({{40, 40}, {50, 250}});
        curve->WrapStyle = c.wrap;
        Recording(*curve);
        EXPECT_EQ(Lines(), c.lines) << "wrap style " << int(c.wrap);
    }
}

TEST_F(CurveColumns, TheCurveEntersFromAboveAndStopsAfterTheFirstPointBelow)
{
    SetPage(100, 150);
    auto curve = Curve({{90, 10}, {120, 20}, {160, 30}, {170, 40}});
    Recording(*curve);
    EXPECT_EQ(Lines(), (QStringList{"120,-50-140,250", "140,250-160,650"}));
}

TEST_F(CurveColumns, ACurveWithoutAPointOnThePageStillCrossesIt)
{
    SetPage(100, 150);
    for (bool sorted : {true, false}) {
        auto curve = sorted ? Curve({{20, 10}, {180, 90}}) : Curve({{30, 0}, {20, 10}, {180, 90}});
        Recording(*curve);
        EXPECT_EQ(Lines().size(), 1) << (sorted ? "sorted" : "unsorted");
        EXPECT_TRUE(Lines().contains(QStringLiteral("120,-750-280,850")));
    }
}

TEST_F(CurveColumns, NullValuesBreakTheCurveOnlyWhenAsked)
{
    auto curve = Curve({{5, 10}, {10, 20}, {20, QDNull}, {30, 30}, {35, 40}});
    Recording(*curve);
    EXPECT_EQ(Lines(), (QStringList{"120,100-140,150", "140,150-160,350", "160,350-180,400"}));
    curve->BreakCurve = true;
    Recording(*curve);
    EXPECT_EQ(Lines(), (QStringList{"120,100-140,150", "160,350-180,400"}));
}

TEST_F(CurveColumns, AScaleTableFillsItsGapsWithTheManualScale)
{
    auto curve = Curve({});
    curve->ScaleStyle = ssTable;
    curve->MinVal = 0;
    curve->MaxVal = 10;
    AppendScaleRow(curve->UserScale, {0, 50, 0, 100});
    AppendScaleRow(curve->UserScale, {80, 100, 0, 1000});
    const TScaleSegments segments = curve->Segments(draw);
    ASSERT_EQ(segments.Rows.size(), 4u);
    EXPECT_EQ(segments.Rows[1].Top, 0);  // the filler before the second row
    EXPECT_EQ(segments.Rows[1].Base, 80);
    EXPECT_EQ(segments.Rows[3].Top, 100);  // and after the last one
    EXPECT_EQ(segments.Rows[3].Base, 300);
    EXPECT_EQ(segments.IndexOf(40, false), 0);
    EXPECT_EQ(segments.IndexOf(60, false), 1);  // in the gap: the manual scale
    EXPECT_EQ(segments.IndexOf(90, false), 2);

    // Crossing from a row into the gap breaks the curve.
    AppendDoubles(curve->Data, {40, 5});
    AppendDoubles(curve->Data, {60, 5});
    Recording(*curve);
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(CurveColumns, ScalesOfNoWidthDrawWithoutDividingByZero)
{
    for (bool linear : {true, false}) {
        auto curve = Curve({{10, 5}, {20, 7}, {30, -1}});
        curve->Linear = linear;
        curve->MinVal = curve->MaxVal = 5;
        for (uint8_t wrap = 0; wrap < 4; ++wrap) {
            curve->WrapStyle = wrap;
            Recording(*curve);
            for (const TShapeOp *line : Shapes(TShapeKind::Line))
                for (const TPoint &p : line->Points)
                    EXPECT_TRUE(p.X >= 100 && p.X <= 300) << "wrap " << int(wrap) << " linear " << linear;
        }
    }
    // A logarithmic segment of less than a decade still wraps, and ends.
    auto curve = Curve({{10, 2}, {20, 5000}});
    curve->Linear = false;
    curve->MinVal = 1;
    curve->MaxVal = 5;
    curve->WrapStyle = 2;
    Recording(*curve);
    EXPECT_FALSE(Lines().isEmpty());
}

TEST_F(CurveColumns, LegendRowsStartOneIntervalPastAnAlignedLogTop)
{
    auto curve = Curve({});
    curve->Legend.enabled = true;
    curve->Legend.depth_interval = 25;
    curve->Legend.offset = 0;
    curve->Legend.labels = 5;
    Recording(*curve);
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 15u);  // rows at 25, 50 and 75, five labels each
    EXPECT_EQ(texts[0]->Origin.Y, Row(25));
    EXPECT_EQ(texts[0]->Text, QStringLiteral("0"));
    EXPECT_EQ(texts[4]->Text, QStringLiteral("100"));
    EXPECT_EQ(texts[10]->Origin.Y, Row(75));

    curve->Legend.labels = 1;  // a single label: no step between labels
    Recording(*curve);
    EXPECT_EQ(canvas.Texts().size(), 3u);

    for (double interval : {0.0, -10.0, 1e-12}) {  // none of these may hang
        curve->Legend.depth_interval = interval;
        Recording(*curve);
        EXPECT_TRUE(canvas.Texts().empty()) << interval;
    }
}

TEST_F(CurveColumns, LegendRowsOfAWrappedCurveGiveTheRangeItIsReadOn)
{
    // 0..100, wrapped from 130: each row, at a change or every 25 units,
    // gives the range the curve is drawn on at its depth, and a page that
    // starts wrapped writes no row above its top.
    const QString tenfold = QStringLiteral("0 .. ") + FloatToStrDec(1000, 0);
    const struct {
        const char *name;
        uint8_t wrap;
        double top;  // the page's
        QStringList rows;
    } cases[] = {
        {"wrap", 2, 0, {"0 .. 100 at 25", "100 .. 200 at 30", "100 .. 200 at 50", "100 .. 200 at 75"}},
        {"wrap by ten", 3, 0, {"0 .. 100 at 25", tenfold + " at 30", tenfold + " at 50", tenfold + " at 75"}},
        {"a page that starts wrapped",
         2,
         40,
         {"100 .. 200 at 50", "100 .. 200 at 75", "100 .. 200 at 100", "100 .. 200 at 125"}},
        {"pinned", 1, 0, {"0 .. 100 at 25", "0 .. 100 at 50", "0 .. 100 at 75"}},
    };
    for (const auto &c : cases) {
        auto curve = Curve({{10, 40}, {20, 60}, {30, 130}, {60, 150}, {90, 120}});
        curve->WrapStyle = c.wrap;
        curve->Legend.enabled = true;
        curve->Legend.on_change = true;
        curve->Legend.depth_interval = 25;
        curve->Legend.offset = 0;
        curve->Legend.labels = 2;
        SetPage(c.top, c.top + 100);
        Recording(*curve);
        QStringList rows;
        const auto texts = canvas.Texts();
        for (size_t i = 0; i + 1 < texts.size(); i += 2)
            rows << QStringLiteral("%1 .. %2 at %3")
                        .arg(texts[i]->Text, texts[i + 1]->Text)
                        .arg((texts[i]->Origin.Y - Row(c.top)) / 10 + c.top);
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// Rows of a wrapped curve closer than a row's height: a spike's range right
// below a row at a step, a one-sample spike followed by the track's own
// range again. No row runs into another, and wherever the curve is drawn the
// last row above it reads the range it is drawn in, but right below a row
// whose next one had no room yet.
TEST_F(CurveColumns, LegendRowsCloserThanARowKeepTheRangeOfTheCurveBelowThem)
{
    struct TRow {
        double depth, min, max;
    };
    const struct {
        const char *name;
        std::vector<TRow> rows;  // as the curve adds them: its range from each depth on
    } cases[] = {
        {"a spike's range right below a row at a step", {{50, 0, 150}, {50.5, 4950, 5100}, {52, 100, 250}}},
        {"a one-sample spike between steps", {{25, 0, 150}, {30, 9000, 9150}, {30.1, 0, 150}, {50, 0, 150}}},
        {"a spike just below a step", {{25, 0, 150}, {25.05, 9000, 9150}, {25.1, 0, 150}, {50, 0, 150}}},
        {"a spike of three ranges", {{25, 0, 150}, {30, 9000, 9150}, {30.05, 4500, 4650}, {30.1, 0, 150}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto curve = Curve({});
        curve->Legend.labels = 2;
        TQDCurveLegend legend(draw, *curve);
        ASSERT_LT(legend.Height, 20);
        for (const TRow &row : c.rows)
            legend.AddRow(row.depth, Row(row.depth), row.min, row.max);
        canvas.Clear();
        legend.DrawLegends();
        // The drawn rows: top, first and last label.
        std::vector<TRow> drawn;
        for (const TTextOp *text : canvas.Texts()) {
            const double value = QString(text->Text).remove(QRegularExpression(QStringLiteral("[^0-9-]"))).toDouble();
            if (drawn.empty() || text->Origin.Y != int(drawn.back().depth))
                drawn.push_back({double(text->Origin.Y), value, value});
            else
                drawn.back().max = value;
        }
        for (size_t k = 1; k < drawn.size(); ++k)
            EXPECT_GE(drawn[k].depth, drawn[k - 1].depth + legend.Height) << "row " << k << " runs into the one above";
        // Every row of the curve from the first on.
        for (int y = Row(c.rows.front().depth); y <= Row(c.rows.back().depth + 30); ++y) {
            const auto range =
                std::find_if(c.rows.rbegin(), c.rows.rend(), [&](const TRow &r) { return Row(r.depth) <= y; });
            const auto above = std::find_if(drawn.rbegin(), drawn.rend(), [&](const TRow &r) { return r.depth <= y; });
            ASSERT_NE(above, drawn.rend());
            if (y - above->depth <= 2 * legend.Height)
                continue;
            EXPECT_EQ(above->min, range->min) << "row " << y;
        }
    }
}

TEST_F(CurveColumns, LabelsOfARowThatWouldRunIntoOneAnotherGiveWayKeepingItsEnds)
{
    // A spike's wrapped range in five labels: in a wide column all of them;
    // narrower, the inner ones give way, never the two ends; too narrow for
    // both ends, the first alone.
    const struct {
        int width;
        QStringList shown;  // where some inner ones give way, the ends alone
    } cases[] = {
        {400, {"4950", "4988", "5025", "5063", "5100"}},
        {110, {"4950", "5100"}},
        {30, {"4950"}},
    };
    for (const auto &c : cases) {
        auto curve = Curve({});
        curve->SetRect({1000, 0, 1000 + 10 * c.width, 1000});
        curve->Legend.labels = 5;
        TQDCurveLegend legend(draw, *curve);
        legend.AddRow(50, Row(50), 4950, 5100);
        canvas.Clear();
        legend.DrawLegends();
        QStringList shown;
        int end = INT_MIN;
        for (const TTextOp *text : canvas.Texts()) {
            shown << QString(text->Text).remove(QRegularExpression(QStringLiteral("[^0-9]")));
            EXPECT_GT(text->Origin.X, end) << c.width << ": " << text->Text.toStdString();
            end = text->Origin.X + canvas.TextWidth(text->Text);
        }
        if (c.shown.size() == 2 && shown.size() > 2 && shown.size() < 5)
            shown = QStringList{shown.first(), shown.last()};
        EXPECT_EQ(shown, c.shown) << c.width;
    }
}

TEST_F(CurveColumns, LogarithmicLegendRowsWriteEveryDecade)
{
    auto curve = Curve({});
    curve->Linear = false;
    TQDCurveLegend legend(draw, *curve);
    legend.AddRow(50, Row(50), 1, 1000);
    legend.AddRow(60, Row(60), 1, 1.5);  // less than half a decade: the first label only
    canvas.Clear();
    legend.DrawLegends();
    // Each decade once: the first is not written twice over itself.
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 5u);
    QStringList values;
    for (size_t i = 0; i < 4; ++i)
        values << texts[i]->Text;
    EXPECT_EQ(values, (QStringList{"1", "10", "100", FloatToStrDec(1000, 0)}));
    const int step = texts[1]->Origin.X - texts[0]->Origin.X;
    EXPECT_GT(step, 0);
    EXPECT_EQ(texts[2]->Origin.X - texts[1]->Origin.X, step);
    EXPECT_EQ(texts[3]->Origin.X - texts[2]->Origin.X, step);
    EXPECT_EQ(texts[4]->Text, QStringLiteral("1"));
}

TEST_F(CurveColumns, DenseSamplesAreStrokedFromEachRowsExtremes)
{
    // 4000 samples over 2 depth units (20 pixel rows), swinging across the column.
    auto curve = Curve({});
    for (int i = 0; i < 4000; ++i)
        AppendDoubles(curve->Data, {50 + i * 0.0005, 50 + 40 * std::sin(i * 0.7)});
    Recording(*curve);
    const auto runs = Shapes(TShapeKind::Polyline);
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<TPoint> &points = runs[0]->Points;
    // A row keeps its first, leftmost, rightmost and last sample; the last
    // row of the run keeps them all (no line leaves it to cover its end).
    std::map<int, int> perRow;
    for (const TPoint &p : points)
        ++perRow[p.Y];
    for (const auto &[row, count] : perRow) {
        if (row != points.back().Y) {
            EXPECT_LE(count, 4) << "row " << row;
        }
    }
    // Every row still spans the full swing of its samples.
    int left = 1000, right = 0;
    for (const TPoint &p : points)
        if (p.Y == Row(50.5)) {
            left = std::min(left, p.X);
            right = std::max(right, p.X);
        }
    EXPECT_LE(left, 121);
    EXPECT_GE(right, 279);
}

TEST(RowReducer, KeepsWhatALineThroughEachRowCoversAsThePointsCome)
{
    const TPoint gap{CurveBreakX, 0};
    struct Case {
        const char *what;
        std::vector<TPoint> given;
        std::vector<TPoint> kept;
    };
    const Case cases[] = {
        {"a row followed by another keeps its first, leftmost, rightmost and last point, in order",
         {{5, 1}, {9, 1}, {2, 1}, {7, 1}, {6, 1}, {4, 2}},
         {{5, 1}, {9, 1}, {2, 1}, {6, 1}, {4, 2}}},
        {"a point that is both first and leftmost is kept once",
         {{1, 1}, {3, 1}, {2, 1}, {5, 2}},
         {{1, 1}, {3, 1}, {2, 1}, {5, 2}}},
        {"the last row of a run keeps all its points, before a break and at the end",
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, gap, {1, 3}, {8, 3}, {2, 3}, {9, 3}, {3, 3}},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, gap, {1, 3}, {8, 3}, {2, 3}, {9, 3}, {3, 3}}},
        {"breaks pass through, one after another too",
         {gap, {4, 1}, gap, gap, {4, 2}},
         {gap, {4, 1}, gap, gap, {4, 2}}},
        {"a row that comes back after another is a row of its own",
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {9, 1}, {8, 1}, {7, 1}, {6, 1}, {5, 3}},
         {{1, 1}, {4, 1}, {1, 2}, {9, 1}, {6, 1}, {5, 3}}},
    };
    for (const Case &c : cases) {
        std::vector<TPoint> kept;
        TRowReducer rows(kept);
        for (const TPoint &p : c.given)
            rows.Add(p);
        EXPECT_GE(rows.Count(), std::min<size_t>(c.given.size(), 2)) << c.what;
        rows.Finish();
        ASSERT_EQ(kept.size(), c.kept.size()) << c.what;
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_TRUE(kept[i].X == c.kept[i].X && kept[i].Y == c.kept[i].Y) << c.what << ", point " << i;
    }
}

// A compiled log does not store the automatic range: read back, a column finds
// the compiler's range again (the values 20 to 60 widened to 10 to 100).
TEST_F(CurveColumns, AnAutomaticScaleComesBackFromTheRecords)
{
    auto curve = Curve({{10, 20}, {20, 60}, {30, QDNull}, {40, 40}});
    curve->ScaleStyle = ssAutomatic;
    curve->UpdateDataRange();
    EXPECT_EQ(curve->DataMin, 10);
    EXPECT_EQ(curve->DataMax, 100);
    const auto original = Recording(*curve);
    EXPECT_EQ(Lines().front(), QStringLiteral("122,150-211,250"));
    auto copy = RoundTrip(*curve);
    EXPECT_TRUE(SameRecording(original, Recording(*copy)));
}

// ---------------------------------------------------------------------------
// Bar graphs
// ---------------------------------------------------------------------------

TEST_F(CurveColumns, BarsRunPastTheFarEdgeUnlessTruncated)
{
    auto bars = Column<TQDHistogram>();
    bars->linear = true;
    bars->LeftMin = true;
    bars->maxVal = 100;
    bars->SetBrushStyle(bsSolid);
    AppendDoubles(bars->Data, {10, 20, 150});
    AppendDoubles(bars->Data, {20, 30, 50});
    AppendDoubles(bars->Data, {30, 40, QDNull});
    Recording(*bars);
    auto boxes = Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->Box(), (TRect{100, Row(10), 400, Row(20)}));
    EXPECT_EQ(boxes[1]->Box(), (TRect{100, Row(20), 200, Row(30)}));
    bars->Truncate = true;
    bars->LeftMin = false;  // growing from the right edge
    Recording(*bars);
    boxes = Shapes(TShapeKind::Rectangle);
    EXPECT_EQ(boxes[0]->Box(), (TRect{100, Row(10), 300, Row(20)}));
    EXPECT_EQ(boxes[1]->Box(), (TRect{200, Row(20), 300, Row(30)}));

    bars->minVal = bars->maxVal = 50;  // a scale of no width: bars of no length
    bars->linear = false;
    Recording(*bars);
    for (const TShapeOp *box : Shapes(TShapeKind::Rectangle))
        EXPECT_EQ(box->Box().Width(), 0);
}

TEST_F(CurveColumns, BarsCutByThePageKeepTheirRows)
{
    SetPage(100, 200);
    auto bars = Column<TQDHistogram>();
    bars->linear = true;
    bars->LeftMin = true;
    bars->maxVal = 100;
    AppendDoubles(bars->Data, {90, 110, 50});
    AppendDoubles(bars->Data, {190, 250, 50});
    AppendDoubles(bars->Data, {50, 90, 50});  // off the page
    Recording(*bars);
    const auto boxes = Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->Box().Top, draw.BodyRect.Top);
    EXPECT_EQ(boxes[1]->Box().Bottom, Row(200));
}

TEST_F(CurveColumns, AnAutomaticBarScaleComesBackFromTheRecords)
{
    auto bars = Column<TQDHistogram>();
    bars->linear = true;
    bars->LeftMin = true;
    bars->ScaleStyle = ssAutomatic;
    AppendDoubles(bars->Data, {10, 20, 5});
    AppendDoubles(bars->Data, {20, 30, 25});
    bars->UpdateDataRange();
    const auto original = Recording(*bars);
    auto copy = RoundTrip(*bars);
    EXPECT_TRUE(SameRecording(original, Recording(*copy)));
}

// ---------------------------------------------------------------------------
// Cross plots
// ---------------------------------------------------------------------------

struct CrossPlots : BodyColumnFixture {
    std::unique_ptr<TQDCrossFill> Cross()
    {
        auto cross = Column<TQDCrossFill>();
        cross->Linear_1 = cross->Linear_2 = true;
        cross->MinLeft1 = cross->MinLeft2 = true;
        cross->MaxVal1 = cross->MaxVal2 = 100;
        cross->FillLeft2Right_1 = true;
        cross->BrushStyle_1 = cross->BrushStyle_2 = bsSolid;
        cross->BrushColor_1 = 0x0000FF;
        cross->BrushColor_2 = 0xFF0000;
        cross->SetBrushStyle(bsSolid);
        cross->SetBrushColor(0x00FF00);
        cross->PlotLine_1 = cross->PlotLine_2 = true;
        return cross;
    }
};

TEST_F(CrossPlots, CurvesThatDoNotOverlapPaintOnlyTheirOwnFills)
{
    auto cross = Cross();
    // Curve 1 near the left edge, filled from the left; curve 2 near the right, filled from the right.
    for (double d : {10.0, 20.0, 30.0}) {
        AppendDoubles(cross->Data1, {d, 20});
        AppendDoubles(cross->Data2, {d, 80});
    }
    Recording(*cross);
    std::vector<TColor> fills;
    for (const TCanvasRecord &record : canvas.Records())
        if (record.As<TRegionOp>())
            fills.push_back(record.State.Brush.Color);
    EXPECT_EQ(fills, (std::vector<TColor>{0x0000FF, 0xFF0000}));
    EXPECT_EQ(Lines().size(), 4);

    // Filled from the same edge the two fills overlap, and the overlap shows the column's brush.
    cross->FillLeft2Right_2 = true;
    Recording(*cross);
    fills.clear();
    for (const TCanvasRecord &record : canvas.Records())
        if (record.As<TRegionOp>())
            fills.push_back(record.State.Brush.Color);
    EXPECT_EQ(fills, (std::vector<TColor>{0xFF0000, 0x00FF00}));
}

TEST_F(CrossPlots, ValuesALogarithmicScaleCannotShowBreakTheCurve)
{
    // On the scale 1..100 the value 10 lies mid-column (x 200); zero or a
    // negative value has no place there and must not be drawn on the edge.
    for (int which : {1, 2})
        for (double unshown : {0.0, -5.0}) {
            auto cross = Cross();
            cross->Linear_1 = cross->Linear_2 = false;
            cross->MinVal1 = cross->MinVal2 = 1;
            cross->BrushStyle_1 = cross->BrushStyle_2 = bsClear;
            cross->SetBrushStyle(bsClear);
            QByteArray &data = which == 1 ? cross->Data1 : cross->Data2;
            for (const auto &[depth, value] : {std::pair{10.0, 10.0}, {20.0, unshown}, {30.0, 10.0}, {40.0, 10.0}})
                AppendDoubles(data, {depth, value});
            Recording(*cross);
            EXPECT_EQ(Lines(), (QStringList{"200,350-200,450"})) << "curve " << which << ", value " << unshown;
        }
}

TEST_F(CurveColumns, ValuesALogarithmicScaleCannotShowBreakTheCurveInEveryWrapStyle)
{
    for (uint8_t wrap = 0; wrap < 4; ++wrap)
        for (double unshown : {0.0, -5.0}) {
            auto curve = Curve({{10, 10}, {20, unshown}, {30, 10}, {40, 10}});
            curve->Linear = false;
            curve->MinVal = 1;
            curve->WrapStyle = wrap;
            Recording(*curve);
            EXPECT_EQ(Lines(), (QStringList{"200,350-200,450"})) << "wrap " << int(wrap) << ", value " << unshown;
        }
}

TEST_F(CrossPlots, ThePlotLineSwitchesAreHonoured)
{
    auto cross = Cross();
    for (double d : {10.0, 20.0, 30.0}) {
        AppendDoubles(cross->Data1, {d, 20});
        AppendDoubles(cross->Data2, {d, 80});
    }
    cross->PlotLine_1 = false;
    Recording(*cross);
    EXPECT_EQ(Lines().size(), 2);  // curve 2's only
    cross->PlotLine_2 = false;
    Recording(*cross);
    EXPECT_TRUE(Lines().isEmpty());
}

TEST_F(CrossPlots, AutomaticRangesComeBackFromTheRecords)
{
    auto cross = Cross();
    cross->ScaleStyle_1 = cross->ScaleStyle_2 = ssAutomatic;
    cross->Linear_2 = false;
    for (double d : {10.0, 20.0, 30.0}) {
        AppendDoubles(cross->Data1, {d, d});
        AppendDoubles(cross->Data2, {d, d * 10});
    }
    cross->UpdateDataRanges();
    const auto original = Recording(*cross);
    // Curve 1's values 10 to 30 on the automatic range 10 to 50.
    EXPECT_EQ(Lines().front(), QStringLiteral("100,150-150,250"));
    auto copy = RoundTrip(*cross);
    EXPECT_TRUE(SameRecording(original, Recording(*copy)));
}

// ---------------------------------------------------------------------------
// Horizontal lines
// ---------------------------------------------------------------------------

TEST_F(CurveColumns, HorizontalLinesAtAnIntervalStopAtTheLogsEnd)
{
    draw.TotalDepth = 130;
    SetPage(95, 140);
    auto lines = Column<TQDHorzLIne>();
    lines->AutoInterval = true;
    lines->Interval = 10;
    Recording(*lines);
    QStringList rows;
    for (const TShapeOp *line : Shapes(TShapeKind::Line))
        rows << QString::number(line->Points[0].Y);
    EXPECT_EQ(rows, (QStringList{"0", "100", "200", "300", "400"}));  // 90 (above the page) .. 130

    for (double interval : {0.0, -1.0, 1e-12}) {
        lines->Interval = interval;
        Recording(*lines);
        EXPECT_TRUE(Lines().isEmpty());
    }
}

TEST_F(CurveColumns, HorizontalLineRowsSlopeAndTakeTheirOwnStyle)
{
    auto lines = Column<TQDHorzLIne>();
    lines->Pen().Color = 0x123456;
    AppendDoubles(lines->Data, {50, 60});
    AppendDoubles(lines->Data, {70, 70});
    lines->DText << QString() << QStringLiteral("0/1/255/0");
    Recording(*lines);
    const auto records = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Lines()[0], QStringLiteral("100,550-300,650"));
    EXPECT_EQ(records[0]->State.Pen.Color, 0x123456);
    EXPECT_EQ(records[1]->State.Pen.Color, 255);
}

}  // namespace
