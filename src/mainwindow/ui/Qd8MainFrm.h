#pragma once
// The main window: a project tree of the current project folder on the left,
// the document pages on the right (docked as tabs, or floating as windows of
// their own), a tool bar with the project-folder box and the four menus, and
// a status line for long work. It decides what the user sees after start,
// owns the hot keys that act on the active page, opens files by kind (from
// the command line, a second start, a drop or the tree), compiles the
// selected data files, and on closing asks every page with changes and
// remembers its window state.
//
// Main thread only. The pages' windows belong to the main window; the page
// registry only lists them.

#include "compile/LogSettingValues.h"
#include "data/OpenDataNames.h"
#include "mainwindow/ui/ProjectTree.h"
#include "shell/JobChain.h"
#include "shell/OpenAnyFile.h"
#include "shell/OpenQueue.h"
#include "shell/PageRegistry.h"
#include "shell/ProjectFiles.h"
#include "shell/ui/PageHost.h"

#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;
class TDirMon;
class TDocumentHandOff;
class TDocumentWindow;
class TStatusLine;
class TUrlGrabber;
class TLogDesignChoice;
class TQDDataModule;
class TTimeDateFilter;
class TldBaseList;

// The kind of the last file opened from a drop (the start with "-Embedding" looks at it).
struct TDropState {
    TQD8FileType LastDroppedFileType = ftFailed;
};
TQD8FileType &LastDroppedFileType();

class TQd8MainFrm : public QMainWindow, public TPageHost {
    Q_OBJECT
public:
    explicit TQd8MainFrm(QWidget *parent = nullptr);
    ~TQd8MainFrm() override;

    // Held while a file loads into a page: files arriving from outside wait
    // until it ends, and the page is not closed under its loader (a close
    // asked for meanwhile happens when the filling ends).
    class TPageFill {
    public:
        TPageFill(TQd8MainFrm &window, TDocumentPage &page)
            : m_opening(window.m_openQueue), m_filling(window.m_pages, page)
        {
        }

    private:
        // Declared in this order so the page's filling ends before waiting files open.
        TOpenQueue::TOpening m_opening;
        TPageRegistry::TFilling m_filling;
    };

    // The start: bounds from the settings, the project folder, then the
    // arguments (a command file, "-Embedding", the files to open) and the
    // start pages.
    // Arguments without the program itself.
    void FormShow(const QStringList &arguments);
    // The same start on a desktop of that size (the primary screen's room
    // for windows, in device-independent pixels).
    void FormShow(const QStringList &arguments, const QSize &desktop);
    // How the command file of the start ended: 0 when its report holds no
    // error (and when the start ran none), else 1. The program ends with it.
    int CommandFileStatus() const { return m_commandFileStatus; }

    // ---- document pages ----------------------------------------------------
    QWidget *HostWindow() override { return this; }
    TDocumentWindow *CreatePage(TPage Page, bool Undocked) override;
    TDocumentPage *FindForm(TPage FormType) const override { return m_pages.FindForm(FormType); }
    std::vector<TDocumentPage *> FindAllForms(TPage FormType) const override { return m_pages.FindAllForms(FormType); }
    // The page of the active window (a floating page, or the active tab);
    // FormType is its kind. Null when none.
    TDocumentPage *FindActiveForm(TPage *FormType = nullptr) const override;
    void ShowForm(TDocumentPage &page) override;
    // The tab's "Show in a Separate Window": the page leaves its tab for a
    // window of its own.
    void FloatPage(TDocumentWindow *window);
    void CloseAll(TPage Page, bool Query) override { m_pages.CloseAll(Page, Query); }
    void CloseEmptyEditor() override { m_pages.CloseEmptyEditor(); }
    // The page's own close: its tab or its window goes, and the page with it
    // (once it is filled, when a file is still loading into it).
    void RemoveEditor(TDocumentPage &editor) override { RemovePage(editor); }
    void RemoveLogView(TDocumentPage &logView) override { RemovePage(logView); }
    QStringList GetDataNames(TQDData TableType) const { return ::GetDataNames(m_pages, TableType); }
    QStringList GetGroupNames(TQDData TableType) const { return ::GetGroupNames(m_pages, TableType); }
    // A new data editor with the empty tables of the open (or remembered) design.
    void CreateNewDataFile_Execute() override;
    // Adds to the editor's data the tables and entries the open design needs.
    void UpdateTemplate(TDataEditorPage &editor) override;
    const TPageRegistry &Pages() const override { return m_pages; }
    TDocumentWindow *WindowOf(const TDocumentPage &page) const;

    // ---- opening files -----------------------------------------------------
    TQD8FileType OpenAnyFile(const QString &fn) override;
    bool OpenDesignFile(const QString &fn);
    TDataEditorPage *OpenLogDataFile(const QString &fn, bool IsDat7);
    // A new data editor page filled by load; when load fails the new page
    // goes again and every page open before stays as it was. On success, with
    // replaceEmpty, an untouched untitled editor is closed. The page, or null.
    TDataEditorPage *OpenInNewEditor(const std::function<bool(TDataEditorPage &editor)> &load,
                                     bool replaceEmpty = true) override;
    // A new data editor page on a borehole of the project database.
    TDataEditorPage *OpenBorehole(const QString &BhName);
    void OpenCompiledLog(const QString &fn);
    void OpenLogBatchFile(const QString &fn);
    // Files handed over by a second start or the desktop: the window comes to
    // the front and each file opens by its kind. Documents only: a batch file
    // is loaded and never run. A project folder handed over among them
    // becomes the project folder.
    void OpenHandedFiles(const QStringList &paths);
    // What arrives at handOff from now on goes to OpenHandedFiles.
    void ReceiveHandOffs(TDocumentHandOff &handOff);
    // Files dropped on the window (local files of a text/uri-list): each opens
    // by its kind and sets LastDroppedFileType. Documents only, as above.
    void OpenDroppedFiles(const QList<QUrl> &urls);
    // A file a download has finished.
    void FileDownloaded(const QString &path);

    // ---- options and the update check -------------------------------------
    void SystemFilesMnuClick();
    void SystemSettingsMnuClick();
    // The library editors; each may change which library file the settings
    // name, so the tree's library entries are refreshed afterwards.
    void KeywordMnuClick();
    void PatternMnuClick();
    void IntSymMnuClick();
    void RefreshSystemFileNodes();
    TUrlGrabber &GetGrabber();
    // Silent at start-up: only a newer version is shown.
    void CheckForUpdates(bool silent);
    void CheckForUpdatesMnuClick();
    void Download_Quendal_Help(const QString &HelpFolder);

    // ---- project tree ------------------------------------------------------
    QString ProjectFolder() const { return m_projectFolder; }
    // An existing folder is taken; anything else ("Browse...") asks for one.
    void SetProjectFolder(const QString &Value);
    bool MonitorFolder() const { return m_monitorFolder; }
    void SetMonitorFolder(bool Value);
    void UpdateProjectMngr(const QString &Folder) override;
    void OpenTreeItem(QTreeWidgetItem *Item);
    void OpenSelectedFiles();
    // Reads the selected files and asks the log settings here, then compiles
    // each file beside the window, one after the other, and returns before
    // they are compiled; SelectedCompiled tells the run's end.
    void CompileAllSelected();
    TDirMon *FolderWatcher() const;

    // ---- closing -----------------------------------------------------------
    // Asks every page, whatever its kind; the first refusal gives false.
    bool QueryClosePages();
    // The orderly close of a termination request: nothing is asked and
    // nothing saved, the window state is remembered and the pages closed.
    void CloseUnasked();
    // Documents handed over that this program did not open because it was
    // closing (they came while its pages were asked, or after): the start
    // opens them in a new program once this one has ended.
    const QStringList &LeftForTheNextStart() const { return m_leftForNextStart; }

    // ---- the controls ------------------------------------------------------
    TProjectTree *ProjectTree() const override { return m_tree; }
    QTabWidget *MainPc() const { return m_mainPc; }
    QComboBox *ProjFolderCmb() const { return m_folderBox; }
    QSplitter *Splitter() const { return m_splitter; }
    TStatusLine *StatusLine() const { return m_statusLine; }
    QMenu *ProjectMenu() const { return m_projectMenu; }
    QMenu *OptionsMenu() const { return m_optionsMenu; }
    QMenu *WindowsMenu() const { return m_windowsMenu; }
    QMenu *HelpMenu() const { return m_helpMenu; }
    QMenu *TreePopup() const { return m_treePopup; }
    // Fills the Windows menu's list of pages (as when it opens).
    void WindowsPopupMenuPopup();
    // Enables the tree popup's entries for the selection (as when it opens).
    void ProjMngrPopupPopup();

signals:
    void SelectedCompiled();

protected:
    void closeEvent(QCloseEvent *event) override;
    // A floating page's window asks its page before it closes, and hands on
    // the keys none of its controls took.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The hot keys: a key no control and no shortcut of the focused page took.
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Remembers the state the window was shown in, for its return from the task bar.
    void changeEvent(QEvent *event) override;

private:
    void BuildToolBar();
    void BuildTreePopup();
    void SetFormCaption();
    // The remembered bounds, or at a first start the default ones grown so
    // that a design page keeps its room (FirstStartBounds); then the state.
    void RestoreBounds(const QSize &desktop);
    // Without a remembered width the tree starts wide enough for its names.
    void FitTreeWidth();
    void StoreWindowState();
    void CloseAllPagesUnasked();
    // Runs the active page's command of the key; false when it has none.
    bool RunHotKey(const QKeyEvent &event);
    void DockPage(TDocumentWindow *window);
    void RemovePage(TDocumentPage &page);
    void DestroyPage(TDocumentPage &page);
    void ActivateLastPage();
    void MovePage(int from, int to);
    void StartPages();
    void RunCommandLineBatch(const QString &path);
    // Every file of the start, by its kind (OpenStartFile for the first).
    void OpenStartFiles(const QStringList &files);
    void OpenStartFile(const QString &argument);
    void StartEmbedding();
    TFileOpeners Openers();
    void ReportUnopened(const QString &path);
    void ProjFolderCmbDropDown();
    void ProjFolderCmbCloseUp();
    void FileChanged(const QString &name);
    void FileRenamed(const QString &from, const QString &to);
    void ExtractDownloadedZip(const QString &archive, const QString &target);
    void StartFolderWatcher();
    void StopFolderWatcher();
    // A selected data file or borehole, read before the log settings are
    // asked, with the depth range its log runs over.
    struct TSelectedData {
        QString Name;
        std::unique_ptr<TQDDataModule> Data;
        TDepthRange Depths;
    };
    // Reads the data of every selected entry that can be compiled; one that
    // cannot be read is told and left out.
    std::vector<TSelectedData> LoadSelectedData();
    std::unique_ptr<TQDDataModule> LoadSelected(const QString &Source, TCompileSource Kind);
    // A run of Compile Selected: what it took on the window's thread (the
    // files' data, a copy of the design, the date filter), which the
    // compile of the file being done reads beside the window.
    struct TSelectedRun;
    std::shared_ptr<TSelectedRun> m_selectedRun;
    // Settles, on the window's thread, what may ask the user for the next
    // file (the design that finds its data, its depths, the settings' values)
    // and gives its compile; nothing when no file is left.
    std::optional<TJobChain::TStep> CompileNextSelected();
    // Back on the window's thread: the file's log into a viewer page, in the
    // place of the one the command showed for it last.
    void SelectedFileCompiled(bool done, const QString &failure);
    void EndSelectedRun(bool cancelled);

    TPageRegistry m_pages;
    // Handed-over, dropped and downloaded files open through it, one after another.
    TOpenQueue m_openQueue;
    // The log view Compile Selected showed last for each data file or
    // borehole, by the page's identity: a view made after it closed may take
    // its address, never its identity.
    std::map<QString, TPageId> m_lastSelectedViews;
    TProjectTree *m_tree = nullptr;
    QTabWidget *m_mainPc = nullptr;
    QSplitter *m_splitter = nullptr;
    QComboBox *m_folderBox = nullptr;
    TStatusLine *m_statusLine = nullptr;
    QMenu *m_projectMenu = nullptr;
    QMenu *m_optionsMenu = nullptr;
    QMenu *m_windowsMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QMenu *m_treePopup = nullptr;
    QAction *m_lastWindowMnu = nullptr;
    QAction *m_openSelected = nullptr;
    QAction *m_compileSelected = nullptr;
    std::unique_ptr<TDirMon> m_dirMon;
    QString m_projectFolder;
    bool m_monitorFolder = true;
    bool m_busy = false;  // a long command runs: no other command starts
    int m_commandFileStatus = 0;
    Qt::WindowStates m_shownState = Qt::WindowNoState;  // maximized or full screen, before a minimize
    bool m_closing = false;
    bool m_closed = false;  // the close was accepted: nothing opens here any more
    QStringList m_leftForNextStart;
    void KeepForTheNextStart(const QStringList &paths);
    void ShowOptions(int tab);
    std::unique_ptr<TUrlGrabber> m_grabber;  // made on first use
};
