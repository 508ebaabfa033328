#pragma once
// Deterministic font metrics for layout tests: every glyph of every face is
// half the character height wide (rounded up), the ascent is 4/5 of the height
// (rounded), the descent the rest, and there is no leading. Widths add up
// exactly, so expected positions can be worked out by hand on any machine.

#include "platform/Canvas.h"

#include <QString>

class FixedMetrics {
public:
    // emPixels: the font's character height in pixels (at least 1).
    static TTextMetric Metrics(int emPixels);
    static int GlyphWidth(int emPixels);
    // Width of a text on one line: one glyph per character (code point).
    static int TextWidth(const QString &text, int emPixels);
    static TSize TextExtent(const QString &text, int emPixels);
};
