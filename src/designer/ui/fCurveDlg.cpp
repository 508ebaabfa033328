#include "designer/ui/ItemDialogs.h"

void RegisterCurveDialogs() {}
