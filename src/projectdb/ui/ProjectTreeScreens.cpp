/*
 * Supplies an empty list, so this group adds no pictures.
 */
#include "projectdb/ui/ProjectDbScreens.h"

TScreenList ProjectTreeScreens(const QString &, const QString &) { return {}; }
