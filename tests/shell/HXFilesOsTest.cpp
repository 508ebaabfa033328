/*
 * Checks the file and desktop helpers: replacing copies, temporary files, opening documents,
 * starting programs, special folders and number text. QUENDAL_HOME points to a temporary folder,
 * so the special folders and temporary names tested here lie inside it. Most failures are reported
 * in a message box, so a test queues one reply for each box before the call and then reads the
 * last request. RunProcess throws an Exception instead.
 */
#include "shell/HXFiles_OS.h"

#include "platform/AppContext.h"
#include "platform/DesktopViewers.h"
#include "platform/Paths.h"
#include "support/ScriptedUiServices.h"
#include "shell/HXStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

class HXFilesOsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppContext::instance().reset();
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        // Must be set before a test asks for a folder or a temporary name, since those are derived
        // from it.
        qputenv("QUENDAL_HOME", dir.path().toUtf8());
    }
    void TearDown() override
    {
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", savedHome);
    }
    // Returns the full path. EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function
    // that returns a value.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("<none>");
    }
    // Valid only after a message was requested: back() needs a non-empty list, and std::get throws
    // for another kind of request.
    const MessageRequest &lastMessage() const { return std::get<MessageRequest>(ui->requests().back()); }

    // Read while the fixture is constructed, before SetUp overwrites the variable, and put back by
    // TearDown.
    QByteArray savedHome = qgetenv("QUENDAL_HOME");
    QTemporaryDir dir;
    ScriptedUiServices *ui = nullptr;
};

TEST_F(HXFilesOsTest, CopyFileReplaceCopiesOverAndMakesTheCopyWritable)
{
    const QString source = write("a.txt", "new");
    const QString target = write("b.txt", "old");
    // Makes the target read-only. The copy has to replace it all the same, and the result must be
    // writable.
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    CopyFileReplace(source, target);
    EXPECT_EQ(read(target), "new");
    EXPECT_TRUE(QFileInfo(target).isWritable());
    EXPECT_TRUE(ui->requests().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no stray copy left

    // Another spelling of the same path, so the two must be compared as files and not as strings.
    CopyFileReplace(source, dir.filePath("./a.txt"));  // onto itself: nothing happens
    EXPECT_TRUE(ui->requests().empty());
}

TEST_F(HXFilesOsTest, CopyFileReplaceReportsAMissingSourceAndAFailedCopy)
{
    const QString missing = dir.filePath("none.txt");
    const QString target = write("b.txt", "old");
    // One reply for each of the two failing calls.
    ui->reply(mrOk).reply(mrOk);
    CopyFileReplace(missing, target);
    EXPECT_EQ(lastMessage().caption, "No Source");
    EXPECT_EQ(lastMessage().text,
              "Unable to copy " + missing + " file to " + target + ".  " + missing + " file does not exist.");
    EXPECT_EQ(lastMessage().kind, MessageKind::Error);

    const QString source = write("a.txt", "new");
    const QString intoMissingFolder = dir.filePath("no/such/b.txt");
    CopyFileReplace(source, intoMissingFolder);
    EXPECT_EQ(lastMessage().caption, "CopyFile Error");
    EXPECT_TRUE(lastMessage().text.startsWith("Unable to copy " + source + " to " + intoMissingFolder + ". "));
    // This is the target of the first call, which must stay as it was when the source is missing.
    EXPECT_EQ(read(target), "old");
}

TEST_F(HXFilesOsTest, CopyFileReplaceKeepsTheDestinationWhenTheDiskFills)
{
    const QString source = write("a.txt", "new");
    const QString target = write("b.txt", "previous");
    // Both steps come before the new content is complete, so the old file must still be whole
    // after either one fails.
    for (WriteStep failing : {WriteStep::Write, WriteStep::Sync}) {
        SetWriteFaultHook([failing](WriteStep step) { return step == failing ? ENOSPC : 0; });
        ui->reply(mrOk);
        CopyFileReplace(source, target);
        // Cleared before the checks, and before the next pass sets its own fault.
        SetWriteFaultHook({});
        EXPECT_EQ(lastMessage().caption, "CopyFile Error");
        EXPECT_TRUE(lastMessage().text.endsWith(". No space left on device")) << lastMessage().text.toStdString();
        EXPECT_EQ(read(target), "previous");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no stray copy left
    }
}

TEST_F(HXFilesOsTest, TemporaryNamesArePerUserNumberedAndCreatedExclusively)
{
    // The call also creates the file, empty, which reserves the name: the next request for "Batch"
    // gets number 2.
    const QString first = TempFileNameExt("Batch", "txt");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFileInfo(first).fileName(), "HX_Batch_1.txt");
    EXPECT_TRUE(QFileInfo(first).absolutePath().startsWith(dir.path()));  // QUENDAL_HOME's own folder
    EXPECT_EQ(QFileInfo(first).size(), 0);
    EXPECT_EQ(QFile::permissions(first) & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0);

    // The extension may be given with or without its dot. Each base name has its own numbering,
    // and an empty extension becomes tmp.
    EXPECT_EQ(QFileInfo(TempFileNameExt("Batch", ".txt")).fileName(), "HX_Batch_2.txt");
    EXPECT_EQ(QFileInfo(TempFileName("x")).fileName(), "HX_x_1.tmp");
    EXPECT_EQ(QFileInfo(TempFileNameExt("y", "")).fileName(), "HX_y_1.tmp");

    const QString unique = SystemTempFileName("HX_");
    EXPECT_TRUE(QFileInfo(unique).fileName().startsWith("HX_"));
    EXPECT_TRUE(QFileInfo::exists(unique));
}

TEST_F(HXFilesOsTest, HyperlinkFailuresAreExplained)
{
    ui->reply(mrOk).reply(mrOk).reply(mrOk);
    const QString missing = dir.filePath("missing.pdf");
    // The folder exists and only the file is missing, which gives a message naming the file. The
    // next call names a missing folder and gets a different text.
    OpenHyperlink(missing);
    EXPECT_EQ(lastMessage().caption, "Hyperlink Error");
    EXPECT_EQ(lastMessage().text, "File not found. File = " + missing);
    OpenHyperlink(dir.filePath("no/folder/x.pdf"));
    EXPECT_EQ(lastMessage().text, "File path not found.");
    ShellOpen(missing);
    EXPECT_EQ(lastMessage().caption, "Unable to load ");
    EXPECT_EQ(lastMessage().text, "\"" + missing + "\"");
}

// A text file that no program can show is named in the message that says so.
TEST_F(HXFilesOsTest, ATextFileThatCannotBeShownIsNamed)
{
    const QString report = write("run.err.txt", "ERROR: x\n");
    for (const TShowResult result : {TShowResult::NoViewer, TShowResult::NotStarted}) {
        // Stands in for the desktop until the end of the pass, so no real viewer is started.
        ScopedDesktopShow desktop([result](const QString &) { return result; });
        ui->reply(mrOk);
        OpenInTextEditor(report);
        EXPECT_TRUE(lastMessage().text.contains(QDir::toNativeSeparators(report))) << lastMessage().text.toStdString();
    }
    // Shown: nothing to tell.
    const size_t before = ui->requests().size();
    // No reply is queued here, and the unchanged request count shows that success opens no box.
    ScopedDesktopShow desktop([](const QString &) { return TShowResult::Shown; });
    OpenInTextEditor(report);
    EXPECT_EQ(ui->requests().size(), before);
}

TEST_F(HXFilesOsTest, ProcessesStartFromAnArgumentListWithoutAShell)
{
    // A name with shell characters reaches the program as one argument.
    const QString marker = dir.filePath("out; touch pwned");
    // After -c and the script, "sh" fills $0 and the marker path becomes $1. The file is read on
    // the next line, so the call must not return before the program has ended.
    RunProcess("/bin/sh", {"-c", "printf ok > \"$1\"", "sh", marker}, dir.path(), true);
    EXPECT_EQ(read(marker), "ok");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("pwned")));

    // This form takes one string and splits it at spaces, but keeps the quoted part together. The
    // relative name lands in the working folder passed as the second argument.
    RunProcess("touch \"two words.txt\"", dir.path(), true);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("two words.txt")));

    try {
        RunProcess("/no/such/program", {}, QString(), true);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().startsWith("Create Process Error #")) << e.Message().toStdString();
    }
    ui->reply(mrOk);
    // Unlike RunProcess, this reports the failed start in a box and lets no exception out.
    RunCommandLine("/no/such/program --x");
    EXPECT_EQ(lastMessage().caption, "Run Error");
}

TEST_F(HXFilesOsTest, SpecialFoldersLiveUnderQuendalHome)
{
    EXPECT_EQ(SpecialFolder(sfPersonal), dir.path() + "/Documents/");
    // The common and the local data folder are the same here, and each path ends with a slash.
    EXPECT_EQ(SpecialFolder(sfCommonAppData), dir.path() + "/data/");
    EXPECT_EQ(SpecialFolder(sfLocalAppData), dir.path() + "/data/");
    EXPECT_FALSE(GetLoginUserName().isEmpty());
    // Only a bound and a non-empty check, since both names depend on the machine.
    EXPECT_LE(GetComputerNameText().size(), 15);
}

TEST_F(HXFilesOsTest, StripThousandsOnlyForNumbers)
{
    TFormatSettings german = TFormatSettings::Invariant();
    german.DecimalSeparator = u',';
    german.ThousandSeparator = u'.';
    SetLocalFormatSettings(german);
    // With these settings the point separates thousands and the comma decimals, so only the point
    // is removed. "Hole 1.2.3" is not a number and keeps its points.
    EXPECT_EQ(StripThousands("1.234,5"), "1234,5");
    EXPECT_EQ(StripThousands("Hole 1.2.3"), "Hole 1.2.3");
    EXPECT_EQ(StripThousands(""), "");
}

}  // namespace
