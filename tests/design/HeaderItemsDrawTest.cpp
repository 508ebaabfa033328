// Each title-page, header and footer item drawn on the recording canvas.

#include "DesignTestSupport.h"

#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"

#include <QImage>

namespace {

// Draws items on a RecordingCanvas and checks the recorded operations together with the pen,
// brush, font and transform in force at each. Most items are built without a controller and given
// a target box directly through Draw. Those that depend on settings, zoom or their own canvas use
// the controller c. The canvas keeps its records until Clear, so a test that draws several times
// clears it in between.
class HeaderItemsDrawTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        c = MakeController();
    }
    // Released while the fixture's listView, to which the controller holds a pointer, still
    // exists.
    void TearDown() override { c.reset(); }

    // The pointers refer to records held by the canvas, so ask again after a Clear instead of
    // keeping an earlier result.
    std::vector<const TCanvasRecord *> Shapes(TShapeKind kind) const { return canvas.Shapes(kind); }

    std::unique_ptr<TldController> c;
    RecordingCanvas canvas;
    // 100 by 50 pixels and away from the origin, so that swapped axes or a forgotten offset would
    // show in the results.
    const TRect r{10, 20, 110, 70};
};

TEST_F(HeaderItemsDrawTest, RectangleIsFilledThenOutlined)
{
    TldRectangle rect(nullptr, nullptr, liHeader1);
    rect.FillBG = true;
    rect.Background = clYellow;
    rect.ldPen.Color = clRed;
    rect.ldPen.Width = 2;
    rect.Draw(canvas, r);
    const auto fills = Shapes(TShapeKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->As<TShapeOp>()->Box(), r);
    EXPECT_EQ(fills[0]->State.Brush.Color, clYellow);
    const auto lines = Shapes(TShapeKind::Line);
    // The outline is recorded as four separate lines, not as a Rectangle shape.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->State.Pen.Color, clRed);
    EXPECT_EQ(lines[0]->State.Pen.Width, 2);

    canvas.Clear();
    rect.FillBG = false;
    rect.Draw(canvas, r);
    EXPECT_TRUE(Shapes(TShapeKind::FillRect).empty());
}

TEST_F(HeaderItemsDrawTest, LineRunsAlongItsDiagonal)
{
    TldLine line(nullptr, nullptr, liHeader1);
    // Only the direction matters here: the end points come from the box passed to Draw, not from
    // these coordinates. A rising line joins the lower left and upper right corners of r.
    line.SetLine(0, 1000, 500, 0);  // rising
    line.Draw(canvas, r);
    auto lines = Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{10, 70}, {110, 20}}));
    canvas.Clear();
    line.SetLine(0, 0, 500, 1000);  // falling
    line.Draw(canvas, r);
    lines = Shapes(TShapeKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->As<TShapeOp>()->Points, (std::vector<TPoint>{{10, 20}, {110, 70}}));
}

TEST_F(HeaderItemsDrawTest, PatternBoxFromTheLibrary)
{
    TPatternList library;
    library.PadPatterns(3);
    const QString path = home.filePath(QStringLiteral("test.HxPat"));
    ASSERT_TRUE(library.SaveToFile(path));
    // The item has no controller to supply a library, so the saved list is loaded by its path
    // before drawing.
    GetPatternList(path);

    TldPattern pattern(nullptr, nullptr, liHeader1);
    pattern.PatIndex = 2;
    pattern.Background = clAqua;
    pattern.Foreground = clNavy;
    pattern.PatDensity = -1.7e308;  // unreadable: drawn at the default size
    pattern.Draw(canvas, r);
    const auto fills = Shapes(TShapeKind::FillRect);
    ASSERT_FALSE(fills.empty());
    // The background is the first fill; the pattern may add more after it, hence no exact count.
    EXPECT_EQ(fills[0]->State.Brush.Color, clAqua);
    const auto frames = Shapes(TShapeKind::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->State.Pen.Color, clNavy);
    EXPECT_EQ(frames[0]->As<TShapeOp>()->Box(), r);
}

TEST_F(HeaderItemsDrawTest, SymbolBoxFromTheLibraryOfItsController)
{
    TSymbolList library;
    symbol_type cross;
    cross.total_segments = 1;
    cross.segment[0] = {-10, -10, 10, 10};
    // Indexes count from zero, so SymIndex 1 picks the second entry, the one with a segment.
    library.List() = {symbol_type{}, cross};
    const QString path = home.filePath(QStringLiteral("test.sym"));
    ASSERT_TRUE(library.SaveToFile(path));
    TDesignSettings settings;
    // The path is captured by value, so the callback does not depend on the local variable.
    settings.SymbolLibrary = [path] { return path; };
    c->SetSettings(settings);

    TldSymbol symbol(nullptr, c.get(), liHeader1);
    symbol.SymIndex = 1;
    symbol.Foreground = clGreen;
    symbol.Draw(canvas, r);
    ASSERT_FALSE(canvas.Records().empty());
    // A vector symbol with a frame ends with the frame in its colour.
    const TCanvasRecord &last = canvas.Records().back();
    ASSERT_TRUE(last.IsShape(TShapeKind::Rectangle));
    EXPECT_EQ(last.As<TShapeOp>()->Box(), r);
    EXPECT_EQ(last.State.Pen.Color, clGreen);
    // The clear brush keeps the frame, drawn last, from covering the symbol.
    EXPECT_EQ(last.State.Brush.Style, bsClear);
    // Looks only for a line in the foreground colour; where the segment lands in the box is not
    // checked.
    bool segment = false;
    for (const auto *line : Shapes(TShapeKind::Line))
        segment = segment || line->State.Pen.Color == clGreen;
    EXPECT_TRUE(segment);
}

TEST_F(HeaderItemsDrawTest, PictureOrItsPlaceholder)
{
    TldPicture picture(nullptr, nullptr, liHeader1);
    picture.Draw(canvas, r);
    const auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text, "NO IMAGE");
    // The centre of r: (10 + 110) / 2 and (20 + 70) / 2.
    EXPECT_EQ(texts[0]->Origin, (TPoint{60, 45}));
    EXPECT_EQ(texts[0]->Align, TA_CENTER | TA_BASELINE);
    const TCanvasRecord &text = canvas.Records().back();
    EXPECT_EQ(text.State.Font.Name, "Arial");
    EXPECT_TRUE(text.State.Font.Style.Contains(fsBold));
    EXPECT_EQ(text.State.Font.Color, clRed);
    ASSERT_EQ(Shapes(TShapeKind::Rectangle).size(), 1u);
    EXPECT_EQ(Shapes(TShapeKind::Rectangle)[0]->State.Pen.Color, clRed);

    canvas.Clear();
    picture.Picture = QImage(4, 2, QImage::Format_RGB32);
    picture.Stretch = false;  // drawn stretched whatever Stretch says
    picture.Draw(canvas, r);
    // A single record means that neither the frame nor the placeholder text is drawn once there is
    // a picture.
    ASSERT_EQ(canvas.Records().size(), 1u);
    const TImageOp *image = canvas.Records()[0].As<TImageOp>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Dest, r);
}

struct NoteFrameCase {
    const char *name;
    TNoteOptionsSet options;
    // Expected number of frame rectangles. With 0 the pen and brush of the case are not compared.
    size_t rectangles;
    TPenStyle pen;
    TBrushStyle brush;
};

TEST_F(HeaderItemsDrawTest, NoteOutlineAndFillFollowItsOptions)
{
    // The options switch things on despite their "no" prefix: noBorder gives a solid pen and
    // noOpaque a solid brush. One rectangle serves for both, with the unwanted part set to clear.
    const NoteFrameCase cases[] = {
        {"none", {}, 0, psSolid, bsSolid},
        {"border", {noBorder}, 1, psSolid, bsClear},
        {"opaque", {noOpaque}, 1, psClear, bsSolid},
        {"both", {noBorder, noOpaque, noClip}, 1, psSolid, bsSolid},
    };
    for (const NoteFrameCase &f : cases) {
        SCOPED_TRACE(f.name);
        TldStaticNote note(nullptr, nullptr, liHeader1);
        note.Options = f.options;
        note.Text = QStringLiteral("Sandy clay");
        canvas.Clear();
        note.Draw(canvas, r);
        const auto frames = Shapes(TShapeKind::Rectangle);
        ASSERT_EQ(frames.size(), f.rectangles);
        if (!frames.empty()) {
            EXPECT_EQ(frames[0]->State.Pen.Style, f.pen);
            EXPECT_EQ(frames[0]->State.Brush.Style, f.brush);
        }
        // The text starts inside the margins: 50 and 20 thousandths are 5 and 2 pixels.
        const auto texts = canvas.Texts();
        ASSERT_FALSE(texts.empty());
        // Lower bounds only, since the test fixes the margins and not the exact place of the text.
        // At 96 pixels per inch 4.8 rounds to 5 and 1.92 to 2.
        EXPECT_GE(texts[0]->Origin.X, r.Left + 5);
        EXPECT_GE(texts[0]->Origin.Y, r.Top + 2);
    }
}

TEST_F(HeaderItemsDrawTest, TurnedNotesAreDrawnAsTurnedPictures)
{
    TldStaticNote note(nullptr, nullptr, liHeader1);
    note.Options = {noOpaque};
    note.Background = clRed;
    note.Angle = nr90;
    const TRect box{0, 0, 300, 100};
    note.Draw(canvas, box);
    // Background and text are both inside the one picture; nothing else reaches the canvas.
    ASSERT_EQ(canvas.Records().size(), 1u);
    const TImageOp *image = canvas.Records()[0].As<TImageOp>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Dest, box);
    // Laid out on a picture 100 wide and 300 high, then turned a quarter.
    EXPECT_EQ(image->Image.size(), QSize(300, 100));
    EXPECT_EQ(FromQColor(image->Image.pixelColor(150, 50)), clRed);

    note.Angle = TNoteRotate(7);  // not a quarter turn: drawn unturned
    canvas.Clear();
    note.Draw(canvas, box);
    // An unturned note is drawn with shapes directly, so the first record is no longer an image.
    EXPECT_TRUE(canvas.Records()[0].As<TShapeOp>());
}

TEST_F(HeaderItemsDrawTest, TextsAtTheirAnchorOnTheirOwnCanvas)
{
    auto &text = AddItem<TldStaticText>(*c, liHeader1, {1000, 500, 1000, 500});
    text.Text = QStringLiteral("Abc");
    // Paint draws on the item's own canvas, where the place on the page (96, 48) plays no part.
    text.Paint(canvas);
    auto texts = canvas.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Text, "Abc");
    EXPECT_EQ(texts[0]->Origin, (TPoint{5, 5}));        // the anchor, inside the handle margin
    EXPECT_TRUE(Shapes(TShapeKind::FillRect).empty());  // a static text is transparent

    // An edit text shows on silver; a filled text on its own colour.
    auto &edit = AddItem<TldEditText>(*c, liHeader1, {1000, 500, 1000, 500});
    canvas.Clear();
    edit.Paint(canvas);
    ASSERT_EQ(Shapes(TShapeKind::FillRect).size(), 1u);
    EXPECT_EQ(Shapes(TShapeKind::FillRect)[0]->State.Brush.Color, clSilver);
    // Nine glyphs of 8 pixels, 16 high, starting at (5, 5) and widened by 2 pixels on each side:
    // {3, 3, 79, 23}.
    EXPECT_EQ(Shapes(TShapeKind::FillRect)[0]->As<TShapeOp>()->Box(), (TRect{3, 3, 5 + 9 * 8 + 2, 5 + 16 + 2}));
    text.FillBG = true;
    canvas.Clear();
    text.Paint(canvas);
    // The text's background was not set here, so yellow is its default.
    EXPECT_EQ(Shapes(TShapeKind::FillRect)[0]->State.Brush.Color, clYellow);

    // At zoom 2 the text grows on its own canvas, not on others.
    c->SetZoom(2);
    canvas.Clear();
    text.Paint(canvas);
    // Paint applies the zoom, 12 × 2 = 24 points, while Draw below keeps the 12 points for the
    // same item.
    EXPECT_EQ(canvas.Records().back().State.Font.Size(), 24);
    canvas.Clear();
    text.Draw(canvas, {40, 50, 40, 50});
    EXPECT_EQ(canvas.Records().back().State.Font.Size(), 12);
    // Draw puts the text origin one text height, 16 pixels, below the point it is given.
    EXPECT_EQ(canvas.Texts()[0]->Origin, (TPoint{40, 50 + 16}));
}

TEST_F(HeaderItemsDrawTest, TurnedTextsTurnTheCanvasAboutTheAnchor)
{
    TldStaticText text(nullptr, nullptr, liHeader1);
    text.Angle = 90;
    text.Draw(canvas, {40, 50, 40, 50});
    const TCanvasRecord &record = canvas.Records().back();
    // The turn is about the text origin, 16 pixels below the given point, so this is the point
    // that must stay fixed.
    const QPointF anchor(40, 50 + 16);
    EXPECT_EQ(record.State.Transform.map(anchor), anchor);
    // Ten pixels to the right of the anchor become ten pixels above it: (50, 66) maps to (40, 56).
    const QPointF right = record.State.Transform.map(QPointF(50, 66));
    EXPECT_NEAR(right.x(), 40, 1e-9);  // along the text is up the page
    EXPECT_NEAR(right.y(), 56, 1e-9);
    EXPECT_TRUE(canvas.WorldTransform().isIdentity());  // restored
}

TEST_F(HeaderItemsDrawTest, TextBoundsFollowAlignmentAndAngle)
{
    TldStaticText text(nullptr, nullptr, liHeader1);
    text.Text = QStringLiteral("0123456789");  // 80 pixels at 12 points
    text.SetLocPt({200, 100});
    text.TextAlign = 2;
    // Right aligned, the text ends at the anchor: 200 - 80 = 120.
    EXPECT_EQ(text.TextRect(), (TRect{120, 100, 200, 116}));
    text.TextAlign = 1 + 8;
    // 1 centres the text, 200 - 40 = 160, and 8 puts its bottom on the anchor, 100 - 16 = 84.
    EXPECT_EQ(text.TextRect(), (TRect{160, 84, 240, 100}));
    // 3 sets both the centre bit 1 and the right bit 2.
    text.TextAlign = 3;  // the right alignment wins
    EXPECT_EQ(text.TextRect().Right, 200);
    text.Font.SetSize(1);  // one-pixel glyphs
    text.Text = QString(79, u'x');
    text.TextAlign = 1;
    // Half of an odd width is cut down: 79 / 2 gives 39, so the text runs from 200 - 39 = 161 to
    // 161 + 79 = 240.
    EXPECT_EQ(text.TextRect().Left, 161);
    EXPECT_EQ(text.TextRect().Right, 240);

    text.Font.SetSize(12);
    text.Text = QStringLiteral("ABCD");  // 32 x 16 pixels
    text.TextAlign = 0;
    text.Angle = 90;
    // Width and height change places: the 32 pixels of length go up from 100 to 68, and the 16 of
    // height go right from 200 to 216.
    EXPECT_EQ(text.TextRect(), (TRect{200, 68, 216, 100}));  // rises from the anchor
    // The same box, given in design units instead of pixels.
    EXPECT_EQ(text.MeasuredBounds(), PixelsToInchsRect({200, 68, 216, 100}));
}

TEST_F(HeaderItemsDrawTest, AnchorReadFromTheFile)
{
    const XmlDoc doc = XmlDoc::fromBytes("<HEADER_STATIC_TEXT><LOCATION LEFT='1000' TOP='500' RIGHT='1000' "
                                         "BOTTOM='500'/></HEADER_STATIC_TEXT>");
    TldStaticText text(nullptr, nullptr, liHeader1);
    ASSERT_TRUE(text.LoadFromXML(doc.root()));
    // 1000 and 500 thousandths of an inch at 96 pixels per inch.
    EXPECT_EQ(text.LocPt(), (TPoint{96, 48}));
    // The row starts with one empty cell, which the report fills with the kind; the position in
    // inches is appended after it.
    QStringList row{QString()};
    text.ReportLocation(row);
    EXPECT_EQ(row, (QStringList{"Static-Text", "1.00", "0.50"}));
}

}  // namespace
