/*
 * Turns distances into rounded pixel offsets; a topmost edge at 500 and 96 ppi gives 48 pixels
 * upward.
 */
#include "designer/ShiftOffsets.h"

#include "design/ldTypes.h"

TPoint ShiftOffset(double horz, double vert, bool verticalShown, bool inches, int ppi)
{
    const double f = inches ? 1.0 : 1.0 / 2.54;
    return {ClampRound(horz * ppi * f), verticalShown ? ClampRound(vert * ppi * f) : 0};
}

TPoint DeadSpaceOffset(int topmostTop, int ppi)
{
    return {0, ClampRound(-topmostTop / 1000.0 * ppi)};
}
