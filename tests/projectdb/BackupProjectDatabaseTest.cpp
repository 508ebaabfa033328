/*
 * Checks how a project folder is turned into one zip archive plus one index entry, from picking a
 * file name to reporting the result. The name functions are tried alone against tables of existing
 * files. The backup tests build a small project, install scripted message answers and a runner
 * that fills in the description dialog, then call BackupProjectDatabase once or twice. Replies and
 * runner must be in place before that call, because it asks its questions while it runs. Results
 * are read back from the disk: the archive's entries, a freshly loaded index, the backup folder
 * and the log.
 */
#include "projectdb/BackupProjectDatabase.h"

#include "platform/Compat.h"
#include "support/ScriptedUiServices.h"
#include "projectdb/ProjectDbSchema.h"
#include "projectdb/RestoreDlg.h"
#include "projectdb/ui/BackupDescDlg.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ZardozFrm.h"
#include "shell/ZipExtract.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

namespace {

// ---------------------------------------------------------------------------
// Archive names
// ---------------------------------------------------------------------------

struct NameCase {
    // Files to create in an otherwise empty folder before the function under test is called.
    QStringList existing;  // files already in the backup folder
    const char *name;
    const char *expected;  // nullptr: no name is left
};

TEST(NewBackupFileNameTest, FirstFreeNameOfTheDay)
{
    // Becomes 101 names: the plain one and the suffixes _00 to _99. The number is padded to two
    // digits, so 7 gives "Alpha170305_07.zip".
    QStringList allTaken{"Alpha170305.zip"};
    for (int n = 0; n <= 99; ++n)
        allTaken << QStringLiteral("Alpha170305_%1.zip").arg(n, 2, 10, QChar(u'0'));
    // The fourth row takes the first 100 of those names, the plain one and _00 to _98, which
    // leaves _99 as the last free name. With the full list nothing is left and the call must
    // throw. The final row shows that a name without an extension gets the date and no ".zip"
    // added.
    const NameCase cases[] = {
        {{}, "Alpha.zip", "Alpha170305.zip"},
        {{"Alpha170305.zip"}, "Alpha.zip", "Alpha170305_00.zip"},
        {{"Alpha170305.zip", "Alpha170305_00.zip"}, "Alpha.zip", "Alpha170305_01.zip"},
        {allTaken.mid(0, 100), "Alpha.zip", "Alpha170305_99.zip"},
        {allTaken, "Alpha.zip", nullptr},
        // Archive names are compared as the index compares them: without regard to case.
        {{"ALPHA170305.ZIP"}, "Alpha.zip", "Alpha170305_00.zip"},
        // Another day's archives do not count.
        {{"Alpha170304.zip"}, "Alpha.zip", "Alpha170305.zip"},
        {{}, "Alpha", "Alpha170305"},
    };
    for (const NameCase &c : cases) {
        // Several rows share the same name, so the number of existing files is added to tell them
        // apart in a failure.
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.existing.size()) + " files");
        // A new folder per row, since a file left from an earlier row would count as a taken name.
        QTemporaryDir dir;
        for (const QString &name : c.existing)
            ASSERT_TRUE(WriteTestFile(dir.filePath(name), "zip"));
        const QString path = dir.path() + u'/';
        if (c.expected) {
            EXPECT_EQ(NewBackupFileName(path, c.name, QDate(2017, 3, 5)), QString::fromUtf8(c.expected));
        } else {
            // Caught by hand instead of with EXPECT_THROW because the message is checked too.
            // ADD_FAILURE covers the case that a name comes back after all.
            try {
                NewBackupFileName(path, c.name, QDate(2017, 3, 5));
                ADD_FAILURE() << "a name was made";
            } catch (const Exception &e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Could not make a file backup name"));
            }
        }
    }
}

// A typed name is reduced to one ".zip" file of the backup folder.
TEST(BackupArchiveNameTest, TypedNameStaysInTheFolder)
{
    // The part after the last slash or backslash is kept and its extension becomes ".zip":
    // "/etc/cron.d/job" gives "job.zip". Where nothing usable is left, as with "..", blanks or
    // "sub/", the proposed name passed as third argument is used. A name already taken gets a
    // suffix, as "Old_00.zip" shows.
    const NameCase cases[] = {
        {{}, "../x", "x.zip"},
        {{}, "..\\..\\x.zip", "x.zip"},
        {{}, "/etc/cron.d/job", "job.zip"},
        {{}, "Before transfer.txt", "Before transfer.zip"},
        {{}, "NoExtension", "NoExtension.zip"},
        {{}, "..", "Alpha170305.zip"},
        {{}, "  ", "Alpha170305.zip"},
        {{}, "sub/", "Alpha170305.zip"},
        // An older backup is never replaced.
        {{"Old.zip"}, "Old.zip", "Old_00.zip"},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        for (const QString &name : c.existing)
            ASSERT_TRUE(WriteTestFile(dir.filePath(name), "zip"));
        // The third argument is the fallback; the rows that expect "Alpha170305.zip" get it from
        // here and not from what was typed.
        EXPECT_EQ(BackupArchiveName(dir.path() + u'/', c.name, QStringLiteral("Alpha170305.zip")),
                  QString::fromUtf8(c.expected));
    }
}

// ---------------------------------------------------------------------------
// The backup
// ---------------------------------------------------------------------------

// Scripted answers for the messages; the description dialog really runs
// (through the dialog runner).
class DialogRunningUiServices : public ScriptedUiServices {
public:
    // The name is recorded before the dialog is shown, so a request appears in the list whatever
    // its outcome. A request without a show function counts as cancelled.
    ModalResult runPropertyDialog(const PropertyDialogRequest &request) override
    {
        dialogs << request.name;
        return request.show ? request.show() : mrCancel;
    }
    QStringList dialogs;
};

// Holds a project with a database, two settings files and two files that do not belong in an
// archive. Nothing exists in the Backup folder at the start; tests that need older backups or an
// obstacle there create them first.
class BackupProjectDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ownership passes to the installed services; ui is a borrowed pointer to the same object,
        // kept in its real type so that tests can queue replies and read the dialog names.
        ui = static_cast<DialogRunningUiServices *>(&installUiServices(std::make_unique<DialogRunningUiServices>()));
        RegisterBackupDescDialog();
        QDir().mkpath(project());
        TProjectDbSchema::Create(project("Alpha.sqlite"));
        ASSERT_TRUE(WriteTestFile(project("System/AlphaMenus.ini"), "[Menus]\n"));
        ASSERT_TRUE(WriteTestFile(project("System/Table.xml"), "<Table/>"));
        // This file and the data file below are decoys: the archive tests compare the complete
        // entry list, so either one slipping into the zip makes them fail.
        ASSERT_TRUE(WriteTestFile(project("System/readme.txt"), "left out"));
        ASSERT_TRUE(WriteTestFile(project("Data/B1.ldat8"), "left out"));
    }
    // Takes the scripted services out again, so ui must not be used after this point.
    void TearDown() override { installUiServices(nullptr); }

    // The project folder within the test's folder.
    virtual QString ProjectPath() const { return QStringLiteral("Alpha"); }
    // ProjectPath is virtual and this is first called from SetUp, after construction, so a derived
    // fixture moves the whole project by overriding that one method. Without a name the result is
    // the folder with no closing slash.
    QString project(const QString &name = QString()) const
    {
        const QString folder = dir.filePath(ProjectPath());
        return name.isEmpty() ? folder : folder + u'/' + name;
    }
    // Called without a name this gives the folder with its closing slash, because "Backup/" is
    // what reaches project(). That form is what the tests assign to an index's Path.
    QString backup(const QString &name = QString()) const { return project(QStringLiteral("Backup/") + name); }
    QStringList Archives() const { return QDir(backup()).entryList({"*.zip"}, QDir::Files); }
    // The date part of a proposed name: 5 March 2017 gives "170305".
    QString Today() const { return QDate::currentDate().toString(QStringLiteral("yyMMdd")); }

    // The user answers the description dialog: a name (unchanged when null),
    // a description, OK or Cancel.
    std::unique_ptr<ScopedDialogRunner> Describe(const QString &name, const QString &description, bool ok,
                                                 std::function<void()> alsoDo = {})
    {
        // The arguments are captured by value because the dialog opens long after Describe has
        // returned, while proposed is written through this. The caller keeps the returned pointer
        // in a local for as long as the backup runs.
        return std::make_unique<ScopedDialogRunner>([=, this](QDialog &dialog) {
            // A cast to a reference throws when another dialog turns up, so a wrong dialog cannot
            // pass unnoticed.
            auto &desc = dynamic_cast<TdlgBackupDesc &>(dialog);
            // Read before the edit is changed: this is the name the program proposed, not the one
            // the test types.
            proposed = desc.edtFilename()->text();
            // Null and empty differ here. QString() leaves the proposal alone, whereas an empty
            // but non-null string would be typed in.
            if (!name.isNull())
                desc.edtFilename()->setText(name);
            desc.edtDesc()->setText(description);
            if (alsoDo)
                alsoDo();
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    TestHome home;
    QTemporaryDir dir;
    DialogRunningUiServices *ui = nullptr;
    QString proposed;
};

TEST_F(BackupProjectDatabaseTest, ArchiveHoldsDatabaseAndSettings)
{
    const QString expected = QStringLiteral("Alpha") + Today() + QStringLiteral(".zip");
    auto runner = Describe(QString(), QStringLiteral("before the March transfer"), true);
    ui->reply(mrOk);  // the notice

    // The folder is passed with a closing slash here and without one in other tests, so both
    // spellings are covered.
    BackupProjectDatabase(project() + u'/', project("Alpha.sqlite"));

    EXPECT_EQ(proposed, expected);
    EXPECT_EQ(ui->dialogs, QStringList{"Backup File Description"});
    ASSERT_EQ(Archives(), QStringList{expected});
    // The complete list is compared, which also shows that readme.txt and the data file were left
    // out and that the settings keep their folder name.
    EXPECT_EQ(ZipEntryNames(backup(expected)),
              (QStringList{"Alpha.sqlite", "System/AlphaMenus.ini", "System/Table.xml"}));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(
        ui->messages().at(0).contains(QStringLiteral("A backup was saved as :\r\n \"") + backup(expected) + u'"'))
        << ui->messages().at(0).toStdString();

    // A separate index loaded from the folder sees what was written to the disk, not what the
    // backup held in memory.
    TdlgRestore index;
    index.Path = backup();
    index.LoadIndex();
    ASSERT_EQ(index.Entries().size(), 1u);
    EXPECT_EQ(index.Entries().front().Filename, expected);
    EXPECT_EQ(index.Entries().front().Description, QStringLiteral("before the March transfer"));
    EXPECT_TRUE(QFileInfo::exists(index.IndexFile()));
}

// A project deep in the folders, its path longer than 260 characters (a
// limit of another system), backs up as any other.
class DeepProjectBackupTest : public BackupProjectDatabaseTest {
protected:
    QString ProjectPath() const override
    {
        // Three folder names of 100 characters, their slashes and "/Alpha" make 308 characters
        // before the temporary folder is counted, while each single name stays within the 255 that
        // common file systems allow.
        return QString(100, u'd') + u'/' + QString(100, u'e') + u'/' + QString(100, u'f') + QStringLiteral("/Alpha");
    }
};

TEST_F(DeepProjectBackupTest, APathPastTwoHundredAndSixtyCharactersIsBackedUp)
{
    // Guards the premise: with a shorter path the rest of the test would prove nothing.
    ASSERT_GT(backup().size(), 260);
    auto runner = Describe(QString(), QString(), true);
    ui->reply(mrOk);

    BackupProjectDatabase(project(), project("Alpha.sqlite"));

    ASSERT_EQ(Archives(), QStringList{QStringLiteral("Alpha") + Today() + QStringLiteral(".zip")});
    EXPECT_EQ(ZipEntryNames(backup(Archives().at(0))),
              (QStringList{"Alpha.sqlite", "System/AlphaMenus.ini", "System/Table.xml"}));
}

TEST_F(BackupProjectDatabaseTest, WithoutDatabaseFileOnlySettingsAndTheServerNotice)
{
    auto runner = Describe(QString(), QString(), true);
    ui->reply(mrOk);

    // An empty database name stands for a project whose data lives on a server. The settings are
    // still archived, and the notice has to say that the database itself was not.
    BackupProjectDatabase(project(), QString());

    ASSERT_EQ(Archives().size(), 1);
    EXPECT_EQ(ZipEntryNames(backup(Archives().at(0))), (QStringList{"System/AlphaMenus.ini", "System/Table.xml"}));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().at(0).contains(
        QStringLiteral("The database must be backed up through the database server (MS SQL Server).")));
}

// A second backup of the day gets the next name and keeps the first one's entry.
TEST_F(BackupProjectDatabaseTest, SecondBackupOfTheDay)
{
    {
        // The inner block ends the first runner before the second is set up, so the two do not
        // overlap.
        auto runner = Describe(QString(), QStringLiteral("first"), true);
        ui->reply(mrOk);
        BackupProjectDatabase(project(), project("Alpha.sqlite"));
    }
    auto runner = Describe(QString(), QStringLiteral("second"), true);
    ui->reply(mrOk);
    BackupProjectDatabase(project(), project("Alpha.sqlite"));

    // proposed was overwritten by the second dialog and so holds the second name; the first
    // archive had taken the plain one.
    EXPECT_EQ(proposed, QStringLiteral("Alpha") + Today() + QStringLiteral("_00.zip"));
    TdlgRestore index;
    index.Path = backup();
    index.LoadIndex();
    ASSERT_EQ(index.Entries().size(), 2u);
    EXPECT_EQ(index.Locate(QStringLiteral("Alpha") + Today() + QStringLiteral(".zip"))->Description, "first");
    EXPECT_EQ(index.Locate(proposed)->Description, "second");
}

// Cancel in the dialog: no archive and the index file as it was.
TEST_F(BackupProjectDatabaseTest, CancelLeavesNoArchiveAndTheIndexUnchanged)
{
    // Old.zip has a file but no index entry, and the index below names Gone.zip, which has no
    // file. If opening the index tidied either mismatch and saved it, the byte comparison at the
    // end would show it.
    ASSERT_TRUE(WriteTestFile(backup("Old.zip"), "older backup"));
    const QByteArray before = R"({"version":1,"backups":[{"Filename":"Gone.zip","FileDate":"","Description":"x"}]})";
    ASSERT_TRUE(WriteTestFile(backup("Backups.json"), before));
    auto runner = Describe(QStringLiteral("New.zip"), QStringLiteral("never made"), false);

    BackupProjectDatabase(project(), project("Alpha.sqlite"));

    EXPECT_EQ(Archives(), QStringList{"Old.zip"});
    EXPECT_EQ(ReadTestFile(backup("Backups.json")), before);
    // No reply was queued, as a cancelled dialog is not followed by a notice.
    EXPECT_TRUE(ui->messages().isEmpty());
}

// A name typed with folders ends up as one archive of the backup folder.
TEST_F(BackupProjectDatabaseTest, TypedNameStaysInTheBackupFolder)
{
    // Taken literally, "../x" would land beside the Backup folder in the project folder, which is
    // why both spellings are looked for there afterwards.
    auto runner = Describe(QStringLiteral("../x"), QString(), true);
    ui->reply(mrOk);

    BackupProjectDatabase(project(), project("Alpha.sqlite"));

    EXPECT_EQ(Archives(), QStringList{"x.zip"});
    EXPECT_FALSE(QFileInfo::exists(project("x.zip")));
    EXPECT_FALSE(QFileInfo::exists(project("x")));
    TdlgRestore index;
    index.Path = backup();
    index.LoadIndex();
    ASSERT_NE(index.Locate(QStringLiteral("x.zip")), nullptr);
}

// A failed or cancelled zip leaves no archive and no index entry; the user is told.
TEST_F(BackupProjectDatabaseTest, FailedZipLeavesNoArchiveAndNoEntry)
{
    struct Case {
        const char *what;
        QString databaseFile;
        bool cancel;
        const char *message;
    };
    // Two ways to fail after the description was accepted: a database path that does not exist
    // under the project, and a cancel. Both must end with the same empty backup folder and differ
    // only in the message.
    const Case cases[] = {
        {"database not in the project folder", QStringLiteral("/elsewhere/Other.sqlite"), false, "File not found"},
        {"Cancel in the status window", project("Alpha.sqlite"), true, "Cancelled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ui->reply(mrOk);
        // The flag is set while the dialog is open, so the zip starts with the cancel already
        // pending. Capturing by reference works because the runner dies at the end of the same
        // loop turn.
        auto runner = Describe(QString(), QString(), true, [&] { ZardozCancelled() = c.cancel; });

        BackupProjectDatabase(project(), c.databaseFile);

        EXPECT_TRUE(Archives().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(backup("Backups.json")));
        // Hidden files are listed too, so a partly written archive under a temporary dot name
        // would be found.
        EXPECT_EQ(QDir(backup()).entryList(QDir::Files | QDir::Hidden), QStringList());
        ASSERT_FALSE(ui->messages().isEmpty());
        const QString shown = ui->messages().last();
        EXPECT_TRUE(shown.contains(QStringLiteral("Zip Compression Error")) && shown.contains(c.message))
            << shown.toStdString();
        EXPECT_FALSE(ZardozCancelled());  // closing the status window resets it
    }
}

TEST_F(BackupProjectDatabaseTest, BackupFolderThatCannotBeMade)
{
    // A plain file already holding the folder's name makes the creation fail for whichever user
    // runs the tests, which removing permissions would not do for root.
    ASSERT_TRUE(WriteTestFile(project("Backup"), "a file in the way"));
    try {
        BackupProjectDatabase(project(), project("Alpha.sqlite"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create Backup folder."));
    }
    // The failure has to come before the user is asked to describe a backup that cannot be made.
    EXPECT_TRUE(ui->dialogs.isEmpty());
}

// The status window's lines tell what happened.
TEST_F(BackupProjectDatabaseTest, StatusLines)
{
    auto runner = Describe(QString(), QString(), true);
    ui->reply(mrOk);
    BackupProjectDatabase(project(), project("Alpha.sqlite"));
    // Read after the backup has returned, from the path the program itself logs to.
    const QString log = QString::fromUtf8(ReadTestFile(ZardozGlobal().Log_File_Path));
    EXPECT_TRUE(log.contains(QStringLiteral("Backing up Gantrelia.")));
    // value(0) gives an empty string when no archive exists, so a missing archive fails the check
    // instead of reading past the list.
    EXPECT_TRUE(log.contains(QStringLiteral("  Back up filename: ") + backup(Archives().value(0))));
    EXPECT_TRUE(log.contains(QStringLiteral("Done backing up Gantrelia.")));
}

// A project database in write-ahead-log mode that another program holds
// open after committing rows: those rows are still in the log, not in the
// main file. The archive holds them all, and restores as a sound database.
TEST_F(BackupProjectDatabaseTest, ArchiveHoldsRowsAnotherProgramCommittedToTheLog)
{
    const QString db = project("Alpha.sqlite");
    QProcess other;
    other.setProgram(QStringLiteral("sqlite3"));
    other.setArguments({db});
    other.start();
    ASSERT_TRUE(other.waitForStarted(5000)) << "the sqlite3 shell (scripts/deps installs it)";
    // With wal_autocheckpoint at 0 SQLite does not move committed pages into the main file by
    // itself, so the two rows stay in the "-wal" file. The last SELECT prints a word that can be
    // waited for.
    other.write("PRAGMA journal_mode=WAL;\nPRAGMA wal_autocheckpoint=0;\n"
                "INSERT INTO Location (Name) VALUES ('BH-committed-1');\n"
                "INSERT INTO Location (Name) VALUES ('BH-committed-2');\n"
                "SELECT 'written';\n");
    // The shell answers once its rows are committed; it then stays open.
    QByteArray answer;
    // Waits up to 100 times 100 ms, about ten seconds. Output can arrive in pieces, so it is
    // collected before it is searched.
    for (int i = 0; i < 100 && !answer.contains("written"); ++i) {
        other.waitForReadyRead(100);
        answer += other.readAllStandardOutput();
    }
    ASSERT_TRUE(answer.contains("written")) << answer.constData();
    // Confirms the premise that the log holds data; otherwise a plain copy of the main file would
    // pass too.
    ASSERT_TRUE(QFileInfo(db + QStringLiteral("-wal")).size() > 0);

    auto runner = Describe(QString(), QStringLiteral("while another program has it open"), true);
    ui->reply(mrOk);  // the notice
    // The shell must still be running here: when the last connection closes, SQLite checkpoints
    // the log into the main file and the situation under test is gone.
    BackupProjectDatabase(project() + u'/', db);
    other.write(".quit\n");
    other.closeWriteChannel();
    other.waitForFinished(5000);

    ASSERT_EQ(Archives().size(), 1);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().at(0).contains(QStringLiteral("A backup was saved")))
        << ui->messages().at(0).toStdString();
    QTemporaryDir restored;
    // Extracted to a folder of its own, with no log file beside it, so the rows found there must
    // be inside the archived file itself.
    ASSERT_TRUE(ExtractZip(backup(Archives().at(0)), restored.path()).Ok);
    const QString copy = restored.filePath(QStringLiteral("Alpha.sqlite"));
    EXPECT_EQ(TProjectDbSchema::Scalar(copy, QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    EXPECT_EQ(TProjectDbSchema::Scalar(copy,
                                       QStringLiteral("SELECT COUNT(*) FROM Location WHERE Name LIKE 'BH-committed-%'"))
                  .toInt(),
              2);
}

// A database file that is no sound database is not archived as a backup.
TEST_F(BackupProjectDatabaseTest, DamagedDatabaseIsNotReportedAsSaved)
{
    const QString db = project("Alpha.sqlite");
    QFile file(db);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The 100-byte file header stays as it is, so the file still presents itself as SQLite; what
    // follows on the first page, where the catalog starts, is overwritten.
    file.seek(100);
    file.write(QByteArray(4096, '\xff'));  // the first page's header and tree
    file.close();
    auto runner = Describe(QString(), QStringLiteral("damaged"), true);
    ui->reply(mrOk);  // the error

    BackupProjectDatabase(project() + u'/', db);

    EXPECT_TRUE(Archives().isEmpty());
    ASSERT_FALSE(ui->messages().isEmpty());
    // Goes through the complete list of messages, because a notice of success before or after the
    // error would mislead the user just as much.
    for (const QString &message : ui->messages())
        EXPECT_FALSE(message.contains(QStringLiteral("A backup was saved"))) << message.toStdString();
}

}  // namespace
