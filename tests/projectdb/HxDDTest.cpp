/*
 * Checks how the dictionary class maps field names and sheet kinds to database tables. Look-ups
 * run against the shipped dictionary, or against a temporary one whose table rows a test writes
 * itself. Where several tables fit a sheet, the class asks through the installed UI services, so a
 * test queues the reply first, makes the call, then inspects the recorded request. The last tests
 * cover the default file location and a file that does not exist.
 */
#include "projectdb/HxDD.h"

#include "support/ScriptedUiServices.h"
#include "projectdb/LocFieldsDictionary.h"
#include "projectdb/ProjectDbSchema.h"
#include "support/ShippedLibraries.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class HxDDTest : public ::testing::Test {
protected:
    // The fixture hands over ownership and keeps a reference to the installed object. The
    // unchecked cast relies on installUiServices returning the very services it was given.
    HxDDTest() : ui(static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()))) {}

    // A dictionary of our own whose ddTable holds exactly these rows.
    QString DictionaryWith(const std::vector<std::pair<const char *, const char *>> &tables)
    {
        // Write produces a complete dictionary first, so the schema is real; emptying ddTable
        // afterwards leaves just the caller's rows to be matched.
        const QString file = dir.filePath(QStringLiteral("LocFields.sqlite"));
        TLocFieldsDictionary::Write(file);
        TProjectDbSchema::Exec(file, QStringLiteral("DELETE FROM \"ddTable\""));
        for (const auto &[table, kind] : tables)
            TProjectDbSchema::Exec(file,
                                   QStringLiteral("INSERT INTO \"ddTable\" (\"TableName\", \"QuendalType\", "
                                                  "\"SchemaVer\") VALUES (?, ?, 31)"),
                                   {QString::fromLatin1(table), QString::fromLatin1(kind)});
        return file;
    }

    // Needs at least one recorded request, and std::get throws if the latest one is not a message.
    const MessageRequest &Asked() const { return std::get<MessageRequest>(ui.requests().back()); }

    // Members are built in this order, so the test home is in place before the UI services are
    // installed and the dictionary is set up.
    TestHome home;
    ScriptedUiServices &ui;
    QTemporaryDir dir;
    TDataDict shipped{ShippedLibraries::File("LocFields.sqlite")};
};

TEST_F(HxDDTest, SuiteFieldsAreKnownWithoutRegardToCase)
{
    const std::pair<const char *, bool> cases[] = {
        {"BhId", true},         {"easting", true},  {"COLLARELEVATION", true},
        {"CollarOffset", true}, {"dd_lon", true},   {"ShowOnMap", true},
        {"Depth1", true},       {"Driller", false}, {"Client", false},
        {"Contractor", false},  {"", false}};
    for (const auto &[name, known] : cases) {
        // The old text proves that a failed look-up clears the description instead of leaving it
        // as it was.
        QString desc = QStringLiteral("stale");
        EXPECT_EQ(shipped.IsHxField(QLatin1String(name), desc), known) << name;
        EXPECT_EQ(desc.isEmpty(), !known) << name;
    }
}

TEST_F(HxDDTest, TablesGiveTheirKinds)
{
    // Two tables share qdLithology, so kind to table is not a one-to-one mapping; HxTablename has
    // to settle that case.
    const std::pair<const char *, TQDData> cases[] = {{"Point", qdPoint},         {"stratigraphy", qdLithology},
                                                      {"Lithology", qdLithology}, {"Aquifer", qdWaterLevel},
                                                      {"SYMBOL", qdPtSymbol},     {"Vector", qdTadpole},
                                                      {"Pattern", qdFill},        {"PText", qdPointText},
                                                      {"Bitmap", qdBitmap}};
    for (const auto &[table, kind] : cases) {
        // qdBase is none of the expected kinds, so a look-up that returned true without setting
        // the result would be noticed.
        TQDData found = qdBase;
        EXPECT_TRUE(shipped.QdDataType(QLatin1String(table), found)) << table;
        EXPECT_EQ(found, kind) << table;
    }
    TQDData found = qdBase;
    EXPECT_FALSE(shipped.QdDataType(QStringLiteral("Location"), found));
}

TEST_F(HxDDTest, ARowNamingNoKindGivesNoKind)
{
    // "Custom" has a row, but its kind text matches no kind, which counts as not found. "QDPOINT"
    // shows that the kind text is matched without regard to case.
    TDataDict dict(DictionaryWith({{"Custom", "qdNothing"}, {"Logs", "QDPOINT"}}));
    TQDData found = qdFill;
    EXPECT_FALSE(dict.QdDataType(QStringLiteral("Custom"), found));
    EXPECT_TRUE(dict.QdDataType(QStringLiteral("logs"), found));
    EXPECT_EQ(found, qdPoint);
    EXPECT_EQ(TDataDict::QdDataTypeName(qdWellConstruction), "qdWellConstruction");
}

TEST_F(HxDDTest, SingleTableAndNamedLithologyNeedNoQuestion)
{
    // "Gamma" is no table name; Point is taken because it is the one table of that kind.
    EXPECT_EQ(shipped.HxTablename(QStringLiteral("Gamma"), qdPoint), "Point");
    // Two tables fit here, and the sheet's own name decides. The result has the dictionary's
    // spelling, not the caller's.
    EXPECT_EQ(shipped.HxTablename(QStringLiteral("STRATIGRAPHY"), qdLithology), "Stratigraphy");
    EXPECT_EQ(shipped.HxTablename(QStringLiteral("lithology"), qdLithology), "Lithology");
    // A kind without a table gives an empty name, not a question.
    EXPECT_EQ(shipped.HxTablename(QStringLiteral("Notes"), qdNote), "");
    // A point symbol list goes to Symbol; a depth-range symbol to IntervalSymbol.
    EXPECT_EQ(shipped.HxTablename(QStringLiteral("Symbols"), qdPtSymbol), "Symbol");
    EXPECT_EQ(shipped.HxTablename(QStringLiteral("Symbols"), qdSymbol), "IntervalSymbol");
    EXPECT_TRUE(ui.requests().empty());
}

TEST_F(HxDDTest, SeveralTablesAreChosenByTheUser)
{
    // Sorted by name the lithology tables lie among rows of other kinds.
    TDataDict dict(DictionaryWith({{"Geology", "qdLithology"},
                                   {"Interval", "qdInterval"},
                                   {"Lithology", "qdLithology"},
                                   {"Point", "qdPoint"},
                                   {"Stratigraphy", "qdLithology"}}));
    // The reply must be queued before the call, because HxTablename asks and uses the answer
    // within it.
    ui.reply(201);
    EXPECT_EQ(dict.HxTablename(QStringLiteral("Lith Units"), qdLithology), "Lithology");
    const MessageRequest &request = Asked();
    EXPECT_EQ(request.caption, "Select Where to Save Data");
    EXPECT_EQ(request.instruction, "Select a Database Table for: Lith Units");
    EXPECT_EQ(request.text, "There are more than one Database tables that this datasheet \"Lith Units\" can be "
                            "saved to, please choose which table to use:");
    EXPECT_TRUE(request.commandLinks);
    EXPECT_EQ(request.buttons, DialogButtons{});
    ASSERT_EQ(request.commands.size(), 4u);
    // Ids count up from 200 over the matching tables alone, so Interval and Point use none. Skip
    // takes the next id: 200 + 3 tables = 203.
    const std::pair<int, const char *> buttons[] = {{200, "Geology"},
                                                    {201, "Lithology"},
                                                    {202, "Stratigraphy"},
                                                    {203, "Skip"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(request.commands[i].id, buttons[i].first);
        EXPECT_EQ(request.commands[i].caption, QLatin1String(buttons[i].second));
    }
    EXPECT_EQ(request.commands[2].note, "Save the data to the Stratigraphy table");
    EXPECT_EQ(request.commands[3].note, "Skip 'Lith Units', do not save this data to a table.");
    EXPECT_EQ(request.defaultResult, 201);

    // Skip returns the same empty name as a kind without a table. The preselected button follows
    // the sheet name: "Strat units" suggests 202, while plain "units" below suggests nothing.
    ui.reply(203);
    EXPECT_EQ(dict.HxTablename(QStringLiteral("Strat units"), qdLithology), "");
    EXPECT_EQ(Asked().defaultResult, 202);

    ui.reply(200);
    EXPECT_EQ(dict.HxTablename(QStringLiteral("units"), qdLithology), "Geology");
    EXPECT_EQ(Asked().defaultResult, mrNone);
}

TEST_F(HxDDTest, UnansweredChoiceKeepsTheLastMatch)
{
    TDataDict dict(DictionaryWith({{"Geology", "qdLithology"}, {"Lithology", "qdLithology"}}));
    installUiServices(nullptr);  // nobody to ask
    EXPECT_EQ(dict.HxTablename(QStringLiteral("units"), qdLithology), "Lithology");
}

TEST_F(HxDDTest, DefaultDictionaryIsTheProgramDataCopy)
{
    // QFile::copy does not create folders, so the target folder has to exist first.
    QDir().mkpath(DNA().PrgData);
    ASSERT_TRUE(
        QFile::copy(ShippedLibraries::File("LocFields.sqlite"), DNA().PrgData + QStringLiteral("LocFields.sqlite")));
    TDataDict dict;
    QString desc;
    EXPECT_TRUE(dict.IsHxField(QStringLiteral("TotalDepth"), desc));
    EXPECT_FALSE(desc.isEmpty());
}

TEST_F(HxDDTest, MissingDictionaryFailsOnFirstLookUp)
{
    // Construction succeeds even though the file is absent; the error appears when a field is
    // first looked up.
    TDataDict dict(dir.filePath(QStringLiteral("none.sqlite")));
    QString desc;
    EXPECT_THROW(dict.IsHxField(QStringLiteral("BhId"), desc), Exception);
}

}  // namespace
