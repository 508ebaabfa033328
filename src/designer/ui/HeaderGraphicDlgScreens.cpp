#include "designer/ui/ItemDialogScreens.h"

TScreenList HeaderGraphicLineDialogScreens(const QString &samples)
{
    (void)samples;
    return {};
}
