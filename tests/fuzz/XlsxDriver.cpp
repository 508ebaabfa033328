#include "fuzz/ExchangeDrivers.h"

ReaderOutcome ReadXlsxWorkbook(const QByteArray &) { return {}; }
