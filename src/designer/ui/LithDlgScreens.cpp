#include "designer/ui/ItemDialogScreens.h"

TScreenList LithologyDialogScreens(const QString &samples)
{
    (void)samples;
    return {};
}
