/*
 * Checks the archive writer on real files in two temporary folders, one to pack and one to receive
 * the archive. A test takes a configured writer from Writer, may add options or callbacks, and
 * calls Add, whose result code it compares; then it looks at the archive, the error text or what
 * is left in the output folder. The fixture is built anew for each test, but cases looped inside
 * one test share its folders. The write fault hook lives outside the writer, so the test that sets
 * it has to clear it.
 */
#include "platform/ZipArchiveWriter.h"

#include "platform/Paths.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

class ZipArchiveWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // notes.txt and Other/x.xml are there to be left out, and bmenus.INI has its extension in
        // capitals to show that masks ignore case. A failed assertion here keeps the test body
        // from running.
        for (const auto &[name, content] : std::map<QString, QByteArray>{{"System/AMenus.ini", "[Menu]\n"},
                                                                         {"System/bmenus.INI", "[Other]\n"},
                                                                         {"System/Table.xml", "<Table/>"},
                                                                         {"System/notes.txt", "not wanted"},
                                                                         {"Project.sqlite", QByteArray(20000, 'd')},
                                                                         {"Other/x.xml", "<x/>"}})
            ASSERT_TRUE(WriteTestFile(root(name), content));
        QDir().mkpath(out.path());
    }
    QString root(const QString &name) const { return QDir(project.path()).filePath(name); }
    QString archive() const { return out.filePath(QStringLiteral("Backup.zip")); }

    TZipArchiveWriter Writer(const QStringList &specs) const
    {
        TZipArchiveWriter zip;
        zip.RootDir = project.path();
        zip.ZipFileName = archive();
        zip.FSpecArgs = specs;
        return zip;
    }

    QTemporaryDir project;
    // The archive gets a folder of its own, so that a full listing of it shows any temporary file
    // left over.
    QTemporaryDir out;
};

struct SpecCase {
    QStringList specs;
    bool addDirNames;
    int result;
    QStringList entries;  // when the result is zrOk
};

TEST_F(ZipArchiveWriterTest, FilePatternsChooseTheEntries)
{
    // A name without wildcards must exist: Missing.sqlite fails the whole run although the other
    // pattern matches. Masks that together match nothing give zrNothingToDo instead. A pattern
    // that climbs out of the root or is absolute is refused. The expected entries stand in
    // character code order, so Table.xml (T is 0x54) precedes bmenus.INI (b is 0x62).
    const SpecCase cases[] = {
        {{"System\\*Menus.ini", "System\\*.xml", "Project.sqlite"},
         true,
         zrOk,
         {"Project.sqlite", "System/AMenus.ini", "System/Table.xml", "System/bmenus.INI"}},
        // Folder and mask match without regard to case; without folder names only the file name stays.
        {{"system/*.XML"}, false, zrOk, {"Table.xml"}},
        // A file matched twice goes in once.
        {{"System\\*.xml", "System/Table.xml"}, true, zrOk, {"System/Table.xml"}},
        {{"System\\*.xml", "Missing.sqlite"}, true, zrFileNotFound, {}},
        {{"System\\*.none", "NoFolder\\*.xml"}, true, zrNothingToDo, {}},
        {{"..\\Secret.txt"}, true, zrBadPattern, {}},
        {{"/etc/passwd"}, true, zrBadPattern, {}},
    };
    for (const SpecCase &c : cases) {
        SCOPED_TRACE(c.specs.join(u' ').toStdString());
        // Add refuses an archive that already exists, so one left by the case before would fail
        // the next.
        QFile::remove(archive());
        TZipArchiveWriter zip = Writer(c.specs);
        zip.AddDirNames = c.addDirNames;
        EXPECT_EQ(zip.Add(), c.result) << zip.ErrMessage().toStdString();
        if (c.result != zrOk) {
            EXPECT_FALSE(zip.ErrMessage().isEmpty());
            EXPECT_FALSE(QFileInfo::exists(archive()));
            continue;
        }
        EXPECT_EQ(ZipEntryNames(archive()), c.entries);
    }
}

TEST_F(ZipArchiveWriterTest, ArchiveHoldsTheFilesContent)
{
    TZipArchiveWriter zip = Writer({"Project.sqlite", "System\\*Menus.ini"});
    ASSERT_EQ(zip.Add(), zrOk) << zip.ErrMessage().toStdString();
    const auto entries = ReadZipEntries(archive());
    EXPECT_EQ(entries.at("Project.sqlite"), QByteArray(20000, 'd'));
    EXPECT_EQ(entries.at("System/AMenus.ini"), QByteArray("[Menu]\n"));
    EXPECT_EQ(zip.AddedEntries(), (QStringList{"Project.sqlite", "System/AMenus.ini", "System/bmenus.INI"}));
    // Only the archive is left in its folder: the temporary name is gone.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Backup.zip"});
}

TEST_F(ZipArchiveWriterTest, ReportsTotalSizeThenProgressToTheEnd)
{
    TZipArchiveWriter zip = Writer({"Project.sqlite", "System\\Table.xml"});
    std::vector<TZipProgressDetails> reports;
    QStringList messages;
    zip.OnProgress = [&](const TZipProgressDetails &details) { reports.push_back(details); };
    zip.OnMessage = [&](int code, const QString &message) { messages << QString::number(code) + u' ' + message; };
    ASSERT_EQ(zip.Add(), zrOk);

    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().Kind, TZipProgressKind::TotalSize2Process);
    // The 20000 bytes of Project.sqlite and the 8 of Table.xml: the total counts the files before
    // compression.
    EXPECT_EQ(reports.front().TotalSize, 20000 + 8);
    EXPECT_EQ(reports.back().Kind, TZipProgressKind::ProgressUpdate);
    EXPECT_EQ(reports.back().TotalPercent, 100);
    EXPECT_EQ(messages, (QStringList{"0 adding: Project.sqlite", "0 adding: System/Table.xml"}));
}

// Stopping leaves neither the archive nor a temporary file, whenever it happens.
TEST_F(ZipArchiveWriterTest, AbortLeavesNoArchive)
{
    // With 1 the run is stopped the first time it asks; with 2 it gets one poll further.
    for (const int abortAtPoll : {1, 2}) {
        SCOPED_TRACE(abortAtPoll);
        TZipArchiveWriter zip = Writer({"Project.sqlite", "System\\*.xml"});
        int polls = 0;
        zip.OnCheckTerminate = [&] { return ++polls >= abortAtPoll; };
        EXPECT_EQ(zip.Add(), zrAborted);
        EXPECT_GE(polls, abortAtPoll);
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The archive goes through the checked writer: a full disk at any step is
// reported with the archive's name and the system's reason, and leaves nothing.
TEST_F(ZipArchiveWriterTest, AFullDiskIsReportedAndLeavesNoArchive)
{
    for (const WriteStep failing : {WriteStep::Write, WriteStep::Sync}) {
        SCOPED_TRACE(int(failing));
        // The hook returns the error number the step is to fail with, or 0 to let it go on.
        SetWriteFaultHook([failing](WriteStep step) { return step == failing ? ENOSPC : 0; });
        TZipArchiveWriter zip = Writer({"Project.sqlite", "System\\*.xml"});
        const int result = zip.Add();
        // Cleared before the checks, so that nothing later in the process meets the fault.
        SetWriteFaultHook({});
        EXPECT_EQ(result, zrWriteError);
        EXPECT_EQ(zip.ErrMessage(), QStringLiteral("Cannot save \"%1\": %2")
                                        .arg(archive(), QString::fromLocal8Bit(std::strerror(ENOSPC))));
        EXPECT_TRUE(zip.AddedEntries().isEmpty());
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(ZipArchiveWriterTest, NeverReplacesAnExistingFile)
{
    ASSERT_TRUE(WriteTestFile(archive(), "an older backup"));
    TZipArchiveWriter zip = Writer({"Project.sqlite"});
    EXPECT_EQ(zip.Add(), zrArchiveExists);
    EXPECT_EQ(ReadTestFile(archive()), QByteArray("an older backup"));
}

}  // namespace
