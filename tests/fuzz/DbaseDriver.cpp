#include "fuzz/ExchangeDrivers.h"

ReaderOutcome ReadDbaseTable(const QByteArray &) { return {}; }
