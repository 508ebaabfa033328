#include "designer/ui/ItemDialogScreens.h"

TScreenList HeaderTextLegendDialogScreens(const QString &samples)
{
    (void)samples;
    return {};
}
