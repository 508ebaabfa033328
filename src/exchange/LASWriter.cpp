/*
 * Gives the writer an import that does nothing and changes no state.
 */
#include "exchange/LASWriter.h"

void TLASWriter::Import() {}
