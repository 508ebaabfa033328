#include "exchange/ui/ExchangeScreens.h"

TScreenList TableImportScreens(const QString &, const QString &) { return {}; }
