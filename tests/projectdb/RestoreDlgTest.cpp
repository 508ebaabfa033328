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

    // The index as it was, with the entry of the archive that left the
    // folder, is kept beside the new one.
    QFile before(index.IndexFile());
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray original = before.readAll();
    before.close();
    index.SaveIndex();
    EXPECT_EQ(index.KeptCopy(), file("Backups-original.json"));
    QFile keptIndex(file("Backups-original.json"));
    ASSERT_TRUE(keptIndex.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptIndex.readAll(), original);
    EXPECT_TRUE(LogText().contains(QStringLiteral("no longer in the folder"))) << LogText().toStdString();

    // A sync that drops nothing keeps no further copy.
    index.LoadIndex();
    index.SaveIndex();
    EXPECT_FALSE(QFileInfo::exists(file("Backups-original-2.json")));
}

// A damaged index never stops a backup: it is made anew from the folder and
// the log says so. The damaged file is kept beside the index before the new
// index replaces it, each time under a name of its own.
TEST_F(RestoreDlgTest, UnreadableIndexIsRebuiltWithAWarningAndKept)
{
    const QByteArray damaged[] = {
        "{ not json",
        R"({"backups": 5})",
        R"({"backups": [1, 2]})",
        R"({"archives": ["Alpha.txt"]})",
    };
    ASSERT_TRUE(WriteTestFile(file("Alpha.zip"), "zip"));
    QStringList copies;
    for (const QByteArray &content : damaged) {
        SCOPED_TRACE(content.toStdString());
        ASSERT_TRUE(WriteTestFile(index.IndexFile(), content));
        index.LoadIndex();
        EXPECT_EQ(NamesOf(index), QStringList{"Alpha.zip"});
        EXPECT_TRUE(LogText().contains(QStringLiteral("could not be read"))) << LogText().toStdString();
        EXPECT_EQ(ReadTestFile(index.IndexFile()), content);  // loading never writes

        index.SaveIndex();
        ASSERT_FALSE(index.KeptCopy().isEmpty());
        EXPECT_EQ(ReadTestFile(index.KeptCopy()), content);
        copies << QFileInfo(index.KeptCopy()).fileName();
    }
    EXPECT_EQ(copies, (QStringList{"Backups-original.json", "Backups-original-2.json", "Backups-original-3.json",
                                   "Backups-original-4.json"}));
}

// An index in another layout gives what it holds: each archive's date and
// description, wherever they stand. The file is kept beside the index when
// the index is next saved in our own layout, which then reads back the same.
TEST_F(RestoreDlgTest, IndexInAnotherLayoutKeepsItsDescriptions)
{
    const QDateTime march5(QDate(2017, 3, 5), QTime(14, 20));
    const QDateTime march6(QDate(2017, 3, 6), QTime(9, 0));
    struct LayoutCase {
        const char *name;
        QByteArray content;
    };
    const LayoutCase cases[] = {
        {"rows of a table store, values one level down, compact dates",
         R"({"FDBS": {"Version": 15, "Manager": {}, "TableList": [{"class": "Table", "Name": "qBackups",
            "ColumnList": [{"Name": "Filename"}, {"Name": "FileDate"}, {"Name": "Description"}],
            "RowList": [
              {"RowID": 0, "Original": {"Filename": "Alpha170305.zip", "FileDate": "20170305T142000",
                                        "Description": "before the March transfer"}},
              {"RowID": 1, "Original": {"Filename": "Alpha170306.zip", "FileDate": "20170306T090000",
                                        "Description": "after it"}}]}]}})"},
        {"a plain list, other key names, a Windows path and blank-separated dates",
         R"([{"file": "C:\\Projects\\Alpha\\Backup\\Alpha170305.zip", "date": "2017-03-05 14:20:00",
              "comment": "before the March transfer"},
             {"archive": "Alpha170306.zip", "created": "2017-03-06T09:00:00", "note": "after it"}])"},
        {"our member name for the list, other names for the values",
         R"({"backups": [{"file": "Alpha170305.zip", "comment": "before the March transfer",
                          "when": "2017-03-05T14:20:00"},
                         {"file": "Alpha170306.zip", "comment": "after it", "when": "2017-03-06T09:00:00"}]})"},
        {"an object keyed by archive, day numbers and plain descriptions",
         R"({"Alpha170305.zip": {"Date": 42799.59722222222, "Description": "before the March transfer"},
             "Alpha170306.zip": {"Date": 42800.375, "Description": "after it"}})"},
    };
    ASSERT_TRUE(WriteTestFile(file("Alpha170305.zip"), "zip"));
    ASSERT_TRUE(WriteTestFile(file("Alpha170306.zip"), "zip"));
    ASSERT_TRUE(WriteTestFile(file("Alpha170307.zip"), "zip"));  // an archive the index lacks
    for (const LayoutCase &kase : cases) {
        SCOPED_TRACE(kase.name);
        QDir(folder.path()).remove(QStringLiteral("Backups-original.json"));
        ASSERT_TRUE(WriteTestFile(index.IndexFile(), kase.content));
        index.LoadIndex();
        EXPECT_EQ(NamesOf(index), (QStringList{"Alpha170305.zip", "Alpha170306.zip", "Alpha170307.zip"}));
        const auto check = [&](const TdlgRestore &read) {
            const TBackupEntry *first = read.Locate(QStringLiteral("Alpha170305.zip"));
            const TBackupEntry *second = read.Locate(QStringLiteral("Alpha170306.zip"));
            ASSERT_TRUE(first && second);
            EXPECT_EQ(first->Description, QStringLiteral("before the March transfer"));
            EXPECT_EQ(first->FileDate, march5);
            EXPECT_EQ(second->Description, QStringLiteral("after it"));
            EXPECT_EQ(second->FileDate, march6);
            EXPECT_TRUE(read.Locate(QStringLiteral("Alpha170307.zip"))->Description.isEmpty());
        };
        check(index);
        EXPECT_TRUE(LogText().contains(QStringLiteral("is not in Quendal's layout"))) << LogText().toStdString();
        EXPECT_EQ(ReadTestFile(index.IndexFile()), kase.content);

        index.SaveIndex();
        EXPECT_EQ(index.KeptCopy(), file("Backups-original.json"));
        EXPECT_EQ(ReadTestFile(index.KeptCopy()), kase.content);
        TdlgRestore again;
        again.Path = index.Path;
        again.LoadIndex();
        check(again);
        again.SaveIndex();
        EXPECT_TRUE(again.KeptCopy().isEmpty());  // our own layout needs no copy
    }
}

// Members of our own layout that the program does not use stay in the file.
TEST_F(RestoreDlgTest, OwnLayoutKeepsTheMembersItDoesNotUse)
{
    ASSERT_TRUE(WriteTestFile(index.IndexFile(), R"({"version": 1, "project": "Alpha", "backups": [
        {"Filename": "Alpha.zip", "FileDate": "2017-03-01T10:00:00", "Description": "first", "by": "R. Okafor"}]})"));
    ASSERT_TRUE(WriteTestFile(file("Alpha.zip"), "zip"));
    index.LoadIndex();
    index.SaveIndex();
    EXPECT_TRUE(index.KeptCopy().isEmpty());
    const QJsonObject root = QJsonDocument::fromJson(ReadTestFile(index.IndexFile())).object();
    EXPECT_EQ(root.value("project").toString(), QStringLiteral("Alpha"));
    const QJsonObject entry = root.value("backups").toArray().at(0).toObject();
    EXPECT_EQ(entry.value("by").toString(), QStringLiteral("R. Okafor"));
    EXPECT_EQ(entry.value("Description").toString(), QStringLiteral("first"));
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
    EXPECT_EQ(message, QStringLiteral("Cannot save \"%1\": %2")
                           .arg(index.IndexFile(), QString::fromLocal8Bit(std::strerror(ENOSPC))));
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
