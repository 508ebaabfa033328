#pragma once
// What a document page may ask of the main window that holds it: the other
// pages, new pages, and the main window's commands on pages and on the
// project folder. The main window is the only host; a page looks for it among
// its parents (or a dialog among the top-level windows) and does without it
// when there is none, as a page built alone in a test does.

#include "shell/OpenAnyFile.h"
#include "shell/PageRegistry.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;
class TDocumentWindow;

class TPageHost {
public:
    virtual ~TPageHost() = default;

    // The host as a window, the parent of the dialogs a page opens for it.
    virtual QWidget *HostWindow() = 0;

    virtual TDocumentWindow *CreatePage(TPage Page, bool Undocked) = 0;
    virtual TDocumentPage *FindForm(TPage FormType) const = 0;
    virtual std::vector<TDocumentPage *> FindAllForms(TPage FormType) const = 0;
    // The page of the active window; FormType is its kind. Null when none.
    virtual TDocumentPage *FindActiveForm(TPage *FormType = nullptr) const = 0;
    virtual void ShowForm(TDocumentPage &page) = 0;
    virtual void CloseAll(TPage Page, bool Query) = 0;
    virtual void CloseEmptyEditor() = 0;
    // The page's own close: its tab or its window goes, and the page with it.
    virtual void RemoveEditor(TDocumentPage &editor) = 0;
    virtual void RemoveLogView(TDocumentPage &logView) = 0;
    virtual const TPageRegistry &Pages() const = 0;

    // A new data editor with the empty tables of the open (or remembered) design.
    virtual void CreateNewDataFile_Execute() = 0;
    // Adds to the editor's data the tables and entries the open design needs.
    virtual void UpdateTemplate(TDataEditorPage &editor) = 0;
    virtual TQD8FileType OpenAnyFile(const QString &fn) = 0;
    // A new data editor page filled by load; see the main window.
    virtual TDataEditorPage *OpenInNewEditor(const std::function<bool(TDataEditorPage &editor)> &load,
                                             bool replaceEmpty = true) = 0;

    // The project tree, which a page hands the focus to.
    virtual QWidget *ProjectTree() const = 0;
    virtual void UpdateProjectMngr(const QString &Folder) = 0;
};

// A new log view has been shown in place of earlier, the one the same command
// showed last for the same data. An earlier view saved to a file stays; one
// never saved goes as its close would go: asked about when it holds a log
// not yet saved, and kept beside the new one when the user cancels.
void ReplaceEarlierLogView(TPageHost &host, TDocumentPage *earlier, const TDocumentPage *shown);
