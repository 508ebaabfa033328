#include "projectdb/ui/GantreliaOptionsFrm.h"

void RegisterGantreliaOptionsForm() {}
