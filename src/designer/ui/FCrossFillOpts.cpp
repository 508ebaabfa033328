#include "designer/ui/ItemDialogs.h"

void RegisterCrossplotTadpoleDialogs() {}
