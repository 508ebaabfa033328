/*
 * Runs the track and layer lookup tables against a newly created project database, once for each
 * access path. SetUp fills the keyword table, installs a scripted chooser and opens the
 * connection. Tests then seed rows, queue replies and call GetTypeId, which finds or adds a row,
 * or SetKeyword, which carries a row's pattern towards the keyword table. The tables under test
 * work through the shared connection, while seeding and checking go by the file path, so a check
 * sees what really reached the file.
 */
#include "projectdb/DbTypeTables.h"

#include "platform/db/DbConnection.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/ProjectDbSchema.h"
#include "projectdb/TransferKeywords.h"
#include "resources/Key99.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

// Arguments are number, size, background, foreground and thickness, the order StoredPattern reads
// them back in. The Qd patterns go into the keyword table and the Db ones into lookup rows. The
// two patterns for one name must differ, since equal patterns raise no question.
const Pattern_Rec kClayQd = MakePatternRec(5, 2.0, 0x0000FF, 0x00FF00, 2);
const Pattern_Rec kClayDb = MakePatternRec(9, 1.0, 0xFFFFFF, 0x000000, 1);
const Pattern_Rec kSandQd = MakePatternRec(7, 1.5, 0xFFFFFF, 0x123456, 1);
const Pattern_Rec kSandDb = MakePatternRec(3, 0.5, 0x00FFFF, 0x000000, 3);

// Answers the pattern questions from a script and keeps what was asked.
class ScriptedChooser : public TPatternChooser {
public:
    struct Reply {
        TPatternChoice choice;
        bool forAll;
    };
    // Replies are used up in the order queued, one for each question. A test therefore has to
    // queue as many as it expects, and one question too many fails the test.
    TPatternChoice Choose(const TPatternChoiceRequest &request, bool &forAll) override
    {
        // Recorded before the script is checked, so an unexpected question still counts in asked.
        asked.push_back(request);
        if (replies.empty()) {
            // ADD_FAILURE does not leave the method, so an answer still has to be returned below.
            ADD_FAILURE() << "unexpected question about " << request.KeywordName.toStdString();
            forAll = false;
            return TPatternChoice::Cancel;
        }
        // Copied, because pop_front destroys the element that front() refers to.
        const Reply reply = replies.front();
        replies.pop_front();
        forAll = reply.forAll;
        return reply.choice;
    }
    std::deque<Reply> replies;
    std::vector<TPatternChoiceRequest> asked;
};

enum class Access { Native, Odbc };

class TypeTables : public ::testing::TestWithParam<Access> {
protected:
    // Rebuilds the database in the given layout and connects to it again. Tests may call it a
    // second time to change the version; rows from the earlier layout are then gone.
    void Open(int version = 17)
    {
        // The old connection must go before its file is rebuilt. Assigning the new one below would
        // release it only after Create had run.
        conn.reset();
        TProjectDbOptions options;
        options.Version = version;
        TProjectDbSchema::Create(dbFile, options);
        // Column names differ between versions (G-Value in 16, GValue in 17), so they are set to
        // match the file just created.
        SetColumnNamesForVersion(version);
        conn = std::make_unique<TDbConnection>(TDbParams::FromLines(GetParam() == Access::Native
                                                                        ? TProjectDbSchema::NativeParamLines(dbFile)
                                                                        : TProjectDbSchema::OdbcParamLines(dbFile)));
    }
    void SetUp() override
    {
        // Photo shares Clay's pattern, so a row holding kClayDb conflicts with it too. These three
        // names are the whole keyword table at the start of each test.
        UseKeywordFile(home.filePath(QStringLiteral("Transfer.qdkey")), {{QStringLiteral("Clay"), kClayQd},
                                                                         {QStringLiteral("Sand"), kSandQd},
                                                                         {QStringLiteral("Photo"), kClayQd}});
        auto scripted = std::make_unique<ScriptedChooser>();
        // The raw pointer is taken before the move empties scripted. It does not own the chooser,
        // and only serves while that chooser is installed.
        chooser = scripted.get();
        SetPatternChooser(std::move(scripted));
        Open();
    }
    void TearDown() override { conn.reset(); }

    // A lookup row with a pattern; answers its id.
    int AddLayerType(const QString &table, const QString &name, const Pattern_Rec &p)
    {
        // A table name cannot be bound as a parameter, so it is put into the text, while the
        // values are bound in column order.
        TProjectDbSchema::Exec(dbFile,
                               QStringLiteral("INSERT INTO \"%1\" (\"Name\", \"PatternTypeId\", \"PatternSize\", "
                                              "\"Background\", \"Foreground\", \"PatternThick\") VALUES (?,?,?,?,?,?)")
                                   .arg(table),
                               {name, p.Number, p.Size, p.Background, p.Foreground, p.Thickness});
        // The id is looked up by name, so a name should be added only once to a table.
        return TProjectDbSchema::TypeId(dbFile, table, name);
    }
    Pattern_Rec StoredPattern(const QString &table, const QString &name)
    {
        const QList<QVariantList> rows =
            TProjectDbSchema::Rows(dbFile,
                                   QStringLiteral(
                                       "SELECT \"PatternTypeId\", \"PatternSize\", \"Background\", \"Foreground\", "
                                       "\"PatternThick\" FROM \"%1\" WHERE \"Name\" = ?")
                                       .arg(table),
                                   {name});
        EXPECT_EQ(rows.size(), 1) << name.toStdString();
        // EXPECT_EQ carries on after a failure, so this keeps front() from being called on an
        // empty list.
        if (rows.size() != 1)
            return {};
        const QVariantList &r = rows.front();
        return MakePatternRec(r[0].toInt(), r[1].toDouble(), r[2].toInt(), r[3].toInt(), r[4].toInt());
    }
    int RowCount(const QString &table)
    {
        return TProjectDbSchema::Scalar(dbFile, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }
    Pattern_Rec KeywordPattern(const QString &name)
    {
        Pattern_Rec p;
        EXPECT_TRUE(KeywordToPattern(name, p)) << name.toStdString();
        return p;
    }

    // Declared before dbFile, whose initialiser uses it. Members are destroyed in reverse order,
    // so home also outlives conn.
    TestHome home;
    QString dbFile = home.filePath(QStringLiteral("Project.sqlite"));
    std::unique_ptr<TDbConnection> conn;
    ScriptedChooser *chooser = nullptr;
};

TEST_P(TypeTables, NameTablesChooseTheLookupTable)
{
    struct Case {
        const char *table;
        bool track;
        // An int, because it holds constants of two families: dtt for tracks and ltt for layers.
        int kind;
        const char *lookup;
    };
    // Mixed case shows that names match without regard to case: "tminterval" still gives
    // TmIntervalType. An unmatched name gives "UnknownType" for a track but "Unknown" for a layer.
    for (const Case &c :
         {Case{"Point", true, dttPData, "PointType"}, Case{"tminterval", true, dttTData, "TmIntervalType"},
          Case{"IText", true, dttIText, "ITextType"}, Case{"Lithology", false, lttLith, "LithType"},
          Case{"STRATIGRAPHY", false, lttStrat, "StratType"},
          Case{"WellConstruction", false, lttWellConst, "WellConstructionType"},
          Case{"Symbol", true, dttUnknown, "UnknownType"}, Case{"Pattern", false, lttUnknown, "Unknown"}}) {
        SCOPED_TRACE(c.table);
        if (c.track) {
            TDBTrackTbl tbl(*conn, QString::fromLatin1(c.table));
            EXPECT_EQ(tbl.TrackType(), c.kind);
            EXPECT_EQ(tbl.LookupTable(), QLatin1String(c.lookup));
        } else {
            TDBLayerTbl tbl(*conn, QString::fromLatin1(c.table));
            EXPECT_EQ(tbl.LayerType(), c.kind);
            EXPECT_EQ(tbl.LookupTable(), QLatin1String(c.lookup));
        }
    }
}

TEST_P(TypeTables, TrackNamesFoundOrAdded)
{
    // Moisture is a row the new database already holds.
    const int existing = TProjectDbSchema::TypeId(dbFile, QStringLiteral("PointType"), QStringLiteral("Moisture"));
    TDBTrackTbl tbl(*conn, QStringLiteral("Point"));
    EXPECT_EQ(tbl.GetTypeId(QStringLiteral("MOISTURE")), existing) << "names compare without regard to case";

    const int added = tbl.GetTypeId(QStringLiteral("Density"));
    EXPECT_GT(added, 0);
    EXPECT_NE(added, existing);
    EXPECT_EQ(TProjectDbSchema::TypeId(dbFile, QStringLiteral("PointType"), QStringLiteral("Density")), added);
    EXPECT_EQ(tbl.GetTypeId(QStringLiteral("density")), added) << "found, not added again";
    // Moisture plus the added Density makes 2; a second insert for "density" would make 3.
    EXPECT_EQ(RowCount(QStringLiteral("PointType")), 2);
    tbl.SetKeyword(QStringLiteral("Other"));  // track tables take no keywords
    EXPECT_EQ(RowCount(QStringLiteral("PointType")), 2);
}

TEST_P(TypeTables, TableOfNoKindFailsWithTheDatabaseError)
{
    // Constructing a table with an unmatched name succeeds. The error comes only when GetTypeId
    // turns to the lookup table.
    TDBTrackTbl track(*conn, QStringLiteral("Symbol"));
    EXPECT_THROW(track.GetTypeId(QStringLiteral("X")), EDbError);
    TDBLayerTbl layer(*conn, QStringLiteral("Pattern"));
    EXPECT_THROW(layer.GetTypeId(QStringLiteral("X")), EDbError);
}

TEST_P(TypeTables, EmptyLithologyKeywordUsesTheUndefinedRow)
{
    TDBLayerTbl tbl(*conn, QStringLiteral("Lithology"));
    // An empty keyword stands for the name "Undefined". The first call adds that row and the
    // second finds it, so the count stays at 1.
    const int id = tbl.GetTypeId(QString());
    EXPECT_GT(id, 0);
    EXPECT_EQ(TProjectDbSchema::TypeId(dbFile, QStringLiteral("LithType"), QStringLiteral("Undefined")), id);
    EXPECT_EQ(tbl.GetTypeId(QString()), id);
    EXPECT_EQ(RowCount(QStringLiteral("LithType")), 1);
    EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Undefined")), Pattern_Rec())
        << "a name the keyword table lacks gets the default pattern";
}

TEST_P(TypeTables, NewLayerRowsGetTheirLegendValues)
{
    for (const int version : {16, 17}) {
        SCOPED_TRACE(version);
        // Each round needs an empty LithType. Were the three rows of round 16 kept, the G value in
        // round 17 would be 2 + 3 + 1 = 6 instead of 3.
        Open(version);
        AddLayerType(QStringLiteral("LithType"), QStringLiteral("Silt"), kSandDb);
        AddLayerType(QStringLiteral("LithType"), QStringLiteral("Peat"), kSandDb);
        TDBLayerTbl tbl(*conn, QStringLiteral("Lithology"));
        const int id = tbl.GetTypeId(QStringLiteral("Clay"));
        ASSERT_GT(id, 0);
        const QString gValue = version > 16 ? QStringLiteral("GValue") : QStringLiteral("G-Value");
        const QList<QVariantList> rows = TProjectDbSchema::Rows(
            dbFile,
            QStringLiteral("SELECT \"Name\", \"FillPercent\", \"Density\", \"%1\", \"ShowInLegend\" FROM \"LithType\" "
                           "WHERE \"LithTypeId\" = ?")
                .arg(gValue),
            {id});
        // ASSERT stops the test here, since the lines below index rows[0].
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Clay"));
        EXPECT_EQ(rows[0][1].toInt(), 100);
        EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 1.0);
        EXPECT_EQ(rows[0][3].toInt(), 3) << "one above the two rows the lookup held";
        EXPECT_TRUE(rows[0][4].toBool());
        EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Clay")), kClayQd);
        // A new row takes the keyword's pattern straight away; with nothing stored before, there
        // is no conflict to ask about.
        EXPECT_TRUE(chooser->asked.empty());
    }
}

TEST_P(TypeTables, PictureLookupWithoutPatternColumnsTakesNewNames)
{
    TProjectDbSchema::Exec(dbFile, QStringLiteral("DROP TABLE \"BitmapType\""));
    TProjectDbSchema::Exec(dbFile, QStringLiteral("CREATE TABLE \"BitmapType\" (\"BitmapTypeId\" INTEGER PRIMARY KEY "
                                                  "AUTOINCREMENT, \"Name\" NVARCHAR(50))"));
    // The connection was opened in SetUp, when BitmapType still had its pattern columns, so its
    // metadata is refreshed after the table changes and before the table is used.
    conn->RefreshMetadata();
    TDBLayerTbl tbl(*conn, QStringLiteral("Bitmap"));
    const int id = tbl.GetTypeId(QStringLiteral("Core photos"));
    EXPECT_GT(id, 0);
    EXPECT_EQ(TProjectDbSchema::TypeId(dbFile, QStringLiteral("BitmapType"), QStringLiteral("Core photos")), id);
}

TEST_P(TypeTables, WritingKeepsTheDatabaseValueForAll)
{
    const int clay = AddLayerType(QStringLiteral("LithType"), QStringLiteral("Clay"), kClayDb);
    const int sand = AddLayerType(QStringLiteral("LithType"), QStringLiteral("Sand"), kSandDb);
    // A single reply with "for all" set has to serve the three conflicting calls below; a second
    // question would find the script empty.
    chooser->replies = {{TPatternChoice::UseDatabase, true}};
    TDBLayerTbl tbl(*conn, QStringLiteral("Lithology"));

    EXPECT_EQ(tbl.GetTypeId(QStringLiteral("clay")), clay);
    ASSERT_EQ(chooser->asked.size(), 1u);
    // This reference holds only until the next question, because push_back may move the elements.
    // Its last use comes before the Stratigraphy table asks.
    const TPatternChoiceRequest &asked = chooser->asked.front();
    EXPECT_EQ(asked.Caption, QStringLiteral("Choose which value to use for: \"Lithology\""));
    EXPECT_EQ(asked.QuendalButton, QStringLiteral("Replace with the Quendal pattern"));
    // The request carries the keyword as the caller wrote it, not the spelling in the row, and the
    // caption names the data table rather than LithType.
    EXPECT_EQ(asked.KeywordName, QStringLiteral("clay"));
    EXPECT_EQ(asked.DatabasePattern, kClayDb);
    EXPECT_EQ(asked.QuendalPattern, kClayQd);

    EXPECT_EQ(tbl.GetTypeId(QStringLiteral("Sand")), sand);
    EXPECT_EQ(tbl.GetTypeId(QStringLiteral("Clay")), clay);
    EXPECT_EQ(chooser->asked.size(), 1u) << "later conflicts are not asked";
    EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Clay")), kClayDb);
    EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Sand")), kSandDb);
    EXPECT_FALSE(tbl.CancelImport);

    // The answer holds for this table only.
    AddLayerType(QStringLiteral("StratType"), QStringLiteral("Clay"), kClayDb);
    chooser->replies = {{TPatternChoice::UseDatabase, false}};
    TDBLayerTbl strat(*conn, QStringLiteral("Stratigraphy"));
    strat.GetTypeId(QStringLiteral("Clay"));
    // The list still holds the Lithology question, so 2 means the new table asked once.
    EXPECT_EQ(chooser->asked.size(), 2u);
}

TEST_P(TypeTables, WritingReplacesWithTheProgramPattern)
{
    AddLayerType(QStringLiteral("LithType"), QStringLiteral("Clay"), kClayDb);
    AddLayerType(QStringLiteral("LithType"), QStringLiteral("Sand"), kSandDb);
    // The first reply is for Clay and the second for Sand. The repeated Clay call between them
    // must use none, or Sand would find the script empty.
    chooser->replies = {{TPatternChoice::UseQuendal, false}, {TPatternChoice::UseDatabase, false}};
    TDBLayerTbl tbl(*conn, QStringLiteral("Lithology"));

    tbl.GetTypeId(QStringLiteral("Clay"));
    EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Clay")), kClayQd);
    tbl.GetTypeId(QStringLiteral("Clay"));
    EXPECT_EQ(chooser->asked.size(), 1u) << "the patterns agree now";
    tbl.GetTypeId(QStringLiteral("Sand"));
    EXPECT_EQ(chooser->asked.size(), 2u) << "without \"for all\" the next conflict is asked";
    EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Sand")), kSandDb);
}

TEST_P(TypeTables, ClosingTheChoiceCancelsThatCallOnly)
{
    const int clay = AddLayerType(QStringLiteral("LithType"), QStringLiteral("Clay"), kClayDb);
    // Cancel comes with "for all" set on purpose: the flag must not silence later questions when
    // the choice was closed.
    chooser->replies = {{TPatternChoice::Cancel, true}, {TPatternChoice::UseQuendal, false}};
    TDBLayerTbl tbl(*conn, QStringLiteral("Lithology"));
    // A cancelled call still answers the row's id and leaves the pattern alone; CancelImport is
    // how the caller learns of it.
    EXPECT_EQ(tbl.GetTypeId(QStringLiteral("Clay")), clay);
    EXPECT_TRUE(tbl.CancelImport);
    EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Clay")), kClayDb);
    // The ask flag stays, so the next call asks again.
    tbl.GetTypeId(QStringLiteral("Clay"));
    EXPECT_EQ(chooser->asked.size(), 2u);
    EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Clay")), kClayQd);
}

TEST_P(TypeTables, ReadingWithTheProgramButtonKeepsTheKeyword)
{
    AddLayerType(QStringLiteral("LithType"), QStringLiteral("Clay"), kClayDb);
    // When reading, this choice changes neither side: the keyword keeps kClayQd and the row keeps
    // kClayDb. The patterns still differ at the second SetKeyword, so only "for all" keeps it
    // quiet.
    chooser->replies = {{TPatternChoice::UseQuendal, true}};
    TDBLayerTbl tbl(*conn, QStringLiteral("Lithology"));
    tbl.SetKeyword(QStringLiteral("Clay"));
    ASSERT_EQ(chooser->asked.size(), 1u);
    EXPECT_EQ(chooser->asked.front().QuendalButton, QStringLiteral("Use Current Quendal value"));
    EXPECT_EQ(KeywordPattern(QStringLiteral("Clay")), kClayQd);
    EXPECT_FALSE(LoaderKeyList()->Modified);
    tbl.SetKeyword(QStringLiteral("Clay"));
    EXPECT_EQ(chooser->asked.size(), 1u);
    EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Clay")), kClayDb) << "reading writes nothing";
}

TEST_P(TypeTables, ReadingWithTheDatabaseButtonReplacesTheKeywordPattern)
{
    AddLayerType(QStringLiteral("LithType"), QStringLiteral("Clay"), kClayDb);
    AddLayerType(QStringLiteral("LithType"), QStringLiteral("Sand"), kSandDb);
    chooser->replies = {{TPatternChoice::UseDatabase, true}};
    TDBLayerTbl tbl(*conn, QStringLiteral("Lithology"));
    tbl.SetKeyword(QStringLiteral("Clay"));
    // Sand gets its database pattern without a question, under the answer given for Clay.
    tbl.SetKeyword(QStringLiteral("Sand"));
    EXPECT_EQ(chooser->asked.size(), 1u);
    EXPECT_EQ(KeywordPattern(QStringLiteral("Clay")), kClayDb);
    EXPECT_EQ(KeywordPattern(QStringLiteral("Sand")), kSandDb);
    EXPECT_TRUE(LoaderKeyList()->Modified);
    // Clay and Sand were replaced in place; appending them would have made 5.
    EXPECT_EQ(LoaderKeyList()->Count(), 3);
}

TEST_P(TypeTables, ReadingAddsNamesTheKeywordTableLacks)
{
    AddLayerType(QStringLiteral("AquiferType"), QStringLiteral("Perched"), kSandDb);
    TDBLayerTbl tbl(*conn, QStringLiteral("Aquifer"));
    // The keyword table has no pattern to compare, so the row's pattern is added without asking
    // and the list is marked as modified.
    tbl.SetKeyword(QStringLiteral("Perched"));
    tbl.SetKeyword(QStringLiteral("Nowhere"));  // no row either: nothing to add
    EXPECT_TRUE(chooser->asked.empty());
    EXPECT_EQ(KeywordPattern(QStringLiteral("perched")), kSandDb);
    EXPECT_EQ(LoaderKeyList()->IndexOfName(QStringLiteral("Nowhere")), -1);
    EXPECT_TRUE(LoaderKeyList()->Modified);
}

TEST_P(TypeTables, PictureRowsAreNeverCompared)
{
    const int photo = AddLayerType(QStringLiteral("BitmapType"), QStringLiteral("Photo"), kClayDb);
    TDBLayerTbl tbl(*conn, QStringLiteral("bitmap"));
    // The row and the keyword differ, yet neither reading nor writing asks, and both sides keep
    // their own pattern.
    tbl.SetKeyword(QStringLiteral("Photo"));
    EXPECT_EQ(tbl.GetTypeId(QStringLiteral("Photo")), photo);
    EXPECT_TRUE(chooser->asked.empty());
    EXPECT_EQ(StoredPattern(QStringLiteral("BitmapType"), QStringLiteral("Photo")), kClayDb);
    EXPECT_EQ(KeywordPattern(QStringLiteral("Photo")), kClayQd);
}

TEST_P(TypeTables, WithoutAWindowTheDatabaseKeepsItsValue)
{
    // From here chooser is no longer the installed one, so this test checks only the stored row
    // and the cancel flag.
    SetPatternChooser(nullptr);  // the headless chooser
    AddLayerType(QStringLiteral("LithType"), QStringLiteral("Clay"), kClayDb);
    TDBLayerTbl writing(*conn, QStringLiteral("Lithology"));
    writing.GetTypeId(QStringLiteral("Clay"));
    EXPECT_EQ(StoredPattern(QStringLiteral("LithType"), QStringLiteral("Clay")), kClayDb);
    // Keeping the database value without a window counts as an answer, not as a cancelled choice.
    EXPECT_FALSE(writing.CancelImport);
}

// Runs every TEST_P above once per access path. The lambda supplies the last part of the test
// name, which must be unique and made of plain letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AccessPaths, TypeTables, ::testing::Values(Access::Native, Access::Odbc),
                         [](const ::testing::TestParamInfo<Access> &info) {
                             return info.param == Access::Native ? "Native" : "Odbc";
                         });

}  // namespace
