#pragma once
// The data editor's imports, exports, compiles and batch: the wizards of the
// exchange and AGS folders and the compiler, which stand above the editor.
// The main window installs them when it starts.

void InstallDataEditorCommands();

class TCompileBuffers;
class TDataEditorFrm;

// The memory of the logs the editor page compiled and is done with, which
// its next compile writes into; null before its first compile.
const TCompileBuffers *CompileBuffersKeptBy(const TDataEditorFrm &editor);
