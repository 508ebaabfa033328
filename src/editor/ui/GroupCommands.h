#pragma once
// The data editor's commands that reorganise names into groups: "Edit
// Columns ..." on a grouped kind's page (the names and groups editor) or on a
// percentage page (the pattern percentage editor), and "Edit Entities ..." on
// an edit-note or edit-text page. Each rebuilds the module from the grids,
// runs its editor, applies the result to the module and rebuilds the pages.

class TDataEditorFrm;

void EditColumnsCommand(TDataEditorFrm &page);
void EditPercentColumnsCommand(TDataEditorFrm &page);
void EditEntitiesCommand(TDataEditorFrm &page);
