/*
 * Holds the documents of the program as pages, docked as tabs or floating as windows of their own,
 * beside a tree of the project folder. Files from the command line, a drop, a download or another
 * start pass through m_openQueue to OpenAnyFile, which picks an opener by kind; the tree calls
 * OpenAnyFile directly. New pages come from CreatePage and are listed in m_pages, the registry
 * that decides whether a page pointer still counts and through which pages are closed. Compiling
 * the selected data runs as a chain of jobs over a shared TSelectedRun, with m_busy blocking the
 * tree and the hot keys meanwhile. FormShow starts the window, and closeEvent stores its state
 * before the pages go.
 */
#include "mainwindow/ui/Qd8MainFrm.h"

#include "platform/ui/ScreenFit.h"

#include "shell/FilePage.h"
#include "compile/BatchRun.h"
#include "compile/CompileHeaderItems.h"
#include "compile/SharedStateForWorkers.h"
#include "log/QDBaseList.h"
#include "compile/Btc8Batch.h"
#include "compile/CompileAll.h"
#include "compile/DataCompile.h"
#include "compile/DesignDataCheck.h"
#include "compile/LogReceiver.h"
#include "compile/LogSettingValues.h"
#include "compile/ui/BatchDlg.h"
#include "compile/ui/LogSettingFrm.h"
#include "resources/ui/Keydlg.h"
#include "resources/ui/PatPicker.h"
#include "resources/ui/SymFrm.h"
#include "data/DataLoader.h"
#include "data/QD7Import.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "editor/DataSource.h"
#include "editor/DataTemplate.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/DirMon.h"
#include "platform/DocumentHandOff.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/ProjectDatabaseReach.h"
#include "projectdb/TransferOptions.h"
#include "shell/DateFilter.h"
#include "shell/StatusJob.h"
#include "shell/StatusRuns.h"
#include "shell/DownloadedFile.h"
#include "shell/HelpTopic.h"
#include "shell/HotKeys.h"
#include "shell/CheckForUpdate.h"
#include "shell/OptionsSettings.h"
#include "shell/UpdateCheck.h"
#include "shell/ProjectFiles.h"
#include "shell/QdDna.h"
#include "shell/StartDispatch.h"
#include "data/TemplateUpdate.h"
#include "shell/WindowPlacement.h"
#include "shell/ZardozFrm.h"
#include "shell/ZipExtract.h"
#include "shell/ui/DocumentWindow.h"
#include "shell/ui/FlashForm.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/OptionsDlg.h"
#include "shell/ui/PageFactory.h"
#include "shell/ui/ProgInfo.h"
#include "mainwindow/ui/DataEditorCommands.h"
#include "mainwindow/ui/ProjectTree.h"
#include "shell/ui/Quendal_Icons.h"
#include "shell/ui/ShellIcons.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/StatusRunsPanel.h"
#include "shell/ui/UpdateDialogs.h"

#include <QPointer>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace {

// The last entry of the folder box. It names no folder, so SetProjectFolder finds no directory
// behind it and opens the folder dialog.
const QString kBrowseItem = QStringLiteral("Browse...");
const QString kTreeSection = QStringLiteral("PROJECT_MANAGER");
const QString kMonitorKey = QStringLiteral("MONITOR_FOLDER");
const QString kTreeWidthKey = QStringLiteral("TREE_WIDTH");
constexpr int kDefaultTreeWidth = 192;
// Where the settings keep the window's bounds; at a first start they hold none.
const QString kBoundsSection = QStringLiteral("SYS");
// The presence of this key tells RestoreBounds that the bounds come from an earlier run;
// StoreWindowState writes it explicitly for that reason.
const QString kBoundsBottomKey = QStringLiteral("MAIN_FRM_BOTTOM");
// The least size of the window at a first start: beside the project tree as
// wide as its names, a design page keeps its least width, and below the
// window's bars 300 pixels for its body and its other sections their least
// heights.
constexpr QSize kLeastFirstStartSize(1100, 660);

QString NameOnly(const QString &path)
{
    return QFileInfo(path).fileName();
}

// Why a file given to the window did not open. A file of a kind the data
// editor imports is no document of its own: the message names the import
// that reads it, rather than calling it missing or of the wrong type.
QString UnopenedFileText(const QString &path)
{
    struct TImportKind {
        const char *Extension;
        const char *Import;
    };
    static constexpr TImportKind kImports[] = {
        {".las", "LAS"}, {".ags", "AGS"}, {".dbf", "DBF"}, {".xls", "Excel"}, {".xlsx", "Excel"}};
    // Just a file that exists gets the hint about importing. A missing .las file falls through to
    // the general message, since advice to import it would mislead.
    if (QFileInfo(path).isFile())
        for (const TImportKind &kind : kImports)
            if (SameFileExt(path, QLatin1String(kind.Extension)))
                return QStringLiteral("The file [%1] is not opened but imported into a data file: in a data editor, "
                                      "choose File > Import > %2 ...")
                    .arg(NameOnly(path), QLatin1String(kind.Import));
    return QStringLiteral("The file [%1] cannot be found or is of the wrong type.").arg(NameOnly(path));
}

// Runs a user command; an exception becomes an error notice, as every
// command of the window ends.
template <class Command>
void Guarded(Command command)
{
    // What follows the throwing statement in the command is skipped, so callers that need the
    // outcome set a flag or a result at the command's end and read it afterwards. Exceptions not
    // derived from std::exception pass through.
    try {
        command();
    } catch (const std::exception &e) {
        ZardozError(QString::fromUtf8(e.what()), 0);
    }
}

}  // namespace

// Gives a reference into state shared through the application context: OpenDroppedFiles writes
// through it and StartEmbedding reads it.
TQD8FileType &LastDroppedFileType()
{
    return AppContext::instance().service<TDropState>().LastDroppedFileType;
}

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TQd8MainFrm::TQd8MainFrm(QWidget *parent) : QMainWindow(parent)
{
    // The pages and dialogs below reach the wizards, the compiler and the
    // project database, which stand above them, through what is installed here.
    InstallDataEditorCommands();
    InstallProjectDatabaseReach();
    setObjectName(QStringLiteral("Qd8MainFrm"));
    setWindowTitle(QStringLiteral("Quendal 8 - ") + DNA().RevisionStr());
    setWindowIcon(QuendalIcon(TQuendalIcon::Program));
    setAcceptDrops(true);
    // A provisional size, also used to divide the splitter below. RestoreBounds replaces it before
    // the window is shown, unless the fitted bounds come out empty.
    resize(743, 566);

    m_tree = new TProjectTree;
    m_tree->setObjectName(QStringLiteral("ProjectTree"));
    m_mainPc = new QTabWidget;
    m_mainPc->setObjectName(QStringLiteral("MainPc"));
    m_mainPc->setTabsClosable(true);
    m_mainPc->setMovable(true);
    m_mainPc->setDocumentMode(true);
    m_mainPc->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(QStringLiteral("ElSplitter1"));
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_mainPc);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setChildrenCollapsible(false);
    // Without a stored width the tree starts at 192 and the pages get 743 - 192 = 551.
    // FitTreeWidth corrects this once the tree knows its names.
    const int treeWidth = DNA().IniFile().ReadInteger(kTreeSection, kTreeWidthKey, kDefaultTreeWidth);
    m_splitter->setSizes({treeWidth, std::max(width() - treeWidth, 200)});
    setCentralWidget(m_splitter);

    m_statusLine = new TStatusLine(ZardozGlobal(), this);
    statusBar()->addWidget(m_statusLine, 1);
    statusBar()->addWidget(new TStatusRunsPanel(this), 1);

    BuildToolBar();
    BuildTreePopup();
    // Help > Contents, F1 and every window's Help show local help pages in the
    // program's own help window.
    InstallHelpWindow();

    connect(m_mainPc, &QTabWidget::tabCloseRequested, this, [this](int index) {
        auto *window = qobject_cast<TDocumentWindow *>(m_mainPc->widget(index));
        if (!window) {
            m_mainPc->removeTab(index);
            return;
        }
        // RemovePage itself does not ask, so the page is asked here first and a refusal leaves the
        // tab as it is.
        if (window->Document().CloseQuery())
            RemovePage(window->Document());
    });
    connect(m_mainPc->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A click beside the tabs gives index -1, for which there is no widget; the cast then
        // yields null and no menu appears.
        const int index = m_mainPc->tabBar()->tabAt(pos);
        auto *window = qobject_cast<TDocumentWindow *>(m_mainPc->widget(index));
        if (!window)
            return;
        QMenu menu;
        menu.addAction(QStringLiteral("Show in a Separate Window"), this, [this, window] { FloatPage(window); });
        menu.exec(m_mainPc->tabBar()->mapToGlobal(pos));
    });
    connect(m_tree, &TProjectTree::EntryChosen, this, [this](QTreeWidgetItem *item) {
        // Headings also send this signal and are dropped by their flags. While a selected compile
        // runs, nothing opens from here.
        if (!m_busy && item && (item->flags() & Qt::ItemIsSelectable))
            OpenTreeItem(item);
    });

    // The tree: its layout, sections and library nodes from the settings.
    m_tree->ReadExpandedStates(DNA());
    m_tree->RefreshSystemFileNodes(DNA());
    // The wish alone is read here. The watcher starts in SetProjectFolder, when there is a folder
    // to watch.
    m_monitorFolder = DNA().IniFile().ReadBool(kTreeSection, kMonitorKey, true);

    // m_pages.Close ends in DestroyPage through this function, so the registry can choose the
    // moment and the window does the work.
    m_pages.SetCloser([this](TDocumentPage &page) { DestroyPage(page); });
    // The compiler hands its logs to new viewer pages of this window.
    AppContext::instance().install(
        std::make_unique<TLogViewPages>(TLogViewPages{[this](bool undocked) -> TLogReceiver * {
            // Gives null when no window could be made or its page is no log viewer; the receivers
            // of the logs have to test for it.
            TDocumentWindow *window = CreatePage(pLogview, undocked);
            return window ? dynamic_cast<TLogViewerPage *>(&window->Document()) : nullptr;
        }}));
}

TQd8MainFrm::~TQd8MainFrm()
{
    StopFolderWatcher();
    // The service belongs to the application context, while its function captures this window.
    // Emptied here, it can no longer call into a window that is gone; SelectedFileCompiled tests
    // for the empty function.
    if (AppContext::instance().has<TLogViewPages>())
        AppContext::instance().service<TLogViewPages>().CreatePage = nullptr;
    // The pages go first, while the registry they are listed in still exists.
    const std::vector<TDocumentPage *> pages = m_pages.Pages();
    // The loop runs over its own copy of the list, because Remove changes the registry.
    for (TDocumentPage *page : pages) {
        TDocumentWindow *window = WindowOf(*page);
        m_pages.Remove(*page);
        delete window;
    }
}

void TQd8MainFrm::BuildToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Project"));
    bar->setObjectName(QStringLiteral("ProjMngrTb"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // A tool button does not take ownership of the menu it is given, so the menu is made as a
    // child of the button and goes with it.
    auto addMenuButton = [&](const QString &caption, const char *name) {
        auto *button = new QToolButton(bar);
        button->setText(caption);
        button->setObjectName(QString::fromLatin1(name));
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(caption, button);
        button->setMenu(menu);
        bar->addWidget(button);
        return menu;
    };

    m_projectMenu = addMenuButton(QStringLiteral("Project"), "ProjectBtn");
    m_projectMenu->addAction(QStringLiteral("Browse For Project"), this,
                             [this] { SetProjectFolder(QStringLiteral("Browse")); });

    m_folderBox = new QComboBox(bar);
    m_folderBox->setObjectName(QStringLiteral("ProjFolderCmb"));
    m_folderBox->setMinimumContentsLength(40);
    m_folderBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_folderBox->setToolTip(QStringLiteral("The project folder"));
    m_folderBox->addItem(kBrowseItem);
    bar->addWidget(m_folderBox);
    // The activated signal comes from a choice by the user and not from changes made in code, so
    // refilling the box does not set the folder again.
    connect(m_folderBox, &QComboBox::activated, this, [this] { ProjFolderCmbCloseUp(); });

    m_optionsMenu = addMenuButton(QStringLiteral("Options"), "OptionsBtn");
    m_optionsMenu->addAction(QStringLiteral("Keyword Editor ..."), this, [this] { KeywordMnuClick(); });
    m_optionsMenu->addAction(QStringLiteral("Pattern Editor ..."), this, [this] { PatternMnuClick(); });
    m_optionsMenu->addAction(QStringLiteral("Symbol Editor ..."), this, [this] { IntSymMnuClick(); });
    m_optionsMenu->addSeparator();
    m_optionsMenu->addAction(QStringLiteral("System Files ..."), this, [this] { SystemFilesMnuClick(); });
    m_optionsMenu->addAction(QStringLiteral("System Settings ..."), this, [this] { SystemSettingsMnuClick(); });

    m_windowsMenu = addMenuButton(QStringLiteral("Windows"), "WindowsBtn");
    QMenu *editor = m_windowsMenu->addMenu(PageKindIcon(pEditor), QStringLiteral("Editor"));
    editor->addAction(QStringLiteral("New Empty Editor"), this, [this] { CreatePage(pEditor, false); });
    editor->addAction(QStringLiteral("New from a Template ..."), this, [this] {
        // The template command belongs to the editor page, so an editor already listed is used and
        // a new one is made when there is none.
        TDocumentPage *first = FindForm(pEditor);
        if (!first) {
            TDocumentWindow *window = CreatePage(pEditor, false);
            first = window ? &window->Document() : nullptr;
        }
        if (first)
            first->ExecuteCommand(QStringLiteral("cmdTemplateOpen"));
    });
    editor->addAction(QStringLiteral("New From the Log Design"), this, [this] { CreateNewDataFile_Execute(); });
    editor->addAction(QStringLiteral("Close All Editors with Save"), this, [this] { CloseAll(pEditor, true); });
    editor->addAction(QStringLiteral("Close All Editors"), this, [this] { CloseAll(pEditor, false); });
    QMenu *logView = m_windowsMenu->addMenu(PageKindIcon(pLogview), QStringLiteral("LogView"));
    logView->addAction(QStringLiteral("New LogView"), this, [this] { CreatePage(pLogview, false); });
    logView->addAction(QStringLiteral("New Stand Alone LogView Window"), this, [this] { CreatePage(pLogview, true); });
    logView->addAction(QStringLiteral("Close All LogViews with Save"), this, [this] { CloseAll(pLogview, true); });
    logView->addAction(QStringLiteral("Close All LogViews"), this, [this] { CloseAll(pLogview, false); });
    // Marks the end of the fixed entries. WindowsPopupMenuPopup deletes whatever stands behind it,
    // so fixed entries have to be added above this line.
    m_lastWindowMnu = m_windowsMenu->addSeparator();
    connect(m_windowsMenu, &QMenu::aboutToShow, this, [this] { WindowsPopupMenuPopup(); });

    m_helpMenu = addMenuButton(QStringLiteral("Help"), "HelpBtn");
    QAction *contents =
        m_helpMenu->addAction(QStringLiteral("Contents"), this, [] { ShowHelpTopic(QStringLiteral("index")); });
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    // With the application as its context, F1 also works while a floating page is the active
    // window.
    contents->setShortcutContext(Qt::ApplicationShortcut);
    addAction(contents);
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(QStringLiteral("Check For Updates"), this, [this] { CheckForUpdatesMnuClick(); });
    // The revision list is a page of the offline help: no address is used
    // unless the user gives one.
    m_helpMenu->addAction(QStringLiteral("Revision List"), this, [] { ShowHelpTopic(QStringLiteral("revisions")); });
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(QStringLiteral("About Quendal 8"), this, [] { ShowAbout(); });
}

void TQd8MainFrm::BuildTreePopup()
{
    m_treePopup = new QMenu(this);
    m_openSelected =
        m_treePopup->addAction(QStringLiteral("Open Selected Files"), this, [this] { OpenSelectedFiles(); });
    m_compileSelected =
        m_treePopup->addAction(QStringLiteral("Compile Selected Data Files"), this, [this] { CompileAllSelected(); });
    m_treePopup->addAction(QStringLiteral("Refresh"), this, [this] { UpdateProjectMngr(m_projectFolder); });
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Scroll areas report this position in the coordinates of their viewport, so the viewport maps
    // it to the screen. The entries are enabled or disabled before the menu opens, as the
    // selection may have changed since the last time.
    connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        ProjMngrPopupPopup();
        m_treePopup->exec(m_tree->viewport()->mapToGlobal(pos));
    });
}

void TQd8MainFrm::SetFormCaption()
{
    // Joined with dashes, the title reads "Quendal 8 - 64 bit - " and the revision; it replaces
    // the shorter one from the constructor.
    setWindowTitle(QStringList{QStringLiteral("Quendal 8"), QStringLiteral("64 bit"), DNA().RevisionStr()}.join(
        QStringLiteral(" - ")));
}

// ---------------------------------------------------------------------------
// The start
// ---------------------------------------------------------------------------

void TQd8MainFrm::FormShow(const QStringList &arguments)
{
    // Stands in when no primary screen is reported. The size is handed on as an argument, so the
    // other FormShow does not depend on a real screen.
    QSize desktop(1920, 1080);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->availableGeometry().size();
    FormShow(arguments, desktop);
}

void TQd8MainFrm::FormShow(const QStringList &arguments, const QSize &desktop)
{
    SetFormCaption();
    // Silent: only a newer version is shown, and only while the user keeps
    // the check on; without an update site nothing is asked.
    CheckForUpdates(true);
    // Also fills the tree and starts the folder watcher. If the stored folder no longer exists,
    // the folder dialog opens here, before the window is visible.
    SetProjectFolder(DNA().ProjectFolder);
    // The window takes its size before the tree and the pages are laid out
    // in it: they share out that size.
    RestoreBounds(desktop);
    show();
    // Shown, the tree knows which names it shows.
    FitTreeWidth();

    // The window is already visible at this point, so what the start opens or reports appears over
    // it. A command file is run first and the usual pages follow.
    const TStartAction action = StartActionFor(arguments);
    switch (action.Kind) {
    case TStartActionKind::StartPages:
        StartPages();
        break;
    case TStartActionKind::CommandFile:
        RunCommandLineBatch(action.Path);
        StartPages();
        break;
    case TStartActionKind::Embedding:
        StartEmbedding();
        break;
    case TStartActionKind::OpenFile:
        OpenStartFiles(action.Files);
        break;
    }
}

void TQd8MainFrm::RestoreBounds(const QSize &desktop)
{
    const TRect &bounds = DNA().MainBounds;
    // The settings hold edges, while QRect takes a position and a size, hence Width() and
    // Height().
    const QRect stored(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    // Bounds the user left stay theirs. The default ones are a share of the
    // screen, which on a small or scaled screen leaves a design page too
    // little room.
    const bool remembered = DNA().IniFile().ValueExists(kBoundsSection, kBoundsBottomKey);
    const QRect fitted =
        remembered ? FitMainBounds(stored, desktop) : FirstStartBounds(stored, kLeastFirstStartSize, desktop);
    if (fitted.width() > 0 && fitted.height() > 0)
        setGeometry(fitted);
    // The state is set after the geometry, so that leaving the maximized state returns the window
    // to the bounds restored above.
    if (DNA().WinState == wsMaximized)
        setWindowState(Qt::WindowMaximized);
    else if (DNA().WinState == wsMinimized)
        setWindowState(Qt::WindowMinimized);
}

void TQd8MainFrm::FitTreeWidth()
{
    // A width the user gave the tree stays.
    if (DNA().IniFile().ValueExists(kTreeSection, kTreeWidthKey))
        return;
    // Else the tree shows its names whole, within half the window.
    const int names = m_tree->NamesWidth() + 2 * m_tree->frameWidth() + m_tree->verticalScrollBar()->sizeHint().width();
    const int total = width();
    // In a window 1100 wide, names needing 300 get 300 and names needing 700 are held at 550. The
    // inner max keeps the upper limit from falling below 192 in a narrow window, where clamp would
    // be undefined: at a width of 300, half would be 150.
    const int tree = std::clamp(names, kDefaultTreeWidth, std::max(kDefaultTreeWidth, total / 2));
    m_splitter->setSizes({tree, std::max(total - tree, 200)});
}

void TQd8MainFrm::StartPages()
{
    // The designer comes first because CreateNewDataFile_Execute takes the design from an open
    // designer; without one it would read the design file itself.
    CreatePage(pVertDesigner, false);
    CreateNewDataFile_Execute();
    ActivateLastPage();
}

void TQd8MainFrm::RunCommandLineBatch(const QString &path)
{
    // Set to failure in advance, so a missing file or an exception leaves 1 standing. A completed
    // run replaces it with its own result.
    m_commandFileStatus = 1;
    if (!QFileInfo(path).isFile()) {
        ZardozError(QStringLiteral("The batch file [%1] cannot be found.").arg(path), 0);
        return;
    }
    QTextStream err(stderr);
    // A person is at the window: the log is shown as the command file asks.
    Guarded([&] { m_commandFileStatus = RunCommandFile(path, err, QString(), TCommandRun::Shown); });
}

void TQd8MainFrm::StartEmbedding()
{
    // Adds the pages that are missing beside the document received, depending on its kind, so that
    // the design stands first.
    switch (LastDroppedFileType()) {
    case ftDat8:
        CreatePage(pVertDesigner, false);
        // The data page is on tab 0 and the new designer on tab 1; the move swaps them, and the
        // last page is then the data again.
        MovePage(1, 0);
        ActivateLastPage();
        break;
    case ftDesign:
        CreateNewDataFile_Execute();
        break;
    case ftLog:
        CreatePage(pVertDesigner, false);
        CreateNewDataFile_Execute();
        // The log starts on tab 0 with designer and editor behind it on 1 and 2. Moved to the end,
        // it gives the order designer, editor, log.
        MovePage(0, m_mainPc->count() - 1);
        ActivateLastPage();
        break;
    default:
        StartPages();
        break;
    }
}

void TQd8MainFrm::OpenStartFiles(const QStringList &files)
{
    // The first file lays out the start's pages; the others open behind it
    // as files handed over do, the user asked first when they are many.
    auto first = std::make_shared<bool>(true);
    // The queue gets a function that owns its flag by shared pointer, so it does not depend on
    // this method still running. With three files, the first goes to OpenStartFile and the other
    // two to OpenAnyFile.
    m_openQueue.Submit(files, [this, first](const QString &path) {
        if (std::exchange(*first, false))
            OpenStartFile(path);
        else if (OpenAnyFile(path) == ftFailed)
            ReportUnopened(path);
    });
    // Too many, and the user opened none of them.
    if (*first)
        StartPages();
}

void TQd8MainFrm::OpenStartFile(const QString &argument)
{
    // The same layouts as in StartEmbedding, except that this method opens the document itself and
    // a failure still leaves the user with the usual start pages.
    switch (OpenAnyFile(argument)) {
    case ftDesign:
        CreateNewDataFile_Execute();
        m_mainPc->setCurrentIndex(0);
        break;
    case ftLog:
        CreatePage(pVertDesigner, false);
        CreateNewDataFile_Execute();
        MovePage(0, m_mainPc->count() - 1);
        m_mainPc->setCurrentIndex(0);
        ActivateLastPage();
        break;
    case ftBTC:
        // The batch dialog has already been shown by the opener, and no pages are laid out after
        // it.
        return;
    case ftFailed:
        ZardozError(UnopenedFileText(argument), 0);
        StartPages();
        return;
    case ftDat8:
    case ftDat7:
    case ftDatTemplate:
        CreatePage(pVertDesigner, false);
        MovePage(1, 0);
        ActivateLastPage();
        break;
    }
}

void TQd8MainFrm::MovePage(int from, int to)
{
    // Callers name tabs by the position they expect. If a page could not be made, the index lies
    // outside the tabs and the move is left out. The tab widget moves the page along with its tab.
    if (from >= 0 && to >= 0 && from < m_mainPc->count() && to < m_mainPc->count())
        m_mainPc->tabBar()->moveTab(from, to);
}

void TQd8MainFrm::ActivateLastPage()
{
    if (m_mainPc->count() > 0)
        m_mainPc->setCurrentIndex(m_mainPc->count() - 1);
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

TDocumentWindow *TQd8MainFrm::WindowOf(const TDocumentPage &page) const
{
    // A document window is itself a document page, so the cast finds the window the page is part
    // of, and null if the page has none. The const_cast is needed because dynamic_cast cannot
    // remove const.
    return dynamic_cast<TDocumentWindow *>(const_cast<TDocumentPage *>(&page));
}

// The one way pages come into this window: made, registered, wired, given its stored bounds, and
// for a designer filled with the remembered design, before it is docked or floated. Returns null
// if no window could be made, which callers have to test.
TDocumentWindow *TQd8MainFrm::CreatePage(TPage Page, bool Undocked)
{
    TDocumentWindow *window = MakePageWindow(Page);
    if (!window)
        return nullptr;
    TDocumentPage *page = &window->Document();
    m_pages.Add(*page);
    connect(window, &QObject::destroyed, this, [this, page] { m_pages.Remove(*page); });
    // A floating page has no tab; its index is -1 and nothing is renamed here.
    connect(window, &TDocumentWindow::CaptionChanged, this, [this, window] {
        const int index = m_mainPc->indexOf(window);
        if (index >= 0)
            m_mainPc->setTabText(index, window->Document().Caption());
    });

    const TRect *bounds = Page == pEditor         ? &DNA().DataEditorBounds
                          : Page == pVertDesigner ? &DNA().VDesignerBounds
                          : Page == pLogview      ? &DNA().LogViewBounds
                                                  : nullptr;
    if (bounds && bounds->Right > 0 && bounds->Bottom > 0)
        window->setGeometry(bounds->Left, bounds->Top, bounds->Right, bounds->Bottom);
    if (Page == pVertDesigner) {
        // A remembered design whose file is gone is forgotten, so the designer is asked to open an
        // empty name and not a missing file.
        if (!QFileInfo(DNA().DesignFile).isFile())
            DNA().DesignFile.clear();
        if (auto *designer = dynamic_cast<TDesignerPage *>(page)) {
            const TPageFill fill(*this, *designer);
            designer->OpenLogDesign(DNA().DesignFile);
        }
    }
    if (Undocked)
        FloatPage(window);
    else
        DockPage(window);
    return window;
}

void TQd8MainFrm::DockPage(TDocumentWindow *window)
{
    const TPage kind = window->Document().PageKind();
    const int index = m_mainPc->addTab(window, PageKindIcon(kind), window->Document().Caption());
    // Design windows stay for the whole run: only editors and viewers have a close button.
    if (kind != pEditor && kind != pLogview) {
        // The style decides on which side of a tab the close button sits, so both sides are
        // cleared.
        m_mainPc->tabBar()->setTabButton(index, QTabBar::RightSide, nullptr);
        m_mainPc->tabBar()->setTabButton(index, QTabBar::LeftSide, nullptr);
    }
    m_mainPc->setCurrentIndex(index);
}

void TQd8MainFrm::FloatPage(TDocumentWindow *window)
{
    // The window opens where its tab was, inside the screen.
    const QPoint where = window->isVisible() ? window->mapToGlobal(QPoint(0, 0)) : pos();
    const int index = m_mainPc->indexOf(window);
    if (index >= 0)
        m_mainPc->removeTab(index);
    // The Qt::Window flag makes it a window of its own that still belongs to the main window. A
    // change of parent hides a widget, so it has to be shown again below.
    window->setParent(this, Qt::Window);
    window->setWindowTitle(window->Document().Caption());
    window->setWindowIcon(PageKindIcon(window->Document().PageKind()));
    // Sends the keys and the close request of the floating window to eventFilter. Installing the
    // same filter once more does not double it.
    window->installEventFilter(this);
    if (window->width() < 200 || window->height() < 150)
        window->resize(640, 480);
    window->move(where);
    KeepInsideAvailableArea(*window);
    window->show();
    // Repeated because the frame and the placement by the window manager are settled only once the
    // window is shown; the first call keeps it from appearing outside the screen.
    KeepInsideAvailableArea(*window);
}

void TQd8MainFrm::RemovePage(TDocumentPage &page)
{
    // Closes without asking: callers that must respect unsaved work run CloseQuery first. A page
    // that is still being filled goes when its filling ends.
    m_pages.Close(page);
}

void TQd8MainFrm::DestroyPage(TDocumentPage &page)
{
    TDocumentWindow *window = WindowOf(page);
    // Leaves the registry at once, although the window lives a little longer, so that
    // FindActiveForm and the menu of windows no longer offer the page.
    m_pages.Remove(page);
    if (!window)
        return;
    const int index = m_mainPc->indexOf(window);
    if (index >= 0)
        m_mainPc->removeTab(index);
    window->hide();
    // Deleted later and not here, because the close may come from the window's own event, as in
    // eventFilter, which still has to return through it.
    window->deleteLater();
}

TDocumentPage *TQd8MainFrm::FindActiveForm(TPage *FormType) const
{
    TDocumentPage *page = nullptr;
    // An active floating window counts before the current tab. With a docked page the active
    // window is the main window, the cast fails and the tab decides.
    if (auto *floating = qobject_cast<TDocumentWindow *>(QApplication::activeWindow()))
        page = &floating->Document();
    else if (auto *docked = qobject_cast<TDocumentWindow *>(m_mainPc->currentWidget()))
        page = &docked->Document();
    // A window can still be active after its page has left the registry, waiting for its deletion;
    // such a page counts as none.
    if (page && !m_pages.Contains(page))
        page = nullptr;
    // Written just when a page is found, so the caller's variable otherwise keeps the value it
    // had.
    if (page && FormType)
        *FormType = page->PageKind();
    return page;
}

void TQd8MainFrm::ShowForm(TDocumentPage &page)
{
    TDocumentWindow *window = WindowOf(page);
    if (!window)
        return;
    // A docked page is shown by choosing its tab. A page without a tab floats, and is restored if
    // minimized and brought to the front.
    const int index = m_mainPc->indexOf(window);
    if (index >= 0) {
        m_mainPc->setCurrentIndex(index);
        return;
    }
    if (window->isMinimized())
        window->showNormal();
    FlashForm(window);
    window->raise();
    window->activateWindow();
}

bool TQd8MainFrm::RunHotKey(const QKeyEvent &event)
{
    // The pages own the keys of their menus as shortcuts of their own: a key
    // arrives here only when the focus is outside the page (the project tree,
    // the tabs) or the page's command cannot run now. Being a shortcut of the
    // main window too would make every such key ambiguous, and do nothing.
    TPage kind = pEditor;
    TDocumentPage *page = FindActiveForm(&kind);
    if (!page)
        return false;
    // The keypad flag is taken out so that a key on the number pad matches the same key on the
    // main keyboard, such as Ctrl with plus.
    const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    const QString command = HotKeyCommand(pressed, kind);
    if (command.isEmpty())
        return false;
    // A new editor needs the window, as pages do not make pages; other commands go to the active
    // page.
    if (command == kNewEditorCommand)
        CreatePage(pEditor, false);
    else
        page->ExecuteCommand(command);
    // The key counts as used once a command is found for it, whatever the page then makes of the
    // command.
    return true;
}

void TQd8MainFrm::keyPressEvent(QKeyEvent *event)
{
    if (!m_busy && RunHotKey(*event))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

void TQd8MainFrm::WindowsPopupMenuPopup()
{
    const QList<QAction *> actions = m_windowsMenu->actions();
    const qsizetype last = actions.indexOf(m_lastWindowMnu);
    // Entries from the last opening are removed and the list is built again. The loop reads a copy
    // of the actions, so removing one does not shift the rest.
    for (qsizetype i = last + 1; i < actions.size(); ++i) {
        m_windowsMenu->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    const QStringList captions = m_pages.WindowMenuCaptions();
    // Captions and pages are parallel lists: entry i of one belongs to entry i of the other, so
    // both are taken from the registry together.
    const std::vector<TDocumentPage *> pages = m_pages.WindowMenuPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        TDocumentPage *page = pages[i];
        QAction *action = m_windowsMenu->addAction(PageKindIcon(page->PageKind()), captions[qsizetype(i)]);
        // The entry keeps a bare pointer, and the page may have closed since the menu was built;
        // the registry is asked before the pointer is used.
        connect(action, &QAction::triggered, this, [this, page] {
            if (m_pages.Contains(page))
                ShowForm(*page);
        });
    }
}

void TQd8MainFrm::CreateNewDataFile_Execute()
{
    CloseEmptyEditor();
    std::unique_ptr<TldBaseList> loaded;
    const TldBaseList *design = nullptr;
    // An open designer gives its design as it stands in memory, unsaved changes included.
    // Otherwise the remembered design file is read into a list that lives for this call.
    if (auto *designer = dynamic_cast<TDesignerPage *>(FindForm(pVertDesigner))) {
        design = &designer->DesignList();
    } else {
        loaded = std::make_unique<TldBaseList>(true);
        bool ok = false;
        try {
            ok = QFileInfo(DNA().DesignFile).isFile() && loaded->LoadFromXMLFile(DNA().DesignFile);
            // The page size goes into the settings after a complete load; a file that fails leaves
            // them alone.
            if (ok) {
                DNA().PageWidth = loaded->PageWidth;
                DNA().PageHeight = loaded->PageHeight;
            }
        } catch (const std::exception &) {
            ok = false;
        }
        if (!ok) {
            ZardozError(QStringLiteral("Unable to create new data file. Missing LogDesign [%1].").arg(DNA().DesignFile),
                        0);
            return;
        }
        design = loaded.get();
    }
    Guarded([&] {
        TTmplt tmplt(false);
        tmplt.Process(*design);
        // The new module changes hands from the raw pointer to the unique_ptr, and the pointer is
        // cleared so that one owner remains. The editor takes it over last; if no editor could be
        // made, it is deleted here.
        std::unique_ptr<TQDDataModule> data(tmplt.BigMama);
        tmplt.BigMama = nullptr;
        TDocumentWindow *window = CreatePage(pEditor, false);
        if (auto *editor = window ? dynamic_cast<TDataEditorPage *>(&window->Document()) : nullptr) {
            const TPageFill fill(*this, *editor);
            editor->LoadEditor(std::move(data));
        }
    });
}

void TQd8MainFrm::UpdateTemplate(TDataEditorPage &editor)
{
    // Works from an open designer alone and does not read the design file. The editor is looked up
    // in the registry because it may have closed before this call.
    auto *designer = dynamic_cast<TDesignerPage *>(FindForm(pVertDesigner));
    if (!designer || !m_pages.Contains(&editor))
        return;
    Guarded([&] {
        TTmplt tmplt(true);
        tmplt.Process(designer->DesignList());
        // The editor is told of a change just when the merge reports one, so an update that adds
        // nothing does not count as an edit.
        if (MergeTemplateInto(editor.EditData(), *tmplt.BigMama))
            editor.DataChanged();
    });
}

// ---------------------------------------------------------------------------
// Opening files
// ---------------------------------------------------------------------------

TFileOpeners TQd8MainFrm::Openers()
{
    // Data files and templates share one opener, which tells them apart by name. The openers drop
    // the results of the methods they call, so a load that fails is not passed on through this
    // table.
    TFileOpeners openers;
    openers[ftDesign] = [this](const QString &fn) { OpenDesignFile(fn); };
    openers[ftDat8] = [this](const QString &fn) { OpenLogDataFile(fn, false); };
    openers[ftDat7] = [this](const QString &fn) { OpenLogDataFile(fn, true); };
    openers[ftDatTemplate] = [this](const QString &fn) { OpenLogDataFile(fn, false); };
    openers[ftLog] = [this](const QString &fn) { OpenCompiledLog(fn); };
    openers[ftBTC] = [this](const QString &fn) { OpenLogBatchFile(fn); };
    return openers;
}

TQD8FileType TQd8MainFrm::OpenAnyFile(const QString &fn)
{
    // The batch dialog, too, lets events through while it shows.
    const TOpenQueue::TOpening opening(m_openQueue);
    // A file already open is shown in its page: a second page on it would
    // save over the first one's changes.
    if (TDocumentPage *open = PageOfFile(m_pages, fn); open && QFileInfo(fn).isFile()) {
        ShowForm(*open);
        return FileTypeOfName(fn);
    }
    // Stays ftFailed if an exception ends the opening, so the callers see a file that did not
    // open.
    TQD8FileType kind = ftFailed;
    Guarded([&] { kind = ::OpenAnyFile(fn, Openers()); });
    return kind;
}

bool TQd8MainFrm::OpenDesignFile(const QString &fn)
{
    // The first designer found is used again for the new design. One made here by CreatePage has
    // already tried the remembered design, which this file then replaces.
    auto *designer = dynamic_cast<TDesignerPage *>(FindForm(pVertDesigner));
    if (!designer) {
        TDocumentWindow *window = CreatePage(pVertDesigner, false);
        designer = window ? dynamic_cast<TDesignerPage *>(&window->Document()) : nullptr;
    }
    if (!designer)
        return false;
    ShowForm(*designer);
    const TPageFill fill(*this, *designer);
    return designer->OpenLogDesign(fn);
}

TDataEditorPage *TQd8MainFrm::OpenInNewEditor(const std::function<bool(TDataEditorPage &editor)> &load,
                                              bool replaceEmpty)
{
    // The pages shown before stay as they are until the file has been read.
    const int shownBefore = m_mainPc->currentIndex();
    TDocumentWindow *window = CreatePage(pEditor, false);
    auto *editor = window ? dynamic_cast<TDataEditorPage *>(&window->Document()) : nullptr;
    if (!editor)
        return nullptr;
    bool loaded = false;
    {
        // While this object lives, the page counts as being filled and is not destroyed under the
        // loader. That is why the block ends before the result is acted on: a failed page
        // disappears at its closing brace.
        const TPageFill fill(*this, *editor);
        loaded = load(*editor);
        if (!loaded)
            RemovePage(*editor);  // once its filling ends
    }
    if (!loaded) {
        // CreatePage put the new tab at the end and made it current, so the earlier index still
        // names the same page. It is checked because the number of tabs may have shrunk meanwhile.
        if (shownBefore >= 0 && shownBefore < m_mainPc->count())
            m_mainPc->setCurrentIndex(shownBefore);
        return nullptr;
    }
    // An untitled editor nobody has touched gives way to the file.
    if (replaceEmpty)
        CloseEmptyEditor();
    ShowForm(*editor);
    return editor;
}

TDataEditorPage *TQd8MainFrm::OpenLogDataFile(const QString &fn, bool IsDat7)
{
    return OpenInNewEditor([&](TDataEditorPage &editor) {
        // The second argument tells the editor that the file is a template, judged from its name.
        return IsDat7 ? editor.OpenQD7(fn) : editor.OpenDataFile(fn, FileTypeOfName(fn) == ftDatTemplate);
    });
}

TDataEditorPage *TQd8MainFrm::OpenBorehole(const QString &BhName)
{
    // A borehole open in a page is shown there: a second page on it would
    // write over the first one's saves.
    const QString wanted = TDataSource::Borehole(ExcludeTrailingPathDelimiter(DNA().ProjectFolder), BhName).PanelText();
    // The comparison uses the text TDataSource makes from the project folder and the borehole
    // name, not the caption of the tab.
    for (TDocumentPage *page : FindAllForms(pEditor))
        if (auto *editor = dynamic_cast<TDataEditorPage *>(page); editor && editor->BoreholeHeld() == wanted) {
            ShowForm(*editor);
            return editor;
        }
    return OpenInNewEditor([&](TDataEditorPage &editor) { return editor.OpenBhLog(BhName); });
}

void TQd8MainFrm::OpenCompiledLog(const QString &fn)
{
    TDocumentWindow *window = CreatePage(pLogview, false);
    // Without a viewer, whether no window was made or the page is of another type, the file is
    // quietly not loaded.
    if (auto *viewer = window ? dynamic_cast<TLogViewerPage *>(&window->Document()) : nullptr) {
        const TPageFill fill(*this, *viewer);
        viewer->LoadFromFile(fn);
    }
}

void TQd8MainFrm::OpenLogBatchFile(const QString &fn)
{
    // The dialog shows the entries and runs them on request; a batch never
    // runs unattended from here.
    TBtc8List list;
    if (!list.LoadFromFile(fn))
        return;
    ExecuteBatchCompile(list);
}

void TQd8MainFrm::ReportUnopened(const QString &path)
{
    ZardozWarning(UnopenedFileText(path));
}

void TQd8MainFrm::OpenHandedFiles(const QStringList &paths)
{
    // Closed, the window takes nothing more; the files wait for the next start.
    if (m_closed) {
        KeepForTheNextStart(paths);
        return;
    }
    // Back from the task bar in the state it had: a maximized window stays
    // maximized, also where the window manager reported it as minimized only.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | m_shownState);
    show();
    raise();
    activateWindow();
    // An entry may stand for a project folder or a document. An empty result from
    // ProjectFolderOfEntry means a document, which is opened like any other file.
    m_openQueue.Submit(paths, [this](const QString &path) {
        if (const QString folder = ProjectFolderOfEntry(path); !folder.isEmpty()) {
            // Never the folder chooser: the start named a folder, and one that
            // is not there is told.
            if (QFileInfo(folder).isDir())
                SetProjectFolder(folder);
            else
                ZardozWarning(QStringLiteral("The project folder [%1] cannot be found.").arg(folder));
            return;
        }
        if (OpenAnyFile(path) == ftFailed)
            ReportUnopened(path);
    });
}

void TQd8MainFrm::ReceiveHandOffs(TDocumentHandOff &handOff)
{
    connect(&handOff, &TDocumentHandOff::HandedOver, this, &TQd8MainFrm::OpenHandedFiles);
}

void TQd8MainFrm::changeEvent(QEvent *event)
{
    // Remembers the last state that was not minimized. A maximized window that is minimized keeps
    // the maximized flag here, and OpenHandedFiles puts it back.
    if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized))
        m_shownState = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    QMainWindow::changeEvent(event);
}

void TQd8MainFrm::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // One local file is enough to accept the drag; OpenDroppedFiles leaves out the other
    // addresses.
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void TQd8MainFrm::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (std::none_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); }))
        return;
    // Accepted before the files open, since opening can run a dialog and keep the source of the
    // drag waiting.
    event->acceptProposedAction();
    OpenDroppedFiles(urls);
}

void TQd8MainFrm::OpenDroppedFiles(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            paths << url.toLocalFile();
    m_openQueue.Submit(paths, [this](const QString &path) {
        // After several files the type of the last one opened remains, ftFailed included.
        LastDroppedFileType() = OpenAnyFile(path);
        if (LastDroppedFileType() == ftFailed)
            ReportUnopened(path);
    });
}

void TQd8MainFrm::FileDownloaded(const QString &path)
{
    // Comes before the plan: if the installer hand-off takes the file, it is neither unpacked nor
    // opened as a document.
    if (QFileInfo::exists(path) && HandleInstallerHandOff(GetGrabber(), DNA(), path))
        return;
    const TDownloadPlan plan = PlanDownloadedFile(path, DNA().UsrData);
    switch (plan.Action) {
    case TDownloadAction::Ignore:
        return;
    case TDownloadAction::ExtractZip:
        ExtractDownloadedZip(path, plan.TargetFolder);
        return;
    case TDownloadAction::OpenDocument:
        m_openQueue.Submit({path}, [this](const QString &document) { OpenAnyFile(document); });
        return;
    case TDownloadAction::NameOnly:
        ZardozStatus(QStringLiteral("Downloaded: %1 (not opened: only the program's documents open here).").arg(path));
        return;
    }
}

void TQd8MainFrm::ExtractDownloadedZip(const QString &archive, const QString &target)
{
    // Clears a cancel left from an earlier job, which would stop this one at its first progress
    // call.
    ZardozCancelled() = false;
    ZardozStatus(QStringLiteral("Extracting zip files from:"));
    ZardozStatus(QStringLiteral("  ") + archive);
    const TZipExtractResult result = ExtractZip(archive, target, [](int done, int total) {
        // The call with nothing done yet announces the total. An archive without files would give
        // a range of 0, so the range shown is at least 1. Returning false, after a cancel, asks
        // the extraction to stop.
        if (done == 0)
            ZardozStatusFmt(QStringLiteral("Unzipping %d files"), {total});
        ZardozProgress(done, std::max(total, 1));
        return !ZardozCancelled();
    });
    for (const QString &refused : result.Refused)
        ZardozStatus(QStringLiteral("Refused (outside the target folder): ") + refused);
    if (!result.Ok)
        ZardozWarning(QStringLiteral("Error Extracting files.\r\n") + result.Error);
    ZardozClose();
}

// ---------------------------------------------------------------------------
// Project tree
// ---------------------------------------------------------------------------

void TQd8MainFrm::SetProjectFolder(const QString &Value)
{
    // Any value that is not an existing folder leads to the dialog: "Browse" from the menu,
    // "Browse..." from the box, or a stored folder that is gone. If the user cancels, the old
    // folder stays and the box is set back to it.
    QString folder = Value;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        FolderRequest request;
        request.title = QStringLiteral("Select Project Folder");
        request.folder = DNA().ProjectFolder;
        const FileAnswer answer = uiServices().chooseFolder(request);
        if (!answer.accepted || answer.path.isEmpty()) {
            m_folderBox->setCurrentIndex(m_folderBox->findText(DNA().ProjectFolder));
            return;
        }
        folder = answer.path;
    }
    // One spelling per folder, /a/x/../b/ becoming /a/b, so that the history and the box find it
    // again by text.
    folder = QDir::cleanPath(folder);
    DNA().ProjectFolder = folder;
    m_projectFolder = folder;
    // A running watcher follows to the new folder. Without one it is started if the option is on,
    // which also gives a watcher that failed before another try.
    if (m_dirMon)
        m_dirMon->SetPath(folder);
    else if (m_monitorFolder)
        StartFolderWatcher();
    if (DNA().QdProjHistory)
        DNA().QdProjHistory->AddFile(folder);
    // Needs the new m_projectFolder and the updated history, so it comes after both.
    ProjFolderCmbDropDown();
    m_tree->SetProjectFolder(folder);
    UpdateProjectMngr(folder);
}

void TQd8MainFrm::ProjFolderCmbDropDown()
{
    m_folderBox->blockSignals(true);
    m_folderBox->clear();
    if (DNA().QdProjHistory)
        m_folderBox->addItems(DNA().QdProjHistory->Entries());
    // The current folder may be missing from the history, or there may be no history; it is then
    // put on top, so the search below finds it.
    if (m_folderBox->findText(m_projectFolder) < 0)
        m_folderBox->insertItem(0, m_projectFolder);
    m_folderBox->addItem(kBrowseItem);
    m_folderBox->setCurrentIndex(m_folderBox->findText(m_projectFolder));
    m_folderBox->blockSignals(false);
}

void TQd8MainFrm::ProjFolderCmbCloseUp()
{
    const QString text = m_folderBox->currentText();
    // An empty box asks for nothing, so it goes back to the current folder.
    if (text.isEmpty()) {
        m_folderBox->setCurrentIndex(m_folderBox->findText(m_projectFolder));
        return;
    }
    // "Browse..." is no folder: the folder dialog opens.
    if (text != m_projectFolder)
        SetProjectFolder(text);
    else
        ProjFolderCmbDropDown();
}

void TQd8MainFrm::SetMonitorFolder(bool Value)
{
    if (Value == m_monitorFolder)
        return;
    // The wish is stored even if the watcher cannot start. A value equal to the present one has
    // already returned above, without writing the settings.
    m_monitorFolder = Value;
    if (Value)
        StartFolderWatcher();
    else
        StopFolderWatcher();
    DNA().QdINI->WriteBool(kTreeSection, kMonitorKey, Value);
}

TDirMon *TQd8MainFrm::FolderWatcher() const
{
    // Null while no watcher runs, whether it is switched off or could not be started.
    return m_dirMon.get();
}

void TQd8MainFrm::StartFolderWatcher()
{
    if (m_dirMon || !QFileInfo(m_projectFolder).isDir())
        return;
    auto watcher = std::make_unique<TDirMon>();
    watcher->OnCreated = [this](TDirMon &, const QString &name) { FileChanged(name); };
    watcher->OnDeleted = [this](TDirMon &, const QString &name) { FileChanged(name); };
    watcher->OnRenamed = [this](TDirMon &, const QString &from, const QString &to) { FileRenamed(from, to); };
    // Changes were lost: the whole folder is read again.
    watcher->OnRefresh = [this](TDirMon &) { UpdateProjectMngr(m_projectFolder); };
    watcher->SetPath(m_projectFolder);
    // The watcher is kept after it has started successfully, so a set m_dirMon means a running
    // one. A folder that cannot be watched costs a status line and no error box, and the Refresh
    // command still works.
    try {
        watcher->SetActive(true);
    } catch (const std::exception &e) {
        ZardozStatus(QString::fromUtf8(e.what()));
        return;
    }
    m_dirMon = std::move(watcher);
}

void TQd8MainFrm::StopFolderWatcher()
{
    if (!m_dirMon)
        return;
    // Stopped first, then cut off from the window its functions point to, and destroyed last.
    m_dirMon->SetActive(false);
    m_dirMon->OnCreated = nullptr;
    m_dirMon->OnDeleted = nullptr;
    m_dirMon->OnRenamed = nullptr;
    m_dirMon->OnRefresh = nullptr;
    m_dirMon.reset();
}

void TQd8MainFrm::FileChanged(const QString &name)
{
    // Changes to files of kinds that do not matter to the tree cause no rereading of the folder.
    if (ExtensionTriggersRefresh(name))
        UpdateProjectMngr(m_projectFolder);
}

void TQd8MainFrm::FileRenamed(const QString &from, const QString &to)
{
    // Either name is enough: a file renamed away from a listed kind has to leave the tree, just as
    // one renamed to it has to appear.
    if (ExtensionTriggersRefresh(from) || ExtensionTriggersRefresh(to))
        UpdateProjectMngr(m_projectFolder);
}

void TQd8MainFrm::UpdateProjectMngr(const QString &Folder)
{
    m_tree->UpdateProjectMngr(Folder);
}

void TQd8MainFrm::ProjMngrPopupPopup()
{
    const QList<TTreeEntry> selected = m_tree->SelectedTreeEntries();
    m_openSelected->setEnabled(OpenSelectedEnabled(selected));
    m_compileSelected->setEnabled(CompileSelectedEnabled(selected));
}

void TQd8MainFrm::OpenSelectedFiles()
{
    for (QTreeWidgetItem *item : m_tree->SelectedEntries())
        OpenTreeItem(item);
}

void TQd8MainFrm::OpenTreeItem(QTreeWidgetItem *Item)
{
    if (!Item)
        return;
    // The name is tried as a file of the project folder first, then as a borehole by its parent's
    // caption, and last as one of the library nodes, whose captions carry a prefix.
    const QString path = QDir(m_projectFolder).filePath(Item->text(0));
    if (!Item->text(0).isEmpty() && QFileInfo(path).isFile()) {
        if (OpenAnyFile(path) == ftFailed)
            ZardozWarning(QStringLiteral("Unknown file type: .") + QFileInfo(path).suffix());
        return;
    }
    if (Item->parent() && Item->parent()->text(0) == kBoreholeSectionCaption) {
        OpenBorehole(Item->text(0));
        return;
    }
    // A library node runs the editor of its library.
    const std::array<std::pair<TProjectTree::TSystemNode, void (TQd8MainFrm::*)()>, 3> editors = {{
        {TProjectTree::snKeywords, &TQd8MainFrm::KeywordMnuClick},
        {TProjectTree::snPatterns, &TQd8MainFrm::PatternMnuClick},
        {TProjectTree::snSymbols, &TQd8MainFrm::IntSymMnuClick},
    }};
    // The table pairs each library node with the member function that edits it. An item that
    // matches none of them does nothing.
    for (const auto &[node, edit] : editors)
        if (Item == m_tree->SystemNode(node))
            (this->*edit)();
}

void TQd8MainFrm::KeywordMnuClick()
{
    Guarded([this] {
        if (ExecuteKeywordEditor(this))
            RefreshSystemFileNodes();
    });
}

void TQd8MainFrm::PatternMnuClick()
{
    Guarded([this] {
        if (ManagePatterns(false))
            RefreshSystemFileNodes();
    });
}

void TQd8MainFrm::IntSymMnuClick()
{
    Guarded([this] {
        // The editor works on a local name, which is stored afterwards in any case, so a library
        // chosen there becomes the one in use.
        QString symbolFile = DNA().QdSymbols();
        ManageSymbols(symbolFile, false);
        DNA().SetQdSymbols(symbolFile);
        RefreshSystemFileNodes();
    });
}

// The state of one run, shared between the window and its job chain. The window's m_selectedRun
// points to the run in progress; the chain compares against it, so late calls of an ended run are
// ignored.
struct TQd8MainFrm::TSelectedRun {
    std::vector<TSelectedData> Sources;
    // The design as it was at the start, the run's own: the design window
    // may be edited or closed meanwhile. The choice may replace it.
    std::unique_ptr<TldBaseList> Design;
    // Made from Design and declared after it, so it is destroyed first.
    std::unique_ptr<TLogDesignChoice> Chosen;
    // Writes its values back into the settings as it goes, on the window's thread.
    std::unique_ptr<TTimeDateFilter> Filter;
    // The dialog's depths, not those the logs are compiled with: CompileNextSelected sets each
    // file's own range.
    double StartDepth = 0;
    double EndDepth = 0;
    double Longest = 0;
    // The next file to try, moved on also for files that are skipped. With three files and the
    // second declined, Next goes 1, 2, 3, Current is 0 and then 2, and Compiled ends at 2.
    size_t Next = 0;
    int Compiled = 0;
    // The file being compiled, handed to its job while it runs.
    size_t Current = 0;
    // A snapshot for the job's thread, taken anew for each file, so changes to the program's
    // settings during a compile do not reach it.
    TLogCompileSettings Settings;
    // Filled by the job and moved out by SelectedFileCompiled, so it is empty again when the next
    // file starts.
    std::unique_ptr<TQDBaseList> Log;

    bool AskSettings() { return ExecuteLogSettings(StartDepth, EndDepth, 0, Longest, *Chosen, *Filter, true); }
};

// Loads the data and asks for the settings on the window's thread, then hands over to a chain:
// CompileNextSelected gives the next step, a job compiles it, SelectedFileCompiled shows the log.
// Both a run that never starts and one that ends go through EndSelectedRun.
void TQd8MainFrm::CompileAllSelected()
{
    if (m_busy)
        return;
    m_busy = true;
    auto run = std::make_shared<TSelectedRun>();
    // Stays false after an exception, with nothing to compile, or when the dialog is cancelled.
    // Setting it last inside the command covers these cases with one test.
    bool started = false;
    Guarded([&] {
        run->Filter = std::make_unique<TTimeDateFilter>(DNA());
        // The design stands for its file only: the dialog compiles another
        // file it names from that file.
        QString designFile = DNA().DesignFile;
        if (auto *designer = dynamic_cast<TDesignerPage *>(FindForm(pVertDesigner))) {
            run->Design = designer->DesignCopy();
            const auto *held = dynamic_cast<const TFilePage *>(designer);
            // A designer that is no file page has no name to give, and the choice then starts with
            // an empty one.
            designFile = held ? held->FileName() : QString();
        } else {
            // Without the remembered design the dialog asks for one.
            run->Design = std::make_unique<TldBaseList>(true);
            if (QFileInfo(DNA().DesignFile).isFile() && run->Design->LoadFromXMLFile(DNA().DesignFile)) {
                DNA().PageWidth = run->Design->PageWidth;
                DNA().PageHeight = run->Design->PageHeight;
            }
        }
        // The data is read first: each file's log runs over its own depth
        // range, and a scale to start from fits the longest of them.
        run->Sources = LoadSelectedData();
        if (run->Sources.empty())
            return;
        // Sources over 0 to 12 and 5 to 30 are 12 and 25 long, so Longest is 25.
        for (const TSelectedData &source : run->Sources)
            run->Longest = std::max(run->Longest, source.Depths.End - source.Depths.Start);
        run->Chosen = std::make_unique<TLogDesignChoice>(*run->Design, designFile);
        if (!run->AskSettings())
            return;
        m_selectedRun = run;
        started = true;
    });
    // m_selectedRun is still empty here, so this just ends the busy state and sends the signal.
    if (!started)
        return EndSelectedRun(false);
    // The chain may outlast the window, so its functions hold the window by a pointer that turns
    // null, and the run by shared ownership.
    const QPointer<TQd8MainFrm> window(this);
    const std::shared_ptr<TStatusRun> status = TStatusRuns::Begin(QStringLiteral("Compile Selected"));
    TJobChain::Start(
        status,
        [window, run]() -> std::optional<TJobChain::TStep> {
            // A window closed meanwhile takes no further file.
            if (!window || window->m_selectedRun != run)
                return std::nullopt;
            return window->CompileNextSelected();
        },
        [window, run, status](bool cancelled) {
            if (window && window->m_selectedRun == run)
                window->EndSelectedRun(cancelled);
            // The compiles' warnings stand as the run's report.
            status->Finish(QStringLiteral("The logs were compiled with warnings"));
        });
}

std::optional<TJobChain::TStep> TQd8MainFrm::CompileNextSelected()
{
    const std::shared_ptr<TSelectedRun> run = m_selectedRun;
    while (run->Next < run->Sources.size()) {
        // Moved on before the file is tried, so one that is declined or fails is not offered
        // again.
        const size_t index = run->Next++;
        TSelectedData &source = run->Sources[index];
        bool ready = false;
        Guarded([&] {
            // Asked per file: a design may find data in one file and none in the next.
            if (!DesignFindingDataChosen(
                    *source.Data, NameOnly(source.Name), *run->Chosen, [&run] { return run->Chosen->File(); },
                    [&run] { return run->AskSettings(); }))
                return;
            // The depth range goes through the program's settings, from which the snapshot is then
            // taken; both have to happen before the job starts.
            TDNA &settings = DNA();
            settings.StartDepth = source.Depths.Start;
            settings.EndDepth = source.Depths.End;
            run->Settings = LogCompileSettingsOf(settings);
            ready = true;
        });
        // An exception or a declined design question skips this file, and the loop goes on with
        // the next.
        if (!ready)
            continue;
        run->Current = index;
        // The job's thread only looks up what is made here.
        PrepareSharedStateForWorkers();
        const QPointer<TQd8MainFrm> window(this);
        // The job function uses the run and not the window, since it works off the window's
        // thread. The end function comes back to the window if that still has this run.
        return TJobChain::TStep{QStringLiteral("Compiling ") + NameOnly(source.Name),
                                [run](const TStatusJob::Progress &progress) {
                                    TSelectedData &compiled = run->Sources[run->Current];
                                    run->Log = CompileLogBeside(*compiled.Data, compiled.Name, run->Chosen->Design(),
                                                                run->Settings, *run->Filter);
                                    progress(int(run->Current + 1), int(run->Sources.size()));
                                },
                                [window, run](const TStatusJobEnd &end) {
                                    // A window closed meanwhile is simply not told.
                                    if (window && window->m_selectedRun == run)
                                        window->SelectedFileCompiled(end.Done, end.Failure);
                                }};
    }
    // No step left: the chain ends and its closing function runs.
    return std::nullopt;
}

void TQd8MainFrm::SelectedFileCompiled(bool done, const QString &failure)
{
    const std::shared_ptr<TSelectedRun> run = m_selectedRun;
    TSelectedData &source = run->Sources[run->Current];
    std::unique_ptr<TQDBaseList> log = std::move(run->Log);
    // A compile stopped by the user has no log either, but is no error and is not reported as one.
    if (!done && !ZardozCancelled())
        ZardozError(failure, 0);
    if (log && AppContext::instance().has<TLogViewPages>()) {
        ++run->Compiled;
        // The viewer page may be missing, as the service's function can be empty or give null; the
        // log still counts as compiled.
        const TLogViewPages &pages = AppContext::instance().service<TLogViewPages>();
        TLogReceiver *page = pages.CreatePage ? pages.CreatePage(DNA().SeparateLogView) : nullptr;
        if (page)
            page->LoadFromList(log);
        // The new log of the file takes the place of the one this command
        // showed for it last, as Create a Log does in the file's editor.
        auto *shown = dynamic_cast<TDocumentPage *>(page);
        // The earlier page is remembered by its id and not by a pointer, since the user may have
        // closed it. A file compiled for the first time gets the entry 0.
        TDocumentPage *const earlier = m_pages.FindPage(m_lastSelectedViews[source.Name]);
        ReplaceEarlierLogView(*this, earlier, shown);
        m_lastSelectedViews[source.Name] = shown ? shown->PageId() : 0;
    }
    // Shown, the data is no longer needed.
    source.Data.reset();
}

void TQd8MainFrm::EndSelectedRun(bool cancelled)
{
    if (const std::shared_ptr<TSelectedRun> run = m_selectedRun) {
        // Cancelled at the second of five files with one log done, this reads "after 2 of 5 files;
        // 1 logs".
        if (cancelled)
            ZardozInformation(Format(QStringLiteral("Compile Selected was cancelled after %d of %d files; %d logs "
                                                    "were compiled."),
                                     {int(run->Current + 1), int(run->Sources.size()), run->Compiled}));
        // What the run's filter must record it records now, at the run's end.
        run->Filter.reset();
    }
    // The run and the busy state are cleared before the signal, so a receiver may start the next
    // run from it.
    m_selectedRun.reset();
    m_busy = false;
    emit SelectedCompiled();
}

std::vector<TQd8MainFrm::TSelectedData> TQd8MainFrm::LoadSelectedData()
{
    std::vector<TSelectedData> sources;
    const QList<TTreeEntry> entries = m_tree->SelectedTreeEntries();
    for (const TTreeEntry &entry : entries) {
        const TCompileSource kind = CompileSourceOf(entry);
        if (kind == TCompileSource::None)
            continue;
        // A cancel stops the loading; what has been read so far is returned.
        if (ZardozCancelled())
            break;
        // A borehole is known by its bare name, a file by its full path. The same name later
        // serves as the key of the viewer to replace.
        const QString name = kind == TCompileSource::Borehole ? entry.Text : QDir(m_projectFolder).filePath(entry.Text);
        if (std::unique_ptr<TQDDataModule> data = LoadSelected(name, kind)) {
            const TDepthRange depths =
                NewLogDepths(data->TopDepth, data->BaseDepth, data->MinDepth(), data->MaxDepth());
            sources.push_back({name, std::move(data), depths});
        }
    }
    return sources;
}

std::unique_ptr<TQDDataModule> TQd8MainFrm::LoadSelected(const QString &Source, TCompileSource Kind)
{
    // Gives the data or null, with the failure already reported, so the caller just leaves the
    // source out. Exceptions are caught for boreholes alone; from the other kinds they reach the
    // caller and end the whole command.
    std::unique_ptr<TQDDataModule> data;
    bool loaded = false;
    if (Kind == TCompileSource::DataFile) {
        // Success needs both a true result and a module, as callers use the data without testing
        // it again.
        loaded = LoadDataFile(Source, data) && data;
    } else if (Kind == TCompileSource::QD7File) {
        data = std::make_unique<TQDDataModule>();
        TQD7Import importer(data.get());
        loaded = importer.BuildDataLists(Source);
    } else if (Kind == TCompileSource::Borehole) {
        TDBLoader loader;
        TLoaderSettings settings;
        settings.FileFldr = IncludeTrailingPathDelimiter(DNA().ProjectFolder);
        settings.BhName = Source;
        try {
            loaded = loader.DB_Read(settings, data) && data;
            if (loaded)
                ShowReadWarnings(settings);
        } catch (const std::exception &error) {
            // One borehole that cannot be read does not stop the others.
            ZardozError(QStringLiteral("Failed to load data [%1].\r\n%2").arg(Source, QString::fromUtf8(error.what())),
                        0);
            // Returns at once, so that the general message below does not report the same failure
            // twice.
            return nullptr;
        }
    }
    if (!loaded) {
        ZardozError(QStringLiteral("Failed to load data [%1].").arg(Source), 0);
        return nullptr;
    }
    return data;
}

// ---------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------

bool TQd8MainFrm::QueryClosePages()
{
    return m_pages.CloseQueryAll();
}

void TQd8MainFrm::CloseUnasked()
{
    // Makes closeEvent skip the questions to the pages and to the downloader, and the close goes
    // through.
    m_closing = true;
    close();
}

void TQd8MainFrm::closeEvent(QCloseEvent *event)
{
    // Documents handed over while the pages are asked wait, as during a load:
    // opening one may close a page that is still to be asked. They open when
    // the close is refused.
    const TOpenQueue::TOpening asking(m_openQueue);
    if (!m_closing && !QueryClosePages()) {
        event->ignore();
        return;
    }
    // The downloader may refuse the close as well. It is asked after the pages, and just when one
    // was made.
    if (m_grabber && !m_closing) {
        bool canClose = true;
        m_grabber->CloseQuery(canClose);
        if (!canClose) {
            event->ignore();
            return;
        }
    }
    // The close is decided. From here OpenHandedFiles puts new files aside; those still waiting in
    // the queue are taken over next, the window's state is stored, and then the pages go.
    m_closed = true;
    KeepForTheNextStart(m_openQueue.TakeWaiting());
    StoreWindowState();
    CloseAllPagesUnasked();
    StopFolderWatcher();
    event->accept();
}

void TQd8MainFrm::KeepForTheNextStart(const QStringList &paths)
{
    // A close asked for from outside (a termination, a logout) starts no new program.
    const QString fate = m_closing ? QStringLiteral("Not opened, the program ends: ")
                                   : QStringLiteral("Not opened, the program closes; a new start opens it: ");
    for (const QString &path : paths)
        ZardozLog(fate + path);
    // The files are logged in both cases but kept just for an ordinary close.
    if (!m_closing)
        m_leftForNextStart << paths;
}

bool TQd8MainFrm::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = qobject_cast<TDocumentWindow *>(watched);
    // Floating means listed in the registry and without a tab. A window that is already being
    // removed fails the first test and gets the default treatment.
    const bool floating = window && m_pages.Contains(&window->Document()) && m_mainPc->indexOf(window) < 0;
    if (floating && event->type() == QEvent::KeyPress && !m_busy && RunHotKey(*static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    if (!floating || event->type() != QEvent::Close)
        return QMainWindow::eventFilter(watched, event);
    // The window does not close itself: the event is refused and the page leaves through the
    // registry, which hides and deletes the window. The true result keeps the event from reaching
    // the window as well.
    event->ignore();
    if (window->Document().CloseQuery())
        RemovePage(window->Document());
    return true;
}

void TQd8MainFrm::StoreWindowState()
{
    TDNA &dna = DNA();
    dna.WinState = isMaximized() ? wsMaximized : isMinimized() ? wsMinimized : wsNormal;
    // A maximized or minimized window leaves the stored bounds as they are, so the last normal
    // ones survive.
    if (dna.WinState == wsNormal) {
        // Relative to the monitor that holds most of the window.
        const QRect frame = geometry();
        QPoint origin;
        // Starting below zero, the first screen is taken even if the window touches none.
        int best = -1;
        for (const QScreen *screen : QGuiApplication::screens()) {
            const QRect overlap = screen->geometry().intersected(frame);
            const int area = overlap.isEmpty() ? 0 : overlap.width() * overlap.height();
            if (area > best) {
                best = area;
                origin = screen->geometry().topLeft();
            }
        }
        // With a second screen beginning at x 1920, a window at 2000, 100 of 800 by 600 is stored
        // as left 80, top 100, right 880 and bottom 700.
        const QPoint topLeft = frame.topLeft() - origin;
        dna.MainBounds = TRect{topLeft.x(), topLeft.y(), topLeft.x() + frame.width(), topLeft.y() + frame.height()};
        // From now on they are the user's, also for a window opened again
        // before the settings are saved (which write all four edges).
        dna.QdINI->WriteInteger(kBoundsSection, kBoundsBottomKey, dna.MainBounds.Bottom);
    }
    m_tree->StoreExpandedStates(dna);
    const QList<int> sizes = m_splitter->sizes();
    // A width of 0 would hide the tree and is not stored. Once a width is stored, FitTreeWidth
    // leaves the tree alone at the next start.
    if (!sizes.isEmpty() && sizes.first() > 0)
        dna.QdINI->WriteInteger(kTreeSection, kTreeWidthKey, sizes.first());
}

void TQd8MainFrm::CloseAllPagesUnasked()
{
    const std::vector<TDocumentPage *> pages = m_pages.Pages();
    // Closes from the last page to the first over a copy of the list, and skips pages that have
    // left the registry since the copy was made.
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (m_pages.Contains(*it))
            RemovePage(**it);
}

// ---------------------------------------------------------------------------
// Options and the update check
// ---------------------------------------------------------------------------

void TQd8MainFrm::ShowOptions(int tab)
{
    // The dialog reaches the window through these functions and needs no knowledge of its class.
    TOptionsDialogHost host;
    host.MonitorFolder = [this] { return MonitorFolder(); };
    host.SetMonitorFolder = [this](bool value) { SetMonitorFolder(value); };
    host.DownloadHelp = [this](const QString &folder) { Download_Quendal_Help(folder); };
    host.ShowHelpTopic = [](const QString &topic) { ShowHelpTopic(topic); };
    Guarded([&] { ShowOptionsDialog(static_cast<TOptionsTab>(tab), host, this); });
    // Done after an exception too, since library names changed before it are already in the
    // settings.
    RefreshSystemFileNodes();
}

void TQd8MainFrm::SystemFilesMnuClick()
{
    ShowOptions(otSystemFiles);
}

void TQd8MainFrm::SystemSettingsMnuClick()
{
    ShowOptions(otSystemSettings);
}

void TQd8MainFrm::RefreshSystemFileNodes()
{
    m_tree->RefreshSystemFileNodes(DNA());
}

TUrlGrabber &TQd8MainFrm::GetGrabber()
{
    // Made at the first use. Code that just wants to know whether there is one tests m_grabber, as
    // closeEvent does, and does not create it by asking.
    if (!m_grabber) {
        m_grabber = std::make_unique<TUrlGrabber>();
        AttachUpdateDialogs(*m_grabber, this);
        connect(m_grabber.get(), &TUrlGrabber::FileHandOff, this, &TQd8MainFrm::FileDownloaded);
    }
    return *m_grabber;
}

void TQd8MainFrm::CheckForUpdates(bool silent)
{
    // A start that sends no check makes no checker either.
    if (silent && !StartupCheckWanted(DNA())) {
        MoveClearTextProxyPassword(DNA());
        return;
    }
    Guarded([&] { RunUpdateCheck(GetGrabber(), DNA(), silent); });
}

void TQd8MainFrm::CheckForUpdatesMnuClick()
{
    CheckForUpdates(false);
}

void TQd8MainFrm::Download_Quendal_Help(const QString &HelpFolder)
{
    const QString site = UpdateSiteBase(DNA().IniFile());
    if (site.isEmpty()) {
        ZardozWarning(QStringLiteral("No update site is set: the help archive cannot be downloaded."));
        return;
    }
    Guarded([&] {
        // Site and file name are joined with nothing between, so the site has to end with its
        // slash. The finished download comes back through FileHandOff to FileDownloaded.
        GetGrabber().DownloadAFile(QStringLiteral("QD8WebHelp.zip"), site + QStringLiteral("QD8WebHelp.zip"),
                                   HelpFolder);
    });
}
