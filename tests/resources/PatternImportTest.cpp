// Importing a range of patterns from another library or a legacy file.

#include "PatternLibraryFiles.h"
#include "ResourceTestSupport.h"
#include "support/TestHome.h"

#include "resources/PatternImport.h"
#include "resources/PatternXML.h"
#include "resources/patterns.h"
#include "shell/QdDna.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Source writes a library whose pattern n is tagged 100 + n, while the libraries the tests import
// into tag theirs with n itself, so an imported pattern cannot be mistaken for one that was there
// before. The count includes the empty pattern 0: the default of 8 gives patterns 0 to 7, tagged
// 101 to 107 from pattern 1 on.
class PatternImport : public ::testing::Test {
protected:
    QString Source(int count = 8) const
    {
        const QString path = home.filePath(QStringLiteral("other.HxPat"));
        WriteTaggedLibrary(path, count, 100);
        return path;
    }

    TestHome home;
};

TEST(PatternFileKinds, TheExtensionTellsTheKindInAnyCase)
{
    const struct {
        const char *name;
        TPatternFileKind kind;
    } cases[] = {
        {"/a/lib.HxPat", TPatternFileKind::Library},
        {"/a/LIB.HXPAT", TPatternFileKind::Library},
        {"C:\\a\\lib.hxpat", TPatternFileKind::Library},
        {"/a/old.pat", TPatternFileKind::Legacy},
        {"/a/OLD.PAT", TPatternFileKind::Legacy},
        {"/a/lib.sym", TPatternFileKind::Other},
        {"/a/lib.HxPat.bak", TPatternFileKind::Other},
        {"/a.pat/lib", TPatternFileKind::Other},
        {"", TPatternFileKind::Other},
    };
    // The ending of the last path part decides: lib.HxPat.bak is Other although it contains the
    // library extension, and /a.pat/lib is Other because its dot belongs to a folder.
    for (const auto &c : cases)
        EXPECT_EQ(PatternFileKind(QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST_F(PatternImport, ARangeLandsAtTheInsertPointAndTheLibraryFileStaysAsItWas)
{
    const QString libraryPath = home.filePath(QStringLiteral("Quendal8.HxPat"));
    // With base 0 the tag equals the pattern number, so the patterns left in place can be checked
    // against TaggedPattern(n) below.
    WriteTaggedLibrary(libraryPath, 10, 0);
    DNA().SetQdPatterns(libraryPath);
    TPatternList &library = GetPatternList();
    ASSERT_EQ(library.Count(), 10);
    const QByteArray libraryBytes = ReadTestFile(libraryPath);
    const QString source = Source();
    const QByteArray sourceBytes = ReadTestFile(source);

    // Source patterns 5 to 7 go to 20 to 22. The library ends at 9, so 10 to 19 have to be filled
    // with empty patterns first, which makes 23 in all.
    ImportPatternRange(library, 5, 7, 20, source);

    ASSERT_EQ(library.Count(), 23);
    TPatternList expected;
    expected.LoadFromFile(source);
    for (int n = 1; n < 10; ++n)
        EXPECT_EQ(PatternXmlText(*library.Items(n)), PatternXmlText(*TaggedPattern(n))) << n;
    for (int n = 10; n < 20; ++n)
        EXPECT_TRUE(library.Items(n)->Empty()) << n;
    // The offset 15 is the insert point less the start of the range, 20 - 5, so target 22 is
    // compared with source 7.
    for (int n = 20; n < 23; ++n)
        EXPECT_EQ(PatternXmlText(*library.Items(n)), PatternXmlText(*expected.Items(n - 15))) << n;

    // Nothing is written, and the configured library is still the same file.
    EXPECT_EQ(ReadTestFile(libraryPath), libraryBytes);
    EXPECT_EQ(ReadTestFile(source), sourceBytes);
    EXPECT_EQ(library.Filename, libraryPath);
    EXPECT_EQ(DNA().StoredQdPatterns(), libraryPath);
    EXPECT_EQ(&GetPatternList(), &library);
    // The address alone would not rule out a reload, since reloading keeps the same list object;
    // the count would fall back to 10.
    EXPECT_EQ(library.Count(), 23);
}

TEST_F(PatternImport, ARangePastTheSourcesEndBringsEmptyPatterns)
{
    TPatternList library;
    library.Add(std::make_unique<TPattern>());
    library.Add(TaggedPattern(1));
    // The source holds 0 to 7, so of the five patterns asked for, 6 and 7 exist and 8 to 10 arrive
    // empty. They overwrite from 1 on rather than pushing pattern 1 up: 1 + 5 gives a count of 6.
    ImportPatternRange(library, 6, 10, 1, Source(8));
    ASSERT_EQ(library.Count(), 6);
    EXPECT_EQ(PatternXmlText(*library.Items(1)), PatternXmlText(*TaggedPattern(106)));
    EXPECT_EQ(PatternXmlText(*library.Items(2)), PatternXmlText(*TaggedPattern(107)));
    for (int n = 3; n < 6; ++n)
        EXPECT_TRUE(library.Items(n)->Empty()) << n;
}

TEST_F(PatternImport, ALegacyFileIsConvertedAndOnlyRead)
{
    // Three records of 206 bytes; record 2 holds one segment.
    QByteArray bytes(3 * pattern_type::RecordSize, '\0');
    bytes[2 * pattern_type::RecordSize] = 1;       // one segment
    bytes[2 * pattern_type::RecordSize + 2] = 10;  // width
    bytes[2 * pattern_type::RecordSize + 4] = 10;  // height
    bytes[2 * pattern_type::RecordSize + 8] = 9;   // x2
    bytes[2 * pattern_type::RecordSize + 9] = 9;   // y2
    QTemporaryDir dir;
    const QString legacy = WriteTestFile(dir, QStringLiteral("OLD.PAT"), bytes);

    TPatternList library;
    library.PadPatterns(4);
    // The padded list ends at 4, so 5 to 9 are filled up. Record 1 has no segments and becomes the
    // empty pattern 10, record 2 becomes 11, and 3 lies past the end of the file and gives the
    // empty 12.
    ImportPatternRange(library, 1, 3, 10, legacy);
    ASSERT_EQ(library.Count(), 13);
    EXPECT_TRUE(library.Items(10)->Empty());
    EXPECT_FALSE(library.Items(11)->Empty());
    EXPECT_TRUE(library.Items(12)->Empty());
    EXPECT_EQ(ReadTestFile(legacy), bytes);
}

TEST_F(PatternImport, ASourceOfAnotherKindOrAMissingOneChangesNothing)
{
    QTemporaryDir dir;
    // The first source exists but is of the wrong kind; the other two have a known extension but
    // no file, one for each kind that can be imported.
    const struct {
        QString source;
        QString message;
    } cases[] = {
        {WriteTestFile(dir, QStringLiteral("lib.sym"), "<PATTERNS/>"),
         QStringLiteral("Invalid pattern file - ") + dir.filePath(QStringLiteral("lib.sym"))},
        {dir.filePath(QStringLiteral("none.HxPat")),
         QStringLiteral("Pattern file [%1] is does not exist.").arg(dir.filePath(QStringLiteral("none.HxPat")))},
        {dir.filePath(QStringLiteral("none.pat")),
         QStringLiteral("Pattern file [%1] is does not exist.").arg(dir.filePath(QStringLiteral("none.pat")))},
    };
    for (const auto &c : cases) {
        TPatternList library;
        library.Add(std::make_unique<TPattern>());
        library.Add(TaggedPattern(1));
        try {
            ImportPatternRange(library, 1, 3, 5, c.source);
            ADD_FAILURE() << "no error for " << c.source.toStdString();
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // Inserting at 5 would have lengthened the list, so a count of 2 shows that the source is
        // checked before the list is padded.
        EXPECT_EQ(library.Count(), 2) << c.source.toStdString();
    }
}

}  // namespace
