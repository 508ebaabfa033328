#include "platform/LayoutMetrics.h"
#include "platform/PainterCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <thread>
#include <vector>

namespace {

// A face and the resolution of the canvas it is measured on.
struct FaceCase {
    const char *name;
    int height;
    TFontStyles style;
    int dpi;
};

// More faces than a thread keeps measured at once, so that measuring them in
// turn lets faces go and come back.
const std::vector<FaceCase> &Faces()
{
    static const std::vector<FaceCase> faces = {
        {"Tahoma", -11, {}, 96},           {"Tahoma", -11, {fsBold}, 96}, {"Tahoma", -11, {fsItalic}, 96},
        {"Tahoma", -16, {}, 96},           {"Arial", -11, {}, 96},        {"Tahoma", -11, {}, 300},
        {"Times New Roman", -13, {}, 150},
    };
    return faces;
}

// Texts that begin alike, as a line's runs are measured while they grow.
const std::vector<QString> &Texts()
{
    static const std::vector<QString> texts = {
        QStringLiteral("S"),          QStringLiteral("Sa"),          QStringLiteral("Sample"),
        QStringLiteral("Sample "),    QStringLiteral("Sample 1"),    QStringLiteral("Sample 12"),
        QStringLiteral("Wide WWWW"),  QStringLiteral("iiii"),        QStringLiteral("Medium grained sand, grey"),
        QStringLiteral("Ünïcödé ½°"), QStringLiteral("Sample 12 m"),
    };
    return texts;
}

double WidthOn(PainterCanvas &canvas, const FaceCase &face, const QString &text)
{
    canvas.SetDpi(face.dpi, face.dpi);
    canvas.SetFontPPI(face.dpi);
    TFont font;
    font.Name = QString::fromLatin1(face.name);
    font.Height = face.height;
    font.PixelsPerInch = face.dpi;
    font.Style = face.style;
    canvas.SetFont(font);
    return LayoutTextWidth(canvas, text);
}

// The width a thread that has measured nothing else finds: what the face
// measures, with nothing remembered before.
double FirstWidth(const FaceCase &face, const QString &text)
{
    double width = 0;
    std::thread measuring([&] {
        QImage image(8, 8, QImage::Format_RGB32);
        PainterCanvas canvas(image);
        width = WidthOn(canvas, face, text);
    });
    measuring.join();
    return width;
}

// Line breaking measures the same texts again and again, in faces that take
// turns; every answer is the width the face measures for that text, whatever
// was measured before and in which order.
TEST(LayoutMetricsTest, AWidthMeasuredAgainIsTheWidthMeasuredFirst)
{
    std::vector<std::vector<double>> first;
    for (const FaceCase &face : Faces()) {
        first.emplace_back();
        for (const QString &text : Texts())
            first.back().push_back(FirstWidth(face, text));
    }

    QImage image(8, 8, QImage::Format_RGB32);
    PainterCanvas canvas(image);
    // Faces in turn text by text, then face by face, then after many other
    // texts of every face (more than are remembered).
    const auto expectAll = [&](const char *when, bool textByText) {
        for (size_t outer = 0; outer < (textByText ? Texts().size() : Faces().size()); ++outer)
            for (size_t inner = 0; inner < (textByText ? Faces().size() : Texts().size()); ++inner) {
                const size_t f = textByText ? inner : outer;
                const size_t t = textByText ? outer : inner;
                EXPECT_EQ(WidthOn(canvas, Faces()[f], Texts()[t]), first[f][t])
                    << when << ": " << Faces()[f].name << " " << Faces()[f].height << " at " << Faces()[f].dpi
                    << " dpi, style " << int(Faces()[f].style.Bits()) << ", \"" << Texts()[t].toStdString() << "\"";
            }
    };
    expectAll("text by text", true);
    expectAll("face by face", false);
    for (const FaceCase &face : Faces())
        for (int n = 0; n < 3000; ++n)
            WidthOn(canvas, face, QStringLiteral("Sample %1").arg(n));
    expectAll("after many other texts", true);
}

}  // namespace
