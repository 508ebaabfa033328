#include "projectdb/ui/ProjectDbScreens.h"

TScreenList KeywordImportScreens(const QString &, const QString &) { return {}; }
