#pragma once
// The data editor's commands that change its pages: rows, the column fill,
// column statistics, the check of the data against the open design, page
// names and deletion, edit-note and edit-text entries, and columns of the
// grouped kinds. Each works on the page's active grid page and repaints it.

#include "data/DataDefs.h"
#include "editor/PageCommands.h"
#include "editor/ui/RowDateDlgs.h"

class TDataEditorFrm;
class TldBaseList;

void RowsCommand(TDataEditorFrm &page, TGridOp op);
void FillColumnCommand(TDataEditorFrm &page);
void StatisticsCommand(TDataEditorFrm &page);
// Nothing happens without an open design window.
void CheckDataCommand(TDataEditorFrm &page);
// The report on the page's grids as they are now against the tables the
// design needs, in a text window.
void CheckDataAgainstDesign(TDataEditorFrm &page, const TldBaseList &design);
void EditPageNameCommand(TDataEditorFrm &page);
void DeleteDataPageCommand(TDataEditorFrm &page);
// Add, delete or rename an entry of an edit-note (qdNote) or edit-text
// (qdText) page.
void EditEntryCommand(TDataEditorFrm &page, TQDData kind, TNameCmd cmd);
// Add, rename or delete a column of a grouped kind's page (a percentage
// page's add and rename open the percentage editor).
void ColumnCommand(TDataEditorFrm &page, TNameCmd cmd);
