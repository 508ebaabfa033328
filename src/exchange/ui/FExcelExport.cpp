/*
 * Carries out the Excel export and import commands and the dialog that asks for the export
 * options. Export goes from stored settings through the dialog to a list of bores, one per chosen
 * editor, then to the file choice and the exporter. Each bore remembers its page's position, which
 * leads back to the editor's grids once the list has been sorted. Import runs the other way: the
 * modules are read first, and only after success does each get an editor page. Choices travel as
 * button ids that must match TExportChoice, with 0 and 1 for depth and elevation.
 */
#include "exchange/ui/FExcelExport.h"

#include "shell/ui/DialogEdits.h"

#include "data/QDDataModule.h"
#include "editor/DataEditorDoc.h"
#include "editor/DataPages.h"
#include "editor/ui/DataEditor.h"
#include "exchange/XLImportExport.h"
#include "platform/Compat.h"
#include "platform/PathComponent.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/Font_Crud.h"
#include "shell/ui/PageHost.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString kSection = QStringLiteral("EXPORT");
const QString kMultiLogsKey = QStringLiteral("XLS_MULTILOGS");
const QString kTemplateKey = QStringLiteral("XLS_AS_TEMPLATE");
const QString kAsDepthKey = QStringLiteral("XLS_AS_DEPTH");

// Captioned only, as the buttons of every other dialog.
QPushButton *PanelButton(QWidget *panel, const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}

}  // namespace

// ---------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------

TExcelExportFrm::TExcelExportFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ExcelExportFrm"));
    setWindowTitle(QStringLiteral("Excel Export"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    // The captions must stay in the order of TExportChoice, since the checked button's id is
    // compared with those values.
    m_exportGrb = RadioGroup(this, QStringLiteral("ExportGrb"), QStringLiteral("What to Export"),
                             {QStringLiteral("&Template Only (no data)"),
                              QStringLiteral("&Multiple Logs Template Only (no data)"), QStringLiteral("&Current Log"),
                              QStringLiteral("&All Open Logs")},
                             m_exportButtons);
    m_depthRG = RadioGroup(this, QStringLiteral("DepthRG"), QStringLiteral("Export Depth as"),
                           {QStringLiteral("&Depth"), QStringLiteral("&Elevation")}, m_depthButtons);
    // idClicked is emitted for clicks, not for setChecked, which is why SetExportIndex calls
    // ExportGrbClick itself.
    connect(m_exportButtons, &QButtonGroup::idClicked, this, [this] { ExportGrbClick(); });

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_ok =
        PanelButton(m_panel, "OKBtn", QStringLiteral("OK"), QStringLiteral("Save the current settings and continue."));
    m_ok->setDefault(true);
    m_cancel =
        PanelButton(m_panel, "CancelBtn", QStringLiteral("Close"), QStringLiteral("Cancel the current settings."));
    m_help = PanelButton(m_panel, "HelpBtn", QStringLiteral("Help"), QStringLiteral("Help on these settings."));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    auto *buttons = new QHBoxLayout(m_panel);
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addWidget(NewDialogButtonRow(m_panel, {{m_ok, QDialogButtonBox::AcceptRole},
                                                    {m_cancel, QDialogButtonBox::RejectRole},
                                                    {m_help, QDialogButtonBox::HelpRole}}));

    auto *groups = new QHBoxLayout;
    groups->addWidget(m_exportGrb, 1);
    groups->addWidget(m_depthRG);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups, 1);
    layout->addWidget(m_panel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Comes after both groups exist, because setting the export choice also enables or disables
    // the depth group.
    SetExportIndex(ecTemplate);
    SetDepthIndex(0);
}

TExcelExportFrm::~TExcelExportFrm() = default;

int TExcelExportFrm::ExportIndex() const
{
    return m_exportButtons->checkedId();
}

void TExcelExportFrm::SetExportIndex(int index)
{
    // An index without a button leaves the current choice as it is.
    if (QAbstractButton *button = m_exportButtons->button(index))
        button->setChecked(true);
    ExportGrbClick();
}

int TExcelExportFrm::DepthIndex() const
{
    return m_depthButtons->checkedId();
}

void TExcelExportFrm::SetDepthIndex(int index)
{
    if (QAbstractButton *button = m_depthButtons->button(index))
        button->setChecked(true);
}

void TExcelExportFrm::ExportGrbClick()
{
    const int choice = ExportIndex();
    // Disabling keeps the checked button, so DepthIndex still returns the earlier choice for a
    // template export.
    m_depthRG->setEnabled(choice == ecCurrentLog || choice == ecAllLogs);
}

void TExcelExportFrm::HelpBtnClick()
{
    ShowHelpTopic(QStringLiteral("data_editor_export_excel"));
}

void TExcelExportFrm::showEvent(QShowEvent *event)
{
    NormalizeFormFonts(this);
    ExportGrbClick();
    QDialog::showEvent(event);
    // Placed by hand over the middle of the owner's window; without a parent the position is left
    // alone.
    if (QWidget *owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
}

bool ExecuteExcelExportDlg(bool &TemplateOnly, bool &MultipleLogs, bool &AsDepth, QWidget *owner)
{
    TExcelExportFrm form(owner);
    // The multiple-logs option alone selects nothing: the two template
    // choices and the two data choices are told apart by TemplateOnly.
    form.SetExportIndex(TemplateOnly ? TExcelExportFrm::ecTemplate : TExcelExportFrm::ecCurrentLog);
    form.SetDepthIndex(AsDepth ? 0 : 1);
    // On cancel the three arguments keep the values they came with.
    if (RunPickerDialog(form) != QDialog::Accepted)
        return false;
    // Four choices fold into two flags: ecMultiTemplate sets both, ecTemplate only TemplateOnly,
    // ecAllLogs only MultipleLogs and ecCurrentLog neither.
    const int choice = form.ExportIndex();
    TemplateOnly = choice == TExcelExportFrm::ecTemplate || choice == TExcelExportFrm::ecMultiTemplate;
    MultipleLogs = choice == TExcelExportFrm::ecMultiTemplate || choice == TExcelExportFrm::ecAllLogs;
    AsDepth = form.DepthIndex() == 0;
    return true;
}

// ---------------------------------------------------------------------------
// The commands
// ---------------------------------------------------------------------------

QString UniqueBoreName(const QString &FileName, const TBoreList &List)
{
    // Accepts both kinds of separator. Without one, lastIndexOf gives -1 and the name starts at 0.
    QString name = FileName.mid(std::max(FileName.lastIndexOf(u'/'), FileName.lastIndexOf(u'\\')) + 1);
    // Cuts at the first dot, not the last: "logs/BH1.v2.dat" becomes "BH1", and a name starting
    // with a dot becomes empty.
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    // The limit applies before numbering, so a numbered name can reach 101 characters.
    name = name.left(99);
    // An untitled page has no file; its data is exported under a name of its
    // own rather than left out.
    if (name.isEmpty())
        name = QStringLiteral("untitled");
    if (List.IndexOfName(name) < 0)
        return name;
    // Tries two-digit endings in turn: when "BH1" is taken the next candidates are "BH100" and
    // "BH101".
    for (int i = 0; i <= 99; ++i) {
        const QString candidate = name + QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
        if (List.IndexOfName(candidate) < 0)
            return candidate;
    }
    throw Exception(QStringLiteral("Could not generate an unique name for borehole: ") + name);
}

void ExportToExcel(TPageHost &MainFrm)
{
    TUSIniFile &ini = *DNA().QdINI;
    bool multiLogs = ini.ReadBool(kSection, kMultiLogsKey, false);
    bool templateOnly = ini.ReadBool(kSection, kTemplateKey, true);
    bool asDepth = ini.ReadBool(kSection, kAsDepthKey, true);
    if (!ExecuteExcelExportDlg(templateOnly, multiLogs, asDepth, MainFrm.HostWindow()))
        return;
    // Stored as soon as the dialog is accepted, so the choices are remembered even if the file
    // dialog is then cancelled.
    ini.WriteBool(kSection, kTemplateKey, templateOnly);
    ini.WriteBool(kSection, kAsDepthKey, asDepth);
    ini.WriteBool(kSection, kMultiLogsKey, multiLogs);

    const std::vector<TDocumentPage *> &pages = MainFrm.Pages().Pages();
    std::vector<TDataEditorFrm *> editors;
    // Several editors are collected only when data is exported. A multiple-logs template still
    // takes just the active editor, and the exporter learns of the choice through multiLogs.
    if (multiLogs && !templateOnly) {
        for (TDocumentPage *page : pages)
            if (auto *editor = dynamic_cast<TDataEditorFrm *>(page))
                editors.push_back(editor);
    } else if (auto *editor = dynamic_cast<TDataEditorFrm *>(MainFrm.FindActiveForm())) {
        editors.push_back(editor);
    }

    TBoreList bores;
    for (TDataEditorFrm *editor : editors) {
        auto bore = std::make_unique<TBore>();
        // Looks at the bores already added, so each must join the list before the next name is
        // made; two pages named "BH1" give "BH1" and "BH100".
        bore->Name = UniqueBoreName(editor->GetFilename(), bores);
        // The position in the host's page list, used below to find the editor again. It holds only
        // while that list keeps its order.
        bore->Index = int(std::find(pages.begin(), pages.end(), editor) - pages.begin());
        bore->PopulateBore(editor->Doc());
        bores.Add(std::move(bore));
    }
    // Reached with no bores when the active page is not a data editor, or when no data editor is
    // open.
    if (bores.Count() == 0) {
        uiServices().message(MessageKind::Custom, QString(),
                             QStringLiteral("Please choose an Editor to export to Excel"));
        return;
    }
    bores.Sort();

    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.title = QStringLiteral("Excel Export");
    request.filter = QStringLiteral("Excel Workbook (*.xlsx)|*.xlsx");
    request.defaultExt = QStringLiteral("xlsx");
    request.initialDir = DNA().ProjectFolder;
    // A name is proposed only for a single borehole; with several the field starts empty.
    request.fileName = OnePathComponent(bores.Count() == 1 ? bores[0].Name : QString());
    request.overwritePrompt = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    QString fileName = answer.path;
    // Only a name with no suffix at all is completed: "logs" becomes "logs.xlsx", while "logs.xls"
    // is kept.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".xlsx");

    TXLExport exporter(templateOnly, multiLogs, asDepth, fileName);
    try {
        exporter.AddSETUP(bores);
        for (int b = 0; b < bores.Count(); ++b) {
            const TBore &bore = bores[b];
            // Uses the stored Index rather than b, since sorting may have moved the bore away from
            // its page's position.
            auto *editor = dynamic_cast<TDataEditorFrm *>(pages.at(size_t(bore.Index)));
            TDataPages &grids = editor->Doc().Pages();
            for (int p = 0; p < grids.PageCount(); ++p)
                exporter.AddSheet(grids.PageGrid(p), grids.PageCaption(p), bore.Name, bore.Elevation);
        }
    } catch (...) {
        // What was written so far is still offered, as the user saw it happen.
        exporter.Finish();
        // Passes the original exception on, so finishing the workbook does not hide the failure
        // from the caller.
        throw;
    }
    exporter.Finish();
}

void ImportExcelFile(TPageHost &MainFrm, const QString &Filename)
{
    TXLImport importer(Filename);
    try {
        // On failure the importer's own text is shown and the open pages stay untouched.
        if (!importer.ImportSheets()) {
            uiServices().message(MessageKind::Error, QString(), importer.Error);
            return;
        }
    } catch (const EAbort &) {
        ZardozError(QStringLiteral("User aborted."), 0);
        return;
    }
    // Waits until the import has succeeded, so a failed or aborted one closes nothing.
    MainFrm.CloseEmptyEditor();
    for (std::unique_ptr<TQDDataModule> &module : importer.TakeModules()) {
        TDocumentWindow *window = MainFrm.CreatePage(pEditor, false);
        auto *editor = window ? dynamic_cast<TDataEditorFrm *>(&window->Document()) : nullptr;
        // Stops at the first page that cannot be had as a data editor. Pages opened before it
        // remain, and the warnings below are still shown.
        if (!editor)
            break;
        // The borehole's name becomes the page's file name when it is saved,
        // so it must not lead anywhere but into one file of a folder.
        const QString source = OnePathComponent(module->Name);
        // The module is given away here, so its name had to be read first; the document needs the
        // data before LoadEditor runs.
        editor->Doc().SetQdData(std::move(module));
        editor->SetDataSource(source);
        editor->LoadEditor();
        // Set after loading, so the page counts as changed whatever the load did to that flag.
        editor->SetModified(true);
    }
    // Warnings do not stop an import; they are shown together, one per line, after the pages are
    // open.
    if (!importer.Warnings.isEmpty())
        uiServices().message(MessageKind::Warning, QStringLiteral("Excel Import"), importer.Warnings.join(u'\n'));
}
