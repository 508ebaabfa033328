#include "platform/FontFaces.h"

#include <algorithm>
#include <array>

namespace {

struct FaceMapping {
    const char16_t *windowsFace;
    const char16_t *face;
};

constexpr std::array<FaceMapping, 7> FaceMappings{{
    {u"Arial", u"Liberation Sans"},
    {u"Segoe UI", u"Liberation Sans"},
    {u"Tahoma", u"Liberation Sans"},
    {u"Verdana", u"Liberation Sans"},
    {u"MS Sans Serif", u"Liberation Sans"},
    {u"Times New Roman", u"Liberation Serif"},
    {u"Courier New", u"Liberation Mono"},
}};

// Indexed by TFontQuality.
constexpr std::array<QFont::StyleStrategy, 3> QualityStrategies{QFont::PreferDefault, QFont::NoAntialias,
                                                                QFont::PreferAntialias};

}  // namespace

QString MapFaceName(const QString &face)
{
    const QString trimmed = face.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Liberation Sans");
    for (const FaceMapping &m : FaceMappings) {
        if (SameText(trimmed, QString::fromUtf16(m.windowsFace)))
            return QString::fromUtf16(m.face);
    }
    return trimmed;
}

QFont MakeQFont(const TFont &font, int emPixels)
{
    QFont result(MapFaceName(font.Name));
    result.setPixelSize(std::max(1, emPixels));
    result.setWeight(font.Style.Contains(fsBold) ? QFont::Bold : QFont::Normal);
    result.setItalic(font.Style.Contains(fsItalic));
    result.setUnderline(font.Style.Contains(fsUnderline));
    result.setStrikeOut(font.Style.Contains(fsStrikeOut));
    // Device text output places glyphs by their advances without pair kerning.
    result.setKerning(false);
    // Outline advances, not hinted ones: a text is then as long at every
    // size as its layout (LayoutMetrics) says, so that a log shows the same
    // lines on every output and no laid-out line runs past its area. Glyphs
    // are still fitted to the pixel rows, which keeps small text legible.
    result.setHintingPreference(QFont::PreferVerticalHinting);
    result.setStyleStrategy(QualityStrategies[std::size_t(font.Quality)]);
    return result;
}
