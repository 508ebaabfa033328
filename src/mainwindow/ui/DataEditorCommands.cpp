#include "mainwindow/ui/DataEditorCommands.h"

#include "ags/ui/AgsUnit1.h"
#include "compile/Btc8Batch.h"
#include "compile/CompileBuffers.h"
#include "compile/CompileAll.h"
#include "compile/DataCompile.h"
#include "compile/DesignDataCheck.h"
#include "compile/LogCompileSettings.h"
#include "compile/LogSettingValues.h"
#include "compile/ui/BatchDlg.h"
#include "compile/ui/CompileAllJob.h"
#include "compile/ui/LogSettingFrm.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/QDBaseList.h"
#include "editor/ui/DataEditor.h"
#include "editor/ui/DataEditorReach.h"
#include "exchange/ui/FExcelExport.h"
#include "exchange/ui/FImportDlg.h"
#include "exchange/ui/FLASExportDlg.h"
#include "exchange/ui/FLASImportQd.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/ui/WaitCursor.h"
#include "resources/ui/DialogRunner.h"
#include "shell/DateFilter.h"
#include "shell/FilePage.h"
#include "shell/HXFiles_OS.h"
#include "shell/PageRegistry.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/PageHost.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <map>
#include <optional>

namespace {

// However a compile command ends, its run is over: the status window it
// filled with the compile's warnings becomes their report, with Close, and
// is otherwise left closed.
class TCompileRunEnd {
public:
    explicit TCompileRunEnd(QString caption) : m_caption(std::move(caption)) {}
    ~TCompileRunEnd() { ZardozFinished(m_caption); }
    TCompileRunEnd(const TCompileRunEnd &) = delete;
    TCompileRunEnd &operator=(const TCompileRunEnd &) = delete;

private:
    QString m_caption;
};

const QString kCompiledWithWarnings = QStringLiteral("The log was compiled with warnings");

// The window the editor's wizards belong to: the main window, or the editor
// when it stands alone.
QWidget *WizardParent(TDataEditorFrm &editor)
{
    TPageHost *main = editor.MainFrm();
    return main ? main->HostWindow() : static_cast<QWidget *>(&editor);
}

// The open design window's list, or else the design file (the settings' one
// when none is named) loaded into loaded (an empty design when there is no
// such file).
const TldBaseList &CompileDesign(const TDataEditorFrm &editor, std::unique_ptr<TldBaseList> &loaded,
                                 const QString &designFile = QString())
{
    if (const TldBaseList *design = editor.OpenDesignList())
        return *design;
    const QString file = designFile.isEmpty() ? DNA().DesignFile : designFile;
    loaded = std::make_unique<TldBaseList>(true);
    if (QFileInfo(file).isFile() && loaded->LoadFromXMLFile(file)) {
        DNA().PageWidth = loaded->PageWidth;
        DNA().PageHeight = loaded->PageHeight;
    }
    return *loaded;
}

// The file of the design CompileDesign answers without a file named: the
// open design window's (empty while it holds an untitled design), else the
// settings' one.
QString CompileDesignFile(const TDataEditorFrm &editor)
{
    TPageHost *main = editor.MainFrm();
    if (TDocumentPage *designer = main ? main->FindForm(pVertDesigner) : nullptr) {
        const auto *held = dynamic_cast<const TFilePage *>(designer);
        return held ? held->FileName() : QString();
    }
    return DNA().DesignFile;
}

// A copy of the design CompileDesign answers, the caller's own.
std::unique_ptr<TldBaseList> DesignCopy(const TDataEditorFrm &editor)
{
    TPageHost *main = editor.MainFrm();
    if (auto *designer = main ? dynamic_cast<TDesignerPage *>(main->FindForm(pVertDesigner)) : nullptr)
        return designer->DesignCopy();
    std::unique_ptr<TldBaseList> loaded;
    CompileDesign(editor, loaded);
    return loaded;
}

// What an editor page's compiles leave for its next: the record streams of
// the logs it compiled and is done with (the user compiles the same data
// again and again while editing it), and the settings and the design file
// its last log was made with: that log is updated with its own settings,
// not with those of a log of other data compiled since.
struct TEditorCompileState {
    TCompileBuffers Buffers;
    std::optional<TLogCompileSettings> LastLogSettings;
    QString LastLogDesign;
};

// Every editor page's compile state. A page's state goes when the page
// does; all of them go with the commands.
class TEditorCompileBuffers : public QObject {
public:
    TEditorCompileState &Of(TDataEditorFrm &editor)
    {
        const auto [entry, made] = m_states.try_emplace(&editor);
        if (made) {
            const TDataEditorFrm *key = &editor;
            connect(&editor, &QObject::destroyed, this, [this, key] { m_states.erase(key); });
        }
        return entry->second;
    }
    const TCompileBuffers *Find(const TDataEditorFrm &editor) const
    {
        const auto found = m_states.find(&editor);
        return found != m_states.end() ? &found->second.Buffers : nullptr;
    }

private:
    std::map<const TDataEditorFrm *, TEditorCompileState> m_states;
};

TEditorCompileBuffers &EditorCompileBuffers()
{
    return AppContext::instance().service<TEditorCompileBuffers>();
}

TEditorCompileState &KeptOf(TDataEditorFrm &editor)
{
    return EditorCompileBuffers().Of(editor);
}

TCompileBuffers &CompileBuffersOf(TDataEditorFrm &editor)
{
    return KeptOf(editor).Buffers;
}

// The settings of a first log of the data that no question was asked for:
// the settings as they stand, at the data's own depths, and at the
// remembered scale only where it fits data of this length.
TLogCompileSettings FirstLogSettings(const TQDDataModule &data, const TldBaseList &design)
{
    TDNA &dna = DNA();
    TLogCompileSettings settings = LogCompileSettingsOf(dna);
    const TDepthRange depths = NewLogDepths(data.TopDepth, data.BaseDepth, data.MinDepth(), data.MaxDepth());
    settings.StartDepth = depths.Start;
    settings.EndDepth = depths.End;
    const double span = depths.End - depths.Start;
    if (!ScaleRememberedFor(dna, dna.DesignFile, span)) {
        const TTimeDateFilter filter(dna);
        const TLogSettingValues values = TLogSettingValues::From(dna, filter, depths.Start, depths.End);
        if (const std::optional<double> scale = ScaleToFit(values, design, span))
            settings.ScaleY = TrimmedScale(*scale);
    }
    return settings;
}

TLogSettingsAsk LogSettingsQuestion(const TDataEditorFrm &editor)
{
    return editor.AskLogSettings ? editor.AskLogSettings : TLogSettingsAsk(ExecuteLogSettings);
}

class TDataEditorCommands final : public TDataEditorReach {
public:
    void ImportAgs(TDataEditorFrm &editor) override
    {
        if (TPageHost *main = editor.MainFrm())
            ExecuteAGSImport(*main);
        else
            ExecuteAGSImport();
    }

    void ImportTable(TDataEditorFrm &editor, const QString &readerType) override
    {
        TdlgImport wizard(WizardParent(editor));
        wizard.SetEditor(editor);
        wizard.SetReader(readerType);
        RunPickerDialog(wizard);
    }

    void ImportLas(TDataEditorFrm &editor) override
    {
        TLASQdImportDlg wizard(&editor);
        wizard.TheList = editor.Doc().QdData();
        RunPickerDialog(wizard);
    }

    void ImportExcelWorkbook(TDataEditorFrm &editor) override
    {
        TPageHost *main = editor.MainFrm();
        if (!main)
            return;
        FileRequest request;
        request.mode = FileDialogMode::Open;
        request.filter = QStringLiteral("Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*");
        request.initialDir = DNA().ProjectFolder;
        request.fileName = QStringLiteral("untitled");
        request.mustExist = true;
        const FileAnswer answer = uiServices().chooseFile(request);
        if (answer.accepted && !answer.path.isEmpty())
            ImportExcelFile(*main, answer.path);
    }

    void ExportExcel(TDataEditorFrm &editor) override
    {
        if (TPageHost *main = editor.MainFrm())
            ExportToExcel(*main);
    }

    void ExportLas(TDataEditorFrm &editor) override
    {
        TLASExportFrm wizard(WizardParent(editor));
        wizard.TheList = editor.Doc().QdData();
        RunPickerDialog(wizard);
    }

    TDocumentPage *CompileLog(TDataEditorFrm &editor) override
    {
        TQDDataModule &data = *editor.Doc().QdData();
        // The data's own depths, not those of the file compiled last.
        const TDepthRange depths = NewLogDepths(data.TopDepth, data.BaseDepth, data.MinDepth(), data.MaxDepth());
        double start = depths.Start;
        double end = depths.End;
        std::unique_ptr<TldBaseList> loaded;
        const QString designFile = CompileDesignFile(editor);
        TLogDesignChoice design(CompileDesign(editor, loaded), designFile);
        TTimeDateFilter filter(DNA());
        const TLogSettingsAsk ask = LogSettingsQuestion(editor);
        const auto askSettings = [&] {
            return ask(start, end, data.MinDepth(), data.MaxDepth(), design, filter, false);
        };
        // A design none of whose columns finds data here would make pages of
        // empty columns: the user is told and may choose another.
        if (!askSettings() || !DesignFindingDataChosen(
                                  data, QString(), design, [&design] { return design.File(); }, askSettings))
            return nullptr;
        TDNA &settings = DNA();
        const TLogCompileSettings logSettings = LogCompileSettingsOf(settings);
        const TCompileRunEnd runEnd(kCompiledWithWarnings);
        TQDCompiler compiler(data, design.Design(), logSettings, editor.DataSource(), &filter,
                             &CompileBuffersOf(editor));
        if (!compiler.Process())
            return nullptr;
        auto *shown = dynamic_cast<TDocumentPage *>(compiler.DisplayFromList(settings.SeparateLogView));
        if (shown) {
            TEditorCompileState &kept = KeptOf(editor);
            kept.LastLogSettings = logSettings;
            kept.LastLogDesign = settings.DesignFile;
        }
        return shown;
    }

    void UpdateLog(TDataEditorFrm &editor, TDocumentPage &viewer) override
    {
        auto *receiver = dynamic_cast<TLogReceiver *>(&viewer);
        if (!receiver)
            return;
        TEditorCompileState &kept = KeptOf(editor);
        TQDDataModule &data = *editor.Doc().QdData();
        std::unique_ptr<TldBaseList> loaded;
        const TldBaseList &design = CompileDesign(editor, loaded, kept.LastLogDesign);
        if (!kept.LastLogSettings) {
            kept.LastLogSettings = FirstLogSettings(data, design);
            kept.LastLogDesign = DNA().DesignFile;
        }
        TTimeDateFilter filter(DNA());
        const TCompileRunEnd runEnd(kCompiledWithWarnings);
        // The log the viewer gives up is read by nothing any more (a viewer
        // whose log a page run draws keeps it), so the next update writes
        // where it was.
        CompileIntoReceiver(*receiver, kept.Buffers, data, design, *kept.LastLogSettings, editor.DataSource(), &filter);
    }

    void CompileAllLogs(TDataEditorFrm &editor) override
    {
        // One run at a time: a second would compile the same documents again.
        if (TCompileAllJob::Running())
            return;
        std::vector<TDataEditorDoc *> docs;
        if (TPageHost *main = editor.MainFrm()) {
            for (TDocumentPage *page : main->FindAllForms(pEditor))
                if (auto *open = dynamic_cast<TDataEditorFrm *>(page))
                    docs.push_back(&open->Doc());
        } else {
            docs.push_back(&editor.Doc());
        }
        if (docs.empty()) {
            ZardozInformation(QStringLiteral("No open data files were found."));
            return;
        }
        TCompileAllJob::TChoices choices;
        choices.Filter = std::make_unique<TTimeDateFilter>(DNA());
        // The run's own design: the design window may be edited or closed meanwhile.
        const QString designFile = CompileDesignFile(editor);
        choices.Design = DesignCopy(editor);
        choices.Chosen = std::make_unique<TLogDesignChoice>(*choices.Design, designFile);
        // Each file keeps its own depth range, so the depths are not asked for;
        // a scale to start from fits the longest of them.
        double longest = 0;
        for (TDataEditorDoc *doc : docs)
            if (const TQDDataModule *data = doc->QdData(); data && data->MaxDepth() > data->MinDepth())
                longest = std::max(longest, data->MaxDepth() - data->MinDepth());
        choices.AskAgain = [ask = LogSettingsQuestion(editor), longest](TLogDesignChoice &design,
                                                                        TTimeDateFilter &filter) {
            double start = 0;
            double end = 0;
            return ask(start, end, 0, longest, design, filter, true);
        };
        if (!choices.AskAgain(*choices.Chosen, *choices.Filter))
            return;
        // Each editor's grids go into its module, and the run takes a copy of
        // its own: the editor may be edited or closed while the run goes on.
        std::vector<TCompileAllJob::TTaken> taken;
        const QStringList failed = CompileEachDocument(docs, [&taken](TDataEditorDoc &doc) {
            taken.push_back({doc.Source().PanelText(), doc.DataCopy()});
            return true;
        });
        TCompileAllJob::Start(std::move(taken), failed, std::move(choices),
                              editor.CompileOne ? editor.CompileOne : TCompileAllJob::TCompile(CompileLogBeside));
    }

    void BatchCompile(TDataEditorFrm &editor) override
    {
        TBtc8List batch;
        if (editor.GetSourceKind() == 0) {
            editor.SaveEditor();
            auto entry = std::make_unique<TBtc8Rec>(editor.GetFilename());
            entry->TakeDepthsOf(*editor.Doc().QdData());
            batch.Add(std::move(entry));
        }
        ExecuteBatchCompile(batch);
    }
};

}  // namespace

const TCompileBuffers *CompileBuffersKeptBy(const TDataEditorFrm &editor)
{
    return EditorCompileBuffers().Find(editor);
}

void InstallDataEditorCommands()
{
    InstallDataEditorReach(std::make_unique<TDataEditorCommands>());
}
