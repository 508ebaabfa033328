#include "editor/ui/DataPageCmds.h"

void RowsCommand(TDataEditorFrm &, TGridOp) {}
void FillColumnCommand(TDataEditorFrm &) {}
void StatisticsCommand(TDataEditorFrm &) {}
void CheckDataCommand(TDataEditorFrm &) {}
void EditPageNameCommand(TDataEditorFrm &) {}
void DeleteDataPageCommand(TDataEditorFrm &) {}
void EditEntryCommand(TDataEditorFrm &, TQDData, TNameCmd) {}
void ColumnCommand(TDataEditorFrm &, TNameCmd) {}
