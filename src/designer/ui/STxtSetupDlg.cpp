#include "designer/ui/ItemDialogs.h"

void RegisterHeaderTextLegendDialogs() {}
