/*
 * Checks the state the database loader keeps behind free functions, and its check of picture rows.
 * The column names follow the last database version set. The keyword table is loaded by the first
 * lookup that needs it, from the file the settings name, and then stays until it is taken away, so
 * tests that look at it rely on starting without one. The picture cases run one row at a time
 * through CheckBitmapRow against small files made for each test.
 */
#include "projectdb/DbLoaderState.h"

#include "resources/Key99.h"
#include "support/TestHome.h"
#include "projectdb/TransferKeywords.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// The two patterns differ in every argument, so one can't pass for the other in a comparison.
const Pattern_Rec kClay = MakePatternRec(5, 2.0, 0x0000FF, 0x00FF00, 2);
const Pattern_Rec kSand = MakePatternRec(7, 1.5, 0xFFFFFF, 0x000000, 1);

class LoaderState : public ::testing::Test {
protected:
    TestHome home;
    // Built from home, so it must stay declared after it: members are initialised in order of
    // declaration.
    QString keyFile = home.filePath(QStringLiteral("Transfer.qdkey"));
};

TEST_F(LoaderState, ColumnNamesFollowTheDatabaseVersion)
{
    // Before any version is set, the names are the ones version 17 gives.
    EXPECT_EQ(GValueColumn(), QStringLiteral("GValue"));
    EXPECT_EQ(SampleDateColumn(), QStringLiteral("SampleDate"));
    struct Case {
        int version;
        const char *gValue;
        const char *sampleDate;
    };
    // The names change between 16 and 17. The second 16 comes after 17 to show that the choice can
    // go back and is not fixed by the first newer database.
    for (const Case &c : {Case{14, "G-Value", "Date"}, Case{16, "G-Value", "Date"}, Case{17, "GValue", "SampleDate"},
                          Case{16, "G-Value", "Date"}}) {
        SetColumnNamesForVersion(c.version);
        EXPECT_EQ(GValueColumn(), QLatin1String(c.gValue)) << c.version;
        EXPECT_EQ(SampleDateColumn(), QLatin1String(c.sampleDate)) << c.version;
    }
}

TEST_F(LoaderState, KeywordToPatternLooksUpTheSettingsKeywordTable)
{
    UseKeywordFile(keyFile, {{QStringLiteral("Clay"), kClay}, {QStringLiteral("Sand"), kSand}});
    Pattern_Rec pattern;
    // The lookup ignores case, and it loads the table itself: nothing in this test calls
    // LoadKeyList.
    EXPECT_TRUE(KeywordToPattern(QStringLiteral("cLAY"), pattern));
    EXPECT_EQ(pattern, kClay);
    ASSERT_NE(LoaderKeyList(), nullptr);
    EXPECT_EQ(LoaderKeyList()->CurrFile, keyFile);

    for (const QString &missing : {QStringLiteral("Gravel"), QString()}) {
        // Set anew in each round, since a failed lookup must overwrite the pattern. Without this,
        // the default left by "Gravel" would hide an empty keyword that leaves it alone.
        pattern = kSand;
        EXPECT_FALSE(KeywordToPattern(missing, pattern)) << missing.toStdString();
        EXPECT_EQ(pattern, Pattern_Rec()) << "the default pattern";
    }
}

TEST_F(LoaderState, KeywordTableIsLoadedOnceAndCanBeHandedBack)
{
    UseKeywordFile(keyFile, {{QStringLiteral("Clay"), kClay}});
    LoadKeyList(keyFile);
    // A plain pointer to a table the loader still owns; it is compared with later answers to see
    // whether the table was replaced.
    TKeyList *first = LoaderKeyList();
    ASSERT_NE(first, nullptr);
    // The settings now name a file with only "Sand", but a table is already loaded, so neither the
    // explicit load nor the lookup below reads it.
    UseKeywordFile(home.filePath(QStringLiteral("Other.qdkey")), {{QStringLiteral("Sand"), kSand}});
    LoadKeyList(home.filePath(QStringLiteral("Other.qdkey")));
    EXPECT_EQ(LoaderKeyList(), first);
    Pattern_Rec pattern;
    EXPECT_FALSE(KeywordToPattern(QStringLiteral("Sand"), pattern)) << "the loaded table stays";

    // Ownership passes to the caller and the loader is left without a table. The next lookup
    // therefore loads again, this time from Other.qdkey, and finds "Sand".
    std::unique_ptr<TKeyList> taken = TakeLoaderKeyList();
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ(LoaderKeyList(), nullptr);
    EXPECT_TRUE(KeywordToPattern(QStringLiteral("Sand"), pattern)) << "loaded again from the settings";
}

TEST_F(LoaderState, UnreadableKeywordFileLeavesNoTable)
{
    QFile file(keyFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The second line carries values of kClay (255 is 0x0000FF, 65280 is 0x00FF00), but the first
    // line is no table heading, so the whole file is refused and the row is not used.
    file.write("not a keyword table\r\nClay\t5/2/255/65280/100/Y/2/1\r\n");
    file.close();
    DNA().SetQdKeyWords(keyFile);

    // Starts as kClay, so that a lookup which failed without resetting the pattern would be
    // noticed.
    Pattern_Rec pattern = kClay;
    EXPECT_FALSE(KeywordToPattern(QStringLiteral("Clay"), pattern));
    EXPECT_EQ(pattern, Pattern_Rec());
    EXPECT_EQ(LoaderKeyList(), nullptr);
    QString keyword;
    // With no table a real pattern has no keyword, while the default pattern still succeeds
    // because it needs none.
    EXPECT_FALSE(PatternToKeyword(kClay, keyword));
    EXPECT_TRUE(PatternToKeyword(Pattern_Rec(), keyword));
}

TEST_F(LoaderState, PatternToKeywordAnswersTheFirstEntryOfThePattern)
{
    // "Clay" and "Loam" share one pattern, so the search has two possible answers and must settle
    // on the first by name.
    UseKeywordFile(keyFile,
                   {{QStringLiteral("Sand"), kSand}, {QStringLiteral("Clay"), kClay}, {QStringLiteral("Loam"), kClay}});
    QString keyword = QStringLiteral("old");
    EXPECT_TRUE(PatternToKeyword(kClay, keyword));
    EXPECT_EQ(keyword, QStringLiteral("Clay")) << "table order is name order";

    // 1.5000001 against 1.5: there is no tolerance, so a size that was rounded on its way no
    // longer finds its keyword.
    Pattern_Rec nearly = kSand;
    nearly.Size = 1.5000001;
    EXPECT_FALSE(PatternToKeyword(nearly, keyword)) << "sizes compare exactly";
    // A failed search also clears the keyword, which still held "Clay" from the search above.
    EXPECT_TRUE(keyword.isEmpty());
}

TEST_F(LoaderState, DefaultPatternNeedsNoKeywordTable)
{
    // The settings name no keyword file at all: nothing may be asked or loaded.
    QString keyword = QStringLiteral("old");
    // The default pattern translates to an empty keyword and counts as success. The other
    // direction is not symmetric: KeywordToPattern gives the default pattern for an empty keyword
    // but returns false.
    EXPECT_TRUE(PatternToKeyword(Pattern_Rec(), keyword));
    EXPECT_TRUE(keyword.isEmpty());
    EXPECT_EQ(LoaderKeyList(), nullptr);
}

// --- picture rows -----------------------------------------------------------

struct BitmapCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    double d1, d2;
    // Pixel rows of the picture, counted from its top, at which the depths d1 and d2 apply.
    int header, footer;
    // Relative to the test's home directory.
    const char *file;
    bool ok;
    double d1Out, d2Out;
    // Differs from footer where that is 0 or -1, which both stand for the picture's height, 120
    // here.
    int footerOut;
    double d1Adjusted, d2Adjusted;  // -99: left as it was
    int width, height;              // -1: left as it was
    QString message;                // %1 stands for the picture's path
};

// Runs one BitmapCase per test, with a real picture and a file that is no picture in the home
// directory.
class PictureRows : public ::testing::TestWithParam<BitmapCase> {
protected:
    void SetUp() override
    {
        // The expected values of the cases depend on this size: width 30, height 120, and the
        // height as the default footer row.
        QImage picture(30, 120, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_TRUE(picture.save(home.filePath(QStringLiteral("core.png"))));
        // Present but not a picture, so that an unrecognised format can be told from a missing
        // file.
        QFile text(home.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("no picture");
    }
    TestHome home;
};

TEST_P(PictureRows, CheckCompletesOrRefusesTheRow)
{
    const BitmapCase &c = GetParam();
    bitmap_type rec;
    rec.d1 = c.d1;
    rec.d2 = c.d2;
    rec.header_base = c.header;
    rec.footer_top = c.footer;
    rec.file_name = QString::fromLatin1(c.file);
    // Values no case computes, so a field that still holds them was not written.
    rec.d1_adjusted = -99;
    rec.d2_adjusted = -99;
    rec.width = -1;
    rec.height = -1;
    // The message must be replaced, even by an empty one when there is nothing to report.
    QString msg = QStringLiteral("stale");

    const bool result = CheckBitmapRow(home.path(), msg, rec);

    EXPECT_EQ(result, c.ok);
    // The verdict is both returned and stored in the row, and the two must agree.
    EXPECT_EQ(rec.ok, c.ok);
    EXPECT_EQ(msg, QString(c.message).replace(QStringLiteral("%1"), home.path() + u'/' + QString::fromLatin1(c.file)));
    EXPECT_DOUBLE_EQ(rec.d1, c.d1Out);
    EXPECT_DOUBLE_EQ(rec.d2, c.d2Out);
    EXPECT_EQ(rec.footer_top, c.footerOut);
    EXPECT_NEAR(rec.d1_adjusted, c.d1Adjusted, 1e-9);
    EXPECT_NEAR(rec.d2_adjusted, c.d2Adjusted, 1e-9);
    EXPECT_EQ(rec.width, c.width);
    EXPECT_EQ(rec.height, c.height);
}

// The adjusted depths extend the scale to the picture's edges. In ScaleExample, 10 of depth over
// 100 rows is 0.1 per row, so the top is 5 - 10 * 0.1 = 4 and the bottom 15 + (120 - 110) * 0.1 =
// 16. With footer 0 the footer row becomes 120, the scale is 10 / (120 - 20) = 0.1 and the top is
// 0 - 20 * 0.1 = -2. Switched depths are reported but still accepted, and several faults add up in
// one message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureRows,
    ::testing::Values(
        // Header row 10 shows depth 5, footer row 110 depth 15: 0.1 per pixel row.
        BitmapCase{"ScaleExample", 5, 15, 10, 110, "core.png", true, 5, 15, 110, 4, 16, 30, 120, QString()},
        BitmapCase{"FooterZeroIsHeight", 0, 10, 20, 0, "core.png", true, 0, 10, 120, -2, 10, 30, 120, QString()},
        BitmapCase{"FooterMinusOneIsHeight", 0, 10, 20, -1, "core.png", true, 0, 10, 120, -2, 10, 30, 120, QString()},
        BitmapCase{"SwappedDepths", 15, 5, 10, 110, "core.png", true, 5, 15, 110, 4, 16, 30, 120,
                   QStringLiteral("Bitmap depths are reversed, depths were switched.\r\n")},
        BitmapCase{"NoThickness", 5, 5, 10, 110, "core.png", false, 5, 5, 110, 5, 5, 30, 120,
                   QStringLiteral("Bitmap interval has no thickness.\r\n")},
        BitmapCase{"MissingFile", 5, 15, 10, 110, "gone.png", false, 5, 15, 110, -99, -99, -1, -1,
                   QStringLiteral("Bitmap \"%1\" was not found. \r\n")},
        BitmapCase{"EqualDepthsAndMissingFile", 5, 5, 10, 110, "gone.png", false, 5, 5, 110, -99, -99, -1, -1,
                   QStringLiteral("Bitmap interval has no thickness.\r\nBitmap \"%1\" was not found. \r\n")},
        BitmapCase{"NotAPicture", 5, 15, 10, 110, "notes.txt", false, 5, 15, 110, -99, -99, -1, -1,
                   QStringLiteral("Bitmap format not recognized.\r\n")},
        // Header and footer on the same row give no depth scale at all.
        BitmapCase{"HeaderEqualsFooter", 5, 15, 120, 0, "core.png", false, 5, 15, 120, -99, -99, 30, 120,
                   QStringLiteral("Bitmap header and footer rows are the same.\r\n")}),
    [](const ::testing::TestParamInfo<BitmapCase> &info) { return std::string(info.param.name); });

TEST_F(LoaderState, PictureSizeOfAFile)
{
    // Width and height differ, so mixing them up would show.
    QImage picture(17, 9, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString file = home.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(picture.save(file));
    int width = 0;
    int height = 0;
    EXPECT_TRUE(GetPictureSize(file, width, height));
    EXPECT_EQ(width, 17);
    EXPECT_EQ(height, 9);
    EXPECT_FALSE(GetPictureSize(home.filePath(QStringLiteral("none.bmp")), width, height));
}

}  // namespace
