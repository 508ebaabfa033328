#include "projectdb/ui/ProjectDbScreens.h"

TScreenList ChoosePatternScreens(const QString &, const QString &) { return {}; }
