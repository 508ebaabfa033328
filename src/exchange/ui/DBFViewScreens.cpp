#include "exchange/ui/ExchangeScreens.h"

TScreenList DbfViewScreens(const QString &, const QString &) { return {}; }
