#include "designer/ui/ItemDialogScreens.h"

TScreenList GraphColumnDialogScreens(const QString &samples)
{
    (void)samples;
    return {};
}
