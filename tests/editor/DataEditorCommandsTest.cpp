// The data editor's commands reached as a user reaches them, through the
// page's menus and tool bar: which entries show on which page, opening,
// saving and templates, the project database, the imports and exports, and
// the compiles (one log, the current log, every open editor).

#include "support/FakePages.h"
#include "support/StatusViewStandIn.h"
#include "support/SystemClose.h"
#include "shell/StatusRuns.h"
#include "support/CompileAllLogs.h"
#include "editor/ui/DataEditor.h"

#include "compile/LogSettingValues.h"
#include "ags/ui/AgsUnit1.h"
#include "shell/ui/DialogEdits.h"
#include "data/DataLists.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "compile/CompileAll.h"
#include "compile/CompileBuffers.h"
#include "data/PointData.h"
#include "design/ldTypes.h"
#include "log/QDBaseList.h"
#include "log/QDBody.h"
#include "compile/LogCompileSettings.h"
#include "editor/DataPages.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "exchange/DbfImage.h"
#include "exchange/ui/FExcelExport.h"
#include "exchange/ui/FImportDlg.h"
#include "exchange/ui/FLASExportDlg.h"
#include "exchange/ui/FLASImportQd.h"
#include "platform/XlsxWorkbook.h"
#include "platform/Paths.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/ProjectFolderFixture.h"
#include "resources/ui/DialogRunner.h"
#include "shell/DateFilter.h"
#include "shell/QdDna.h"
#include "mainwindow/ui/DataEditorCommands.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "projectdb/ProjectDatabaseReach.h"
#include "shell/ui/zYrtCCForm.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"
#include "support/UrlCatcher.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <map>
#include <stdexcept>

namespace {

// Flattens one level of a menu into its captions, with "-" for a separator, so a whole menu can be
// compared with one list. A submenu counts as its caption alone, and hidden actions are listed
// too, because visibility is not looked at.
QStringList Entries(const QMenu *menu)
{
    QStringList entries;
    for (QAction *action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Searches the direct entries only and compares the whole caption, mnemonic ampersand included:
// the menu bar's "Columns" and the popup's "Co&lumns" are different captions. The result is
// nullptr when nothing matches, and the callers here use it at once, so the caption they pass must
// be exact.
QMenu *Submenu(const QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions())
        if (action->menu() && action->text() == caption)
            return action->menu();
    return nullptr;
}

// Triggers the entry of the menu path ("&File", "Import", "LAS ...") as the
// user would pick it.
void Pick(const TDataEditorFrm &page, std::initializer_list<const char *> path)
{
    // Stays null when no title of the menu bar matches. The ASSERT macros leave only this helper,
    // not the test that called it, so after a failed Pick the test's own expectations still run.
    const QMenu *menu = nullptr;
    auto it = path.begin();
    for (QAction *title : page.MenuBar()->actions())
        if (title->text() == QLatin1String(*it))
            menu = title->menu();
    ASSERT_NE(menu, nullptr) << *it;
    // Goes down one menu for each submenu named and triggers the first plain entry it meets. For
    // "&File", "Import", "LAS ..." the second name switches menu to the Import submenu and the
    // third is triggered in it. Names after a plain entry would not be read.
    for (++it; it != path.end(); ++it) {
        QAction *found = nullptr;
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String(*it))
                found = action;
        ASSERT_NE(found, nullptr) << *it;
        if (found->menu()) {
            menu = found->menu();
            continue;
        }
        // A disabled QAction ignores trigger(), so without this check a command that never ran
        // would show up only as some later expectation failing.
        ASSERT_TRUE(found->isEnabled()) << *it;
        found->trigger();
        return;
    }
    // Reached when the path names only a title or ends on a submenu, so that a path cut short
    // cannot pass for a command that did nothing.
    FAIL() << "no command at the end of the path";
}

// The base of the page tests: one editor page of its own, without a main window, over a sample
// project. Questions the commands ask are answered from replies queued on home.ui, so a test
// queues them before it picks the command and reads the recorded requests afterwards.
class DataEditorCommandsTest : public ::testing::Test {
protected:
    DataEditorCommandsTest()
    {
        // The settings are shared by the whole program, so they are pointed at the sample project
        // before the page is made. Tests that change them later change them for every page they
        // have open.
        DNA().ProjectFolder = project.path();
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        // The wizards, compiles and database as the main window installs them.
        InstallDataEditorCommands();
        InstallProjectDatabaseReach();
        page = std::make_unique<TDataEditorFrm>();
        page->resize(900, 600);
    }

    QString sample() const { return project.filePath(QStringLiteral("MW-3.ldat8")); }
    // Returns the full path of the file written. The file is closed, and so flushed, when the
    // local QFile goes out of scope. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(project.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A point data page "Logs" with Depth and GR columns and one row.
    TStringGrid &pointPage()
    {
        // Cells are addressed by column first and then row, with row 0 as the header: (1, 0) is
        // the caption "GR" and (1, 1) its value 40. The grid returned belongs to the page, so the
        // reference ends when a test replaces the page.
        TStringGrid &logs = page->AddNewSheet(QStringLiteral("Logs"), qdPoint)->Grid();
        logs.SetColCount(2);
        logs.SetRowCount(2);
        logs.SetCell(0, 0, QStringLiteral("Depth"));
        logs.SetCell(1, 0, QStringLiteral("GR"));
        logs.SetCell(0, 1, QStringLiteral("1"));
        logs.SetCell(1, 1, QStringLiteral("40"));
        // The new sheet is the last tab. It is made the current one because the commands work on
        // the active page.
        page->PageControl()->setCurrentIndex(page->PageControl()->count() - 1);
        return logs;
    }

    // Members are destroyed in reverse order, so the page goes first, while the project folder,
    // the libraries and the scripted answers still exist. Keep the page last when adding members.
    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    std::unique_ptr<TDataEditorFrm> page;
};

// ---------------------------------------------------------------------------
// Menus, tool bar and what shows where
// ---------------------------------------------------------------------------

TEST_F(DataEditorCommandsTest, MenusListTheirEntriesInOrder)
{
    // The menus are taken by position: 0 is File, 1 is Edit and 3 is Log. A menu inserted before
    // one of these shifts the indexes, while Pick finds its menus by caption.
    const QMenu *file = page->MenuBar()->actions()[0]->menu();
    EXPECT_EQ(Entries(file), (QStringList{"New Empty Editor", "&Open...", "Recent", "Save", "Save &As...", "Close",
                                          "Close All Editors with Save", "Close All Editors", "-",
                                          "New from a Template ...", "New from the Designer", "-",
                                          "Save As &Template...", "Save to Gantrelia DB", "-", "Import", "Export"}));
    EXPECT_EQ(Entries(Submenu(file, "Import")),
              (QStringList{"AGS ...", "DBF ...", "Excel ...", "Excel (Multi-sheet) ...", "LAS ...",
                           "Quendal7 dat file ...", "ZYrt Cloud Connect ...", "Text ..."}));
    EXPECT_EQ(Entries(Submenu(file, "Export")), (QStringList{"Excel ...", "LAS ..."}));

    const QMenu *edit = page->MenuBar()->actions()[1]->menu();
    EXPECT_EQ(Entries(edit), (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All", "-",
                                          "Rows", "Columns"}));
    EXPECT_EQ(Entries(Submenu(edit, "Rows")),
              (QStringList{"&Append...", "&Insert...", "&Delete...", "-", "&Go to..."}));
    const QMenu *columns = Submenu(edit, "Columns");
    EXPECT_EQ(Entries(columns),
              (QStringList{"Math", "Fill &Column ...", "&Resample...", "&Smooth...", "&Filter...", "S&tatistics ..."}));
    EXPECT_EQ(Entries(Submenu(columns, "Math")), (QStringList{"&Constant...", "C&olumn..."}));

    EXPECT_EQ(Entries(page->MenuBar()->actions()[3]->menu()),
              (QStringList{"Create a Log ...", "Update Current Log", "Compile All Logs ...", "-",
                           "Batch Compile ..."}));
    // Only the first eight entries and the last one are pinned. What stands between them is left
    // out of the comparison.
    EXPECT_EQ(Entries(page->GridPopup()).mid(0, 8),
              (QStringList{"Cu&t", "&Copy", "&Paste", "&Delete", "-", "Rows", "Co&lumns", "-"}));
    EXPECT_EQ(Entries(page->GridPopup()).last(), "Delete Data Page");

    // An empty QKeySequence states that the command has no shortcut. The tips are compared as they
    // stand, and not every shortcut is named in its tip: Alt+L is missing from the one of
    // cmdUpdateLog.
    const struct {
        const char *name;
        QKeySequence keys;
        const char *tip;
    } keys[] = {{"cmdCompileLog", QKeySequence(Qt::CTRL | Qt::Key_L), "Compile Data File (Ctrl+L)"},
                {"cmdCompileAllLogs", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L),
                 "Compile All Open Data Files (Ctrl+Alt+L)"},
                {"cmdUpdateLog", QKeySequence(Qt::ALT | Qt::Key_L), "Update Current Log"},
                {"cmdFileSaveAsTemplate", QKeySequence(), "Save As"},
                {"cmdExcelOpen", QKeySequence(), "Open"}};
    for (const auto &k : keys) {
        EXPECT_EQ(page->Action(QString::fromLatin1(k.name))->shortcut(), k.keys) << k.name;
        EXPECT_EQ(page->Action(QString::fromLatin1(k.name))->toolTip(), k.tip) << k.name;
    }
    EXPECT_EQ(page->Action("cmdFileSaveAsTemplate")->statusTip(), "Saves the active as a template");
}

TEST_F(DataEditorCommandsTest, ToolBarRunsFromNewEditorToHelp)
{
    // The buttons are compared by object name, so a changed caption or icon does not matter here
    // but a changed order or separator does.
    QStringList buttons;
    for (QAction *action : page->ToolBar()->actions())
        buttons << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(buttons, (QStringList{"cmdNewEditor", "cmdFileOpen", "cmdFileSave", "-", "cmdEditCut", "cmdEditCopy",
                                    "cmdEditPaste", "cmdEditDelete", "-", "cmdCompileLog", "cmdCompileAllLogs",
                                    "cmdPageSetup", "-", "cmdEditorHelp"}));
    // The catcher has to exist before the command runs, because the address the command opens is
    // then recorded in its list.
    UrlCatcher catcher;
    DNA().HelpBaseUrl = QStringLiteral("https://help.example/quendal8/");
    page->Action("cmdEditorHelp")->trigger();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(catcher.urls[0].toString().contains("data_editor_intro")) << catcher.urls[0].toString().toStdString();
}

TEST_F(DataEditorCommandsTest, EntriesShowForTheKindOfTheActivePage)
{
    // Page kind; then the entries that must show and those that must not.
    const struct {
        // A name in neither list is simply not checked for that kind, so a new entry should be
        // added to the cases where it matters.
        TQDData kind;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {qdBase,
         {"cmdRows", "cmdRowsAppend", "cmdColsFill", "cmdColsStatistics", "cmdSpacer3", "cmdRowsGoTo"},
         {"cmdAddEditNote", "cmdAddEditText", "cmdAddColumn", "cmdEditColumnHeaders", "cmdEditTextNames",
          "cmdColsResample", "cmdSpacer1", "cmdSpacer2"}},
        {qdNote,
         {"cmdAddEditNote", "cmdDeleteEditNote", "cmdRenameEditNote", "cmdEditTextNames", "cmdSpacer1", "cmdSpacer2",
          "cmdRowsGoTo"},
         {"cmdAddEditText", "cmdAddColumn", "cmdRows", "cmdRowsAppend", "cmdColsConstant", "cmdColsFill",
          "cmdColsStatistics", "cmdSpacer3", "cmdEditColumnHeaders"}},
        {qdText,
         {"cmdAddEditText", "cmdRenameEditText", "cmdEditTextNames"},
         {"cmdAddEditNote", "cmdRowsDelete", "cmdColsColumn"}},
        {qdPoint,
         {"cmdAddColumn", "cmdRenameColumn", "cmdDeleteColumn", "cmdEditColumnHeaders", "cmdColsResample",
          "cmdColsSmooth", "cmdColsFilter", "cmdSpacer1", "cmdSpacer2", "cmdRows"},
         {"cmdAddEditNote", "cmdEditTextNames"}},
        {qdPercentage,
         {"cmdEditColumnHeaders", "cmdSpacer2", "cmdColsFill"},
         {"cmdAddColumn", "cmdColsResample", "cmdSpacer1", "cmdEditTextNames"}},
        {qdLithology,
         {"cmdColsConstant", "cmdRowsInsert"},
         {"cmdAddColumn", "cmdEditColumnHeaders", "cmdColsSmooth", "cmdSpacer1", "cmdSpacer2"}},
    };
    // Each case gets a new editor, so no sheet or visibility is carried over from the case before.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto fresh = std::make_unique<TDataEditorFrm>();
        // For qdBase no sheet is added: the case looks at the page a new editor shows by itself.
        if (c.kind != qdBase)
            fresh->PageControl()->setCurrentWidget(fresh->AddNewSheet(QStringLiteral("Page"), c.kind));
        fresh->UpdateActions();
        // Asks the page for the action first and then falls back on any child action with that
        // object name, which also finds actions that Action() does not return. If several children
        // share the name, the last one found is used.
        const auto action = [&fresh](const QString &name) {
            QAction *found = fresh->Action(name);
            if (!found)
                for (QAction *entry : fresh->findChildren<QAction *>())
                    if (entry->objectName() == name)
                        found = entry;
            return found;
        };
        for (const QString &name : c.shown) {
            ASSERT_NE(action(name), nullptr) << name.toStdString();
            EXPECT_TRUE(action(name)->isVisible()) << name.toStdString();
        }
        for (const QString &name : c.hidden)
            EXPECT_FALSE(action(name)->isVisible()) << name.toStdString();
        EXPECT_EQ(fresh->Action("cmdEditPageName")->isEnabled(), c.kind != qdBase);
        EXPECT_EQ(fresh->Action("cmdDeleteDataPage")->isEnabled(), c.kind != qdBase);
        // Notes and texts share two further differences from the other kinds: the caption of
        // cmdEditTextNames and the missing Columns submenu in the grid popup. A point page, for
        // example, shows "Edit Entities ..." and keeps the submenu.
        const bool entity = c.kind == qdNote || c.kind == qdText;
        EXPECT_EQ(fresh->Action("cmdEditTextNames")->text(), entity ? "Edit Rows and Groups ..." : "Edit Entities ...");
        // menuAction() is the entry that stands for the submenu in its parent menu, so its
        // visibility is that of the whole submenu.
        EXPECT_EQ(Submenu(fresh->GridPopup(), "Co&lumns")->menuAction()->isVisible(), !entity);
    }
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

TEST_F(DataEditorCommandsTest, SaveOnAnUntitledPageAsksForANameAndAnEmptyNameSavesNothing)
{
    pointPage();
    // Both answers are queued before the command: the chooser is accepted with an empty name, then
    // the failure notice is acknowledged.
    home.ui.reply(FileAnswer{true, QString(), 1}).reply(mrOk);
    Pick(*page, {"&File", "Save"});
    // Exactly two requests in this order. std::get throws when a request is of another kind, so
    // the two reads below also check which came first.
    ASSERT_EQ(home.ui.requests().size(), 2u);
    const auto &chooser = std::get<FileRequest>(home.ui.requests()[0]);
    EXPECT_EQ(chooser.mode, FileDialogMode::Save);
    EXPECT_EQ(chooser.defaultExt, "ldat8");
    const auto &notice = std::get<MessageRequest>(home.ui.requests()[1]);
    EXPECT_EQ(notice.caption, "Data Save Failure");
    EXPECT_TRUE(notice.text.contains("\"untitled\"")) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains("The file must have a name"));
    // A failed save leaves the page as it was: still without a source and still modified, so the
    // data can be saved again.
    EXPECT_EQ(page->DataSource(), "");
    EXPECT_TRUE(page->Modified());

    // With a name, Save As writes the page and follows the file.
    const QString target = project.filePath(QStringLiteral("Logs.ldat8"));
    // One reply is enough here. The page is still untitled, so Save asks for a name once more, but
    // with a name given no notice follows.
    home.ui.reply(FileAnswer{true, target, 1});
    Pick(*page, {"&File", "Save"});
    EXPECT_EQ(page->DataSource(), target);
    EXPECT_FALSE(page->Modified());
    // The file is read back through the loader and not through the page, which shows that the one
    // table really reached the disk.
    std::unique_ptr<TQDDataModule> back;
    ASSERT_TRUE(LoadDataFile(target, back));
    EXPECT_EQ(back->Count(), 1);
}

TEST_F(DataEditorCommandsTest, SaveAsTemplateWritesTheTablesWithoutRowsAndKeepsTheSource)
{
    ASSERT_TRUE(page->OpenDataFile(sample(), false));
    // The page works with the program's recent data files and template
    // depths, as they are when it uses them.
    ASSERT_NE(DNA().QdDatHistory, nullptr);
    EXPECT_EQ(DNA().QdDatHistory->Entries().value(0), sample());
    // These are set after the file was opened, so the template can only have them if the command
    // reads the settings at the time it saves.
    DNA().StartDepth = 4;
    DNA().EndDepth = 40;
    const QString target = project.filePath(QStringLiteral("Blank.ldat8x"));
    home.ui.reply(FileAnswer{true, target, 1});
    Pick(*page, {"&File", "Save As &Template..."});
    const auto &chooser = std::get<FileRequest>(home.ui.requests()[0]);
    // The chooser proposes "untitled" and not the name of the open file, so accepting it unchanged
    // does not suggest overwriting the data with a template.
    EXPECT_EQ(chooser.fileName, "untitled");
    EXPECT_EQ(chooser.filter, "Template Files(*.ldat8x)|*.ldat8x|All Files (*.*)|*.*");
    EXPECT_EQ(chooser.defaultExt, "ldat8x");
    // Writing a template does not move the page to the new file: its source stays the sample,
    // unlike after Save As.
    EXPECT_EQ(page->DataSource(), sample());

    std::unique_ptr<TQDDataModule> original;
    std::unique_ptr<TQDDataModule> blank;
    ASSERT_TRUE(LoadDataFile(sample(), original));
    ASSERT_TRUE(LoadDataFile(target, blank));
    EXPECT_EQ(blank->TopDepth, 4);
    EXPECT_EQ(blank->BaseDepth, 40);
    ASSERT_EQ(blank->Count(), original->Count());
    // The two files are compared table by table at the same index, so the template must keep the
    // order of the tables as well as their names.
    for (int i = 0; i < blank->Count(); ++i) {
        EXPECT_EQ((*blank)[i]->TableName, (*original)[i]->TableName);
        // The entries of edit notes and texts are names, which a template keeps.
        if (!EntityDataTypes.Contains((*blank)[i]->TableType())) {
            EXPECT_EQ((*blank)[i]->Count(), 0) << (*blank)[i]->TableName.toStdString();
        }
    }

    // A template needs a name too.
    home.ui.reply(FileAnswer{true, QString(), 1}).reply(mrOk);
    Pick(*page, {"&File", "Save As &Template..."});
    // Only the last message is read, because the first template was written in this same test and
    // the list of messages runs over the whole test.
    EXPECT_TRUE(home.ui.messages().last().contains("The template file must have a name"));
}

// ---------------------------------------------------------------------------
// The project database
// ---------------------------------------------------------------------------

class SaveToDatabaseTest : public DataEditorCommandsTest {
protected:
    // Members are built before the constructor body runs, so the database folder below already
    // exists when the dictionary is ensured.
    SaveToDatabaseTest() { TestProjectFolder::EnsureDictionary(); }

    // The sample as a file of the folder, opened with a comment of the user's.
    void openCopyIn(const QString &folder, const QString &name)
    {
        // QFile::copy does not overwrite, so the name must be new in the folder; an existing file
        // fails the assertion.
        const QString copy = QDir(folder).filePath(name);
        ASSERT_TRUE(QFile::copy(sample(), copy));
        ASSERT_TRUE(page->OpenDataFile(copy, false));
        // Stands in for the comment dialog: it puts the text in and returns true as if the user
        // had accepted. EditComments then takes the text over and leaves the page modified, which
        // the tests for saving and declining build on.
        page->EditCommentsText = [](QString &text, int) {
            text = QStringLiteral("Artesian at 12 m");
            return true;
        };
        page->EditComments();
    }
    // Reads the borehole with a loader of its own, so the result shows what is in the database and
    // not what the page holds. The module may be null when the read fails, so callers check it
    // before using it.
    std::unique_ptr<TQDDataModule> readBack(const QString &folder, const QString &name)
    {
        TDBLoader loader;
        TLoaderSettings settings;
        settings.FileFldr = IncludeTrailingPathDelimiter(folder);
        settings.BhName = name;
        std::unique_ptr<TQDDataModule> back;
        EXPECT_TRUE(loader.DB_Read(settings, back));
        return back;
    }

    // A project folder with a database, as against elsewhere, which is a plain temporary folder. A
    // copy placed in one or the other decides whether the command has to ask for a project.
    TestProjectFolder database{TProjectAccess::Native};
    QTemporaryDir elsewhere;
};

TEST_F(SaveToDatabaseTest, UntitledPageWritesNothing)
{
    // The page has data but no file name. The command then ends without asking anything, and the
    // page stays untitled.
    pointPage();
    Pick(*page, {"&File", "Save to Gantrelia DB"});
    EXPECT_TRUE(home.ui.requests().empty());
    EXPECT_EQ(page->DataSource(), "");
}

TEST_F(SaveToDatabaseTest, FileOutsideAProjectGoesToTheChosenProjectAndKeepsItsComments)
{
    // The name has two dots on purpose. The borehole is called after the part before the first
    // dot, so "Bore.1.ldat8" becomes "Bore" and not "Bore.1".
    openCopyIn(elsewhere.path(), QStringLiteral("Bore.1.ldat8"));
    home.ui.reply(FileAnswer{true, database.Folder(), 1});
    Pick(*page, {"&File", "Save to Gantrelia DB"});

    const auto &asked = std::get<FolderRequest>(home.ui.requests()[0]);
    EXPECT_EQ(asked.folder, project.path());  // the settings' project folder offered
    // Kind 1 is a source in the project database. A page opened from a file reports 0, as the test
    // that declines the folder shows.
    EXPECT_EQ(page->GetSourceKind(), 1);
    // A borehole's source is written as the folder without its trailing delimiter, then "$", then
    // the borehole name.
    EXPECT_EQ(page->DataSource(), ExcludeTrailingPathDelimiter(database.Folder()) + "$Bore");
    // The status bar names the borehole as a user reads it.
    EXPECT_EQ(page->StatusPanel(TDataEditorFrm::spSource)->text(),
              "Bore in the project database of " + ExcludeTrailingPathDelimiter(database.Folder()));
    EXPECT_FALSE(page->Modified());
    EXPECT_EQ(page->Doc().Comments(), "Artesian at 12 m");

    // Read back, and saved again: the comments stay with the borehole.
    std::unique_ptr<TQDDataModule> back = readBack(database.Folder(), QStringLiteral("Bore"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Comments.contains("Artesian")) << back->Comments.toStdString();
    // The flag is cleared first so that Save is tried on a page without changes; writing it again
    // must not lose the comments.
    page->SetModifiedFlag(false);
    Pick(*page, {"&File", "Save"});
    back = readBack(database.Folder(), QStringLiteral("Bore"));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->Comments.contains("Artesian")) << back->Comments.toStdString();

    // A new page reads it as the user opens a borehole.
    DNA().ProjectFolder = database.Folder();
    TDataEditorFrm reader;
    // Only the borehole's name is passed, and no folder, which is why the settings' project folder
    // was turned to the database just before.
    ASSERT_TRUE(reader.OpenBhLog(QStringLiteral("Bore")));
    // Compares only whether both pages have a first grid page, not what stands in it.
    EXPECT_EQ(reader.GridPage(0) != nullptr, page->GridPage(0) != nullptr);
    EXPECT_TRUE(reader.Doc().Comments().contains("Artesian"));
}

TEST_F(SaveToDatabaseTest, FileInAProjectFolderGoesToThatProjectWithoutAsking)
{
    openCopyIn(database.Folder(), QStringLiteral("Quay.ldat8"));
    Pick(*page, {"&File", "Save to Gantrelia DB"});
    // No reply was queued, and none was needed: the file's own folder already settles the project.
    EXPECT_TRUE(home.ui.requests().empty());
    EXPECT_EQ(page->DataSource(), ExcludeTrailingPathDelimiter(database.Folder()) + "$Quay");
    EXPECT_NE(readBack(database.Folder(), QStringLiteral("Quay")), nullptr);
    // The settings still name the sample project, and it must have received nothing. The folder of
    // the file goes before the folder of the settings.
    EXPECT_TRUE(DB_BoreholeNames(project.path()).isEmpty());
}

TEST_F(SaveToDatabaseTest, DecliningTheFolderQuestionWritesNothing)
{
    openCopyIn(elsewhere.path(), QStringLiteral("Bore.ldat8"));
    // The first field false means the user cancelled the folder question.
    home.ui.reply(FileAnswer{false, QString(), 1});
    Pick(*page, {"&File", "Save to Gantrelia DB"});
    EXPECT_EQ(page->GetSourceKind(), 0);
    EXPECT_TRUE(page->Modified());
}

// ---------------------------------------------------------------------------
// In the main window
// ---------------------------------------------------------------------------

class CommandsInMainWindow : public DataEditorCommandsTest {
protected:
    // The base fixture has already set the settings and installed the commands by now. The page
    // kinds are registered before the window is made, and the window comes up with an editor open,
    // which tests reach through editors().front().
    CommandsInMainWindow()
    {
        RegisterFakePages();  // the design and compiled logs open in light pages
        RegisterDataEditorPage();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({});
        window->show();
    }
    // The window and its pages go before the base fixture takes down its page, its project and the
    // scripted answers.
    ~CommandsInMainWindow() override { window.reset(); }

    // Asks the window afresh on each call, so the list is always the current one. A newly opened
    // editor is the last of it, which openCopy and several tests use. The pointers belong to the
    // window and end with their page.
    std::vector<TDataEditorFrm *> editors() const
    {
        std::vector<TDataEditorFrm *> found;
        for (TDocumentPage *editor : window->FindAllForms(pEditor))
            found.push_back(dynamic_cast<TDataEditorFrm *>(editor));
        return found;
    }
    size_t logCount() const { return window->FindAllForms(pLogview).size(); }
    // Opens a copy of the sample named so in a new page.
    TDataEditorFrm *openCopy(const QString &name)
    {
        // QFile::copy leaves an existing file alone, so a second call with the same name opens the
        // file that is already there. The test that runs several cases with First.ldat8 and
        // Second.ldat8 depends on this.
        const QString copy = project.filePath(name);
        QFile::copy(sample(), copy);
        window->OpenAnyFile(copy);
        return editors().back();
    }
    // The log settings as the user leaves them, counted.
    void acceptLogSettings(TDataEditorFrm &editor, int &asked, bool *hidden = nullptr)
    {
        // The hook accepts whatever it was offered, since it leaves the values it may change
        // untouched. It keeps a reference to asked and the pointer hidden, so both must live as
        // long as the editor can call it.
        editor.AskLogSettings = [&asked, hidden](double &, double &, double, double, TLogDesignChoice &,
                                                 TTimeDateFilter &, bool hideDepths) {
            ++asked;
            if (hidden)
                *hidden = hideDepths;
            return true;
        };
    }

    std::unique_ptr<TQd8MainFrm> window;
};

TEST_F(CommandsInMainWindow, OpenCommandsAskAboutAnotherExtensionAndOpenANewPage)
{
    // This editor stays open through the whole test, so each command is started from the same page
    // while the others open beside it.
    TDataEditorFrm *start = editors().front();
    const QString notQd7 = sample();
    home.ui.reply(FileAnswer{true, notQd7, 1}).reply(mrNo);
    Pick(*start, {"&File", "Import", "Quendal7 dat file ..."});
    // Answering No to the extension question opens nothing: the editor the window started with is
    // still the only one.
    EXPECT_EQ(editors().size(), 1u);
    EXPECT_EQ(std::get<FileRequest>(home.ui.requests()[0]).title, "Open a Quendal7 Data File");
    EXPECT_EQ(home.ui.messages().last(), "The file '" + notQd7 +
                                             "' does not have the correct file QD7 extension '.dat', try to open "
                                             "it anyway?");

    // A previous-version file opens in a page of its own, which offers to save it.
    home.ui.reply(FileAnswer{true, project.filePath(QStringLiteral("Old well.dat")), 1}).reply(mrNo);
    // The extension fits this time, so the mrNo queued above is not spent on the extension
    // question but on the offer to save the converted file.
    Pick(*start, {"&File", "Import", "Quendal7 dat file ..."});
    ASSERT_EQ(editors().size(), 2u);
    EXPECT_EQ(editors()[1]->Caption(), "Data - Old well");
    // The page the command came from is left untouched and still has no source.
    EXPECT_EQ(start->DataSource(), "");

    // The template: the file's tables as new, untitled data.
    home.ui.reply(FileAnswer{true, project.filePath(QStringLiteral("MW-3 template.ldat8x")), 1});
    Pick(*start, {"&File", "New from a Template ..."});
    ASSERT_EQ(editors().size(), 3u);
    EXPECT_EQ(editors()[2]->Caption(), "Data - untitled");
    EXPECT_NE(editors()[2]->GridPage(0), nullptr);

    Pick(*start, {"&File", "New Empty Editor"});
    EXPECT_EQ(editors().size(), 4u);
}

TEST_F(CommandsInMainWindow, CloseAllEditorsClosesEveryEditorWithoutAsking)
{
    // There are two editors now, this one and the one the window started with. The flag is cleared
    // so that no unsaved change could raise a question.
    TDataEditorFrm *one = openCopy(QStringLiteral("One.ldat8"));
    one->SetModifiedFlag(false);
    Pick(*one, {"&File", "Close All Editors"});
    // The page that started the command is closed with the others, so the pointer one must not be
    // used from here on.
    EXPECT_TRUE(editors().empty());
    EXPECT_TRUE(home.ui.requests().empty());
}

TEST_F(CommandsInMainWindow, CreateALogCompilesThePageAfterTheLogSettings)
{
    TDataEditorFrm *editor = openCopy(QStringLiteral("Bore.ldat8"));
    int asked = 0;
    // Starts as true so that the false expected below can only have come from the hook. A single
    // log offers the depths, while Compile All Logs hides them.
    bool hidden = true;
    acceptLogSettings(*editor, asked, &hidden);
    Pick(*editor, {"L&og", "Create a Log ..."});
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(hidden);
    ASSERT_EQ(logCount(), 1u);
    EXPECT_NE(editor->LastLogView(), nullptr);

    // Declined settings compile nothing.
    editor->AskLogSettings = [](double &, double &, double, double, TLogDesignChoice &, TTimeDateFilter &, bool) {
        return false;
    };
    Pick(*editor, {"L&og", "Create a Log ..."});
    // The count stays at 1: the declined run adds no log and also leaves the earlier one open.
    EXPECT_EQ(logCount(), 1u);
}

// Each Create a Log of one editor's data replaces the unsaved view of its
// last log; another editor's view stays.
TEST_F(CommandsInMainWindow, CreateALogReplacesTheUnsavedViewOfTheSameData)
{
    TDataEditorFrm *other = openCopy(QStringLiteral("Other.ldat8"));
    int asked = 0;
    acceptLogSettings(*other, asked);
    Pick(*other, {"L&og", "Create a Log ..."});
    ASSERT_EQ(logCount(), 1u);
    TDataEditorFrm *editor = openCopy(QStringLiteral("Bore.ldat8"));
    acceptLogSettings(*editor, asked);
    // The first run adds a second log beside the other editor's, and runs two and three put a new
    // view in place of the old one. The count is therefore 2 after each run.
    for (int run = 1; run <= 3; ++run) {
        // The key acts on the page the user sees: the editor comes to the front.
        window->ShowForm(*editor);
        Pick(*editor, {"L&og", "Create a Log ..."});
        EXPECT_EQ(logCount(), 2u) << run;
        EXPECT_NE(editor->LastLogView(), nullptr) << run;
    }
    EXPECT_NE(other->LastLogView(), nullptr);
    // One question for the other editor and three for this one: each run asks anew, also when it
    // replaces a view.
    EXPECT_EQ(asked, 4);
}

TEST_F(CommandsInMainWindow, CreateALogOnAnEditorWhoseTabIsNotShownDoesNothing)
{
    TDataEditorFrm *behind = openCopy(QStringLiteral("Behind.ldat8"));
    openCopy(QStringLiteral("Front.ldat8"));
    ASSERT_NE(window->MainPc()->currentWidget(), behind);
    int asked = 0;
    acceptLogSettings(*behind, asked);
    // Runs the command by name and not through the menu, as a key press could reach an editor
    // behind another. It must stop before the log settings are asked for.
    behind->ExecuteCommand(QStringLiteral("cmdCompileLog"));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(logCount(), 0u);
}

TEST_F(CommandsInMainWindow, UpdateCurrentLogReusesTheLastViewerPage)
{
    TDataEditorFrm *editor = openCopy(QStringLiteral("Bore.ldat8"));
    Pick(*editor, {"L&og", "Update Current Log"});
    ASSERT_EQ(logCount(), 1u);
    // Kept to compare identity later: the second update must fill this very page and not close it
    // and open another.
    TDocumentPage *viewer = editor->LastLogView();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(window->MainPc()->currentWidget(), window->WindowOf(*window->FindAllForms(pLogview)[0]));

    // The update brought the viewer to the front, as checked above, and the command acts only on
    // an editor whose tab is shown. Without this line the second update would do nothing.
    window->ShowForm(*editor);
    Pick(*editor, {"L&og", "Update Current Log"});
    EXPECT_EQ(logCount(), 1u);
    EXPECT_EQ(editor->LastLogView(), viewer);

    // Its viewer closed, the next update makes a new one.
    window->CloseAll(pLogview, false);
    QApplication::processEvents();
    // The editor must forget a closed viewer and not hold on to a dead pointer. The next update
    // then finds no viewer and raises the count from 0 to 1.
    EXPECT_EQ(editor->LastLogView(), nullptr);
    window->ShowForm(*editor);
    Pick(*editor, {"L&og", "Update Current Log"});
    EXPECT_EQ(logCount(), 1u);
}

// The record streams of a log large enough to be kept for the next compile:
// where each lies and a copy of its records.
struct LargeStreams {
    // Addresses for comparison only. The log they were taken from may be gone by the time they are
    // compared, so they must not be read through.
    std::vector<const char *> Places;
    // In the same order as Places, one copy of the bytes for each address.
    std::vector<QByteArray> Records;
};

LargeStreams LargeStreamsOf(const TQDBaseList &log)
{
    LargeStreams streams;
    // Only TQDBodyRect items are looked at, and they are chosen by the capacity of their buffer,
    // not by the bytes in use. A large buffer that is only partly filled therefore counts as well.
    for (int i = 0; i < log.Count(); ++i)
        if (const auto *column = dynamic_cast<const TQDBodyRect *>(log.Items(i));
            column && column->Data.capacity() >= TCompileBuffers::SmallestKept) {
            // constData() does not detach. The non-const data() could move a shared array to a new
            // buffer, and the address would say nothing about where the log lies.
            streams.Places.push_back(column->Data.constData());
            // Building the array from a pointer and a length copies the bytes. A plain copy of
            // Data would share its buffer and hold a reference to it, which would disturb the very
            // reuse this test watches.
            streams.Records.push_back(QByteArray(column->Data.constData(), column->Data.size()));
        }
    return streams;
}

TEST_F(CommandsInMainWindow, UpdateCurrentLogWritesTheNewLogWhereTheLogItReplacedWas)
{
    // A gamma ray curve long enough for its stream to be worth keeping.
    std::unique_ptr<TQDDataModule> data;
    ASSERT_TRUE(LoadDataFile(SampleProject::SamplesFolder() + QStringLiteral("/Kestrel-1.ldat8"), data));
    TBaseDataList *gamma = data->FindDataList(QStringLiteral("GR"), ldCurve);
    ASSERT_NE(gamma, nullptr);
    gamma->Clear();
    // The depths run from 400 in steps of 0.1, so the last of the 10000 rows lies at 1399.9,
    // inside the 400 to 1800 set below. The values go from 20 to 132 and start again every 113
    // rows.
    constexpr int kSamples = 10000;
    for (int i = 0; i < kSamples; ++i) {
        auto row = std::make_unique<TPointData>();
        row->Depth.SetValue(400 + i * 0.1, fkReal);
        row->Value.SetValue(20 + i % 113, fkReal);
        // The list takes over the row; the local pointer is empty after the move.
        gamma->AddData(std::move(row));
    }
    const QString file = project.filePath(QStringLiteral("Kestrel long GR.ldat8"));
    SaveDataFile(file, data.get());
    QFile::copy(SampleProject::SamplesFolder() + QStringLiteral("/DeepWell1.LDFX8"),
                project.filePath(QStringLiteral("DeepWell1.LDFX8")));
    // The update compiles with the open design page's design.
    auto *designer = dynamic_cast<TFakeDesigner *>(window->FindForm(pVertDesigner));
    ASSERT_NE(designer, nullptr);
    ASSERT_TRUE(designer->OpenLogDesign(project.filePath(QStringLiteral("DeepWell1.LDFX8"))));
    DNA().StartDepth = 400;
    DNA().EndDepth = 1800;
    window->OpenAnyFile(file);
    TDataEditorFrm *editor = editors().back();
    // Gives the log the viewer shows at this moment. The reference is good only until the next
    // update, so every call below takes its streams out at once. It uses EXPECT because a lambda
    // that returns a value cannot use ASSERT.
    const auto shownLog = [&]() -> const TQDBaseList & {
        const auto *viewer = dynamic_cast<const TFakeLogView *>(editor->LastLogView());
        EXPECT_TRUE(viewer && viewer->Log());
        return *viewer->Log();
    };

    Pick(*editor, {"L&og", "Update Current Log"});
    const LargeStreams first = LargeStreamsOf(shownLog());
    // Without a large stream the comparisons below would hold between empty lists and prove
    // nothing.
    ASSERT_FALSE(first.Places.empty());

    // The second update's viewer hands the first log back to the editor.
    window->ShowForm(*editor);
    Pick(*editor, {"L&og", "Update Current Log"});
    // The buffers are kept for each editor, so they are asked for by editor. After the second
    // update they are those of the first log, one for every large stream it had.
    const TCompileBuffers *kept = CompileBuffersKeptBy(*editor);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->KeptCount(), first.Places.size());
    // Only the records are compared here. The first log was still being shown while the second was
    // compiled, so the second could not lie in the same place.
    EXPECT_EQ(LargeStreamsOf(shownLog()).Records, first.Records);

    // The third is written where the first was, with the records of a fresh compile.
    window->ShowForm(*editor);
    Pick(*editor, {"L&og", "Update Current Log"});
    const LargeStreams third = LargeStreamsOf(shownLog());
    // Compared by position in the list, so each stream must land in the buffer that its own
    // counterpart had, not just in any of the kept ones.
    EXPECT_EQ(third.Places, first.Places);
    EXPECT_EQ(third.Records, first.Records);
    EXPECT_EQ(logCount(), 1u);
}

TEST_F(CommandsInMainWindow, CompileAllCompilesEachEditorAndListsTheOnesThatFailed)
{
    // Closes the editor the window started with, so the run covers exactly the three files opened
    // next.
    window->CloseAll(pEditor, false);
    TDataEditorFrm *first = openCopy(QStringLiteral("First.ldat8"));
    TDataEditorFrm *broken = openCopy(QStringLiteral("Broken.ldat8"));
    TDataEditorFrm *last = openCopy(QStringLiteral("Last.ldat8"));
    // Only this editor gets depths of its own. The 3 and 33 found in the settings at the end show
    // that the last compiled document left them there.
    last->Doc().SetBhValue(bfStart, 3);
    last->Doc().SetBhValue(bfEnd, 33);
    int asked = 0;
    bool hidden = false;
    acceptLogSettings(*first, asked, &hidden);
    // The hook is set on the editor the command starts from and serves every document of the run.
    // It holds the broken editor's source as a copied string, so it does not touch an editor while
    // the run goes on.
    first->CompileOne = [brokenSource = broken->Doc().Source().PanelText()](TQDDataModule &data, const QString &source,
                                                                            const TldBaseList &design,
                                                                            const TLogCompileSettings &settings,
                                                                            const TTimeDateFilter &filter) {
        if (source == brokenSource)
            throw std::runtime_error("no design for this one");
        return CompileLogBeside(data, source, design, settings, filter);
    };
    UrlCatcher catcher;
    // Answers the single message at the end that reports the failures.
    home.ui.reply(mrOk);
    // The compiles go on beside the window after the click, so this helper sees the run through to
    // its end. The checks below would otherwise meet it half done.
    CompileAllLogsToTheEnd([&] { Pick(*first, {"L&og", "Compile All Logs ..."}); });

    // The settings are asked for once for the whole run and not once per document.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(hidden);
    // Three documents less the one that threw. The failure in the middle does not stop the last
    // one.
    EXPECT_EQ(logCount(), 2u);
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_TRUE(home.ui.messages()[0].startsWith("Failed to compile 1 logs.")) << home.ui.messages()[0].toStdString();
    const QString errorFile = QDir(project.path()).filePath(QStringLiteral("Compile Errors.txt"));
    QFile errors(errorFile);
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly | QIODevice::Text));
    // The file lists each failed document by its file name with the extension, one to a line,
    // without the reason.
    EXPECT_EQ(QString::fromUtf8(errors.readAll()).trimmed(), "Broken.ldat8");
    // The list of errors is opened for the user, and the catcher receives its address in place of
    // the desktop.
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toLocalFile(), errorFile);
    // The settings keep the last editor's depths.
    EXPECT_EQ(DNA().StartDepth, 3);
    EXPECT_EQ(DNA().EndDepth, 33);
    // The command can be used again once the run is over.
    EXPECT_TRUE(first->Action("cmdCompileAllLogs")->isEnabled());
}

// Compile All Logs compiles the open editors' documents beside the window:
// its event loop serves the user meanwhile, an editor closed or edited while
// the run goes on does not change what the run compiles (it took a copy),
// and Cancel stops the run after the document being compiled and says so.
TEST_F(CommandsInMainWindow, CompileAllLogsRunsBesideTheWindow)
{
    // The items of every table of a module: what a compile was given.
    const auto itemsOf = [](const TQDDataModule &data) {
        int items = 0;
        for (int i = 0; i < data.Count(); ++i)
            items += data[i]->Count();
        return items;
    };
    // Declared outside the cases because two of their actions capture it by reference. Each round
    // points it at a newly opened editor before the run starts.
    TDataEditorFrm *second = nullptr;
    const struct {
        const char *name;
        std::function<void()> action;
        // How many logs must be open at the end. Cancel comes at the first file, and that one is
        // still finished, so 1 of 2 remains; the other cases keep both.
        size_t logs;
        bool cancels;
    } cases[] = {
        {"nothing", [] {}, 2, false},
        {"the second editor closed", [&second] { delete second; }, 2, false},
        {"the second editor's grid emptied",
         [&second] {
             TStringGrid &grid = second->Doc().Pages().PageGrid(0);
             // Deletes from the first row below the header to the end. With one fixed row and ten
             // rows in all, that is nine rows starting at row 1.
             grid.DeleteRows(grid.FixedRows(), grid.RowCount() - grid.FixedRows());
             second->Doc().SaveEditor();
         },
         2, false},
        {"Cancel of the run", [] { CancelEveryRun(); }, 1, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window->CloseAll(pEditor, false);
        window->CloseAll(pLogview, false);
        // Closed pages may still wait for their deferred deletion. Sending those events now makes
        // sure the pages of the last case are gone before new ones are opened and counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TDataEditorFrm *first = openCopy(QStringLiteral("First.ldat8"));
        second = openCopy(QStringLiteral("Second.ldat8"));
        // Counted before the run and before any action touches the editor, so it can be compared
        // with what the compile was given.
        const int taken = itemsOf(*second->Doc().QdData());
        // With an empty sample, the case that empties the grid could not be told from the others.
        ASSERT_GT(taken, 0);
        int asked = 0;
        acceptLogSettings(*first, asked);
        // What each compile was given, by file; the jobs run one after the other.
        std::map<QString, int> given;
        first->CompileOne = [&given, &itemsOf](TQDDataModule &data, const QString &source, const TldBaseList &design,
                                               const TLogCompileSettings &settings, const TTimeDateFilter &filter) {
            given[ExtractFileName(source)] = itemsOf(data);
            return CompileLogBeside(data, source, design, settings, filter);
        };
        // Messages pile up over all the cases, so only those from this index on belong to the
        // present one.
        const qsizetype before = home.ui.messages().size();
        if (c.cancels)
            home.ui.reply(mrOk);  // what the run says of the cancel
        // A timer with interval 0 fires whenever the event loop comes round. Only the ticks that
        // fall while a job is running are counted, so a run that blocked the window would leave
        // this at 0.
        int ticksDuringTheRun = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] { ticksDuringTheRun += TStatusJob::Running() > 0; });
        ticks.start(0);
        {
            // Lives only for the run, and performs the case's action when the first file is
            // reached. Given shows afterwards that the action really took place, so a case cannot
            // pass undisturbed.
            ActionAtTheFirstFile status(c.action);
            CompileAllLogsToTheEnd([&] { Pick(*first, {"L&og", "Compile All Logs ..."}); });
            EXPECT_TRUE(status.Given);
        }
        EXPECT_GT(ticksDuringTheRun, 0);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(logCount(), c.logs);
        EXPECT_EQ(given.count(QStringLiteral("First.ldat8")), 1u);
        // The second is compiled from what was taken, whatever became of its editor.
        EXPECT_EQ(given.count(QStringLiteral("Second.ldat8")), c.cancels ? 0u : 1u);
        // Checked first because operator[] on a map would add the missing file with a count of 0.
        if (given.count(QStringLiteral("Second.ldat8"))) {
            EXPECT_EQ(given[QStringLiteral("Second.ldat8")], taken);
        }
        const QStringList said = home.ui.messages().mid(before);
        // Compared with c.cancels and not just expected to be true, so the message must appear
        // after a cancel and must be absent in the other three cases.
        EXPECT_EQ(said.join(u'\n').contains(QStringLiteral("Compile All Logs was cancelled after 1 of 2 files; 1 logs "
                                                           "were compiled.")),
                  c.cancels)
            << said.join(u'\n').toStdString();
        // A reply left over would mean that a question the case counts on was never asked.
        EXPECT_EQ(home.ui.pendingReplies(), 0);
        // Neither a closed nor an emptied editor nor a cancel counts as a failed compile, so no
        // error list is written.
        EXPECT_FALSE(QFile::exists(QDir(project.path()).filePath(QStringLiteral("Compile Errors.txt"))));
    }
}

// What Compile All Logs leaves at its end: the warnings its compiles told
// stand as its run's report, and a date filter the user set while it ran
// is not put back to the one taken at the click.
TEST_F(CommandsInMainWindow, CompileAllLogsKeepsItsWarningsAndTheUsersSettings)
{
    window->CloseAll(pEditor, false);
    TDataEditorFrm *first = openCopy(QStringLiteral("First.ldat8"));
    openCopy(QStringLiteral("Second.ldat8"));
    int asked = 0;
    acceptLogSettings(*first, asked);
    // Set on the first editor but called for both files, so each of them leaves one warning that
    // names it.
    first->CompileOne = [](TQDDataModule &data, const QString &source, const TldBaseList &design,
                           const TLogCompileSettings &settings, const TTimeDateFilter &filter) {
        // As a compile tells what it could not place.
        ZardozStatus(QStringLiteral("Warning: nothing placed for ") + ExtractFileName(source));
        return CompileLogBeside(data, source, design, settings, filter);
    };
    // The filter as it stands at the click. The action below changes both values during the run,
    // and the final checks tell the user's 40000 from the 39127 taken at the start.
    DNA().DateFilterType = ftNone;
    DNA().StartDate = 39127;
    {
        ActionAtTheFirstFile status([] {
            DNA().DateFilterType = ftRange;
            DNA().StartDate = 40000;
        });
        CompileAllLogsToTheEnd([&] { Pick(*first, {"L&og", "Compile All Logs ..."}); });
        EXPECT_TRUE(status.Given);
    }
    EXPECT_EQ(logCount(), 2u);
    EXPECT_EQ(DNA().DateFilterType, ftRange);
    EXPECT_DOUBLE_EQ(DNA().StartDate, 40000);
    // One run for the whole command, not one for each file. The assertion also guards the index on
    // the next line.
    ASSERT_EQ(TStatusRuns::Instance().Runs().size(), 1u);
    const TStatusRun &run = *TStatusRuns::Instance().Runs()[0];
    EXPECT_TRUE(run.Finished());
    EXPECT_EQ(run.Caption(), QStringLiteral("The logs were compiled with warnings"));
    // Each compile's warnings, its own among them.
    for (const char *file : {"First.ldat8", "Second.ldat8"})
        EXPECT_TRUE(run.Told(QStringLiteral("Warning: nothing placed for ") + QLatin1String(file))) << file;
    // The report holds nothing but warnings, so lines that only told progress must not remain in
    // it.
    for (const QString &line : run.Lines())
        EXPECT_TRUE(line.startsWith(QStringLiteral("Warning: "))) << line.toStdString();
}

// Opening a data file reads it on the window's thread, showing its
// progress: the user's closing of the main window or of the last page meanwhile
// is held back, and the file opens as it does undisturbed.
TEST_F(CommandsInMainWindow, ClosingDuringAnOpenIsHeldBackAndTheFileOpensWhole)
{
    const auto itemsOf = [](const TQDDataModule &data) {
        int items = 0;
        for (int i = 0; i < data.Count(); ++i)
            items += data[i]->Count();
        return items;
    };
    const QString copy = project.filePath(QStringLiteral("Opened.ldat8"));
    QFile::copy(sample(), copy);
    const struct {
        const char *name;
        // Each case gets the window and does one thing to it, as a user might while the file is
        // being read.
        std::function<void(TQd8MainFrm &)> input;
    } cases[] = {
        {"nothing", [](TQd8MainFrm &) {}},
        {"the main window closed", [](TQd8MainFrm &w) { CloseAsTheSystemDoes(w.windowHandle()); }},
        {"the last page's tab closed",
         [](TQd8MainFrm &w) {
             // Goes through every visible tab bar and clicks the close button of its last tab, if
             // that tab has one. This is a real mouse click on the button, so it takes the same
             // way through the window as the user's.
             for (QTabBar *tabs : w.findChildren<QTabBar *>())
                 if (tabs->isVisible() && tabs->count() > 0)
                     if (QWidget *close = tabs->tabButton(tabs->count() - 1, QTabBar::RightSide))
                         QTest::mouseClick(close, Qt::LeftButton);
         }},
    };
    // Filled by the first case, in which nothing disturbs the open, and compared with in all later
    // ones. The case "nothing" must therefore stay at the top of the table.
    int undisturbed = -1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window->CloseAll(pEditor, false);
        const size_t before = editors().size();
        bool given = false;
        // Waits in the event queue until something runs the event loop, which here is the open
        // itself. Given being true afterwards shows that the input arrived during the read and not
        // after it.
        QTimer::singleShot(0, [&] {
            given = true;
            c.input(*window);
        });
        window->OpenAnyFile(copy);
        // Carries out any deletion that the held back closing may have left waiting, so a page
        // wrongly closed would be missing from the count below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(given);
        EXPECT_TRUE(window->isVisible());
        ASSERT_EQ(editors().size(), before + 1);
        const int items = itemsOf(*editors().back()->Doc().QdData());
        if (undisturbed < 0)
            undisturbed = items;
        // The whole file must be there, not just a page: the rows of all tables add up to the same
        // number as in the undisturbed open.
        EXPECT_EQ(items, undisturbed);
    }
}

// Checks the loop over the documents by itself, without a window or an editor page. The callback
// decides the outcome of each document.
TEST(CompileEachDocument, AFailureByResultOrExceptionIsListedAndTheRunGoesOn)
{
    ScriptedHome home;
    TGridPages pages;
    std::vector<std::unique_ptr<TDataEditorDoc>> docs;
    std::vector<TDataEditorDoc *> order;
    // The paths serve only as names; the callback does not open them.
    for (const char *file : {"/data/a.ldat8", "/data/b.ldat8", "/data/c.ldat8", "/data/d.ldat8"}) {
        docs.push_back(std::make_unique<TDataEditorDoc>(pages, TDataEditorSettingsSource()));
        docs.back()->SetSource(TDataSource::File(QString::fromLatin1(file)));
        // The size is read after the document was added, so the four end depths are 10, 20, 30 and
        // 40.
        docs.back()->SetBhValue(bfEnd, 10.0 * docs.size());
        // The run takes plain pointers, and docs keeps the ownership. The documents stay where
        // they are when the vector grows, because only the smart pointers to them move.
        order.push_back(docs.back().get());
    }
    QStringList compiled;
    // Fails in both possible ways: "b" by returning false and "c" by throwing. "d" comes after
    // both, so its place in compiled shows that neither ended the loop.
    const QStringList failed = CompileEachDocument(order, [&](TDataEditorDoc &doc) {
        const QString name = doc.Source().Title();
        if (name == "b")
            return false;
        if (name == "c")
            throw std::runtime_error("writer failed");
        compiled << name;
        return true;
    });
    // Failures are listed by file name with the extension, while the title the callback compared
    // has none.
    EXPECT_EQ(failed, (QStringList{"b.ldat8", "c.ldat8"}));
    EXPECT_EQ(compiled, (QStringList{"a", "d"}));
    // The folder may be given with or without its trailing delimiter; both forms lead to the same
    // file, without a doubled slash.
    EXPECT_EQ(CompileErrorsFile(QStringLiteral("/data/project")), "/data/project/Compile Errors.txt");
    EXPECT_EQ(CompileErrorsFile(QStringLiteral("/data/project/")), "/data/project/Compile Errors.txt");
}

// ---------------------------------------------------------------------------
// Imports and exports
// ---------------------------------------------------------------------------

TEST_F(DataEditorCommandsTest, TableImportsNeedADataPageFirst)
{
    // A new editor has no data page of its own to import into, so the command answers with one
    // message, for which this reply is meant.
    home.ui.reply(mrOk);
    Pick(*page, {"&File", "Import", "Text ..."});
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_TRUE(home.ui.messages()[0].startsWith("The data will be imported to an existing Data page"));
}

TEST_F(DataEditorCommandsTest, TableImportsFillTheActivePageFromEachKindOfFile)
{
    // The workbook's cells are addressed by row first and then column, counted from 1, the
    // opposite order to the editor's grid. The depths 7.5 and 8.5 stand in the first column under
    // the heading.
    TXlWorkbook book;
    TXlWorksheet &sheet = book.AddSheet(QStringLiteral("Logs"));
    sheet.SetCell(1, 1, TXlValue::FromText(QStringLiteral("Depth")));
    sheet.SetCell(2, 1, TXlValue::FromNumber(7.5));
    sheet.SetCell(3, 1, TXlValue::FromNumber(8.5));
    QString error;
    const QString workbook = project.filePath(QStringLiteral("logs.xlsx"));
    ASSERT_TRUE(book.SaveAs(workbook, error)) << error.toStdString();

    // All three files hold the same two depths, so one expectation fits every format. The DBF
    // field is numeric with a width of 6 and one decimal, so its values are padded to six
    // characters, as in "   7.5".
    const struct {
        const char *entry;
        QString file;
        QStringList depths;
    } cases[] = {
        {"Text ...", write(QStringLiteral("logs.csv"), "Depth,Gamma\n7.5,1\n8.5,2\n"), {"7.5", "8.5"}},
        {"DBF ...",
         write(QStringLiteral("logs.dbf"), DbfImage({{"DEPTH", 'N', 6, 1}}, {{{"   7.5"}}, {{"   8.5"}}})),
         {"7.5", "8.5"}},
        {"Excel ...", workbook, {"7.5", "8.5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // A new page for each format, so that depths left by one import cannot satisfy the next.
        // The grid must be fetched again after this, because the old one went with its page.
        page = std::make_unique<TDataEditorFrm>();
        TStringGrid &logs = pointPage();
        // Takes the place of the dialog's own loop: the function works the wizard, and what it
        // returns becomes the dialog's result. It has to be in place before the command is picked.
        ScopedDialogRunner runner([&c](QDialog &dialog) {
            auto &wizard = dynamic_cast<TdlgImport &>(dialog);
            wizard.show();
            wizard.edtFilename()->setText(c.file);
            wizard.btnNext()->click();
            wizard.grdCurve()->setCurrentCell(0, 1);
            QComboBox *chooser = wizard.cbxCurFields();
            chooser->setCurrentIndex(chooser->findText(QStringLiteral("Depth")));
            // QComboBox emits activated only for a choice made by the user, not for
            // setCurrentIndex, so the signal is sent by hand to let the wizard notice the choice.
            emit chooser->activated(chooser->currentIndex());
            wizard.btnFinish()->click();
            return wizard.result();
        });
        Pick(*page, {"&File", "Import", c.entry});
        // The header and two data rows. The page began with a single row of depth 1, so the import
        // must both write over that row and add another.
        ASSERT_GE(logs.RowCount(), 3);
        EXPECT_EQ((QStringList{logs.Cell(0, 1), logs.Cell(0, 2)}), c.depths);
        EXPECT_TRUE(page->Modified());
    }
}

TEST_F(DataEditorCommandsTest, LasImportAddsItsTablesBesideTheOldOnes)
{
    ASSERT_TRUE(page->OpenDataFile(sample(), false));
    const int before = page->PageControl()->count();
    bool ran = false;
    // The references captured here are used while Pick is still running, so ran is already set
    // when the command returns.
    ScopedDialogRunner runner([&ran](QDialog &dialog) {
        auto &wizard = dynamic_cast<TLASQdImportDlg &>(dialog);
        wizard.InputFile = QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("Kestrel-1.las"));
        wizard.show();
        QApplication::processEvents();
        // Starts at 1: the first column is left as the wizard set it, and every other one is
        // marked for the import.
        for (size_t i = 1; i < wizard.LasImp->DataCols.size(); ++i)
            wizard.LasImp->DataCols[i]->Include = true;
        // Goes forward with Next, page by page, and does not jump to the last one, so whatever the
        // wizard does between its pages is done as for a user.
        while (wizard.pcWizard->currentIndex() < wizard.pcWizard->count() - 1)
            wizard.btnNextClick();
        wizard.btnFinish->click();
        ran = wizard.Imported();
        return wizard.result();
    });
    Pick(*page, {"&File", "Import", "LAS ..."});
    EXPECT_TRUE(ran);
    EXPECT_GT(page->PageControl()->count(), before);
    EXPECT_TRUE(page->Modified());
    // The import adds to the open data and does not change where it belongs, so the page still has
    // the sample as its source.
    EXPECT_EQ(page->DataSource(), sample());
}

// A LAS file imported into a new page names its borehole after the well, and
// Save As starts from that name.
TEST_F(DataEditorCommandsTest, SaveAsAfterALasImportStartsFromTheWellName)
{
    ScopedDialogRunner runner([](QDialog &dialog) {
        auto &wizard = dynamic_cast<TLASQdImportDlg &>(dialog);
        wizard.InputFile = QDir(SampleProject::SamplesFolder()).filePath(QStringLiteral("Kestrel-1.las"));
        wizard.show();
        QApplication::processEvents();
        for (size_t i = 1; i < wizard.LasImp->DataCols.size(); ++i)
            wizard.LasImp->DataCols[i]->Include = true;
        while (wizard.pcWizard->currentIndex() < wizard.pcWizard->count() - 1)
            wizard.btnNextClick();
        wizard.btnFinish->click();
        return wizard.result();
    });
    Pick(*page, {"&File", "Import", "LAS ..."});
    // The chooser is declined because only the name it proposes matters here; nothing is written.
    home.ui.reply(FileAnswer{false, QString(), 1});
    page->ExecuteCommand(QStringLiteral("cmdFileSaveAs"));
    ASSERT_FALSE(home.ui.requests().empty());
    // The last request is the one looked at, because the import before it may have asked something
    // too. get_if gives null for another kind of request, which the assertion then reports.
    const auto *chooser = std::get_if<FileRequest>(&home.ui.requests().back());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->fileName, QStringLiteral("Kestrel-1.ldat8"));
}

TEST_F(DataEditorCommandsTest, LasExportWritesThePageData)
{
    ASSERT_TRUE(page->OpenDataFile(sample(), false));
    const QString target = project.filePath(QStringLiteral("MW-3.las"));
    ScopedDialogRunner runner([&target](QDialog &dialog) {
        auto &wizard = dynamic_cast<TLASExportFrm &>(dialog);
        // The command must have handed the page's data to the wizard before it is shown.
        EXPECT_NE(wizard.TheList, nullptr);
        wizard.show();
        wizard.edtLASName->setText(target);
        // Goes straight to the last page, so the export runs with the wizard's own choices for
        // everything but the file name.
        wizard.pcWizard->setCurrentIndex(wizard.pcWizard->count() - 1);
        ClickWidget(wizard.btnFinish);
        return wizard.result();
    });
    home.ui.reply(mrOk);
    Pick(*page, {"&File", "Export", "LAS ..."});
    EXPECT_EQ(home.ui.messages(), QStringList{"LAS export complete."});
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // In a LAS file "~A" opens the section with the log data, so finding it shows that more than
    // the header was written.
    EXPECT_TRUE(written.readAll().contains("~A"));
}

TEST_F(CommandsInMainWindow, ImportEntriesOpenTheirWizards)
{
    const struct {
        const char *entry;
        // A plain function pointer is enough because the lambdas in the table capture nothing. A
        // cast to a pointer gives null for another dialog, so a wrong wizard fails the check
        // without throwing.
        bool (*isIt)(QDialog &dialog);
    } cases[] = {
        {"ZYrt Cloud Connect ...", [](QDialog &d) { return dynamic_cast<TzYrtFrm *>(&d) != nullptr; }},
        {"AGS ...", [](QDialog &d) { return dynamic_cast<TdlgImportAGS *>(&d) != nullptr; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        bool shown = false;
        // Only notes which dialog came up and rejects it at once, so nothing is imported.
        ScopedDialogRunner runner([&shown, &c](QDialog &dialog) {
            shown = c.isIt(dialog);
            return int(QDialog::Rejected);
        });
        Pick(*editors().front(), {"&File", "Import", c.entry});
        EXPECT_TRUE(shown);
    }
}

// The sample site through the editor's menu: the wizard reads the file with
// the sample's import template, and each location opens in a page of its own.
TEST_F(CommandsInMainWindow, AgsImportOpensEachLocationInANewPage)
{
    // The dictionary the build made, where a first start puts it.
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quendal8/");
    QDir().mkpath(DNA().PrgData);
    const QString dictionary = QDir(DNA().PrgData).filePath(QStringLiteral("AGS4DD.sdb"));
    // The dictionary is copied only when it is not there yet. QFile::copy would return false for
    // an existing target, so the order of the two tests matters.
    ASSERT_TRUE(QFile::exists(dictionary) || QFile::copy(built + QStringLiteral("AGS4DD.sdb"), dictionary));
    const QString samples = built + QStringLiteral("Samples/");
    const size_t before = editors().size();
    {
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto &wizard = dynamic_cast<TdlgImportAGS &>(dialog);
            // Each answer is queued just before the click that uses it, so the data file and the
            // template cannot change places.
            home.ui.reply(FileAnswer{true, samples + QStringLiteral("Harrowgate-Bridge.ags"), 1});
            wizard.edtFilename()->browseButton()->click();
            home.ui.reply(FileAnswer{true, samples + QStringLiteral("Harrowgate-Bridge-Template.xml"), 1});
            wizard.edtTemplateFile()->browseButton()->click();
            wizard.pmSummaryClick();
            wizard.btnImport()->click();
            return wizard.result();
        });
        Pick(*editors().front(), {"&File", "Import", "AGS ..."});
    }
    const std::vector<TDataEditorFrm *> opened = editors();
    // The sample holds two locations, so two editors are added. The loop below starts at before
    // and looks at those two only.
    ASSERT_EQ(opened.size(), before + 2);
    QStringList names;
    for (size_t i = before; i < opened.size(); ++i) {
        ASSERT_NE(opened[i]->DataModule(), nullptr);
        names << opened[i]->DataModule()->Name;
        EXPECT_NE(opened[i]->GridPage(0), nullptr) << opened[i]->Caption().toStdString();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("GB-14"), QStringLiteral("GB-15")}));
}

TEST_F(CommandsInMainWindow, ExcelExportAndWorkbookImportRoundTripThePage)
{
    TDataEditorFrm *editor = openCopy(QStringLiteral("Bore.ldat8"));
    const QString workbook = project.filePath(QStringLiteral("Bore.xlsx"));
    {
        ScopedDialogRunner runner([](QDialog &dialog) {
            // The cast to a reference throws when another dialog comes up, so a wrong wizard
            // cannot pass unnoticed.
            dynamic_cast<TExcelExportFrm &>(dialog).SetExportIndex(TExcelExportFrm::ecCurrentLog);
            return int(QDialog::Accepted);
        });
        // Two questions follow the wizard: the file to write, and then one that is answered with
        // No.
        home.ui.reply(FileAnswer{true, workbook, 1}).reply(mrNo);
        Pick(*editor, {"&File", "Export", "Excel ..."});
    }
    ASSERT_TRUE(QFile::exists(workbook));

    const size_t before = editors().size();
    home.ui.reply(FileAnswer{true, workbook, 1});
    Pick(*editor, {"&File", "Import", "Excel (Multi-sheet) ..."});
    // The workbook becomes a page of its own and is not added to the editor that started the
    // import.
    ASSERT_EQ(editors().size(), before + 1);
    EXPECT_NE(editors().back()->GridPage(0), nullptr);
    // The export used requests 0 and 1, the file and the question after it, so 2 is the chooser of
    // the import.
    const auto &chooser = std::get<FileRequest>(home.ui.requests()[2]);
    EXPECT_EQ(chooser.initialDir, project.path());
    // Both kinds of workbook the import reads are offered.
    EXPECT_EQ(chooser.filter, QStringLiteral("Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*"));
    EXPECT_EQ(chooser.fileName, QStringLiteral("untitled"));
}

}  // namespace
