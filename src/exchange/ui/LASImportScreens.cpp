#include "exchange/ui/ExchangeScreens.h"

TScreenList LasImportScreens(const QString &, const QString &) { return {}; }
