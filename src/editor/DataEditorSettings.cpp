/*
 * Takes a snapshot of four program settings; the recent list is lent as a raw pointer, not copied.
 */
#include "editor/DataEditorSettings.h"

#include "shell/QdDna.h"

TDataEditorSettings DataEditorSettingsOf(const TDNA &settings)
{
    TDataEditorSettings s;
    s.ProjectFolder = settings.ProjectFolder;
    s.StartDepth = settings.StartDepth;
    s.EndDepth = settings.EndDepth;
    s.RecentFiles = settings.QdDatHistory.get();
    return s;
}
