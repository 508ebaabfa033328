#pragma once
// The pattern picker: choosing a pattern of the program-wide library with its
// density, line width and colours, and managing the library file.

#include "platform/Canvas.h"

struct Pattern_Rec;

// Edits Pattern in the picker. On OK the choice is written back and, when a
// canvas is given, drawn into (Left, Top, Right, Bottom) at screen resolution,
// clipped, without border; true. Not OK: false, Pattern unchanged.
bool SelectPatternAndDraw(Pattern_Rec &Pattern, Canvas *canvas, int Left, int Top, int Right, int Bottom);
bool SelectPattern(Pattern_Rec &Pattern);
// The picker as the library manager of the main window; in browse mode only
// a "Close" button. True when closed with OK.
bool ManagePatterns(bool Browse);
