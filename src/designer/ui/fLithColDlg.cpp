#include "designer/ui/ItemDialogs.h"

void RegisterLithologyDialogs() {}
