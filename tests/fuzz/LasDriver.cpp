#include "fuzz/ExchangeDrivers.h"

ReaderOutcome ReadLasFile(const QByteArray &) { return {}; }
