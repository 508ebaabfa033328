#include "designer/ui/ItemDialogScreens.h"

TScreenList BargraphDialogScreens(const QString &samples)
{
    (void)samples;
    return {};
}
