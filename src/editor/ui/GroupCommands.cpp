#include "editor/ui/GroupCommands.h"

void EditColumnsCommand(TDataEditorFrm &) {}
void EditPercentColumnsCommand(TDataEditorFrm &) {}
void EditEntitiesCommand(TDataEditorFrm &) {}
