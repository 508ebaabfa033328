/*
 * Checks the backup made before a save, and the settings read and written through free functions,
 * against a program context built anew for each test. SetUp points QUENDAL_HOME at a temporary
 * folder and then installs the TDNA and the scripted services; TearDown drops that context and
 * puts the variable back. The tests compare what the functions do with the fields of DNA(), the
 * files in the folder and the requests recorded by ui.
 */
#include "shell/SettingsFacade.h"

#include "platform/AppContext.h"
#include "support/ScriptedUiServices.h"
#include "shell/QdDna.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SettingsFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", home.path().toUtf8());
        TDNAStartup startup;
        startup.ExecutablePath = home.path() + "/bin/quendal";
        startup.ScreenSize = QSize(800, 600);
        AppContext::instance().install(std::make_unique<TDNA>(startup));
        // The cast holds because the object just handed over is a ScriptedUiServices; ui merely
        // borrows it and must not be used once the context is reset.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    void TearDown() override
    {
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", savedHome);
    }
    QString write(const QString &name)
    {
        const QString path = home.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        return path;
    }

    // Read while the fixture is constructed, which is before SetUp overwrites the variable.
    QByteArray savedHome = qgetenv("QUENDAL_HOME");
    QTemporaryDir home;
    ScriptedUiServices *ui = nullptr;
};

TEST_F(SettingsFacadeTest, BackupBeforeSaveCopiesIntoTheBackupFolder)
{
    BackupBeforeSave(home.filePath("new.ldat8"));  // a new file: nothing copied, nothing shown
    EXPECT_FALSE(QDir(home.filePath("Backup")).exists());

    // With a limit of 2, three backups of the same file leave two files in the folder.
    DNA().FileBackupLimit = 2;
    const QString file = write("BH1.ldat8");
    for (int i = 0; i < 3; ++i)
        BackupBeforeSave(file);
    EXPECT_EQ(QDir(home.filePath("Backup")).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(ui->requests().empty());
}

TEST_F(SettingsFacadeTest, AFailedBackupWarnsUntilHidden)
{
    const QString file = write("BH2.ldat8");
    // The name is now taken by a plain file, so no folder can be created there and the backup
    // fails.
    write("Backup");  // a file where the backup folder should be
    MessageAnswer ticked;
    ticked.result = mrOk;
    // The tick is what turns ShowBackupFailed off; the second backup below fails as well but
    // leaves the count of requests at 1.
    ticked.checkBoxChecked = true;
    ui->reply(ticked);
    BackupBeforeSave(file);
    ASSERT_EQ(ui->requests().size(), 1u);
    const MessageRequest &box = std::get<MessageRequest>(ui->requests().back());
    EXPECT_EQ(box.instruction, "Backup Failed");
    EXPECT_TRUE(box.text.startsWith("Could not backup your file: \"BH2.ldat8\"\n\n"));
    EXPECT_EQ(box.checkBoxText, "Hide warnings.");
    EXPECT_FALSE(DNA().ShowBackupFailed);

    BackupBeforeSave(file);  // silent from now on
    EXPECT_EQ(ui->requests().size(), 1u);
}

TEST_F(SettingsFacadeTest, SettingsReachedThroughTheFacade)
{
    SetDefaultFont("Verdana", 10, clRed, TFontStyles({fsItalic}));
    QString name;
    int size = 0;
    TColor color = 0;
    TFontStyles style;
    GetDefaultFont(name, size, color, style);
    EXPECT_EQ(name, "Verdana");
    EXPECT_EQ(size, 10);
    EXPECT_EQ(color, clRed);
    EXPECT_EQ(style, TFontStyles({fsItalic}));
    EXPECT_EQ(GetProjectFolder(), DNA().ProjectFolder);
    EXPECT_TRUE(GetShowReminders());
    EXPECT_EQ(LocFieldsConnectionString(),
              "DriverId=SQLite;Database=" + DNA().PrgData + "LocFields.sqlite;LockingMode=Normal");
}

}  // namespace
