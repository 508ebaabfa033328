#include "projectdb/RestoreDlg.h"
#include "platform/Paths.h"

#include "support/TestFiles.h"
#include "support/TestHome.h"
#include "shell/ZardozFrm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

void SetFileTime(const QString &path, const QDateTime &time)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QStringList NamesOf(const TdlgRestore &index)
{
    QStringList names;
    for (const TBackupEntry &entry : index.Entries())
        names << entry.Filename;
    names.sort(Qt::CaseInsensitive);
    return names;
}

class RestoreDlgTest : public ::testing::Test {
protected:
    void SetUp() override { index.Path = folder.path() + u'/'; }
    QString file(const QString &name) const { return index.Path + name; }
    QString LogText() const
    {
        QFile log(ZardozGlobal().Log_File_Path);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    TestHome home;
    QTemporaryDir folder;
    TdlgRestore index;
};

// Without an index every archive of the folder gets an entry with its file
// time and no description; other files are left out.
TEST_F(RestoreDlgTest, MissingIndexIsMadeFromTheArchives)
{
    const QDateTime made(QDate(2017, 3, 5), QTime(14, 20, 0));
    ASSERT_TRUE(WriteTestFile(file("Alpha170305.zip"), "zip"));
    ASSERT_TRUE(WriteTestFile(file("Alpha170306.ZIP"), "zip"));
    ASSERT_TRUE(WriteTestFile(file("notes.txt"), "text"));
    SetFileTime(file("Alpha170305.zip"), made);

    index.LoadIndex();

    EXPECT_EQ(NamesOf(index), (QStringList{"Alpha170305.zip", "Alpha170306.ZIP"}));
    const TBackupEntry *entry = index.Locate(QStringLiteral("ALPHA170305.ZIP"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->FileDate, made);
    EXPECT_TRUE(entry->Description.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(index.IndexFile()));  // loading never writes
}

// Entries of deleted archives go; new archives come in; the rest keep their
// words. Key names and archive names match without regard to case.
TEST_F(RestoreDlgTest, SyncDropsStaleEntriesAndAddsNewArchives)
{
    ASSERT_TRUE(WriteTestFile(index.IndexFile(), R"({"VERSION": 1, "Backups": [
        {"filename": "Gone.zip", "FILEDATE": "2017-03-01T10:00:00", "description": "deleted since"},
        {"Filename": "KEPT.zip", "Filedate": "2017-03-02T11:30:00", "Description": "before the transfer"}]})"));
    ASSERT_TRUE(WriteTestFile(file("kept.zip"), "zip"));
    ASSERT_TRUE(WriteTestFile(file("New.zip"), "zip"));

    index.LoadIndex();

    EXPECT_EQ(NamesOf(index), (QStringList{"KEPT.zip", "New.zip"}));
    const TBackupEntry *kept = index.Locate(QStringLiteral("kept.zip"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Description, QStringLiteral("before the transfer"));
    EXPECT_EQ(kept->FileDate, QDateTime(QDate(2017, 3, 2), QTime(11, 30)));
    EXPECT_TRUE(index.Locate(QStringLiteral("New.zip"))->Description.isEmpty());
}

// A damaged index never stops a backup: it is made anew from the folder and
// the log says so.
TEST_F(RestoreDlgTest, UnreadableIndexIsRebuiltWithAWarning)
{
    const QByteArray damaged[] = {
        "{ not json",
        R"({"backups": 5})",
        R"([{"Filename": "Alpha.zip"}])",
        R"({"backups": [1, 2]})",
    };
    ASSERT_TRUE(WriteTestFile(file("Alpha.zip"), "zip"));
    for (const QByteArray &content : damaged) {
        SCOPED_TRACE(content.toStdString());
        ASSERT_TRUE(WriteTestFile(index.IndexFile(), content));
        index.LoadIndex();
        EXPECT_EQ(NamesOf(index), QStringList{"Alpha.zip"});
        EXPECT_TRUE(LogText().contains(QStringLiteral("could not be read"))) << LogText().toStdString();
    }
}

// What is saved is read back as it was, in our own layout.
TEST_F(RestoreDlgTest, SavedIndexReadsBack)
{
    ASSERT_TRUE(WriteTestFile(file("Alpha170305.zip"), "zip"));
    index.LoadIndex();
    index.Insert({QStringLiteral("Alpha170305_00.zip"), QDateTime(QDate(2017, 3, 5), QTime(16, 0)),
                  QStringLiteral("second run, \"quoted\" and ümlaut")});
    index.Post();
    ASSERT_TRUE(WriteTestFile(file("Alpha170305_00.zip"), "zip"));
    index.SaveIndex();

    TdlgRestore again;
    again.Path = index.Path;
    again.LoadIndex();
    ASSERT_EQ(again.Entries().size(), 2u);
    const TBackupEntry *entry = again.Locate(QStringLiteral("Alpha170305_00.zip"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->FileDate, QDateTime(QDate(2017, 3, 5), QTime(16, 0)));
    EXPECT_EQ(entry->Description, QStringLiteral("second run, \"quoted\" and ümlaut"));

    QFile saved(index.IndexFile());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(saved.readAll()).object();
    EXPECT_EQ(root.value("version").toInt(), 1);
    EXPECT_EQ(root.value("backups").toArray().size(), 2);
}

// A full disk while the index is saved: reported with the file's name, and
// the index saved before stays whole.
TEST_F(RestoreDlgTest, AFailedIndexSaveIsReportedAndKeepsTheOldIndex)
{
    ASSERT_TRUE(WriteTestFile(file("Alpha170305.zip"), "zip"));
    index.LoadIndex();
    index.SaveIndex();
    const QByteArray saved = ReadTestFile(index.IndexFile());
    index.Insert({QStringLiteral("Alpha170305_00.zip"), QDateTime(QDate(2017, 3, 5), QTime(16, 0)), QString()});
    index.Post();

    SetWriteFaultHook([](WriteStep step) { return step == WriteStep::Write ? ENOSPC : 0; });
    QString message;
    try {
        index.SaveIndex();
    } catch (const Exception &e) {
        message = e.Message();
    }
    SetWriteFaultHook({});
    EXPECT_EQ(message, QStringLiteral("Cannot save \"%1\": %2").arg(index.IndexFile(), QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_EQ(ReadTestFile(index.IndexFile()), saved);
}

// A cancelled entry never reaches the index; the current index is the scope's.
TEST_F(RestoreDlgTest, PendingEntryJoinsOnlyOnPost)
{
    index.LoadIndex();
    EXPECT_EQ(dlgRestore(), nullptr);
    {
        TRestoreIndexScope current(index);
        EXPECT_EQ(dlgRestore(), &index);
        index.Insert({QStringLiteral("A.zip"), QDateTime::currentDateTime(), QString()});
        index.Cancel();
        EXPECT_EQ(index.Pending(), nullptr);
        EXPECT_TRUE(index.Entries().empty());
    }
    EXPECT_EQ(dlgRestore(), nullptr);
}

}  // namespace
