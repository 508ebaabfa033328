// The legends: a value legend that follows the column it names and shows its
// scale and a sample of its line, symbols or bar; the pattern and symbol
// legends' table layout, measuring and reading.

#include "ColumnTestSupport.h"

#include "../shell/LocalFormatScope.h"

namespace {

class LegendsTest : public ColumnTest {
protected:
    void SetUp() override
    {
        ColumnTest::SetUp();
        format = std::make_unique<LocalFormatScope>(TFormatSettings::Invariant());
        controller = MakeController();
    }
    void TearDown() override
    {
        controller.reset();
        format.reset();
        ColumnTest::TearDown();
    }

    // The legend painted on its own canvas, as the design window paints it.
    RecordingCanvas &Paint(TldBase &item)
    {
        canvas.Clear();
        item.Paint(canvas);
        return canvas;
    }

    std::unique_ptr<LocalFormatScope> format;
    std::unique_ptr<TldController> controller;
    RecordingCanvas canvas{96};
};

const TTextOp *TextNamed(const RecordingCanvas &canvas, const QString &text)
{
    for (const TTextOp *t : canvas.Texts())
        if (t->Text == text)
            return t;
    return nullptr;
}

TEST_F(LegendsTest, ALinkedLegendFollowsItsColumn)
{
    auto &curve = AddItem<TldCurve>(*controller, liBody, {1000, 0, 2500, 10000});
    curve.EntName = QStringLiteral("Gamma");
    auto &legend = AddItem<TldLegend>(*controller, liHeader1, {200, 100, 900, 700});
    legend.EntName = QStringLiteral("gamma");  // names compare without regard to case

    Paint(legend);
    EXPECT_EQ(legend.Location, (TRect{1000, 100, 2500, 700}));
    EXPECT_EQ(legend.LinkedColumn(), &curve);

    curve.OffsetPosition({96, 0});  // one inch to the right
    Paint(legend);
    EXPECT_EQ(legend.Location, (TRect{2000, 100, 3500, 700}));

    // A preview picture draws the legend where it is without moving it.
    curve.OffsetPosition({96, 0});
    RecordingCanvas preview(96);
    legend.Draw(preview, {0, 0, 100, 60});
    EXPECT_EQ(legend.Location.Left, 2000);

    // Unlinked, it keeps its own extent.
    legend.Linked = false;
    Paint(legend);
    EXPECT_EQ(legend.Location.Left, 2000);

    // A body column repainting asks for its legends to be repainted.
    std::vector<TLocId> repainted;
    controller->OnRepaint = [&](TldSurface &s) { repainted.push_back(s.LocId()); };
    RecordingCanvas columnCanvas(96);
    curve.Paint(columnCanvas);
    EXPECT_EQ(repainted, std::vector<TLocId>{liHeader1});
}

TEST_F(LegendsTest, ValueLegendShowsTheScaleOnTheSecondTitlesRow)
{
    auto &curve = AddItem<TldCurve>(*controller, liBody, {1000, 0, 2500, 10000});
    curve.EntName = QStringLiteral("Gamma");
    curve.MaxVal = 150;
    auto &legend = AddItem<TldLegend>(*controller, liHeader1, {1000, 0, 2500, 1000});
    legend.EntName = curve.EntName;
    legend.Title1 = QStringLiteral("Gamma ray");
    legend.Title2 = QStringLiteral("API");

    Paint(legend);
    const TRect R = legend.GetLocalBounds();
    const int m = 4;  // a twenty-fourth of an inch
    const int row = (R.Height() - 2 * m) / 3;
    const TTextOp *title2 = TextNamed(canvas, QStringLiteral("API"));
    const TTextOp *low = TextNamed(canvas, QStringLiteral("0.0"));
    const TTextOp *high = TextNamed(canvas, QStringLiteral("150.0"));
    ASSERT_TRUE(title2 && low && high);
    EXPECT_EQ(TextNamed(canvas, QStringLiteral("Gamma ray"))->Origin, (TPoint{(R.Left + R.Right) / 2, R.Top + m}));
    EXPECT_EQ(title2->Origin.Y, R.Top + m + row);
    EXPECT_EQ(low->Origin, (TPoint{R.Left + m, R.Top + m + row}));
    EXPECT_EQ(low->Align & TA_HORZMASK, TA_LEFT);
    EXPECT_EQ(high->Origin, (TPoint{R.Right - m, R.Top + m + row}));
    EXPECT_EQ(high->Align & TA_HORZMASK, TA_RIGHT);

    // High to low puts the maximum on the left.
    curve.MinLeft = false;
    Paint(legend);
    EXPECT_EQ(TextNamed(canvas, QStringLiteral("150.0"))->Origin.X, R.Left + m);

    // Without the sample, the two rows take half the inner height each.
    legend.Graphic = false;
    Paint(legend);
    EXPECT_EQ(TextNamed(canvas, QStringLiteral("API"))->Origin.Y, R.Top + m + (R.Height() - 2 * m) / 2);
}

TEST_F(LegendsTest, ValueLegendSamplesFollowTheCurveStyle)
{
    auto &curve = AddItem<TldCurve>(*controller, liBody, {1000, 0, 2500, 10000});
    curve.EntName = QStringLiteral("Gamma");
    curve.ldPen.MakePen(psSolid, clFuchsia, 2, 0);
    auto &legend = AddItem<TldLegend>(*controller, liHeader1, {1000, 0, 2500, 1000});
    legend.EntName = curve.EntName;
    legend.Border = false;

    auto samples = [&](uint8_t style) {
        curve.Style = style;
        Paint(legend);
        return std::pair{canvas.Shapes(TShapeKind::Line).size(), canvas.Shapes(TShapeKind::Rectangle).size()};
    };
    EXPECT_EQ(samples(0), (std::pair<size_t, size_t>{1, 0}));  // a line
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line)[0]->State.Pen.Color, clFuchsia);
    EXPECT_EQ(samples(2), (std::pair<size_t, size_t>{0, 3}));  // symbols at both ends and the middle
    EXPECT_EQ(samples(1), (std::pair<size_t, size_t>{1, 3}));
    EXPECT_EQ(samples(7), (std::pair<size_t, size_t>{0, 0}));

    // Less than two pixels between the inner margins: one symbol.
    legend.Linked = false;
    legend.Location = {1000, 0, 1090, 1000};
    EXPECT_EQ(samples(2).second, 1u);
}

TEST_F(LegendsTest, ACrossPlotLegendShowsTheCurveItIsNamedAfter)
{
    auto &cross = AddItem<TldCrossFill>(*controller, liBody, {1000, 0, 2500, 10000});
    cross.EntName_1 = QStringLiteral("Neutron");
    cross.EntName_2 = QStringLiteral("Density");
    cross.MinVal2 = 1.5;
    cross.MaxVal2 = 2.5;
    auto &legend = AddItem<TldLegend>(*controller, liFooter1, {0, 0, 1000, 1000});
    legend.EntName = QStringLiteral("Density");
    legend.Decimals = 2;
    Paint(legend);
    EXPECT_TRUE(TextNamed(canvas, QStringLiteral("1.5")));  // trailing zeros cut to one
    EXPECT_TRUE(TextNamed(canvas, QStringLiteral("2.5")));
    ASSERT_EQ(canvas.Shapes(TShapeKind::Line).size(), 1u);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line)[0]->State.Pen.Color, clGreen);
    EXPECT_EQ(legend.Location.Left, 1000);  // linked to the plot's extent
}

TEST_F(LegendsTest, ABarGraphLegendShowsABarInTheColumnsFill)
{
    auto &bars = AddItem<TldHistogram>(*controller, liBody, {1000, 0, 2500, 10000});
    bars.EntName = QStringLiteral("Moisture");
    bars.ldBrush = {bsDiagCross, clTeal};
    auto &legend = AddItem<TldLegend>(*controller, liHeader2, {0, 0, 1000, 1000});
    legend.EntName = bars.EntName;
    legend.Border = false;
    Paint(legend);
    const auto rects = canvas.Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0]->State.Brush.Style, bsDiagCross);
    EXPECT_EQ(rects[0]->State.Brush.Color, clTeal);
    EXPECT_EQ(rects[0]->State.BkColor, clWhite);
    EXPECT_EQ(rects[0]->State.Pen.Color, clNavy);

    // A legend naming nothing on the body draws its titles only.
    legend.EntName = QStringLiteral("Nothing");
    legend.Title1 = QStringLiteral("Title");
    Paint(legend);
    EXPECT_EQ(canvas.Texts().size(), 1u);
    EXPECT_TRUE(canvas.Shapes(TShapeKind::Rectangle).empty());
}

TPatLegend Row(const char *caption)
{
    TPatLegend row;
    row.PatRec = MakePatternRec(1, 3.0, clWhite, clBlack, 1);
    row.Caption = QString::fromLatin1(caption);
    return row;
}

// The distinct rows (caption tops) and the number of captions drawn.
std::pair<int, int> RowsAndCaptions(const RecordingCanvas &canvas, const QString &title)
{
    std::vector<int> tops;
    int captions = 0;
    for (const TTextOp *t : canvas.Texts()) {
        if (t->Text == title)
            continue;
        ++captions;
        if (std::find(tops.begin(), tops.end(), t->Origin.Y) == tops.end())
            tops.push_back(t->Origin.Y);
    }
    return {int(tops.size()), captions};
}

TEST_F(LegendsTest, PatternLegendLaysItsEntriesOutInRows)
{
    auto &legend = AddItem<TldPatternLegend>(*controller, liFooter1, {0, 0, 4000, 3000});
    legend.Table = {Row("Sand"), Row("Silt"), Row("Clay"), Row("Gravel"), Row("Peat")};
    legend.Columns = 2;
    Paint(legend);
    EXPECT_EQ(RowsAndCaptions(canvas, legend.Title), (std::pair{3, 5}));
    EXPECT_TRUE(TextNamed(canvas, QStringLiteral("Pattern Legend")));

    legend.Columns = 1;
    Paint(legend);
    EXPECT_EQ(RowsAndCaptions(canvas, legend.Title), (std::pair{5, 5}));

    // Fewer than one entry per row is laid out as one; the file keeps what it said.
    legend.Columns = 0;
    Paint(legend);
    EXPECT_EQ(RowsAndCaptions(canvas, legend.Title), (std::pair{5, 5}));
    EXPECT_EQ(legend.Columns, 0);
    EXPECT_TRUE(Written(legend).contains("<COLUMNS>0</COLUMNS>"));
    legend.Columns = -3;
    Paint(legend);
    EXPECT_EQ(RowsAndCaptions(canvas, legend.Title), (std::pair{5, 5}));

    // Captions stand a column margin right of samples one and a half rows wide.
    const int rh = 24, cm = 10, mL = 10;
    const TRect R = legend.GetLocalBounds();
    EXPECT_EQ(TextNamed(canvas, QStringLiteral("Sand"))->Origin.X, R.Left + mL + rh * 3 / 2 + cm);
}

TEST_F(LegendsTest, AnEmptyTableLegendMeasuresItsMarginsAndShrinksToThem)
{
    auto &legend = AddItem<TldSymbolLegend>(*controller, liHeader1, {1000, 1000, 4000, 3000});
    legend.Title.clear();
    Paint(legend);
    EXPECT_EQ(legend.LegendWidth(), 10);  // the right margin, 100 design units
    EXPECT_EQ(legend.LegendHeight(), 10);
    legend.AutomaticSize();
    EXPECT_EQ(legend.BoundsRect().Width(), 10);
    EXPECT_EQ(legend.BoundsRect().Height(), 10);
}

TEST_F(LegendsTest, ATableLegendMeasuresWhatItDraws)
{
    auto &legend = AddItem<TldSymbolLegend>(*controller, liHeader1, {0, 0, 4000, 3000});
    TSymLegend entry;
    entry.Caption = QStringLiteral("Water strike");
    legend.Table = {entry, entry};
    Paint(legend);
    const TRect R = legend.GetLocalBounds();
    const int captionWidth = canvas.TextWidth(entry.Caption);
    EXPECT_EQ(legend.LegendWidth(), R.Left + 10 + 36 + 10 + captionWidth + 10);
    const int titleHeight = canvas.TextHeight(QStringLiteral("Symbol Legend"));
    EXPECT_EQ(legend.LegendHeight(), R.Top + 10 + titleHeight + 5 + 24 + 5 + 24 + 10);
}

TEST_F(LegendsTest, ReadingALegendAgainReplacesItsTable)
{
    TldPatternLegend legend(nullptr, nullptr, liHeader1);
    legend.Table = {Row("Sand"), Row("Clay")};
    const QByteArray xml = Written(legend);
    const XmlDoc doc = XmlDoc::fromBytes(xml);
    TldPatternLegend target(nullptr, nullptr, liHeader1);
    ASSERT_TRUE(target.LoadFromXML(doc.root().firstChild()));
    ASSERT_TRUE(target.LoadFromXML(doc.root().firstChild()));  // as undo or paste would
    ASSERT_EQ(target.Table.size(), 2u);
    EXPECT_EQ(target.Table[1].Caption, QStringLiteral("Clay"));

    // An undo to a legend with fewer rows leaves just those.
    TldPatternLegend shorter(nullptr, nullptr, liHeader1);
    shorter.Table = {Row("Peat")};
    target.Assign(shorter);
    ASSERT_EQ(target.Table.size(), 1u);
    EXPECT_EQ(target.Table[0].Caption, QStringLiteral("Peat"));
}

TEST_F(LegendsTest, HintsPutTheKindWordBeforeThePlace)
{
    TldBaseList list(true);
    list.Inchs = true;
    auto *legend = new TldLegend(&list, nullptr, liHeader1);
    list.Add(legend);
    legend->Location = {1000, 500, 2000, 1500};
    EXPECT_EQ(legend->BuildHint(), QStringLiteral("Legend[: 1.00, 0.50, 2.00, 1.50]"));
    auto *patterns = new TldPatternLegend(&list, nullptr, liHeader1);
    list.Add(patterns);
    EXPECT_TRUE(patterns->BuildHint().startsWith(QStringLiteral("Pattern Legend[: ")));
    auto *symbols = new TldSymbolLegend(&list, nullptr, liHeader1);
    list.Add(symbols);
    EXPECT_TRUE(symbols->BuildHint().startsWith(QStringLiteral("Symbol Legend[: ")));
}

}  // namespace
