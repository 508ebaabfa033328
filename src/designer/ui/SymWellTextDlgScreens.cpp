#include "designer/ui/ItemDialogScreens.h"

TScreenList SymbolWellTextDialogScreens(const QString &samples)
{
    (void)samples;
    return {};
}
