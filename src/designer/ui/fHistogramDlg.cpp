#include "designer/ui/ItemDialogs.h"

void RegisterBargraphDialogs() {}
