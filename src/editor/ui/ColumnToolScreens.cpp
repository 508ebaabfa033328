#include "editor/ui/EditorToolScreens.h"

TEditorScreenList ColumnToolScreens(const QString &) { return {}; }
