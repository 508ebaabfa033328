// The keyword editor's import from a Gantrelia project: the window answered
// by a runner, the keywords read from a project database and written to a new
// keyword file or appended to the edited table.

#include "support/PathTitle.h"
#include "support/TestPaths.h"
#include "KeywordDbFixture.h"
#include "ResourceTestSupport.h"

#include "platform/Paths.h"
#include "support/ScriptedUiServices.h"
#include "projectdb/ProjectDatabaseReach.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/FHXDBImportDlg.h"
#include "resources/ui/Keydlg.h"
#include "support/TestHome.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Sand stands before Clay on purpose: loading sorts the names, so any save by the editor puts Clay
// first. Comparing the file's bytes with this text therefore shows whether it was rewritten.
const QByteArray EditedTable = "\xEF\xBB\xBF<KEY2.0>\r\n"
                               "Sand\t2/2.50/16777215/0/100/Y/1/1.00\r\n"
                               "Clay\t1/2.00/16777215/0/100/Y/1/1.00\r\n";

// Each test starts with an edited table of two entries and a project whose four tables hold five
// rows. The settings and rows are in place before a test builds its TKeyEditDlg, and the runner
// from Answering must exist before Import is called, because the import window opens inside that
// call.
class KeywordDbImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installed services own the object; ui is only a typed view of it, used to queue
        // replies and read back what was asked.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        // The project database as the main window installs it.
        InstallProjectDatabaseReach();
        keyFile = WriteTestFile(files, QStringLiteral("edited.qdkey"), EditedTable);
        DNA().SetQdKeyWords(keyFile);
        DNA().SetQdPatterns(TestPaths::Share() + QStringLiteral("Quendal8.HxPat"));
        DNA().ProjectFolder = project.folder();
        newFile = files.filePath(QStringLiteral("imported.qdkey"));
        // SAND differs from the edited table's Sand only in case, and has pattern 9 and size 4
        // against 2 and 2.50, so a merge shows which of the two survived. It is also added before
        // Peat, so a result with Peat first proves sorting by name.
        project.Add(lttLith, {QStringLiteral("SAND"), 9, 4.0});
        project.Add(lttLith, {QStringLiteral("Peat"), 5, 1.5});
        // Rows given only a name and a pattern take the other values from KeywordTypeRow: this one
        // is written with size 3, white background, black foreground, 100 percent and thickness 1.
        project.Add(lttStrat, {QStringLiteral("Upper Unit"), 3});
        project.Add(lttAquifer, {QStringLiteral("Aquitard"), 4});
        project.Add(lttWellConst, {QStringLiteral("Bentonite"), 6});
    }
    void TearDown() override { installUiServices(nullptr); }

    // A runner that shows the window, lets the test set it up and presses OK.
    ScopedDialogRunner Answering(std::function<void(TdlgImportHXDBKey &)> setUp)
    {
        // setUp is copied because the runner is called long after Answering has returned. Whatever
        // a test's own lambda captures by reference must still live when Import runs. The cast
        // holds only for the import window, so no other dialog may open while this runner is
        // installed.
        return ScopedDialogRunner([this, setUp](QDialog &d) {
            auto &dlg = static_cast<TdlgImportHXDBKey &>(d);
            dlg.show();
            // Both texts are read before setUp changes them, so they hold what the window proposed
            // by itself.
            shownFolder = dlg.edtSrc()->text();
            shownKeyFile = dlg.edtKeyFile()->text();
            setUp(dlg);
            dlg.btnOk()->click();
            // The result is the one left by the OK click, not a fixed Accepted, so a window that
            // refused its input would not count as confirmed.
            return dlg.result();
        });
    }
    void Import(TKeyEditDlg &dlg) { dlg.miImpGantreliaMdb()->trigger(); }
    static QStringList Names(const TKeyEditDlg &dlg)
    {
        QStringList names;
        dlg.Model().Keys().AssignNamesToList(names);
        return names;
    }
    // Decoding removes the byte order mark, so the first line compares as plain <KEY2.0>; the mark
    // has to be checked on the raw bytes.
    static QStringList FileLines(const QString &file) { return SplitLines(DecodeText(ReadTestFile(file)).text); }

    // Declared first, so it is set up before the other members and destroyed after them.
    TestHome home;
    ScriptedUiServices *ui = nullptr;
    QTemporaryDir files;
    KeywordProject project;
    QString keyFile;
    QString newFile;
    QString shownFolder;
    QString shownKeyFile;
};

TEST_F(KeywordDbImportCommandTest, NewFileHoldsTheChosenTablesInDatabaseOrder)
{
    TKeyEditDlg dlg;
    EXPECT_TRUE(dlg.miImpGantreliaMdb()->isEnabled());
    const auto runner = Answering([&](TdlgImportHXDBKey &d) {
        d.edtKeyFile()->setText(newFile);
        d.cbStrat()->setChecked(false);
    });
    Import(dlg);

    EXPECT_EQ(shownFolder, project.folder());
    // The window proposes the file being edited; a test that wants a new file has to replace that
    // text.
    EXPECT_EQ(shownKeyFile, keyFile);
    // Aquifers, then lithologies (by name), then well construction.
    EXPECT_EQ(FileLines(newFile),
              (QStringList{"<KEY2.0>", "Aquitard\t4/3/16777215/0/100/Y/1/1", "Peat\t5/1.5/16777215/0/100/Y/1/1",
                           "SAND\t9/4/16777215/0/100/Y/1/1", "Bentonite\t6/3/16777215/0/100/Y/1/1"}));
    EXPECT_TRUE(ReadTestFile(newFile).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(DNA().StoredQdKeyWords(), newFile);
    EXPECT_TRUE(TitleNames(dlg.windowTitle(), QStringLiteral("Keyword/Attribute Editor"), newFile))
        << dlg.windowTitle().toStdString();
    // The table is the new file's, sorted by the load, with nothing pending.
    EXPECT_EQ(Names(dlg), (QStringList{"Aquitard", "Bentonite", "Peat", "SAND"}));
    EXPECT_FALSE(dlg.Modified());
    EXPECT_EQ(dlg.lbKeywords()->currentIndex().row(), 0);
    // Still in the unsorted order of EditedTable, so the import did not save the old table on its
    // way to the new file.
    EXPECT_EQ(ReadTestFile(keyFile), EditedTable);
    EXPECT_TRUE(ui->requests().empty()) << ui->asked().join(u'\n').toStdString();
}

TEST_F(KeywordDbImportCommandTest, OnlyTheCheckedTableIsRead)
{
    const struct {
        // Pointer to the getter of a check box, so that a case can name its box before any window
        // exists.
        QCheckBox *(TdlgImportHXDBKey::*box)() const;
        const char *name;
    } cases[] = {{&TdlgImportHXDBKey::cbLith, "Peat"}, {&TdlgImportHXDBKey::cbStrat, "Upper Unit"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The import of the previous pass left newFile as the stored keyword file, so each pass
        // sets the edited one again.
        DNA().SetQdKeyWords(keyFile);
        TKeyEditDlg dlg;
        const auto runner = Answering([&](TdlgImportHXDBKey &d) {
            d.edtKeyFile()->setText(newFile);
            for (QCheckBox *box : {d.cbLith(), d.cbStrat(), d.cbWellConst(), d.cbAquifer()})
                box->setChecked(box == (d.*c.box)());
        });
        Import(dlg);
        const QStringList lines = FileLines(newFile);
        // The header plus Peat and SAND make 3 lines, the header plus Upper Unit 2. The second
        // pass writes to the file left by the first, so 2 also proves that the file is replaced
        // and not extended.
        EXPECT_EQ(lines.size(), c.name == QByteArray("Peat") ? 3 : 2);
        EXPECT_TRUE(lines.at(1).startsWith(QString::fromLatin1(c.name) + u'\t'));
    }
}

TEST_F(KeywordDbImportCommandTest, AppendSavesTheTableFirstAndKeepsItsEntriesOfTheSameName)
{
    TKeyEditDlg dlg;
    // The key file text stays as proposed, so the rows go to the edited table.
    const auto runner = Answering([](TdlgImportHXDBKey &d) { d.rbAppend()->click(); });
    // Listed before the import so that the comparison at the end ignores files that were already
    // there.
    const QStringList tempBefore = QDir(TempFolder()).entryList(QDir::Files);
    Import(dlg);

    // The unchanged table was saved in the current format before merging.
    TKeyList saved;
    ASSERT_TRUE(saved.LoadKeysFromFile(keyFile));
    EXPECT_EQ(saved.Count(), 2);
    // Clay now comes first: the file was rewritten from the sorted table, and without any of the
    // imported rows.
    EXPECT_EQ(ReadTestFile(keyFile), "\xEF\xBB\xBF<KEY2.0>\r\nClay\t1/2.00/16777215/0/100/Y/1/1.00\r\n"
                                     "Sand\t2/2.50/16777215/0/100/Y/1/1.00\r\n");
    EXPECT_EQ(DNA().StoredQdKeyWords(), keyFile);

    // Two edited entries and five rows give six names, since SAND falls on the existing Sand.
    EXPECT_EQ(Names(dlg), (QStringList{"Aquitard", "Bentonite", "Clay", "Peat", "Sand", "Upper Unit"}));
    const TKeyList &keys = dlg.Model().Keys();
    // The lookup ignores case and would find either spelling; the name and index 2, not 9, tell
    // that the edited entry was kept.
    const TKeyPattern &sand = *keys.Items(keys.IndexOfName(QStringLiteral("sand")));
    EXPECT_EQ(sand.Name, QStringLiteral("Sand"));
    EXPECT_EQ(sand.Index, 2);
    EXPECT_DOUBLE_EQ(keys.Items(keys.IndexOfName(QStringLiteral("Peat")))->Density, 1.5);
    // The temporary file is gone again.
    EXPECT_EQ(QDir(TempFolder()).entryList(QDir::Files), tempBefore);
    EXPECT_TRUE(ui->requests().empty()) << ui->asked().join(u'\n').toStdString();
}

TEST_F(KeywordDbImportCommandTest, EmptyTablesWarnAndWriteNothing)
{
    KeywordProject empty;
    DNA().ProjectFolder = empty.folder();
    TKeyEditDlg dlg;
    const auto runner = Answering([&](TdlgImportHXDBKey &d) { d.edtKeyFile()->setText(newFile); });
    // Replies are queued ahead, because the message is answered while Import is still running.
    ui->reply(mrOk);
    Import(dlg);

    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().at(0).startsWith(QStringLiteral("No keywords found in database.\r\n")));
    // Naming the second project's database shows that the search followed the changed project
    // folder.
    EXPECT_TRUE(ui->messages().at(0).contains(empty.database()));
    EXPECT_EQ(std::get<MessageRequest>(ui->requests().at(0)).kind, MessageKind::Warning);
    EXPECT_FALSE(QFileInfo::exists(newFile));
    EXPECT_EQ(DNA().StoredQdKeyWords(), keyFile);
    EXPECT_EQ(Names(dlg), (QStringList{"Clay", "Sand"}));
}

TEST_F(KeywordDbImportCommandTest, DatabaseErrorIsShownAndNothingIsWritten)
{
    // Only one table goes; the others still have their rows, yet none of them may reach the file
    // or the edited table.
    TProjectDbSchema::Exec(project.database(), QStringLiteral("DROP TABLE \"StratType\""));
    TKeyEditDlg dlg;
    const auto runner = Answering([&](TdlgImportHXDBKey &d) { d.edtKeyFile()->setText(newFile); });
    ui->reply(mrOk);
    Import(dlg);

    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(std::get<MessageRequest>(ui->requests().at(0)).kind, MessageKind::Error);
    EXPECT_FALSE(QFileInfo::exists(newFile));
    EXPECT_EQ(Names(dlg), (QStringList{"Clay", "Sand"}));
}

TEST_F(KeywordDbImportCommandTest, CancelledSaveQuestionKeepsTheTableAndWritesNothing)
{
    TKeyEditDlg dlg;
    // Answers the name question of the Add button. Replies are used in the order they are queued,
    // so the mrCancel further down goes to the save question.
    ui->reply(TextAnswer{true, QStringLiteral("Loam")});
    dlg.btnAdd()->click();
    // The save question comes only for a changed table; without this the import would run straight
    // through.
    ASSERT_TRUE(dlg.Modified());
    const auto runner = Answering([&](TdlgImportHXDBKey &d) { d.edtKeyFile()->setText(newFile); });
    ui->reply(mrCancel);
    Import(dlg);

    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("Save modifications to the current Keyword file?")});
    EXPECT_FALSE(QFileInfo::exists(newFile));
    EXPECT_TRUE(dlg.Modified());
    EXPECT_EQ(Names(dlg), (QStringList{"Clay", "Loam", "Sand"}));
}

TEST_F(KeywordDbImportCommandTest, CancelledWindowChangesNothing)
{
    TKeyEditDlg dlg;
    const ScopedDialogRunner runner([](QDialog &d) {
        d.show();
        // Stands for closing the window without OK, so the import has to stop on the runner's
        // return value alone.
        return int(QDialog::Rejected);
    });
    Import(dlg);
    EXPECT_TRUE(ui->requests().empty()) << ui->asked().join(u'\n').toStdString();
    EXPECT_EQ(Names(dlg), (QStringList{"Clay", "Sand"}));
    EXPECT_EQ(ReadTestFile(keyFile), EditedTable);
}

}  // namespace
