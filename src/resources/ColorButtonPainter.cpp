/*
 * Paints the button face back to front: shadows, arrow part, colour part, arrow, then swatch. Pen
 * and brush settings carry over from one step to the next, so moving a step changes its colours.
 */
#include "resources/ColorButtonPainter.h"

#include <array>

void PaintColorButton(Canvas &canvas, int width, int height, TColor color, TColor background, bool enabled)
{
    const int w = width;
    const int h = height;
    const TColor ink = enabled ? clBlack : clSilver;
    canvas.Pen().Style = psSolid;
    canvas.Pen().Mode = pmCopy;
    canvas.Pen().Width = 1;

    // Shadows under the arrow part and the colour part.
    canvas.Brush().Style = bsClear;
    canvas.Pen().Color = clGray;
    // Shifted one pixel right and down from the parts painted later, so just a grey edge stays
    // visible.
    canvas.RoundRect(w - 13, 1, w, h, 8, 8);
    canvas.RoundRect(1, 1, w - 17, h, 8, 8);

    // The arrow part.
    canvas.Pen().Color = clBackground;
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = background;
    canvas.RoundRect(w - 14, 0, w - 1, h - 1, 8, 8);

    // The colour part.
    const TRect colorPart{0, 0, w - 16, h - 1};
    canvas.Pen().Color = ink;
    canvas.RoundRect(colorPart.Left, colorPart.Top, colorPart.Right, colorPart.Bottom, 8, 8);

    // The arrow.
    const int m = ((w - 14) + (w - 1)) / 2;
    canvas.Brush().Style = bsSolid;
    canvas.Brush().Color = ink;
    // At a height of 22 the tip is at y 13 and the base at y 9.
    const std::array<TPoint, 3> arrow = {{{m, h / 2 + 2}, {m + 3, h / 2 - 2}, {m - 3, h / 2 - 2}}};
    canvas.Polygon(arrow);

    // The swatch.
    canvas.Brush().Style = enabled ? bsSolid : bsBDiagonal;
    canvas.Brush().Color = color;
    canvas.RoundRect(colorPart.Left + 4, colorPart.Top + 4, colorPart.Right - 4, colorPart.Bottom - 4, 8, 8);
}
