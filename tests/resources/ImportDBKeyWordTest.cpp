// Keyword lines read from the keyword type tables of a project database, on
// both ways of reaching it (Qt's SQLite driver and the SQLite ODBC driver),
// and checked by loading them as a keyword file.

#include "KeywordDbFixture.h"

#include "platform/db/DbConnection.h"
#include "resources/ImportDBKeyWord.h"
#include "resources/Key99.h"
#include "shell/HXStrings.h"
#include "support/TestHome.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The parameter of the suite: which of the two connection strings a test uses to reach the same
// project database.
enum class Access { Native, Odbc };

// Supplies the last part of the test name, so a failure shows at once which driver it concerns.
std::string AccessName(const ::testing::TestParamInfo<Access> &info)
{
    return info.param == Access::Native ? "Native" : "Odbc";
}

// The lines as the keyword file reader sees them.
std::unique_ptr<TKeyList> Loaded(const TDBKeyWordReader &reader)
{
    // QBuffer works on this array through a pointer, so the array has to stay alive until loading
    // is done.
    QByteArray bytes = reader.ToBytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto keys = std::make_unique<TKeyList>();
    // EXPECT is used because the fatal form returns without a value, which a function with a
    // result cannot do. After a failed load the caller still gets a list, so tests that index it
    // check Count() first or rely on rows they added.
    EXPECT_TRUE(keys->LoadFromStream(buffer));
    return keys;
}

// The name is the text before the first tab.
QStringList Names(const QStringList &lines)
{
    QStringList names;
    for (qsizetype i = 1; i < lines.size(); ++i)
        names << lines.at(i).section(u'\t', 0, 0);
    return names;
}

class ImportDBKeyWordTest : public ::testing::TestWithParam<Access> {
protected:
    // Picks the connection string by the parameter; tests build their readers through it and so
    // stay independent of the driver.
    QString Connection(const KeywordProject &project) const
    {
        return GetParam() == Access::Native ? project.NativeConnection() : project.OdbcConnection();
    }

    TestHome home;
};

TEST_P(ImportDBKeyWordTest, ReadsEveryColumnOfEveryRowInNameOrder)
{
    KeywordProject project;
    // The values after the name are index, density, background, foreground, width in percent, line
    // width and G value, as the checks on the loaded gravel pattern show.
    project.Add(lttLith, {QStringLiteral("gravel"), 12, 0.5, 255, 65280, 60, 2, 4});
    project.Add(lttLith, {QStringLiteral("Sand"), 7, 1.5, 16777215, 0, 80, 3, 2});
    project.Add(lttLith, {QStringLiteral("Clay")});
    // A row without values reads as empty fields, which load as the defaults.
    project.Add(lttLith, {QStringLiteral("Peat"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                          QVariant(), QVariant()});

    TDBKeyWordReader reader(Connection(project));
    EXPECT_EQ(reader.fGValue, QStringLiteral("GValue"));
    // ReadKeys returns the keywords read by this call, while Count() also includes the header
    // line: 4 and 5.
    EXPECT_EQ(reader.ReadKeys(lttLith), 4);
    ASSERT_EQ(reader.Count(), 5);
    EXPECT_EQ(reader.Lines().at(0), QStringLiteral("<KEY2.0>"));
    // The database's order, not the keyword table's (which sorts gravel before Peat).
    EXPECT_EQ(Names(reader.Lines()), (QStringList{"Clay", "Peat", "Sand", "gravel"}));
    // The Y is the border flag and comes from no column.
    EXPECT_EQ(reader.Lines().at(3), QStringLiteral("Sand\t7/1.5/16777215/0/80/Y/3/2"));
    // Five empty fields stand before the Y and two after it. Even a row of nulls gets its border
    // flag, and the field positions stay the same.
    EXPECT_EQ(reader.Lines().at(2), QStringLiteral("Peat\t/////Y//"));

    const std::unique_ptr<TKeyList> keys = Loaded(reader);
    ASSERT_EQ(keys->Count(), 4);
    // Looked up by name because the loaded list is sorted by its own rule, so positions differ
    // from those of the lines.
    const TKeyPattern &gravel = *keys->Items(keys->IndexOfName(QStringLiteral("gravel")));
    EXPECT_EQ(gravel.Index, 12);
    EXPECT_DOUBLE_EQ(gravel.Density, 0.5);
    EXPECT_EQ(gravel.Background, 255);
    EXPECT_EQ(gravel.Foreground, 65280);
    EXPECT_EQ(gravel.PercentWidth, 60);
    EXPECT_TRUE(gravel.Border);
    EXPECT_EQ(gravel.LineWidth, 2);
    EXPECT_DOUBLE_EQ(gravel.GValue, 4.0);
    const TKeyPattern &peat = *keys->Items(keys->IndexOfName(QStringLiteral("Peat")));
    // From here on the values are the loader's defaults for empty fields, not anything stored in
    // the database.
    EXPECT_EQ(peat.Index, 1);
    EXPECT_DOUBLE_EQ(peat.Density, 3.0);
    EXPECT_EQ(peat.Background, 0xFFFFFF);
    EXPECT_EQ(peat.PercentWidth, 100);
    EXPECT_DOUBLE_EQ(peat.GValue, 1.0);
}

TEST_P(ImportDBKeyWordTest, ReadsOnlyTheTableOfTheType)
{
    KeywordProject project;
    project.AddOnePerTable();
    for (const TKeyType type : AllKeyTypes) {
        TDBKeyWordReader reader(Connection(project));
        EXPECT_EQ(reader.ReadKeys(type), 1);
        // AddOnePerTable names each row after its table, so a row read from the wrong table would
        // show up by name.
        EXPECT_EQ(Names(reader.Lines()), QStringList{KeyTypeTable(type) + QStringLiteral(" row")});
    }
    // Tables read one after the other add up, in the order read.
    TDBKeyWordReader reader(Connection(project));
    reader.ReadKeys(lttStrat);
    reader.ReadKeys(lttAquifer);
    EXPECT_EQ(Names(reader.Lines()), (QStringList{"StratType row", "AquiferType row"}));
}

TEST_P(ImportDBKeyWordTest, GValueColumnOfTheDatabaseVersion)
{
    // The column was renamed between versions 16 and 17; the rows cover both sides of that step.
    const struct {
        int version;
        const char *column;
    } cases[] = {{14, "G-Value"}, {16, "G-Value"}, {17, "GValue"}, {31, "GValue"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(GValueColumnOfVersion(c.version), QString::fromLatin1(c.column));
        KeywordProject project(c.version);
        project.Add(lttStrat, {QStringLiteral("Upper Unit"), 2, 3.0, 0, 0, 100, 1, 7});
        TDBKeyWordReader reader(Connection(project));
        // A reader starts with "GValue", so the name has to be set before ReadKeys for an older
        // database.
        reader.fGValue = QString::fromLatin1(c.column);
        ASSERT_EQ(reader.ReadKeys(lttStrat), 1);
        EXPECT_DOUBLE_EQ(Loaded(reader)->Items(0)->GValue, 7.0);
    }
}

TEST_P(ImportDBKeyWordTest, MissingColumnOrTableRaisesAndKeepsTheLinesRead)
{
    // Version 16 has the column "G-Value", so asking for "GValue" further down is a simple way to
    // provoke a missing column.
    KeywordProject project(16);
    project.Add(lttLith, {QStringLiteral("Sand")});
    TDBKeyWordReader reader(Connection(project));
    reader.fGValue = QStringLiteral("G-Value");
    ASSERT_EQ(reader.ReadKeys(lttLith), 1);

    reader.fGValue = QStringLiteral("GValue");
    EXPECT_THROW(reader.ReadKeys(lttLith), EDbError);
    TProjectDbSchema::Exec(project.database(), QStringLiteral("DROP TABLE \"WellConstructionType\""));
    EXPECT_THROW(reader.ReadKeys(lttWellConst), EDbError);
    // The header and Sand: neither failed call added a line or removed one.
    EXPECT_EQ(reader.Count(), 2);

    // The reader is still usable after a failure.
    reader.fGValue = QStringLiteral("G-Value");
    EXPECT_EQ(reader.ReadKeys(lttLith), 1);
}

TEST_P(ImportDBKeyWordTest, EmptyTablesGiveTheHeaderOnly)
{
    KeywordProject project;
    TDBKeyWordReader reader(Connection(project));
    // All tables are read by one reader, so a stray line from any of them would remain visible in
    // the checks below.
    for (const TKeyType type : AllKeyTypes)
        EXPECT_EQ(reader.ReadKeys(type), 0);
    EXPECT_FALSE(reader.HasKeywords());
    // The first three bytes are the UTF-8 byte order mark, and each line ends in CR LF.
    EXPECT_EQ(reader.ToBytes(), QByteArray("\xEF\xBB\xBF<KEY2.0>\r\n"));
}

TEST_P(ImportDBKeyWordTest, RealsAreWrittenInTheInvariantFormUnderADecimalComma)
{
    // LocalFormatSettings() hands out a reference to shared settings, so a copy is kept and put
    // back once the rows are read. A writer using the local form would produce "1,5" for the
    // density.
    const TFormatSettings saved = LocalFormatSettings();
    LocalFormatSettings().DecimalSeparator = u',';
    LocalFormatSettings().ThousandSeparator = u'.';
    KeywordProject project;
    project.Add(lttWellConst, {QStringLiteral("Bentonite"), 5, 1.5, 0, 0, 100, 1, 2});
    TDBKeyWordReader reader(Connection(project));
    reader.ReadKeys(lttWellConst);
    LocalFormatSettings() = saved;

    EXPECT_EQ(reader.Lines().at(1), QStringLiteral("Bentonite\t5/1.5/0/0/100/Y/1/2"));
    const std::unique_ptr<TKeyList> keys = Loaded(reader);
    EXPECT_DOUBLE_EQ(keys->Items(0)->Density, 1.5);
}

TEST_P(ImportDBKeyWordTest, TabsAndLineBreaksInANameBecomeBlanks)
{
    KeywordProject project;
    // Left as they are, the tab would end the name early and the line breaks would split one
    // keyword over several lines. The second row shows that what follows is still read correctly.
    project.Add(lttLith, {QStringLiteral("Silty\tclay\r\nwith\nsand"), 4});
    project.Add(lttLith, {QStringLiteral("Till"), 9});
    TDBKeyWordReader reader(Connection(project));
    ASSERT_EQ(reader.ReadKeys(lttLith), 2);
    ASSERT_EQ(reader.Count(), 3);

    const std::unique_ptr<TKeyList> keys = Loaded(reader);
    ASSERT_EQ(keys->Count(), 2);
    // Each character is replaced by its own blank, so CR LF leaves two blanks between "clay" and
    // "with".
    EXPECT_EQ(keys->Items(0)->Name, QStringLiteral("Silty clay  with sand"));
    EXPECT_EQ(keys->Items(0)->Index, 4);
    EXPECT_EQ(keys->Items(1)->Index, 9);
}

TEST_P(ImportDBKeyWordTest, SavedFileLoadsAsAKeywordFile)
{
    KeywordProject project;
    project.Add(lttAquifer, {QStringLiteral("Upper aquifer"), 3, 2.0, 16711680, 255, 50, 1, 1.0});
    TDBKeyWordReader reader(Connection(project));
    reader.ReadKeys(lttAquifer);
    // The file goes into the project's own folder. This test takes the route over the disk, where
    // Loaded() uses a buffer in memory.
    const QString file = QDir(project.folder()).filePath(QStringLiteral("imported.qdkey"));
    reader.SaveToFile(file);

    TKeyList keys;
    ASSERT_TRUE(keys.LoadKeysFromFile(file));
    ASSERT_EQ(keys.Count(), 1);
    EXPECT_EQ(keys.Items(0)->Name, QStringLiteral("Upper aquifer"));
    EXPECT_EQ(keys.Items(0)->Background, 16711680);
    EXPECT_EQ(keys.Items(0)->PercentWidth, 50);
}

// Runs every test of the suite twice, once per driver, so both have to deliver identical lines.
INSTANTIATE_TEST_SUITE_P(AccessPaths, ImportDBKeyWordTest, ::testing::Values(Access::Native, Access::Odbc), AccessName);

}  // namespace
