#include "projectdb/ui/ProjectDbScreens.h"

TScreenList LoginScreens(const QString &, const QString &) { return {}; }
