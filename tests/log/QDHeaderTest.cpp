// Header and footer objects, texts, notes and legends on the recording canvas.

#include "log/QDHeader.h"
#include "log/QDHeaderLegend.h"
#include "log/QDHeaderText.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "resources/EnRasterTools.h"

#include "log/LogTestSupport.h"
#include "log/QDStreamBytes.h"
#include "shell/LocalFormatScope.h"

namespace {

// The expected origins and boxes below are worked out from these metrics: "abcd" takes 4 * 7 = 28
// px by 13 px, since 10 points are 10 * 96 / 72 = 13.3 px. A change of size here moves them.
TFont Font10()
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.SetSize(10);  // 13 px at 96 dpi: fixed glyphs 7 px wide
    return font;
}

// A page of 8.5 x 11 inches at 96 dpi, with the body from 1 to 10 inches and the footer right
// below it. A test may change these fields freely, because the framework builds a new fixture for
// each test.
class HeaderObjects : public LogTest {
protected:
    void SetUp() override
    {
        draw.CurrPageRect = {0, 0, 816, 1056};
        draw.CurrPage.BodyStart = 1.0;
        draw.CurrPage.BodyEnd = 10.0;
        draw.CurrPage.FooterTop = 10.0;
    }

    // Both lists hold pointers to what the canvas recorded, so a test fetches them again after
    // canvas.Clear() instead of keeping them across it.
    std::vector<const TTextOp *> Texts() const { return canvas.Texts(); }
    std::vector<const TCanvasRecord *> Kind(TShapeKind kind) const { return canvas.Shapes(kind); }

    // Must stay above the two references: members are initialised in the order of their
    // declaration, and both references bind to parts of rd.
    RecordingDraw rd;
    RecordingCanvas &canvas = rd.canvas;
    TQDDraw &draw = rd.draw;
};

// ---------------------------------------------------------------------------
// Placement

TEST_F(HeaderObjects, FootersFollowThePageFooterAndContinuedOnesAreClipped)
{
    RecordingDraw printer(300);
    TQDDraw &d = printer.draw;
    d.CurrPageRect = {0, 1000, 2550, 4300};
    d.CurrPageBodyTop = 1300;
    TQDHeaderRectangle footer;
    footer.LocID = liFooter1;
    footer.SetRect({0, 100, 1000, 200});  // 30..60 px at 300 dpi

    // The footer starts 1.5 inches down the page: 1000 + 1.5 * 300 = 1450, and the object's own 30
    // to 60 px give 1480 to 1510. AdjustRect can set a clip for a footer, so each footer call is
    // paired with UnSelectFooterRgn.
    d.CurrPage.FooterTop = 1.5;
    EXPECT_EQ(footer.AdjustRect(d, d.UnitsToPixels(footer.BoundRect())), (TRect{0, 1480, 300, 1510}));
    footer.UnSelectFooterRgn(d);

    // A negative top means that the footer began on an earlier page. It lands at 1000 - 75 = 925,
    // so the object lies at 955 to 985, and the clip hides whatever is above the body top. QRect
    // takes a height, not an edge: 1300 + 3000 is the page bottom, 4300.
    d.CurrPage.FooterTop = -0.25;
    EXPECT_EQ(footer.AdjustRect(d, d.UnitsToPixels(footer.BoundRect())), (TRect{0, 955, 300, 985}));
    ASSERT_TRUE(printer.canvas.ClipRegion().has_value());
    EXPECT_EQ(printer.canvas.ClipRegion()->boundingRect(), QRect(0, 1300, 2550, 3000));
    footer.UnSelectFooterRgn(d);
    EXPECT_FALSE(printer.canvas.ClipRegion().has_value());

    // Drawn, everything of a continued footer lies under that clip.
    footer.Draw(d);
    ASSERT_FALSE(printer.canvas.Records().empty());
    for (const TCanvasRecord &r : printer.canvas.Records())
        EXPECT_TRUE(r.State.Clip.has_value());
    EXPECT_FALSE(printer.canvas.ClipRegion().has_value());

    // Headers and the title page move with the page's corner only.
    for (TLocId section : {liHeader1, liHeader2, liHeaderR}) {
        // FooterTop is still -0.25 here and has no effect on these sections: only the page top of
        // 1000 is added.
        footer.LocID = section;
        EXPECT_EQ(footer.AdjustRect(d, {0, 30, 300, 60}), (TRect{0, 1030, 300, 1060}));
    }
}

TEST_F(HeaderObjects, HeaderLineRunsFromItsFirstCornerToItsSecond)
{
    TQDHeaderLine line;
    line.LocID = liHeader1;
    // The corners keep the order given. Sorting them would turn this rising diagonal, (0, 96) to
    // (96, 0), into a falling one.
    line.SetBoundRect({0, 1000, 1000, 0});  // drawn upward
    line.Draw(draw);
    const auto lines = Kind(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points[0], (TPoint{0, 96}));
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points[1], (TPoint{96, 0}));
}

TEST_F(HeaderObjects, StockRectangleWithAClearBrushDrawsItsOutlineOnly)
{
    TQDHeaderRectangle rect;
    rect.LocID = liHeader1;
    rect.SetRect({0, 0, 1000, 1000});
    rect.SetFillType(TQDFillType::ftStock);
    rect.SetBrushStyle(bsClear);
    rect.Draw(draw);
    // No rectangle has to be recorded, but one that is must have a clear brush, so that it paints
    // over nothing behind the object.
    for (const TCanvasRecord *r : Kind(TShapeKind::Rectangle))
        EXPECT_EQ(r->State.Brush.Style, bsClear);
    EXPECT_EQ(Kind(TShapeKind::Line).size(), 4u);  // the styled outline
}

TEST_F(HeaderObjects, StyledLinesFarOffThePageCostNoMoreThanThePage)
{
    // Coordinates a damaged file may hold: a dotted frame a million inches wide.
    TQDHeaderRectangle rect;
    rect.LocID = liHeader1;
    // At 96 dpi the left and right edges lie 96,000,000 px from the origin. Laying dots along the
    // whole frame would record millions of lines, so the work has to be limited to the
    // neighbourhood of the page.
    rect.SetBoundRect({-1000000000, 0, 1000000000, 1000});
    rect.Pen() = {clBlack, 1, psDot};
    rect.Draw(draw);
    EXPECT_GT(canvas.Records().size(), 0u);
    EXPECT_LT(canvas.Records().size(), 20000u);
    for (const TCanvasRecord &r : canvas.Records()) {
        if (const TShapeOp *shape = r.As<TShapeOp>()) {
            for (const TPoint &p : shape->Points)
                EXPECT_LE(std::abs(p.X), 3 * 816);
        }
    }

    canvas.Clear();
    TQDRectangle wave;
    canvas.Pen() = {clBlack, 1, psSolid};
    // The ends are 4,000,000,000 apart, more than a 32-bit int holds. The wave must still come out
    // as one smooth curve of at most 65,536 points.
    wave.DrawWavyLine(draw, -2000000000, 10, 2000000000, 10, 2.0);
    ASSERT_EQ(canvas.Records().size(), 1u);
    EXPECT_LE(canvas.Records()[0].As<TSmoothOp>()->Points.size(), size_t(1 << 16));
}

TEST_F(HeaderObjects, PicturesAreStoredAsBitmapsAndEmptyOnesNotAtAll)
{
    TQDPicture picture;
    picture.LocID = liHeader1;
    const QByteArray empty = WriteBytes([&](TQDWriter &w) { picture.Save(w); });
    // The search covers each byte of the record, so it also needs the other fields to be free of
    // the value 0x76.
    EXPECT_EQ(empty.indexOf(char(0x76)), -1);  // no qdPicture

    QImage png(5, 4, QImage::Format_ARGB32);
    png.fill(qRgb(0, 0, 255));
    QByteArray pngBytes;
    QBuffer pngBuffer(&pngBytes);
    pngBuffer.open(QIODevice::WriteOnly);
    png.save(&pngBuffer, "PNG");
    pngBuffer.close();
    // Reopening the buffer puts its position back at the start; after the save it stood at the
    // end.
    pngBuffer.open(QIODevice::ReadOnly);
    picture.Picture = StreamToGraphic(pngBuffer);
    ASSERT_FALSE(picture.Picture.isNull());
    const QByteArray bytes = WriteBytes([&](TQDWriter &w) {
        picture.Save(w);
        // Save leaves the record open, so the test adds the end tag at which Load stops.
        w.SaveFlag(TQDFlag::qdEnd);
    });
    const QByteArray bmp = GraphicToStream(picture.Picture);
    const qsizetype at = bytes.indexOf(bmp);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(bmp.startsWith("BM"));
    // Below 128 the count fits in a single byte, so the three bytes before the data are the tag,
    // 02 and the size. A 24-bit bitmap of 5 x 4 px takes 54 + 4 * 16 = 118 bytes.
    ASSERT_LT(bmp.size(), 128);
    EXPECT_EQ(Spaced(bytes.mid(at - 3, 3)), Spaced(Hex("76 02") + char(bmp.size())));  // qdPicture, the count

    TQDPicture back;
    ReadFrom(bytes, [&](TQDReader &r) {
        r.ReadString();
        return back.Load(r);
    });
    EXPECT_EQ(back.Picture.size(), QSize(5, 4));
    EXPECT_EQ(back.Picture.pixel(2, 2), qRgb(0, 0, 255));
}

TEST_F(HeaderObjects, PictureBytesThatAreNoPictureLeaveItEmpty)
{
    const QByteArray bytes = WriteBytes([](TQDWriter &w) {
        // The block has to be read to its end even though it holds no picture; otherwise the
        // qdStretch tag behind it would not be found. This record has no class name in front, so
        // Load is called directly.
        w.SaveBlock(TQDFlag::qdPicture, QByteArray("GIF89a and more"));
        w.SaveBoolean(TQDFlag::qdStretch, true);
        w.SaveFlag(TQDFlag::qdEnd);
    });
    TQDPicture picture;
    ReadFrom(bytes, [&](TQDReader &r) { return picture.Load(r); });
    EXPECT_TRUE(picture.Picture.isNull());
    EXPECT_TRUE(picture.Stretch);
    picture.Draw(draw);
    EXPECT_TRUE(canvas.Records().empty());
}

TEST_F(HeaderObjects, SymbolsAndPatternsComeFromTheLibraries)
{
    TSymbolList symbols;
    FillSymbolLibrary(symbols);
    TPatternList patterns;
    FillPatternLibrary(patterns);
    draw.SymbolList = &symbols;
    draw.PatternList = &patterns;
    draw.PattFactor = 1.0;

    TQDHeaderSymbol symbol;
    symbol.LocID = liHeader1;
    symbol.SetRect({0, 0, 1000, 1000});
    symbol.SymIndex = 1;
    symbol.Pen().Color = clRed;
    // The text form is the index and the pen colour, and clRed is 255 because red is the lowest
    // byte. A bitmap symbol puts B in front and adds the brush colour, 16777215 for white, and the
    // frame flag.
    EXPECT_EQ(symbol.SymbolText(), u"1/255");
    symbol.SymBmp = true;
    symbol.Frame = true;
    symbol.SetBrushColor(clWhite);
    EXPECT_EQ(symbol.SymbolText(), u"B/1/255/16777215/Y");
    symbol.SymBmp = false;
    symbol.Draw(draw);
    bool red = false;
    for (const TCanvasRecord &r : canvas.Records())
        red = red || r.State.Pen.Color == clRed;
    EXPECT_TRUE(red);

    canvas.Clear();
    TQDPattern pattern;
    pattern.LocID = liHeader1;
    pattern.SetRect({0, 0, 1000, 1000});
    pattern.PatIndex = 1;
    pattern.PatDensity = 1.0;
    pattern.Frame = true;
    pattern.Foreground = clGreen;
    pattern.Draw(draw);
    bool green = false;
    for (const TCanvasRecord &r : canvas.Records())
        green = green || r.State.Pen.Color == clGreen;
    EXPECT_TRUE(green);
    EXPECT_FALSE(canvas.ClipRegion().has_value());
}

// ---------------------------------------------------------------------------
// Texts

TEST_F(HeaderObjects, MacrosTakeTheirValuesFromThePageAndTheLog)
{
    LocalFormatScope us(TFormatSettings::Invariant());
    draw.CurrPage.PgNum = 2;
    draw.PageCount = 5;
    draw.TotalDepth = 1250.5;
    draw.KB = 12.25;
    draw.X = 500000;
    draw.Y = -3.5;
    draw.DataSource = QStringLiteral("C:\\Logs\\BH-1.ldat8");
    // An unknown letter or a single # stays as written, and #p means the same as #P. In "##P" the
    // first # starts no macro and is kept, then #P expands to 2. #E gets a thousands separator, so
    // 1250.5 becomes "1,250.5" under the invariant settings.
    const struct {
        const char *text;
        const char *expanded;
    } cases[] = {
        {"Page #P of #T", "Page 2 of 5"},
        {"#p/#t", "2/5"},
        {"100#", "100#"},
        {"#Q #", "#Q #"},
        {"##P", "#2"},
        {"#E", "1,250.5"},
        {"#K=#Z", "12.25=12.25"},
        {"#X #Y", "500,000.0 -3.5"},
        {"#F", "C:\\Logs\\BH-1.ldat8"},
        {"#N", "BH-1.ldat8"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExpandTextMacros(QString::fromLatin1(c.text), draw).toStdString(), c.expanded) << c.text;
    EXPECT_EQ(ExpandTextMacros(QStringLiteral("#D"), draw), DateToStr(Date(), LocalFormatSettings()));

    // Without a path, the name is what follows the $. An empty source expands to nothing, so only
    // the brackets remain.
    draw.DataSource = QStringLiteral("project$BH-1");
    EXPECT_EQ(ExpandTextMacros(QStringLiteral("#n"), draw), u"BH-1");
    draw.DataSource.clear();
    EXPECT_EQ(ExpandTextMacros(QStringLiteral("[#F#N]"), draw), u"[]");

    LocalFormatScope german(GermanFormatSettings());
    EXPECT_EQ(ExpandTextMacros(QStringLiteral("#E"), draw), u"1.250,5");
}

TEST_F(HeaderObjects, EditTextIsDrawnWithoutMacros)
{
    draw.CurrPage.PgNum = 2;
    TQDEditText edit;
    edit.LocID = liHeader1;
    edit.Text = QStringLiteral("Page #P");
    edit.Font = Font10();
    edit.Draw(draw);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0]->Text, u"Page #P");
}

TEST_F(HeaderObjects, TextAlignmentPlacesTheTextAroundItsAnchor)
{
    // The anchor is the rectangle's top left corner, (96, 96). Alignment 1 centres the text on it,
    // 96 - 28 / 2 = 82, while 2 and 3 end the text there, 96 - 28 = 68. Adding 8 puts it above the
    // anchor, 96 - 13 = 83.
    const struct {
        int align;
        TPoint origin;
    } cases[] = {{0, {96, 96}}, {1, {82, 96}}, {2, {68, 96}}, {3, {68, 96}}, {8, {96, 83}}, {9, {82, 83}}};
    for (const auto &c : cases) {
        canvas.Clear();
        TQDStaticText text;
        text.LocID = liHeader1;
        text.SetRect({1000, 1000, 2000, 1200});
        text.Text = QStringLiteral("abcd");  // 28 x 13 px
        text.Font = Font10();
        text.TextAlign = c.align;
        text.SetBrushStyle(bsSolid);
        text.SetBrushColor(clYellow);
        text.Draw(draw);
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(Texts()[0]->Origin, c.origin) << c.align;
        const auto fills = Kind(TShapeKind::FillRect);
        ASSERT_EQ(fills.size(), 1u);
        // The fill reaches 2 px beyond the text on the left and right but not above or below: for
        // alignment 0 it runs from 94 to 126.
        EXPECT_EQ(fills[0]->As<TShapeOp>()->Box(),
                  (TRect{c.origin.X - 2, c.origin.Y, c.origin.X + 30, c.origin.Y + 13}));
    }
}

TEST_F(HeaderObjects, TurnedTextRunsUpFromItsAnchor)
{
    TQDStaticText text;
    text.LocID = liHeader1;
    text.SetRect({1000, 1000, 2000, 1200});
    text.Text = QStringLiteral("abcd");
    text.Font = Font10();
    text.Angle = 90;
    text.Draw(draw);
    ASSERT_EQ(canvas.Records().size(), 1u);
    const QTransform &t = canvas.Records()[0].State.Transform;
    // Maps the point where unturned text would end, (124, 96). A quarter turn anticlockwise about
    // the anchor takes it to (96, 68); the tolerance covers rounding in the transform.
    const QPointF end = t.map(QPointF(96 + 28, 96));
    EXPECT_NEAR(end.x(), 96, 1e-3);
    EXPECT_NEAR(end.y(), 96 - 28, 1e-3);
    EXPECT_TRUE(canvas.WorldTransform().isIdentity());  // restored
}

// ---------------------------------------------------------------------------
// Notes

TEST_F(HeaderObjects, NotesDrawBorderAndFillOnlyWhenAsked)
{
    TQDStaticNote note;
    note.LocID = liHeader1;
    note.SetRect({0, 0, 2000, 1000});
    note.Text = QStringLiteral("A note");
    note.Font = Font10();
    note.Draw(draw);
    EXPECT_TRUE(Kind(TShapeKind::Rectangle).empty());
    ASSERT_FALSE(Texts().empty());

    canvas.Clear();
    note.Options = {noOpaque};
    note.Background = clAqua;
    note.Draw(draw);
    ASSERT_EQ(Kind(TShapeKind::Rectangle).size(), 1u);
    // The clear pen keeps the fill from adding a border that was not asked for.
    EXPECT_EQ(Kind(TShapeKind::Rectangle)[0]->State.Pen.Style, psClear);
    EXPECT_EQ(Kind(TShapeKind::Rectangle)[0]->State.Brush.Color, clAqua);
}

TEST_F(HeaderObjects, TurnedNoteCoversItsBoxWithATurnedPicture)
{
    TQDStaticNote note;
    note.LocID = liHeader1;
    note.SetRect({0, 0, 2000, 1000});  // 192 x 96 px
    note.Text = QStringLiteral("Turned");
    note.Font = Font10();
    for (TNoteRotate angle : {nr90, nr180, nr270}) {
        canvas.Clear();
        note.Angle = angle;
        note.Draw(draw);
        // A turned note reaches the canvas as one finished image. Its size equals the box for
        // quarter turns too, so it is placed without stretching.
        ASSERT_EQ(canvas.Records().size(), 1u);
        const TImageOp *image = canvas.Records()[0].As<TImageOp>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Dest, (TRect{0, 0, 192, 96}));
        EXPECT_EQ(image->Image.size(), QSize(192, 96));
        // White where neither fill nor text lies.
        EXPECT_EQ(image->Image.pixel(0, 0), qRgb(255, 255, 255));
    }
}

TEST_F(HeaderObjects, NoteKeepsItsOpaqueFlagThroughTheFile)
{
    TQDStaticNote note;
    note.Options = {noOpaque, noClip};
    note.Angle = nr270;
    note.Margins = {10, 20, 30, 40};
    const QByteArray bytes = WriteBytes([&](TQDWriter &w) {
        note.Save(w);
        w.SaveFlag(TQDFlag::qdEnd);
    });
    // The record of a static note is read into an edit note, which works because the name in front
    // is dropped and both classes read the same fields.
    TQDEditNote back;
    ReadFrom(bytes, [&](TQDReader &r) {
        r.ReadString();
        return back.Load(r);
    });
    EXPECT_EQ(back.Options, note.Options);
    EXPECT_EQ(back.Angle, nr270);
    EXPECT_EQ(back.Margins, note.Margins);
    // A rotation beyond a quarter-turn count is refused.
    const QByteArray bad = WriteBytes([](TQDWriter &w) { w.SaveInteger(TQDFlag::qdAngle, 4); });
    EXPECT_THROW(ReadFrom(bad, [&](TQDReader &r) { return back.Load(r); }), EQDReadError);
}

// ---------------------------------------------------------------------------
// Legends

class Legends : public HeaderObjects {
protected:
    // The caller has to keep the returned owner alive for as long as it uses a reference to the
    // legend. PType stays at its default, on which the curve sample test relies.
    std::unique_ptr<TQDLegend> Legend(bool graphic)
    {
        auto made = std::make_unique<TQDLegend>();
        TQDLegend &legend = *made;
        legend.LocID = liHeader1;
        legend.SetRect({0, 0, 2000, 1000});  // 192 x 96 px; m = 4
        legend.Font1 = legend.Font2 = legend.FontMM = Font10();
        legend.min = 0;
        legend.max = 100;
        legend.Decimals = 1;
        legend.Graphic = graphic;
        return made;
    }
};

TEST_F(Legends, ScaleEndsShareTheSecondRowWithoutTitles)
{
    LocalFormatScope us(TFormatSettings::Invariant());
    auto made = Legend(false);
    TQDLegend &legend = *made;
    legend.MinLeft = false;
    legend.Draw(draw);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    // Margins of 4 px leave 88 px for two rows of 44, so the second row starts at 48. With MinLeft
    // false the minimum stands at the right end, 192 - 4 = 188.
    const int h = (96 - 8) / 2;
    EXPECT_EQ(texts[0]->Text, u"0");  // right end first; no trailing zeros
    EXPECT_EQ(texts[0]->Origin, (TPoint{192 - 4, 4 + h}));
    EXPECT_EQ(texts[0]->Align, TA_RIGHT | TA_TOP);
    EXPECT_EQ(texts[1]->Text, u"100");
    EXPECT_EQ(texts[1]->Origin, (TPoint{4, 4 + h}));
}

TEST_F(Legends, ClearBarSampleIsAWhiteBarInTheColumnPen)
{
    auto made = Legend(true);
    TQDLegend &legend = *made;
    legend.PType = ldHistogram;
    // A clear bar is painted solid white, so what lies behind the legend does not show through.
    // The hatch further down gets the same result from the opaque background mode, which fills the
    // gaps between its lines with white.
    legend.BarBrushStyle = bsClear;
    legend.Pen() = {clRed, 1, psSolid};
    legend.Draw(draw);
    const auto bars = Kind(TShapeKind::Rectangle);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->State.Brush.Style, bsSolid);
    EXPECT_EQ(bars[0]->State.Brush.Color, clWhite);
    EXPECT_EQ(bars[0]->State.Pen.Color, clRed);

    canvas.Clear();
    legend.BarBrushStyle = bsCross;
    legend.BarBrushColor = clBlue;
    legend.Draw(draw);
    ASSERT_EQ(Kind(TShapeKind::Rectangle).size(), 1u);
    EXPECT_EQ(Kind(TShapeKind::Rectangle)[0]->State.BkMode, bkOpaque);
    EXPECT_EQ(Kind(TShapeKind::Rectangle)[0]->State.BkColor, clWhite);

    canvas.Clear();
    // ValColor takes precedence over the hatch that is still set. The bar becomes a row of lines,
    // and its rectangle is clear so that it frames the ramp without covering it.
    legend.ValColor = true;
    legend.MinColor = clRed;
    legend.MaxColor = clBlue;
    legend.Draw(draw);
    EXPECT_GT(Kind(TShapeKind::Line).size(), 100u);  // the ramp's columns
    ASSERT_EQ(Kind(TShapeKind::Rectangle).size(), 1u);
    EXPECT_EQ(Kind(TShapeKind::Rectangle)[0]->State.Brush.Style, bsClear);
}

TEST_F(Legends, CurveSampleDrawsLineSymbolsOrBoth)
{
    // Styles 0 and 3 draw the line alone, 2 the symbols alone, 1 and 5 both. A solid square is
    // recorded as a rectangle, so lines and symbols can be counted apart.
    const struct {
        uint8_t style;
        size_t lines;
        size_t symbols;
    } cases[] = {{0, 1, 0}, {1, 1, 3}, {2, 0, 3}, {3, 1, 0}, {5, 1, 3}};
    for (const auto &c : cases) {
        canvas.Clear();
        auto made = Legend(true);
        TQDLegend &legend = *made;
        legend.Style = c.style;
        legend.Symbol = csSqSolid;
        legend.SymbolSize = 5;
        legend.Draw(draw);
        EXPECT_EQ(Kind(TShapeKind::Line).size(), c.lines) << int(c.style);
        EXPECT_EQ(Kind(TShapeKind::Rectangle).size(), c.symbols) << int(c.style);
    }
    // No room for three: one symbol, and the loop ends.
    canvas.Clear();
    auto crowdedLegend = Legend(true);
    TQDLegend &crowded = *crowdedLegend;
    crowded.Style = 2;
    // A span of 0 makes the step between symbols 0 as well, and a loop that advances by it would
    // never reach the end. Symbol keeps its default, the solid square, so counting rectangles
    // still works.
    crowded.SymbolSize = 183;  // 176 px: the span between the first and last centre is 0
    crowded.Draw(draw);
    EXPECT_EQ(Kind(TShapeKind::Rectangle).size(), 1u);
}

TEST_F(Legends, DecimalsFromAFileAreKeptToWhatANumberShows)
{
    auto made = Legend(false);
    TQDLegend &legend = *made;
    legend.min = 1.0 / 3;
    // Taken literally, this would ask for a billion digits, so the count has to be limited. A
    // negative count is taken as no decimals, which leaves "0" of 0.333.
    legend.Decimals = 1000000000;
    EXPECT_TRUE(legend.LeftText().startsWith(QStringLiteral("0.3333333333")));
    EXPECT_LE(legend.LeftText().size(), 20);  // "0." and 18 decimals at most
    legend.Decimals = -5;
    EXPECT_EQ(legend.LeftText(), u"0");
}

// Both ends of a scale follow one rule: the legend's decimals without the
// zeros that would end them, so that no end reads "2000.0" beside "0.2".
TEST_F(Legends, ScaleEndsShowTheirDecimalsWithoutTrailingZeros)
{
    auto made = Legend(false);
    TQDLegend &legend = *made;
    // Only zeros behind the separator go: 10 with 3 decimals is "10", not "1", and 150 with none
    // keeps its zero. At 2 decimals -0.001 rounds to zero and loses its minus sign too. A minimum
    // above the maximum, as in 0.45 and -0.15, is not swapped.
    const struct {
        double min, max;
        int decimals;
        const char *left, *right;
    } cases[] = {
        {0.2, 2000, 1, "0.2", "2000"},     {1.95, 2.95, 2, "1.95", "2.95"}, {0, 150, 0, "0", "150"},
        {0.45, -0.15, 2, "0.45", "-0.15"}, {-0.001, 1.5, 2, "0", "1.5"},    {10, 100, 3, "10", "100"},
    };
    for (const auto &c : cases) {
        legend.min = c.min;
        legend.max = c.max;
        legend.Decimals = c.decimals;
        EXPECT_EQ(legend.LeftText(), QString::fromUtf8(c.left)) << c.min;
        EXPECT_EQ(legend.RightText(), QString::fromUtf8(c.right)) << c.max;
    }
    LocalFormatScope german(GermanFormatSettings());
    // The trimming goes by the separator of the current settings: "100,00" ends as "100".
    legend.min = 0.25;
    legend.max = 100;
    legend.Decimals = 2;
    EXPECT_EQ(legend.LeftText(), u"0,25");
    EXPECT_EQ(legend.RightText(), u"100");
}

TEST_F(Legends, PatternTableFillsRowsByColumnsWithTheWidestCaption)
{
    TPatternList patterns;
    FillPatternLibrary(patterns);
    draw.PatternList = &patterns;
    draw.PattFactor = 1.0;
    TQDPatternLegend legend;
    legend.LocID = liHeader1;
    legend.SetRect({0, 0, 4000, 2000});
    legend.LegFont = Font10();
    legend.RowHeight = 250;     // 24 px; swatch 36 px
    legend.RowMargin = 50;      // 5 px
    legend.ColumnMargin = 100;  // 10 px
    legend.Columns = 2;
    for (const char *caption : {"a", "bbbb", "cc", "d", "e"})
        legend.Table.push_back({false, MakePatternRec(1, 1.0, clWhite, clBlack, 0), QString::fromLatin1(caption)});
    legend.Draw(draw);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 5u);
    const int dy = (24 - 13) / 2;
    // Entries run across first, then down. One width serves both columns: "bbbb" stands in the
    // second, yet its 28 px also widen the first, giving 36 + 28 + 20 = 84.
    const int step = 36 + 4 * 7 + 2 * 10;  // swatch, widest caption, two margins
    EXPECT_EQ(texts[0]->Origin, (TPoint{36 + 10, dy}));
    EXPECT_EQ(texts[1]->Origin, (TPoint{step + 36 + 10, dy}));
    EXPECT_EQ(texts[2]->Origin, (TPoint{36 + 10, 29 + dy}));
    EXPECT_EQ(texts[4]->Origin, (TPoint{36 + 10, 58 + dy}));  // the third row holds one entry

    canvas.Clear();
    legend.Columns = 0;  // counts as one
    legend.Draw(draw);
    // In a single column the fifth entry has four rows above it: 4 * 29 + 5 = 121.
    EXPECT_EQ(Texts()[4]->Origin.Y, 4 * 29 + dy);
}

TEST_F(Legends, TablesRoundTripAndRefuseTheOtherTablesRows)
{
    TQDSymbolLegend symbols;
    symbols.Title = QStringLiteral("Samples");
    symbols.Columns = 3;
    symbols.Pen().Color = clNavy;
    symbols.SetBrushColor(clCream);
    TSymLegend row;
    row.Sym.Bitmapped = true;
    row.Sym.SetIndex(7);
    row.Caption = QStringLiteral("Core");
    symbols.Table = {row};
    const QByteArray bytes = WriteBytes([&](TQDWriter &w) {
        symbols.Save(w);
        w.SaveFlag(TQDFlag::qdEnd);
    });
    TQDSymbolLegend back;
    ReadFrom(bytes, [&](TQDReader &r) {
        r.ReadString();
        return back.Load(r);
    });
    ASSERT_EQ(back.Table.size(), 1u);
    EXPECT_EQ(back.Table[0].Sym.AsString(u'/'), row.Sym.AsString(u'/'));
    EXPECT_EQ(back.Pen().Color, clNavy);
    EXPECT_EQ(back.BrushColor(), clCream);
    EXPECT_EQ(back.Columns, 3);

    TQDPatternLegend patterns;
    // The class name is read and dropped first, so the refusal comes from the rows themselves,
    // which hold symbols where this table expects patterns.
    EXPECT_THROW(ReadFrom(bytes,
                          [&](TQDReader &r) {
                              r.ReadString();
                              return patterns.Load(r);
                          }),
                 EQDReadError);
}

}  // namespace
