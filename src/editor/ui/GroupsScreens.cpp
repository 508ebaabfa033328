#include "editor/ui/EditorToolScreens.h"

TEditorScreenList GroupsScreens(const QString &) { return {}; }
