/*
 * Checks the rules behind the project tree: which files a section lists, which file names cause a
 * refill, what a selection allows, and where a design's preview picture lies. The section tests
 * run on real files in a temporary folder. The other rules are plain functions of names and
 * captions and need no files on disk. File extensions are matched without regard to case, except
 * in the preview rule.
 */
#include "shell/ProjectFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Creates an empty file. The function has to return void because ASSERT_TRUE leaves it with a
// plain return; a failure ends this helper, not the calling test.
void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(FillSection, ListsFilesOfTheExtensionWhateverTheCaseSortedWithoutRegardToCase)
{
    QTemporaryDir dir;
    // The near misses are a longer extension, the extension in the middle of a name, and a bare
    // "ldat8" without its dot.
    for (const char *name :
         {"b.ldat8", "A.LDAT8", "c.Ldat8", ".hidden.ldat8", "d.ldat8x", "e.ldat8.bak", "ldat8", "f.txt"})
        Touch(dir.filePath(QString::fromUtf8(name)));
    // A folder whose name ends in the extension must not be listed as a file.
    QDir(dir.path()).mkdir(QStringLiteral("folder.ldat8"));

    // The hidden file is listed too, and its leading dot sorts before the letters. A byte-wise
    // sort would give the same order here except that case is mixed across the names.
    EXPECT_EQ(FillSection(dir.path(), QStringLiteral(".ldat8")),
              (QStringList{".hidden.ldat8", "A.LDAT8", "b.ldat8", "c.Ldat8"}));
    EXPECT_EQ(FillSection(dir.path(), QStringLiteral(".ldat8x")), (QStringList{"d.ldat8x"}));
    EXPECT_TRUE(FillSection(dir.path(), QStringLiteral(".QDT8")).isEmpty());
    EXPECT_TRUE(FillSection(dir.filePath(QStringLiteral("missing")), QStringLiteral(".ldat8")).isEmpty());
    // An empty folder path gives an empty list, as a missing folder does.
    EXPECT_TRUE(FillSection(QString(), QStringLiteral(".ldat8")).isEmpty());
}

TEST(FillSection, EverySectionOfTheTableFindsItsOwnFilesOnly)
{
    QTemporaryDir dir;
    for (const char *name : {"w.ldat8", "t.ldat8x", "l.btc8", "old.DAT", "d.ldfx8", "log.qdt8"})
        Touch(dir.filePath(QString::fromUtf8(name)));
    QStringList seen;
    for (const TProjectSectionInfo &section : ProjectSectionTable()) {
        const QStringList names = FillSection(dir.path(), QString::fromLatin1(section.Extension));
        // Exactly one match for each section shows that ".ldat8" does not also pick up "t.ldat8x".
        ASSERT_EQ(names.size(), 1) << section.Caption;
        seen += names;
    }
    // The table's order does not matter here. Six names found, one for each section, mean that no
    // file is missed or listed twice.
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"d.ldfx8", "l.btc8", "log.qdt8", "old.DAT", "t.ldat8x", "w.ldat8"}));
}

struct RefreshCase {
    const char *fileName;
    bool refresh;
};
class RefreshFilter : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(RefreshFilter, ProgramFilesRefillTheTree)
{
    EXPECT_EQ(ExtensionTriggersRefresh(QString::fromUtf8(GetParam().fileName)), GetParam().refresh)
        << GetParam().fileName;
}

// The extension counts as a whole and in either case. A name without a dot, or with nothing after
// it, does not refill the tree.
INSTANTIATE_TEST_SUITE_P(Names, RefreshFilter,
                         ::testing::Values(RefreshCase{"a.LDFX8H", true}, RefreshCase{"a.ldfx8", true},
                                           RefreshCase{"a.txt", false}, RefreshCase{"noextension", false},
                                           RefreshCase{"a.btc8", true}, RefreshCase{"a.BTC8", true},
                                           RefreshCase{"a.ldat8", true}, RefreshCase{"a.ldat8x", true},
                                           RefreshCase{"a.Dat", true}, RefreshCase{"a.qdt8", true},
                                           RefreshCase{"a.jpg", false}, RefreshCase{"a.", false}));

TEST(TreePopup, OpenAndCompileEnablingFollowTheSelection)
{
    const TTreeEntry design1{"a.LDFX8", "Log Designs"};
    const TTreeEntry design2{"b.ldfx8", "Log Designs"};
    const TTreeEntry data{"w.ldat8", "Data files (.ldat8)"};
    const TTreeEntry old{"w.DAT", "Quendal 7 Data Files (.dat)"};
    // A borehole entry has no file extension, so its section caption is what identifies it, in
    // either case.
    const TTreeEntry borehole{"BH-1", "gantrelia boreholes"};
    const TTreeEntry log{"l.QDT8", "Compiled Logs"};

    EXPECT_FALSE(OpenSelectedEnabled({}));
    EXPECT_TRUE(OpenSelectedEnabled({design1}));
    // Two designs cannot be opened together, but one design may go along with other files.
    EXPECT_FALSE(OpenSelectedEnabled({design1, design2}));
    EXPECT_TRUE(OpenSelectedEnabled({design1, data}));
    EXPECT_TRUE(OpenSelectedEnabled({data, log, old}));

    EXPECT_FALSE(CompileSelectedEnabled({}));
    EXPECT_FALSE(CompileSelectedEnabled({design1, log}));
    // One compilable entry is enough: the design cannot be compiled, the old data file can.
    EXPECT_TRUE(CompileSelectedEnabled({design1, old}));
    EXPECT_TRUE(CompileSelectedEnabled({borehole}));
    // The data file, the old data file and the borehole count; the compiled log does not, which
    // gives 3.
    EXPECT_EQ(CountSelectedCompilable({data, old, borehole, log}), 3);
}

TEST(TreeCompile, EachEntryCompilesFromItsOwnKindOfSource)
{
    // The caption "x" matches no section, so for files the extension alone decides.
    EXPECT_EQ(CompileSourceOf({"w.LDAT8", "x"}), TCompileSource::DataFile);
    EXPECT_EQ(CompileSourceOf({"w.dat", "x"}), TCompileSource::QD7File);
    EXPECT_EQ(CompileSourceOf({"BH-1", "Gantrelia Boreholes"}), TCompileSource::Borehole);
    EXPECT_EQ(CompileSourceOf({"a.LDFX8", "Log Designs"}), TCompileSource::None);
    // A template is no compile source, although its extension begins with ".ldat8".
    EXPECT_EQ(CompileSourceOf({"t.ldat8x", "Data Templates (.ldat8x)"}), TCompileSource::None);
}

TEST(TreePreview, DesignEntriesHintAtTheirPreviewPicture)
{
    EXPECT_EQ(DesignPreviewHint("/p/Wells", "well.LDFX8"), "/p/Wells/Previews/well.jpg");
    // A trailing slash on the folder is not doubled, and only the last extension is replaced, so
    // "a.b.LDFX8" becomes "a.b.jpg".
    EXPECT_EQ(DesignPreviewHint("/p/Wells/", "a.b.LDFX8"), "/p/Wells/Previews/a.b.jpg");
    EXPECT_TRUE(DesignPreviewHint("/p", "well.ldfx8").isEmpty());  // the rule looks for the exact case
    EXPECT_TRUE(DesignPreviewHint("/p", "well.ldat8").isEmpty());
}

}  // namespace
