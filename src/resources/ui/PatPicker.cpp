#include "resources/ui/PatPicker.h"

bool SelectPatternAndDraw(Pattern_Rec &, Canvas *, int, int, int, int)
{
    return false;
}

bool SelectPattern(Pattern_Rec &Pattern)
{
    return SelectPatternAndDraw(Pattern, nullptr, 0, 0, 0, 0);
}

bool ManagePatterns(bool)
{
    return false;
}
