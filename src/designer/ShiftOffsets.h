#pragma once
// The arithmetic of the Shift dialog: typed distances in the current unit
// become screen pixels at zoom 1 (the window's zoom is not applied).

#include "platform/RectTypes.h"

// The offset of a shift by horz and vert in the current unit (inches when
// inches, else centimetres); the vertical part counts only when shown.
TPoint ShiftOffset(double horz, double vert, bool verticalShown, bool inches, int ppi);
// The upward offset that brings the topmost item (top edge in design units,
// thousandths of an inch) to the section's top.
TPoint DeadSpaceOffset(int topmostTop, int ppi);
