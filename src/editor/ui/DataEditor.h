#pragma once
// The data editor page: one borehole's data file, shown as a borehole
// information page and one typed grid page per data table (or group of
// tables), with comments, open and save, and the save question.
//
// The page is a view over a TDataEditorDoc, which holds the header values,
// the data module, the source and the modified state and does the loading
// and saving; the page gives it its grid pages (tabs on the left, one
// TBaseGrid each, reorderable by dragging) and shows what it holds.

#include "data/DataDefs.h"
#include "shell/FilePage.h"
#include "editor/DataEditorDoc.h"
#include "editor/DataListing.h"
#include "editor/DataPages.h"
#include "editor/NewDataPage.h"
#include "editor/ui/DataEditorReach.h"
#include "shell/ui/CommandActions.h"
#include "shell/ui/DocumentWindow.h"

#include <QIcon>
#include <QKeySequence>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class TBaseGrid;
class TFloatEdit;
class TLogDesignChoice;
struct TLogCompileSettings;
class TPageHost;
class TQDBaseList;
class TQDDataModule;
class TTimeDateFilter;
class TldBaseList;

// The log settings question before a compile (ExecuteLogSettings' arguments).
using TLogSettingsAsk = std::function<bool(double &start, double &end, double minDepth, double maxDepth,
                                           TLogDesignChoice &design, TTimeDateFilter &filter, bool hideDepths)>;

// When an action of the page is shown or enabled, by the active page.
enum class TActionRule {
    Always,
    GridPage,          // enabled on a grid page
    EditorOpen,        // enabled while any data editor is open
    DesignOpen,        // enabled while a design window is open
    Note,              // visible on an edit-note page
    Text,              // visible on an edit-text page
    Grouped,           // visible on a page of a grouped kind
    GroupedOrPercent,  // ... or of a percentage page
    Entity,            // visible on an edit-note or edit-text page
    NotEntity,         // hidden on an edit-note or edit-text page
    EntityOrGrouped,
    EntityGroupedOrPercent,
};

class TDataEditorFrm : public TDocumentWindow, public TDataEditorPage, public TFilePage, private TDataPages {
    Q_OBJECT
public:
    // The status bar's panels, left to right.
    enum TStatusPanel { spRow, spModified, spSource, kStatusPanels };

    explicit TDataEditorFrm(QWidget *parent = nullptr);
    ~TDataEditorFrm() override;

    // ---- the page for the main window -------------------------------------------
    TDocumentPage &Document() override { return *this; }
    QString Caption() const override { return m_doc->Caption(); }
    bool Modified() const override { return m_doc->Modified(); }
    // A page with changes asks whether to save them: Yes saves and lets the
    // page close only when the save succeeded, No lets it close, Cancel keeps it.
    bool CloseQuery() override;
    QString FileName() const override;
    // Runs an action of the page by its name: the main window's hot keys
    // ("cmdFileOpen", "cmdFileSave", "cmdCompileLog", the grid edit actions...)
    // and "cmdTemplateOpen" of its Windows menu.
    bool ExecuteCommand(const QString &name) override;
    bool OpenDataFile(const QString &fileName, bool isTemplate) override;
    bool OpenQD7(const QString &fileName) override;
    bool OpenBhLog(const QString &BhName) override;
    QString BoreholeHeld() const override;
    // New data from a design: shown as untitled, unmodified data that lives in
    // the grids only (the module is not kept).
    void LoadEditor(std::unique_ptr<TQDDataModule> data) override;
    const TQDDataModule *DataModule() const override { return m_doc->QdData(); }
    bool IsEmpty() const override { return m_doc->Source().IsUntitled() && !m_doc->QdData(); }
    // The grids brought into the module, which may then be added to.
    TQDDataModule &EditData() override;
    // The pages are built afresh from the module; the page counts as modified.
    void DataChanged() override;

    // ---- the page's own operations ----------------------------------------------
    TDataEditorDoc &Doc() { return *m_doc; }
    // The status panel's source text, empty for "untitled".
    QString DataSource() const { return m_doc->Source().Text(); }
    // "untitled" (any case) or a data file.
    void SetDataSource(const QString &value) { m_doc->SetSource(TDataSource::FromText(value)); }
    QString GetFilename() const { return m_doc->Source().FileName(); }
    int GetSourceKind() const { return m_doc->Source().SourceKind(); }
    void SetModified(bool value) { m_doc->SetModified(value); }
    void SetModifiedFlag(bool bhInfo) { m_doc->SetModifiedFlag(bhInfo); }
    void LoadEditor() { m_doc->LoadEditor(); }
    void LoadEditor(TQDData kind) { m_doc->LoadEditor(kind); }
    void SaveEditor() { m_doc->SaveEditor(); }
    // The plain-text listing of the whole borehole (grids brought into the
    // data module first), opened in the desktop's text viewer. Its temporary
    // file lives as long as the page.
    void ShowDataClick();
    std::unique_ptr<TQDDataModule> BuildTemplateModule();
    void ClearEditor(bool freeData) { m_doc->ClearEditor(freeData); }
    TBaseGrid *AddNewSheet(const QString &caption, TQDData kind);
    TBaseGrid *GetGrid(const QString &caption, TQDData kind, bool &isNew);
    int FindPage(const QString &caption, TQDData kind) { return m_doc->FindPage(caption, kind); }
    void RemoveKindPages(TQDData kind) { m_doc->RemoveKindPages(kind); }
    // The active page's grid and kind; null and 0 on "BH Info".
    TQDData GetActiveGrid(TBaseGrid *&grid) const;
    // The grid of a grid page (in page order, "BH Info" not counted).
    TBaseGrid *GridPage(int index) const;
    void GetGroupList(TQDData kind, QStringList &groups, QStringList *columns)
    {
        m_doc->Pages().GetGroupList(kind, groups, columns);
    }
    // Reloads the keyword names offered in keyword cells from the settings' table.
    void RefreshPickLists();
    const QStringList &PickList() const { return m_pickList; }

    // ---- commands ------------------------------------------------------------------
    // How an open command chooses its file and opens it in a new page.
    struct TOpenCommand;
    void FileOpenExecute();
    void TemplateOpenExecute();
    void Qd7FileOpenExecute();
    bool FileSaveExecute() { return m_doc->Save(); }
    bool FileSaveAsExecute() { return m_doc->SaveAs(); }
    bool SaveAsTemplateExecute() { return m_doc->SaveAsTemplate(); }
    bool SaveToDbExecute() { return m_doc->SaveToDatabase(); }
    void CloseExecute();
    void NewEditorExecute();
    void NewFromDesignExecute();
    void CloseAllEditors(bool query);
    // The imports and exports run the wizards of the installed TDataEditorReach.
    void ImportAgsExecute();
    // Rows of a text file, a dBASE table or a worksheet into an existing grid
    // page ("text", "dbf", "excel").
    void ImportTableExecute(const QString &readerType);
    void ImportLasExecute();
    void ImportExcelWorkbookExecute();
    void ImportCloudExecute();
    void ExportExcelExecute();
    void ExportLasExecute();
    // A column tool on the active grid; a change marks that grid modified.
    void RunColumnTool(const std::function<bool(TBaseGrid &grid, TQDData kind)> &tool);
    void UpdateFromDesignExecute();
    // Create a Log: the log settings, then a compile into a new viewer page.
    void CompileLogExecute();
    // Update Current Log: the last viewer page (or a new one) gets the log
    // compiled with the settings as they stand.
    void UpdateLogExecute();
    // Compile All Logs: every open data editor, each at its own depths.
    void CompileAllLogsExecute();
    void BatchCompileExecute();
    void PageSetupExecute();
    // Shows and enables the actions for the active page.
    void UpdateActions();
    // An entry of the "New Data Page ..." menu: a page, column or entry of the kind.
    void NewDataItemClick(TQDData kind);
    // The comments in the rich-text editor.
    void EditComments();

    // The name question of NewDataItemClick (the name dialog unless replaced).
    TEntNameAsk AskEntName;
    // The rich-text editor of the comments (unless replaced): true with the
    // edited text on OK.
    std::function<bool(QString &text, int width)> EditCommentsText;
    // The log settings question of a compile; the log settings dialog when empty.
    TLogSettingsAsk AskLogSettings;
    // One editor's compile of Compile All Logs, on the thread of the run's
    // job (CompileLogBeside when empty): the data copied from the editor, its
    // source's panel text, and the run's design, settings and filter. Null
    // when it made no log; it may raise.
    std::function<std::unique_ptr<TQDBaseList>(TQDDataModule &data, const QString &source, const TldBaseList &design,
                                               const TLogCompileSettings &settings, const TTimeDateFilter &filter)>
        CompileOne;
    // The viewer page of the last compile here, while it is open.
    TDocumentPage *LastLogView() const;

    // ---- controls, for the main window and tests -----------------------------------------
    QTabWidget *PageControl() const { return m_pages; }
    QWidget *BhInfoPage() const { return m_bhInfo; }
    TFloatEdit *BhEdit(TBhField field) const { return m_bhEdits[field]; }
    QComboBox *DepthUnitBox() const { return m_depthUnit; }
    QLabel *LastModifiedLabel() const { return m_lblModified; }
    QWidget *CommentsBox() const { return m_commentsBox; }
    QMenuBar *MenuBar() const { return m_menuBar; }
    QMenu *NewDataMenu() const { return m_newDataMenu; }
    QMenu *GridPopup() const { return m_gridPopup; }
    QToolBar *ToolBar() const { return m_toolBar; }
    // Opens the grid popup menu as a right click on the grid would.
    void PopupGridMenu(TBaseGrid &grid, const QPoint &at);
    QAction *Action(const QString &name) const;
    QString StatusText(TStatusPanel panel) const;
    // The main window that holds the page, if any.
    TPageHost *MainFrm() const;
    // The design of the design window the main window has open, if any.
    const TldBaseList *OpenDesignList() const;
    QLabel *StatusPanel(TStatusPanel panel) const { return m_panels[panel]; }
    // Draws the comments (the paint box's paint event).
    void PaintComments(QPainter &painter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // ---- TDataPages over the tabs --------------------------------------------------------
    int PageCount() const override;
    QString PageCaption(int index) const override;
    TStringGrid &PageGrid(int index) override;
    TStringGrid &AppendPage(const QString &caption, TQDData kind) override;
    void DeletePage(int index) override;

    void BuildActions();
    void BuildMenus();
    void BuildBhInfo();
    void BuildLayout();
    QAction *AddAction(const char *name, const QString &caption, const QString &hint, const QKeySequence &keys,
                       std::function<void()> run);
    QAction *AddSpacer(const char *name, TActionRule rule);
    void BuildCommandActions();
    void BuildImportExportActions();
    void BuildToolBar();
    QMenu *AddActions(QMenu *menu, std::initializer_list<const char *> names);
    QMenu *BuildRowsMenu();
    QMenu *BuildColumnsMenu(const QString &caption, const QString &mathCaption);
    void BuildGridPopup();
    // The page is docked in a tab that is not the one shown.
    bool IsHiddenTab() const;
    void UpdateEditActions();
    // An action on the open design: enabled while there is one, else
    // disabled with a hint that says what it needs.
    void ShowDesignAvailability(QAction &action) const;
    void ShowBhInfo();
    void ShowSource();
    void ShowModified();
    // The page shows whether the rest of its file is being read.
    void ShowReading();
    void KeepViewAround(const std::function<void()> &fill);
    void GridSelectCell(int row);
    void PageChanged();
    void OpenFileCommand(const TOpenCommand &command);

    std::unique_ptr<TDataEditorDoc> m_doc;
    QStringList m_pickList;
    TListingFiles m_listing;

    QMenuBar *m_menuBar = nullptr;
    QMenu *m_newDataMenu = nullptr;
    QMenu *m_gridPopup = nullptr;
    QMenu *m_rowsMenu = nullptr;
    QMenu *m_popupColumns = nullptr;
    QToolBar *m_toolBar = nullptr;
    QTabWidget *m_pages = nullptr;
    QWidget *m_bhInfo = nullptr;
    std::array<TFloatEdit *, kBhFields> m_bhEdits{};
    QComboBox *m_depthUnit = nullptr;
    QScrollArea *m_commentsScroll = nullptr;
    QWidget *m_commentsBox = nullptr;
    QLabel *m_lblModified = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_panels[kStatusPanels] = {};
    TCommandActions m_commands{*this};
    std::vector<std::pair<QAction *, TActionRule>> m_rules;
    // The viewer page of the last compile here, by its identity: a viewer
    // made after it closed may take its address, never its identity.
    TPageId m_lastLogView = 0;
};

// The picture of a data kind on its page tab and menu entry.
QIcon DataKindIcon(TQDData kind);

// Makes data editor pages the main window's pages of kind pEditor.
void RegisterDataEditorPage();
