// DrawText layout, worked out on the recording canvas whose fixed metrics make
// a 20-pixel font 10 pixels per glyph and 20 pixels per line.

#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Lines = std::vector<std::tuple<int, int, QString>>;

// Each test draws on a fresh recording canvas and reads back what was recorded, so positions can
// be checked as exact numbers without a real font.
class CanvasDrawTextTest : public ::testing::Test {
protected:
    // A negative height is the height of the characters, so this is the 20-pixel font that the
    // expected numbers are worked out from.
    CanvasDrawTextTest() { canvas.Font().Height = -20; }

    // The lines DrawText wrote, as (x, y, text).
    Lines Drawn() const
    {
        Lines lines;
        for (const TTextOp *text : canvas.Texts())
            lines.emplace_back(text->Origin.X, text->Origin.Y, text->Text);
        return lines;
    }

    RecordingCanvas canvas;
};

TEST_F(CanvasDrawTextTest, CalcRectWithWordBreakWrapsBetweenWords)
{
    // The rectangle gives only its width here, 75 pixels. "aaa bbb" needs 70 and fits, while
    // adding " ccc" would need 110, so the text takes two lines.
    TRect r = Rect(5, 7, 80, 7);
    const int height = canvas.DrawText(QStringLiteral("aaa bbb ccc"), r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(height, 40);
    // Left and top stay; right becomes 5 + 70 and bottom 7 + 40. Measuring records no drawing.
    EXPECT_EQ(r, Rect(5, 7, 75, 47));  // the widest line is "aaa bbb"
    EXPECT_TRUE(canvas.Records().empty());
}

TEST_F(CanvasDrawTextTest, WordBreakDrawsOneLineBelowTheOtherClippedToTheRectangle)
{
    TRect r = Rect(5, 7, 80, 100);
    EXPECT_EQ(canvas.DrawText(QStringLiteral("aaa bbb ccc"), r, DT_WORDBREAK), 40);
    EXPECT_EQ(Drawn(), (Lines{{5, 7, "aaa bbb"}, {5, 27, "ccc"}}));
    // Each line is clipped to the whole rectangle passed in, not to its own 20-pixel strip.
    EXPECT_EQ(canvas.Texts()[0]->Clip, r);
    EXPECT_EQ(canvas.Texts()[0]->Align, TA_LEFT | TA_TOP);
}

TEST_F(CanvasDrawTextTest, WordWiderThanTheRectangleStandsAloneAndWidensTheCalculatedRectangle)
{
    // The first word needs 100 pixels where 50 are given. It is not split: the right edge moves
    // out to 100 and "klm" goes to a second line, which makes the height 40.
    TRect r = Rect(0, 0, 50, 0);
    canvas.DrawText(QStringLiteral("abcdefghij klm"), r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(r, Rect(0, 0, 100, 40));
}

TEST_F(CanvasDrawTextTest, LineBreaksStartNewLinesUnlessSingleLine)
{
    struct Case {
        const char *text;
        unsigned flags;
        Lines lines;
    };
    // A carriage return with a line feed is one break, and a break at the end adds no line. An
    // empty line in the middle records no text but still takes its 20 pixels, so "b" stands at 40.
    // With DT_SINGLELINE the break characters are dropped and the text runs on.
    const Case cases[] = {
        {"a\r\nb\nc", 0, {{0, 0, "a"}, {0, 20, "b"}, {0, 40, "c"}}},
        {"a\n", 0, {{0, 0, "a"}}},
        {"a\n\nb", 0, {{0, 0, "a"}, {0, 40, "b"}}},
        {"a\r\nb", DT_SINGLELINE, {{0, 0, "ab"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        canvas.Clear();
        TRect r = Rect(0, 0, 100, 100);
        canvas.DrawText(QString::fromUtf8(c.text), r, c.flags);
        EXPECT_EQ(Drawn(), c.lines);
    }
}

TEST_F(CanvasDrawTextTest, AlignmentFlagsPlaceTheLine)
{
    struct Case {
        unsigned flags;
        int x, y, result;
    };
    // "ab" is 20 by 20 pixels in a rectangle of 100 by 60: centred it starts at (100 - 20) / 2 =
    // 40, right-aligned at 80, vertically centred at 20 and at the bottom at 40. The result is the
    // distance from the rectangle's top to the text's lower edge, so the last two give 40 and 60.
    const Case cases[] = {
        {DT_LEFT, 0, 0, 20},
        {DT_CENTER, 40, 0, 20},
        {DT_RIGHT, 80, 0, 20},
        {DT_SINGLELINE | DT_VCENTER, 0, 20, 40},
        {DT_SINGLELINE | DT_BOTTOM, 0, 40, 60},
        {DT_VCENTER, 0, 0, 20},  // vertical placement needs a single line
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, 40, 20, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        canvas.Clear();
        TRect r = Rect(0, 0, 100, 60);
        EXPECT_EQ(canvas.DrawText(QStringLiteral("ab"), r, c.flags), c.result);
        EXPECT_EQ(Drawn(), (Lines{{c.x, c.y, "ab"}}));
    }
}

TEST_F(CanvasDrawTextTest, EllipsisCutsTextThatDoesNotFit)
{
    struct Case {
        const char *text;
        unsigned flags;
        const char *drawn;
    };
    // The width of 60 holds six glyphs. The three dots take 30 of it and leave room for "abc",
    // while "abcdef" fits exactly and stays whole. Without an ellipsis flag the full text is
    // recorded and only the clip limits it.
    const Case cases[] = {
        {"abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, "abc..."},
        {"abcdefghij", DT_SINGLELINE | DT_WORD_ELLIPSIS, "abc..."},
        {"abcdef", DT_SINGLELINE | DT_WORD_ELLIPSIS, "abcdef"},
        {"abcdefghij", DT_SINGLELINE, "abcdefghij"},
        {"ab abcdefghij", DT_WORDBREAK | DT_WORD_ELLIPSIS, "abc..."},  // the second line
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        canvas.Clear();
        TRect r = Rect(0, 0, 60, 100);
        canvas.DrawText(QString::fromUtf8(c.text), r, c.flags);
        // The last record is the one to check, because the wrapped case writes "ab" as a line of
        // its own first.
        EXPECT_EQ(canvas.Texts().back()->Text, QString::fromUtf8(c.drawn));
    }
}

TEST_F(CanvasDrawTextTest, AmpersandPrefixesUnderlineUnlessNoPrefix)
{
    struct Case {
        const char *text;
        unsigned flags;
        const char *drawn;
        int mnemonic;
    };
    // The mnemonic is an index into the text as drawn, after the ampersand is removed: in "Save"
    // the v is at 2. A doubled ampersand draws one and marks nothing, which is -1.
    const Case cases[] = {
        {"&File", 0, "File", 0},
        {"Sa&ve", 0, "Save", 2},
        {"a&&b", 0, "a&b", -1},
        {"&File", DT_NOPREFIX, "&File", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        canvas.Clear();
        TRect r = Rect(0, 0, 100, 100);
        canvas.DrawText(QString::fromUtf8(c.text), r, c.flags);
        ASSERT_EQ(canvas.Texts().size(), 1u);
        EXPECT_EQ(canvas.Texts()[0]->Text, QString::fromUtf8(c.drawn));
        EXPECT_EQ(canvas.Texts()[0]->Mnemonic, c.mnemonic);
    }
    TRect r = Rect(0, 0, 0, 0);
    canvas.DrawText(QStringLiteral("&File"), r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.Right, 40);  // the prefix takes no room
}

TEST_F(CanvasDrawTextTest, NoClipLeavesTheLinesUnclipped)
{
    // "abc" is 30 pixels wide in a rectangle of 10, so the text does run over the edge.
    TRect r = Rect(0, 0, 10, 10);
    canvas.DrawText(QStringLiteral("abc"), r, DT_NOCLIP);
    EXPECT_FALSE(canvas.Texts()[0]->Clip.has_value());
}

TEST_F(CanvasDrawTextTest, EmptyTextDrawsNothingAndMeasuresNoWidth)
{
    // Empty text still returns one line's height, but the rectangle closes up to its top left
    // corner. With DT_SINGLELINE it keeps the 20 pixels of height. The rectangle is set again
    // before each call because measuring overwrites it.
    TRect r = Rect(3, 4, 50, 50);
    EXPECT_EQ(canvas.DrawText(QString(), r, DT_CALCRECT), 20);
    EXPECT_EQ(r, Rect(3, 4, 3, 4));
    r = Rect(3, 4, 50, 50);
    canvas.DrawText(QString(), r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r, Rect(3, 4, 3, 24));
    r = Rect(3, 4, 50, 50);
    canvas.DrawText(QString(), r, 0);
    EXPECT_TRUE(canvas.Records().empty());
}

}  // namespace
