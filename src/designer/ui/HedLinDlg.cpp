#include "designer/ui/ItemDialogs.h"

void RegisterHeaderGraphicLineDialogs() {}
