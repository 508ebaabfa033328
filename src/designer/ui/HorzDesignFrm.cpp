#include "designer/ui/HorzDesignFrm.h"

void RegisterHorzDesignerPage() {}
