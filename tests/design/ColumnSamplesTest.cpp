// The design samples of the columns on the recording canvas, with the
// numbers the samples are made of: line and symbol counts, bar lengths, the
// scale bar's ticks and labels, the places of texts and boxes.

#include "ColumnTestSupport.h"

#include "design/ldStockPatterns.h"
#include "resources/DrawingTools.h"

#include "../shell/LocalFormatScope.h"

#include <cmath>

namespace {

// The drawing rectangle of a body column 150 pixels wide in its own control.
constexpr TRect kR{5, 5, 155, 195};

// Draws default-built or slightly altered column items on a canvas that records operations instead
// of painting, then compares the recorded shapes, texts and pen or brush states with worked-out
// numbers. A test sets fields, calls Draw with a rectangle and reads the records back by kind. The
// canvas is shared within a test, so it has to be cleared between drawings or the counts add up.
// Near the end, items are also loaded from XML, drawn and written again, to show that unusable
// values survive both steps.
class ColumnSamplesTest : public ColumnTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it sets up what the items rely on, such as the
        // registered column classes and the pattern library. The format scope comes last and is
        // the first thing released in TearDown.
        ColumnTest::SetUp();
        format = std::make_unique<LocalFormatScope>(TFormatSettings::Invariant());
    }
    void TearDown() override
    {
        // Released by hand before the base TearDown, so the two are undone in the reverse order of
        // SetUp. Left to the destructor, the scope would outlive the base fixture's cleanup.
        format.reset();
        ColumnTest::TearDown();
    }

    // Held by pointer because the scope must start in SetUp and end in TearDown, not with the
    // fixture object. The invariant settings give the expected labels their decimal point, as in
    // "87.5", whatever the machine's locale.
    std::unique_ptr<LocalFormatScope> format;
    // At 96 pixels per inch a sixteenth of an inch is 6 pixels, a quarter inch is 24, and 0.05
    // inch is 4.8, rounded to 5. The offsets expected in the tests follow from this number.
    RecordingCanvas canvas{96};
};

// Copies the boxes out of the records in drawing order, so the result stays usable after the
// canvas is cleared. The order matters to callers, which tell the frame from the sample's own
// shapes by its index.
std::vector<TRect> Boxes(const RecordingCanvas &canvas, TShapeKind kind)
{
    std::vector<TRect> boxes;
    for (const TCanvasRecord *r : canvas.Shapes(kind))
        boxes.push_back(r->As<TShapeOp>()->Box());
    return boxes;
}

// Keeps drawing order, so a comparison with a whole list checks the number, the wording and the
// sequence of the texts at once.
QStringList TextsOf(const RecordingCanvas &canvas)
{
    QStringList texts;
    for (const TTextOp *t : canvas.Texts())
        texts << t->Text;
    return texts;
}

// Counts shapes by kind for each style. The frame adds one rectangle to every row, so 12
// rectangles mean 11 symbols and the frame. Style 3 doubles the 11 lines of style 0 to 22, because
// each step takes two segments.
TEST_F(ColumnSamplesTest, CurveStylesDrawTheirLinesAndSymbols)
{
    const struct {
        uint8_t style;
        size_t lines;
        size_t rectangles;  // symbols (solid squares) and the frame
        size_t polygons;    // the fill
    } cases[] = {
        {0, 11, 1, 0},   // line
        {1, 11, 12, 0},  // line and symbols at points 0 to 10
        {2, 0, 12, 0},   // symbols only
        {3, 22, 1, 0},   // eleven steps, two segments each
        {4, 11, 1, 1},   // filled
        {5, 11, 12, 1},  // filled and symbols
        {6, 0, 1, 0},    // unknown: frame only
    };
    for (const auto &c : cases) {
        // The trace adds the style number to a failure message; without it the seven cases would
        // fail with the same text. The cast keeps the uint8_t from being printed as a character.
        SCOPED_TRACE(int(c.style));
        TldCurve curve(nullptr, nullptr, liBody);
        curve.Style = c.style;
        canvas.Clear();
        curve.Draw(canvas, kR);
        EXPECT_EQ(canvas.Shapes(TShapeKind::Line).size(), c.lines);
        EXPECT_EQ(canvas.Shapes(TShapeKind::Rectangle).size(), c.rectangles);
        EXPECT_EQ(canvas.Shapes(TShapeKind::Polygon).size(), c.polygons);
    }
}

TEST_F(ColumnSamplesTest, CurveSymbolsOfSizeTwoAndFourAreAlike)
{
    for (uint8_t size : {2, 4}) {
        TldCurve curve(nullptr, nullptr, liBody);
        curve.Style = 2;
        curve.Symbol_size = size;
        // Without the frame the rectangles on the canvas are just the symbols, so the count is 11
        // and index 0 is the first symbol.
        curve.Border = false;
        canvas.Clear();
        curve.Draw(canvas, kR);
        const std::vector<TRect> symbols = Boxes(canvas, TShapeKind::Rectangle);
        ASSERT_EQ(symbols.size(), 11u);
        EXPECT_EQ(symbols[0].Width(), 4) << int(size);
        EXPECT_EQ(canvas.Shapes(TShapeKind::Rectangle)[0]->State.Brush.Color, clBlue);
    }
    // An index that names no symbol draws none.
    TldCurve curve(nullptr, nullptr, liBody);
    curve.Style = 2;
    curve.Symbol_num = 200;
    curve.Border = false;
    canvas.Clear();
    curve.Draw(canvas, kR);
    EXPECT_TRUE(canvas.Records().empty());
}

// Checks the fill through region operations and the outlines through lines. The first line is blue
// and the last green, so curve 1 is drawn before curve 2.
TEST_F(ColumnSamplesTest, ANewCrossPlotFillsOnlyTheOverlapInRed)
{
    TldCrossFill cross(nullptr, nullptr, liBody);
    cross.Draw(canvas, kR);
    std::vector<const TCanvasRecord *> regions;
    for (const TCanvasRecord &r : canvas.Records()) {
        if (r.As<TRegionOp>())
            regions.push_back(&r);
    }
    ASSERT_EQ(regions.size(), 1u);  // both curve brushes are clear
    EXPECT_EQ(regions[0]->State.Brush.Color, clRed);
    EXPECT_FALSE(regions[0]->As<TRegionOp>()->Region.isEmpty());

    const auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines.front()->State.Pen.Color, clBlue);
    EXPECT_EQ(lines.back()->State.Pen.Color, clGreen);
    // Comparing the whole list proves both that the frame is there and that no other rectangle was
    // drawn.
    EXPECT_EQ(Boxes(canvas, TShapeKind::Rectangle), std::vector<TRect>{kR});

    // The outline of curve 2 runs from the right edge, 3 tenths in.
    const auto poly2 = cross.SamplePolygon(2, kR);
    EXPECT_EQ(poly2[0], (TPoint{kR.Right, kR.Top}));
    EXPECT_EQ(poly2[1], (TPoint{kR.Right - 45, kR.Top}));
    EXPECT_EQ(poly2[11], (TPoint{kR.Right - 45, kR.Bottom}));
}

// The 190 pixels of height are divided by 8 bars in whole pixels, giving a pitch of 23. The eighth
// bar starts at 5 + 7 x 23 = 166 and runs to 195, so it takes up the 6 pixels left over by the
// division.
TEST_F(ColumnSamplesTest, BarGraphDrawsEightBarsFromTheLeftEdge)
{
    TldHistogram bars(nullptr, nullptr, liBody);
    bars.Draw(canvas, kR);
    const std::vector<TRect> boxes = Boxes(canvas, TShapeKind::Rectangle);
    ASSERT_EQ(boxes.size(), 9u);  // the frame, then the bars
    EXPECT_EQ(boxes[0], kR);
    // Lengths in whole pixels, with fractions cut off: the last two bars stand for 87.5 and 62.5,
    // the values the text column below writes out, and come out as 87 and 62.
    const int lengths[] = {25, 50, 75, 100, 125, 150, 87, 62};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(boxes[size_t(i) + 1].Left, kR.Left);
        EXPECT_EQ(boxes[size_t(i) + 1].Width(), lengths[i]) << i;
        EXPECT_EQ(boxes[size_t(i) + 1].Top, kR.Top + 23 * i);
    }
    EXPECT_EQ(boxes[8].Bottom, kR.Bottom);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Rectangle)[1]->State.Brush.Color, clNavy);
}

// The texts stand on the same 23-pixel pitch as the bars, so a value column lines up with a bar
// column of the same height.
TEST_F(ColumnSamplesTest, BarGraphValuesWriteEightNumbersASixteenthOfAnInchIn)
{
    TldHistText values(nullptr, nullptr, liBody);
    values.Draw(canvas, kR);
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 8u);
    EXPECT_EQ(TextsOf(canvas), (QStringList{"25.0", "50.0", "75.0", "100.0", "125.0", "150.0", "87.5", "62.5"}));
    EXPECT_EQ(texts[0]->Origin, (TPoint{kR.Left + 6, kR.Top}));
    EXPECT_EQ(texts[1]->Origin.Y, kR.Top + 23);
    // The mask takes the horizontal part out of the alignment flags, so the check doesn't depend
    // on the vertical flags that share the value.
    EXPECT_EQ(texts[0]->Align & TA_HORZMASK, TA_LEFT);
    const TCanvasRecord *first = nullptr;
    // Text operations don't carry the background state themselves, so the loop looks for the whole
    // record. It keeps the first match and ignores later ones.
    for (const TCanvasRecord &r : canvas.Records())
        if (r.As<TTextOp>() && !first)
            first = &r;
    EXPECT_EQ(first->State.BkMode, bkOpaque);
    EXPECT_EQ(first->State.BkColor, clWhite);

    values.Align = TA_RIGHT;
    values.Decimals = -3;  // unusable: drawn without decimals
    canvas.Clear();
    values.Draw(canvas, kR);
    // With right alignment the origin is the anchor at the right end of the text, so it's the
    // margin alone, 155 - 6 = 149, without the text's width.
    EXPECT_EQ(canvas.Texts()[0]->Origin.X, kR.Right - 6);
    EXPECT_EQ(canvas.Texts()[0]->Text, QStringLiteral("25"));
}

// Three stripes of 150 / 3 = 50 pixels share edges at 55 and 105. They are drawn before the frame,
// which is why the frame is expected at index 3, with a clear brush that leaves the stripes
// visible.
TEST_F(ColumnSamplesTest, PatternPercentagesShowThreeStockPatternStripesAndItsFrame)
{
    TldPatternPercent column(nullptr, nullptr, liBody);
    column.Draw(canvas, kR);
    const auto rectangles = canvas.Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(rectangles.size(), 4u);
    const TStockPattern patterns[] = {spLimestone, spSand, spGranite};
    const TColor backgrounds[] = {clAqua, clYellow, clGreen};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rectangles[size_t(i)]->State.Brush.Bitmap, StockPattern(patterns[i]));
        EXPECT_EQ(rectangles[size_t(i)]->State.BkColor, backgrounds[i]);
        EXPECT_EQ(rectangles[size_t(i)]->State.BkMode, bkOpaque);
    }
    EXPECT_EQ(rectangles[1]->As<TShapeOp>()->Box(), (TRect{55, 5, 105, 195}));
    EXPECT_EQ(rectangles[2]->As<TShapeOp>()->Box(), (TRect{105, 5, 155, 195}));
    EXPECT_EQ(rectangles[3]->As<TShapeOp>()->Box(), kR);  // the frame, on any canvas
    EXPECT_EQ(rectangles[3]->State.Brush.Style, bsClear);
}

// The rectangle is 60 wide and 190 high, with its centre at (30, 95). The radius is a sixth of the
// smaller side, 60 / 6 = 10, which gives the box from 20 to 40 and from 85 to 105. The cross line
// starts 15 pixels out, at (15, 80).
TEST_F(ColumnSamplesTest, SymbolColumnCircleFollowsTheSmallerSide)
{
    TldSymbolColumn column(nullptr, nullptr, liBody);
    const TRect narrow{0, 0, 60, 190};
    column.Draw(canvas, narrow);
    EXPECT_EQ(Boxes(canvas, TShapeKind::Ellipse), std::vector<TRect>{(TRect{20, 85, 40, 105})});
    const auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points[0], (TPoint{15, 80}));  // 1.5 radii from the centre
}

TEST_F(ColumnSamplesTest, TextColumnsPlaceTheirSampleTexts)
{
    TldTextColumn text(nullptr, nullptr, liBody);
    text.Alignment = 0;
    text.Draw(canvas, kR);
    ASSERT_FALSE(canvas.Texts().empty());
    EXPECT_EQ(canvas.Texts()[0]->Text, QStringLiteral("Text Column"));
    EXPECT_EQ(canvas.Texts()[0]->Origin, (TPoint{kR.Left + 5, kR.Top + 24}));  // 0.05 inch in, a quarter inch down

    // In a column narrower than the sample, its words go on lines of their own.
    canvas.Clear();
    // Leaves 12 pixels beyond the width of "Column", which is too little for "Text Column" on one
    // line but enough for the longer word with its margins. Measuring on the canvas keeps this
    // true whatever the font's metrics.
    const int oneWord = canvas.TextWidth(QStringLiteral("Column")) + 12;
    text.Draw(canvas, TRect{kR.Left, kR.Top, kR.Left + oneWord, kR.Bottom});
    QStringList lines;
    for (const TTextOp *line : canvas.Texts())
        lines << line->Text;
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Text"), QStringLiteral("Column")}));

    // An interval text of margin 1/16 inch draws its box 6 pixels inside each side.
    canvas.Clear();
    TldIntervalText interval(nullptr, nullptr, liBody);
    interval.HAlign = 0;
    interval.VAlign = 0;
    interval.Draw(canvas, kR);
    // Both alignments are 0, so the text starts at the top left of its interval. The interval is
    // the middle third of the column: 190 / 3 is 63 in whole pixels, so it begins at 5 + 63 = 68.
    EXPECT_EQ(canvas.Texts()[0]->Origin, (TPoint{kR.Left + 6, kR.Top + 63}));
    EXPECT_EQ(Boxes(canvas, TShapeKind::Rectangle), (std::vector<TRect>{{kR.Left, 68, kR.Right, 131}, kR}));

    canvas.Clear();
    interval.AutoOffset = true;
    interval.Draw(canvas, kR);
    ASSERT_EQ(canvas.Shapes(TShapeKind::Polyline).size(), 1u);
    // The offset case is recognised by its polyline of nine points; the plain interval box above
    // is a rectangle.
    EXPECT_EQ(canvas.Shapes(TShapeKind::Polyline)[0]->As<TShapeOp>()->Points.size(), 9u);
}

TEST_F(ColumnSamplesTest, VerticalTextArrowsAreHeadsOrBarsAsWideAsTheText)
{
    TldVerticalText vertical(nullptr, nullptr, liBody);
    vertical.FillBG = true;  // the file never holds it; the sample still fills white without it
    vertical.Draw(canvas, kR);
    const auto fills = canvas.Shapes(TShapeKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->State.Brush.Color, clYellow);
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text, QStringLiteral("Vertical Text Col."));
    const TCanvasRecord *textRecord = nullptr;
    for (const TCanvasRecord &r : canvas.Records())
        if (r.As<TTextOp>())
            textRecord = &r;
    // Escapement counts tenths of a degree counterclockwise, so -900 turns the text a quarter turn
    // clockwise and it reads from top to bottom.
    EXPECT_EQ(textRecord->State.Font.Escapement, -900);

    // Draws a fresh item with the given arrow style and returns the points of the second line,
    // which is one half of an arrow end. The points are returned by value, so earlier results stay
    // valid when the next call clears the canvas.
    auto headEnd = [&](TArrowStyle style) {
        TldVerticalText v(nullptr, nullptr, liBody);
        v.ArrowStyle = style;
        v.Border = false;
        canvas.Clear();
        v.Draw(canvas, kR);
        return canvas.Shapes(TShapeKind::Line)[1]->As<TShapeOp>()->Points;
    };
    const std::vector<TPoint> arrow = headEnd(asArrow);
    const std::vector<TPoint> bar = headEnd(asBar);
    EXPECT_EQ(arrow[0], bar[0]);
    EXPECT_EQ(bar[1].Y, bar[0].Y);                            // flat
    EXPECT_EQ(arrow[1].X, bar[1].X);                          // as wide
    // Equal rise and run: the arrow's side goes as far down as it goes out, which is a slope of 45
    // degrees.
    EXPECT_EQ(arrow[1].Y - arrow[0].Y, bar[0].X - bar[1].X);  // slanted by the same amount
    // asNoMargin has to give the same end as asBar, point for point, not just the same shape.
    EXPECT_EQ(headEnd(asNoMargin), bar);

    canvas.Clear();
    vertical.FillBG = false;
    vertical.Draw(canvas, kR);
    EXPECT_EQ(canvas.Shapes(TShapeKind::FillRect)[0]->State.Brush.Color, clWhite);
}

// The first half checks the plain fill, a patterned rectangle followed by the frame. With Profile
// set, the fill turns into one polygon whose outline must begin and end on the edge it fills
// towards.
TEST_F(ColumnSamplesTest, LithologyFillsWithLimestoneAndClosesItsProfileOnTheFillEdge)
{
    TldLithology lith(nullptr, nullptr, liBody);
    lith.Draw(canvas, kR);
    const auto rects = canvas.Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->State.Brush.Bitmap, StockPattern(spLimestone));
    EXPECT_EQ(rects[0]->State.BkColor, clYellow);

    lith.Profile = true;
    for (bool leftToRight : {true, false}) {
        lith.ProfileLeft2Right = leftToRight;
        canvas.Clear();
        lith.Draw(canvas, kR);
        const auto polygons = canvas.Shapes(TShapeKind::Polygon);
        ASSERT_EQ(polygons.size(), 1u);
        const std::vector<TPoint> &points = polygons[0]->As<TShapeOp>()->Points;
        // Both ends of the outline are checked because the polygon is closed by joining its last
        // point to its first. With both on the same edge, the closing side runs straight along it:
        // x = 155 from left to right, x = 5 the other way.
        EXPECT_EQ(points.front().X, leftToRight ? kR.Right : kR.Left);
        EXPECT_EQ(points.back().X, leftToRight ? kR.Right : kR.Left);
    }
}

TEST_F(ColumnSamplesTest, DescriptionSampleFollowsItsFormatting)
{
    // Each row changes a new item and gives the exact text expected, separators included. A lone
    // base depth is written without brackets or a space, as in "100Keyword", while top and base
    // together with PlotParens give the bracketed pair.
    const struct {
        std::function<void(TldDescription &)> set;
        const char *text;
    } cases[] = {
        {[](TldDescription &) {}, "Keyword: Description"},
        {[](TldDescription &d) { d.PlotKeyword = d.PlotKeywordColon = d.PlotDescription = false; }, "Description"},
        {[](TldDescription &d) {
             d.IntTop = d.IntBase = d.PlotParens = true;
             d.IntDecimals = 2;
         },
         "(0.00, 100.00)Keyword: Description"},
        {[](TldDescription &d) { d.IntBase = true; }, "100Keyword: Description"},
        {[](TldDescription &d) { d.Thickness = d.UseThickPrefix = true; }, " : 100Keyword: Description"},
        {[](TldDescription &d) { d.Thickness = d.NewLine = true; }, " 100\r\nKeyword: Description"},
    };
    for (const auto &c : cases) {
        TldDescription description(nullptr, nullptr, liBody);
        c.set(description);
        EXPECT_EQ(description.SampleText(), QString::fromLatin1(c.text));
    }

    // Measured, then placed by the alignment, a sixteenth of an inch inside.
    const TRect wide{5, 5, 405, 195};
    // A rectangle 400 pixels wide leaves room for the text on one line, so exactly one text is
    // expected.
    TldDescription description(nullptr, nullptr, liBody);
    description.Draw(canvas, wide);
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0]->Text, QStringLiteral("Keyword: Description"));
    EXPECT_EQ(canvas.Texts()[0]->Origin, (TPoint{wide.Left + 6, wide.Top + 6}));
    const int textWidth = canvas.TextWidth(QStringLiteral("Keyword: Description"));
    description.Alignment = DT_RIGHT;
    canvas.Clear();
    description.Draw(canvas, wide);
    // Here the origin stays at the left end of the text even when it is aligned right, so the
    // measured width is taken off as well as the 6-pixel margin. The value column above anchors
    // its right-aligned text at the right end instead.
    EXPECT_EQ(canvas.Texts()[0]->Origin.X, wide.Right - 6 - textWidth);
}

TEST_F(ColumnSamplesTest, FillBarDrawsItsMiddleThird)
{
    TldFillColumn fill(nullptr, nullptr, liBody);
    fill.Draw(canvas, kR);
    const auto rects = canvas.Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    // The same middle third as the interval text: 190 / 3 = 63 and 190 x 2 / 3 = 126 in whole
    // pixels, so the bar runs from 5 + 63 = 68 to 5 + 126 = 131.
    EXPECT_EQ(rects[0]->As<TShapeOp>()->Box(), (TRect{kR.Left, 68, kR.Right, 131}));
    EXPECT_EQ(rects[0]->State.Brush.Color, clMaroon);
    EXPECT_EQ(rects[0]->State.Pen.Color, clBlack);
}

TEST_F(ColumnSamplesTest, PictureColumnPlacesItsPlaceholder)
{
    TldRasterColumn raster(nullptr, nullptr, liBody);
    raster.ClipWidth = false;
    raster.Draw(canvas, kR);
    std::vector<TImageOp> images;
    for (const TCanvasRecord &r : canvas.Records())
        if (const TImageOp *image = r.As<TImageOp>())
            images.push_back(*image);
    ASSERT_EQ(images.size(), 1u);
    // A square as wide as the column, a quarter inch below its top.
    EXPECT_EQ(images[0].Dest, (TRect{kR.Left, kR.Top + 24, kR.Right, kR.Top + 24 + 150}));
    EXPECT_EQ(Boxes(canvas, TShapeKind::Rectangle), (std::vector<TRect>{images[0].Dest, kR}));

    canvas.Clear();
    // Left and right are both 10, so the column has no width. Nothing may be drawn then, not even
    // the frame.
    raster.Draw(canvas, {10, 10, 10, 100});
    EXPECT_TRUE(canvas.Records().empty());
}

TEST_F(ColumnSamplesTest, WellColumnSplitsForCaptionsOnlyWhenAsked)
{
    TldWellColumn well(nullptr, nullptr, liBody);
    well.Draw(canvas, kR);
    EXPECT_TRUE(canvas.Texts().empty());
    // Without captions the right annulus stands at the column's right edge: c = 37, q = 9.
    auto rects = Boxes(canvas, TShapeKind::Rectangle);
    ASSERT_EQ(rects.size(), 5u);
    // Worked out, the box runs from 155 - 9 - 37 = 109 to 155 - 9 = 146, starts 9 pixels below the
    // top at 14, and ends at 100, halfway down the column.
    EXPECT_EQ(rects[1], (TRect{kR.Right - 9 - 37, kR.Top + 9, kR.Right - 9, 100}));

    well.PlotText = true;
    well.Split = 100;
    canvas.Clear();
    well.Draw(canvas, kR);
    EXPECT_EQ(TextsOf(canvas), (QStringList{"Surface Casing", "Bore Hole"}));
    // A split of 100 percent gives the well the full width even with captions on, so the box must
    // match the one drawn without them. The earlier list is a copy and has survived the clearing.
    EXPECT_EQ(Boxes(canvas, TShapeKind::Rectangle)[1], rects[1]);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Polygon).size(), 2u);  // the arrow heads

    well.Split = 60;
    canvas.Clear();
    well.Draw(canvas, kR);
    // 60 percent of 150 pixels leaves the well 90. The gap shrinks with it from 9 to 5, so the
    // right side of the box lies at 5 + 90 - 5 = 90.
    EXPECT_EQ(Boxes(canvas, TShapeKind::Rectangle)[1].Right, kR.Left + 90 - 5);
}

TEST_F(ColumnSamplesTest, TadpolesTakeTheDataColoursAndTheirSize)
{
    TldTadpole tadpole(nullptr, nullptr, liBody);
    tadpole.ValueColor = true;
    tadpole.Draw(canvas, kR);
    const auto circles = canvas.Shapes(TShapeKind::Ellipse);
    ASSERT_EQ(circles.size(), 9u);
    const TColor colours[] = {clRed, clLime, clGreen, clOlive, clTeal, clBlue, clNavy, clFuchsia, clPurple};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(circles[i]->State.Brush.Color, colours[i]) << i;

    tadpole.ValueColor = false;
    // 0.01 inch is just under one pixel at 96 pixels per inch, so this size tests the lower limit:
    // a radius of 1, hence a circle 2 pixels wide.
    tadpole.Size = 0.01;
    canvas.Clear();
    tadpole.Draw(canvas, kR);
    const TRect circle = canvas.Shapes(TShapeKind::Ellipse)[0]->As<TShapeOp>()->Box();
    EXPECT_EQ(circle.Width(), 2);  // radius 1
    EXPECT_EQ(canvas.Shapes(TShapeKind::Ellipse)[0]->State.Brush.Color, clNavy);

    tadpole.Size = UnreadableReal;  // drawn at the smallest size
    canvas.Clear();
    tadpole.Draw(canvas, kR);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Ellipse)[0]->As<TShapeOp>()->Box().Width(), 2);
}

// Calls the drawing function directly, with a diameter of 20 around (50, 50). Angles run clockwise
// from straight up, so 90 points right and 0 points up. The tail goes from two radii out to the
// rim, 70 to 60 in the first case, and is recorded from its outer end inwards.
TEST_F(ColumnSamplesTest, DrawTadpoleStyles)
{
    DrawTadpole(canvas, {50, 50}, 20, clRed, 1, 90);
    ASSERT_EQ(canvas.Shapes(TShapeKind::Ellipse).size(), 1u);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Ellipse)[0]->State.Brush.Style, bsClear);
    auto lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 1u);  // the tail, pointing right, one radius long
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{70, 50}, {60, 50}}));

    canvas.Clear();
    DrawTadpole(canvas, {50, 50}, 20, clRed, 2, 0);
    // The list has to be fetched again after the canvas was cleared, since it holds pointers to
    // records. Style 2 puts its two crossing lines before the tail, which is therefore at index 2.
    lines = canvas.Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{43, 43}, {57, 57}}));  // Round(10 x 0.707)
    EXPECT_EQ(lines[2]->As<TShapeOp>()->Points, (std::vector<TPoint>{{50, 30}, {50, 40}}));  // pointing up
}

TEST_F(ColumnSamplesTest, FractureRowsTakeTheirWidthsAndColoursWhenScaled)
{
    // Clears before drawing, not afterwards, so the last drawing is still on the canvas when the
    // lambda returns. The check of the first row's points at the end of the test relies on that.
    auto widthsAndColours = [&](TldFracture &fracture) {
        canvas.Clear();
        fracture.Draw(canvas, kR);
        std::vector<std::pair<int, TColor>> rows;
        for (const TCanvasRecord *line : canvas.Shapes(TShapeKind::Line))
            rows.emplace_back(line->State.Pen.Width, line->State.Pen.Color);
        return rows;
    };
    TldFracture fracture(nullptr, nullptr, liBody);
    fracture.ScaleAperture = true;
    fracture.ColumnColor = true;
    const auto scaled = widthsAndColours(fracture);
    // Ten rows in drawing order, each with its own width and colour. With both switches off, the
    // rows take FixedWidth and Foreground instead.
    const std::vector<std::pair<int, TColor>> expected = {{1, clRed},   {3, clBlue}, {2, clGreen}, {5, clBlack},
                                                          {1, clGreen}, {2, clBlue}, {4, clRed},   {1, clBlack},
                                                          {3, clBlue},  {1, clGreen}};
    EXPECT_EQ(scaled, expected);

    TldFracture fixed(nullptr, nullptr, liBody);
    fixed.FixedWidth = 3;
    fixed.Foreground = clTeal;
    for (const auto &row : widthsAndColours(fixed))
        EXPECT_EQ(row, (std::pair<int, TColor>{3, clTeal}));
    // The rows count from the item's top: row 1 at 15 pixels, its line a tenth of
    // half the width (7.5, rounded away from zero) each way.
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line)[0]->As<TShapeOp>()->Points,
              (std::vector<TPoint>{{80 - 8, 15 - 8}, {80 + 8, 15 + 8}}));
}

TEST_F(ColumnSamplesTest, WaterLevelSymbolFillAndLine)
{
    TldAquifer aquifer(nullptr, nullptr, liBody);
    aquifer.Fill = TQDFillType::ftStock;
    aquifer.Draw(canvas, kR);
    // A wide column: the symbol box is cut to cy div 2 each side of the centre.
    const auto polygons = canvas.Shapes(TShapeKind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    // The first point is the tip, on the water level at y = 100 in the centre x = 80. The other
    // two lie 50 pixels above it and 50 to each side, so the triangle points down.
    EXPECT_EQ(polygons[0]->As<TShapeOp>()->Points,
              (std::vector<TPoint>{{80, 100}, {80 - 50, 100 - 50}, {80 + 50, 100 - 50}}));
    const auto rects = canvas.Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(rects.size(), 2u);  // the solid fill and the frame
    // The fill is as wide as the symbol, from 30 to 130, and starts at 101, one pixel below the
    // level line, so it doesn't cover that line.
    EXPECT_EQ(rects[0]->As<TShapeOp>()->Box(), (TRect{30, 101, 130, 151}));
    EXPECT_EQ(rects[0]->State.Brush.Color, clYellow);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line).size(), 3u);  // level, line to base, base

    aquifer.Fill = TQDFillType::ftNone;
    canvas.Clear();
    aquifer.Draw(canvas, kR);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Rectangle).size(), 1u);  // the frame only
}

TEST_F(ColumnSamplesTest, BodyLinesDrawOneLine)
{
    TldVertLine vertical(nullptr, nullptr, liBody);
    // Left and right are equal, which for a vertical line is a usable place, unlike for the
    // picture column: the line is drawn at x = 20 over the full height.
    vertical.Draw(canvas, {20, 5, 20, 195});
    ASSERT_EQ(canvas.Shapes(TShapeKind::Line).size(), 1u);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line)[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{20, 5}, {20, 195}}));

    canvas.Clear();
    TldHorzLine horizontal(nullptr, nullptr, liBody);
    horizontal.ldPen.WaveAmp = 3;
    horizontal.Draw(canvas, kR);
    std::vector<TSmoothOp> smooth;
    for (const TCanvasRecord &r : canvas.Records())
        if (const TSmoothOp *op = r.As<TSmoothOp>())
            smooth.push_back(*op);
    ASSERT_FALSE(smooth.empty());
    EXPECT_GT(smooth[0].Points.size(), 2u);  // a wave, across the middle
    // The middle of 5 to 195 is 100. The tolerance of 4 leaves room for the wave's amplitude of 3
    // and for rounding.
    EXPECT_NEAR(smooth[0].Points.front().y(), 100, 4);
}

// --- the scale bar -----------------------------------------------------------------
struct Ticks {
    // Y positions of the ticks in drawing order. A row that carries both kinds of tick appears in
    // both lists.
    std::vector<int> majorRows, minorRows;
    QStringList labels;
};

// Sorts the horizontal lines into major and minor ticks purely by length. The two lengths must
// differ, or every tick would count as major. Horizontal lines of another length are dropped
// without notice, so a caller that wants to exclude them has to count lines itself.
Ticks TicksOf(const RecordingCanvas &canvas, int majorRight, int minorRight)
{
    Ticks ticks;
    for (const TCanvasRecord *r : canvas.Shapes(TShapeKind::Line)) {
        const auto &p = r->As<TShapeOp>()->Points;
        if (p[0].Y != p[1].Y)
            continue;  // the axis
        if (p[1].X - p[0].X == majorRight)
            ticks.majorRows.push_back(p[0].Y);
        else if (p[1].X - p[0].X == minorRight)
            ticks.minorRows.push_back(p[0].Y);
    }
    ticks.labels = TextsOf(canvas);
    return ticks;
}

TEST_F(ColumnSamplesTest, ANewScaleBarShowsFourMajorIntervals)
{
    TldScalebar bar(nullptr, nullptr, liBody);
    bar.Draw(canvas, {40, 5, 40, 195});
    // Ticks 0 to 10 and 0 to 5 hundredths of an inch: 10 and 5 pixels at 96 pixels per inch.
    const Ticks ticks = TicksOf(canvas, 10, 5);
    // The division runs over the 189 steps between the first and last pixel rows, so the last tick
    // lands on 194, inside the rectangle. One interval is 47.25 pixels, which gives the rows 5,
    // 52, 100, 147 and 194.
    const double step = (190 - 1) / 4.0;
    ASSERT_EQ(ticks.majorRows.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(ticks.majorRows[size_t(k)], int(Round(5 + k * step)));
    // Five minor steps to each of four major intervals, plus the starting tick, make 21. The minor
    // ticks are drawn on the major rows too.
    EXPECT_EQ(ticks.minorRows.size(), 21u);
    EXPECT_EQ(ticks.labels, (QStringList{"0", "100", "200", "300", "400"}));
    const auto texts = canvas.Texts();
    EXPECT_EQ(texts[0]->Origin.X, 40 + 10 + canvas.TextHeight(QStringLiteral("1000")) / 4);
    EXPECT_EQ(texts[0]->Align, TA_BOTTOM | TA_LEFT);

    // Counts every horizontal line whatever its length, although the name speaks of minor ticks.
    // The total of 26 shows that TicksOf dropped nothing.
    int minorCount = 0;
    for (const TCanvasRecord *r : canvas.Shapes(TShapeKind::Line))
        if (r->As<TShapeOp>()->Points[0].Y == r->As<TShapeOp>()->Points[1].Y)
            ++minorCount;
    EXPECT_EQ(minorCount, 5 + 21);
}

TEST_F(ColumnSamplesTest, ScaleBarKindsAndConversions)
{
    // Takes the bar by reference so that a test can change one field and draw the same item again,
    // as the converted bar below does.
    auto draw = [&](TldScalebar &bar) {
        canvas.Clear();
        bar.Draw(canvas, {40, 5, 40, 195});
        return TicksOf(canvas, 10, 5);
    };
    TldScalebar elevation(nullptr, nullptr, liBody);
    elevation.ScaleStyle = sbElevation;
    EXPECT_EQ(draw(elevation).labels, (QStringList{"100", "0", "-100", "-200", "-300"}));

    // Feet to metres on a depth bar: the major ticks (H - 1) / 1.2192 apart.
    TldScalebar converted(nullptr, nullptr, liBody);
    converted.Convert = true;
    const Ticks fewer = draw(converted);
    // The bar covers 400 feet, which is 121.92 metres, so just one interval of 100 fits after the
    // tick at zero. The second tick is at 5 + 155.02, rounded to 160; a third would fall at 315,
    // far below the bar.
    ASSERT_EQ(fewer.majorRows.size(), 2u);
    EXPECT_EQ(fewer.majorRows[1], int(Round(5 + 189 / 1.2192)));
    // A survey-based bar is drawn unconverted.
    converted.ScaleStyle = sbTVD;
    EXPECT_EQ(draw(converted).majorRows.size(), 5u);

    // No major ticks: no labels, minor ticks every (H - 1) / 20.
    TldScalebar minorOnly(nullptr, nullptr, liBody);
    minorOnly.MajTickInc = 0;
    const Ticks minor = draw(minorOnly);
    EXPECT_TRUE(minor.majorRows.empty());
    EXPECT_TRUE(minor.labels.isEmpty());
    ASSERT_EQ(minor.minorRows.size(), 21u);
    // 189 / 20 = 9.45, so the second tick is at 14.45, rounded to 14.
    EXPECT_EQ(minor.minorRows[1], int(Round(5 + 189 / 20.0)));
}

TEST_F(ColumnSamplesTest, DegenerateScaleBarValuesDrawWithoutHanging)
{
    TldScalebar bar(nullptr, nullptr, liBody);
    bar.Convert = true;
    bar.ConvertIndex = 3;
    bar.CustomValue = UnreadableReal;  // a factor that scales nothing: drawn unconverted
    bar.MajTickRight = UnreadableReal;
    bar.Decimals = 400;
    bar.Draw(canvas, {40, 5, 40, 195});
    // Five labels are the count of an unconverted bar, so the unusable factor was ignored and the
    // oversized decimal count did not stop the drawing.
    EXPECT_EQ(TextsOf(canvas).size(), 5);
    EXPECT_EQ(bar.CustomValue, UnreadableReal);  // the stored value stays

    bar.CustomValue = 0;
    bar.MinTickInc = 1e-300;  // far finer than a pixel
    canvas.Clear();
    // The bar is one pixel high, so the span between its first and last row is zero. Together with
    // the tiny increment, this would keep a loop that simply adds the step from ever getting
    // through the range; the line limit shows that the ticks stay bounded.
    bar.Draw(canvas, {40, 5, 40, 6});
    EXPECT_LE(canvas.Shapes(TShapeKind::Line).size(), 10u);
}

}  // namespace

namespace {

// Values a file may hold that no drawing can use as they are: the element
// still loads, the sample still draws (and ends), and writing the item again
// gives back what was read.
TEST_F(ColumnSamplesTest, DegenerateValuesLoadDrawAndAreKept)
{
    const char *loc = "<LOCATION LEFT=\"1000\" TOP=\"0\" RIGHT=\"2500\" BOTTOM=\"10000\"/>";
    const struct {
        const char *tag;
        const char *children;
        // Reals come back with a decimal part, so "5" is expected as "5.0", while integers such as
        // "-1" return unchanged. The strings therefore name the written form, which may differ
        // from the input text.
        QStringList kept;  // written again as read
    } cases[] = {
        {"CURVE",
         "<MIN>5</MIN><MAX>5</MAX><LINEAR>false</LINEAR><STYLE>4</STYLE><VALUECOLOR>true</VALUECOLOR>"
         "<HORZGRID><PLOT>true</PLOT><MIN>0</MIN><MAJ>-1</MAJ><LINEAR>false</LINEAR></HORZGRID>"
         "<LEGEND><ENABLED>true</ENABLED><LABELS>1</LABELS><DECIMALS>-4</DECIMALS></LEGEND>",
         {"<MIN>5.0</MIN>", "<MAX>5.0</MAX>", "<LABELS>1</LABELS>", "<MAJ>-1</MAJ>"}},
        {"CURVE", "<MIN>abc</MIN><MAX>abc</MAX><SIZE>255</SIZE><STYLE>5</STYLE>", {"<SIZE>255</SIZE>"}},
        {"HISTOGRAM",
         "<MIN>0</MIN><MAX>0</MAX><VALUECOLOR>true</VALUECOLOR><HORZGRID><PLOT>true</PLOT></HORZGRID>",
         {"<MIN>0.0</MIN>", "<MAX>0.0</MAX>"}},
        {"HISTOGRAMVALUE", "<DECIMALS>99</DECIMALS>", {"<DECIMALS>99</DECIMALS>"}},
        {"WELL",
         "<DIAMETER>0</DIAMETER><SPLIT>-20</SPLIT><TEXT>true</TEXT><MARGINS>abc</MARGINS>",
         {"<DIAMETER>0.0</DIAMETER>", "<SPLIT>-20</SPLIT>"}},
        {"TADPOLE", "<SIZE>0</SIZE><SCALE>true</SCALE><MIN>5</MIN><MAX>abc</MAX>", {"<SIZE>0.0</SIZE>"}},
        {"TEXT", "<MARGINS>abc</MARGINS><ALIGN>1024</ALIGN>", {"<ALIGN>1024</ALIGN>"}},
        {"INTERVALTEXT", "<MARGINS>-1e300</MARGINS><VALIGN>9</VALIGN>", {"<VALIGN>9</VALIGN>"}},
        {"DESCRIPTION", "<DECIMALS>-7</DECIMALS><TOP>true</TOP><ALIGN>1024</ALIGN>", {"<DECIMALS>-7</DECIMALS>"}},
        {"FRACTURE", "<Width>-3</Width>", {"<Width>-3</Width>"}},
        {"SCALEBAR",
         "<MAJTICK>abc</MAJTICK><MINTICK>-1</MINTICK><CONVERT>true</CONVERT><INDEX>3</INDEX><VALUE>0</VALUE>"
         "<DECIMALS>-2</DECIMALS><MAJLEFT>abc</MAJLEFT>",
         {"<MINTICK>-1.0</MINTICK>", "<VALUE>0.0</VALUE>", "<DECIMALS>-2</DECIMALS>"}},
        {"SCALEBAR", "<MAJTICK>100</MAJTICK><MINTICK>1e-200</MINTICK><ANGLE>45</ANGLE>", {"<ANGLE>45</ANGLE>"}},
        {"AQUIFER", "<FILL>2</FILL><PEN Width=\"-5\"/>", {"<FILL>2</FILL>"}},
        {"VERTTEXT", "<ARROWSTYLE>77</ARROWSTYLE>", {"<ARROWSTYLE>77</ARROWSTYLE>"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        const XmlDoc doc = XmlDoc::fromBytes(QByteArray("<") + c.tag + ">" + loc + c.children + "</" + c.tag + ">");
        // The optional from KindOfTag is dereferenced unchecked, so a tag added to the table must
        // be one that the design knows.
        std::unique_ptr<TldBase> item = CreateItemOfKind(*KindOfTag(c.tag), nullptr, nullptr, liBody);
        ASSERT_TRUE(item->LoadFromXML(doc.root()));
        canvas.Clear();
        item->Draw(canvas, kR);
        // Written after drawing, so the check also catches a Draw that corrects an unusable field
        // in the item instead of in a local copy.
        const QByteArray written = Written(*item);
        for (const QString &kept : c.kept)
            EXPECT_TRUE(written.contains(kept.toUtf8())) << kept.toStdString() << " in " << written.toStdString();
    }
}

TEST_F(ColumnSamplesTest, DegenerateLegendValuesDraw)
{
    auto controller = MakeController();
    // Left and right are both 1000, so the curve has no width to scale its values over, and below
    // it also gets unreadable limits.
    auto &curve = AddItem<TldCurve>(*controller, liBody, {1000, 0, 1000, 10000});  // no width
    curve.EntName = QStringLiteral("Flat");
    curve.MinVal = curve.MaxVal = UnreadableReal;
    curve.Style = 5;
    auto &legend = AddItem<TldLegend>(*controller, liHeader1, {0, 0, 0, 0});
    // The shared name links the legend to the curve, so the curve's values and style reach the
    // legend's sample.
    legend.EntName = curve.EntName;
    legend.Decimals = -3;
    canvas.Clear();
    legend.Paint(canvas);
    // The sample shrinks to the margins: the frame and symbols at both ends and the middle.
    EXPECT_EQ(canvas.Shapes(TShapeKind::Rectangle).size(), 4u);
    // Painting the legend must leave the curve's limits as they were. The comparison also relies
    // on UnreadableReal being equal to itself, which a NaN would not be.
    EXPECT_EQ(curve.MinVal, UnreadableReal);

    auto &table = AddItem<TldPatternLegend>(*controller, liHeader2, {0, 0, 100, 100});
    table.RowHeight = -500;
    table.Margins = {-100, -100, -100, -100};
    // Three entries without captions, so the rows add no text of their own and the title remains
    // the single text on the canvas.
    table.Table.resize(3);
    canvas.Clear();
    table.Paint(canvas);
    ASSERT_EQ(canvas.Texts().size(), 1u);  // the title; the captions are empty
    EXPECT_EQ(table.RowHeight, -500);
}

}  // namespace
