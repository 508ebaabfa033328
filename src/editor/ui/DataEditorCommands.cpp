// The data editor page's commands that reach beyond its own pages: the
// imports and exports, the database save, the compiles and the commands the
// main window runs for the page.

#include "editor/ui/DataEditor.h"

#include "compile/Btc8Batch.h"
#include "compile/DataCompile.h"
#include "compile/DesignDataCheck.h"
#include "compile/LogSettingValues.h"
#include "compile/ui/BatchDlg.h"
#include "compile/ui/LogSettingFrm.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "editor/CompileAll.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "exchange/ui/FExcelExport.h"
#include "exchange/ui/FImportDlg.h"
#include "exchange/ui/FLASExportDlg.h"
#include "exchange/ui/FLASImportQd.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/ui/WaitCursor.h"
#include "resources/ui/DialogRunner.h"
#include "shell/DateFilter.h"
#include "shell/HXFiles_OS.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/PageHost.h"
#include "shell/ui/zYrtCCForm.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <exception>

namespace {

const QString kNoDataPageWarning = QStringLiteral(
    "The data will be imported to an existing Data page, please add one first.\r\n\r\n"
    "For instance use the Menu items 'Data' | 'New Data Page' | 'Point Data'");

// Lists the files that did not compile in the project folder's error file,
// shows it and tells how many there were.
void ReportCompileFailures(const QStringList &failed)
{
    const QString errorFile = CompileErrorsFile(DNA().ProjectFolder);
    try {
        WriteCompileErrors(errorFile, failed);
        ShellOpenEx(errorFile, false);
    } catch (const std::exception &error) {
        ZardozError(QString::fromUtf8(error.what()), 0);
    }
    ZardozError(Format(QStringLiteral("Failed to compile %d logs."), {int(failed.size())}), 0);
}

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

void TDataEditorFrm::ImportTableExecute(const QString &readerType)
{
    if (PageCount() == 0) {
        ZardozWarning(kNoDataPageWarning);
        return;
    }
    SaveEditor();
    TdlgImport wizard(MainFrm() ? MainFrm()->HostWindow() : static_cast<QWidget *>(this));
    wizard.SetEditor(*this);
    wizard.SetReader(readerType);
    RunPickerDialog(wizard);
}

void TDataEditorFrm::ImportLasExecute()
{
    SaveEditor();
    ClearEditor(false);
    // The module keeps the old tables; the wizard adds the imported ones and
    // the pages show all of them again, whatever the wizard did.
    const auto showAgain = [this] {
        LoadEditor();
        SetModified(true);
    };
    try {
        TLASQdImportDlg wizard(this);
        wizard.TheList = m_doc->QdData();
        RunPickerDialog(wizard);
    } catch (...) {
        showAgain();
        throw;
    }
    showAgain();
}

void TDataEditorFrm::ImportExcelWorkbookExecute()
{
    TPageHost *main = MainFrm();
    if (!main)
        return;
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.filter = QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx|All Files (*.*)|*.*");
    request.initialDir = DNA().ProjectFolder;
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (answer.accepted && !answer.path.isEmpty())
        ImportExcelFile(*main, answer.path);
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
    if (TPageHost *main = MainFrm())
        ExportToExcel(*main);
}

void TDataEditorFrm::ExportLasExecute()
{
    SaveEditor();
    TLASExportFrm wizard(MainFrm() ? MainFrm()->HostWindow() : static_cast<QWidget *>(this));
    wizard.TheList = m_doc->QdData();
    RunPickerDialog(wizard);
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

const TldBaseList &TDataEditorFrm::CompileDesign(std::unique_ptr<TldBaseList> &loaded) const
{
    if (const TldBaseList *design = OpenDesignList())
        return *design;
    loaded = std::make_unique<TldBaseList>(true);
    if (QFileInfo(DNA().DesignFile).isFile())
        loaded->LoadFromXMLFile(DNA().DesignFile);
    return *loaded;
}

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
    SaveEditor();
    TQDDataModule &data = *m_doc->QdData();
    // The data's own depths, not those of the file compiled last.
    const TDepthRange depths = NewLogDepths(data.TopDepth, data.BaseDepth, data.MinDepth(), data.MaxDepth());
    double start = depths.Start;
    double end = depths.End;
    std::unique_ptr<TldBaseList> loaded;
    TLogDesignChoice design(CompileDesign(loaded));
    TTimeDateFilter filter;
    const auto askSettings = [&] {
        return AskLogSettings(start, end, data.MinDepth(), data.MaxDepth(), design, filter, false);
    };
    // A design none of whose columns finds data here would make pages of
    // empty columns: the user is told and may choose another.
    if (!askSettings() || !DesignFindingDataChosen(data, QString(), design, askSettings))
        return;
    TQDCompiler compiler(data, design.Design(), DataSource(), &filter);
    if (compiler.Process())
        m_lastLogView = compiler.DisplayFromList();
}

TLogReceiver *TDataEditorFrm::LastLogView() const
{
    if (!m_lastLogView || !MainFrm())
        return nullptr;
    for (TDocumentPage *page : MainFrm()->FindAllForms(pLogview))
        if (dynamic_cast<TLogReceiver *>(page) == m_lastLogView)
            return m_lastLogView;
    return nullptr;
}

void TDataEditorFrm::UpdateLogExecute()
{
    TPageHost *main = MainFrm();
    if (!main)
        return;
    if (!LastLogView()) {
        TDocumentWindow *window = main->CreatePage(pLogview, DNA().SeparateLogView);
        m_lastLogView = window ? dynamic_cast<TLogReceiver *>(&window->Document()) : nullptr;
        if (!m_lastLogView)
            return;
    }
    SaveEditor();
    std::unique_ptr<TldBaseList> loaded;
    const TldBaseList &design = CompileDesign(loaded);
    TTimeDateFilter filter;
    TQDCompiler compiler(*m_doc->QdData(), design, DataSource(), &filter);
    if (compiler.Process())
        compiler.UpdateLogView(*m_lastLogView);
    if (auto *viewer = dynamic_cast<TDocumentPage *>(m_lastLogView))
        main->ShowForm(*viewer);
}

void TDataEditorFrm::CompileAllLogsExecute()
{
    std::vector<TDataEditorDoc *> docs;
    if (TPageHost *main = MainFrm()) {
        for (TDocumentPage *page : main->FindAllForms(pEditor))
            if (auto *editor = dynamic_cast<TDataEditorFrm *>(page))
                docs.push_back(&editor->Doc());
    } else {
        docs.push_back(m_doc.get());
    }
    if (docs.empty()) {
        ZardozInformation(QStringLiteral("No open data files were found."));
        return;
    }
    TTimeDateFilter filter;
    std::unique_ptr<TldBaseList> loaded;
    TLogDesignChoice design(CompileDesign(loaded));
    // Each file keeps its own depth range, so the depths are not asked for;
    // a scale to start from fits the longest of them.
    double start = 0;
    double end = 0;
    double longest = 0;
    for (const TDataEditorDoc *doc : docs)
        if (const TQDDataModule *data = doc->QdData(); data && data->MaxDepth() > data->MinDepth())
            longest = std::max(longest, data->MaxDepth() - data->MinDepth());
    const auto askSettings = [&] { return AskLogSettings(start, end, 0, longest, design, filter, true); };
    if (!askSettings())
        return;
    QStringList failed;
    {
        TWaitCursor busy;
        failed = CompileEachDocument(docs, [&](TDataEditorDoc &doc) {
            // Asked per file: a design may find data in one file and none in the next.
            if (!DesignFindingDataChosen(*doc.QdData(), ExtractFileName(doc.Source().PanelText()), design,
                                         askSettings))
                return true;  // the user left this file out: not a failure
            return CompileOne(doc, design.Design(), filter);
        });
    }
    if (!failed.isEmpty())
        ReportCompileFailures(failed);
}

void TDataEditorFrm::BatchCompileExecute()
{
    TBtc8List batch;
    if (GetSourceKind() == 0) {
        SaveEditor();
        auto entry = std::make_unique<TBtc8Rec>(GetFilename());
        entry->TakeDepthsOf(*m_doc->QdData());
        batch.Add(std::move(entry));
    }
    ExecuteBatchCompile(batch);
}
