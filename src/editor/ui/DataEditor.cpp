/*
 * Shows one data file as a tabbed page: a borehole information tab followed by one grid tab per
 * data page, with its own menus, tool bar and status bar. The document object holds the file's
 * state and reports changes through callbacks set in the constructor, while this page supplies the
 * tabs and widgets it works on. User commands are registered by name, wrapped so that the file is
 * completely read first and the edits form one undo step, and then placed in menus by that name.
 * Rules tied to the active page's data kind decide which commands show. The callbacks must be
 * cleared before the widgets go.
 */
#include "editor/ui/DataEditor.h"

#include "shell/ui/DialogEdits.h"
#include "data/ClassDefs.h"
#include "data/QDDataModule.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/EntNameDlg.h"
#include "editor/ui/GridEditActions.h"
#include "resources/ui/KeyPickr.h"
#include "platform/AppContext.h"
#include "platform/Canvas.h"
#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "platform/UiServices.h"
#include "resources/Key99.h"
#include "resources/hxHtmlUnit.h"
#include "resources/ui/Keydlg.h"
#include "resources/ui/RichDialog.h"
#include "editor/ui/ColumnToolDlgs.h"
#include "editor/ui/DataPageCmds.h"
#include "editor/ui/GroupCommands.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/FileHistoryMenu.h"
#include "shell/ui/PageTabs.h"
#include "shell/ui/PageFactory.h"
#include "shell/ui/PageHost.h"
#include "shell/ui/Quendal_Icons.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The widths of the status panels, left to right (pixels at 96 per inch).
constexpr int kPanelWidths[TDataEditorFrm::kStatusPanels] = {75, 100, 50};

// The choices of the depth unit: a data file that does not say is "Unknown".
constexpr std::pair<TUnits, const char *> kDepthUnitChoices[] = {{tuUnknown, "Unknown"},
                                                                 {tuMeters, "Meters"},
                                                                 {tuFeet, "Feet"}};

// The surface that draws the comments.
class TCommentsBox : public QWidget {
public:
    explicit TCommentsBox(TDataEditorFrm &page) : m_page(page)
    {
        setObjectName(QStringLiteral("CmntsPb"));
        setAutoFillBackground(false);
    }

protected:
    // The page does the drawing because it has both the document's text and the scroll box whose
    // width the text must fit. It may also change this box's minimum height while painting.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_page.PaintComments(painter);
    }
    void mouseDoubleClickEvent(QMouseEvent *) override { m_page.EditComments(); }

private:
    TDataEditorFrm &m_page;
};

// Short names of the kinds on their drawn pictures.
constexpr TQDDataArray<const char *> kKindLetters = {"H",  "Nt", "Tx", "Pt", "In", "Tm", "Li", "Wl",
                                                     "Wc", "IT", "Sy", "PS", "%",  "Or", "Sc", "Tp",
                                                     "Fr", "Fb", "HL", "Bm", "PT", "Ib", "VT"};

}  // namespace

// How a file command chooses and opens its file.
struct TDataEditorFrm::TOpenCommand {
    // Data and Template files are both read by OpenDataFile, told apart by its flag, while Qd7
    // files go through OpenQD7. Data files alone are first looked for among the open pages.
    enum TOpener { Data, Template, Qd7 };
    TOpener Opener;
    const char *Title;
    const char *FileName;
    const char *Filter;
    const char *DefaultExt;
    // Written with its dot, since it is compared with "." plus the suffix of the chosen file.
    // DefaultExt, which goes to the file dialog, has no dot.
    const char *Extension;
    // Takes two strings in this order: the chosen path, then the expected extension.
    const char *Question;
};

namespace {

const TDataEditorFrm::TOpenCommand kOpenData = {
    TDataEditorFrm::TOpenCommand::Data,
    "Open a Quendal8 Data File",
    "",
    "Data Files (*.ldat8)|*.ldat8|All Files (*.*)|*.*",
    "",
    ".ldat8",
    "The file '%s' does not have the correct file QD8 extension '%s', try to open it anyway?"};
const TDataEditorFrm::TOpenCommand kOpenTemplate = {
    TDataEditorFrm::TOpenCommand::Template,
    "",
    "untitled",
    "Template Files(*.ldat8x)|*.ldat8x|All Files (*.*)|*.*",
    "ldat8x",
    ".ldat8x",
    "The file '%s' does not have the correct file QD8 template extension '%s', try to open it anyway?"};
const TDataEditorFrm::TOpenCommand kOpenQd7 = {
    TDataEditorFrm::TOpenCommand::Qd7,
    "Open a Quendal7 Data File",
    "",
    "Qd7 Data Files (*.dat)|*.dat|All Files (*.*)|*.*",
    "",
    ".dat",
    "The file '%s' does not have the correct file QD7 extension '%s', try to open it anyway?"};

}  // namespace

QIcon DataKindIcon(TQDData kind)
{
    // One hue per kind, spread round the colour wheel.
    QPixmap picture(32, 32);
    // A new pixmap holds undefined pixels, and the corners outside the rounded frame are never
    // painted, so they have to be cleared here.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hue is the kind times 47, wrapped at 360: kind 1 gives 47, and kind 8 gives 376, which
    // wraps to 16. As 47 and 360 have no common factor, no two kinds below 360 get the same hue.
    const QColor fill = QColor::fromHsv((int(kind) * 47) % 360, 110, 215);
    QPainterPath frame;
    // The inset leaves room for the outline, which is 1.5 pixels wide and centred on this path, so
    // it is not cut off at the edge of the picture.
    frame.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    painter.fillPath(frame, fill);
    painter.setPen(QPen(fill.darker(160), 1.5));
    painter.drawPath(frame);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromLatin1(kKindLetters[kind]));
    return QIcon(picture);
}

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TDataEditorFrm::TDataEditorFrm(QWidget *parent)
    : TDocumentWindow(parent), m_doc(std::make_unique<TDataEditorDoc>(static_cast<TDataPages &>(*this),
                                                                      [] { return DataEditorSettingsOf(DNA()); }))
{
    setObjectName(QStringLiteral("DataEditorFrm"));
    setWindowTitle(QStringLiteral("Data Editor - untitled"));
    // The order matters. The menus and the tool bar look their commands up by name, so the actions
    // come first, and BuildLayout places the menu bar, tool bar and information tab that the two
    // steps before it have made.
    BuildActions();
    BuildMenus();
    BuildBhInfo();
    BuildLayout();

    // Kept as a replaceable function, and passed on to NewDataItem, so that asking for a name is
    // separate from adding the page. An empty list of names is handed to the dialog as a null
    // pointer.
    AskEntName = [this](QString &name, QString &group, const QStringList &names, const QStringList *groups) {
        return ExecuteEntName(this, name, group, names.isEmpty() ? nullptr : &names, groups, QStringLiteral("New Name"),
                              QStringLiteral("Add a New Data Page"));
    };
    EditCommentsText = [](QString &text, int width) { return EditHtmlText(text, DNA().Inches, width); };

    // From here on the document tells the page what changed and the page redraws that part. Each
    // handler captures this page, which is why the destructor clears those that touch its controls
    // before they are destroyed.
    m_doc->OnModifiedChanged = [this] { ShowModified(); };
    m_doc->OnSourceChanged = [this] { ShowSource(); };
    m_doc->OnBhInfoChanged = [this] { ShowBhInfo(); };
    m_doc->OnHistoryChanged = [this] { UpdateEditActions(); };
    m_doc->OnReadingChanged = [this] { ShowReading(); };
    // The document passes in the step that fills the pages, and KeepViewAround runs it between
    // noting and restoring what the user was looking at.
    m_doc->ShowRest = [this](const std::function<void()> &fill) { KeepViewAround(fill); };
    // What an undo or redo changed is shown.
    m_doc->OnGridReplayed = [this](TStringGrid &cells) {
        // The grid is recognised by its address, not by its caption, and its tab is brought to the
        // front. A grid that is on no tab leaves the current page as it is.
        for (int i = 0; i < PageCount(); ++i)
            if (&PageGrid(i) == &cells)
                m_pages->setCurrentWidget(GridPage(i));
    };
    m_doc->OnProjectChanged = [this](const QString &folder) {
        if (TPageHost *main = MainFrm())
            main->UpdateProjectMngr(folder);
    };
    // Without a main window there are no other pages to compare with, so no name is refused.
    m_doc->SaveNameRefused = [this](const QString &path) {
        TPageHost *main = MainFrm();
        return main && RefusedAsHeldByOtherPage(main->Pages(), path, this);
    };
    // A page outside a main window gets its proposed name back unchanged.
    m_doc->FreeSaveName = [this](const QString &folder, const QString &name) {
        TPageHost *main = MainFrm();
        return main ? NameNoOtherPageHolds(main->Pages(), folder, name, this) : name;
    };
    // The handlers were connected after the document was created, so its starting state is shown
    // once by direct calls.
    ShowSource();
    ShowBhInfo();
    m_doc->SetModified(false);
    RefreshPickLists();
    // The keyword table may change in its editor: keyword cells offer the new names.
    connect(&KeywordEditorNotifier(), &TKeywordEditorNotifier::Closed, this, [this] { RefreshPickLists(); });
}

TDataEditorFrm::~TDataEditorFrm()
{
    // The page's own controls are going: the document no longer shows anything on them.
    m_doc->OnModifiedChanged = nullptr;
    m_doc->OnSourceChanged = nullptr;
    m_doc->OnBhInfoChanged = nullptr;
    m_doc->OnHistoryChanged = nullptr;
    m_doc->OnGridReplayed = nullptr;
    m_doc->OnReadingChanged = nullptr;
    m_doc->ShowRest = nullptr;
    // The edit actions were given a pointer to the document's history, and they belong to the
    // page's command list, so they have to let go of it before the document is destroyed.
    for (QAction *action : m_commands.All())
        if (auto *gridAction = qobject_cast<TGridEditAction *>(action))
            gridAction->SetHistory(nullptr);
    // A floating page leaves its bounds for the next one.
    if (isWindow() && AppContext::instance().has<TDNA>())
        DNA().DataEditorBounds = TRect{x(), y(), width(), height()};
    // The grids go before the document they report to.
    for (int i = PageCount() - 1; i >= 0; --i)
        DeletePage(i);
}

// Registers a command under its name and wraps what it runs, so a trigger from a menu, a shortcut,
// the tool bar or ExecuteCommand passes through the same two steps first. The returned action can
// be given a rule or an icon by the caller.
QAction *TDataEditorFrm::AddAction(const char *name, const QString &caption, const QString &hint,
                                   const QKeySequence &keys, std::function<void()> run)
{
    // Whatever the command changes in the grids is one step to take back.
    return m_commands.Add(QString::fromLatin1(name), caption, hint, keys, [this, run = std::move(run)] {
        // A command acts on the whole file, never on the beginning shown
        // while the rest is read; a rest that could not be read was told and
        // left an empty page, on which the command has nothing to do.
        if (!m_doc->CompleteRead())
            return;
        // The step begins after the rest of the file is read, so that loading lies outside what
        // one Undo takes back. It must stay a named object: a temporary would end before run() has
        // made its changes.
        const TGridUserStep step(&m_doc->History());
        run();
    });
}

QAction *TDataEditorFrm::Action(const QString &name) const
{
    // ExecuteCommand checks the result for null, but the building code dereferences it at once, so
    // a name used there has to be registered beforehand.
    return m_commands.Find(name);
}

namespace {

// An entry of the page's action list: its name, caption, hint ("short|long"),
// keys, when it shows and what it runs.
struct TCommandDef {
    const char *Name;
    const char *Caption;
    const char *Hint;
    // Key and modifiers combined in one number; 0 gives an empty key sequence, hence no shortcut.
    int Keys;
    TActionRule Rule;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // page as their argument instead.
    void (*Run)(TDataEditorFrm &page);
};

constexpr int Keys(QKeyCombination keys)
{
    return keys.toCombined();
}

// Answers whether a command shows for a data kind. The default branch covers the rules that do not
// depend on the kind: Always, and those that UpdateActions handles itself by other tests, such as
// GridPage. A new rule that depends on the kind needs its own case, or its commands would show on
// every page.
bool RuleHolds(TActionRule rule, TQDData kind)
{
    const bool entity = EntityDataTypes.Contains(kind);
    const bool grouped = GroupedDataTypes.Contains(kind);
    switch (rule) {
    case TActionRule::Note:
        return kind == qdNote;
    case TActionRule::Text:
        return kind == qdText;
    case TActionRule::Grouped:
        return grouped;
    case TActionRule::GroupedOrPercent:
        return grouped || kind == qdPercentage;
    case TActionRule::Entity:
        return entity;
    case TActionRule::NotEntity:
        return !entity;
    case TActionRule::EntityOrGrouped:
        return entity || grouped;
    case TActionRule::EntityGroupedOrPercent:
        return entity || grouped || kind == qdPercentage;
    default:
        return true;
    }
}

const QString kEditEntitiesCaption = QStringLiteral("Edit Entities ...");
const QString kEditRowsAndGroupsCaption = QStringLiteral("Edit Rows and Groups ...");

}  // namespace

void TDataEditorFrm::BuildActions()
{
    BuildCommandActions();
    BuildImportExportActions();
    // The grid edit actions serve the focused grid or text box.
    static constexpr const char *kEditNames[] = {"cmdEditUndo",  "cmdEditRedo",   "cmdEditCut",      "cmdEditCopy",
                                                 "cmdEditPaste", "cmdEditDelete", "cmdEditSelectAll"};
    // The actions are matched to kEditNames by position, so the list must keep the order in which
    // CreateGridEditActions returns them. A different order would put, say, the Cut name on the
    // Copy action, and the menus would then show the wrong command.
    const std::vector<TGridEditAction *> edits = CreateGridEditActions(this);
    for (size_t i = 0; i < edits.size() && i < std::size(kEditNames); ++i) {
        // All edit actions share the document's one history, so Undo covers the edits of every
        // grid page as well as the borehole fields.
        edits[i]->SetHistory(&m_doc->History());
        m_commands.Adopt(*edits[i], QString::fromLatin1(kEditNames[i]));
    }

    // The pictures of the tool bar's commands by the desktop theme's names:
    // the theme's where it has one, else ours, else the style's.
    static constexpr struct {
        const char *Name;
        const char *Theme;
        QStyle::StandardPixmap Fallback;
    } kIcons[] = {{"cmdFileOpen", "document-open", QStyle::SP_DialogOpenButton},
                  {"cmdFileSave", "document-save", QStyle::SP_DialogSaveButton},
                  {"cmdEditUndo", "edit-undo", QStyle::SP_ArrowBack},
                  {"cmdEditRedo", "edit-redo", QStyle::SP_ArrowForward},
                  {"cmdEditCut", "edit-cut", QStyle::SP_CustomBase},
                  {"cmdEditCopy", "edit-copy", QStyle::SP_CustomBase},
                  {"cmdEditPaste", "edit-paste", QStyle::SP_CustomBase},
                  {"cmdEditDelete", "edit-delete", QStyle::SP_TrashIcon},
                  {"cmdCompileLog", "system-run", QStyle::SP_MediaPlay},
                  {"cmdCompileAllLogs", "media-seek-forward", QStyle::SP_MediaSeekForward},
                  {"cmdPageSetup", "document-page-setup", QStyle::SP_FileDialogDetailedView},
                  {"cmdEditorHelp", "help-contents", QStyle::SP_CustomBase}};
    // The result of Action is dereferenced without a test, so this loop has to follow the building
    // of the commands and the adoption of the edit actions. Any name added to kIcons must be
    // registered above.
    for (const auto &icon : kIcons)
        SetCommandIcon(*Action(QString::fromLatin1(icon.Name)), QString::fromLatin1(icon.Theme), icon.Fallback);
    // Our own picture is tried first here, and the style's file icon stands in when it is null.
    const QIcon newEditor = QuendalIcon(TQuendalIcon::NewEmptyEditor);
    Action(QStringLiteral("cmdNewEditor"))
        ->setIcon(newEditor.isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : newEditor);
}

void TDataEditorFrm::BuildCommandActions()
{
    using R = TActionRule;
    using P = TDataEditorFrm;
    // One row per command; the menus are assembled later from the names, so the order here does
    // not decide where a command appears. The hint holds a short and a long text separated by "|",
    // or just one text.
    static const TCommandDef kCommands[] = {
        {"cmdNewEditor", "New Empty Editor", "", 0, R::Always, [](P &p) { p.NewEditorExecute(); }},
        {"cmdFileOpen", "&Open...", "Open|Opens an existing Quendal8 data file", Keys(Qt::CTRL | Qt::Key_O), R::Always,
         [](P &p) { p.FileOpenExecute(); }},
        {"cmdFileSave", "Save", "Save|Saves the active file", Keys(Qt::CTRL | Qt::Key_S), R::Always,
         [](P &p) { p.FileSaveExecute(); }},
        {"cmdFileSaveAs", "Save &As...", "Save As|Saves the active file with a new name", Keys(Qt::Key_F12), R::Always,
         [](P &p) { p.FileSaveAsExecute(); }},
        {"cmdQd7FileOpen", "Quendal7 dat file ...", "Open|Opens an existing Quendal7 dat file", 0, R::Always,
         [](P &p) { p.Qd7FileOpenExecute(); }},
        {"cmdClose", "Close", "Close|Close the current data file", Keys(Qt::CTRL | Qt::Key_F4), R::Always,
         [](P &p) { p.CloseExecute(); }},
        {"miCloseAllSave", "Close All Editors with Save", "", 0, R::Always, [](P &p) { p.CloseAllEditors(true); }},
        {"miCloseAll", "Close All Editors", "", 0, R::Always, [](P &p) { p.CloseAllEditors(false); }},
        {"cmdTemplateOpen", "New from a Template ...", "New File|Create a new empty data file from a template", 0,
         R::Always, [](P &p) { p.TemplateOpenExecute(); }},
        {"cmdNewFromDesign", "New from the Designer", "New File|Create a new empty data file from the Designer", 0,
         R::Always, [](P &p) { p.NewFromDesignExecute(); }},
        {"cmdFileSaveAsTemplate", "Save As &Template...", "Save As|Saves the active as a template", 0, R::Always,
         [](P &p) { p.SaveAsTemplateExecute(); }},
        {"cmdSaveToDb", "Save to Gantrelia DB", "", 0, R::Always, [](P &p) { p.SaveToDbExecute(); }},

        {"cmdCompileLog", "Create a Log ...", "Compile Data File (Ctrl+L)", Keys(Qt::CTRL | Qt::Key_L), R::Always,
         [](P &p) { p.CompileLogExecute(); }},
        {"cmdCompileAllLogs", "Compile All Logs ...", "Compile All Open Data Files (Ctrl+Alt+L)",
         Keys(Qt::CTRL | Qt::ALT | Qt::Key_L), R::EditorOpen, [](P &p) { p.CompileAllLogsExecute(); }},
        {"cmdBatchCompile", "Batch Compile ...", "", 0, R::Always, [](P &p) { p.BatchCompileExecute(); }},
        {"cmdUpdateLog", "Update Current Log", "", Keys(Qt::ALT | Qt::Key_L), R::Always,
         [](P &p) { p.UpdateLogExecute(); }},
        {"cmdPageSetup", "Page Setup", "Change page settings", 0, R::DesignOpen, [](P &p) { p.PageSetupExecute(); }},
        {"cmdEditorHelp", "Data Editor Help", "", 0, R::Always,
         [](P &) { ShowHelpTopic(QStringLiteral("data_editor_intro")); }},

        {"cmdUpdateFromDesign", "Update Data File from LogDesign ...", "", 0, R::Always,
         [](P &p) { p.UpdateFromDesignExecute(); }},
        {"cmdCheckData", "Check Data against LogDesign ...", "", 0, R::Always, [](P &p) { CheckDataCommand(p); }},
        {"cmdEditPageName", "Edit Data Page Name ...", "", 0, R::GridPage, [](P &p) { EditPageNameCommand(p); }},
        {"cmdDeleteDataPage", "Delete Data Page", "", 0, R::GridPage, [](P &p) { DeleteDataPageCommand(p); }},
        {"cmdAddEditNote", "Add an Edit &Note Entry ...", "", 0, R::Note,
         [](P &p) { EditEntryCommand(p, qdNote, TNameCmd::Add); }},
        {"cmdDeleteEditNote", "Delete an Edit Note Entry", "", 0, R::Note,
         [](P &p) { EditEntryCommand(p, qdNote, TNameCmd::Delete); }},
        {"cmdRenameEditNote", "Rename Edit Note Entry ...", "", 0, R::Note,
         [](P &p) { EditEntryCommand(p, qdNote, TNameCmd::Rename); }},
        {"cmdAddEditText", "Add an Edit &Text Entry ...", "", 0, R::Text,
         [](P &p) { EditEntryCommand(p, qdText, TNameCmd::Add); }},
        {"cmdDeleteEditText", "Delete an Edit Text Entry", "", 0, R::Text,
         [](P &p) { EditEntryCommand(p, qdText, TNameCmd::Delete); }},
        {"cmdRenameEditText", "Rename Edit Text Entry ...", "", 0, R::Text,
         [](P &p) { EditEntryCommand(p, qdText, TNameCmd::Rename); }},
        {"cmdAddColumn", "Add a Column ...", "", 0, R::Grouped, [](P &p) { ColumnCommand(p, TNameCmd::Add); }},
        {"cmdRenameColumn", "Rename a Column ...", "", 0, R::Grouped, [](P &p) { ColumnCommand(p, TNameCmd::Rename); }},
        {"cmdDeleteColumn", "Delete a Column ...", "", 0, R::Grouped, [](P &p) { ColumnCommand(p, TNameCmd::Delete); }},
        {"cmdEditColumnHeaders", "Edit Columns ...", "", 0, R::GroupedOrPercent,
         [](P &p) {
             // The same menu entry serves two kinds of page: a percentage page has its own column
             // dialog, and the other pages that show this entry are the grouped ones.
             TBaseGrid *grid = nullptr;
             if (p.GetActiveGrid(grid) == qdPercentage)
                 EditPercentColumnsCommand(p);
             else
                 EditColumnsCommand(p);
         }},
        {"cmdEditTextNames", "Edit Entities ...", "", 0, R::Entity, [](P &p) { EditEntitiesCommand(p); }},

        {"cmdRowsAppend", "&Append...", "", 0, R::NotEntity, [](P &p) { RowsCommand(p, goAppend); }},
        {"cmdRowsInsert", "&Insert...", "", 0, R::NotEntity, [](P &p) { RowsCommand(p, goInsert); }},
        {"cmdRowsDelete", "&Delete...", "", 0, R::NotEntity, [](P &p) { RowsCommand(p, goDelete); }},
        {"cmdRowsGoTo", "&Go to...", "", 0, R::Always, [](P &p) { RowsCommand(p, goGoTo); }},
        {"cmdColsConstant", "&Constant...", "", 0, R::NotEntity,
         [](P &p) { p.RunColumnTool([](TBaseGrid &g, TQDData) { return ShowColMathDlg(g.Grid(), true); }); }},
        {"cmdColsColumn", "C&olumn...", "", 0, R::NotEntity,
         [](P &p) { p.RunColumnTool([](TBaseGrid &g, TQDData) { return ShowColMathDlg(g.Grid(), false); }); }},
        {"cmdColsFill", "Fill &Column ...", "", 0, R::NotEntity, [](P &p) { FillColumnCommand(p); }},
        {"cmdColsStatistics", "S&tatistics ...", "", 0, R::NotEntity, [](P &p) { StatisticsCommand(p); }},
        {"cmdColsResample", "&Resample...", "", 0, R::Grouped,
         [](P &p) { p.RunColumnTool([](TBaseGrid &g, TQDData kind) { return ShowResampleDlg(g.Grid(), kind); }); }},
        {"cmdColsSmooth", "&Smooth...", "", 0, R::Grouped,
         [](P &p) { p.RunColumnTool([](TBaseGrid &g, TQDData) { return ShowSmoothDlg(g.Grid()); }); }},
        {"cmdColsFilter", "&Filter...", "", 0, R::Grouped,
         [](P &p) { p.RunColumnTool([](TBaseGrid &g, TQDData) { return ShowFilterDlg(g.Grid()); }); }},
    };
    // The table is static, and each action keeps a copy of the function pointer along with this
    // page, so every editor has its own actions over one shared table.
    for (const TCommandDef &command : kCommands) {
        QAction *action =
            AddAction(command.Name, QString::fromLatin1(command.Caption), QString::fromLatin1(command.Hint),
                      QKeySequence(command.Keys), [this, run = command.Run] { run(*this); });
        // Commands with the rule Always are left out of m_rules, so UpdateActions never changes
        // whether they show or are enabled.
        if (command.Rule != TActionRule::Always)
            m_rules.emplace_back(action, command.Rule);
    }
    // These separators carry rules of their own, so a group's dividing line disappears together
    // with the commands it sets apart.
    AddSpacer("cmdSpacer1", TActionRule::EntityOrGrouped);
    AddSpacer("cmdSpacer2", TActionRule::EntityGroupedOrPercent);
    AddSpacer("cmdSpacer3", TActionRule::NotEntity);
}

// Registers the imports and exports. None of them is given a rule, so they stay available whatever
// page is shown, the borehole information included.
void TDataEditorFrm::BuildImportExportActions()
{
    AddAction("cmdImportAGS", QStringLiteral("AGS ..."),
              QStringLiteral("Import AGS|Imports the boreholes of an AGS data file into new pages"), QKeySequence(),
              [this] { ImportAgsExecute(); });
    // The three table imports share one wizard, which reads by the kind.
    static constexpr struct {
        const char *Name;
        const char *Caption;
        const char *Reader;
    } kTableImports[] = {{"miDBFImport", "DBF ...", "dbf"},
                         {"miExcelImport", "Excel ...", "excel"},
                         {"miTextImport", "Text ...", "text"}};
    // Each action keeps its own copy of the reader's name, which is what tells the shared wizard
    // the kind of file when the command runs.
    for (const auto &import : kTableImports)
        AddAction(import.Name, QString::fromLatin1(import.Caption), QString(), QKeySequence(),
                  [this, reader = QString::fromLatin1(import.Reader)] { ImportTableExecute(reader); });
    AddAction("cmdExcelOpen", QStringLiteral("Excel (Multi-sheet) ..."),
              QStringLiteral("Open|Opens an existing Excel file"), QKeySequence(),
              [this] { ImportExcelWorkbookExecute(); });
    AddAction("miLASImport", QStringLiteral("LAS ..."), QString(), QKeySequence(), [this] { ImportLasExecute(); });
    AddAction("miZYrtCloudImport", QStringLiteral("ZYrt Cloud Connect ..."), QString(), QKeySequence(),
              [this] { ImportCloudExecute(); });
    AddAction("miExcelExport", QStringLiteral("Excel ..."), QString(), QKeySequence(),
              [this] { ExportExcelExecute(); });
    AddAction("miLASExport", QStringLiteral("LAS ..."), QString(), QKeySequence(), [this] { ExportLasExecute(); });
}

// A separator made as a named command, unlike the one a menu adds by itself, can be placed in
// several menus and hidden in all of them at once by its rule. It runs nothing.
QAction *TDataEditorFrm::AddSpacer(const char *name, TActionRule rule)
{
    // A separator with a text would show it as a section title.
    QAction *spacer = AddAction(name, QString(), QString(), QKeySequence(), [] {});
    // Turns the empty action into a dividing line.
    spacer->setSeparator(true);
    m_rules.emplace_back(spacer, rule);
    return spacer;
}

// Fills a menu from command names, where "-" stands for a plain separator that no rule hides. It
// returns the same menu, so a call can be nested around addMenu or the creation of the menu.
QMenu *TDataEditorFrm::AddActions(QMenu *menu, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        if (qstrcmp(name, "-") == 0)
            menu->addSeparator();
        else
            menu->addAction(Action(QString::fromLatin1(name)));
    }
    return menu;
}

// Builds the one Rows menu that both the Edit menu and the grid popup show. The rule sits on the
// menu's own action, so hiding it takes the whole submenu out of both places.
QMenu *TDataEditorFrm::BuildRowsMenu()
{
    auto *rows = new QMenu(QStringLiteral("Rows"), this);
    rows->menuAction()->setObjectName(QStringLiteral("cmdRows"));
    m_rules.emplace_back(rows->menuAction(), TActionRule::NotEntity);
    return AddActions(rows, {"cmdRowsAppend", "cmdRowsInsert", "cmdRowsDelete", "cmdSpacer3", "cmdRowsGoTo"});
}

// Called once for the Edit menu and once for the grid popup, because their captions differ in the
// shortcut letters. Both menus hold the same actions, so a command hidden by its rule is hidden in
// both.
QMenu *TDataEditorFrm::BuildColumnsMenu(const QString &caption, const QString &mathCaption)
{
    auto *columns = new QMenu(caption, this);
    AddActions(columns->addMenu(mathCaption), {"cmdColsConstant", "cmdColsColumn"});
    return AddActions(columns,
                      {"cmdColsFill", "cmdColsResample", "cmdColsSmooth", "cmdColsFilter", "cmdColsStatistics"});
}

void TDataEditorFrm::BuildMenus()
{
    m_menuBar = new QMenuBar(this);
    // Keeps the bar inside the page, as several editors may be open, rather than letting a desktop
    // with a global menu bar take it over.
    m_menuBar->setNativeMenuBar(false);
    QMenu *file = m_menuBar->addMenu(QStringLiteral("&File"));
    AddActions(file, {"cmdNewEditor", "cmdFileOpen"});
    // A data file goes wherever the main window opens its kind.
    AddRecentMenu(
        file, [] { return DNA().QdDatHistory.get(); },
        [this](const QString &fileName) {
            // The answer tells the recent files menu whether there was a main window to open the
            // file, not whether the file could be read.
            TPageHost *main = MainFrm();
            if (main)
                main->OpenAnyFile(fileName);
            return main != nullptr;
        });
    AddActions(file, {"cmdFileSave", "cmdFileSaveAs", "cmdClose", "miCloseAllSave", "miCloseAll", "-",
                      "cmdTemplateOpen", "cmdNewFromDesign", "-", "cmdFileSaveAsTemplate", "cmdSaveToDb", "-"});
    QMenu *import = AddActions(file->addMenu(QStringLiteral("Import")),
                               {"cmdImportAGS", "miDBFImport", "miExcelImport", "cmdExcelOpen", "miLASImport",
                                "cmdQd7FileOpen", "miZYrtCloudImport", "miTextImport"});
    import->setObjectName(QStringLiteral("miImport"));
    QMenu *exportMenu = AddActions(file->addMenu(QStringLiteral("Export")), {"miExcelExport", "miLASExport"});
    exportMenu->setObjectName(QStringLiteral("miExport"));

    QMenu *edit = AddActions(m_menuBar->addMenu(QStringLiteral("&Edit")),
                             {"cmdEditUndo", "cmdEditRedo", "cmdEditCut", "cmdEditCopy", "cmdEditPaste",
                              "cmdEditDelete", "cmdEditSelectAll", "-"});
    // Built before BuildGridPopup runs, since the popup adds this same menu.
    m_rowsMenu = BuildRowsMenu();
    edit->addMenu(m_rowsMenu);
    edit->addMenu(BuildColumnsMenu(QStringLiteral("Columns"), QStringLiteral("Math")));
    // Undo, Cut and the like depend on the focused control, so they are brought up to date here in
    // addition to the rules, which every top menu applies on opening.
    connect(edit, &QMenu::aboutToShow, this, [this] { UpdateEditActions(); });

    QMenu *data = AddActions(m_menuBar->addMenu(QStringLiteral("&Data")), {"cmdUpdateFromDesign", "cmdCheckData", "-"});
    m_newDataMenu = data->addMenu(QStringLiteral("New Data Page ..."));
    m_newDataMenu->setObjectName(QStringLiteral("miNewData"));
    // An entry of qdBase in the order list is no data kind to create; it marks the place of a
    // separator.
    for (TQDData kind : NewDataPageOrder) {
        if (kind == qdBase) {
            m_newDataMenu->addSeparator();
            continue;
        }
        QAction *entry = m_newDataMenu->addAction(DataKindIcon(kind), DataTypeName(kind));
        // The kind is also stored as a number on the entry, so it can be read from the action
        // without comparing captions.
        entry->setData(int(kind));
        connect(entry, &QAction::triggered, this, [this, kind] { NewDataItemClick(kind); });
    }
    AddActions(data,
               {"cmdEditPageName", "cmdDeleteDataPage", "cmdSpacer2", "cmdAddEditNote", "cmdAddEditText",
                "cmdDeleteEditNote", "cmdDeleteEditText", "cmdRenameEditNote", "cmdAddColumn", "cmdDeleteColumn",
                "cmdRenameColumn", "cmdRenameEditText", "cmdSpacer1", "cmdEditTextNames", "cmdEditColumnHeaders"});

    AddActions(m_menuBar->addMenu(QStringLiteral("L&og")),
               {"cmdCompileLog", "cmdUpdateLog", "cmdCompileAllLogs", "-", "cmdBatchCompile"});
    // The rules are applied as a menu opens, so the entries fit the page shown at that moment.
    // Every action on the bar was added as a menu, so menu() is not null here.
    for (QAction *menu : m_menuBar->actions())
        connect(menu->menu(), &QMenu::aboutToShow, this, [this] { UpdateActions(); });

    BuildGridPopup();
    BuildToolBar();
}

// Assembles the menu shown by a right click in a grid. It holds mostly the actions of the menu
// bar, so PopupGridMenu must refresh them each time before it is shown.
void TDataEditorFrm::BuildGridPopup()
{
    m_gridPopup = AddActions(new QMenu(this), {"cmdEditCut", "cmdEditCopy", "cmdEditPaste", "cmdEditDelete", "-"});
    m_gridPopup->setObjectName(QStringLiteral("pmGridPopup"));
    m_gridPopup->addMenu(m_rowsMenu);
    // Kept in a member because UpdateActions hides this submenu as a whole on entity pages. The
    // one in the Edit menu has no such handling and merely loses its entries.
    m_popupColumns = BuildColumnsMenu(QStringLiteral("Co&lumns"), QStringLiteral("&Math"));
    m_gridPopup->addMenu(m_popupColumns);
    AddActions(m_gridPopup,
               {"-", "cmdEditPageName", "cmdSpacer2", "cmdAddEditText", "cmdAddEditNote", "cmdDeleteEditText",
                "cmdDeleteEditNote", "cmdRenameEditText", "cmdRenameEditNote", "cmdAddColumn", "cmdDeleteColumn",
                "cmdRenameColumn", "cmdSpacer1", "cmdEditTextNames", "cmdEditColumnHeaders", "cmdDeleteDataPage"});
}

void TDataEditorFrm::BuildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("DataToolBar"));
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->addAction(Action(QStringLiteral("cmdNewEditor")));
    // The button exists only once its action is on the bar, so it is fetched after addAction. Its
    // main part still runs cmdNewEditor, while the arrow beside it opens the two other ways to
    // start a file.
    if (auto *newButton =
            qobject_cast<QToolButton *>(m_toolBar->widgetForAction(Action(QStringLiteral("cmdNewEditor"))))) {
        newButton->setMenu(AddActions(new QMenu(newButton), {"cmdTemplateOpen", "cmdNewFromDesign"}));
        newButton->setPopupMode(QToolButton::MenuButtonPopup);
    }
    for (const char *name :
         {"cmdFileOpen", "cmdFileSave", "-", "cmdEditCut", "cmdEditCopy", "cmdEditPaste", "cmdEditDelete", "-",
          "cmdCompileLog", "cmdCompileAllLogs", "cmdPageSetup", "-", "cmdEditorHelp"}) {
        if (qstrcmp(name, "-") == 0)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(Action(QString::fromLatin1(name)));
    }
    // The edit buttons act on the grid or box that has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The new focus is null when the application loses it, and a control outside this page is
        // no concern of it. In both cases the buttons keep their last state.
        if (now && isAncestorOf(now))
            UpdateEditActions();
    });
}

// Lets each grid edit action judge from the focused control whether it can run. This is called
// when the focus moves within the page, when the history changes and when the Edit menu opens.
void TDataEditorFrm::UpdateEditActions()
{
    for (QAction *action : m_commands.All())
        if (auto *gridAction = qobject_cast<TGridEditAction *>(action))
            gridAction->UpdateFromFocus();
}

// Applies the rules to the active page. Commands that depend on a data kind are hidden when they
// do not fit, while those that need a grid page, an open editor or a design stay visible and are
// switched on or off. On the borehole information tab the grid is null and the kind is qdBase.
void TDataEditorFrm::UpdateActions()
{
    TBaseGrid *grid = nullptr;
    const TQDData kind = GetActiveGrid(grid);
    for (const auto &[action, rule] : m_rules) {
        if (rule == TActionRule::GridPage)
            action->setEnabled(grid != nullptr);
        else if (rule == TActionRule::EditorOpen)
            action->setEnabled(!MainFrm() || !MainFrm()->FindAllForms(pEditor).empty());
        else if (rule == TActionRule::DesignOpen)
            ShowDesignAvailability(*action);
        else
            action->setVisible(RuleHolds(rule, kind));
    }
    // Read after the loop, because the caption depends on the visibility the loop has just set for
    // this action.
    QAction *entities = Action(QStringLiteral("cmdEditTextNames"));
    entities->setText(entities->isVisible() ? kEditRowsAndGroupsCaption : kEditEntitiesCaption);
    m_popupColumns->menuAction()->setVisible(!EntityDataTypes.Contains(kind));
}

void TDataEditorFrm::PopupGridMenu(TBaseGrid &grid, const QPoint &at)
{
    UpdateActions();
    // The edit actions are pointed at the clicked grid itself, since the right click need not have
    // moved the focus there. UpdateFromFocus could judge them by another control.
    for (QAction *action : m_gridPopup->actions())
        if (auto *gridAction = qobject_cast<TGridEditAction *>(action))
            gridAction->UpdateTarget(&grid);
    // The position comes in the coordinates of the grid's viewport, which leaves out its headers,
    // so the viewport does the conversion to the screen.
    m_gridPopup->popup(grid.viewport()->mapToGlobal(at));
}

void TDataEditorFrm::BuildBhInfo()
{
    // Made without a parent; BuildLayout adds it as the first tab, and the tab widget owns it from
    // then on.
    m_bhInfo = new QWidget;
    m_bhInfo->setObjectName(QStringLiteral("tsBhInfo"));

    auto *location = new QFrame(m_bhInfo);
    location->setObjectName(QStringLiteral("pnlLocation"));
    auto *fields = new QGridLayout(location);
    // The names stand in the order of TBhField, as do the captions, because the loop's counter is
    // cast to that type. Reordering one list alone would tie a field's edit to another field's
    // value.
    static constexpr const char *kEditNames[kBhFields] = {"edtStart",    "edtEnd",       "edtEasting",
                                                          "edtNorthing", "edtElevation", "edtCollar"};
    for (int field = 0; field < kBhFields; ++field) {
        auto *edit = new TFloatEdit(QString::fromLatin1(kEditNames[field]), 9, location);
        auto *label = new QLabel(QString::fromLatin1(BhFieldCaptions[size_t(field)]), location);
        label->setBuddy(edit);
        // Two columns of three fields.
        const int row = field % 3;
        // Each field takes two grid columns, one for the label and one for the edit. Field 4 has
        // row 1 and column 2, so its edit is in column 3; fields 0 to 2 use columns 0 and 1.
        const int col = (field / 3) * 2;
        fields->addWidget(label, row, col);
        fields->addWidget(edit, row, col + 1);
        // textEdited comes from the user's typing and not from text set by the program, so values
        // written by ShowBhInfo do not return to the document as edits.
        connect(edit, &QLineEdit::textEdited, this,
                [this, field, edit] { m_doc->EditBhValue(TBhField(field), edit->Value()); });
        m_bhEdits[size_t(field)] = edit;
        // The filter lets the page's Undo and Redo keys work while this field has the focus.
        edit->installEventFilter(this);
    }
    // The depth unit under the depths, as the data file keeps it.
    m_depthUnit = new QComboBox(location);
    m_depthUnit->setObjectName(QStringLiteral("cmbDepthUnit"));
    // Each choice carries its unit as item data, so reading and selecting go by the unit and the
    // order of the list can change freely.
    for (const auto &[unit, caption] : kDepthUnitChoices)
        m_depthUnit->addItem(QString::fromLatin1(caption), int(unit));
    auto *unitLabel = new QLabel(QStringLiteral("Depth Unit"), location);
    unitLabel->setBuddy(m_depthUnit);
    fields->addWidget(unitLabel, 3, 0);
    fields->addWidget(m_depthUnit, 3, 1);
    // activated is sent for a choice by the user and not for setCurrentIndex, so showing the
    // document's unit does not set it again.
    connect(m_depthUnit, &QComboBox::activated, this,
            [this](int index) { m_doc->SetDepthUnit(TUnits(m_depthUnit->itemData(index).toInt())); });
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    fields->setColumnMinimumWidth(2, 0);

    auto *comments = new QFrame(m_bhInfo);
    comments->setObjectName(QStringLiteral("pnlComments"));
    auto *commentsLayout = new QVBoxLayout(comments);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Comments"), comments));
    heading->addStretch(1);
    auto *editButton = new QPushButton(QStringLiteral("Edit"), comments);
    editButton->setObjectName(QStringLiteral("btnEditComments"));
    editButton->setToolTip(QStringLiteral("Edit Comments"));
    connect(editButton, &QPushButton::clicked, this, [this] { EditComments(); });
    heading->addWidget(editButton);
    commentsLayout->addLayout(heading);
    m_commentsScroll = new QScrollArea(comments);
    m_commentsScroll->setObjectName(QStringLiteral("CmntsSb"));
    m_commentsScroll->setWidgetResizable(true);
    m_commentsScroll->setBackgroundRole(QPalette::Base);
    // Base and Window are both made white, so that the area around the text looks the same as the
    // box PaintComments fills, whatever the desktop's colours.
    QPalette white = m_commentsScroll->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    m_commentsScroll->setPalette(white);
    m_commentsBox = new TCommentsBox(*this);
    m_commentsScroll->setWidget(m_commentsBox);
    // The text is wrapped to the viewport's width, so a change of that size has to reach
    // eventFilter and cause a new drawing.
    m_commentsScroll->viewport()->installEventFilter(this);
    commentsLayout->addWidget(m_commentsScroll, 1);

    m_lblModified = new QLabel(m_bhInfo);
    m_lblModified->setObjectName(QStringLiteral("lblModified"));

    auto *layout = new QVBoxLayout(m_bhInfo);
    layout->addWidget(location);
    layout->addWidget(comments, 1);
    layout->addWidget(m_lblModified);
}

void TDataEditorFrm::BuildLayout()
{
    m_pages = new TPageTabs(this);
    m_pages->setObjectName(QStringLiteral("pcEdit"));
    m_pages->setTabPosition(QTabWidget::West);
    // The user can drag tabs, so the borehole tab need not stay first and a grid page's index
    // follows the present tab order. Indexes must not be kept across user input.
    m_pages->setMovable(true);
    m_pages->setUsesScrollButtons(true);
    m_pages->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
    m_pages->addTab(m_bhInfo, kBhInfoCaption);
    // Connected after the first tab is in, so adding that tab does not run PageChanged while the
    // page is still being built.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    for (int panel = 0; panel < kStatusPanels; ++panel) {
        auto *label = new QLabel(m_statusBar);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        // The widths are scaled from 96 dots per inch to those of the screen: at 120, a width of
        // 100 becomes 125.
        label->setMinimumWidth(MulDiv(kPanelWidths[panel], logicalDpiX(), 96));
        m_panels[panel] = label;
        // The source panel takes the space that is left, so that a long path has room, while the
        // other panels keep their own widths.
        m_statusBar->addWidget(label, panel == spSource ? 1 : 0);
    }

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(m_toolBar);
    middle->addWidget(m_pages, 1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // This page is an ordinary widget and no QMainWindow, so the layout itself has to keep the
    // menu bar above the rest.
    outer->setMenuBar(m_menuBar);
    outer->addLayout(middle, 1);
    outer->addWidget(m_statusBar);
}

// Walks up the parent widgets to the first one that is a page host. A floating page has none and
// gets null, so every caller must be ready for that. The search is repeated at each call, so
// docking or floating the page needs no update here.
TPageHost *TDataEditorFrm::MainFrm() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *main = dynamic_cast<TPageHost *>(w))
            return main;
    return nullptr;
}

// Null without a main window or without an open designer. The list belongs to the designer page,
// so the pointer is to be used at once and not kept.
const TldBaseList *TDataEditorFrm::OpenDesignList() const
{
    TPageHost *main = MainFrm();
    auto *designer = main ? dynamic_cast<TDesignerPage *>(main->FindForm(pVertDesigner)) : nullptr;
    return designer ? &designer->DesignList() : nullptr;
}

// ---------------------------------------------------------------------------
// Showing the document
// ---------------------------------------------------------------------------

void TDataEditorFrm::ShowBhInfo()
{
    for (int field = 0; field < kBhFields; ++field) {
        // A field whose value already matches keeps its text and cursor, which matters when the
        // document reports a change while the user is still typing in it. An empty field is filled
        // even when the values agree.
        TFloatEdit *edit = m_bhEdits[size_t(field)];
        // Only the user's typing is a change of the field.
        if (edit->Value() != m_doc->BhValue(TBhField(field)) || edit->text().isEmpty())
            edit->SetValue(m_doc->BhValue(TBhField(field)));
    }
    // A unit that is not among the choices is not found, and the resulting -1 leaves the box with
    // nothing selected.
    m_depthUnit->setCurrentIndex(m_depthUnit->findData(int(m_doc->DepthUnit())));
    m_lblModified->setText(m_doc->LastModifiedText());
    m_lblModified->setVisible(m_doc->LastModifiedShown());
    m_commentsBox->update();
}

void TDataEditorFrm::ShowSource()
{
    // While the rest of a file is still being read, the panel names the file without its folder
    // and says so; otherwise it shows the source's own text.
    m_panels[spSource]->setText(
        m_doc->Reading()
            ? QStringLiteral("Reading the rest of %1 ...").arg(QFileInfo(m_doc->Source().FileName()).fileName())
            : m_doc->Source().ShownText());
    setWindowTitle(m_doc->Caption());
    // Sent after the title is set, so a listener that reads the title gets the new one.
    emit CaptionChanged();
}

void TDataEditorFrm::ShowReading()
{
    ShowSource();
    // The beginning of a file is looked at, not edited: an edit would be lost
    // when the whole file's pages replace it.
    const bool reading = m_doc->Reading();
    // The same call locks and unlocks: when reading has ended the flag is false, and the grids and
    // fields below become editable again.
    for (int i = 0; i < PageCount(); ++i)
        PageGrid(i).ReadOnly = reading;
    for (TFloatEdit *edit : m_bhEdits)
        edit->setReadOnly(reading);
    m_depthUnit->setEnabled(!reading);
}

void TDataEditorFrm::KeepViewAround(const std::function<void()> &fill)
{
    // The page, cell and scrolling the user had come back on the new pages:
    // a grid page is found again by its caption and kind.
    TBaseGrid *grid = nullptr;
    // Everything needed to find the place again is copied before fill runs, because the pages may
    // be deleted and made anew by it.
    const TQDData kind = GetActiveGrid(grid);
    const QString caption = grid ? m_pages->tabText(m_pages->currentIndex()) : QString();
    const TGridCoord current = grid ? grid->Grid().Current() : TGridCoord{};
    const TGridRect selection = grid ? grid->Grid().Selection() : TGridRect{};
    const int across = grid ? grid->horizontalScrollBar()->value() : 0;
    const int down = grid ? grid->verticalScrollBar()->value() : 0;
    // After this call the old grid may be gone. Its pointer is still tested for null, to tell
    // whether a grid page was shown, but must not be dereferenced.
    fill();
    if (!grid) {
        m_pages->setCurrentWidget(m_bhInfo);
        return;
    }
    // The caption and the kind identify the page, as its index may have changed. If no such page
    // came back, whatever page is now current stays.
    TBaseGrid *again = GridPage(m_doc->FindPage(caption, kind));
    if (!again)
        return;
    m_pages->setCurrentWidget(again);
    TStringGrid &cells = again->Grid();
    // The new grid may be smaller than the old one. A cell at row 40 is not selected again in a
    // grid of 30 rows, and the new grid then keeps its own selection.
    if (current.X < cells.ColCount() && current.Y < cells.RowCount()) {
        cells.SetCurrent(current);
        cells.SetSelection(selection);
        again->ShowGridSelection();
    }
    // Done last, because showing the selection may itself scroll the grid away from the former
    // position.
    again->KeepScrolling(across, down);
}

void TDataEditorFrm::ShowModified()
{
    m_panels[spModified]->setText(m_doc->Modified() ? QStringLiteral("Modified") : QString());
}

QString TDataEditorFrm::StatusText(TStatusPanel panel) const
{
    return m_panels[panel]->text();
}

void TDataEditorFrm::GridSelectCell(int row)
{
    QLabel *panel = m_panels[spRow];
    panel->setText(Format(QStringLiteral("Row = %d"), {row}));
    // The minimum width follows the text, so a row number with more digits is not cut off; the 10
    // pixels leave some space around it.
    panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(panel->text()) + 10);
}

// Runs whenever another tab becomes current, also when a tab's removal causes it, so it must not
// rely on a grid page being there.
void TDataEditorFrm::PageChanged()
{
    UpdateActions();
    // The keyword picker serves the grid it was opened from.
    TfrmKeySelect &picker = SharedKeywordPicker();
    if (picker.isVisible())
        picker.hide();
}

void TDataEditorFrm::PaintComments(QPainter &painter)
{
    const QRect box = m_commentsBox->rect();
    painter.fillRect(box, Qt::white);
    const QString comments = m_doc->Comments();
    if (comments.isEmpty())
        return;
    PainterCanvas canvas(painter);
    // The width comes from the viewport with a margin of 6 on each side: 400 pixels give a text
    // from 6 to 394. The large bottom keeps the height from limiting the text while it is
    // measured.
    TRect rect{6, 6, m_commentsScroll->viewport()->width() - 6, 99999};
    canvas.Brush().Style = bsClear;
    canvas.SetBkMode(bkTransparent);
    // This first pass is used for the height the text needs, and the second one below draws it.
    // With a height of 200 the box gets a minimum of 206. Raising the minimum causes another
    // paint, so it is set only when it differs, or painting would never come to rest.
    const int height = DrawHtml(canvas, comments, rect, true, nullptr, 0, true);
    if (height <= 0)
        return;
    // The box grows with the text, so the scroll box can show all of it.
    if (m_commentsBox->minimumHeight() != height + 6)
        m_commentsBox->setMinimumHeight(height + 6);
    // The measuring bottom is replaced by the real edge of the box before the text is drawn.
    rect.Bottom = box.height();
    DrawHtml(canvas, comments, rect, true, nullptr, 0, false);
}

bool TDataEditorFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_commentsScroll && watched == m_commentsScroll->viewport() && event->type() == QEvent::Resize)
        m_commentsBox->update();
    // A field with nothing of its own to take back lets the page's Undo and
    // Redo keys through: the page's history holds the fields' edits.
    if (event->type() == QEvent::ShortcutOverride) {
        // The filter is installed on the scroll viewport as well as on the fields, so the cast may
        // give null and is tested first. A line edit claims the Undo and Redo keys for itself at
        // this event; returning true without accepting it leaves them to the page's shortcuts.
        const auto *field = qobject_cast<const QLineEdit *>(watched);
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (field && std::find(m_bhEdits.begin(), m_bhEdits.end(), field) != m_bhEdits.end() &&
            ((key->matches(QKeySequence::Undo) && !field->isUndoAvailable()) ||
             (key->matches(QKeySequence::Redo) && !field->isRedoAvailable())))
            return true;
    }
    return TDocumentWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Grid pages over the tabs
// ---------------------------------------------------------------------------

TBaseGrid *TDataEditorFrm::GridPage(int index) const
{
    // Counts grid tabs alone, so the borehole tab does not use up an index. With the tabs
    // information, A and B, index 0 is A and 1 is B. An index below 0 or past the last grid gives
    // null, which callers use to handle a page that was not found.
    int seen = 0;
    for (int tab = 0; tab < m_pages->count(); ++tab) {
        auto *grid = qobject_cast<TBaseGrid *>(m_pages->widget(tab));
        if (!grid)
            continue;
        if (seen++ == index)
            return grid;
    }
    return nullptr;
}

// Counts the same tabs that GridPage numbers, so its valid indexes run from 0 to this count less
// one.
int TDataEditorFrm::PageCount() const
{
    int count = 0;
    for (int tab = 0; tab < m_pages->count(); ++tab)
        if (qobject_cast<TBaseGrid *>(m_pages->widget(tab)))
            ++count;
    return count;
}

QString TDataEditorFrm::PageCaption(int index) const
{
    return m_pages->tabText(m_pages->indexOf(GridPage(index)));
}

TStringGrid &TDataEditorFrm::PageGrid(int index)
{
    // The index must be that of an existing page, as the result of GridPage is dereferenced
    // untested.
    return GridPage(index)->Grid();
}

TStringGrid &TDataEditorFrm::AppendPage(const QString &caption, TQDData kind)
{
    auto *grid = new TBaseGrid;
    grid->setObjectName(QStringLiteral("DataGrid"));
    TStringGrid &cells = grid->Grid();
    // The kind is stored with the cells, and GetActiveGrid reads it from there. It has to be set
    // for the commands and column tools to treat the page correctly.
    cells.Tag = kind;
    // Twice the font size in points, plus two pixels.
    cells.SetDefaultRowHeight(2 * (font().pointSize() > 0 ? font().pointSize() : 9) + 2);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont gridFont = grid->font();
    gridFont.setFamily(QStringLiteral("Arial Unicode MS"));
    grid->setFont(gridFont);
    // A click on a column's title selects its data, the title row left out.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [grid](int col) {
        TStringGrid &cells = grid->Grid();
        // With nothing below the title rows the range would end before it starts, so the click is
        // ignored.
        if (cells.RowCount() <= cells.FixedRows())
            return;
        // With 9 rows, one of them fixed, rows 1 to 8 of the clicked column are selected.
        cells.SetSelection(TGridRect{col, cells.FixedRows(), col, cells.RowCount() - 1});
        grid->ShowGridSelection();
    });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &at) { PopupGridMenu(*grid, at); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { GridSelectCell(current.row()); });
    // The tab widget takes ownership of the grid and puts it last, which AddNewSheet relies on to
    // find it.
    const int tab = m_pages->addTab(grid, DataKindIcon(kind), caption);
    m_pages->setTabToolTip(tab, DataTypeName(kind));
    return cells;
}

void TDataEditorFrm::DeletePage(int index)
{
    TBaseGrid *grid = GridPage(index);
    if (!grid)
        return;
    // Silenced first, so that taking the grid down cannot be reported to the document as a change
    // by the user.
    grid->Grid().OnModified = nullptr;
    // Removing a tab does not destroy its widget, hence the separate delete. Since this may make
    // another tab current and run PageChanged, the grid is deleted only after it has left the
    // tabs.
    m_pages->removeTab(m_pages->indexOf(grid));
    delete grid;
}

TBaseGrid *TDataEditorFrm::AddNewSheet(const QString &caption, TQDData kind)
{
    m_doc->AddNewSheet(caption, kind);
    // A new page is appended after the existing ones, so it is the one with the highest index.
    return GridPage(PageCount() - 1);
}

TBaseGrid *TDataEditorFrm::GetGrid(const QString &caption, TQDData kind, bool &isNew)
{
    // The document works with cells and knows no widgets, so the grid page is looked up from the
    // cells it returns. isNew is passed through for the document to set.
    TStringGrid &cells = m_doc->GetGrid(caption, kind, isNew);
    return GridPage(IndexOfGrid(cells));
}

// Gives the grid of the current tab and its kind together. On the borehole tab the grid becomes
// null and the kind qdBase, so callers can test either.
TQDData TDataEditorFrm::GetActiveGrid(TBaseGrid *&grid) const
{
    grid = qobject_cast<TBaseGrid *>(m_pages->currentWidget());
    return grid ? grid->Grid().Tag : qdBase;
}

// ---------------------------------------------------------------------------
// The page for the main window
// ---------------------------------------------------------------------------

bool TDataEditorFrm::CloseQuery()
{
    // The document gets a way to bring this page to the front of its main window; for a floating
    // page that call does nothing.
    return m_doc->CloseQuery([this] {
        if (TPageHost *main = MainFrm())
            main->ShowForm(*this);
    });
}

QString TDataEditorFrm::FileName() const
{
    // A bare name (an Excel import's borehole) is no file yet: its save asks where.
    const TDataSource &source = m_doc->Source();
    // Empty for a borehole source as well as for a bare name, so the result is either a name with
    // its folder or nothing.
    return source.Kind() == TDataSourceKind::File && source.HasFolder() ? source.FileName() : QString();
}

QString TDataEditorFrm::BoreholeHeld() const
{
    const TDataSource &source = m_doc->Source();
    // Empty unless the page came from a borehole. As a source has one kind, this and FileName
    // never both give a name.
    return source.Kind() == TDataSourceKind::Borehole ? source.PanelText() : QString();
}

// True tells that a command of this name exists and was triggered, not that it did something:
// triggering a disabled action has no effect, and a command may end early.
bool TDataEditorFrm::ExecuteCommand(const QString &name)
{
    QAction *action = Action(name);
    if (!action)
        return false;
    action->trigger();
    return true;
}

bool TDataEditorFrm::OpenDataFile(const QString &fileName, bool isTemplate)
{
    // On success the first tab is shown, and on failure the current tab is left as it is.
    const bool opened = m_doc->OpenDataFile(fileName, isTemplate);
    if (opened && m_pages->count() > 0)
        m_pages->setCurrentIndex(0);
    return opened;
}

bool TDataEditorFrm::OpenBhLog(const QString &BhName)
{
    const bool opened = m_doc->OpenBhLog(BhName);
    if (opened && m_pages->count() > 0)
        m_pages->setCurrentIndex(0);
    return opened;
}

bool TDataEditorFrm::OpenQD7(const QString &fileName)
{
    return m_doc->OpenQD7(fileName);
}

void TDataEditorFrm::LoadEditor(std::unique_ptr<TQDDataModule> data)
{
    // The module is lent to the document just long enough to build the pages from it, then
    // released. The modified mark is cleared last, since filling the pages may have set it.
    m_doc->SetQdData(std::move(data));
    m_doc->LoadEditor();
    m_doc->SetQdData(nullptr);
    m_doc->SetModified(false);
}

std::unique_ptr<TQDDataModule> TDataEditorFrm::BuildTemplateModule()
{
    return m_doc->BuildTemplateModule();
}

TQDDataModule &TDataEditorFrm::EditData()
{
    // Brings the user's edits from the pages into the module before handing it out. A caller that
    // changes the module then calls DataChanged, which rebuilds the pages from it; without that
    // call the pages would still show the old data.
    m_doc->SaveEditor();
    return *m_doc->QdData();
}

void TDataEditorFrm::DataChanged()
{
    m_doc->CompleteRead();
    // From last to first, because each deletion shifts the indexes of the pages behind it. Going
    // upwards, deleting page 0 of two would turn page 1 into page 0 and it would be passed over.
    for (int i = PageCount() - 1; i >= 0; --i)
        DeletePage(i);
    m_doc->LoadEditor();
    m_doc->SetModified(true);
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void TDataEditorFrm::OpenFileCommand(const TOpenCommand &command)
{
    // Asks for a file, checks its extension, and opens it in a new editor of the main window; the
    // page that runs the command keeps its own file. Cancelling the dialog or answering No to the
    // question ends the command with nothing changed.
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.title = QString::fromLatin1(command.Title);
    request.fileName = QString::fromLatin1(command.FileName);
    request.filter = QString::fromLatin1(command.Filter);
    request.filterIndex = 1;
    request.defaultExt = QString::fromLatin1(command.DefaultExt);
    request.initialDir = DNA().ProjectFolder;
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    const QString extension = QString::fromLatin1(command.Extension);
    const QString suffix = QFileInfo(answer.path).suffix();
    // The suffix is the part after the last dot. For a data file, "well.ldat8" opens without a
    // question, while "well.txt" needs a Yes.
    if (!SameText(QStringLiteral(".") + suffix, extension) &&
        uiServices().message(MessageKind::Warning, QString(),
                             Format(QString::fromLatin1(command.Question), {answer.path, extension}),
                             DialogButton::Yes | DialogButton::No) != mrYes)
        return;
    // New editors are made by the main window, so without one the choice has no further effect.
    TPageHost *main = MainFrm();
    if (!main)
        return;
    // A data file already open in a page is shown there, never read into a
    // second page whose save would undo the first one's.
    if (command.Opener == TOpenCommand::Data)
        if (TDocumentPage *open = PageOfFile(main->Pages(), answer.path)) {
            main->ShowForm(*open);
            return;
        }
    // The host passes in the page to fill, and the returned value tells it whether the file was
    // opened. The captures are references to this call's locals, so the function serves only while
    // this call is running.
    main->OpenInNewEditor(
        [&](TDataEditorPage &page) {
            if (command.Opener == TOpenCommand::Qd7)
                return page.OpenQD7(answer.path);
            return page.OpenDataFile(answer.path, command.Opener == TOpenCommand::Template);
        },
        false);
}

void TDataEditorFrm::FileOpenExecute()
{
    OpenFileCommand(kOpenData);
}

void TDataEditorFrm::TemplateOpenExecute()
{
    OpenFileCommand(kOpenTemplate);
}

void TDataEditorFrm::Qd7FileOpenExecute()
{
    OpenFileCommand(kOpenQd7);
}

void TDataEditorFrm::CloseExecute()
{
    // Asked before the page is removed, so a refusal, such as for unsaved changes, leaves
    // everything in place.
    if (!CloseQuery())
        return;
    if (TPageHost *main = MainFrm())
        main->RemoveEditor(*this);
    else
        close();
}

void TDataEditorFrm::NewDataItemClick(TQDData kind)
{
    QStringList designNames;
    // The names of the open design are offered as suggestions for the new page; without a designer
    // the list stays empty and the command still works.
    if (const TldBaseList *design = OpenDesignList())
        designNames = DesignNamesForKind(*design, kind);
    const int page = NewDataItem(*m_doc, kind, designNames, AskEntName);
    // A negative result means that no page was added, for instance when the name dialog was
    // cancelled, and the current tab then stays.
    if (TBaseGrid *grid = page >= 0 ? GridPage(page) : nullptr)
        m_pages->setCurrentWidget(grid);
}

void TDataEditorFrm::EditComments()
{
    // Comments changed on a partly read file would be lost when the whole file arrives, so the
    // rest is read first.
    m_doc->CompleteRead();
    QString text = m_doc->Comments();
    // The editor works on a local copy, so leaving it without accepting does not touch the
    // document.
    if (!EditCommentsText(text, m_commentsBox->width()))
        return;
    if (m_doc->SetComments(text))
        m_commentsBox->update();
}

void TDataEditorFrm::ShowDataClick()
{
    // The listing shows the module and not the grids, so the grids are written into it first.
    SaveEditor();
    ShowDataModule(m_doc->QdData(), m_listing);
}

void TDataEditorFrm::RefreshPickLists()
{
    // Cleared before anything can fail, so a missing or unreadable table leaves the list empty
    // rather than with outdated names.
    m_pickList.clear();
    try {
        TKeyList keywords;
        const QString file = DNA().QdKeyWords();
        if (!QFileInfo(file).isFile() || !keywords.LoadKeysFromFile(file))
            return;
        for (int i = 0; i < keywords.Count(); ++i)
            m_pickList << keywords.Items(i)->Name;
    } catch (const std::exception &error) {
        // Keyword cells then offer nothing; the table's own editor tells why.
        ZardozLog(QString::fromUtf8(error.what()));
    }
}

// ---------------------------------------------------------------------------

void RegisterDataEditorPage()
{
    // Each call creates a fresh page without a parent, so whoever asks the factory for one has to
    // take it over.
    RegisterPageFactory(pEditor, []() -> TDocumentWindow * { return new TDataEditorFrm; });
}
