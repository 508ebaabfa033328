// The wizard header band: which caption and comment a page shows, where they
// go, the glyph against the symbol square, the transparent colour, the etched
// line, and the bitmap routines behind the glyph.

#include "exchange/ui/HxWizardHeader.h"

#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// One header of 400 by 60 pixels and one recording canvas serve each test. A test sets up the
// header, paints it onto the canvas with Painted() and then reads the recorded drawing steps.
// Fills() and Images() look at whatever the last painting left, so they need a call of Painted()
// first.
class HxWizardHeaderTest : public ::testing::Test {
protected:
    HxWizardHeaderTest()
    {
        // The positions expected below follow from this size and from the pixel sizes of the two
        // fonts, so a change here moves them: 15 pixels for the caption line, 16 for a comment
        // line.
        header.resize(400, 60);
        QFont caption(QStringLiteral("Segoe UI"));
        caption.setPixelSize(15);
        caption.setBold(true);
        header.SetCaptionFont(caption);
        QFont comment(QStringLiteral("Segoe UI"));
        comment.setPixelSize(16);
        header.SetCommentFont(comment);
    }

    const RecordingCanvas &Painted()
    {
        // Without clearing, the records of an earlier painting would stay in front of the new
        // ones. The result is the fixture's own canvas, so pointers taken from it are good just
        // until the next painting.
        canvas.Clear();
        header.Paint(canvas);
        return canvas;
    }

    // The fills of one brush colour, in drawing order.
    std::vector<TRect> Fills(TColor color)
    {
        std::vector<TRect> boxes;
        for (const TCanvasRecord *record : canvas.Shapes(TShapeKind::FillRect))
            if (record->State.Brush.Color == color)
                boxes.push_back(record->As<TShapeOp>()->Box());
        return boxes;
    }

    std::vector<const TImageOp *> Images() const
    {
        std::vector<const TImageOp *> images;
        for (const TCanvasRecord &record : canvas.Records())
            if (const TImageOp *image = record.As<TImageOp>())
                images.push_back(image);
        return images;
    }

    static QImage Picture(int width, int height, QColor background)
    {
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(background);
        return picture;
    }

    THxWizardHeader header;
    RecordingCanvas canvas;
};

struct PageCase {
    QStringList captions;
    QStringList comments;
    int page;
    QString caption;
    QString comment;
};

TEST_F(HxWizardHeaderTest, PageChoosesItsCaptionAndCommentOrTheLastOnes)
{
    const QStringList three{"One", "Two", "Three"};
    const QStringList lower{"one", "two", "three"};
    // Pages count from 0, so page 1 is the second entry. Page 7 is past the end and takes the last
    // entry. Each list is looked up by itself: page 2 finds "Three" among three captions and falls
    // back to "only" in a list of one comment. Empty lists give the header's built-in texts.
    const PageCase cases[] = {
        {three, lower, 1, "Two", "two"},
        {three, lower, 0, "One", "one"},
        {three, lower, 7, "Three", "three"},
        {three, {"only"}, 2, "Three", "only"},
        {{}, {}, 1, "Caption", "Some comment text"},
    };
    for (const PageCase &c : cases) {
        header.SetCaptions(c.captions);
        header.SetComments(c.comments);
        header.SetPageNo(c.page);
        const auto texts = Painted().Texts();
        ASSERT_EQ(texts.size(), 2u) << c.page;
        EXPECT_EQ(texts[0]->Text, c.caption) << c.page;
        EXPECT_EQ(texts[1]->Text, c.comment) << c.page;
    }
}

TEST_F(HxWizardHeaderTest, CaptionSitsTopLeftAndCommentIsCentredBelowIt)
{
    header.SetCaptions({"File Selection"});
    header.SetComments({"Short"});
    header.SetCaptionColor(clHotLight);
    const RecordingCanvas &painted = Painted();
    const auto texts = painted.Texts();
    ASSERT_EQ(texts.size(), 2u);
    // Text rectangle 20..340 x 8..55; the caption line is 15 pixels high, the
    // 16-pixel comment line is centred in 23..55.
    EXPECT_EQ(texts[0]->Origin, (TPoint{20, 8}));
    // The caption line ends at 8 + 15 = 23. One comment line would end at 39, which leaves 16 of
    // the pixels down to 55; half of them, 8, go above it, so it starts at 31. It is indented by
    // 20 against the caption.
    EXPECT_EQ(texts[1]->Origin, (TPoint{40, 23 + (55 - 39) / 2}));
    const auto &records = painted.Records();
    // Colour and style are kept in the record's state and not in the text operation, so the record
    // itself is looked up; the caption is the first text drawn.
    const auto caption =
        std::find_if(records.begin(), records.end(), [](const TCanvasRecord &r) { return r.As<TTextOp>() != nullptr; });
    EXPECT_EQ(caption->State.Font.Color, clHotLight);
    EXPECT_TRUE(caption->State.Font.Style.Contains(fsBold));
    EXPECT_EQ(Fills(clWindow).front(), (TRect{0, 0, 400, 60}));
}

TEST_F(HxWizardHeaderTest, LongCommentWrapsWithinTheTextRectangle)
{
    header.SetComments({"Select which curves to use for the orientation table"});
    const auto texts = Painted().Texts();
    ASSERT_EQ(texts.size(), 3u);
    // Two 16-pixel lines centred in 23..55.
    EXPECT_EQ(texts[1]->Origin, (TPoint{40, 23}));
    EXPECT_EQ(texts[2]->Origin, (TPoint{40, 39}));
    // The width is reckoned at 8 pixels a character from the left edge at 40, which allows 37
    // characters: 40 + 37 * 8 = 336, while 38 would reach 344. A blank left at the break is
    // trimmed off and does not count.
    for (std::size_t i = 1; i < texts.size(); ++i)
        EXPECT_LE(40 + texts[i]->Text.trimmed().size() * 8, 340) << texts[i]->Text.toStdString();
}

TEST_F(HxWizardHeaderTest, CommentTooLongStartsBelowTheCaptionAndIsCut)
{
    header.SetComments({"Select which two curves to use for orientation / borehole survey information (optional); "
                        "the depth curve is never offered for either of the two."});
    const RecordingCanvas &painted = Painted();
    const auto texts = painted.Texts();
    ASSERT_GT(texts.size(), 3u);
    // More than two lines are higher than the 32 pixels there are. Centring them would lift the
    // first over the caption, so the first stays at 23 and the clip region cuts what runs below
    // 55.
    EXPECT_EQ(texts[1]->Origin, (TPoint{40, 23}));
    for (const TCanvasRecord &record : painted.Records()) {
        if (const TTextOp *text = record.As<TTextOp>(); text && text != texts[0]) {
            ASSERT_TRUE(record.State.Clip.has_value());
            EXPECT_EQ(record.State.Clip->boundingRect(), QRect(40, 23, 300, 32));
        }
    }
    // The symbol and the edge are not cut.
    EXPECT_FALSE(painted.Records().back().State.Clip.has_value());
}

TEST_F(HxWizardHeaderTest, SymbolIsCutToOneCharacterOnTheHighlightSquare)
{
    header.SetSymbol(QStringLiteral("XYZ"));
    const RecordingCanvas &painted = Painted();
    EXPECT_EQ(header.Symbol(), "X");
    EXPECT_EQ(Fills(clHighlight), (std::vector<TRect>{{350, 5, 395, 55}}));
    const auto texts = painted.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2]->Text, "X");
    for (const TCanvasRecord &record : painted.Records()) {
        if (const TTextOp *text = record.As<TTextOp>(); text && text->Text == "X") {
            EXPECT_EQ(record.State.Font.Color, clHighlightText);
        }
    }
}

TEST_F(HxWizardHeaderTest, NoSymbolAndNoGlyphLeaveTheRightEndEmpty)
{
    Painted();
    EXPECT_TRUE(Fills(clHighlight).empty());
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(canvas.Texts().size(), 2u);
}

TEST_F(HxWizardHeaderTest, GlyphBeatsSymbolAndIsCentredAtTheRightEnd)
{
    struct GlyphCase {
        QSize size;
        TRect dest;
    };
    // The glyph is centred in height, and the same gap is kept at the right. For 48 pixels the gap
    // is (60 - 48) / 2 = 6, so left is 400 - 6 - 48 = 346. For 20 by 80 it is -10, so the picture
    // reaches 10 pixels past the right edge as well as past top and bottom.
    const GlyphCase cases[] = {
        {{48, 48}, {346, 6, 394, 54}},
        // Taller than the header: drawn partly above the top edge.
        {{20, 80}, {390, -10, 410, 70}},
    };
    header.SetSymbol(QStringLiteral("X"));
    for (const GlyphCase &c : cases) {
        header.SetGlyph(Picture(c.size.width(), c.size.height(), Qt::green));
        Painted();
        EXPECT_TRUE(Fills(clHighlight).empty());
        EXPECT_EQ(canvas.Texts().size(), 2u);
        ASSERT_EQ(Images().size(), 1u);
        EXPECT_EQ(Images()[0]->Dest, c.dest);
    }
}

// A header grown for a long comment keeps its glyph at the right edge, clear
// of the text, however high it is; the symbol square likewise.
TEST_F(HxWizardHeaderTest, AHigherHeaderKeepsItsGlyphClearOfTheText)
{
    header.SetGlyph(WizardGlyph());
    // The gap at the right stays 6 while the one above grows: 6, 21, 46 and 86 pixels for these
    // heights.
    for (const int height : {60, 90, 140, 220}) {
        header.resize(400, height);
        Painted();
        ASSERT_EQ(Images().size(), 1u) << height;
        const int top = (height - 48) / 2;
        EXPECT_EQ(Images()[0]->Dest, (TRect{346, top, 394, top + 48})) << height;
        EXPECT_TRUE((header.TextRect() & header.GlyphRect()).isEmpty()) << height;
    }
    // A null image takes the glyph away, so GlyphRect() now answers for the symbol square. An
    // empty rectangle would overlap nothing, hence the further check that it is not empty.
    header.SetGlyph(QImage());
    header.SetSymbol(QStringLiteral("X"));
    header.resize(400, 140);
    EXPECT_TRUE((header.TextRect() & header.GlyphRect()).isEmpty());
    EXPECT_FALSE(header.GlyphRect().isEmpty());
}

TEST_F(HxWizardHeaderTest, BottomLeftColourIsTransparentWhereverItOccurs)
{
    // The picture is red, so the bottom-left pixel at (0, 9) makes red the transparent colour.
    // Matching goes by colour and not by position, so the red at (5, 5) vanishes too, while the
    // blue in the top-right corner at (9, 0) stays opaque.
    QImage glyph = Picture(10, 10, Qt::red);
    glyph.setPixel(5, 5, qRgb(255, 0, 0));  // the background colour inside the picture
    glyph.setPixel(6, 5, qRgb(0, 0, 255));
    glyph.setPixel(9, 0, qRgb(0, 0, 255));
    header.SetGlyph(glyph);
    Painted();
    ASSERT_EQ(Images().size(), 1u);
    const QImage &drawn = Images()[0]->Image;
    EXPECT_EQ(qAlpha(drawn.pixel(0, 9)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(5, 5)), 0);
    EXPECT_EQ(drawn.pixel(6, 5), qRgb(0, 0, 255));
    EXPECT_EQ(drawn.pixel(9, 0), qRgb(0, 0, 255));
}

TEST_F(HxWizardHeaderTest, EtchedLineClosesTheBottom)
{
    std::vector<std::pair<int, TColor>> lines;
    // Two lines fill the last two pixel rows of the 60, the shadow above the highlight, which
    // gives the sunken look.
    for (const TCanvasRecord *record : Painted().Shapes(TShapeKind::Line)) {
        const TShapeOp *line = record->As<TShapeOp>();
        EXPECT_EQ(line->Points[0].X, 0);
        EXPECT_EQ(line->Points[1].X, 400);
        lines.push_back({line->Points[0].Y, record->State.Pen.Color});
    }
    EXPECT_EQ(lines, (std::vector<std::pair<int, TColor>>{{58, clBtnShadow}, {59, clBtnHighlight}}));
}

TEST_F(HxWizardHeaderTest, ShownHeaderPaintsTheSameBufferedOrNot)
{
    ApplyWizardLook(header);
    header.SetCaptions({"File Selection"});
    header.SetComments({"Select the LAS file to import and Edit-Text fields"});
    header.SetPageNo(0);
    header.show();
    QApplication::processEvents();
    const QImage direct = header.grab().toImage().convertToFormat(QImage::Format_RGB32);
    header.SetBufferedDraw(true);
    const QImage buffered = header.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(direct, buffered);

    EXPECT_EQ(direct.pixel(3, 3), ToQColor(clWindow).rgb());
    EXPECT_EQ(direct.pixel(200, 59), ToQColor(clBtnHighlight).rgb());
    EXPECT_EQ(direct.pixel(200, 58), ToQColor(clBtnShadow).rgb());
    // The glyph's background shows the window colour, the sheet its white.
    EXPECT_EQ(direct.pixel(400 - 48 - 6 + 1, 6 + 46), ToQColor(clWindow).rgb());
    EXPECT_EQ(direct.pixel(400 - 48 - 6 + 12, 6 + 34), qRgb(255, 255, 255));
}

TEST(HxWizardGlyph, HasAnOwnBackgroundColourAndTheSheetInside)
{
    const QImage glyph = WizardGlyph();
    EXPECT_EQ(glyph.size(), QSize(48, 48));
    EXPECT_EQ(BitmapCornerColor(glyph, 2), TColor(0xFF00FF));
    // Counts the pixels that differ from the background, with the alpha bits masked off; more than
    // a third, 768 of 2304, must be drawn.
    int drawn = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            drawn += (glyph.pixel(x, y) & RGB_MASK) != qRgb(255, 0, 255) ? 1 : 0;
    EXPECT_GT(drawn, 48 * 48 / 3);
}

TEST(HxBitmapRoutines, CornerColourPicksTheCornerByNumber)
{
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(1, 0, 0));
    picture.setPixel(0, 2, qRgb(2, 0, 0));
    picture.setPixel(3, 0, qRgb(3, 0, 0));
    picture.setPixel(3, 2, qRgb(4, 0, 0));
    // TColor keeps red in its lowest byte, so qRgb(2, 0, 0) reads as 2. Corners 1 to 4 are top
    // left, bottom left, top right and bottom right; a higher number such as 9 takes the bottom
    // right, and 0 gives colour 0.
    const std::pair<int, TColor> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 4}};
    for (const auto &[corner, color] : cases)
        EXPECT_EQ(BitmapCornerColor(picture, corner), color) << corner;
    // An image without pixels has no corner to read and gives 0; a width of 0 is enough to count
    // as no image.
    EXPECT_EQ(BitmapCornerColor(QImage(), 1), TColor(0));
    EXPECT_FALSE(BitmapHasImage(QImage()));
    EXPECT_FALSE(BitmapHasImage(QImage(0, 5, QImage::Format_ARGB32)));
    EXPECT_TRUE(BitmapHasImage(picture));
}

TEST(HxBitmapRoutines, ReplaceColourChangesOnlyThatColour)
{
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(128, 128, 128));
    picture.setPixel(1, 0, qRgb(128, 128, 129));
    picture.setPixel(2, 0, qRgb(128, 128, 128));
    ReplaceBitmapColor(picture, clGray, clRed);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(128, 128, 129));
    EXPECT_EQ(picture.pixel(2, 0), qRgb(255, 0, 0));
}

TEST(HxBitmapRoutines, LayoutsPlaceAndSizeThePicture)
{
    // Stretching takes the full 25 by 10 of the rectangle and then shifts it by the offset, so it
    // runs past 125 to 127. Both ratios are 2.5 (25 / 10 and 10 / 4), so the proportional layout
    // gives the same. Tiles go column by column; the third column has 125 - 122 = 3 pixels left
    // and the third row 60 - 59 = 1.
    struct LayoutCase {
        int layout;
        std::vector<TRect> dests;
    };
    // A 10 x 4 picture into the rectangle 100..125 x 50..60, offset (2, 1).
    const LayoutCase cases[] = {
        {blNone, {{102, 51, 112, 55}}},
        {blStretch, {{102, 51, 127, 61}}},
        {blProportional, {{102, 51, 127, 61}}},  // ratio min(2.5, 2.5)
        // Tiles from the offset point, the last column and row clipped.
        {blTile,
         {{102, 51, 112, 55},
          {102, 55, 112, 59},
          {102, 59, 112, 60},
          {112, 51, 122, 55},
          {112, 55, 122, 59},
          {112, 59, 122, 60},
          {122, 51, 125, 55},
          {122, 55, 125, 59},
          {122, 59, 125, 60}}},
    };
    QImage picture(10, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    for (const LayoutCase &c : cases) {
        RecordingCanvas canvas;
        DrawBitmap(canvas, picture, {100, 50, 125, 60}, 2, 1, c.layout, bstNormal, false, clWhite);
        std::vector<TRect> dests;
        for (const TCanvasRecord &record : canvas.Records())
            dests.push_back(record.As<TImageOp>()->Dest);
        EXPECT_EQ(dests, c.dests) << c.layout;
    }
    RecordingCanvas canvas;
    DrawBitmap(canvas, QImage(), {0, 0, 10, 10}, 0, 0, blNone, bstNormal, false, clWhite);
    EXPECT_TRUE(canvas.Records().empty());
}

TEST(HxBitmapRoutines, StatesChangeTheColoursDrawn)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 255));
    picture.setPixel(1, 1, qRgb(255, 255, 255));
    picture.setPixel(2, 1, qRgb(128, 128, 128));
    // The image is returned by value because the canvas, and the record in it, end with the call.
    const auto drawn = [&](int state, bool transparent) {
        RecordingCanvas canvas;
        DrawBitmap(canvas, picture, {0, 0, 4, 4}, 0, 0, blNone, state, transparent, TColor(0xFF00FF));
        return canvas.Records().at(0).As<TImageOp>()->Image;
    };

    const QImage normal = drawn(bstNormal, true);
    EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0);
    EXPECT_EQ(normal.pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(drawn(bstNormal, false).pixel(0, 0), qRgb(255, 0, 255));

    const QImage highlighted = drawn(bstHighlighted, false);
    EXPECT_EQ(highlighted.pixel(1, 1), ToQColor(clBtnHighlight).rgb());
    EXPECT_EQ(highlighted.pixel(2, 1), ToQColor(clBtnShadow).rgb());

    // Embossed on the button face, which then is the transparent colour.
    const QImage disabled = drawn(bstDisabled, false);
    // The white pixel at (1, 1) shows the shadow colour. The highlight appears at (3, 2), one
    // pixel right of and below the grey one at (2, 1), where the picture itself holds background.
    EXPECT_EQ(disabled.pixel(1, 1), ToQColor(clBtnShadow).rgb());
    EXPECT_EQ(disabled.pixel(3, 2), ToQColor(clBtnHighlight).rgb());
    EXPECT_EQ(disabled.pixel(0, 3), ToQColor(clBtnFace).rgb());
    // With transparency the face colour turns clear and the embossed strokes stay visible.
    const QImage disabledTransparent = drawn(bstDisabled, true);
    EXPECT_EQ(qAlpha(disabledTransparent.pixel(0, 3)), 0);
    EXPECT_NE(qAlpha(disabledTransparent.pixel(1, 1)), 0);
}

}  // namespace
