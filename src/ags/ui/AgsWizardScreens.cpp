/*
 * Gives back an empty screen list and ignores both strings.
 */
#include "ags/ui/AgsScreens.h"

TScreenList AgsWizardScreens(const QString &, const QString &)
{
    return {};
}
