// The folder watcher on a real temporary folder while the event loop runs.

#include "platform/DirMon.h"

#include "support/TestHome.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Turns the watcher's events into lines of text in log, which the tests wait for or compare as a
// whole. The members are destroyed in reverse order, so mon is gone before folder deletes its
// files.
class DirMonTest : public ::testing::Test {
protected:
    // Leaves the watcher inactive, so that a test can first set filters or prepare files that must
    // not be reported.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        mon.SetPath(folder.path());
        mon.OnCreated = [this](TDirMon &, const QString &name) { log << QStringLiteral("created ") + name; };
        mon.OnDeleted = [this](TDirMon &, const QString &name) { log << QStringLiteral("deleted ") + name; };
        mon.OnModified = [this](TDirMon &, const QString &name) { log << QStringLiteral("modified ") + name; };
        mon.OnRenamed = [this](TDirMon &, const QString &from, const QString &to) {
            log << QStringLiteral("renamed ") + from + QStringLiteral(" -> ") + to;
        };
        mon.OnRefresh = [this](TDirMon &) { log << QStringLiteral("refresh"); };
    }

    QString file(const QString &name) const { return folder.filePath(name); }
    // Creates the file if it is missing and otherwise appends, so a second call changes an
    // existing file. The file is closed on return.
    static void write(const QString &path, const QByteArray &data = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write(data);
    }
    // Runs the event loop until the log holds exactly this entry, and gives false when it does not
    // come in time. Handlers add to the log only while events run, so a plain look at it right
    // after a change would be too early.
    bool logHas(const QString &entry)
    {
        return WaitFor([&] { return log.contains(entry); });
    }

    QTemporaryDir folder;
    TDirMon mon;
    QStringList log;
};

TEST_F(DirMonTest, ReportsCreateDeleteAndRenameWithNamesRelativeToTheFolder)
{
    EXPECT_EQ(mon.Path(), folder.path() + QLatin1Char('/'));
    mon.SetActive(true);
    ASSERT_TRUE(mon.Active());

    write(file("a.txt"));
    ASSERT_TRUE(logHas("created a.txt"));
    ASSERT_TRUE(QFile::rename(file("a.txt"), file("b.txt")));
    ASSERT_TRUE(logHas("renamed a.txt -> b.txt"));
    ASSERT_TRUE(QFile::remove(file("b.txt")));
    ASSERT_TRUE(logHas("deleted b.txt"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    ASSERT_TRUE(logHas("created sub"));

    // In the order of the changes; a rename is one event, never a delete and a create.
    const QStringList names = log.filter(QRegularExpression("^(created|deleted|renamed)"));
    // The filter drops the "modified" lines, which writing a.txt may add and which do not matter
    // here.
    EXPECT_EQ(names, (QStringList{"created a.txt", "renamed a.txt -> b.txt", "deleted b.txt", "created sub"}));
}

TEST_F(DirMonTest, WritingAFileIsAModification)
{
    // Written before the watcher starts, so the second write finds a file that already exists.
    write(file("data.ldat8"));
    mon.SetActive(true);
    write(file("data.ldat8"), "more");
    EXPECT_TRUE(logHas("modified data.ldat8"));
}

// Only one side of each move lies in the watched folder, so there is no second name to pair it
// with and it can't be told as a rename.
TEST_F(DirMonTest, MovesAcrossTheFolderEdgeAreCreateAndDelete)
{
    QTemporaryDir outside;
    write(outside.filePath("in.txt"));
    write(file("out.txt"));
    mon.SetActive(true);

    ASSERT_TRUE(QFile::rename(outside.filePath("in.txt"), file("in.txt")));
    ASSERT_TRUE(QFile::rename(file("out.txt"), outside.filePath("out.txt")));
    EXPECT_TRUE(logHas("created in.txt"));
    EXPECT_TRUE(logHas("deleted out.txt"));
    EXPECT_TRUE(log.filter("renamed").isEmpty()) << log.join('\n').toStdString();
}

TEST_F(DirMonTest, FiltersChooseWhatIsReported)
{
    mon.WatchFilters = nfDIR_NAME;
    mon.SetActive(true);
    write(file("ignored.txt"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("kept"));
    ASSERT_TRUE(logHas("created kept"));
    // Gives an unwanted event time to arrive before the whole log is compared.
    RunEventsFor(100);
    EXPECT_EQ(log, QStringList{"created kept"});
}

TEST_F(DirMonTest, SubtreeNamesCarryTheirFolderAndFollowRenamedFolders)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("one/two"));
    mon.WatchSubtree = true;
    mon.SetActive(true);

    write(file("one/two/deep.txt"));
    ASSERT_TRUE(logHas("created one/two/deep.txt"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("new"));
    // inotify does not watch subfolders by itself, so a new folder needs its own watch. Waiting
    // for its event keeps the next write from coming before that.
    ASSERT_TRUE(logHas("created new"));
    write(file("new/n.txt"));
    ASSERT_TRUE(logHas("created new/n.txt"));
    ASSERT_TRUE(QFile::rename(file("one"), file("uno")));
    ASSERT_TRUE(logHas("renamed one -> uno"));
    // The file lies in two, which was not renamed itself; its path must still begin with the new
    // name of the folder above it.
    write(file("uno/two/after.txt"));
    EXPECT_TRUE(logHas("created uno/two/after.txt"));
}

TEST_F(DirMonTest, QueueOverflowAsksForAFullRefresh)
{
    mon.SetActive(true);
    // More events than the kernel queues, while nobody reads them.
    QFile limitFile("/proc/sys/fs/inotify/max_queued_events");
    // Used when the kernel's setting can't be read.
    int limit = 16384;
    if (limitFile.open(QIODevice::ReadOnly))
        limit = limitFile.readAll().trimmed().toInt();
    ASSERT_LE(limit, 200000) << "the kernel queues too many events for this test";
    // Each round makes at least two events, a create and a delete. With a limit of 16384 it runs
    // 8203 times, which gives at least 16406 events, more than the queue holds.
    for (int i = 0; i <= limit / 2 + 10; ++i) {
        const QString name = file(QStringLiteral("f%1").arg(i));
        write(name);
        QFile::remove(name);
    }
    EXPECT_TRUE(logHas("refresh"));
    // Watching goes on after it.
    log.clear();
    write(file("later.txt"));
    EXPECT_TRUE(logHas("created later.txt"));
}

TEST_F(DirMonTest, PathAndActiveRules)
{
    const QString first = mon.Path();
    mon.SetPath(folder.filePath("missing"));
    EXPECT_EQ(mon.Path(), first) << "a folder that does not exist is refused";

    QTemporaryDir second;
    mon.SetActive(true);
    // Changing the path of an active watcher moves it: it stays active, and the old folder is no
    // longer reported.
    mon.SetPath(second.path());
    EXPECT_EQ(mon.Path(), second.path() + QLatin1Char('/'));
    EXPECT_TRUE(mon.Active());
    write(second.filePath("there.txt"));
    write(file("not-here.txt"));
    ASSERT_TRUE(logHas("created there.txt"));
    RunEventsFor(100);
    EXPECT_FALSE(log.contains("created not-here.txt"));

    mon.SetActive(false);
    // Stopping a stopped watcher must do no harm.
    mon.SetActive(false);
    EXPECT_FALSE(mon.Active());
    log.clear();
    write(second.filePath("stopped.txt"));
    RunEventsFor(100);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(DirMonTest, NoFiltersLeaveItInactiveAndAnUnreadableFolderRaises)
{
    mon.WatchFilters = {};
    // With no filters there is nothing to watch for, so this neither starts nor raises.
    mon.SetActive(true);
    EXPECT_FALSE(mon.Active());

    TDirMon broken;
    try {
        broken.SetActive(true);  // no path was ever given
        FAIL() << "expected EDirMonError";
    } catch (const EDirMonError &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Dir Mon:\r")));
        // The prefix is 9 characters long with its \r, so a longer message also carries a reason.
        EXPECT_GT(e.Message().size(), 9);
    }
    EXPECT_FALSE(broken.Active());
}

TEST_F(DirMonTest, AHandlerMayStopTheWatcher)
{
    // Replaces the fixture's handler and logs the bare name. Both files are written before events
    // run, so the event for "2" may already be waiting when the handler stops the watcher, and it
    // must still not be delivered. Comparing the whole log also rules out a "modified 1" after the
    // stop.
    mon.OnCreated = [this](TDirMon &sender, const QString &name) {
        log << name;
        sender.SetActive(false);
    };
    mon.SetActive(true);
    write(file("1"));
    write(file("2"));
    ASSERT_TRUE(logHas("1"));
    RunEventsFor(100);
    EXPECT_EQ(log, QStringList{"1"});
    EXPECT_FALSE(mon.Active());
}

}  // namespace
