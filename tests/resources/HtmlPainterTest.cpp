// Formatted text drawn for real with QPainter: the ink must lie where the
// layout says, measured by the font engine's own metrics.

#include "resources/hxHtmlUnit.h"

#include "platform/AppContext.h"
#include "support/TestHome.h"
#include "platform/PainterCanvas.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The bounding box of the non-white pixels inside an area; empty when none.
QRect InkBox(const QImage &image, const QRect &area)
{
    QRect box;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

class HtmlPainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = std::make_unique<TestHome>();
        image.fill(Qt::white);
    }
    void TearDown() override { settings.reset(); }

    std::unique_ptr<TestHome> settings;

    int Draw(const QString &html, const TRect &rect, int alignment, std::vector<int> *lines)
    {
        PainterCanvas canvas(image);
        TFont font;
        font.Name = QStringLiteral("Arial");
        font.Height = -20;
        font.PixelsPerInch = canvas.FontPPI();
        font.Color = clBlack;
        canvas.SetFont(font);
        return DrawHtml(canvas, html, rect, true, nullptr, alignment, false, lines);
    }

    QImage image{400, 160, QImage::Format_RGB32};
};

TEST_F(HtmlPainterTest, LinesAreDrawnOnTheirBottoms)
{
    const TRect rect = Rect(10, 10, 390, 150);
    std::vector<int> lines;
    const int last = Draw(QStringLiteral("Hello<br>World<br>"), rect, 0, &lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(last, lines[1]);
    const TStrFormat &hello = *SharedRender().Data().Doc()[1];

    // Neither word has a descender: each one's ink ends on its line's baseline.
    const QRect first = InkBox(image, QRect(0, 0, 400, lines[0] + 1));
    const QRect second = InkBox(image, QRect(0, lines[0] + 1, 400, 160));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_GE(first.top(), rect.Top);
    EXPECT_GE(first.bottom(), lines[0] - 2);
    EXPECT_GE(first.height(), 12);  // the capitals of a 20-pixel font
    EXPECT_GE(second.bottom(), lines[1] - 2);
    EXPECT_LE(second.bottom(), lines[1]);
    EXPECT_TRUE(InkBox(image, QRect(0, lines[1] + 1, 400, 160)).isEmpty());

    // The ink starts at the rectangle's left and is as wide as the measured run.
    EXPECT_GE(first.left(), rect.Left);
    EXPECT_LE(first.left(), rect.Left + 3);
    EXPECT_LE(first.width(), hello.fWidth);
    EXPECT_GE(first.width(), hello.fWidth - 6);
    EXPECT_GT(lines[1] - lines[0], 20);  // the cell height of the font
}

TEST_F(HtmlPainterTest, CentredAndRightAlignedInkSitsWhereTheLayoutPutsIt)
{
    const TRect rect = Rect(0, 0, 399, 60);
    std::vector<int> lines;
    Draw(QStringLiteral("<b>Centre</b><br>"), rect, 1, &lines);
    QRect ink = InkBox(image, image.rect());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_NEAR(ink.center().x(), 200, 3);

    image.fill(Qt::white);
    Draw(QStringLiteral("Right<br>"), rect, 2, &lines);
    ink = InkBox(image, image.rect());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.right(), 399);
    EXPECT_GE(ink.right(), 393);
}

TEST_F(HtmlPainterTest, WrappedTextStaysInsideTheRectangle)
{
    const TRect rect = Rect(20, 0, 140, 160);
    std::vector<int> lines;
    Draw(QStringLiteral("the quick brown fox jumps over the lazy dog<br>"), rect, 0, &lines);
    EXPECT_GE(lines.size(), 3u);
    const QRect ink = InkBox(image, image.rect());
    EXPECT_GE(ink.left(), rect.Left - 2);  // a 'j' may reach left of its origin
    EXPECT_LE(ink.right(), rect.Right);
}

TEST_F(HtmlPainterTest, ColouredAndSuperscriptRunsAreDrawnInTheirColourAboveTheLine)
{
    std::vector<int> lines;
    Draw(QStringLiteral("x<sup><font color=red>2</font></sup><br>"), Rect(10, 10, 390, 150), 0, &lines);
    ASSERT_EQ(lines.size(), 1u);
    QRect red;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80)
                red |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(red.isEmpty());
    const QRect x = InkBox(image, QRect(0, 0, red.left() - 1, 160));
    EXPECT_LT(red.bottom(), x.bottom() - 4);  // raised above the baseline
    EXPECT_GT(red.left(), x.right());
}

}  // namespace
