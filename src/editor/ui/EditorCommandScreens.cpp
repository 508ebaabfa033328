#include "editor/ui/EditorToolScreens.h"

TEditorScreenList EditorCommandScreens(const QString &) { return {}; }
