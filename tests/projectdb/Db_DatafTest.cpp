/*
 * Lays out project folders in temporary directories and checks which database TDBBaseData picks
 * for them, what it asks the user and what it reports afterwards. A TDBBaseData built from a
 * folder does its searching and asking in the constructor, so the files, the INI and the scripted
 * replies must all be in place before the object is created. The tests then look at Conn and its
 * parameter lines, at the requests the scripted UI services collected and, where something was
 * recorded, at the INI read back from disk. Later groups create real databases through
 * TProjectDbSchema to test versions, the information table and the report. Most behaviour is
 * pinned by parameter tables, so a new rule usually means a new row rather than a new test body.
 */
#include "projectdb/Db_Dataf.h"

#include "support/ScriptedUiServices.h"
#include "platform/db/DbConnection.h"
#include "projectdb/ProjectDbSchema.h"
#include "projectdb/TableXmlPacket.h"
#include "shell/USIniFile.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Leaves an empty file behind, creating missing parent folders first because QFile::open does not.
// Cases built on it can show only which name was picked, as the file holds no tables. The ASSERT
// returns from this helper alone; the calling test records the failure but runs on.
void Touch(const QString &file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
}

// A project folder named "Wells" in a fresh home, questions scripted.
class ProjectFolderTest : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so folder already has its value when the
    // directory is made.
    ProjectFolderTest()
        : ui(static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>())))
    {
        QDir().mkpath(folder);
    }

    QString File(const QString &name) const { return folder + u'/' + name; }
    // The project INI "System/<name>" with the given lines.
    QString WriteIni(const QStringList &lines, const QString &name = QStringLiteral("ProjectMenus.Ini"))
    {
        // The INI goes into the "System" subfolder of the project, not beside the databases; the
        // cases for several INI files pass their own name.
        const QString ini = File(QStringLiteral("System/") + name);
        QDir().mkpath(File(QStringLiteral("System")));
        // Being local, the file is flushed and closed on return, so a TDBBaseData created
        // afterwards reads the complete text.
        QFile out(ini);
        // EXPECT rather than ASSERT, because a googletest ASSERT needs a function returning void
        // and this one returns the path.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        // Lines are joined with CR LF and the last one gets no terminator; an empty list gives an
        // empty INI that still exists by name.
        out.write(lines.join(QStringLiteral("\r\n")).toUtf8());
        return ini;
    }

    TestHome home;
    // Refers to the object handed over to installUiServices(), so the fixture does not own it.
    // Replies are queued here and requests read back here.
    ScriptedUiServices &ui;
    QTemporaryDir dir;
    // The initialiser reads dir, so it must stay declared after dir. The folder name itself
    // matters: a moved project is looked up under it, as "Wells.sqlite" for example.
    QString folder = dir.filePath(QStringLiteral("Wells"));
};

// Gives an empty string when there is no connection, so the tests check Conn first to keep "no
// connection" apart from "wrong file".
QString DatabaseOf(const TDBBaseData &data)
{
    return data.Conn ? data.Conn->Params().Value(QStringLiteral("Database")) : QString();
}

// ---------------------------------------------------------------------------
// Finding the database in the folder
// ---------------------------------------------------------------------------
struct DiscoveryCase {
    // Becomes the last part of the test name, so it must be unique within the table and hold only
    // letters, digits and underscores.
    const char *name;
    QStringList files;
    const char *expected;  // file name, or empty for no connection
    const char *driverId;
};

// WithParamInterface is mixed in because ProjectFolderTest already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
class DiscoveryTest : public ProjectFolderTest, public ::testing::WithParamInterface<DiscoveryCase> {};

TEST_P(DiscoveryTest, FirstKindAndExtensionWin)
{
    for (const QString &name : GetParam().files)
        Touch(File(name));
    // The slash at the end is deliberate: Folder() must give the path back without it.
    TDBBaseData data(folder + u'/');
    EXPECT_EQ(data.Folder(), folder);
    if (QByteArray(GetParam().expected).isEmpty()) {
        EXPECT_EQ(data.Conn, nullptr);
        // Nothing more can be checked without a connection, and the lines below would dereference
        // null.
        return;
    }
    ASSERT_NE(data.Conn, nullptr);
    EXPECT_EQ(DatabaseOf(data), File(QLatin1String(GetParam().expected)));
    EXPECT_EQ(data.Conn->DriverId(), QLatin1String(GetParam().driverId));
    EXPECT_FALSE(data.Conn->LoginPrompt);
    // No INI exists in these folders, so a database found by the search is taken without a
    // question. UndefinedSourceTest covers the INI that does lead to one.
    EXPECT_TRUE(ui.requests().empty());
}

// The rows pin sqlite before sdb and mdb, and sdb and mdb before accdb. File names do not decide:
// with "A.sdb" and "B.sqlite" present, B.sqlite wins although A sorts first and is created first.
INSTANTIATE_TEST_SUITE_P(
    Folders, DiscoveryTest,
    ::testing::Values(
        DiscoveryCase{"SQLiteBeforeAccess", {"Project.mdb", "Project.sqlite"}, "Project.sqlite", "SQLite"},
        DiscoveryCase{"SdbBeforeAccdb", {"Project.accdb", "Project.sdb"}, "Project.sdb", "SQLite"},
        DiscoveryCase{"SqliteBeforeSdb", {"A.sdb", "B.sqlite"}, "B.sqlite", "SQLite"},
        DiscoveryCase{"MdbBeforeAccdb", {"A.accdb", "B.mdb"}, "B.mdb", "MSAcc"},
        DiscoveryCase{"ExtensionsInAnyCase", {"PROJECT.SQLITE", "notes.txt"}, "PROJECT.SQLITE", "SQLite"},
        DiscoveryCase{"SubfoldersAreNotSearched", {"Old/Project.sqlite", "System/x.sdb"}, "", ""},
        DiscoveryCase{"NothingToFind", {"Project.txt"}, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// CONNPARAMS: a moved project, a fixed or a free source
// ---------------------------------------------------------------------------
struct ConnParamsCase {
    const char *name;
    const char *database;  // the stored "Database"; "<folder>" and "<other>" are replaced
    // Used twice: written to the INI as DriverId and expected unchanged on the connection, even
    // when another file extension is chosen.
    const char *driverId;
    bool fixed;
    QStringList files;     // in the project folder
    const char *expected;  // "<folder>/..." or "<other>/..."; empty: no connection
};

class ConnParamsTest : public ProjectFolderTest, public ::testing::WithParamInterface<ConnParamsCase> {
protected:
    // The temporary paths exist only once the fixture is built, long after the parameter table, so
    // the table holds placeholders. The stored path and the expected one both pass through here,
    // which keeps them comparable.
    QString Expand(const char *text) const
    {
        return QString::fromUtf8(text)
            .replace(QStringLiteral("<folder>"), folder)
            .replace(QStringLiteral("<other>"), other.path());
    }
    // A second directory outside the project folder, standing for the place the project was moved
    // from.
    QTemporaryDir other;
};

TEST_P(ConnParamsTest, DatabaseStaysInTheProjectFolder)
{
    const ConnParamsCase &c = GetParam();
    for (const QString &name : c.files)
        Touch(File(name));
    // The old place still holds its file: a fixed source never goes back there.
    Touch(other.filePath(QStringLiteral("Old.sqlite")));
    WriteIni({QStringLiteral("[GENERAL]"), QStringLiteral("DATA_SOURCE_FIXED=%1").arg(c.fixed ? 1 : 0),
              QStringLiteral("[CONNPARAMS]"), QStringLiteral("DriverId=") + QLatin1String(c.driverId),
              QStringLiteral("Database=") + Expand(c.database)});
    TDBBaseData data(folder);
    // Checked before the early return, so the flag must be read correctly even when no connection
    // results.
    EXPECT_EQ(data.DataSourceFixed, c.fixed);
    if (QByteArray(c.expected).isEmpty()) {
        EXPECT_EQ(data.Conn, nullptr);
        return;
    }
    ASSERT_NE(data.Conn, nullptr);
    EXPECT_EQ(DatabaseOf(data), Expand(c.expected));
    EXPECT_EQ(data.Conn->DriverId(), QLatin1String(c.driverId));
}

// With a fixed source, a stored path outside the folder is replaced by the folder's own name:
// "<other>/Old.sqlite" becomes Wells.sqlite, or Wells.sdb if only that exists. Other.sqlite does
// not count, so that row ends without a connection instead of falling back to a general search. A
// path already inside keeps its base name: Site.sdb gives way to Site.sqlite but not to
// Wells.sqlite. Without the flag, the stored path stays even if the file is gone, and for MSSQL
// "Site" is a database name, so the flag changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Sources, ConnParamsTest,
    ::testing::Values(
        ConnParamsCase{
            "MovedTakesFolderName", "<other>/Old.sqlite", "SQLite", true, {"Wells.sqlite"}, "<folder>/Wells.sqlite"},
        ConnParamsCase{
            "MovedTakesSecondExtension", "<other>/Old.sqlite", "SQLite", true, {"Wells.sdb"}, "<folder>/Wells.sdb"},
        ConnParamsCase{
            "MovedNameInAnyCase", "<other>/Old.sqlite", "SQLite", true, {"WELLS.SQLite"}, "<folder>/WELLS.SQLite"},
        ConnParamsCase{"MovedWithoutFileHasNoConnection", "<other>/Old.sqlite", "SQLite", true, {"Other.sqlite"}, ""},
        ConnParamsCase{"WindowsPathOfMovedAccessProject",
                       "C:\\Projects\\Wells\\Wells.mdb",
                       "MSAcc",
                       true,
                       {"Wells.accdb"},
                       "<folder>/Wells.accdb"},
        ConnParamsCase{"InFolderPrefersSqliteForm",
                       "<folder>/Site.sdb",
                       "SQLite",
                       true,
                       {"Site.sdb", "Site.sqlite"},
                       "<folder>/Site.sqlite"},
        ConnParamsCase{"InFolderKeepsItsName",
                       "<folder>/Site.sdb",
                       "SQLite",
                       true,
                       {"Site.sdb", "Wells.sqlite"},
                       "<folder>/Site.sdb"},
        ConnParamsCase{
            "NotFixedKeepsAnyPath", "<other>/Old.sqlite", "SQLite", false, {"Wells.sqlite"}, "<other>/Old.sqlite"},
        ConnParamsCase{"NotFixedKeepsMissingFile", "<other>/Gone.sqlite", "SQLite", false, {}, "<other>/Gone.sqlite"},
        ConnParamsCase{"ServerIsNeverFixed", "Site", "MSSQL", true, {}, "Site"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProjectFolderTest, ConnParamsAreTakenOneByOneWithTheLoginPrompt)
{
    WriteIni({QStringLiteral("[GENERAL]"), QStringLiteral("LOGIN_PROMPT=1"), QStringLiteral("[CONNPARAMS]"),
              QStringLiteral("DriverId=MSSQL"), QStringLiteral("Server=Srv"), QStringLiteral("Database=Site")});
    TDBBaseData data(folder);
    ASSERT_NE(data.Conn, nullptr);
    // The lines must come back in INI order with nothing added or dropped. LOGIN_PROMPT belongs to
    // GENERAL and shows up as the property below, not as a parameter line.
    EXPECT_EQ(data.Conn->Params().Lines(), QStringList({QStringLiteral("DriverId=MSSQL"), QStringLiteral("Server=Srv"),
                                                        QStringLiteral("Database=Site")}));
    EXPECT_TRUE(data.Conn->LoginPrompt);
}

// ---------------------------------------------------------------------------
// DATA_SOURCE: ADO strings and "Undefined"
// ---------------------------------------------------------------------------
struct AdoCase {
    const char *name;
    const char *dataSource;  // "<folder>" replaced
    bool loginPrompt;
    QStringList files;
    // Compared as a list, so the order of the lines counts as well as their text.
    QStringList expected;  // parameter lines, "<folder>" replaced; {"none"}: no connection
};

class AdoStringTest : public ProjectFolderTest, public ::testing::WithParamInterface<AdoCase> {};

TEST_P(AdoStringTest, ParametersFromTheAdoString)
{
    const AdoCase &c = GetParam();
    for (const QString &name : c.files)
        Touch(File(name));
    WriteIni(
        {QStringLiteral("[GENERAL]"),
         QStringLiteral("DATA_SOURCE=") + QString::fromUtf8(c.dataSource).replace(QStringLiteral("<folder>"), folder),
         QStringLiteral("LOGIN_PROMPT=%1").arg(c.loginPrompt ? 1 : 0)});
    TDBBaseData data(folder);
    // The marker is a one-element list, compared before the placeholders are expanded.
    if (c.expected == QStringList{QStringLiteral("none")}) {
        EXPECT_EQ(data.Conn, nullptr);
        return;
    }
    ASSERT_NE(data.Conn, nullptr);
    QStringList expected;
    // The table row is const and replace() works in place, so each line is copied first.
    for (const QString &line : c.expected)
        expected << QString(line).replace(QStringLiteral("<folder>"), folder);
    EXPECT_EQ(data.Conn->Params().Lines(), expected);
    EXPECT_EQ(data.Conn->LoginPrompt, c.loginPrompt);
    // Only a search on disk offers to record what it found.
    EXPECT_TRUE(ui.requests().empty());
}

// The order of the parameters is fixed, not taken from the ADO string: SqlServerLoginPrompt names
// the server first and still yields Database first. In the SQL Server rows OSAuthent=Yes appears
// exactly where the login prompt is off, even when the string has no Integrated Security. For
// Access, an existing file wins over Wells.sqlite; otherwise "D:\Old\Data.accdb" is reduced to
// Data.accdb and looked up in the folder. If that fails too, the folder search runs, finding
// Wells.sdb or nothing, and it asks no question here.
INSTANTIATE_TEST_SUITE_P(
    Strings, AdoStringTest,
    ::testing::Values(AdoCase{"SqlServerWindowsLogin",
                              "Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=Site;Data Source=Srv",
                              false,
                              {},
                              {"Database=Site", "Server=Srv", "DriverId=MSSQL", "OSAuthent=Yes"}},
                      AdoCase{"SqlServerLoginPrompt",
                              "Provider=SQLNCLI11;Data Source=Srv\\SQLEXPRESS;Initial Catalog=Site",
                              true,
                              {},
                              {"Database=Site", "Server=Srv\\SQLEXPRESS", "DriverId=MSSQL"}},
                      AdoCase{"OdbcProviderIsSqlServer",
                              "Provider=msdasql;Data Source=Srv;Initial Catalog=Site",
                              false,
                              {},
                              {"Database=Site", "Server=Srv", "DriverId=MSSQL", "OSAuthent=Yes"}},
                      AdoCase{"AccessFileThatExists",
                              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<folder>/Data.mdb",
                              false,
                              {"Data.mdb", "Wells.sqlite"},
                              {"Database=<folder>/Data.mdb", "DriverId=MSAcc"}},
                      AdoCase{"AccessWindowsPathFoundByName",
                              "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=D:\\Old\\Data.accdb",
                              false,
                              {"Data.accdb"},
                              {"Database=<folder>/Data.accdb", "DriverId=MSAcc"}},
                      AdoCase{"AccessMissingSearchesFolder",
                              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=D:\\Old\\Gone.mdb",
                              false,
                              {"Wells.sdb"},
                              {"Database=<folder>/Wells.sdb", "DriverId=SQLite", "LockingMode=Normal"}},
                      AdoCase{"AccessMissingEmptyFolder",
                              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=D:\\Old\\Gone.mdb",
                              false,
                              {},
                              {"none"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct UndefinedCase {
    const char *name;
    const char *dataSource;
    // The scripted answer, and at the same time whether a CONNPARAMS section must exist
    // afterwards.
    bool confirm;
};

class UndefinedSourceTest : public ProjectFolderTest, public ::testing::WithParamInterface<UndefinedCase> {};

TEST_P(UndefinedSourceTest, FoundDatabaseIsRecordedOnlyWhenConfirmed)
{
    Touch(File(QStringLiteral("Wells.sqlite")));
    const QString ini =
        WriteIni({QStringLiteral("[GENERAL]"), QStringLiteral("DATA_SOURCE=") + QLatin1String(GetParam().dataSource)});
    // Queued before the construction because the constructor itself asks.
    ui.reply(GetParam().confirm ? mrYes : mrNo);
    {
        // The connection is made whichever answer is given; the answer decides only about the INI.
        // The inner scope ends the object before the INI is read back.
        TDBBaseData data(folder);
        ASSERT_NE(data.Conn, nullptr);
        EXPECT_EQ(DatabaseOf(data), File(QStringLiteral("Wells.sqlite")));
    }
    // The question is put once and names both the database found and the INI that would be
    // changed, so the user can see what a yes does.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().contains(File(QStringLiteral("Wells.sqlite"))));
    EXPECT_TRUE(ui.messages().first().contains(ini));

    // A fresh reader, so the values come from disk and not from an object that wrote them.
    const TUSIniFile written(ini);
    EXPECT_EQ(written.SectionExists(QStringLiteral("CONNPARAMS")), GetParam().confirm);
    // A yes records more than the connection: the login prompt goes off, and script execution and
    // the fixed source go on. The fixed flag keeps the recorded path tied to the folder if the
    // project is moved later.
    if (GetParam().confirm) {
        EXPECT_EQ(written.ReadString(QStringLiteral("CONNPARAMS"), QStringLiteral("DriverId"), QString()), "SQLite");
        EXPECT_EQ(written.ReadString(QStringLiteral("CONNPARAMS"), QStringLiteral("Database"), QString()),
                  File(QStringLiteral("Wells.sqlite")));
        EXPECT_EQ(written.ReadString(QStringLiteral("GENERAL"), QStringLiteral("LOGIN_PROMPT"), QString()), "0");
        EXPECT_EQ(written.ReadString(QStringLiteral("GENERAL"), QStringLiteral("EXECUTE_SCRIPTS"), QString()), "1");
        EXPECT_EQ(written.ReadString(QStringLiteral("GENERAL"), QStringLiteral("DATA_SOURCE_FIXED"), QString()), "1");
        // The next construction takes the recorded parameters without a question.
        TDBBaseData again(folder);
        EXPECT_EQ(DatabaseOf(again), File(QStringLiteral("Wells.sqlite")));
        // The count covers the whole test, so a total of one means the second construction asked
        // nothing. No reply is queued for it either.
        EXPECT_EQ(ui.messages().size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, UndefinedSourceTest,
                         ::testing::Values(UndefinedCase{"UndefinedYes", "Undefined", true},
                                           UndefinedCase{"UndefinedAnyCaseNo", "UNDEFINED", false},
                                           UndefinedCase{"EmptyYes", "", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// With nobody to ask, the database is still found and connected, but the INI must not gain a
// CONNPARAMS section. Silence counts as a no for the recording, not for the connection.
TEST(UndefinedSource, UnattendedRunLeavesTheProjectSettingsAlone)
{
    TestHome home;  // no scripted services: nobody can be asked
    QTemporaryDir dir;
    Touch(dir.filePath(QStringLiteral("P.sdb")));
    QDir().mkpath(dir.filePath(QStringLiteral("SYSTEM")));
    const QString ini = dir.filePath(QStringLiteral("SYSTEM/p_menus.ini"));
    {
        // The block closes the file, so its text is on disk before the constructor looks for it.
        QFile out(ini);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[GENERAL]\r\nDATA_SOURCE=Undefined\r\n");
    }
    TDBBaseData data(dir.path());
    ASSERT_NE(data.Conn, nullptr);
    EXPECT_EQ(DatabaseOf(data), dir.filePath(QStringLiteral("P.sdb")));
    EXPECT_FALSE(TUSIniFile(ini).SectionExists(QStringLiteral("CONNPARAMS")));
}

// ---------------------------------------------------------------------------
// Several INI files
// ---------------------------------------------------------------------------
TEST_F(ProjectFolderTest, SeveralIniFilesAreOfferedWithTheLastPreselected)
{
    // Empty files will do, since only the names are offered. Other.ini must not appear among the
    // choices, hence two radios for three files.
    WriteIni({}, QStringLiteral("A_Menus.Ini"));
    WriteIni({}, QStringLiteral("B_MENUS.INI"));
    WriteIni({}, QStringLiteral("Other.ini"));
    MessageAnswer choice;
    choice.result = mrOk;
    // Picks the first entry while the last is preselected, so the result shows that the answer is
    // used and not the default.
    choice.radio = 0;
    ui.reply(choice);
    // Built with an explicit null connection, this asks nothing itself; the single request counted
    // below comes from GetIniFile().
    TDBBaseData probe(nullptr, folder);
    EXPECT_EQ(probe.GetIniFile(folder, QString()), File(QStringLiteral("System/A_Menus.Ini")));

    ASSERT_EQ(ui.requests().size(), 1u);
    const auto &request = std::get<MessageRequest>(ui.requests().front());
    EXPECT_EQ(request.caption, "Select INI file to use");
    // Fatal on a mismatch, because the next lines index both radios.
    ASSERT_EQ(request.radios.size(), 2u);
    EXPECT_EQ(request.radios[0].caption, "A_Menus.Ini");
    EXPECT_EQ(request.radios[1].caption, "B_MENUS.INI");
    EXPECT_EQ(request.defaultRadio, 1);

    // A prefix narrows the choice to one file, without a question.
    EXPECT_EQ(probe.GetIniFile(folder, QStringLiteral("B")), File(QStringLiteral("System/B_MENUS.INI")));
    EXPECT_EQ(ui.requests().size(), 1u);
}

TEST_F(ProjectFolderTest, ClosedIniChooserSearchesTheFolder)
{
    // Both INI files name MSSQL, so the MSAcc driver at the end proves that neither was read once
    // the chooser was cancelled.
    WriteIni({QStringLiteral("[CONNPARAMS]"), QStringLiteral("DriverId=MSSQL")}, QStringLiteral("A_Menus.Ini"));
    WriteIni({QStringLiteral("[CONNPARAMS]"), QStringLiteral("DriverId=MSSQL")}, QStringLiteral("B_Menus.Ini"));
    Touch(File(QStringLiteral("Wells.mdb")));
    ui.reply(mrCancel);
    TDBBaseData data(folder);
    ASSERT_NE(data.Conn, nullptr);
    EXPECT_EQ(data.Conn->DriverId(), "MSAcc");
}

// ---------------------------------------------------------------------------
// Versions, the information table and the report
// ---------------------------------------------------------------------------
struct VersionCase {
    const char *name;
    bool projectInfo;
    int version;
    int schemaVersion;
    // Separate from version because without the information table DBVersion() gives 0, whatever
    // version was asked for. No connection at all gives -1 instead.
    int expectedDb;
    const char *expectedName;
};

class VersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionTest, VersionNames)
{
    TestHome home;
    QTemporaryDir dir;
    TProjectDbOptions options;
    options.ProjectInfo = GetParam().projectInfo;
    options.Version = GetParam().version;
    options.SchemaVersion = GetParam().schemaVersion;
    TProjectDbSchema::Create(dir.filePath(QStringLiteral("P.sqlite")), options);
    // No INI is written, so the database is found by the plain folder search.
    TDBBaseData data(dir.path());
    ASSERT_NE(data.Conn, nullptr);
    EXPECT_EQ(data.DBVersion(), GetParam().expectedDb);
    EXPECT_EQ(data.DictVersion(), GetParam().schemaVersion);
    EXPECT_EQ(data.GantreliaVersion(), QLatin1String(GetParam().expectedName));
}

// The release name depends on both numbers. Database version 16 with schema 16 still gives the
// name ending in 15, while 16 with schema 30 gives the one ending in 16. Either number beyond the
// known range, such as schema 32 or database 32, gives "unknown", but DBVersion() and
// DictVersion() still return the raw values.
INSTANTIATE_TEST_SUITE_P(Versions, VersionTest,
                         ::testing::Values(VersionCase{"NoProjectInfo", false, 17, 31, 0, "Gantrelia2006"},
                                           VersionCase{"V14", true, 4, 4, 4, "Gantrelia14"},
                                           VersionCase{"V15", true, 5, 4, 5, "Gantrelia15"},
                                           VersionCase{"V15Top", true, 16, 16, 16, "Gantrelia15"},
                                           VersionCase{"V16", true, 16, 30, 16, "Gantrelia16"},
                                           VersionCase{"V17", true, 17, 31, 17, "Gantrelia17"},
                                           VersionCase{"SchemaTooNew", true, 17, 32, 17, "unknown"},
                                           VersionCase{"DatabaseTooNew", true, 32, 31, 32, "unknown"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DictVersion, UnknownWithoutLocationRowOrAnySource)
{
    TestHome home;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("P.sqlite"));
    TProjectDbSchema::Create(db);
    // The dictionary table stays and only its Location row goes; the folder has no Table.xml to
    // fall back on. The schema version is therefore unknown, and with it the release name.
    TProjectDbSchema::Exec(db, QStringLiteral("DELETE FROM \"ddTable\" WHERE \"TableName\" = 'Location'"));
    TDBBaseData data(dir.path());
    EXPECT_EQ(data.DictVersion(), -1);
    EXPECT_EQ(data.GantreliaVersion(), "unknown");

    // Borrows the connection of data, so it must not outlive it; being declared later, it is
    // destroyed first.
    TDBBaseData noFolder(data.Conn, QString());
    EXPECT_EQ(noFolder.DictVersion(), -1);
}

// The rows are arranged to test the lookup: "Point" comes first and must be passed over,
// "LOCATION" must match regardless of case, and the later "Location" with 2 must lose to the first
// match with 30.
const char *const kTableXml =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\n"
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"TableName\" fieldtype=\"string\" WIDTH=\"50\"/>"
    "<FIELD attrname=\"SchemaVer\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA>"
    "<ROWDATA><ROW TableName=\"Point\" SchemaVer=\"12\"/><ROW TableName=\"LOCATION\" SchemaVer=\"30\"/>"
    "<ROW TableName=\"Location\" SchemaVer=\"2\"/></ROWDATA></DATAPACKET>\n";

TEST(DictVersion, FromTableXmlWhenTheDatabaseHasNoDictionary)
{
    TestHome home;
    QTemporaryDir dir;
    TProjectDbOptions options;
    // Without the dictionary table the version can come only from the XML, whose folder and file
    // name are written in unusual case on purpose.
    options.DdTable = false;
    options.Version = 16;
    TProjectDbSchema::Create(dir.filePath(QStringLiteral("P.sqlite")), options);
    QDir().mkpath(dir.filePath(QStringLiteral("system")));
    QFile xml(dir.filePath(QStringLiteral("system/TABLE.XML")));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write(kTableXml);
    // Closed by hand because xml lives until the end of the test, and buffered text might
    // otherwise not be on disk when the version is read.
    xml.close();
    TDBBaseData data(dir.path());
    EXPECT_EQ(data.DictVersion(), 30);
    EXPECT_EQ(data.GantreliaVersion(), "Gantrelia16");
}

TEST(TableXmlPacket, ReadsFieldsAndRows)
{
    const TTableXmlPacket packet = TTableXmlPacket::Parse(kTableXml, QStringLiteral("Table.xml"));
    EXPECT_EQ(packet.FieldNames(), QStringList({QStringLiteral("TableName"), QStringLiteral("SchemaVer")}));
    ASSERT_EQ(packet.Rows().size(), 3u);
    // Field name and value both match in any case, and the first matching row is returned; no
    // match gives null.
    const TTableXmlPacket::Row *row = packet.FindRow(QStringLiteral("tablename"), QStringLiteral("location"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(TTableXmlPacket::Value(*row, QStringLiteral("SCHEMAVER")), "30");
    EXPECT_EQ(packet.FindRow(QStringLiteral("TableName"), QStringLiteral("Bitmap")), nullptr);
}

TEST(TableXmlPacket, MalformedPacketsNameTheFile)
{
    // Three ways to fail: an element left open, a wrong root element and no text at all. The name
    // passed to Parse() must appear in each message, since the text alone does not tell the user
    // which file is bad.
    for (const char *text : {"<DATAPACKET><ROWDATA><ROW TableName=\"Location\"></ROWDATA>", "<other/>", ""}) {
        try {
            TTableXmlPacket::Parse(text, QStringLiteral("Wells/System/Table.xml"));
            ADD_FAILURE() << "accepted: " << text;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Wells/System/Table.xml"))) << e.what();
        }
    }
    EXPECT_THROW(TTableXmlPacket::Load(QStringLiteral("/nonexistent/Table.xml")), Exception);
}

// The information table on both access paths.
class ProjectInfoTest : public ::testing::TestWithParam<bool> {
protected:
    // The test parameter selects the access path: true for ODBC, false for native. Both lead to
    // the same SQLite file, so the same expectations must hold for each.
    std::unique_ptr<TDbConnection> Connect(const QString &db) const
    {
        return std::make_unique<TDbConnection>(TDbParams::FromLines(
            GetParam() ? TProjectDbSchema::OdbcParamLines(db) : TProjectDbSchema::NativeParamLines(db)));
    }
    TestHome home;
    QTemporaryDir dir;
    QString db = dir.filePath(QStringLiteral("P.sqlite"));
};

TEST_P(ProjectInfoTest, ReadWriteAndUpdate)
{
    TProjectDbSchema::Create(db);
    // Declared before data, which only borrows the connection, so that it is destroyed after it.
    auto conn = Connect(db);
    TDBBaseData data(conn.get(), dir.path());
    EXPECT_FALSE(data.Owned());
    EXPECT_EQ(data.ReadString(QStringLiteral("General"), QStringLiteral("Units"), QStringLiteral("none")), "none");
    data.WriteString(QStringLiteral("General"), QStringLiteral("Units"), QStringLiteral("Metres"));
    EXPECT_EQ(data.ReadString(QStringLiteral("General"), QStringLiteral("Units"), QString()), "Metres");
    // Section and item together form the key: this write replaces "Metres", while the next one
    // adds a row under "Other". That makes two "Units" rows, where inserting each time would make
    // three.
    data.WriteString(QStringLiteral("General"), QStringLiteral("Units"), QStringLiteral("Feet"));
    // The quote and semicolon must be stored as plain text; the same string has to come back and
    // the table must survive.
    data.WriteString(QStringLiteral("Other"), QStringLiteral("Units"), QStringLiteral("x'); DROP TABLE Location;--"));
    EXPECT_EQ(data.ReadString(QStringLiteral("General"), QStringLiteral("Units"), QString()), "Feet");
    // Scalar() is given the file rather than conn, so the writes must already be visible outside
    // the connection that made them.
    EXPECT_EQ(TProjectDbSchema::Scalar(db,
                                       QStringLiteral("SELECT COUNT(*) FROM \"ProjectInfo\" WHERE \"Item\" = 'Units'"))
                  .toInt(),
              2);
    EXPECT_EQ(data.ReadString(QStringLiteral("Other"), QStringLiteral("Units"), QString()),
              "x'); DROP TABLE Location;--");
    EXPECT_EQ(data.DBVersion(), 17);
}

TEST_P(ProjectInfoTest, WithoutTheTableReadsGiveTheDefault)
{
    TProjectDbOptions options;
    options.ProjectInfo = false;
    TProjectDbSchema::Create(db, options);
    auto conn = Connect(db);
    TDBBaseData data(conn.get(), dir.path());
    // Without the table a write is dropped without an exception, and the read after it gives the
    // caller's default.
    data.WriteString(QStringLiteral("General"), QStringLiteral("Units"), QStringLiteral("Metres"));
    EXPECT_EQ(data.ReadString(QStringLiteral("General"), QStringLiteral("Units"), QStringLiteral("d")), "d");
    EXPECT_FALSE(data.HasProjectInfo());
}

INSTANTIATE_TEST_SUITE_P(AccessPaths, ProjectInfoTest, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Odbc" : "Native"); });

TEST(TableExists, MissingAndUnopenableDatabases)
{
    TestHome home;
    QTemporaryDir dir;
    TDBBaseData none(dir.path());
    EXPECT_EQ(none.Conn, nullptr);
    // With no connection the version query answers -1, whereas reading a value throws; callers
    // must be ready for both.
    EXPECT_EQ(none.DBVersion(), -1);
    try {
        none.ReadString(QStringLiteral("General"), QStringLiteral("Version"), QString());
        ADD_FAILURE() << "no exception";
    } catch (const EDatabaseMissing &e) {
        // Compared exactly, including the space at the end.
        EXPECT_EQ(e.Message(), "No Database found to open ");
    }

    // A source that is not kept in the folder may name a file that is gone.
    QDir().mkpath(dir.filePath(QStringLiteral("System")));
    TUSIniFile ini(dir.filePath(QStringLiteral("System/Menus.Ini")));
    ini.WriteString(QStringLiteral("GENERAL"), QStringLiteral("DATA_SOURCE_FIXED"), QStringLiteral("0"));
    ini.WriteString(QStringLiteral("CONNPARAMS"), QStringLiteral("DriverId"), QStringLiteral("SQLite"));
    ini.WriteString(QStringLiteral("CONNPARAMS"), QStringLiteral("Database"),
                    dir.filePath(QStringLiteral("Gone.sqlite")));
    // Writes the values to disk while ini is still alive; the constructor below reads the INI
    // separately.
    ini.UpdateFile();
    TDBBaseData broken(dir.path());
    // Construction succeeds although the database file is gone. The error comes at the first
    // access, here TableExists(), and names the file.
    ASSERT_NE(broken.Conn, nullptr);
    try {
        broken.TableExists(QStringLiteral("Location"));
        ADD_FAILURE() << "no exception";
    } catch (const EDatabaseOpenError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Gone.sqlite"))) << e.what();
    }
}

TEST(Report, ListsVersionsAndMasksThePassword)
{
    TestHome home;
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Wells.sqlite"));
    TProjectDbSchema::Create(db);
    QDir().mkpath(dir.filePath(QStringLiteral("System")));
    TUSIniFile ini(dir.filePath(QStringLiteral("System/WellsMenus.Ini")));
    ini.WriteString(QStringLiteral("CONNPARAMS"), QStringLiteral("DriverId"), QStringLiteral("SQLite"));
    ini.WriteString(QStringLiteral("CONNPARAMS"), QStringLiteral("Database"), db);
    ini.WriteString(QStringLiteral("CONNPARAMS"), QStringLiteral("Password"), QStringLiteral("s3cret"));
    ini.UpdateFile();
    TDBBaseData data(dir.path() + u'/');
    const QString report = data.Report();
    // Report lines are separated by a bare CR. Only the beginning is compared, because the masked
    // password line follows the database.
    EXPECT_TRUE(report.startsWith(QStringLiteral("Folder: ") + dir.path() +
                                  QStringLiteral("\rDatabase: 17\rDictionary: 31\rGantrelia: Gantrelia17\rConnection "
                                                 "Params:\rDriverId=SQLite\rDatabase=") +
                                  db))
        << report.toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("s3cret")));
    // The key stays in the report so a reader can see that a password is set; only its value is
    // hidden.
    EXPECT_TRUE(report.contains(QStringLiteral("Password=")));

    // A folder that does not exist still gives a report, just without the connection section.
    TDBBaseData none(QDir::tempPath() + QStringLiteral("/no-such-project-folder"));
    EXPECT_FALSE(none.Report().contains(QStringLiteral("Connection Params")));
}

// ---------------------------------------------------------------------------
// Database kinds
// ---------------------------------------------------------------------------
TEST(DatabaseKinds, DisplayNamesAndDriverIdsTranslateExactly)
{
    // Each pair is checked in both directions, so display names and ids must stay one to one.
    const std::pair<const char *, const char *> kinds[] = {{"SQLite", "SQLite"},   {"Microsoft SQL Server", "MSSQL"},
                                                           {"MS Access", "MSAcc"}, {"IBM DB2 Server", "DB2"},
                                                           {"Oracle", "Ora"},      {"InterBase", "IBLite"},
                                                           {"PostgreSQL", "PG"},   {"Teradata", "TData"},
                                                           {"Other", "ODBC"}};
    for (const auto &[display, id] : kinds) {
        EXPECT_EQ(TDBBaseData::Driver(QLatin1String(display)), QLatin1String(id));
        EXPECT_EQ(TDBBaseData::RDBMS(QLatin1String(id)), QLatin1String(display));
    }
    // Returns the exception's message, or an empty string when nothing was thrown, so a call that
    // wrongly succeeds fails the comparison.
    const auto messageOf = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const Exception &e) {
            return e.Message();
        }
        return QString();
    };
    // Both translations are case-sensitive: "SQLite" is known, "sqlite" is not.
    EXPECT_EQ(messageOf([] { TDBBaseData::Driver(QStringLiteral("sqlite")); }), "Unknown RDBMS");
    EXPECT_EQ(messageOf([] { TDBBaseData::RDBMS(QStringLiteral("mssql")); }), "Unknown Driver Id");

    // The entry already in the list must disappear, which shows that the list is replaced and not
    // appended to. Only three of the nine kinds are offered.
    QStringList list{QStringLiteral("old")};
    TDBBaseData::GetRDBMS(list);
    EXPECT_EQ(list, QStringList({QStringLiteral("SQLite"), QStringLiteral("MS Access"),
                                 QStringLiteral("Microsoft SQL Server")}));
}

}  // namespace
