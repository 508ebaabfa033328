#pragma once
// Small helpers of the design samples that columns and legends draw: fonts
// that follow the editor's zoom, lengths in inches turned into screen pixels,
// and the guards that keep values read from a file usable for drawing. A
// value a file holds is kept as it is; only its use is made safe.

#include "platform/Canvas.h"

// The font selected into the canvas; its size multiplied by zoom (the items
// pass their zoom when they paint themselves, 1 on any other canvas).
void SelectItemFont(Canvas &canvas, const TFont &font, int zoom);

// A length in inches in pixels at ppi, rounded (halves to even); 0 for a value
// that is no number or longer than a sheet of paper could be (an unreadable
// real of a file, for instance).
int InchesToPixels(double inches, int ppi);

// A count of decimals that number formatting can use: 0 to 18.
int UsableDecimals(int decimals);

// A real that is finite and not absurdly large (|v| <= 1e300), else fallback.
double UsableReal(double value, double fallback);
