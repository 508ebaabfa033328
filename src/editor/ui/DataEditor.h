#pragma once
// The data editor page: one borehole's data file, shown as a borehole
// information page and one typed grid page per data table (or group of
// tables), with comments, open and save, and the save question.

#include "shell/ui/DocumentWindow.h"

// Registers the page's window for the main window's data editor pages.
void RegisterDataEditorPage();
