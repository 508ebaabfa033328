#include "support/TestPaths.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "compile/ui/BatchDlg.h"
#include "data/DataLoader.h"
#include "compile/DataCompile.h"
#include "compile/ui/LogSettingFrm.h"
#include "compile/LogSettingValues.h"
#include "design/ldBaseList.h"
#include "log/QDBaseList.h"

#include "data/DataLists.h"
#include "editor/ui/DataEditor.h"
#include "data/QDDataModule.h"
#include "platform/DirMon.h"
#include "platform/DocumentHandOff.h"
#include "projectdb/ProjectDbSchema.h"
#include "support/ScriptedUiServices.h"
#include "shell/FilePage.h"
#include "shell/QdDna.h"
#include "shell/StatusJob.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/FUpdateFormHX.h"
#include "shell/HelpTopic.h"
#include "shell/ui/HelpWindow.h"
#include "shell/ui/OptionsDlg.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/ZardozWindow.h"
#include "mainwindow/ui/ProjectTree.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/Keydlg.h"
#include "resources/ui/PatPicker.h"
#include "resources/ui/SymFrm.h"
#include "support/AnswerModal.h"
#include "support/CompileSelected.h"
#include "support/FakePages.h"
#include "support/SampleProject.h"
#include "support/ShippedLibraries.h"
#include "support/ScriptedWhileShown.h"
#include "support/TestHome.h"
#include "support/UrlCatcher.h"
#include "support/WaitFor.h"
#include "support/StatusViewStandIn.h"
#include "shell/StatusRuns.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QScreen>
#include <QCheckBox>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>
#include <QMimeData>
#include <QSplitter>
#include <QTabWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

namespace {

// The main window on a sample project with the design of the samples remembered.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        RegisterFakePages();
        DNA().ProjectFolder = project.path();
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
    }
    ~MainWindowTest() override
    {
        window.reset();
        installUiServices(nullptr);
    }

    TQd8MainFrm &open(const QStringList &arguments = {})
    {
        window.reset();  // one main window at a time, as in the program
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow(arguments);
        return *window;
    }
    ScriptedUiServices &script() { return installUiServices(std::make_unique<ScriptedUiServices>()), scripted(); }
    ScriptedUiServices &scripted() { return static_cast<ScriptedUiServices &>(uiServices()); }

    QTreeWidgetItem *entry(const QString &name) const
    {
        for (QTreeWidgetItemIterator it(window->ProjectTree()); *it; ++it)
            if ((*it)->text(0) == name)
                return *it;
        return nullptr;
    }
    void doubleClick(QTreeWidgetItem *item)
    {
        TProjectTree *tree = window->ProjectTree();
        tree->scrollToItem(item);
        const QPoint centre = tree->visualItemRect(item).center();
        const QPointF global = tree->viewport()->mapToGlobal(QPointF(centre));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(centre), global, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &event);
        }
    }
    // Enter on the current entry, as a user working the tree from the keyboard.
    void pressEnter(QTreeWidgetItem *item)
    {
        TProjectTree *tree = window->ProjectTree();
        tree->setCurrentItem(item);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(tree, &press);
    }
    std::vector<TPage> pageKinds() const
    {
        std::vector<TPage> kinds;
        for (TDocumentPage *page : window->Pages().Pages())
            kinds.push_back(page->PageKind());
        return kinds;
    }
    QStringList tabCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < window->MainPc()->count(); ++i)
            captions << window->MainPc()->tabText(i);
        return captions;
    }

    TestHome home;
    SampleProject project;
    std::unique_ptr<TQd8MainFrm> window;
};

QStringList Children(const QTreeWidgetItem *section)
{
    QStringList names;
    for (int i = 0; i < section->childCount(); ++i)
        names << section->child(i)->text(0);
    return names;
}

TEST_F(MainWindowTest, TreeShowsEachSectionOfTheProject)
{
    TQd8MainFrm &w = open();
    const TProjectTree &tree = *w.ProjectTree();
    EXPECT_EQ(Children(tree.Section(psDataFiles)), (QStringList{"MW-3.ldat8"}));
    EXPECT_EQ(Children(tree.Section(psDataTemplates)), (QStringList{"MW-3 template.ldat8x"}));
    EXPECT_EQ(Children(tree.Section(psQD7Files)), (QStringList{"Old well.dat"}));
    EXPECT_EQ(Children(tree.Section(psBatchFiles)), (QStringList{"Run.btc8"}));
    EXPECT_EQ(Children(tree.Section(psDesigns)), (QStringList{"Lithology1.LDFX8"}));
    EXPECT_EQ(Children(tree.Section(psCompiledLogs)), (QStringList{"MW-3.QDT8"}));
    EXPECT_EQ(tree.BoreholeSection()->childCount(), 0);
    EXPECT_TRUE(tree.SystemNode(TProjectTree::snKeywords)->text(0).startsWith("Keywords - "));
    EXPECT_TRUE(tree.SystemNode(TProjectTree::snPatterns)->text(0).startsWith("Patterns - "));
    EXPECT_TRUE(tree.SystemNode(TProjectTree::snSymbols)->text(0).startsWith("Symbols - "));
    // Headings and sections cannot be selected.
    EXPECT_FALSE(tree.Section(psDataFiles)->flags() & Qt::ItemIsSelectable);
}

// Each library node runs the editor of its library; the headings above them
// run nothing.
TEST_F(MainWindowTest, ALibraryNodeRunsItsEditor)
{
    ShippedLibraries libraries;
    TQd8MainFrm &w = open();
    w.show();
    QStringList shown;
    ScopedDialogRunner runner([&](QDialog &dialog) {
        shown << QString::fromLatin1(dialog.metaObject()->className());
        return int(QDialog::Rejected);
    });
    const struct {
        TProjectTree::TSystemNode node;
        const char *editor;
    } cases[] = {
        {TProjectTree::snKeywords, TKeyEditDlg::staticMetaObject.className()},
        {TProjectTree::snPatterns, TPatPickerFrm::staticMetaObject.className()},
        {TProjectTree::snSymbols, TSymbolDialog::staticMetaObject.className()},
    };
    for (const auto &c : cases) {
        shown.clear();
        doubleClick(w.ProjectTree()->SystemNode(c.node));
        EXPECT_EQ(shown, QStringList{QString::fromLatin1(c.editor)}) << c.editor;
    }
    shown.clear();
    w.OpenTreeItem(w.ProjectTree()->SystemNode(TProjectTree::snKeywords)->parent());
    w.OpenTreeItem(w.ProjectTree()->BoreholeSection());
    EXPECT_TRUE(shown.isEmpty()) << shown.join(u',').toStdString();
}

// The update notice tells where the start-up check is turned back on: that
// menu command exists in the main window, and the options page it names
// holds the check box.
TEST_F(MainWindowTest, TheUpdateNoticeNamesAMenuCommandThatExists)
{
    TQd8MainFrm &w = open();
    TUpdateFormHX notice;
    const QRegularExpression where(QStringLiteral("Turn this back on in ([^|]+)\\|([^,]+), tab ([^)]+)\\)"));
    const QRegularExpressionMatch match = where.match(notice.cbAutoUpdate->text());
    ASSERT_TRUE(match.hasMatch()) << notice.cbAutoUpdate->text().toStdString();
    QMenu *menu = nullptr;
    for (QMenu *candidate : w.findChildren<QMenu *>())
        if (candidate->title() == match.captured(1))
            menu = candidate;
    ASSERT_NE(menu, nullptr) << match.captured(1).toStdString();
    bool found = false;
    for (const QAction *action : menu->actions())
        found = found || action->text().startsWith(match.captured(2));
    EXPECT_TRUE(found) << match.captured(2).toStdString();
    TdlgOptions options(TOptionsDialogHost{}, otSystemSettings);
    int page = -1;
    for (int i = 0; i < options.Pages()->count(); ++i)
        if (options.Pages()->tabText(i) == match.captured(3))
            page = i;
    ASSERT_GE(page, 0) << match.captured(3).toStdString();
    EXPECT_NE(options.Pages()->widget(page)->findChild<QCheckBox *>(QStringLiteral("Check_For_Newer_Version")),
              nullptr);
}

TEST_F(MainWindowTest, StartWithoutArgumentShowsTheDesignAndNewDataFromIt)
{
    TQd8MainFrm &w = open();
    EXPECT_EQ(pageKinds(), (std::vector<TPage>{pVertDesigner, pEditor}));
    EXPECT_EQ(w.MainPc()->currentIndex(), 1);
    auto *editor = dynamic_cast<TFakeEditor *>(w.FindForm(pEditor));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsEmpty());       // data in its "grids" only: replaced by the next opened file
    EXPECT_GT(editor->ShownTables(), 0);  // the design's tables
    EXPECT_TRUE(w.windowTitle().startsWith("Quendal 8 - 64 bit - "));
}

struct OpenCase {
    const char *file;
    TPage kind;
    const char *caption;
};
// How a user chooses an entry of the tree.
enum class TChooseBy { DoubleClick, EnterKey };
class MainWindowOpens : public MainWindowTest, public ::testing::WithParamInterface<std::tuple<OpenCase, TChooseBy>> {};

TEST_P(MainWindowOpens, ChoosingAnEntryOpensTheFileIntoItsPage)
{
    const auto &[file, chooseBy] = GetParam();
    TQd8MainFrm &w = open();
    w.show();
    const size_t before = w.Pages().Pages().size();
    QTreeWidgetItem *item = entry(QString::fromUtf8(file.file));
    ASSERT_NE(item, nullptr);
    if (chooseBy == TChooseBy::DoubleClick)
        doubleClick(item);
    else
        pressEnter(item);

    TPage kind = pEditor;
    TDocumentPage *active = w.FindActiveForm(&kind);
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(kind, file.kind);
    EXPECT_EQ(active->Caption(), QString::fromUtf8(file.caption));
    // A data file replaces the empty start editor; a log adds a page.
    if (file.kind == pLogview)
        EXPECT_EQ(w.Pages().Pages().size(), before + 1);
    else
        EXPECT_EQ(w.Pages().Pages().size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MainWindowOpens,
    ::testing::Combine(::testing::Values(OpenCase{"MW-3.ldat8", pEditor, "MW-3.ldat8"},
                                         OpenCase{"MW-3 template.ldat8x", pEditor, "Untitled Data"},
                                         OpenCase{"Old well.dat", pEditor, "Old well.dat"},
                                         OpenCase{"Lithology1.LDFX8", pVertDesigner, "Lithology1.LDFX8"},
                                         OpenCase{"MW-3.QDT8", pLogview, "MW-3.QDT8"}),
                       ::testing::Values(TChooseBy::DoubleClick, TChooseBy::EnterKey)));

// Two pages on one file would each save over the other's changes: a file
// already open is shown in its page, whichever way and by whichever name
// (a link, a path through "..") it comes again.
TEST_F(MainWindowTest, AFileAlreadyOpenIsShownInItsPageWhicheverWayItComesAgain)
{
    TQd8MainFrm &w = open();
    w.show();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    for (const char *name : {"MW-3.ldat8", "MW-3.QDT8", "Lithology1.LDFX8"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromUtf8(name);
        const QString path = project.filePath(file);
        const QString link = QDir(elsewhere.path()).filePath(QStringLiteral("link to ") + file);
        ASSERT_TRUE(QFile::link(path, link));
        const QString dotted = project.path() + QStringLiteral("/sub/../") + file;
        ASSERT_TRUE(QDir(project.path()).mkpath(QStringLiteral("sub")));

        w.OpenAnyFile(path);
        TDocumentPage *page = PageOfFile(w.Pages(), path);
        ASSERT_NE(page, nullptr);
        const size_t pages = w.Pages().Pages().size();
        const std::vector<std::pair<const char *, std::function<void()>>> ways = {
            {"the tree", [&] { doubleClick(entry(file)); }},
            {"another name", [&] { w.OpenAnyFile(dotted); }},
            {"a hand-off", [&] { w.OpenHandedFiles({link}); }},
            {"a drop", [&] { w.OpenDroppedFiles({QUrl::fromLocalFile(link)}); }},
        };
        for (const auto &[way, openAgain] : ways) {
            SCOPED_TRACE(way);
            w.MainPc()->setCurrentIndex(w.MainPc()->indexOf(w.WindowOf(*page)) == 0 ? 1 : 0);
            openAgain();
            EXPECT_EQ(w.Pages().Pages().size(), pages);
            EXPECT_EQ(w.FindActiveForm(), page);
        }
    }
}

TEST_F(MainWindowTest, OpenedPagesHoldWhatTheFilesHold)
{
    TQd8MainFrm &w = open();
    w.OpenAnyFile(project.filePath(QStringLiteral("MW-3.ldat8")));
    auto *editor = dynamic_cast<TFakeEditor *>(w.FindForm(pEditor));
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->DataModule(), nullptr);
    EXPECT_GT(editor->DataModule()->Count(), 0);
    EXPECT_FALSE(w.GetDataNames(qdLithology).isEmpty());

    w.OpenAnyFile(project.filePath(QStringLiteral("MW-3.QDT8")));
    auto *viewer = dynamic_cast<TFakeLogView *>(w.FindForm(pLogview));
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(viewer->Log(), nullptr);
    EXPECT_GT(viewer->Log()->Count(), 0);
}

TEST_F(MainWindowTest, BatchFileIsLoadedAndNeverRun)
{
    TQd8MainFrm &w = open();
    script();  // nothing is to be asked
    // The entry's data file is read, never run: the batch dialog shows it.
    int rows = -1;
    AnswerModal<TBatchFrm>([&rows](TBatchFrm &dialog) {
        rows = dialog.EntryRows();
        dialog.reject();
    });
    EXPECT_EQ(w.OpenAnyFile(project.filePath(QStringLiteral("Run.btc8"))), ftBTC);
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(scripted().asked().isEmpty());
    EXPECT_TRUE(w.FindAllForms(pLogview).empty());
    EXPECT_FALSE(QFileInfo::exists(project.filePath(QStringLiteral("MW-3.pdf"))));
}

TEST_F(MainWindowTest, StartWithAMissingFileReportsItAndShowsTheStartPages)
{
    window = std::make_unique<TQd8MainFrm>();
    script().reply(mrOk);
    window->FormShow({project.filePath(QStringLiteral("name.ldat8"))});
    ASSERT_EQ(scripted().asked().size(), 1);
    EXPECT_TRUE(scripted().asked()[0].contains("The file [name.ldat8] cannot be found or is of the wrong type."))
        << scripted().asked()[0].toStdString();
    EXPECT_EQ(pageKinds(), (std::vector<TPage>{pVertDesigner, pEditor}));
}

TEST_F(MainWindowTest, StartWithADataFileShowsTheDesignFirstAndTheDataLast)
{
    TQd8MainFrm &w = open({project.filePath(QStringLiteral("MW-3.ldat8"))});
    EXPECT_EQ(tabCaptions(), (QStringList{"Lithology1.LDFX8", "MW-3.ldat8"}));
    EXPECT_EQ(w.MainPc()->currentIndex(), 1);
}

TEST_F(MainWindowTest, AHandOffBringsTheWindowBackInTheStateItHad)
{
    const struct {
        const char *what;
        Qt::WindowStates before;
        bool maximized;
    } cases[] = {
        {"maximized, then minimized", Qt::WindowMaximized, true},
        {"normal, then minimized", Qt::WindowNoState, false},
    };
    // Some window managers report an iconified window as minimized only,
    // without the state it had: it still comes back maximized.
    {
        TQd8MainFrm &w = open();
        TDocumentHandOff handOff;
        w.ReceiveHandOffs(handOff);
        w.show();
        w.setWindowState(Qt::WindowMaximized);
        w.setWindowState(Qt::WindowMinimized);
        handOff.Deliver({project.filePath(QStringLiteral("MW-3.ldat8"))});
        EXPECT_FALSE(w.isMinimized());
        EXPECT_TRUE(w.isMaximized());
    }
    for (const auto &c : cases) {
        TQd8MainFrm &w = open();
        TDocumentHandOff handOff;
        w.ReceiveHandOffs(handOff);
        w.show();
        w.setWindowState(c.before);
        w.showMinimized();
        ASSERT_TRUE(w.isMinimized()) << c.what;
        handOff.Deliver({project.filePath(QStringLiteral("MW-3.ldat8"))});
        EXPECT_FALSE(w.isMinimized()) << c.what;
        EXPECT_EQ(w.isMaximized(), c.maximized) << c.what;
        EXPECT_TRUE(w.isVisible()) << c.what;
    }
}

// The project switch of a later start: the folder becomes the project
// folder and nothing opens as a document; a folder that is not there is told
// and the chooser never opens.
TEST_F(MainWindowTest, AProjectFolderHandedOverBecomesTheProjectFolder)
{
    QTemporaryDir other;
    QFile::copy(project.filePath(QStringLiteral("MW-3.ldat8")), other.filePath(QStringLiteral("Other.ldat8")));
    TQd8MainFrm &w = open();
    TDocumentHandOff handOff;
    w.ReceiveHandOffs(handOff);
    const size_t pages = w.Pages().Pages().size();
    script();
    handOff.Deliver({ProjectFolderEntry(other.path())});
    EXPECT_EQ(w.ProjectFolder(), QDir::cleanPath(other.path()));
    EXPECT_EQ(DNA().ProjectFolder, QDir::cleanPath(other.path()));
    EXPECT_NE(entry(QStringLiteral("Other.ldat8")), nullptr);
    EXPECT_EQ(w.Pages().Pages().size(), pages);
    EXPECT_TRUE(scripted().asked().isEmpty()) << scripted().asked().join(u'\n').toStdString();

    scripted().reply(mrOk);
    const QString missing = other.filePath(QStringLiteral("gone"));
    handOff.Deliver({ProjectFolderEntry(missing)});
    EXPECT_EQ(w.ProjectFolder(), QDir::cleanPath(other.path()));
    ASSERT_EQ(scripted().asked().size(), 1);
    EXPECT_TRUE(scripted().asked()[0].contains(QStringLiteral("The project folder [") + missing +
                                               QStringLiteral("] cannot be found.")))
        << scripted().asked()[0].toStdString();
}

TEST_F(MainWindowTest, DroppedFilesOpenByKindAndSetTheLastDroppedKind)
{
    TQd8MainFrm &w = open();
    w.OpenDroppedFiles({QUrl::fromLocalFile(project.filePath(QStringLiteral("MW-3.QDT8"))),
                        QUrl(QStringLiteral("https://example.org/remote.ldat8"))});
    EXPECT_EQ(LastDroppedFileType(), ftLog);
    EXPECT_EQ(w.FindAllForms(pLogview).size(), 1u);

    script();  // nothing is to be asked
    AnswerModal<TBatchFrm>([](TBatchFrm &dialog) { dialog.reject(); });
    w.OpenDroppedFiles({QUrl::fromLocalFile(project.filePath(QStringLiteral("Run.btc8")))});
    EXPECT_EQ(LastDroppedFileType(), ftBTC);
    EXPECT_EQ(w.FindAllForms(pLogview).size(), 1u);  // nothing was run
    EXPECT_TRUE(scripted().asked().isEmpty());       // the batch dialog only showed it
}

TEST_F(MainWindowTest, ClosingAsksEveryPageWithChangesAndTheFirstRefusalKeepsEverything)
{
    TQd8MainFrm &w = open();
    w.show();
    auto *editor = dynamic_cast<TFakeEditor *>(w.FindForm(pEditor));
    ASSERT_NE(editor, nullptr);
    editor->DataChanged();  // now it holds changes
    const int pages = w.MainPc()->count();
    DNA().DataOpen = true;
    w.ProjectTree()->Section(psDataFiles)->setExpanded(false);

    script().reply(mrCancel);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.MainPc()->count(), pages);
    EXPECT_TRUE(DNA().DataOpen);  // nothing stored

    scripted().reply(mrYes);
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(DNA().DataOpen);  // the tree state is remembered
    EXPECT_TRUE(w.Pages().Pages().empty());
}

// A question lets events through. A file handed over meanwhile would close
// the untouched editor, a page still to be asked, and the dialog's loop
// would destroy it: the file waits for the answer instead.
TEST_F(MainWindowTest, AFileHandedOverWhileClosingAsksWaitsForTheAnswer)
{
    TQd8MainFrm &w = open();
    w.show();
    auto *changed = dynamic_cast<TFakeEditor *>(w.FindForm(pEditor));
    ASSERT_NE(changed, nullptr);
    changed->DataChanged();
    ASSERT_NE(w.CreatePage(pEditor, false), nullptr);  // untouched, after the changed one
    const QStringList before = tabCaptions();

    QStringList duringQuestion;
    auto &ui = static_cast<ScriptedWhileShown &>(installUiServices(std::make_unique<ScriptedWhileShown>()));
    ui.whileShown([&] {
        w.OpenHandedFiles({project.filePath(QStringLiteral("MW-3.ldat8"))});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        duringQuestion = tabCaptions();
    });
    ui.reply(mrCancel);
    EXPECT_FALSE(w.close());
    EXPECT_EQ(duringQuestion, before);
    EXPECT_EQ(scripted().requests().size(), 1u);
    // Refused, the close keeps every page, and the file opens now.
    EXPECT_TRUE(tabCaptions().contains(QStringLiteral("MW-3.ldat8"))) << tabCaptions().join(u',').toStdString();
}

// Files handed over while the close question shows are never lost: when the
// answer keeps the program they open here, when the answer ends the program
// they are left for a new start, which opens every one of them; so are files
// handed over after the close.
TEST_F(MainWindowTest, FilesHandedOverWhileClosingOpenHereOrAllInTheNextStart)
{
    const struct {
        const char *answer;
        ModalResult reply;
        int changedPages;
        bool closes;
    } cases[] = {
        {"Cancel", mrCancel, 1, false},      {"Save", mrYes, 1, true},
        {"Discard", mrNo, 1, true},          {"Save All", mrYesToAll, 2, true},
        {"Discard All", mrNoToAll, 2, true},
    };
    const ShippedLibraries libraries;
    QStringList files;
    for (int i = 1; i <= 4; ++i) {
        files << project.filePath(QStringLiteral("H%1.ldat8").arg(i));
        QFile::copy(project.filePath(QStringLiteral("MW-3.ldat8")), files.last());
    }
    const QString late = files.takeLast();
    for (int count = 1; count <= 3; ++count)
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.answer << ", " << count << " handed");
            const QStringList handed = files.mid(0, count);
            TQd8MainFrm &w = open();
            w.show();
            for (int i = 1; i < c.changedPages; ++i)
                ASSERT_NE(w.CreatePage(pEditor, false), nullptr);
            for (TDocumentPage *page : w.FindAllForms(pEditor))
                dynamic_cast<TDataEditorPage *>(page)->DataChanged();
            auto &ui = static_cast<ScriptedWhileShown &>(installUiServices(std::make_unique<ScriptedWhileShown>()));
            ui.whileShown([&] { w.OpenHandedFiles(handed); });
            ui.reply(c.reply);
            EXPECT_EQ(w.close(), c.closes);
            if (!c.closes) {
                EXPECT_TRUE(w.LeftForTheNextStart().isEmpty());
                for (const QString &file : handed)
                    EXPECT_NE(PageOfFile(w.Pages(), file), nullptr) << file.toStdString();
                continue;
            }
            EXPECT_EQ(w.LeftForTheNextStart(), handed);
            // Handed over once the close is done: for the next start too.
            w.OpenHandedFiles({late});
            const QStringList left = w.LeftForTheNextStart();
            EXPECT_EQ(left, handed + QStringList{late});
            for (const QString &file : handed)
                EXPECT_EQ(PageOfFile(w.Pages(), file), nullptr);
            // The next start is given them all, and opens them all.
            installUiServices(std::make_unique<ScriptedUiServices>());
            TQd8MainFrm &next = open(left);
            for (const QString &file : left)
                EXPECT_NE(PageOfFile(next.Pages(), file), nullptr) << file.toStdString();
            EXPECT_TRUE(scripted().requests().empty());
        }
}

TEST_F(MainWindowTest, ClosingWithSeveralChangedPagesOffersOneAnswerForAll)
{
    TQd8MainFrm &w = open();
    w.OpenAnyFile(project.filePath(QStringLiteral("MW-3.ldat8")));
    w.OpenAnyFile(project.filePath(QStringLiteral("Old well.dat")));
    for (TDocumentPage *page : w.FindAllForms(pEditor))
        dynamic_cast<TDataEditorPage *>(page)->DataChanged();

    script().reply(mrNoToAll);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(scripted().requests().size(), 1u);
    EXPECT_TRUE(w.Pages().Pages().empty());
}

TEST_F(MainWindowTest, CloseAllEditorsClosesWithoutAskingAndWithSaveAsksEach)
{
    TQd8MainFrm &w = open();
    w.OpenAnyFile(project.filePath(QStringLiteral("MW-3.ldat8")));
    w.OpenAnyFile(project.filePath(QStringLiteral("Old well.dat")));
    for (TDocumentPage *page : w.FindAllForms(pEditor))
        dynamic_cast<TDataEditorPage *>(page)->DataChanged();
    ASSERT_EQ(w.FindAllForms(pEditor).size(), 2u);

    script().reply(mrCancel).reply(mrNo);  // last first: keep "Old well.dat", close "MW-3.ldat8"
    w.CloseAll(pEditor, true);
    ASSERT_EQ(w.FindAllForms(pEditor).size(), 1u);
    EXPECT_EQ(w.FindForm(pEditor)->Caption(), "Old well.dat");

    w.CloseAll(pEditor, false);
    EXPECT_TRUE(w.FindAllForms(pEditor).empty());
    EXPECT_EQ(scripted().asked().size(), 2);
}

TEST_F(MainWindowTest, CompileSelectedCompilesDataFilesOnlyIntoViewerPages)
{
    TQd8MainFrm &w = open();
    entry(QStringLiteral("MW-3.ldat8"))->setSelected(true);
    entry(QStringLiteral("Old well.dat"))->setSelected(true);
    entry(QStringLiteral("Lithology1.LDFX8"))->setSelected(true);
    w.ProjMngrPopupPopup();
    const QList<QAction *> popup = w.TreePopup()->actions();
    EXPECT_TRUE(popup[0]->isEnabled());  // one design among the selection
    EXPECT_TRUE(popup[1]->isEnabled());

    // The log settings come first, without the depths: each file keeps its own.
    AnswerModal<TLogSettingFrm>([](TLogSettingFrm &dialog) {
        EXPECT_TRUE(dialog.StartEndPnl->isHidden());
        dialog.ProcessClick();
    });
    CompileSelectedToTheEnd(w);

    const std::vector<TDocumentPage *> logs = w.FindAllForms(pLogview);
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]->Caption(), "Log - MW-3.ldat8");
    EXPECT_EQ(logs[1]->Caption(), "Log - Old well.dat");
}

// Each selected file's log runs over that file's own depths, whatever the
// settings remember from the log compiled last, and the scale offered to
// start from fits the longest of them into one page's body.
TEST_F(MainWindowTest, CompileSelectedRunsEachLogOverItsOwnDepths)
{
    DNA().StartDepth = 0;
    DNA().EndDepth = 100;
    DNA().ScaleY = 20;
    TQd8MainFrm &w = open();
    entry(QStringLiteral("MW-3.ldat8"))->setSelected(true);
    entry(QStringLiteral("Old well.dat"))->setSelected(true);
    TldBaseList design(true);
    ASSERT_TRUE(design.LoadFromXMLFile(DNA().DesignFile));
    double filled = 0;
    AnswerModal<TLogSettingFrm>([&](TLogSettingFrm &dialog) {
        const TLogSettingValues values = dialog.ControlValues();
        filled = values.ScaleY * values.UnitFactor() * BodyHeightInches(values, design);
        dialog.ProcessClick();
    });
    CompileSelectedToTheEnd(w);
    EXPECT_NEAR(filled, 30.5, 0.05);

    const std::vector<TDocumentPage *> logs = w.FindAllForms(pLogview);
    ASSERT_EQ(logs.size(), 2u);
    const struct {
        double top, base;
    } expected[] = {{0, 30.5}, {0, 10}};  // the old file names its own range, 0 to 10
    for (size_t i = 0; i < logs.size(); ++i) {
        const auto *view = dynamic_cast<TFakeLogView *>(logs[i]);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->Log(), nullptr);
        EXPECT_EQ(view->Log()->Header().TopDepth, expected[i].top) << logs[i]->Caption().toStdString();
        EXPECT_EQ(view->Log()->Header().BaseDepth, expected[i].base) << logs[i]->Caption().toStdString();
    }
}

// Compiled again, a selected file's new log takes the place of the one the
// command showed for it last (which the fake views give up without a
// question), as Create a Log does in the file's editor.
TEST_F(MainWindowTest, CompileSelectedAgainReplacesTheLogsItShowedLast)
{
    TQd8MainFrm &w = open();
    entry(QStringLiteral("MW-3.ldat8"))->setSelected(true);
    entry(QStringLiteral("Old well.dat"))->setSelected(true);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        AnswerModal<TLogSettingFrm>([](TLogSettingFrm &dialog) { dialog.ProcessClick(); });
        CompileSelectedToTheEnd(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::vector<TDocumentPage *> logs = w.FindAllForms(pLogview);
        ASSERT_EQ(logs.size(), 2u);
        EXPECT_EQ(logs[0]->Caption(), "Log - MW-3.ldat8");
        EXPECT_EQ(logs[1]->Caption(), "Log - Old well.dat");
    }
}

// Compile Selected compiles the files beside the window: its event loop
// serves the user meanwhile, the design window may be closed while the run
// goes on with the design it took, and Cancel stops the run after the file
// being compiled and says so.
TEST_F(MainWindowTest, CompileSelectedRunsBesideTheWindow)
{
    const ShippedLibraries libraries;
    TQd8MainFrm &w = open();
    // The design window goes, as its tab's close takes it.
    const auto closeDesigner = [&w] {
        while (TDocumentPage *designer = w.FindForm(pVertDesigner))
            delete dynamic_cast<QWidget *>(designer);
    };
    const struct {
        const char *name;
        std::function<void()> action;
        size_t logs;
        bool cancels;
    } cases[] = {
        {"nothing", [] {}, 2, false},
        {"the design window closed", [&closeDesigner] { closeDesigner(); }, 2, false},
        {"Cancel of the run", [] { CancelEveryRun(); }, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w.CloseAll(pLogview, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(w.OpenAnyFile(DNA().DesignFile), ftDesign);
        ASSERT_NE(w.FindForm(pVertDesigner), nullptr);
        ScriptedUiServices &ui = script();
        if (c.cancels)
            ui.reply(mrOk);  // what the run says of the cancel
        else
            ui.reply(mrNo);  // the design finds no data in the old file: it is kept all the same
        entry(QStringLiteral("MW-3.ldat8"))->setSelected(true);
        entry(QStringLiteral("Old well.dat"))->setSelected(true);
        AnswerModal<TLogSettingFrm>([](TLogSettingFrm &dialog) { dialog.ProcessClick(); });
        int ticksDuringTheRun = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] { ticksDuringTheRun += TStatusJob::Running() > 0; });
        ticks.start(0);
        {
            ActionAtTheFirstFile status(c.action);
            CompileSelectedToTheEnd(w);
            EXPECT_TRUE(status.Given);
        }
        EXPECT_GT(ticksDuringTheRun, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.FindForm(pVertDesigner) == nullptr, c.name == std::string("the design window closed"));
        const std::vector<TDocumentPage *> logs = w.FindAllForms(pLogview);
        ASSERT_EQ(logs.size(), c.logs);
        EXPECT_EQ(logs[0]->Caption(), "Log - MW-3.ldat8");
        for (TDocumentPage *log : logs) {
            const auto *view = dynamic_cast<TFakeLogView *>(log);
            ASSERT_NE(view, nullptr);
            EXPECT_NE(view->Log(), nullptr);
        }
        const QStringList said = ui.messages();
        EXPECT_EQ(said.join(u'\n').contains(QStringLiteral("Compile Selected was cancelled after 1 of 2 files")),
                  c.cancels)
            << said.join(u'\n').toStdString();
        EXPECT_EQ(ui.pendingReplies(), 0);
        closeDesigner();
    }
}

// What Compile Selected leaves at its end: the warnings its compiles told
// (here, of libraries that are not there) stand as its run's report, and a
// date filter the user set while it ran is not put back to the one taken
// at the click.
TEST_F(MainWindowTest, CompileSelectedKeepsItsWarningsAndTheUsersSettings)
{
    TQd8MainFrm &w = open();
    DNA().DateFilterType = ftNone;
    DNA().StartDate = 39127;
    entry(QStringLiteral("MW-3.ldat8"))->setSelected(true);
    AnswerModal<TLogSettingFrm>([](TLogSettingFrm &dialog) { dialog.ProcessClick(); });
    {
        ActionAtTheFirstFile status([] {
            DNA().DateFilterType = ftRange;
            DNA().StartDate = 40000;
        });
        CompileSelectedToTheEnd(w);
        EXPECT_TRUE(status.Given);
    }
    EXPECT_EQ(w.FindAllForms(pLogview).size(), 1u);
    EXPECT_EQ(DNA().DateFilterType, ftRange);
    EXPECT_DOUBLE_EQ(DNA().StartDate, 40000);
    ASSERT_EQ(TStatusRuns::Instance().Runs().size(), 1u);
    const TStatusRun &run = *TStatusRuns::Instance().Runs()[0];
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.Caption(), QStringLiteral("The logs were compiled with warnings"));
    ASSERT_FALSE(run.Lines().isEmpty());
    for (const QString &line : run.Lines())
        EXPECT_TRUE(line.startsWith(QStringLiteral("Warning: "))) << line.toStdString();
}

TEST_F(MainWindowTest, CancelledLogSettingsCompileNothing)
{
    TQd8MainFrm &w = open();
    entry(QStringLiteral("MW-3.ldat8"))->setSelected(true);
    AnswerModal<TLogSettingFrm>([](TLogSettingFrm &dialog) { dialog.reject(); });
    CompileSelectedToTheEnd(w);
    EXPECT_TRUE(w.FindAllForms(pLogview).empty());
}

TEST_F(MainWindowTest, WindowsMenuListsThePagesAndShowsTheChosenOne)
{
    TQd8MainFrm &w = open();
    w.OpenAnyFile(project.filePath(QStringLiteral("MW-3.QDT8")));
    w.WindowsPopupMenuPopup();
    QStringList listed;
    QAction *first = nullptr;
    bool afterSeparator = false;
    for (QAction *action : w.WindowsMenu()->actions()) {
        if (afterSeparator) {
            listed << action->text();
            if (!first)
                first = action;
        }
        afterSeparator = afterSeparator || action->isSeparator();
    }
    EXPECT_EQ(listed, (QStringList{"1 - Lithology1.LDFX8", "2 - Untitled Data", "3 - MW-3.QDT8"}));
    ASSERT_NE(first, nullptr);
    first->trigger();
    EXPECT_EQ(w.MainPc()->currentIndex(), 0);
    w.WindowsPopupMenuPopup();  // rebuilt, not appended: two submenus, the separator, three pages
    EXPECT_EQ(w.WindowsMenu()->actions().size(), 6);
}

TEST_F(MainWindowTest, EntriesAreEnabledExactlyWhenTheirDialogExists)
{
    TQd8MainFrm &w = open();
    QStringList captions;
    for (QAction *action : w.OptionsMenu()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{"Keyword Editor ...", "Pattern Editor ...", "Symbol Editor ...", "",
                                     "System Files ...", "System Settings ..."}));

    const struct {
        QMenu *menu;
        const char *caption;
        bool enabled;
    } cases[] = {
        {w.OptionsMenu(), "Keyword Editor ...", true},  {w.OptionsMenu(), "Pattern Editor ...", true},
        {w.OptionsMenu(), "Symbol Editor ...", true},   {w.OptionsMenu(), "System Files ...", true},
        {w.OptionsMenu(), "System Settings ...", true}, {w.HelpMenu(), "Check For Updates", true},
        {w.HelpMenu(), "About Quendal 8", true},
    };
    for (const auto &c : cases) {
        QAction *found = nullptr;
        for (QAction *action : c.menu->actions())
            if (action->text() == QLatin1String(c.caption))
                found = action;
        ASSERT_NE(found, nullptr) << c.caption;
        EXPECT_EQ(found->isEnabled(), c.enabled) << c.caption;
    }
}

TEST_F(MainWindowTest, ContentsAndF1OpenTheHelpWindowOnItsContents)
{
    TQd8MainFrm &w = open();
    DNA().HelpBaseUrl = TestPaths::Share() + QStringLiteral("help/");
    QAction *contents = nullptr;
    for (QAction *action : w.HelpMenu()->actions())
        if (action->text() == QLatin1String("Contents"))
            contents = action;
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(contents->shortcutContext(), Qt::ApplicationShortcut) << "F1 in every window of the program";
    contents->trigger();
    THelpWindow *help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentTopic(), QStringLiteral("index"));
}

// The revision list is a page of the offline help; nothing goes to the web.
TEST_F(MainWindowTest, TheRevisionListOpensFromTheOfflineHelp)
{
    TQd8MainFrm &w = open();
    DNA().HelpBaseUrl = TestPaths::Share() + QStringLiteral("help/");
    UrlCatcher desktop;
    QAction *revisions = nullptr;
    for (QAction *action : w.HelpMenu()->actions())
        if (action->text() == QLatin1String("Revision List"))
            revisions = action;
    ASSERT_NE(revisions, nullptr);
    revisions->trigger();
    THelpWindow *help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->CurrentTopic(), QStringLiteral("revisions"));
    EXPECT_TRUE(desktop.urls.isEmpty());
}

// A window placed by the program lies inside the screen's available area,
// its frame included.
void ExpectInsideTheScreen(const QWidget &window, const char *what)
{
    const QRect available = window.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.frameGeometry())) << what;
}

TEST_F(MainWindowTest, FloatedPagesAndTheHelpWindowOpenInsideTheScreen)
{
    TQd8MainFrm &w = open();
    const QRect available = w.screen()->availableGeometry();
    // A main window larger than the screen, as a remembered size may be.
    w.setGeometry(available.left() - 40, available.top() - 30, available.width() + 200, available.height() + 150);
    QApplication::processEvents();
    auto *window = qobject_cast<TDocumentWindow *>(w.MainPc()->widget(0));
    ASSERT_NE(window, nullptr);
    w.FloatPage(window);
    ExpectInsideTheScreen(*window, "floated page");

    DNA().HelpBaseUrl = TestPaths::Share() + QStringLiteral("help/");
    ShowHelpTopic(QStringLiteral("index"));
    THelpWindow *help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    ExpectInsideTheScreen(*help, "help window");
}

// The status line tells of work while it runs, and is empty once it ended.
TEST_F(MainWindowTest, AStatusMessageEndsWithItsWork)
{
    TQd8MainFrm &w = open();
    auto *line = w.findChild<TStatusLine *>();
    ASSERT_NE(line, nullptr);
    // Reading a data file tells of each table it adds, then ends.
    w.OpenAnyFile(project.filePath(QStringLiteral("MW-3.ldat8")));
    ASSERT_NE(w.FindForm(pEditor), nullptr);
    EXPECT_EQ(line->Text()->text(), QString());
    ZardozStatus(QStringLiteral("Exporting a.pdf"));
    EXPECT_EQ(line->Text()->text(), QStringLiteral("Exporting a.pdf"));
    ZardozClose();
    EXPECT_EQ(line->Text()->text(), QString());
}

// The gauge and Cancel of the status bar show while work reports its
// progress, full at "Processing 100%", and go when the work has ended; a
// compile that only tells its warnings leaves neither behind.
TEST_F(MainWindowTest, TheStatusBarShowsAGaugeAndCancelOnlyWhileWorkRuns)
{
    const ShippedLibraries libraries;
    TQd8MainFrm &w = open();
    auto *line = w.findChild<TStatusLine *>();
    ASSERT_NE(line, nullptr);
    const struct {
        const char *step;
        std::function<void()> run;
        bool busy;  // gauge and Cancel shown
        int gauge;  // the gauge's value while shown
        const char *caption;
    } steps[] = {
        {"a status line alone", [] { ZardozStatus(QStringLiteral("Compiling MW-3")); }, false, 0,
         "Please stand by ..."},
        {"half done", [] { ZardozProgress(1, 2); }, true, 50, "Processing 50%"},
        {"all done", [] { ZardozProgress(2, 2); }, true, 100, "Processing 100%"},
        {"closed", [] { ZardozClose(); }, false, 0, "Please stand by ..."},
        {"cleared after progress",
         [] {
             ZardozProgress(1, 1);
             ZardozClear();
         },
         false, 0, "Please stand by ..."},
        {"a warning after the work", [] { ZardozStatus(QStringLiteral("Warning: overlap")); }, false, 0,
         "Please stand by ..."},
    };
    for (const auto &s : steps) {
        s.run();
        QApplication::processEvents();
        EXPECT_EQ(line->Gauge()->isVisible(), s.busy) << s.step;
        EXPECT_EQ(line->CancelButton()->isVisible(), s.busy) << s.step;
        if (s.busy) {
            EXPECT_EQ(line->Gauge()->value(), s.gauge) << s.step;
        }
        EXPECT_EQ(line->StatusWindow()->windowTitle(), QString::fromLatin1(s.caption)) << s.step;
    }
    ZardozClose();

    // A real compile of the sample, which tells what it does on the status line.
    std::unique_ptr<TQDDataModule> data;
    ASSERT_TRUE(LoadDataFile(project.filePath(QStringLiteral("MW-3.ldat8")), data));
    TldBaseList design(true);
    ASSERT_TRUE(design.LoadFromXMLFile(DNA().DesignFile));
    TQDCompiler compiler(*data, design, LogCompileSettingsOf(DNA()), project.filePath(QStringLiteral("MW-3.ldat8")),
                         nullptr);
    ASSERT_TRUE(compiler.Process());
    ZardozStatus(QStringLiteral("Compiled MW-3"));
    QApplication::processEvents();
    EXPECT_FALSE(line->Gauge()->isVisible());
    EXPECT_FALSE(line->CancelButton()->isVisible());
}

// A command file run in the window ends the program with the status its
// report gives, as it would without a window.
TEST_F(MainWindowTest, ACommandFileRunInTheWindowKeepsItsStatus)
{
    const QString failing = project.filePath(QStringLiteral("failing.txt"));
    {
        QFile file(failing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("DATAFILE=missing.ldat8\nDISPLAY\n");
    }
    EXPECT_EQ(open({QStringLiteral("BATCH=") + failing}).CommandFileStatus(), 1);
    EXPECT_EQ(open().CommandFileStatus(), 0);
}

// Before the user has given the project tree a width, it starts wide enough
// for the names it shows: none is cut.
TEST_F(MainWindowTest, TheTreeStartsWideEnoughForItsNames)
{
    TQd8MainFrm &w = open();
    QApplication::processEvents();
    TProjectTree *tree = w.ProjectTree();
    EXPECT_LE(tree->header()->sectionSize(0), tree->viewport()->width());
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
}

TEST_F(MainWindowTest, WindowStateAndSplitterAreRememberedBetweenRuns)
{
    {
        TQd8MainFrm &w = open();
        w.setGeometry(40, 30, 900, 650);
        w.Splitter()->setSizes({260, 640});
        w.CloseUnasked();
    }
    EXPECT_EQ(DNA().WinState, wsNormal);
    EXPECT_EQ(DNA().MainBounds.Width(), 900);
    EXPECT_EQ(DNA().MainBounds.Height(), 650);
    EXPECT_EQ(DNA().IniFile().ReadInteger("PROJECT_MANAGER", "TREE_WIDTH", 0), 260);

    TQd8MainFrm &again = open();
    EXPECT_EQ(again.size(), QSize(900, 650));
    EXPECT_EQ(again.Splitter()->sizes().first(), 260);
}

TEST_F(MainWindowTest, WatcherRefillsTheTreeForProgramFilesBatchFilesIncluded)
{
    TQd8MainFrm &w = open();
    ASSERT_NE(w.FolderWatcher(), nullptr);
    const QTreeWidgetItem *batches = w.ProjectTree()->Section(psBatchFiles);
    QFile created(project.filePath(QStringLiteral("Second.BTC8")));
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    EXPECT_TRUE(WaitFor([&] { return batches->childCount() == 2; }));

    ASSERT_TRUE(
        QFile::rename(project.filePath(QStringLiteral("notes.txt")), project.filePath(QStringLiteral("B.ldat8"))));
    EXPECT_TRUE(WaitFor([&] { return w.ProjectTree()->Section(psDataFiles)->childCount() == 2; }));
}

TEST_F(MainWindowTest, WatcherOverflowRefillsTheWholeTree)
{
    TQd8MainFrm &w = open();
    TDirMon *watcher = w.FolderWatcher();
    ASSERT_NE(watcher, nullptr);
    // Changes the watcher never reported: only a full refresh finds them.
    watcher->SetActive(false);
    QFile created(project.filePath(QStringLiteral("Lost.LDFX8")));
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    ASSERT_EQ(w.ProjectTree()->Section(psDesigns)->childCount(), 1);
    ASSERT_TRUE(watcher->OnRefresh);
    watcher->OnRefresh(*watcher);
    EXPECT_EQ(Children(w.ProjectTree()->Section(psDesigns)), (QStringList{"Lithology1.LDFX8", "Lost.LDFX8"}));
}

TEST_F(MainWindowTest, MonitoringOffStopsTheWatcherAndOnRecreatesIt)
{
    TQd8MainFrm &w = open();
    w.SetMonitorFolder(false);
    EXPECT_EQ(w.FolderWatcher(), nullptr);
    EXPECT_FALSE(DNA().IniFile().ReadBool("PROJECT_MANAGER", "MONITOR_FOLDER", true));
    w.SetMonitorFolder(true);
    EXPECT_NE(w.FolderWatcher(), nullptr);
}

}  // namespace

// A project database beside the project's files, holding two boreholes and
// the field dictionary the transfer reads.
class MainWindowDatabaseTest : public MainWindowTest {
protected:
    MainWindowDatabaseTest()
    {
        RegisterDataEditorPage();
        TProjectDbSchema::Create(database);
        const int second = TProjectDbSchema::AddBorehole(database, QStringLiteral("BH-2"), 10, 20, 30, 12);
        TProjectDbSchema::AddBorehole(database, QStringLiteral("BH-1"), 1, 2, 3, 40);
        const int gamma = TProjectDbSchema::TypeId(database, QStringLiteral("PointType"), QStringLiteral("Gamma"));
        for (int row = 0; row < 3; ++row)
            TProjectDbSchema::Exec(database,
                                   QStringLiteral(
                                       "INSERT INTO \"Point\" (\"BhId\", \"PointTypeId\", \"Depth\", \"Value\") "
                                       "VALUES (?, ?, ?, ?)"),
                                   {second, gamma, row * 2.0, 50.0 + row});
        QDir().mkpath(DNA().PrgData);
        QFile::copy(TestPaths::Share() + QStringLiteral("LocFields.sqlite"),
                    DNA().PrgData + QStringLiteral("LocFields.sqlite"));
    }
    const QString database = project.filePath(QStringLiteral("Project.sqlite"));
};

TEST_F(MainWindowDatabaseTest, TreeListsTheBoreholesAndOpensOneIntoADataEditor)
{
    TQd8MainFrm &w = open();
    EXPECT_EQ(Children(w.ProjectTree()->BoreholeSection()), (QStringList{"BH-1", "BH-2"}));

    w.ProjectTree()->BoreholeSection()->setExpanded(true);
    QTreeWidgetItem *bh2 = entry(QStringLiteral("BH-2"));
    ASSERT_NE(bh2, nullptr);
    EXPECT_TRUE(bh2->flags() & Qt::ItemIsSelectable);
    const size_t before = w.FindAllForms(pEditor).size();
    pressEnter(bh2);
    // The empty start-up editor gives way to the borehole's.
    EXPECT_EQ(w.FindAllForms(pEditor).size(), before);
    const std::vector<TDocumentPage *> editors = w.FindAllForms(pEditor);
    ASSERT_FALSE(editors.empty());
    auto *editor = dynamic_cast<TDataEditorPage *>(editors.back());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Caption(), QStringLiteral("Data - BH-2"));
    TQDDataModule &data = editor->EditData();
    EXPECT_EQ(data.Name, QStringLiteral("BH-2"));
    EXPECT_DOUBLE_EQ(data.Easting, 10);
    const std::vector<TBaseDataList *> points = data.FindDataLists(TQDDataSet{qdPoint});
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->TableName, QStringLiteral("Gamma"));
    EXPECT_EQ(points[0]->Count(), 3);
}

TEST_F(MainWindowDatabaseTest, CompileSelectedReadsBoreholesFromTheDatabase)
{
    TQd8MainFrm &w = open();
    entry(QStringLiteral("BH-2"))->setSelected(true);
    AnswerModal<TLogSettingFrm>([](TLogSettingFrm &dialog) { dialog.ProcessClick(); });
    CompileSelectedToTheEnd(w);
    const std::vector<TDocumentPage *> logs = w.FindAllForms(pLogview);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]->Caption(), QStringLiteral("Log - BH-2"));
}

TEST_F(MainWindowDatabaseTest, ABoreholePageIsSavedBackIntoTheDatabase)
{
    TQd8MainFrm &w = open();
    auto *editor = dynamic_cast<TDataEditorFrm *>(w.OpenBorehole(QStringLiteral("BH-2")));
    ASSERT_NE(editor, nullptr);
    editor->EditData().Easting = 99;
    editor->DataChanged();
    ASSERT_TRUE(editor->Modified());

    EXPECT_TRUE(editor->FileSaveExecute());
    EXPECT_FALSE(editor->Modified());
    EXPECT_EQ(editor->Caption(), QStringLiteral("Data - BH-2"));
    const QList<QVariantList> rows =
        TProjectDbSchema::Rows(database,
                               QStringLiteral(
                                   "SELECT \"Easting\", (SELECT COUNT(*) FROM \"Point\" WHERE \"Point\".\"BhId\" = "
                                   "\"Location\".\"BhId\") FROM \"Location\" WHERE \"Name\" = ?"),
                               {QStringLiteral("BH-2")});
    ASSERT_EQ(rows.size(), 1);  // updated in place, not added again
    EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), 99);
    EXPECT_EQ(rows[0][1].toInt(), 3);
}

// A status window like the program's own: while a file loads it lets pending
// events through, and that is where files handed over by a second start or
// dropped on the window arrive. Each time it lets events through, the next
// arrival is delivered; it watches the page that was being filled when the
// first load began.
class ArrivingDuringLoadView : public TStatusViewStandIn {
public:
    explicit ArrivingDuringLoadView(TQd8MainFrm &window) : m_window(window) {}

    void ProcessEvents() override
    {
        if (!m_watching) {
            m_watching = true;
            m_filled = m_window.MainPc()->currentWidget();
        }
        if (!arrivals.empty()) {
            const std::function<void()> next = arrivals.front();
            arrivals.pop_front();
            next();
        }
        QApplication::processEvents();
        // Gone, or no longer one of the window's pages: closed under its loader.
        if (!m_filled || m_window.MainPc()->indexOf(m_filled) < 0)
            pageLostWhileFilling = true;
    }

    std::deque<std::function<void()>> arrivals;
    bool pageLostWhileFilling = false;

private:
    TQd8MainFrm &m_window;
    bool m_watching = false;
    QPointer<QWidget> m_filled;
};

class MainWindowArrivalTest : public MainWindowTest {
protected:
    MainWindowArrivalTest() { RegisterDataEditorPage(); }
    QString dataFile(const QString &name)
    {
        const QString path = project.filePath(name);
        QFile::copy(project.filePath(QStringLiteral("MW-3.ldat8")), path);
        return path;
    }
    QStringList editorCaptions() const
    {
        QStringList captions;
        for (TDocumentPage *page : window->FindAllForms(pEditor))
            captions << page->Caption();
        return captions;
    }
};

TEST_F(MainWindowArrivalTest, FilesArrivingWhileAFileLoadsOpenAfterItInOrder)
{
    const QString first = dataFile(QStringLiteral("A.ldat8"));
    const QString handed = dataFile(QStringLiteral("B.ldat8"));
    const QString dropped = dataFile(QStringLiteral("C.ldat8"));
    const QString handedLater = dataFile(QStringLiteral("D.ldat8"));
    TQd8MainFrm &w = open();
    w.show();
    ArrivingDuringLoadView view(w);
    view.arrivals = {[&] { w.OpenHandedFiles({handed}); }, [&] { w.OpenDroppedFiles({QUrl::fromLocalFile(dropped)}); },
                     [&] { w.OpenHandedFiles({handedLater}); }};

    EXPECT_EQ(w.OpenAnyFile(first), ftDat8);

    EXPECT_FALSE(view.pageLostWhileFilling);
    EXPECT_TRUE(view.arrivals.empty());
    EXPECT_EQ(editorCaptions(), (QStringList{"Data - A", "Data - B", "Data - C", "Data - D"}));
    for (TDocumentPage *page : w.FindAllForms(pEditor))
        EXPECT_FALSE(dynamic_cast<TDataEditorPage &>(*page).IsEmpty()) << page->Caption().toStdString();
}

// Every file of a first start opens, as every file handed over to a running
// program does; past kMostDocumentsAtOnce the user is asked once, and No
// opens none of them.
TEST_F(MainWindowArrivalTest, EveryFileOfAStartOrAHandOffOpens)
{
    const struct {
        int files;
        std::optional<ModalResult> answer;  // nullopt: nothing is asked
        bool opened;
    } cases[] = {{1, std::nullopt, true},
                 {2, std::nullopt, true},
                 {3, std::nullopt, true},
                 {kMostDocumentsAtOnce + 1, mrYes, true},
                 {kMostDocumentsAtOnce + 1, mrNo, false}};
    // Each opened file's editor reads the libraries: none of them may be asked for.
    const ShippedLibraries libraries;
    QStringList files;
    for (int i = 1; i <= kMostDocumentsAtOnce + 1; ++i)
        files << dataFile(QStringLiteral("W%1.ldat8").arg(i));
    for (const bool start : {true, false})
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << (start ? "first start" : "hand-off") << " of " << c.files << " files");
            const QStringList given = files.mid(0, c.files);
            if (start) {
                window.reset();
                window = std::make_unique<TQd8MainFrm>();
            } else {
                open();
            }
            ScriptedUiServices &ui = script();
            if (c.answer)
                ui.reply(*c.answer);
            if (start)
                window->FormShow(given);
            else
                window->OpenHandedFiles(given);
            EXPECT_EQ(ui.messages().size(), c.answer ? 1 : 0);
            for (const QString &file : given)
                EXPECT_EQ(PageOfFile(window->Pages(), file) != nullptr, c.opened) << file.toStdString();
            // Declined at the start: the start pages.
            if (start && !c.opened) {
                EXPECT_EQ(pageKinds(), (std::vector<TPage>{pVertDesigner, pEditor}));
            }
        }
}

TEST_F(MainWindowArrivalTest, HandingOverMoreThanAFewDozenFilesAsksFirst)
{
    const QString file = dataFile(QStringLiteral("A.ldat8"));
    TQd8MainFrm &w = open();
    const QStringList editorsBefore = editorCaptions();
    QStringList many;
    for (int i = 0; i <= kMostDocumentsAtOnce; ++i)
        many << file;

    script().reply(mrNo);
    w.OpenHandedFiles(many);
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_TRUE(scripted().messages()[0].contains(QStringLiteral("Open all %1 documents?").arg(many.size())));
    EXPECT_EQ(editorCaptions(), editorsBefore);

    w.OpenDroppedFiles({QUrl::fromLocalFile(file)});  // one file opens without a question
    EXPECT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(editorCaptions(), QStringList{"Data - A"});
}
