#include "platform/LayoutMetrics.h"

#include "platform/Compat.h"
#include "platform/FontFaces.h"
#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <optional>

namespace {

// Fonts are designed in whole pixels at this resolution, so a device font's
// size maps back to exactly the designed one.
constexpr int kReferencePpi = ScreenMetrics::kCompilePpi;
// Outline advances measured at a large size keep every fraction of a pixel.
constexpr int kReferenceMagnification = 16;

struct ReferenceFont {
    TFont key;
    int em = 0;
    std::optional<QFontMetricsF> metrics;
};

const QFontMetricsF &ReferenceMetrics(const TFont &font, int em)
{
    thread_local ReferenceFont cache;
    if (!cache.metrics || cache.em != em || !(cache.key == font)) {
        QFont face = MakeQFont(font, em * kReferenceMagnification);
        face.setHintingPreference(QFont::PreferNoHinting);
        cache.key = font;
        cache.em = em;
        cache.metrics.emplace(face);
    }
    return *cache.metrics;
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
    const double reference = ReferenceMetrics(canvas.Font(), em).horizontalAdvance(text) / kReferenceMagnification;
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
