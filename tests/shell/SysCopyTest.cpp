// Folder copying and the installation of the default libraries and samples
// into a fresh home: what a first start, a second start and a newer build
// copy, and what the settings find afterwards.

#include "shell/SysCopy.h"
#include "platform/AppContext.h"
#include "platform/Paths.h"
#include "support/ScriptedUiServices.h"
#include "shell/HXStrings.h"
#include "shell/ProgramEnd.h"
#include "shell/QdDna.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder holding two trees: inst, laid out like an installed
// program, and home, which QUENDAL_HOME points to. A test changes one or both, calls Start() to
// build new settings, then Check_Folders to do the copying. The folder is a member, so it is
// removed only after TearDown has dropped the settings object that works in it.
class SysCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppContext::instance().reset();
        // qgetenv gives a null array when the variable is unset and an empty one when it is set to
        // nothing. TearDown needs that difference to decide between unsetting and restoring.
        savedHome = qgetenv("QUENDAL_HOME");
        qputenv("QUENDAL_HOME", Path(QStringLiteral("home")).toUtf8());
        installUiServices(std::make_unique<ScriptedUiServices>());
        // The install data beside a program in inst/bin.
        Write(QStringLiteral("inst/share/quendal8/Quendal8.HxPat"), "patterns");
        Write(QStringLiteral("inst/share/quendal8/Quendal8.qdkey"), "keys");
        Write(QStringLiteral("inst/share/quendal8/hx_sym.Sym"), "symbols");
        Write(QStringLiteral("inst/share/quendal8/Samples/MW-3.ldat8"), "data");
        Write(QStringLiteral("inst/share/quendal8/Samples/MW-3.txt"), "commands");
        Write(QStringLiteral("inst/share/quendal8/Samples/Site A/GB-1.ldat8"), "more data");
        // This file and the picture below give the project history something to leave out: folders
        // that are copied with the samples but must not turn up as recent projects.
        Write(QStringLiteral("inst/share/quendal8/Samples/Site A/Backup/GB-1~001.ldat8"), "old");
        Write(QStringLiteral("inst/share/quendal8/Samples/Previews/MW-3.png"), "picture");
        // Comes last, because the settings object is built from the home variable, the services
        // and the install tree prepared above.
        Start();
    }
    void TearDown() override
    {
        // The settings go before the variable is restored, so no object made for the temporary
        // home lives on under the real one.
        AppContext::instance().reset();
        if (savedHome.isNull())
            qunsetenv("QUENDAL_HOME");
        else
            qputenv("QUENDAL_HOME", savedHome);
    }

    // A start of the program: a new settings object.
    TDNA &Start()
    {
        // The program file itself is never created; only its path counts, as the place from which
        // the install data are found. After a second call the tests use the newly returned
        // reference, not one kept from before.
        TDNAStartup startup;
        startup.ExecutablePath = Path(QStringLiteral("inst/bin/quendal"));
        startup.ScreenSize = QSize(800, 600);
        return AppContext::instance().install(std::make_unique<TDNA>(startup));
    }

    QString Path(const QString &name) const { return dir.filePath(name); }
    void Write(const QString &name, const QByteArray &bytes) const
    {
        // Makes the parent folders, so a test can name a file in a subfolder that does not exist
        // yet.
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QFile file(Path(name));
        // ASSERT_TRUE needs a function returning void and leaves only Write, not the test that
        // called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        // A missing file reads as empty, so comparing with the expected bytes also fails when
        // nothing was copied.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Asks the current settings at each call and ends in a slash, so file names are appended
    // directly.
    static QString Samples() { return IncludeTrailingPathDelimiter(DNA().UsrData) + QStringLiteral("Samples/"); }

    QTemporaryDir dir;
    QByteArray savedHome;
};

TEST_F(SysCopy, AFreshHomeGetsTheLibrariesAndTheSamples)
{
    TDNA &dna = DNA();
    // Building the settings has not created the folder yet; that is left to Check_Folders.
    ASSERT_FALSE(QFileInfo::exists(dna.DocFolder));
    Check_Folders(dna);
    EXPECT_TRUE(QFileInfo(dna.DocFolder).isDir());
    for (const char *name : {"Quendal8.HxPat", "Quendal8.qdkey", "hx_sym.Sym"})
        EXPECT_TRUE(QFileInfo::exists(dna.PrgData + QLatin1String(name))) << name;
    EXPECT_EQ(dna.QdPatterns(), dna.PrgData + QStringLiteral("Quendal8.HxPat"));
    EXPECT_EQ(Read(Samples() + QStringLiteral("MW-3.txt")), QByteArray("commands"));
    EXPECT_EQ(Read(Samples() + QStringLiteral("Site A/GB-1.ldat8")), QByteArray("more data"));
    // The build's date is stored after the installation. ANewerBuildCopiesOnlyNewAndChangedSamples
    // lowers this value to make the next start look like a newer build.
    EXPECT_EQ(dna.Registry().ReadInteger(QdRegistryKey, QStringLiteral("Install_Date"), 0), dna.Executable_Date);
    EXPECT_EQ(dna.CopyTutorialsMode(), 2);

    // The recent project folders: the samples and their folders, backups and previews left out.
    const QStringList projects = dna.QdProjHistory->Entries();
    // Samples() ends in a slash and cleanPath removes it; either spelling of the folder is
    // accepted.
    EXPECT_TRUE(projects.contains(QDir::cleanPath(Samples())) || projects.contains(Samples()))
        << projects.join(u'|').toStdString();
    // The filter matches parts of a path, so "Site A/Backup" would count here too and make it 2.
    EXPECT_EQ(projects.filter(QStringLiteral("Site A")).size(), 1);
    EXPECT_TRUE(projects.filter(QStringLiteral("Backup")).isEmpty());
    EXPECT_TRUE(projects.filter(QStringLiteral("Previews")).isEmpty());
}

TEST_F(SysCopy, ASecondStartOfTheSameBuildCopiesNothing)
{
    Check_Folders(DNA());
    // One sample is added on the install side and one is removed on the user's side. With the
    // stored date equal to the build's, neither may be copied, although the Samples folder itself
    // is still there.
    Write(QStringLiteral("inst/share/quendal8/Samples/New.ldat8"), "new");
    QFile::remove(Samples() + QStringLiteral("MW-3.txt"));
    QFile::remove(DNA().PrgData + QStringLiteral("hx_sym.Sym"));
    Check_Folders(Start());
    EXPECT_FALSE(QFileInfo::exists(Samples() + QStringLiteral("New.ldat8")));
    EXPECT_FALSE(QFileInfo::exists(Samples() + QStringLiteral("MW-3.txt")));
    // A missing default library is installed again at every start.
    EXPECT_TRUE(QFileInfo::exists(DNA().PrgData + QStringLiteral("hx_sym.Sym")));
}

TEST_F(SysCopy, ANewerBuildCopiesOnlyNewAndChangedSamples)
{
    Check_Folders(DNA());
    TDNA &dna = Start();
    // The first Check_Folders stored the build's own date; 30 less makes the samples look
    // installed by an older build.
    dna.Registry().WriteInteger(QdRegistryKey, QStringLiteral("Install_Date"), dna.Executable_Date - 30, true);
    dna.Registry().WriteInteger(QdRegistryKey, QStringLiteral("CopyTutorials"), 1, true);
    TDNA &newer = Start();  // reads the registry afresh
    Write(QStringLiteral("inst/share/quendal8/Samples/New.ldat8"), "new");
    // A sample the user changed since stays; one changed in the build is replaced.
    Write(QStringLiteral("inst/share/quendal8/Samples/MW-3.ldat8"), "data v2");
    QFile(Path(QStringLiteral("inst/share/quendal8/Samples/MW-3.ldat8")))
        .setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    {
        // The block closes the file, so the user's text is on disk before Check_Folders looks at
        // it.
        QFile mine(Samples() + QStringLiteral("MW-3.txt"));
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly | QIODevice::Truncate));
        mine.write("my commands");
    }
    Check_Folders(newer);
    EXPECT_EQ(Read(Samples() + QStringLiteral("New.ldat8")), QByteArray("new"));
    EXPECT_EQ(Read(Samples() + QStringLiteral("MW-3.ldat8")), QByteArray("data v2"));
    EXPECT_EQ(Read(Samples() + QStringLiteral("MW-3.txt")), QByteArray("my commands"));
    EXPECT_EQ(newer.Registry().ReadInteger(QdRegistryKey, QStringLiteral("Install_Date"), 0), newer.Executable_Date);
}

TEST_F(SysCopy, CopyTutorialsTwoNeverCopies)
{
    TDNA &dna = DNA();
    // Written to the registry before the next Start, whose new settings object then finds it. The
    // home is still fresh, so without the 2 this start would install the samples.
    dna.Registry().WriteInteger(QdRegistryKey, QStringLiteral("CopyTutorials"), 2, true);
    Check_Folders(Start());
    EXPECT_FALSE(QFileInfo::exists(Samples()));
}

TEST_F(SysCopy, ADeletedSamplesFolderIsInstalledAgain)
{
    Check_Folders(DNA());
    // The build is unchanged, yet the whole folder comes back. A single deleted sample, as in
    // ASecondStartOfTheSameBuildCopiesNothing, stays deleted.
    QDir(Samples()).removeRecursively();
    Check_Folders(Start());
    EXPECT_EQ(Read(Samples() + QStringLiteral("MW-3.txt")), QByteArray("commands"));
}

TEST_F(SysCopy, CopyingAFolderOntoItselfDoesNothing)
{
    const QString samples = Path(QStringLiteral("inst/share/quendal8/Samples"));
    // Source and target differ only in the trailing slash, so comparing the plain strings would
    // not reveal that they are the same folder.
    CopyFolder(samples, samples + u'/', true, true, false, QStringLiteral("*.*"));
    EXPECT_EQ(Read(samples + QStringLiteral("/MW-3.txt")), QByteArray("commands"));
    // Only MW-3.ldat8 and MW-3.txt lie directly in the folder; subfolders are not counted.
    EXPECT_EQ(QDir(samples).entryList(QDir::Files).size(), 2);
}

TEST_F(SysCopy, TheCountingPassGivesTheTotal)
{
    TFolderProgress progress;
    progress.SetCounting(true);
    // The source does not exist: while counting, a transfer only raises Count and needs no file.
    for (int i = 0; i < 3; ++i)
        progress.Transfer_File(QStringLiteral("/nowhere/x"), QStringLiteral("/nowhere"), true, false);
    EXPECT_EQ(progress.Count, 3);
    // Ending the counting pass moves the 3 from Count to Total and sets Count back to 0 for the
    // copying pass.
    progress.SetCounting(false);
    EXPECT_EQ(progress.Total, 3);
    EXPECT_EQ(progress.Count, 0);
}

TEST_F(SysCopy, PreviousVersionSampleDataFollowTheUsersNumbers)
{
    Write(QStringLiteral("inst/share/quendal8/Samples/Old.hxdat"), "DEPTH 12.5 3.25\n");
    TFormatSettings comma = TFormatSettings::Invariant();
    // The sample holds 12.5 with a point; under these settings its copy must read 12,5.
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    SetLocalFormatSettings(comma);
    Check_Folders(DNA());
    // Put back only after Check_Folders, which does the converting, so that later tests start with
    // invariant settings again.
    SetLocalFormatSettings(TFormatSettings::Invariant());
    const QByteArray converted = Read(Samples() + QStringLiteral("Old.hxdat"));
    // These three bytes are the UTF-8 byte order mark; the source file was written without one.
    EXPECT_TRUE(converted.startsWith("\xEF\xBB\xBF")) << converted.toStdString();
    EXPECT_TRUE(converted.contains("12,5")) << converted.toStdString();
    // Other files are copied as they are.
    EXPECT_EQ(Read(Samples() + QStringLiteral("MW-3.ldat8")), QByteArray("data"));
}

}  // namespace
