// The data editor page's commands that reach beyond its own pages: the
// commands the main window runs for the page, and the page's own part of the
// imports, exports and compiles, whose work the installed TDataEditorReach does.

#include "editor/ui/DataEditor.h"

#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditorReach.h"
#include "platform/UiServices.h"
#include "resources/ui/DialogRunner.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/PageHost.h"
#include "shell/ui/zYrtCCForm.h"

#include <QAction>
#include <QApplication>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

const QString kNoDataPageWarning =
    QStringLiteral("The data will be imported to an existing Data page, please add one first.\r\n\r\n"
                   "For instance use the Menu items 'Data' | 'New Data Page' | 'Point Data'");

}  // namespace

// ---------------------------------------------------------------------------
// Pages of the main window
// ---------------------------------------------------------------------------

void TDataEditorFrm::NewEditorExecute()
{
    if (TPageHost *main = MainFrm())
        main->CreatePage(pEditor, false);
}

void TDataEditorFrm::NewFromDesignExecute()
{
    if (TPageHost *main = MainFrm())
        main->CreateNewDataFile_Execute();
}

void TDataEditorFrm::CloseAllEditors(bool query)
{
    // The pages go after this command has returned (the main window frees
    // their windows later), this one among them.
    if (TPageHost *main = MainFrm())
        main->CloseAll(pEditor, query);
}

void TDataEditorFrm::UpdateFromDesignExecute()
{
    SaveEditor();
    if (TPageHost *main = MainFrm())
        main->UpdateTemplate(*this);
}

namespace {

const QString kPageSetupNeedsDesign =
    QStringLiteral("Page Setup changes the page of the open log design; open a log design first.");

}  // namespace

void TDataEditorFrm::PageSetupExecute()
{
    TPageHost *main = MainFrm();
    auto *designer = main ? dynamic_cast<TDesignerPage *>(main->FindForm(pVertDesigner)) : nullptr;
    if (!designer) {
        ZardozInformation(kPageSetupNeedsDesign);
        return;
    }
    designer->EditPageSetup();
}

void TDataEditorFrm::ShowDesignAvailability(QAction &action) const
{
    // The hint the action was made with comes back when a design is there.
    if (action.property("ownHint").isNull())
        action.setProperty("ownHint", QStringList{action.toolTip(), action.statusTip()});
    const bool open = MainFrm() && MainFrm()->FindForm(pVertDesigner);
    const QStringList own = action.property("ownHint").toStringList();
    action.setEnabled(open);
    action.setToolTip(open ? own.value(0) : kPageSetupNeedsDesign);
    action.setStatusTip(open ? own.value(1) : kPageSetupNeedsDesign);
}

// ---------------------------------------------------------------------------
// Imports and exports
// ---------------------------------------------------------------------------

void TDataEditorFrm::ImportAgsExecute()
{
    if (TDataEditorReach *reach = InstalledDataEditorReach())
        reach->ImportAgs(*this);
}

void TDataEditorFrm::ImportTableExecute(const QString &readerType)
{
    if (PageCount() == 0) {
        ZardozWarning(kNoDataPageWarning);
        return;
    }
    SaveEditor();
    if (TDataEditorReach *reach = InstalledDataEditorReach())
        reach->ImportTable(*this, readerType);
}

void TDataEditorFrm::ImportLasExecute()
{
    TDataEditorReach *reach = InstalledDataEditorReach();
    if (!reach)
        return;
    SaveEditor();
    ClearEditor(false);
    // The module keeps the old tables; the wizard adds the imported ones and
    // the pages show all of them again, whatever the wizard did.
    const auto showAgain = [this] {
        LoadEditor();
        SetModified(true);
    };
    try {
        reach->ImportLas(*this);
    } catch (...) {
        showAgain();
        throw;
    }
    showAgain();
}

void TDataEditorFrm::ImportExcelWorkbookExecute()
{
    if (TDataEditorReach *reach = InstalledDataEditorReach())
        reach->ImportExcelWorkbook(*this);
}

void TDataEditorFrm::ImportCloudExecute()
{
    // The cloud component delivers its data by itself where it is installed;
    // it does not exist on this system, so the user learns about the service.
    TzYrtFrm information(this);
    RunPickerDialog(information);
}

void TDataEditorFrm::ExportExcelExecute()
{
    if (TDataEditorReach *reach = InstalledDataEditorReach())
        reach->ExportExcel(*this);
}

void TDataEditorFrm::ExportLasExecute()
{
    TDataEditorReach *reach = InstalledDataEditorReach();
    if (!reach)
        return;
    SaveEditor();
    reach->ExportLas(*this);
}

void TDataEditorFrm::RunColumnTool(const std::function<bool(TBaseGrid &grid, TQDData kind)> &tool)
{
    TBaseGrid *grid = nullptr;
    const TQDData kind = GetActiveGrid(grid);
    if (!grid)
        return;
    if (tool(*grid, kind))
        grid->Grid().SetModified(true);
    grid->viewport()->update();
}

// ---------------------------------------------------------------------------
// Compiling
// ---------------------------------------------------------------------------

bool TDataEditorFrm::IsHiddenTab() const
{
    for (const QWidget *w = this; w; w = w->parentWidget()) {
        auto *stack = qobject_cast<const QStackedWidget *>(w->parentWidget());
        if (stack && qobject_cast<const QTabWidget *>(stack->parentWidget()) && stack->currentWidget() != w)
            return true;
    }
    return false;
}

void TDataEditorFrm::CompileLogExecute()
{
    // Its key acts on the editor the user sees only.
    if (IsHiddenTab())
        return;
    TDataEditorReach *reach = InstalledDataEditorReach();
    if (!reach)
        return;
    SaveEditor();
    TDocumentPage *previous = LastLogView();
    TDocumentPage *shown = reach->CompileLog(*this);
    if (!shown)
        return;
    // A new log of this data replaces the view of its last one when that was
    // never saved, so that each Create a Log leaves no such view behind; the
    // log it shows may differ (another design, another scale), so it goes
    // only as its close would.
    if (TPageHost *main = MainFrm())
        ReplaceEarlierLogView(*main, previous, shown);
    m_lastLogView = shown->PageId();
}

TDocumentPage *TDataEditorFrm::LastLogView() const
{
    if (m_lastLogView == 0 || !MainFrm())
        return nullptr;
    for (TDocumentPage *page : MainFrm()->FindAllForms(pLogview))
        if (page->PageId() == m_lastLogView)
            return page;
    return nullptr;
}

void TDataEditorFrm::UpdateLogExecute()
{
    TPageHost *main = MainFrm();
    if (!main)
        return;
    TDocumentPage *viewer = LastLogView();
    if (!viewer) {
        TDocumentWindow *window = main->CreatePage(pLogview, DNA().SeparateLogView);
        viewer = window ? &window->Document() : nullptr;
        if (!viewer)
            return;
        m_lastLogView = viewer->PageId();
    }
    SaveEditor();
    if (TDataEditorReach *reach = InstalledDataEditorReach())
        reach->UpdateLog(*this, *viewer);
    main->ShowForm(*viewer);
}

void TDataEditorFrm::CompileAllLogsExecute()
{
    if (TDataEditorReach *reach = InstalledDataEditorReach())
        reach->CompileAllLogs(*this);
}

void TDataEditorFrm::BatchCompileExecute()
{
    if (TDataEditorReach *reach = InstalledDataEditorReach())
        reach->BatchCompile(*this);
}
