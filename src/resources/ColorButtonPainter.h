#pragma once
// The face of the colour swatch button: a rounded swatch of the colour with a
// drop-down arrow part beside it. Disabled, the swatch is hatched and the
// outline and arrow turn silver.

#include "platform/Canvas.h"

// Colours the swatch button starts with: blue, and cream behind it.
constexpr TColor ColorButtonDefaultColor = clBlue;
constexpr TColor ColorButtonDefaultBackground = TColor(0xF0FBFF);

// Paints the whole face of a button width x height at the canvas origin.
void PaintColorButton(Canvas &canvas, int width, int height, TColor color, TColor background, bool enabled);
