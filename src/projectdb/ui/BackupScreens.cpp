#include "projectdb/ui/ProjectDbScreens.h"

TScreenList BackupScreens(const QString &, const QString &) { return {}; }
