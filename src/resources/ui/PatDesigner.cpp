#include "resources/ui/PatDesigner.h"

bool EditLibraryPattern(TPatternList &, int, QWidget *)
{
    return false;
}
