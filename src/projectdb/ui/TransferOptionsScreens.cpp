#include "projectdb/ui/ProjectDbScreens.h"

TScreenList TransferOptionsScreens(const QString &, const QString &) { return {}; }
