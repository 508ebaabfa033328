/*
 * Gives an empty screen list, whatever the two arguments hold.
 */
#include "ags/ui/AgsScreens.h"

TScreenList AgsFieldMapScreens(const QString &, const QString &)
{
    return {};
}
