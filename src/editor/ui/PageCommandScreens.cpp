#include "editor/ui/EditorToolScreens.h"

TEditorScreenList PageCommandScreens(const QString &) { return {}; }
