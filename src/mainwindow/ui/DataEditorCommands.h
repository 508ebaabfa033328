#pragma once
// The data editor's imports, exports, compiles and batch: the wizards of the
// exchange and AGS folders and the compiler, which stand above the editor.
// The main window installs them when it starts.

void InstallDataEditorCommands();
