#include "designer/ui/ItemDialogScreens.h"

TScreenList CrossplotTadpoleDialogScreens(const QString &samples)
{
    (void)samples;
    return {};
}
