#include "exchange/ui/ExchangeScreens.h"

TScreenList ExcelScreens(const QString &, const QString &) { return {}; }
