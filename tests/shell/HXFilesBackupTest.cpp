/*
 * Checks numbered backup copies, from choosing a name such as BH1~001.ldat8 to removing older
 * ones. MakeBackupName picks the next number and prunes at once, while BackupFileCopy prunes only
 * after the new copy is complete. Both judge age by modification time, so the fixture stamps its
 * files at chosen minutes after a fixed base time. A fault hook makes single write steps fail, to
 * show what is left in the folder afterwards.
 */
#include "shell/HXFiles_OS.h"

#include "platform/Compat.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace {

class BackupTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Fixed, so the order of the files does not depend on how fast a test creates them.
    const QDateTime base = QDateTime(QDate(2020, 1, 1), QTime(12, 0));

    QString path(const QString &name) const { return dir.filePath(name); }
    QString backupFolder() const { return dir.filePath("Backup"); }

    void makeFile(const QString &filePath, const QByteArray &content, int minutesAfterBase)
    {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The time is set after the content has been written and closed, because a later write
        // would change it again. Reopening with ReadWrite leaves the content in place.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(base.addSecs(60 * minutesAfterBase), QFileDevice::FileModificationTime));
    }
    // Backup files given as (name, minutes after the base time).
    void makeBackups(std::initializer_list<std::pair<const char *, int>> backups)
    {
        QDir().mkpath(backupFolder());
        for (const auto &[name, minutes] : backups)
            makeFile(backupFolder() + "/" + name, "old", minutes);
    }
    // Hidden files are not listed. The order is that of QString comparison, so expected lists must
    // be sorted the same way.
    QStringList backupNames() const
    {
        QStringList names = QDir(backupFolder()).entryList(QDir::Files);
        names.sort();
        return names;
    }
};

TEST_F(BackupTest, MissingFileIsNoErrorAndCreatesNothing)
{
    // An arbitrary start value: still finding it afterwards shows that error is not touched when
    // there is nothing to back up.
    int error = -5;
    EXPECT_TRUE(BackupFileCopy(path("none.ldat8"), backupFolder(), 6, error));
    EXPECT_EQ(error, -5);
    EXPECT_FALSE(QFileInfo::exists(backupFolder()));
}

TEST_F(BackupTest, FirstBackupCopiesContentAndModificationTime)
{
    makeFile(path("BH1.ldat8"), "borehole", 5);
    // Starts non-zero to show that success sets it to 0.
    int error = -1;
    ASSERT_TRUE(BackupFileCopy(path("BH1.ldat8"), backupFolder(), 6, error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(backupNames(), QStringList({"BH1~001.ldat8"}));
    QFile copy(backupFolder() + "/BH1~001.ldat8");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "borehole");
    // 5 minutes after the base time are 300 seconds: the copy takes the time of its source, not
    // the time of copying.
    EXPECT_EQ(QFileInfo(copy).lastModified(), base.addSecs(300));
}

TEST_F(BackupTest, NumberingFollowsTheNewestByTimeAndPrunesTheOldest)
{
    struct Case {
        const char *title;
        std::initializer_list<std::pair<const char *, int>> existing;
        // Counts the copy about to be made as well: 6 leaves at most five older files, and 1
        // leaves none.
        int keep;
        const char *expectedName;
        QStringList remaining;  // after the name was made (the new copy not yet there)
    };
    // In the wrapping case 999 is the newest and 1000 is taken by an older file, so the search
    // goes back to 1. Where 1000 is free it is used, with four digits. In the last case only
    // BH1~001.LDAT8 counts as a backup, so it gives the next number, 2, and is then pruned.
    const Case cases[] = {
        {"six of six: the oldest goes, the new one is 7",
         {{"BH1~001.ldat8", 1},
          {"BH1~002.ldat8", 2},
          {"BH1~003.ldat8", 3},
          {"BH1~004.ldat8", 4},
          {"BH1~005.ldat8", 5},
          {"BH1~006.ldat8", 6}},
         6,
         "BH1~007.ldat8",
         {"BH1~002.ldat8", "BH1~003.ldat8", "BH1~004.ldat8", "BH1~005.ldat8", "BH1~006.ldat8"}},
        {"past 999 while the next number is free",
         {{"BH1~998.ldat8", 1}, {"BH1~999.ldat8", 2}},
         6,
         "BH1~1000.ldat8",
         {"BH1~998.ldat8", "BH1~999.ldat8"}},
        {"the newest by time counts, not the highest number",
         {{"BH1~005.ldat8", 1}, {"BH1~001.ldat8", 2}},
         6,
         "BH1~002.ldat8",
         {"BH1~001.ldat8", "BH1~005.ldat8"}},
        {"a taken number wraps from 999 to 1",
         {{"BH1~1000.ldat8", 1}, {"BH1~999.ldat8", 2}},
         6,
         "BH1~001.ldat8",
         {"BH1~1000.ldat8", "BH1~999.ldat8"}},
        {"keep 1 leaves only the new copy; keep 0 counts as 1",
         {{"BH1~001.ldat8", 1}, {"BH1~002.ldat8", 2}},
         0,
         "BH1~003.ldat8",
         {}},
        {"only exact backup names of this file are pruned",
         {{"BH1~001.LDAT8", 1},  // extension case ignored: a backup
          {"BH1~abc.ldat8", 0},
          {"BH1~002.ldat8.bak", 0},
          {"BH10~001.ldat8", 0},
          {"BH1-x~001.ldat8", 0},
          {"BH1~~003.ldat8", 0},
          {"XBH1~004.ldat8", 0},
          {"BH1~005.dat", 0}},
         1,
         "BH1~002.ldat8",
         {"BH1-x~001.ldat8", "BH10~001.ldat8", "BH1~002.ldat8.bak", "BH1~005.dat", "BH1~abc.ldat8", "BH1~~003.ldat8",
          "XBH1~004.ldat8"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts from an empty folder, so numbers from the case before cannot affect it.
        QDir(backupFolder()).removeRecursively();
        makeBackups(c.existing);
        // The source file does not exist in this test; the name is made from its path and the
        // folder's contents alone.
        const QString name = MakeBackupName(path("BH1.ldat8"), backupFolder(), c.keep);
        EXPECT_EQ(QFileInfo(name).fileName(), c.expectedName);
        EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(backupFolder()).absoluteFilePath());
        QStringList remaining = c.remaining;
        remaining.sort();
        EXPECT_EQ(backupNames(), remaining);
    }
}

TEST_F(BackupTest, FileWithoutExtension)
{
    makeFile(path("NOTES"), "n", 0);
    int error = 0;
    ASSERT_TRUE(BackupFileCopy(path("NOTES"), backupFolder(), 6, error));
    // The second copy finds ~001 as the newest and takes 2. Without an extension the number ends
    // the name.
    ASSERT_TRUE(BackupFileCopy(path("NOTES"), backupFolder(), 6, error));
    EXPECT_EQ(backupNames(), QStringList({"NOTES~001", "NOTES~002"}));
}

TEST_F(BackupTest, EveryNumberTakenRaises)
{
    QDir().mkpath(backupFolder());
    // 500 is the newest, so the search runs 501..999 and then 1..999.
    for (int i = 1; i <= 999; ++i)
        makeFile(backupFolder() + QStringLiteral("/BH1~%1.ldat8").arg(i, 3, 10, QLatin1Char('0')), "",
                 i == 500 ? 5000 : i);
    try {
        // Keeping 2000 is more than the 999 files present, so no pruning can free a number.
        MakeBackupName(path("BH1.ldat8"), backupFolder(), 2000);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Could not make a file backup name");
    }
}

TEST_F(BackupTest, UnwritableBackupFolderReportsTheSystemError)
{
    makeFile(path("BH1.ldat8"), "x", 0);
    // A plain file under the folder's name prevents the folder from being created, even for a user
    // whom permissions would not stop.
    makeFile(path("Backup"), "a file where the folder should be", 0);
    int error = 0;
    EXPECT_FALSE(BackupFileCopy(path("BH1.ldat8"), backupFolder(), 6, error));
    EXPECT_NE(error, 0);
    EXPECT_FALSE(SysErrorMessage(error).isEmpty());
}

// A backup that fails part-way (a full disk, a kill) must cost no good backup:
// nothing is pruned, and no half-written copy appears under a backup name.
TEST_F(BackupTest, AFailedBackupKeepsEveryOlderOneAndLeavesNoPartialCopy)
{
    makeFile(path("BH1.ldat8"), QByteArray(3 << 20, 'd'), 10);
    makeBackups({{"BH1~001.ldat8", 1}, {"BH1~002.ldat8", 2}});
    for (WriteStep failing : {WriteStep::Create, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
        SCOPED_TRACE(int(failing));
        // The hook returns an error code for the chosen step and 0 to let the others proceed.
        SetWriteFaultHook([failing](WriteStep step) { return step == failing ? ENOSPC : 0; });
        int error = 0;
        // With two backups and keep 2, a completed copy would push out ~001. Its survival shows
        // that pruning waits for the last step, the rename.
        const bool done = BackupFileCopy(path("BH1.ldat8"), backupFolder(), 2, error);
        // Cleared before the checks, so that the fault cannot reach later writes.
        SetWriteFaultHook({});
        EXPECT_FALSE(done);
        EXPECT_EQ(error, ENOSPC);
        EXPECT_EQ(SysErrorMessage(error), QStringLiteral("No space left on device"));
        // Hidden files are included so that a leftover temporary copy would show up as well.
        const QStringList everything =
            QDir(backupFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        EXPECT_EQ(everything, QStringList({"BH1~001.ldat8", "BH1~002.ldat8"}));
    }
}

TEST_F(BackupTest, OlderBackupsArePrunedOnlyOnceTheNewOneIsWhole)
{
    makeFile(path("BH1.ldat8"), "newest contents", 10);
    makeBackups({{"BH1~001.ldat8", 1}, {"BH1~002.ldat8", 2}, {"BH1~003.ldat8", 3}});
    int error = -1;
    // The newest is 3, so the copy gets 4. Keep 2 includes it, which leaves only ~003 of the three
    // older files.
    ASSERT_TRUE(BackupFileCopy(path("BH1.ldat8"), backupFolder(), 2, error));
    EXPECT_EQ(error, 0);
    // The new copy keeps the file's time, older than none of them here; it still counts as the new one.
    EXPECT_EQ(backupNames(), QStringList({"BH1~003.ldat8", "BH1~004.ldat8"}));
    QFile copy(backupFolder() + "/BH1~004.ldat8");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "newest contents");
    EXPECT_EQ(QFileInfo(copy).lastModified(), base.addSecs(600));
}

}  // namespace
