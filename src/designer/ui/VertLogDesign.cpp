#include "designer/ui/VertLogDesign.h"

void RegisterDesignWindowPage() {}
