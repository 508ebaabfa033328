#include "exchange/ui/ExchangeScreens.h"

TScreenList LasExportScreens(const QString &, const QString &) { return {}; }
