#pragma once
// Where formatted text breaks into lines must not depend on the output: the
// same log shows the same lines on the screen, in a 300 dpi picture and in a
// PDF. Painted canvases therefore measure text for line breaking with the
// face's outline metrics (no hinting) at one reference resolution and scale
// the result to their own pixels; a device's hinted widths differ from size
// to size by several per cent, enough to move a break by a word.

#include "platform/Canvas.h"

#include <QString>

// The em height, in pixels at the reference resolution, that lays out a
// device font of emPixels made at fontPPI: fonts are designed in whole pixels
// at the reference resolution, so this is the designed size.
int ReferenceEm(int emPixels, int fontPPI);
// The em height the canvas font has at the reference resolution, made from
// the font itself as a canvas of that resolution makes it: the device's em
// scaled back would round twice (a 7 point font is 15 pixels at 150 dpi,
// which scale back to 10 reference pixels where the font has 9).
int CanvasReferenceEm(Canvas &canvas);
// The em height a painted canvas draws a font of emPixels at fontPPI with:
// never larger than its layout (referenceEm at the reference resolution),
// so that no line is drawn longer than it was laid out (whole points would
// make a 6.75 point font 7 points on paper).
int PaintedEm(int emPixels, int fontPPI, int referenceEm);

// Width of text in the canvas font as laid out, in the canvas's pixels
// (fractional). On a painted canvas it is the same length at every
// resolution; other canvases answer their own measure.
double LayoutTextWidth(Canvas &canvas, const QString &text);
// The canvas's pixels per pixel of the reference resolution: where a line
// breaks is decided in reference pixels (the line's laid-out width against
// the room it has, both divided by this), so that rounding a column's edges
// to a device's pixels cannot move a break. Other canvases answer 1.
double LayoutScale(Canvas &canvas);
// The height and descent of a line of the canvas font as laid out, in pixels
// of the reference resolution on a painted canvas (so that a block of lines
// takes the same room on paper at every resolution and one layout serves
// every output); other canvases answer their own font's, in their pixels.
struct TLayoutLine {
    int Height = 0;
    int Descent = 0;
};
TLayoutLine LayoutLineMetrics(Canvas &canvas);
