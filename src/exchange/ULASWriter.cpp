#include "exchange/ULASWriter.h"

void TLASWriter::Import() {}
