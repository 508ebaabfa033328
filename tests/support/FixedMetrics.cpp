/*
 * Works out text sizes from the em height alone, in integer arithmetic; each height passes through
 * Em, so zero or a negative one measures as 1.
 */
#include "support/FixedMetrics.h"

#include <algorithm>
#include <limits>

namespace {
int Em(int emPixels)
{
    return std::max(1, emPixels);
}
}  // namespace

int FixedMetrics::GlyphWidth(int emPixels)
{
    return (Em(emPixels) + 1) / 2;
}

TTextMetric FixedMetrics::Metrics(int emPixels)
{
    const int em = Em(emPixels);
    TTextMetric m;
    // Adding 2 before dividing by 5 rounds to the nearest pixel: an em of 13 gives 54 / 5 = 10,
    // leaving 3 for the descent.
    m.Ascent = (em * 4 + 2) / 5;
    m.Descent = em - m.Ascent;
    m.Height = em;
    m.InternalLeading = 0;
    m.ExternalLeading = 0;
    m.AveCharWidth = GlyphWidth(em);
    m.MaxCharWidth = GlyphWidth(em);
    return m;
}

int FixedMetrics::TextWidth(const QString &text, int emPixels)
{
    qsizetype glyphs = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isLowSurrogate())
            ++glyphs;
    }
    const long long width = (long long)glyphs * GlyphWidth(emPixels);
    return int(std::min<long long>(width, std::numeric_limits<int>::max()));
}

TSize FixedMetrics::TextExtent(const QString &text, int emPixels)
{
    return {TextWidth(text, emPixels), Metrics(emPixels).Height};
}
