#pragma once
// The data editor page's commands whose work belongs to the folders above the
// editor: the import and export wizards, the compiles and the batch. The page
// does its own part (its checks, saving its grids, its viewer page) and hands
// the rest on here. The main window installs the one implementation, as it is
// the pages' TPageHost; a page built alone without it runs none of them and
// reports what it lacks (MissingInstallation).

#include <memory>

class QString;
class TDataEditorFrm;
class TDocumentPage;

class TDataEditorReach {
public:
    virtual ~TDataEditorReach() = default;

    // ---- imports and exports ------------------------------------------------------
    virtual void ImportAgs(TDataEditorFrm &editor) = 0;
    // The table wizard reading with readerType ("dbf", "excel", "text") into
    // the editor's pages.
    virtual void ImportTable(TDataEditorFrm &editor, const QString &readerType) = 0;
    // The LAS wizard adding tables to the editor's data module.
    virtual void ImportLas(TDataEditorFrm &editor) = 0;
    virtual void ImportExcelWorkbook(TDataEditorFrm &editor) = 0;
    virtual void ExportExcel(TDataEditorFrm &editor) = 0;
    virtual void ExportLas(TDataEditorFrm &editor) = 0;

    // ---- compiling (the editor's grids are in its module already) ----------------
    // Asks the log settings and compiles into a new viewer page; that page,
    // or nothing when no log was made.
    virtual TDocumentPage *CompileLog(TDataEditorFrm &editor) = 0;
    // Compiles into the viewer page given.
    virtual void UpdateLog(TDataEditorFrm &editor, TDocumentPage &viewer) = 0;
    virtual void CompileAllLogs(TDataEditorFrm &editor) = 0;
    virtual void BatchCompile(TDataEditorFrm &editor) = 0;
};

// Puts the commands in place (in the application context), replacing any.
void InstallDataEditorReach(std::unique_ptr<TDataEditorReach> reach);
// The installed commands; null, reported as missing, when none are.
TDataEditorReach *InstalledDataEditorReach();
