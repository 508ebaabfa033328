#include "editor/ui/DataEditor.h"

void RegisterDataEditorPage() {}
