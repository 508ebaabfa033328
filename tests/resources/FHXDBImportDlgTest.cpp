// The window of the keyword import from a Gantrelia project, shown offscreen
// on project folders of several database versions and driven through its
// controls; messages and choosers answered by a script.

#include "KeywordDbFixture.h"
#include "ResourceTestSupport.h"

#include "support/ScriptedUiServices.h"
#include "projectdb/ProjectDatabaseReach.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/FHXDBImportDlg.h"
#include "support/TestHome.h"
#include "support/UrlCatcher.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture, so the script of answers, the temporary folder and the home
// start fresh and no queued reply leaks into the next test.
class FHXDBImportDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The service slot takes ownership through the unique_ptr and hands back the installed
        // object, so ui only borrows it. Any later install makes the old pointer stale, and ui
        // must then be assigned again.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        // The project database as the main window installs it.
        InstallProjectDatabaseReach();
    }
    // Null takes the script out of the shared slot; ui must not be used after this.
    void TearDown() override { installUiServices(nullptr); }

    // The window on a folder, shown (which checks the folder).
    std::unique_ptr<TdlgImportHXDBKey> Shown(const QString &folder, int tables = AllKeyTypeBits)
    {
        auto dlg = std::make_unique<TdlgImportHXDBKey>();
        // Setup has to come before show, because the check made on showing reads the folder given
        // here. The key file is only a name; nothing creates it.
        dlg->Setup(folder, files.filePath(QStringLiteral("keys.qdkey")), tables);
        dlg->show();
        return dlg;
    }
    static std::vector<bool> Enabled(const TdlgImportHXDBKey &dlg)
    {
        // The order is aquifer, lithology, stratigraphy, well construction. Every expected vector
        // below relies on it, so a change here must be made there too.
        return {dlg.cbAquifer()->isEnabled(), dlg.cbLith()->isEnabled(), dlg.cbStrat()->isEnabled(),
                dlg.cbWellConst()->isEnabled()};
    }

    // Members are built in this order and destroyed in reverse, so the home outlives the other
    // two.
    TestHome home;
    ScriptedUiServices *ui = nullptr;
    // Holds the key file name and, in some tests, also serves as a source folder without a usable
    // database.
    QTemporaryDir files;
};

TEST_F(FHXDBImportDlgTest, BuiltWithTheCaptionsAndTheTableBoxesCheckedButDisabled)
{
    TdlgImportHXDBKey dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Import Gantrelia Keywords"));
    EXPECT_EQ(dlg.gbSource()->title(), QStringLiteral("Source (Gantrelia Project Folder)"));
    EXPECT_EQ(dlg.gbDest()->title(), QStringLiteral("Destination"));
    EXPECT_EQ(dlg.rbNew()->text(), QStringLiteral("&New Keyword File"));
    EXPECT_EQ(dlg.rbAppend()->text(), QStringLiteral("&Append to current Keyword File"));
    EXPECT_TRUE(dlg.rbNew()->isChecked());
    // The box text is streamed into the message because the loop would otherwise not tell which of
    // the four failed.
    for (QCheckBox *box : {dlg.cbLith(), dlg.cbStrat(), dlg.cbWellConst(), dlg.cbAquifer()}) {
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
        EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
    }
    EXPECT_TRUE(dlg.edtSrc()->text().isEmpty());
    EXPECT_TRUE(dlg.edtKeyFile()->text().isEmpty());
}

TEST_F(FHXDBImportDlgTest, ShowingChecksTheFolderByItsDatabaseVersion)
{
    // The versions sit on both sides of two changes: the aquifer table is offered from 15 on, and
    // the G-value column is spelled without a hyphen at 17.
    const struct {
        int version;
        bool aquifers;
        const char *gValue;
    } cases[] = {{14, false, "G-Value"}, {15, true, "G-Value"}, {16, true, "G-Value"}, {17, true, "GValue"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        KeywordProject project(c.version);
        auto dlg = Shown(project.folder());
        EXPECT_TRUE(dlg->ConnectionString.contains(project.database()));
        EXPECT_EQ(Enabled(*dlg), (std::vector<bool>{c.aquifers, true, true, true}));
        EXPECT_EQ(dlg->cbAquifer()->isChecked(), c.aquifers);
        EXPECT_EQ(dlg->sGValue, QString::fromLatin1(c.gValue));
        // The choice is a bit mask. All four tables give 15, and without aquifers 14 is left, so
        // the aquifer bit is 1 and the other three add up to 14.
        EXPECT_EQ(dlg->ChosenTables(), c.aquifers ? 15 : 14);
    }
    // A folder that checks out must neither show a message nor open a chooser.
    EXPECT_TRUE(ui->requests().empty());
}

TEST_F(FHXDBImportDlgTest, FolderWithoutDatabaseHasNoConnection)
{
    // A folder with a database first, then one without: the well-construction
    // box keeps the state the first gave it.
    KeywordProject project;
    auto dlg = Shown(project.folder());
    // The window is already shown, so the test runs the check itself after changing the text.
    dlg->edtSrc()->setText(files.path());
    dlg->CheckFolder();
    EXPECT_TRUE(dlg->ConnectionString.isEmpty());
    EXPECT_EQ(Enabled(*dlg), (std::vector<bool>{false, false, false, true}));
    // All tables were asked for in Setup, yet the three boxes disabled by the second check add no
    // bit to the mask.
    EXPECT_EQ(dlg->ChosenTables(), KeyTypeBit(lttWellConst));

    // A new window starts with all boxes disabled, so here well construction is off too, unlike in
    // the window above that had seen a database first.
    auto missing = Shown(files.filePath(QStringLiteral("no such folder")));
    EXPECT_TRUE(missing->ConnectionString.isEmpty());
    EXPECT_EQ(Enabled(*missing), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(ui->requests().empty());
}

TEST_F(FHXDBImportDlgTest, DatabaseThatFailsToOpenIsReportedAndDisablesEveryBox)
{
    // The project's settings name a database file that is not there.
    QDir(files.path()).mkdir(QStringLiteral("System"));
    WriteTestFile(files, QStringLiteral("System/ProjectMenus.Ini"),
                  "[CONNPARAMS]\r\nDriverId=SQLite\r\nDatabase=" + files.filePath("gone.sqlite").toUtf8() +
                      "\r\n[GENERAL]\r\nDATA_SOURCE_FIXED=0\r\n");
    // The answer is queued before the window is shown, because the error message comes up during
    // show itself.
    ui->reply(mrOk);
    auto dlg = Shown(files.path());
    // ASSERT rather than EXPECT: the next line reads the first request, which exists only if a
    // message was shown.
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(std::get<MessageRequest>(ui->requests().at(0)).kind, MessageKind::Error);
    EXPECT_TRUE(dlg->ConnectionString.isEmpty());
    EXPECT_EQ(Enabled(*dlg), (std::vector<bool>{false, false, false, false}));
}

TEST_F(FHXDBImportDlgTest, OkRefusesUntilFolderTablesAndFileNamePass)
{
    KeywordProject project;
    // Each case starts from a window that would pass and spoils one condition, so the warning can
    // only come from that condition.
    const struct {
        const char *what;
        std::function<void(TdlgImportHXDBKey &)> arrange;
        const char *warning;
    } cases[] = {
        {"missing folder", [&](TdlgImportHXDBKey &d) { d.edtSrc()->setText(project.folder() + "/gone"); },
         "No Gantrelia's projects have been found."},
        {"no table",
         [](TdlgImportHXDBKey &d) {
             for (QCheckBox *box : {d.cbLith(), d.cbStrat(), d.cbWellConst(), d.cbAquifer()})
                 box->setChecked(false);
         },
         "At least one table must be selected."},
        {"no file name", [](TdlgImportHXDBKey &d) { d.edtKeyFile()->clear(); }, "Select an output file name."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new script for each case keeps messages() and at(0) limited to that case. The
        // assignment to ui is needed because the previous object has been replaced.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        auto dlg = Shown(project.folder());
        c.arrange(*dlg);
        // The click runs the whole OK handler before it returns, so the answer to its warning must
        // already be waiting.
        ui->reply(mrOk);
        dlg->btnOk()->click();
        ASSERT_EQ(ui->messages(), QStringList{QString::fromUtf8(c.warning)});
        EXPECT_EQ(std::get<MessageRequest>(ui->requests().at(0)).kind, MessageKind::Warning);
        // A refusal leaves the window open for correction and does not set the accepted result.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_NE(dlg->result(), QDialog::Accepted);
    }

    // Appending needs no file name; the file edit follows the choice.
    auto dlg = Shown(project.folder());
    // The same empty name was refused in the last case above; with append chosen it has to pass.
    dlg->edtKeyFile()->clear();
    dlg->rbAppend()->click();
    EXPECT_FALSE(dlg->edtKeyFile()->isEnabled());
    dlg->btnOk()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Accepting closes the window but does not destroy it, so its controls can still be driven.
    dlg->rbNew()->click();
    EXPECT_TRUE(dlg->edtKeyFile()->isEnabled());
}

TEST_F(FHXDBImportDlgTest, FolderTypedAfterTheCheckIsCheckedAtOk)
{
    // The two versions differ in the spelling of the G-value column, so a result left over from
    // the first check would show in sGValue as well as in the connection string.
    KeywordProject old(14);
    KeywordProject current(17);
    auto dlg = Shown(old.folder());
    dlg->edtSrc()->setText(current.folder());
    dlg->btnOk()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(dlg->ConnectionString.contains(current.database()));
    EXPECT_EQ(dlg->sGValue, QStringLiteral("GValue"));
}

TEST_F(FHXDBImportDlgTest, BrowsingPicksAndChecksTheFolderAndTheFile)
{
    KeywordProject project(14);
    auto dlg = Shown(QString());
    // Replies are used up in the order they are queued, so each one is given just before the click
    // that needs it.
    ui->reply(FileAnswer{true, project.folder(), 1});
    dlg->btnSrc()->click();
    const FolderRequest &folder = std::get<FolderRequest>(ui->requests().at(0));
    EXPECT_EQ(folder.title, QStringLiteral("Select a Gantrelia Project"));
    EXPECT_EQ(dlg->edtSrc()->text(), project.folder());
    EXPECT_EQ(dlg->edtSrc()->toolTip(), project.folder());
    // A browsed folder is checked at once, without OK.
    EXPECT_TRUE(dlg->ConnectionString.contains(project.database()));
    EXPECT_EQ(dlg->sGValue, QStringLiteral("G-Value"));

    const QString chosen = files.filePath(QStringLiteral("chosen.qdkey"));
    ui->reply(FileAnswer{true, chosen, 1});
    dlg->btnKeyFile()->click();
    // Folder and file choosers are recorded in one list in the order asked, hence index 1.
    // std::get throws if the request is of another kind.
    const FileRequest &file = std::get<FileRequest>(ui->requests().at(1));
    EXPECT_EQ(file.mode, FileDialogMode::Save);
    EXPECT_EQ(file.title, QStringLiteral("Browse"));
    EXPECT_EQ(file.filter, QStringLiteral("Quendal Keyword (*.qdkey)|*.qdkey"));
    EXPECT_EQ(file.defaultExt, QStringLiteral("qdkey"));
    // The chooser starts in the folder of the current file name. Canonical paths are compared
    // because a temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QDir(file.initialDir).canonicalPath(), QDir(files.path()).canonicalPath());
    EXPECT_EQ(dlg->edtKeyFile()->text(), chosen);
    EXPECT_EQ(dlg->edtKeyFile()->toolTip(), chosen);
}

TEST_F(FHXDBImportDlgTest, HelpOpensTheConstructionPage)
{
    // The catcher must exist before the click, so that the address lands in its list instead of a
    // browser.
    UrlCatcher catcher;
    DNA().HelpBaseUrl = QStringLiteral("https://help.example/quendal/");
    TdlgImportHXDBKey dlg;
    dlg.btnHelp()->click();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.first().toString(), QStringLiteral("https://help.example/quendal/construction.htm"));
}

TEST_F(FHXDBImportDlgTest, EntryRoutineAnswersTheChoicesOnOk)
{
    KeywordProject project(16);
    QString source = project.folder();
    QString keywordFile = files.filePath(QStringLiteral("keys.qdkey"));
    QString gValue;
    // Two of the four tables are chosen, so the mask read back later shows that the selection
    // really passed through the window.
    int tables = KeyTypeBit(lttLith) | KeyTypeBit(lttAquifer);
    bool append = false;
    {
        // The runner stands in for the modal loop: it gets the dialog, drives it and returns its
        // result. The inner block ends its scope before the loop below installs other runners.
        const ScopedDialogRunner runner([&](QDialog &d) {
            auto &dlg = static_cast<TdlgImportHXDBKey &>(d);
            // The runner has to show the window itself, since showing triggers the folder check.
            dlg.show();
            EXPECT_EQ(dlg.edtSrc()->text(), project.folder());
            EXPECT_FALSE(dlg.cbStrat()->isChecked());
            dlg.rbAppend()->click();
            dlg.btnOk()->click();
            return dlg.result();
        });
        ASSERT_TRUE(ShowImportDBKeyDlg(source, keywordFile, gValue, tables, append));
    }
    // source is passed both ways: it goes in as the project folder and comes back as the
    // connection string.
    EXPECT_TRUE(source.contains(project.database()));
    // The aquifer bit survives because a version 16 database offers that table; with version 14 it
    // would be dropped.
    EXPECT_EQ(tables, KeyTypeBit(lttLith) | KeyTypeBit(lttAquifer));
    EXPECT_TRUE(append);
    EXPECT_EQ(gValue, QStringLiteral("G-Value"));
    EXPECT_EQ(keywordFile, files.filePath(QStringLiteral("keys.qdkey")));

    // Cancel, and OK without a database, answer false with the source cleared.
    for (const bool withDatabase : {true, false}) {
        // The source is set again in each round because the previous call left it empty.
        source = withDatabase ? project.folder() : files.path();
        const ScopedDialogRunner runner([&](QDialog &d) {
            auto &dlg = static_cast<TdlgImportHXDBKey &>(d);
            dlg.show();
            (withDatabase ? dlg.btnCancel() : dlg.btnOk())->click();
            return dlg.result();
        });
        EXPECT_FALSE(ShowImportDBKeyDlg(source, keywordFile, gValue, tables, append));
        EXPECT_TRUE(source.isEmpty());
    }
}

}  // namespace
