#include "designer/ui/PageSetupDlg.h"

bool ShowPageSetupDlg(int &, int &)
{
    return false;
}
