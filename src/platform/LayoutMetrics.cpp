#include "platform/LayoutMetrics.h"

#include "platform/Compat.h"
#include "platform/FontFaces.h"
#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <optional>

namespace {

// Fonts are designed in whole pixels at this resolution, so a device font's
// size maps back to exactly the designed one.
constexpr int kReferencePpi = ScreenMetrics::kCompilePpi;
// Outline advances measured at a large size keep every fraction of a pixel.
constexpr int kReferenceMagnification = 16;

// A face measured at the reference resolution, with the advances of the
// texts measured in it. Line breaking measures a run again as each character
// comes, so texts that begin alike ask for the same prefixes, and every page
// drawn asks again for the texts its layout measured: a measured advance is
// answered from memory, exactly as measured.
struct ReferenceFace {
    TFont key;
    int em = 0;
    std::optional<QFontMetricsF> metrics;
    QHash<QString, qreal> advances;
};

// Texts remembered per face: a few pages' worth, so that the memory of a
// long run of distinct texts stays small.
constexpr qsizetype kRememberedAdvances = 2048;
// Faces kept at once: a text and its keyword's style, a column's labels and
// its descriptions, alternate from run to run.
constexpr size_t kRememberedFaces = 4;

ReferenceFace &ReferenceFaceOf(const TFont &font, int em)
{
    thread_local std::array<ReferenceFace, kRememberedFaces> faces;
    thread_local size_t oldest = 0;
    for (ReferenceFace &face : faces)
        if (face.metrics && face.em == em && face.key == font)
            return face;
    ReferenceFace &face = faces[oldest];
    oldest = (oldest + 1) % faces.size();
    QFont qfont = MakeQFont(font, em * kReferenceMagnification);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    face.key = font;
    face.em = em;
    face.metrics.emplace(qfont);
    face.advances.clear();
    return face;
}

const QFontMetricsF &ReferenceMetrics(const TFont &font, int em)
{
    return *ReferenceFaceOf(font, em).metrics;
}

qreal ReferenceAdvance(const TFont &font, int em, const QString &text)
{
    ReferenceFace &face = ReferenceFaceOf(font, em);
    const auto known = face.advances.constFind(text);
    if (known != face.advances.constEnd())
        return *known;
    const qreal advance = face.metrics->horizontalAdvance(text);
    if (face.advances.size() >= kRememberedAdvances)
        face.advances.clear();
    face.advances.insert(text, advance);
    return advance;
}

}  // namespace

int ReferenceEm(int emPixels, int fontPPI)
{
    return std::max(1, int(std::lround(emPixels * double(kReferencePpi) / std::max(1, fontPPI))));
}

int CanvasReferenceEm(Canvas &canvas)
{
    const TFont &font = canvas.Font();
    const int height = font.PixelsPerInch == kReferencePpi ? font.Height : -MulDiv(font.Size(), kReferencePpi, 72);
    if (height < 0)
        return std::max(1, -height);
    // A cell height (or none): the device's em scaled back.
    return ReferenceEm(canvas.FontPixelHeight(), canvas.FontPPI());
}

int PaintedEm(int emPixels, int fontPPI, int referenceEm)
{
    const long long laidOut = (long long)referenceEm * fontPPI / kReferencePpi;
    return std::max(1, int(std::min<long long>(emPixels, laidOut)));
}

double LayoutTextWidth(Canvas &canvas, const QString &text)
{
    if (!dynamic_cast<PainterCanvas *>(&canvas))
        return canvas.TextWidth(text);
    const int em = CanvasReferenceEm(canvas);
    const double reference = ReferenceAdvance(canvas.Font(), em, text) / kReferenceMagnification;
    return reference * canvas.DpiX() / kReferencePpi;
}

TLayoutLine LayoutLineMetrics(Canvas &canvas)
{
    if (!dynamic_cast<PainterCanvas *>(&canvas)) {
        const TTextMetric metrics = canvas.GetTextMetrics();
        return {std::abs(metrics.Height), metrics.Descent};
    }
    const QFontMetricsF &metrics = ReferenceMetrics(canvas.Font(), CanvasReferenceEm(canvas));
    // Whole pixels as a device of the reference resolution rounds them.
    const int ascent = int(std::ceil(metrics.ascent() / kReferenceMagnification - 1e-6));
    const int descent = int(std::ceil(metrics.descent() / kReferenceMagnification - 1e-6));
    return {ascent + descent, descent};
}

double LayoutScale(Canvas &canvas)
{
    if (!dynamic_cast<PainterCanvas *>(&canvas))
        return 1.0;
    return double(std::max(1, canvas.DpiX())) / kReferencePpi;
}
