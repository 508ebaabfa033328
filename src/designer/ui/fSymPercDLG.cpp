#include "designer/ui/ItemDialogs.h"

void RegisterSymbolWellTextDialogs() {}
