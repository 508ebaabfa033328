/*
 * Checks that unpacking an archive stays inside the target folder, spares newer files and reports
 * failures without damaging what is on disk. WriteZip builds small archives with libzip, hostile
 * names included, ExtractZip unpacks them into a temporary folder, and the tests compare both its
 * result record and the files left behind. The name check is also tested by itself on plain
 * strings, and the last test covers the decision on what to do with a downloaded file.
 */
#include "shell/ZipExtract.h"

#include "shell/DownloadedFile.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include <cerrno>
#include <cstring>

namespace {

// Writes an archive holding the given entries (name, content) as they stand,
// unsafe names included.
void WriteZip(const QString &path, const std::vector<std::pair<std::string, std::string>> &entries)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed assertion here leaves only this helper; the calling test goes on, with the failure
    // recorded.
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, content] : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it as late as zip_close, so
        // the strings in entries have to live until then.
        zip_source_t *source = zip_source_buffer(zip, content.data(), content.size(), 0);
        ASSERT_NE(source, nullptr);
        // Without the overwrite flag, adding a name twice fails, so entries must have distinct
        // names.
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// A file that can't be opened gives a marker text instead of an empty array, so a missing file
// never passes for an empty one.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The function works on names: it returns the full path below the target, or an empty string for a
// refusal. Backslashes count as separators, so names written in the Windows manner land in the
// same subfolders.
TEST(SafeEntryPath, NamesThatLeaveTheTargetAreRefused)
{
    const QString target = QStringLiteral("/t/help");
    EXPECT_EQ(SafeEntryPath(target, "a.txt"), "/t/help/a.txt");
    EXPECT_EQ(SafeEntryPath(target, "WebHelp/sub/b.htm"), "/t/help/WebHelp/sub/b.htm");
    EXPECT_EQ(SafeEntryPath(target, "WebHelp\\c.htm"), "/t/help/WebHelp/c.htm");
    EXPECT_EQ(SafeEntryPath(target, "./d.txt"), "/t/help/d.txt");
    // Some of these climb out, as a/../../evil.txt, which resolves to /t/evil.txt; others are
    // absolute or carry a drive letter. The names a/.., the empty one and / lead to no file below
    // the target and are refused as well.
    for (const char *unsafe : {"../evil.txt", "a/../../evil.txt", "/etc/passwd", "\\evil.txt", "C:\\evil.txt",
                               "c:evil.txt", "..", "a/..", "", "/", "..\\evil.txt"})
        EXPECT_TRUE(SafeEntryPath(target, QString::fromUtf8(unsafe)).isEmpty()) << unsafe;
}

TEST(ExtractZip, WritesSafeEntriesWithTheirFoldersAndRefusesTraversal)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("help.zip"));
    // Safe and unsafe entries alternate, so a refusal in the middle must not stop the ones after
    // it.
    WriteZip(archive, {{"WebHelp/index.htm", "index"},
                       {"../outside.txt", "evil"},
                       {"/tmp/absolute-quendal-test.txt", "evil"},
                       {"WebHelp/../../up.txt", "evil"},
                       {"top.txt", "top"}});
    const QString target = dir.filePath(QStringLiteral("target"));

    const TZipExtractResult result = ExtractZip(archive, target);

    // Refused entries don't make the extraction fail: Ok stays true and the names are listed in
    // Refused, spelled and ordered as in the archive.
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    EXPECT_EQ(result.FilesWritten, 2);
    EXPECT_EQ(result.Refused,
              (QStringList{"../outside.txt", "/tmp/absolute-quendal-test.txt", "WebHelp/../../up.txt"}));
    EXPECT_EQ(ReadFile(target + "/WebHelp/index.htm"), "index");
    EXPECT_EQ(ReadFile(target + "/top.txt"), "top");
    // The target is a folder directly below dir, so one step up from it ends in dir; that is where
    // ../outside.txt and WebHelp/../../up.txt would have landed.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("outside.txt"))));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("up.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/absolute-quendal-test.txt")));
}

// The names used here contain no dots or roots and pass any check of the text alone. What leads
// outside is a link already on the disk, so the extraction has to look at the real folders before
// it makes a folder or a file.
TEST(ExtractZip, NeverWritesThroughALinkThatLeavesTheTarget)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, target + "/link"));
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    // Entries below the link, at any depth, as files and as folders.
    WriteZip(archive, {{"link/escaped.txt", "evil"},
                       {"link/made/escaped.txt", "evil"},
                       {"link/deep/er/escaped.txt", "evil"},
                       {"link/folder/", ""},
                       {"inside/sub/ok.txt", "ok"},
                       {"ok.txt", "ok"}});

    const TZipExtractResult result = ExtractZip(archive, target);

    EXPECT_TRUE(result.Ok);
    EXPECT_EQ(result.Refused,
              (QStringList{"link/escaped.txt", "link/made/escaped.txt", "link/deep/er/escaped.txt", "link/folder/"}));
    // Nothing is made at the link's far end: no file, no folder.
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();
    EXPECT_EQ(ReadFile(target + "/ok.txt"), "ok");
    EXPECT_EQ(ReadFile(target + "/inside/sub/ok.txt"), "ok");
}

TEST(ExtractZip, KeepsFilesOnDiskThatAreNotOlderAndStopsWhenCancelled)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    {
        QFile newer(target + "/a.txt");
        ASSERT_TRUE(newer.open(QIODevice::WriteOnly));
        newer.write("mine");
    }
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    WriteZip(archive, {{"a.txt", "archived"}, {"b.txt", "b"}});
    // The archive's entries carry the time they were added; the file on disk is
    // made newer than that.
    QFile newer(target + "/a.txt");
    // ReadWrite keeps the content, while WriteOnly would truncate the file and lose "mine". The
    // file has to be open for its time to be set.
    ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
    // A full hour ahead leaves no doubt about the order, even though zip times are stored
    // coarsely, in steps of two seconds.
    newer.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime);
    newer.close();

    const TZipExtractResult kept = ExtractZip(archive, target);
    EXPECT_TRUE(kept.Ok);
    EXPECT_EQ(kept.FilesKeptNewer, 1);
    EXPECT_EQ(ReadFile(target + "/a.txt"), "mine");
    EXPECT_EQ(ReadFile(target + "/b.txt"), "b");

    const QString other = dir.filePath(QStringLiteral("other"));
    // The callback returns true to go on. It allows work while fewer than 1 entry is done, so one
    // of the two files is written and the second is not. The folder is a new one, so no file is
    // there to be kept.
    const TZipExtractResult cancelled = ExtractZip(archive, other, [](int done, int) { return done < 1; });
    EXPECT_FALSE(cancelled.Ok);
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_EQ(cancelled.FilesWritten, 1);
}

TEST(ExtractZip, AFullDiskIsReportedAndKeepsTheFileOnDisk)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    const QString archive = dir.filePath(QStringLiteral("a.zip"));
    WriteZip(archive, {{"a.txt", "archived"}});
    {
        QFile older(target + "/a.txt");
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.flush();
        // Five years back makes the file older than the entry, so the extraction tries to replace
        // it. The flush comes first because a buffered write reaching the disk later would renew
        // the time.
        older.setFileTime(QDateTime::currentDateTime().addYears(-5), QFileDevice::FileModificationTime);
    }
    // The hook returns an errno value for the step that should fail and 0 for the others. Failing
    // at Sync means the new content has been written but not yet secured, and the old file must
    // still be intact then.
    SetWriteFaultHook([](WriteStep step) { return step == WriteStep::Sync ? ENOSPC : 0; });
    const TZipExtractResult result = ExtractZip(archive, target);
    // The hook is removed before the checks, so that no later write in this process fails through
    // it.
    SetWriteFaultHook({});
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Error, QStringLiteral("a.txt: Cannot save \"%1\": %2")
                                .arg(target + QStringLiteral("/a.txt"), QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_EQ(ReadFile(target + "/a.txt"), "older");
    // Hidden files are listed too, so a temporary file left beside the target would show up here.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.txt")});
}

TEST(ExtractZip, ABrokenArchiveIsReportedAndWritesNothing)
{
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("broken.zip"));
    QFile file(archive);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Begins with the signature of a zip entry but has no central directory, so looking at the
    // first bytes isn't enough to tell that it is broken.
    file.write("PK\x03\x04 not really a zip");
    file.close();
    const TZipExtractResult result = ExtractZip(archive, dir.filePath(QStringLiteral("target")));
    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.isEmpty());
    // The archive has to be opened before the target folder is made, or a failed extraction would
    // leave an empty folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("target"))));
}

TEST(DownloadedFile, ArchivesUnpackDocumentsOpenAndProgramsAreNeverStarted)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Help/Download"));
    // Makes an empty file and returns its path. The plan must therefore come from the name and the
    // file's existence, not from its content.
    auto touch = [&](const QString &name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return dir.filePath(name);
    };
    const QString usr = dir.filePath(QStringLiteral("usr"));

    const TDownloadPlan help = PlanDownloadedFile(touch("Help/Download/QD8WebHelp.zip"), usr);
    EXPECT_EQ(help.Action, TDownloadAction::ExtractZip);
    // An archive in Help/Download unpacks into Help, one level above its own folder, while the one
    // lying elsewhere goes to the usr folder passed in.
    EXPECT_EQ(help.TargetFolder, dir.filePath(QStringLiteral("Help")));

    // The capital extension counts like the small one.
    const TDownloadPlan library = PlanDownloadedFile(touch("Patterns.ZIP"), usr);
    EXPECT_EQ(library.Action, TDownloadAction::ExtractZip);
    EXPECT_EQ(library.TargetFolder, usr);

    EXPECT_EQ(PlanDownloadedFile(touch("Well.LDAT8"), usr).Action, TDownloadAction::OpenDocument);
    EXPECT_EQ(PlanDownloadedFile(touch("setup.sh"), usr).Action, TDownloadAction::NameOnly);
    EXPECT_EQ(PlanDownloadedFile(touch("Quendal8Setup.exe"), usr).Action, TDownloadAction::NameOnly);
    // This path was never touched: without a file on the disk even a .zip name is ignored.
    EXPECT_EQ(PlanDownloadedFile(dir.filePath(QStringLiteral("gone.zip")), usr).Action, TDownloadAction::Ignore);
}

}  // namespace
