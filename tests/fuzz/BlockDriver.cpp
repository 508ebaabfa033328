#include "fuzz/ExchangeDrivers.h"

ReaderOutcome ReadTextBlocks(const QByteArray &) { return {}; }
