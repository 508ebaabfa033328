// Header, footer and title-page items compiled into their objects: copied
// settings, texts from the data file's entries, and the legends with their
// described columns.

#include "CompileTestSupport.h"

#include "design/ldBarColumns.h"
#include "design/ldCurveColumns.h"
#include "design/ldHeaderObjs.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldLegends.h"
#include "log/LVHeader.h"
#include "log/QDHeader.h"
#include "log/QDHeaderLegend.h"
#include "log/QDHeaderText.h"
#include "log/Worm.h"
#include "resources/hxHtmlUnit.h"

using namespace compiletest;

namespace {

// Fixture for the tests that put items in a design, compile it and compare the resulting log
// objects with the settings they came from. Its two helpers fill the module's data tables, which
// must be in place before a test compiles, because texts and automatic scales are read from them.
// Several tests add the same name in different letter case on the two sides, to pin that names
// match regardless of case.
class HeaderItemsTest : public CompileTest {
protected:
    // An edit-text or edit-note table with one entry, appended to the module.
    void AddEntries(TQDData kind, const QString &name, const QString &text)
    {
        // The list class follows the kind: qdNote gets a TNoteList and every other kind a plain
        // TEditList, with TEditData as the entry in both. Each call builds a table of its own, so
        // two calls give the module two tables to search in turn.
        std::unique_ptr<TEditList> table;
        if (kind == qdNote)
            table = std::make_unique<TNoteList>(QString(), QString(), true);
        else
            table = std::make_unique<TEditList>(QString(), QString(), true);
        table->AddData(std::make_unique<TEditData>(QStringLiteral("G"), name, text, 0));
        // release() gives up the pointer here, so the table must not be deleted or used through
        // this variable afterwards.
        data.Add(table.release());
    }

    // A point table of (depth, value) rows.
    void AddPoints(const QString &name, std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        // Depths and values go in as text through Set, which lets a test include a value that is
        // not a number.
        auto &table = AddTable(name, qdPoint);
        for (const auto &[depth, value] : rows) {
            auto &row = AddRow<TPointData>(table);
            Set(row.Depth, depth);
            Set(row.Value, value);
        }
    }
};

// The design rectangle is empty at (1000, 500), so the compiled size can only come from the text.
// Five glyphs of 10 pixels make 50 pixels, and 50 * 1000 / 96 = 520.8 rounds to 521 thousandths of
// an inch; the height of 20 pixels gives 208.3, hence 208.
TEST_F(HeaderItemsTest, StaticTextKeepsItsAnchorAndMeasuresItsTextAt96PixelsPerInch)
{
    auto &item = AddItem<TldStaticText>(liHeader1, {1000, 500, 1000, 500});
    item.Text = QStringLiteral("Title");
    item.Font.Height = -20;  // glyphs 10 pixels wide on the fixed-metrics canvas
    // Alignment 2 does not move the rectangle: it still runs rightwards from x = 1000, so code
    // that places the text has to apply the alignment itself.
    item.TextAlign = 2;
    item.Angle = 0;
    item.Background = clYellow;
    auto &text = CompileSingle<TQDStaticText>();
    EXPECT_EQ(text.LocID, liHeader1);
    EXPECT_EQ(text.BoundRect(), (TRect{1000, 500, 1000 + 521, 500 + 208}));
    EXPECT_EQ(text.Text, QStringLiteral("Title"));
    EXPECT_EQ(text.TextAlign, 2);
    EXPECT_EQ(text.Font, item.Font);
    // The brush is clear because FillBG was not set, yet the yellow background colour is still
    // carried over. Style and colour are therefore independent.
    EXPECT_EQ(text.BrushStyle(), bsClear);
    EXPECT_EQ(text.BrushColor(), clYellow);
}

// Counterpart of the clear brush above: FillBG alone switches the style to solid.
TEST_F(HeaderItemsTest, StaticTextWithFilledBackgroundHasASolidBrush)
{
    auto &item = AddItem<TldStaticText>(liFooter1);
    item.FillBG = true;
    EXPECT_EQ(CompileSingle<TQDStaticText>().BrushStyle(), bsSolid);
}

TEST_F(HeaderItemsTest, EditTextTakesTheFirstTableThatHoldsItsNameUnescaped)
{
    // A table whose entry has another name comes first, so the search has to go past it rather
    // than stop at the first text table.
    AddEntries(qdText, QStringLiteral("Other"), QStringLiteral("not this"));
    AddEntries(qdText, QStringLiteral("WELL"), QStringLiteral("<x>MW-1</x>"));
    auto &item = AddItem<TldEditText>(liHeader1);
    item.EntName = QStringLiteral("Well");
    item.Text = QStringLiteral("design text");
    auto &text = CompileSingle<TQDEditText>();
    // The data entry wins over the design text, and its angle brackets stay as typed. Only notes
    // have their tags escaped.
    EXPECT_EQ(text.Text, QStringLiteral("<x>MW-1</x>"));
    // A newly built object supplies the expected brush, so the test holds whatever the defaults
    // are and shows that compiling an edit text leaves them untouched.
    const TQDEditText fresh;
    EXPECT_EQ(text.BrushStyle(), fresh.BrushStyle());
    EXPECT_EQ(text.BrushColor(), fresh.BrushColor());
}

TEST_F(HeaderItemsTest, EditTextWithoutADataEntryKeepsTheDesignsText)
{
    // The entry exists under the right name but holds a null text. Finding the name is not enough:
    // without content the design's own text stays.
    AddEntries(qdText, QStringLiteral("Well"), QString());
    auto &item = AddItem<TldEditText>(liHeader1);
    item.EntName = QStringLiteral("Well");
    item.Text = QStringLiteral("design text");
    EXPECT_EQ(CompileSingle<TQDEditText>().Text, QStringLiteral("design text"));
}

TEST_F(HeaderItemsTest, EditNoteEscapesTagsOutsideTheFormattedTextSubset)
{
    const QString entry = QStringLiteral("<b>Dry</b> <script>x</script>");
    AddEntries(qdNote, QStringLiteral("Remarks"), entry);
    auto &item = AddItem<TldEditNote>(liFooter2, {100, 100, 2100, 600});
    item.EntName = QStringLiteral("remarks");
    item.Margins = {10, 20, 30, 40};
    auto &note = CompileSingle<TQDEditNote>();
    // Comparing with EscapeForeignTags ties the note to that function's rules, while the next
    // check pins one concrete result, so a function that returned its input unchanged would still
    // fail here.
    EXPECT_EQ(note.Text, EscapeForeignTags(entry));
    EXPECT_TRUE(note.Text.contains(QStringLiteral("&lt;script&gt;")));
    EXPECT_EQ(note.Margins, (TRect{10, 20, 30, 40}));
    // Unlike a static text, a note keeps the design's rectangle and is not resized to its content.
    EXPECT_EQ(note.BoundRect(), (TRect{100, 100, 2100, 600}));
}

// One item of each plain kind is compiled in a single pass. The log is read by index, so the
// checks rely on objects coming out in the order the items were added.
TEST_F(HeaderItemsTest, PlainItemsCopyTheirSettings)
{
    // The top of 900 is greater than the bottom of 100, and the rectangle must come through
    // without being normalised, since swapping the two would lose the values the design gave.
    auto &line = AddItem<TldLine>(liHeader1, {0, 900, 800, 100});  // rising to the right
    line.TopLeft = false;
    // MakePen takes style, colour and width first, whereas TPen lists colour, width and style. The
    // fourth argument has no counterpart in the TPen compared below.
    line.ldPen.MakePen(psDash, clRed, 3, 1.5);
    auto &rect = AddItem<TldRectangle>(liHeader1, {0, 0, 500, 500});
    rect.FillBG = true;
    rect.Background = clAqua;
    rect.ldPen.MakePen(psDot, clGreen, 2, 0);
    auto &pattern = AddItem<TldPattern>(liHeader2, {0, 0, 500, 500});
    pattern.PatIndex = 7;
    pattern.PatDensity = 2.5;
    pattern.PatLineWidth = 3;
    pattern.Frame = false;
    pattern.Foreground = clNavy;
    auto &symbol = AddItem<TldSymbol>(liHeader2, {0, 0, 500, 500});
    symbol.SymIndex = 12;
    symbol.SymBmp = true;
    symbol.Foreground = clMaroon;
    symbol.Background = clSilver;
    auto &picture = AddItem<TldPicture>(liHeaderR, {0, 0, 500, 500});
    picture.Picture = QImage(4, 2, QImage::Format_RGB32);
    picture.Picture.fill(Qt::blue);
    picture.Stretch = true;
    picture.WHAspectRatio = 2;
    // The result is kept in the fixture's log because the references taken below point at objects
    // inside it.
    log = Compile();
    ASSERT_EQ(log->Count(), 5);

    auto &l = *dynamic_cast<TQDHeaderLine *>(log->Items(0));
    EXPECT_EQ(l.BoundRect(), (TRect{0, 900, 800, 100}));
    EXPECT_FALSE(l.TopLeft);
    EXPECT_EQ(l.Pen(), (TPen{clRed, 3, psDash}));

    auto &r = *dynamic_cast<TQDHeaderRectangle *>(log->Items(1));
    EXPECT_EQ(r.FillType(), TQDFillType::ftStock);
    EXPECT_EQ(r.BrushColor(), clAqua);
    EXPECT_EQ(r.Pen(), (TPen{clGreen, 2, psDot}));

    auto &p = *dynamic_cast<TQDPattern *>(log->Items(2));
    EXPECT_EQ(p.LocID, liHeader2);
    EXPECT_EQ(p.PatIndex, 7);
    EXPECT_DOUBLE_EQ(p.PatDensity, 2.5);
    EXPECT_EQ(p.PatLineWidth, 3);
    EXPECT_FALSE(p.Frame);
    EXPECT_EQ(p.Foreground, clNavy);

    auto &s = *dynamic_cast<TQDHeaderSymbol *>(log->Items(3));
    EXPECT_EQ(s.SymIndex, 12);
    EXPECT_TRUE(s.SymBmp);
    // A symbol has no colour fields of its own in these checks: the foreground becomes the pen
    // colour and the background the brush colour.
    EXPECT_EQ(s.Pen().Color, clMaroon);
    EXPECT_EQ(s.BrushColor(), clSilver);

    auto &pic = *dynamic_cast<TQDPicture *>(log->Items(4));
    EXPECT_EQ(pic.Picture, picture.Picture);
    EXPECT_TRUE(pic.Stretch);
    EXPECT_DOUBLE_EQ(pic.WHAspectRatio, 2);
}

TEST_F(HeaderItemsTest, RectangleWithoutFillIsNotFilled)
{
    AddItem<TldRectangle>(liHeader1).FillBG = false;
    EXPECT_EQ(CompileSingle<TQDHeaderRectangle>().FillType(), TQDFillType::ftNone);
}

TEST_F(HeaderItemsTest, PatternLegendKeepsItsRowsInOrder)
{
    auto &item = AddItem<TldPatternLegend>(liFooter1, {0, 0, 3000, 2000});
    for (int i = 1; i <= 3; ++i) {
        TPatLegend row;
        // Only the middle row gets a border, and the numbers run 10, 20, 30, so rows that were
        // swapped or shared their settings would show up.
        row.Border = i == 2;
        row.PatRec.Number = i * 10;
        row.Caption = QStringLiteral("Row %1").arg(i);
        item.Table.push_back(row);
    }
    item.Title = QStringLiteral("Legend");
    item.Columns = 2;
    item.Foreground = clRed;
    item.FillBG = true;
    auto &legend = CompileSingle<TQDPatternLegend>();
    ASSERT_EQ(legend.Table.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(legend.Table[size_t(i)].Caption, item.Table[size_t(i)].Caption);
        EXPECT_EQ(legend.Table[size_t(i)].PatRec.Number, (i + 1) * 10);
    }
    EXPECT_TRUE(legend.Table[1].Border);
    EXPECT_EQ(legend.Title, QStringLiteral("Legend"));
    EXPECT_EQ(legend.Columns, 2);
    // The legend item gives only a foreground colour; the pen made from it is solid and one unit
    // wide.
    EXPECT_EQ(legend.Pen(), (TPen{clRed, 1, psSolid}));
    EXPECT_EQ(legend.FillType(), TQDFillType::ftStock);
}

TEST_F(HeaderItemsTest, SymbolLegendKeepsItsRows)
{
    auto &item = AddItem<TldSymbolLegend>(liFooter1, {0, 0, 3000, 2000});
    TSymLegend row;
    row.Caption = QStringLiteral("Spring");
    // The same row twice must give two rows, so duplicates are not merged.
    item.Table = {row, row};
    EXPECT_EQ(CompileSingle<TQDSymbolLegend>().Table.size(), 2u);
}

// --- the curve and bar-graph legend -----------------------------------------------------------

TEST_F(HeaderItemsTest, LegendDescribesTheFirstCurveOfItsNameWithItsAutomaticScale)
{
    // The third value is not a number and must not disturb the automatic scale. The values 35 and
    // 72 are expected to give a scale from 20 to 100, wider than the data itself.
    AddPoints(QStringLiteral("GR"), {{"1", "35"}, {"2", "72"}, {"3", "text"}});
    AddItem<TldLegend>(liHeader1).EntName = QStringLiteral("gr");
    auto &curve = AddItem<TldCurve>();
    curve.EntName = QStringLiteral("GR");
    curve.ScaleStyle = ssAutomatic;
    curve.Style = 3;
    curve.ldPen.MakePen(psDash, clRed, 2, 0);
    curve.Symbol_num = 4;
    curve.Symbol_color = clLime;
    curve.Symbol_size = 6;
    curve.MinColor = clNavy;
    curve.MaxColor = clMaroon;
    curve.MinLeft = false;
    // This bar graph has the same name but comes after the curve, so the legend must still
    // describe the curve. Reversing the two additions would change what is tested.
    auto &histogram = AddItem<TldHistogram>();
    histogram.EntName = QStringLiteral("GR");
    log = Compile();
    auto &legend = *dynamic_cast<TQDLegend *>(log->Items(0));
    EXPECT_EQ(legend.PType, ldCurve);
    EXPECT_DOUBLE_EQ(legend.min, 20);
    EXPECT_DOUBLE_EQ(legend.max, 100);
    EXPECT_EQ(legend.Style, 3);
    EXPECT_EQ(legend.Pen(), (TPen{clRed, 2, psDash}));
    EXPECT_EQ(legend.Symbol, TCurveSymbol(4));
    EXPECT_EQ(legend.SymbolColor, clLime);
    EXPECT_EQ(legend.SymbolSize, 6);
    EXPECT_EQ(legend.MinColor, clNavy);
    EXPECT_EQ(legend.MaxColor, clMaroon);
    EXPECT_FALSE(legend.MinLeft);
}

// A cross plot holds two curves, and the legend's name matches the second. Scale, direction and
// pen must then come from the fields numbered 2, not from those of RHOB.
TEST_F(HeaderItemsTest, LegendOfTheSecondCurveOfACrossPlot)
{
    AddItem<TldLegend>(liHeader1).EntName = QStringLiteral("NPHI");
    auto &cross = AddItem<TldCrossFill>();
    cross.EntName_1 = QStringLiteral("RHOB");
    cross.EntName_2 = QStringLiteral("NPHI");
    // The minimum is larger than the maximum, a reversed scale, and the two must reach the legend
    // in this order without being sorted.
    cross.MinVal2 = 0.45;
    cross.MaxVal2 = -0.15;
    cross.MinLeft2 = false;
    cross.ldPen_2.MakePen(psDot, clBlue, 2, 0);
    log = Compile();
    auto &legend = *dynamic_cast<TQDLegend *>(log->Items(0));
    EXPECT_EQ(legend.PType, ldCrossFill);
    EXPECT_EQ(legend.Style, 0);
    EXPECT_DOUBLE_EQ(legend.min, 0.45);
    EXPECT_DOUBLE_EQ(legend.max, -0.15);
    EXPECT_FALSE(legend.MinLeft);
    EXPECT_EQ(legend.Pen(), (TPen{clBlue, 2, psDot}));
}

// The cross plot is met first but neither of its names is GR, so the search has to carry on to the
// curve behind it.
TEST_F(HeaderItemsTest, ACrossPlotOfOtherCurvesLeavesTheLegendAlone)
{
    AddItem<TldLegend>(liHeader1).EntName = QStringLiteral("GR");
    auto &cross = AddItem<TldCrossFill>();
    cross.EntName_1 = QStringLiteral("RHOB");
    cross.EntName_2 = QStringLiteral("NPHI");
    auto &curve = AddItem<TldCurve>();
    curve.EntName = QStringLiteral("GR");
    curve.Style = 2;
    log = Compile();
    auto &legend = *dynamic_cast<TQDLegend *>(log->Items(0));
    EXPECT_EQ(legend.PType, ldCurve);
    EXPECT_EQ(legend.Style, 2);
}

TEST_F(HeaderItemsTest, LegendWithoutItsColumnKeepsItsOwnValues)
{
    auto &item = AddItem<TldLegend>(liHeader1);
    item.EntName = QStringLiteral("GR");
    item.Title1 = QStringLiteral("Gamma");
    auto &cross = AddItem<TldCrossFill>();
    cross.EntName_1 = QStringLiteral("RHOB");
    log = Compile();
    auto &legend = *dynamic_cast<TQDLegend *>(log->Items(0));
    // With no column of its name, the legend's described values must equal those of a newly built
    // one, while Title1 still comes from the design item.
    const TQDLegend fresh;
    EXPECT_EQ(legend.PType, fresh.PType);
    EXPECT_EQ(legend.Style, fresh.Style);
    EXPECT_EQ(legend.min, fresh.min);
    EXPECT_EQ(legend.max, fresh.max);
    EXPECT_EQ(legend.Pen(), fresh.Pen());
    EXPECT_EQ(legend.Title1, QStringLiteral("Gamma"));
}

TEST_F(HeaderItemsTest, BarGraphLegendOfEqualValuesScalesFromZero)
{
    auto &table = AddTable("Moisture", qdInterval);
    for (const char *top : {"0", "5"}) {
        auto &row = AddRow<TIntervalData>(table);
        Set(row.Top, top);
        Set(row.Base, "4");
        // Both values are 5, which gives a range of no width. The expected scale runs from 0 to 10
        // instead, so that bars can still be drawn in proportion.
        Set(row.Value, "5");
    }
    AddItem<TldLegend>(liHeader1).EntName = QStringLiteral("Moisture");
    auto &histogram = AddItem<TldHistogram>();
    histogram.EntName = QStringLiteral("Moisture");
    histogram.ScaleStyle = ssAutomatic;
    histogram.ldBrush = {bsBDiagonal, clOlive};
    histogram.ValueColor = true;
    log = Compile();
    auto &legend = *dynamic_cast<TQDLegend *>(log->Items(0));
    EXPECT_EQ(legend.PType, ldHistogram);
    EXPECT_DOUBLE_EQ(legend.min, 0);
    EXPECT_DOUBLE_EQ(legend.max, 10);
    EXPECT_EQ(legend.BarBrushStyle, bsBDiagonal);
    EXPECT_EQ(legend.BarBrushColor, clOlive);
    EXPECT_TRUE(legend.ValColor);
}

// With TrueDepth the legend's range comes from elevations along the surveyed path, not from the
// table's values. The test builds the same path itself and rounds its extremes outwards to
// multiples of Rounding.
TEST_F(HeaderItemsTest, LegendOfATrueDepthCurveSpansTheRoundedElevations)
{
    auto &survey = AddTable("Dev", qdOrientation);
    for (const auto &[depth, azimuth, dip] : {std::tuple{"0", "10", "-90"}, {"40", "10", "-60"}}) {
        auto &row = AddRow<TOrientationData>(survey);
        Set(row.Depth, depth);
        Set(row.Azimuth, azimuth);
        Set(row.Dip, dip);
    }
    data.Elevation = 103;
    DNA().EndDepth = 80;
    AddItem<TldLegend>(liHeader1).EntName = QStringLiteral("Dev");
    auto &curve = AddItem<TldCurve>();
    curve.EntName = QStringLiteral("Dev");
    curve.TrueDepth = true;
    curve.Rounding = 10;
    log = Compile();
    auto &legend = *dynamic_cast<TQDLegend *>(log->Items(0));

    // The end depth, elevation and first azimuth repeat the inputs set above, and must be changed
    // together with them. A dip of -90 points straight down, which matches the origin's
    // inclination of 0.
    TWorm path(1.0, 80);
    TWormRec origin;
    origin.z = 103;
    origin.Azimuth = 10;
    origin.Inclination = 0;
    path.SetOrigin(origin);
    path.Add_Survey_Point(0, 10, -90);
    path.Add_Survey_Point(40, 10, -60);
    path.BuildWorm();
    ASSERT_GT(path.WormCount(), 1);
    // The extremes start far outside any elevation, so the first record replaces both. The
    // assertion above makes sure there are records to do so.
    double low = 1e300, high = -1e300;
    for (int i = 0; i < path.WormCount(); ++i) {
        low = std::min(low, path.GetWormRec(i).z);
        high = std::max(high, path.GetWormRec(i).z);
    }
    // The low end is rounded down and the high end up, so the whole path stays inside the scale;
    // with a step of 10, a high of 103 would become 110.
    EXPECT_DOUBLE_EQ(legend.min, std::floor(low / 10) * 10);
    EXPECT_DOUBLE_EQ(legend.max, std::ceil(high / 10) * 10);
    EXPECT_LT(legend.min, legend.max);
}

}  // namespace
