/*
 * Returns an empty screen list whatever the two strings hold.
 */
#include "ags/ui/AgsScreens.h"

TScreenList AgsViewerScreens(const QString &, const QString &)
{
    return {};
}
