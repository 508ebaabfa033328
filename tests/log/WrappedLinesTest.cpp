// One log, one set of lines: a wrapped label breaks at the same words on the
// screen page, in pictures at print resolutions and in the PDF (whose pages
// are drawn at the PDF resolution), and its lines stay inside their area.

#include "log/QDDraw.h"
#include "platform/PainterCanvas.h"
#include "resources/hxHtmlUnit.h"
#include "shell/QdDna.h"
#include "support/TestHome.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The lines of the text the shared renderer laid out last, trimmed.
QStringList LaidOutLines()
{
    QStringList lines{QString()};
    for (const auto &item : SharedRender().Data().Doc()) {
        if (item->ItemType() == hitChar)
            lines.back() += item->Text();
        else if (!lines.back().isEmpty())
            lines << QString();
    }
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines;
}

struct TWrappedLabel {
    QStringList Lines;
    int InkRight = 0;   // the rightmost column with ink
    int AreaRight = 0;  // the first column right of the text area
};

// A label drawn as the log's columns draw one: the column font set through
// the drawing context, word-wrapped in a text area of the given width.
TWrappedLabel DrawLabel(const QString &label, double inches, int dpi)
{
    const int left = 8;
    const int width = int(std::lround(inches * dpi));
    QImage page(width + 2 * left, 3 * dpi, QImage::Format_RGB32);
    page.fill(Qt::white);
    TWrappedLabel result;
    {
        PainterCanvas canvas(page);
        canvas.SetDpi(dpi, dpi);
        TQDDraw draw;
        draw.fCanvas = &canvas;
        draw.fDPI = dpi;
        draw.ScreenPPI = 96;
        TFont font;
        font.Name = QStringLiteral("Arial");
        font.Height = -11;  // 8 points as designed on the screen
        font.PixelsPerInch = 96;
        font.Color = clBlack;
        draw.SetFont(font);
        DrawHtml(canvas, label + QStringLiteral("<br>"), {left, 4, left + width, page.height() - 4}, true, nullptr, 0,
                 false);
        result.Lines = LaidOutLines();
        result.AreaRight = left + width;
    }
    for (int y = 0; y < page.height(); ++y)
        for (int x = page.width() - 1; x > result.InkRight; --x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                result.InkRight = x;
    return result;
}

TEST(WrappedLines, ALabelBreaksAtTheSameWordsOnEveryOutput)
{
    TestHome home;
    const int pdfDpi = DNA().PdfDpi;
    const char *const labels[] = {
        "50 mm uPVC riser pipe, plain, with screw-threaded flush joints",
        "Bentonite seal of hydrated 10 mm pellets placed dry and topped up with water",
        "Gravel pack of rounded 2-5 mm quartz filter sand",
        "Slotted screen with 0.5 mm slots, 50 mm uPVC, wrapped in a geotextile sock",
        "Concrete surround and a flush-mounted lockable steel cover",
    };
    for (const char *text : labels) {
        const QString label = QString::fromUtf8(text);
        const TWrappedLabel screen = DrawLabel(label, 1.1, 96);
        ASSERT_GT(screen.Lines.size(), 1) << text;
        for (int dpi : {150, 300, 600, pdfDpi}) {
            const TWrappedLabel other = DrawLabel(label, 1.1, dpi);
            EXPECT_EQ(other.Lines, screen.Lines) << text << " at " << dpi << " dpi";
            EXPECT_LT(other.InkRight, other.AreaRight) << text << " at " << dpi << " dpi";
        }
        EXPECT_LT(screen.InkRight, screen.AreaRight) << text;
    }
}

// Every width of the text area, in whole screen pixels, from narrow to
// wide: the widths where a word just fits or just does not are the ones that
// a device's rounding of the area (or an allowance counted in its pixels)
// would push across the break.
TEST(WrappedLines, EveryWidthBreaksAlikeAtEveryResolution)
{
    TestHome home;
    const char *const labels[] = {
        "Concrete surface pad and seal",
        "50 mm PVC riser, flush threaded",
        "Cement-bentonite grout to the top of the seal",
    };
    for (const char *text : labels) {
        const QString label = QString::fromUtf8(text);
        for (int pixels = 60; pixels <= 160; ++pixels) {
            const double inches = pixels / 96.0;
            const QStringList screen = DrawLabel(label, inches, 96).Lines;
            for (int dpi : {150, 300})
                EXPECT_EQ(DrawLabel(label, inches, dpi).Lines, screen)
                    << text << " in " << pixels << " screen pixels at " << dpi << " dpi";
        }
    }
}

}  // namespace
