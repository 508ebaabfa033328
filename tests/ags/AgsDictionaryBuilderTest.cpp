// The dictionary databases: what the builder writes, the AGS 4 dictionary
// read from an AGS 4 file, our AGS 3.1 table, and the two files the build
// generates.

#include "support/TestPaths.h"
#include "ags/AgsDictionaryBuilder.h"
#include "ags/AgsDm.h"
#include "ags/AgsTestFiles.h"
#include "platform/db/DbConnection.h"
#include "shell/ErrorUnit.h"
#include "shell/QdDna.h"
#include "shell/SysCopy.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Reads a dictionary database with plain statements.
class DictionaryFile {
public:
    // Connects through the plain database layer instead of TdmAGS, so the checks see the rows as
    // stored in the file, not the module's lookups on its private copy.
    explicit DictionaryFile(const QString &file)
    {
        TDbParams params;
        params.Set(S("DriverId"), S("SQLite"));
        params.Set(S("Database"), file);
        m_conn = std::make_unique<TDbConnection>(params);
    }
    // The rows of a select, each row its values joined by "|" (NULL as "~").
    QStringList Rows(const QString &sql)
    {
        TDbQuery q(*m_conn);
        q.SetSQL(sql);
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList values;
            // The values follow the column order of the SELECT. NULL becomes "~" so that it stays
            // apart from an empty text, which would join as nothing: "m", NULL and "2DP" give
            // "m|~|2DP".
            for (int i = 0; i < q.FieldCount(); ++i)
                values << (q.Field(i).IsNull() ? S("~") : q.Field(i).AsString());
            rows << values.join(u'|');
        }
        return rows;
    }
    // The where text brings its own WHERE keyword; left out, the whole table is counted. The one
    // row of COUNT(*) comes back as text and is turned into a number.
    qint64 Count(const QString &table, const QString &where = QString())
    {
        return Rows(S("SELECT COUNT(*) FROM ") + table + u' ' + where).value(0).toLongLong();
    }

private:
    std::unique_ptr<TDbConnection> m_conn;
};

// The heading rows with the texts of their group, unit and type.
const char *kHeadingsJoined =
    "SELECT g.DICT_GRP, h.DICT_HDNG, h.DICT_STAT, u.UNIT_UNIT, t.TYPE_TYPE, h.DICT_DESC, h.DICT_EXMP "
    "FROM HDNG h JOIN GRP g ON g.GRPID = h.GRPID LEFT JOIN UNIT u ON u.UNITID = h.UNITID "
    "LEFT JOIN DTYP t ON t.DTYPID = h.DTYPID ORDER BY h.HDNGID";

class AgsDictionaryBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Joins names and creates nothing on disk: a test that wants a subfolder must make it first,
    // and the refusal test relies on its folder staying absent.
    QString path(const char *name) const { return dir.filePath(S(name)); }
    QTemporaryDir dir;
};

// ---------------------------------------------------------------------------
// Writing a dictionary

TEST_F(AgsDictionaryBuilderTest, WritesGroupsHeadingsAndTheirKeys)
{
    TAgsDictionaryContent content;
    content.Version = 4;
    // Mg/m3 and mg/m3 differ in the case of one letter but are different units, a factor of 10^9
    // apart. The writer must hold them as two rows and match headings to them with letter case.
    content.Units = {{S("m"), S("metres")},
                     {S("Mg/m3"), S("megagrams per cubic metre")},
                     {S("mg/m3"), S("milligrams per cubic metre")}};
    // 3DP is missing from this list although DENS_DUST below uses it, so the writer has to add the
    // type itself, as it does for the unit m/h.
    content.Types = {{S("2DP"), S("Value; 2 decimal places")}, {S("X"), S("Text")}};
    content.Groups = {{S("LOCA"),
                       S("Location Details"),
                       S("PROJ"),
                       {{S("LOCA_ID"), S("KEY"), S("X"), {}, S("Location identifier"), S("BH1")},
                        {S("LOCA_FDEP"), S("OTHER"), S("2DP"), S("m"), S("Final depth"), S("25.00")}}},
                      {S("DENS"),
                       {},
                       {},
                       {{S("DENS_BULK"), {}, S("2DP"), S("Mg/m3"), S("Bulk density"), {}},
                        {S("DENS_DUST"), {}, S("3DP"), S("mg/m3"), S("Dust"), {}},
                        // A unit no list names is added, so the heading keeps it.
                        {S("DENS_RATE"), {}, {}, S("m/h"), S("Rate"), {}}}}};
    // LOCA_TYPE is not among the headings above. An abbreviation carries its heading as text, so
    // it is written without a matching HDNG row.
    content.Abbreviations = {{S("LOCA_TYPE"), S("TP"), S("Trial pit")}};
    const QString file = path("AGS4DD.sdb");
    WriteAgsDictionary(file, content);

    DictionaryFile db(file);
    // The joins go through the numeric keys, so a wrong GRPID, UNITID or DTYPID shows as a wrong
    // text here. DENS_BULK must come back with Mg/m3 and DENS_DUST with mg/m3; a lookup that
    // ignored letter case would give both the same unit. Empty fields, such as the status of
    // DENS_BULK, are stored as NULL, hence "~".
    EXPECT_EQ(db.Rows(S(kHeadingsJoined)),
              (QStringList{S("LOCA|LOCA_ID|KEY|~|X|Location identifier|BH1"),
                           S("LOCA|LOCA_FDEP|OTHER|m|2DP|Final depth|25.00"),
                           S("DENS|DENS_BULK|~|Mg/m3|2DP|Bulk density|~"), S("DENS|DENS_DUST|~|mg/m3|3DP|Dust|~"),
                           S("DENS|DENS_RATE|~|m/h|~|Rate|~")}));
    // The parent group is kept as text, which is why LOCA can name PROJ although this dictionary
    // has no such group. SchemaVers repeats content.Version. RevMarker stays NULL for the
    // builder's rows, while the module marks the groups it adds with "New".
    EXPECT_EQ(db.Rows(S("SELECT DICT_GRP, DICT_DESC, DICT_PGRP, SchemaVers, RevMarker FROM GRP ORDER BY GRPID")),
              (QStringList{S("LOCA|Location Details|PROJ|4|~"), S("DENS|~|~|4|~")}));
    EXPECT_EQ(db.Count(S("GRP"), S("WHERE Temp = 0")), 2);
    // The listed units keep their order and have the lower IDs; m/h follows as the fourth row,
    // with NULL for the description that was not given.
    EXPECT_EQ(db.Rows(S("SELECT UNIT_UNIT, UNIT_DESC FROM UNIT ORDER BY UNITID")),
              (QStringList{S("m|metres"), S("Mg/m3|megagrams per cubic metre"), S("mg/m3|milligrams per cubic metre"),
                           S("m/h|~")}));
    EXPECT_EQ(db.Rows(S("SELECT TYPE_TYPE FROM DTYP ORDER BY DTYPID")), (QStringList{S("2DP"), S("X"), S("3DP")}));
    EXPECT_EQ(db.Rows(S("SELECT ABBR_HDNG, ABBR_CODE, ABBR_DESC FROM ABBR WHERE Temp = 0")),
              QStringList{S("LOCA_TYPE|TP|Trial pit")});
    EXPECT_EQ(db.Count(S("HDNG"), S("WHERE Temp = 0 AND SchemaVers = 4")), 5);
}

TEST_F(AgsDictionaryBuilderTest, ReplacesAnEarlierFileAndWritesTheSameBytesEveryTime)
{
    const QString first = path("one/AGS3DD.sdb");
    const QString second = path("two/AGS3DD.sdb");
    // The writer does not create folders; without these two lines both calls would throw, as the
    // refusal test shows.
    QDir().mkpath(QFileInfo(first).path());
    QDir().mkpath(QFileInfo(second).path());
    // The old content is plain text, not a database, so the writer cannot open it and clear its
    // tables; it has to start the file afresh.
    ASSERT_TRUE(WriteTestFile(first, "an older file of that name"));
    WriteAgsDictionary(first, Ags3Dictionary());
    WriteAgsDictionary(second, Ags3Dictionary());
    // Compares the bytes, not just the rows: IDs, insertion order and page content must come out
    // the same for the same input. A timestamp in the file, or rows written in the order of a
    // randomly seeded hash, would break this.
    EXPECT_EQ(ReadTestFile(first), ReadTestFile(second));
    // Two empty files would be equal too, so this makes sure that groups were written.
    EXPECT_GT(DictionaryFile(first).Count(S("GRP")), 0);
}

TEST_F(AgsDictionaryBuilderTest, UnwritableFileIsRefused)
{
    EXPECT_THROW(WriteAgsDictionary(path("no/such/folder/AGS4DD.sdb"), Ags3Dictionary()), Exception);
}

// ---------------------------------------------------------------------------
// The AGS 4 dictionary from an AGS 4 file

class Ags4DictionaryReadTest : public AgsDictionaryBuilderTest {
protected:
    void SetUp() override
    {
        AgsDictionaryBuilderTest::SetUp();
        // What is reported during a test goes to a log in the temporary folder. The error object
        // is shared by the whole program, so it is set here and released in TearDown.
        SetErrorObj(std::make_unique<TErrorObj>(QString(), path("ImportError.log"))).SetMode(elmFile);
    }
    // Runs before the fixture's members are destroyed, so the log is let go while its temporary
    // folder still exists.
    void TearDown() override { FreeErrorObj(); }
};

TEST_F(Ags4DictionaryReadTest, SmallDictionaryFileGivesItsTables)
{
    const QString ags = WriteAgsText(
        dir.path(), S("dict.ags"),
        AgsText(
            {R"("GROUP","PROJ")",
             R"("HEADING","PROJ_ID","PROJ_NAME")",
             R"("UNIT","","")",
             R"("TYPE","ID","X")",
             R"("DATA","1","Small dictionary")",
             "",
             R"("GROUP","DICT")",
             R"("HEADING","DICT_TYPE","DICT_GRP","DICT_HDNG","DICT_STAT","DICT_DTYP","DICT_DESC","DICT_UNIT","DICT_EXMP","DICT_PGRP")",
             R"("UNIT","","","","","","","","","")",
             R"("TYPE","PA","X","X","PA","PT","X","PU","X","X")",
             R"("DATA","GROUP","LOCA","","","","Location Details","","","PROJ")",
             R"("DATA","HEADING","LOCA","LOCA_ID","KEY+REQUIRED","ID","Location identifier","","327-16A","")",
             R"("DATA","HEADING","LOCA","LOCA_FDEP","OTHER","2DP","Final depth","m","25.00","")",
             R"("DATA","GROUP","GEOL","","","","Field Geological Descriptions","","","LOCA")",
             R"("DATA","HEADING","GEOL","GEOL_TOP","KEY+REQUIRED","2DP","Depth to the top of stratum","m","1.20","")",
             R"("DATA","HEADING","geol","GEOL_DESC","OTHER","X","General description, ""quoted""","","Soft CLAY","")",
             "",
             R"("GROUP","ABBR")",
             R"("HEADING","ABBR_HDNG","ABBR_CODE","ABBR_DESC")",
             R"("UNIT","","","")",
             R"("TYPE","X","X","X")",
             R"("DATA","LOCA_TYPE","TP","Trial pit")",
             R"("DATA","LOCA_TYPE","CP","Cable percussion")",
             "",
             R"("GROUP","TYPE")",
             R"("HEADING","TYPE_TYPE","TYPE_DESC")",
             R"("UNIT","","")",
             R"("TYPE","X","X")",
             R"("DATA","2DP","Value; 2 decimal places")",
             R"("DATA","X","Text")",
             "",
             R"("GROUP","UNIT")",
             R"("HEADING","UNIT_UNIT","UNIT_DESC")",
             R"("UNIT","","")",
             R"("TYPE","X","X")",
             R"("DATA","m","metres")"}));
    const TAgsDictionaryContent content = ReadAgs4Dictionary(ags);
    EXPECT_EQ(content.Version, 4);
    // ASSERT, because the next line indexes Groups[1]. PROJ, ABBR, TYPE and UNIT are tables of the
    // file but are not defined in its DICT rows, so LOCA and GEOL are the two groups.
    ASSERT_EQ(content.Groups.size(), 2u);
    EXPECT_EQ(content.Groups[1].Headings.size(), 2u);  // the small-letter group name still finds GEOL
    EXPECT_EQ(content.Units.size(), 1u);
    // These are the two rows of the TYPE group. ID is not among them although LOCA_ID uses it: the
    // reader takes the list as it stands and the writer adds ID later, as the joined rows below
    // show.
    EXPECT_EQ(content.Types.size(), 2u);
    EXPECT_EQ(content.Abbreviations.size(), 2u);

    const QString file = path("AGS4DD.sdb");
    WriteAgsDictionary(file, content);
    DictionaryFile db(file);
    // Reader and writer together: the doubled quotes of the file arrive as single ones, empty
    // units as NULL, and GEOL_DESC hangs on GEOL although its row says geol.
    EXPECT_EQ(db.Rows(S(kHeadingsJoined)),
              (QStringList{S("LOCA|LOCA_ID|KEY+REQUIRED|~|ID|Location identifier|327-16A"),
                           S("LOCA|LOCA_FDEP|OTHER|m|2DP|Final depth|25.00"),
                           S("GEOL|GEOL_TOP|KEY+REQUIRED|m|2DP|Depth to the top of stratum|1.20"),
                           S("GEOL|GEOL_DESC|OTHER|~|X|General description, \"quoted\"|Soft CLAY")}));
    EXPECT_EQ(db.Rows(S("SELECT DICT_GRP, DICT_DESC, DICT_PGRP FROM GRP ORDER BY GRPID")),
              (QStringList{S("LOCA|Location Details|PROJ"), S("GEOL|Field Geological Descriptions|LOCA")}));
    EXPECT_EQ(db.Rows(S("SELECT ABBR_CODE FROM ABBR ORDER BY ABBR_CODE")), (QStringList{S("CP"), S("TP")}));
}

struct BadDictionaryCase {
    const char *name;
    const char *rows;  // the DICT group's data rows, or the whole file when it starts with "!"
    // A fragment the exception's text must contain, not the full message: enough to show that the
    // reason names the culprit.
    const char *message;
};

// Failure messages name the case.
void PrintTo(const BadDictionaryCase &c, std::ostream *os)
{
    *os << c.name;
}

class Ags4DictionaryRefusedTest : public Ags4DictionaryReadTest,
                                  public ::testing::WithParamInterface<BadDictionaryCase> {};

TEST_P(Ags4DictionaryRefusedTest, RefusedWithAReason)
{
    const BadDictionaryCase &c = GetParam();
    QString text;
    if (c.rows[0] == '!') {
        text = S(c.rows + 1);
    } else {
        // This frame declares four headings, so a case's DATA rows need four values after "DATA":
        // type, group, heading and description. The rows bring their own line ends.
        text = AgsText({R"("GROUP","DICT")", R"("HEADING","DICT_TYPE","DICT_GRP","DICT_HDNG","DICT_DESC")",
                        R"("UNIT","","","","")", R"("TYPE","PA","X","X","X")"}) +
               S(c.rows);
    }
    const QString ags = WriteAgsText(dir.path(), S("bad.ags"), text);
    try {
        ReadAgs4Dictionary(ags);
        FAIL() << "accepted";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(S(c.message))) << e.Message().toStdString();
    }
}

// HeadingBeforeItsGroup has no GROUP row for LOCA, so the heading has nothing to belong to.
// UnknownDefinitionType starts with a correct GROUP row, which leaves the word TABLE as the fault.
// NoDictGroup is a whole file, led by "!", that holds a UNIT group and nothing else.
INSTANTIATE_TEST_SUITE_P(
    Faults, Ags4DictionaryRefusedTest,
    ::testing::Values(
        BadDictionaryCase{"HeadingBeforeItsGroup", "\"DATA\",\"HEADING\",\"LOCA\",\"LOCA_ID\",\"Id\"\r\n", "LOCA"},
        BadDictionaryCase{"UnknownDefinitionType",
                          "\"DATA\",\"GROUP\",\"LOCA\",\"\",\"Loc\"\r\n"
                          "\"DATA\",\"TABLE\",\"LOCA\",\"\",\"\"\r\n",
                          "TABLE"},
        BadDictionaryCase{"NoDictGroup", "!\"GROUP\",\"UNIT\"\r\n\"HEADING\",\"UNIT_UNIT\"\r\n\"DATA\",\"m\"\r\n",
                          "DICT"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Ags4DictionaryReadTest, MissingFileIsRefused)
{
    EXPECT_THROW(ReadAgs4Dictionary(path("none.ags")), Exception);
}

// ---------------------------------------------------------------------------
// Our AGS 3.1 table

TEST(Ags3DictionaryTest, HoldsWhatABoreholeLogNeeds)
{
    const TAgsDictionaryContent content = Ags3Dictionary();
    EXPECT_EQ(content.Version, 3);
    QSet<QString> groups;
    for (const TAgsDictGroup &group : content.Groups) {
        // Looked up before the insert; afterwards the name would be found for each group.
        EXPECT_FALSE(groups.contains(group.Name)) << "group twice: " << group.Name.toStdString();
        groups.insert(group.Name);
        EXPECT_FALSE(group.Desc.isEmpty()) << group.Name.toStdString();
        EXPECT_FALSE(group.Headings.empty()) << group.Name.toStdString();
        // Fresh for each group, because a key such as HOLE_ID may stand in several groups but must
        // not stand twice in one.
        QSet<QString> headings;
        for (const TAgsDictHeading &h : group.Headings) {
            EXPECT_FALSE(headings.contains(h.Name)) << group.Name.toStdString() << " " << h.Name.toStdString();
            headings.insert(h.Name);
            EXPECT_TRUE(h.Status.isEmpty() || h.Status == u"*") << h.Name.toStdString();
            EXPECT_TRUE(h.Type.isEmpty());  // AGS 3 has no data types
            EXPECT_FALSE(h.Desc.isEmpty()) << h.Name.toStdString();
            // A heading belongs to its group, or is the key of a group above it.
            const QString prefix = h.Name.section(u'_', 0, 0);
            // The prefix is the part before the first underscore. SPEC_DPTH in TRIG gives SPEC,
            // which is not the group's own name but is accepted as a key handed down. A heading
            // entered under the wrong group fails unless its prefix is one of those listed.
            EXPECT_TRUE(prefix == group.Name || prefix == u"HOLE" || prefix == u"SAMP" || prefix == u"SPEC" ||
                        prefix == group.Parent)
                << group.Name.toStdString() << " " << h.Name.toStdString();
        }
        // Every group has a key heading.
        EXPECT_TRUE(std::any_of(group.Headings.begin(), group.Headings.end(), [](const TAgsDictHeading &h) {
            return h.Status == u"*";
        })) << group.Name.toStdString();
    }
    for (const char *name : {"PROJ", "HOLE", "GEOL", "SAMP", "ISPT", "CNMT", "ICCT", "MONP", "ABBR", "UNIT", "CODE",
                             "DICT", "FILE", "CORE", "DETL", "DREM", "FRAC", "HDIA", "CDIA", "WSTK", "WSTG", "PTIM",
                             "IPRM", "IVAN", "ISAG", "CLSS", "GRAD", "TRIG", "CONG", "PIPE", "STCN"})
        EXPECT_TRUE(groups.contains(S(name))) << name;

    QSet<QString> units;
    for (const auto &[unit, desc] : content.Units)
        units.insert(unit);
    // An unlisted unit would not stop the writer, which adds it without a description. This loop
    // is what catches such a gap, or a misspelt unit, in the table.
    for (const TAgsDictGroup &group : content.Groups)
        for (const TAgsDictHeading &h : group.Headings)
            EXPECT_TRUE(h.Unit.isEmpty() || units.contains(h.Unit))
                << h.Name.toStdString() << " " << h.Unit.toStdString();

    // Kept apart by heading, because a code has its meaning together with its heading: TP must be
    // found under HOLE_TYPE, and finding it under SAMP_TYPE would not do.
    QSet<QString> sampleTypes;
    QSet<QString> holeTypes;
    for (const TAgsDictAbbr &a : content.Abbreviations) {
        if (a.Heading == u"SAMP_TYPE")
            sampleTypes.insert(a.Code);
        if (a.Heading == u"HOLE_TYPE")
            holeTypes.insert(a.Code);
    }
    for (const char *code : {"B", "D", "U", "W", "ES"})
        EXPECT_TRUE(sampleTypes.contains(S(code))) << code;
    for (const char *code : {"CP", "RC", "RO", "TP", "WS"})
        EXPECT_TRUE(holeTypes.contains(S(code))) << code;
}

TEST(Ags3DictionaryTest, DescribesTheGroupsOfTheWholeStandard)
{
    // Groups of real AGS 3.1 files beyond a borehole log: their descriptions
    // show in the import, and their key headings are known.
    const struct {
        // The key is a heading that must exist in the group itself and be marked * there. It need
        // not carry the group's own prefix: TRIG is tested with SPEC_DPTH and DPRG with HOLE_ID.
        const char *group, *description, *key;
    } cases[] = {
        {"PREF", "Piezometer Installation Details", "PREF_TDEP"},
        {"POBS", "Piezometer Readings", "POBS_DATE"},
        {"TRIX", "Triaxial Tests - Total Stress - Data", "TRIX_TESN"},
        {"TRIG", "Triaxial Tests - Total Stress - General", "SPEC_DPTH"},
        {"CHIS", "Chiselling Details", "CHIS_FROM"},
        {"DPRG", "Dynamic Probe Tests - General", "HOLE_ID"},
        {"WETH", "Weathering", "WETH_TOP"},
        {"ROCK", "Rock Testing", "SPEC_REF"},
        {"DISC", "Discontinuity Data", "DISC_TOP"},
        {"FLSH", "Drilling Flush Details", "FLSH_TOP"},
        {"CONS", "Consolidation Tests - Data", "CONS_INCN"},
        {"SHBT", "Shear Box Testing - Data", "SHBT_TESN"},
        {"CMPT", "Compaction Tests - Data", "CMPT_MC"},
        {"CBRT", "California Bearing Ratio Tests - Data", "CBRT_TESN"},
        {"PTST", "Laboratory Permeability Tests", "SPEC_REF"},
    };
    const TAgsDictionaryContent content = Ags3Dictionary();
    for (const auto &c : cases) {
        const auto group = std::find_if(content.Groups.begin(), content.Groups.end(),
                                        [&c](const TAgsDictGroup &g) { return g.Name == QLatin1String(c.group); });
        ASSERT_NE(group, content.Groups.end()) << c.group;
        EXPECT_EQ(group->Desc, QString::fromLatin1(c.description)) << c.group;
        EXPECT_TRUE(
            std::any_of(group->Headings.begin(), group->Headings.end(),
                        [&c](const TAgsDictHeading &h) { return h.Name == QLatin1String(c.key) && h.Status == u"*"; }))
            << c.group << " " << c.key;
    }
}

TEST(Ags3DictionaryTest, DatesOfProjectAndHoleAreDayMonthYear)
{
    // The project date is converted by its unit when a file is listed.
    const TAgsDictionaryContent content = Ags3Dictionary();
    // Goes by the ending of the name, so it covers the dates of every group, POBS_DATE included,
    // and not just those of PROJ and HOLE. A date heading with another unit, or with none, fails.
    for (const TAgsDictGroup &group : content.Groups)
        for (const TAgsDictHeading &h : group.Headings)
            if (h.Name.endsWith(u"_DATE")) {
                EXPECT_EQ(h.Unit, S("dd/mm/yyyy")) << h.Name.toStdString();
            }
}

// ---------------------------------------------------------------------------
// The dictionaries the build generates, in the staged share folder

class GeneratedDictionaryTest : public ::testing::Test {
protected:
    // Finds the staged folder from the test program's own place, one level up and into share, so
    // the current directory does not matter. An empty name gives the folder itself with its
    // closing slash, the form handed to SetVersion below.
    static QString Shared(const QString &name)
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(S("../share/quendal8/") + name);
    }
};

TEST_F(GeneratedDictionaryTest, Ags4HoldsEveryGroupAndHeadingOfTheStandard)
{
    const QString standard = TestPaths::Share() + QStringLiteral("AGS/Standard_dictionary_v4_2.ags");
    const QString text = QString::fromUtf8(ReadTestFile(standard));
    ASSERT_FALSE(text.isEmpty());
    // Rows of the DICT group are the only ones whose second field is GROUP or HEADING.
    const qint64 groups =
        text.count(QRegularExpression(S("^\"DATA\",\"GROUP\","), QRegularExpression::MultilineOption));
    const qint64 headings =
        text.count(QRegularExpression(S("^\"DATA\",\"HEADING\","), QRegularExpression::MultilineOption));
    // Guards the comparison below: if the pattern matched nothing, an empty database would agree
    // with it at 0 = 0.
    ASSERT_GT(groups, 100);

    const QString file = Shared(S("AGS4DD.sdb"));
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    DictionaryFile db(file);
    EXPECT_EQ(db.Count(S("GRP")), groups);
    EXPECT_EQ(db.Count(S("HDNG")), headings);
    EXPECT_EQ(db.Rows(S("SELECT DICT_GRP, DICT_DESC FROM GRP WHERE DICT_GRP IN ('LOCA', 'GEOL', 'SAMP', 'ISPT') "
                        "ORDER BY DICT_GRP")),
              (QStringList{S("GEOL|Field Geological Descriptions"), S("ISPT|Standard Penetration Test Results"),
                           S("LOCA|Location Details"), S("SAMP|Sample Information")}));
    EXPECT_EQ(db.Rows(S("SELECT u.UNIT_UNIT, t.TYPE_TYPE FROM HDNG h JOIN GRP g ON g.GRPID = h.GRPID "
                        "LEFT JOIN UNIT u ON u.UNITID = h.UNITID LEFT JOIN DTYP t ON t.DTYPID = h.DTYPID "
                        "WHERE g.DICT_GRP = 'GEOL' AND h.DICT_HDNG = 'GEOL_TOP'")),
              QStringList{S("m|2DP")});
    EXPECT_GT(db.Count(S("ABBR"), S("WHERE ABBR_HDNG = 'SAMP_TYPE'")), 5);
}

TEST_F(GeneratedDictionaryTest, BothOpenInTheDictionaryModule)
{
    TdmAGS dm;
    for (int version : {3, 4}) {
        dm.SetVersion(version, Shared(QString()));
        // SetVersion does not throw when a dictionary cannot be opened but leaves -1 here, so the
        // lookups wait for this check.
        ASSERT_EQ(dm.AgsVersion, version);
        bool found = false;
        dm.SetFieldTable(version == 3 ? S("HOLE") : S("LOCA"), found);
        EXPECT_TRUE(found);
        EXPECT_TRUE(dm.IsFieldPickList(S("SAMP_TYPE")));
    }
}

TEST_F(GeneratedDictionaryTest, ProgramDataGetsTheDictionariesItLacks)
{
    TestHome home;
    const QString share = home.filePath(S("share/quendal8/"));
    QDir().mkpath(share);
    for (const char *name : {"AGS3DD.sdb", "AGS4DD.sdb"})
        ASSERT_TRUE(QFile::copy(Shared(S(name)), share + S(name))) << name;
    QDir().mkpath(DNA().PrgData);
    // A dictionary already in the program-data folder is the user's and stays.
    ASSERT_TRUE(WriteTestFile(DNA().PrgData + S("AGS4DD.sdb"), "kept"));

    // One call meets both situations: AGS3DD.sdb is absent and must be copied, AGS4DD.sdb is
    // present and must be passed over.
    InstallDefaultLibraries(DNA());
    EXPECT_EQ(ReadTestFile(DNA().PrgData + S("AGS3DD.sdb")), ReadTestFile(share + S("AGS3DD.sdb")));
    // The text "kept" is no database, yet it survives: the presence of the file decides, not
    // whether its content is usable.
    EXPECT_EQ(ReadTestFile(DNA().PrgData + S("AGS4DD.sdb")), QByteArray("kept"));
}

}  // namespace
