// The AGS dictionary module: opening an edition on a private copy, the
// lookups by group and heading, and the rules of its additions.

#include "ags/AgsDm.h"
#include "ags/AgsTestFiles.h"
#include "ags/ImportAGSReader.h"
#include "shell/ErrorUnit.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A dictionary of a few groups: enough for every lookup.
TAgsDictionaryContent SmallAgs4Dictionary()
{
    // The tests below count on these numbers: two groups of three headings, with LOCA_ID standing
    // in both, two units and four abbreviations before anything is added.
    TAgsDictionaryContent content;
    content.Version = 4;
    content.Units = {{S("m"), S("metres")}, {S("mm"), S("millimetres")}};
    content.Types = {{S("X"), S("Text")}, {S("2DP"), S("Value; 2 decimal places")}, {S("PA"), S("Pick list")}};
    content.Groups = {
        {S("LOCA"),
         S("Location Details"),
         S("PROJ"),
         {{S("LOCA_ID"), S("KEY+REQUIRED"), S("ID"), {}, S("Location identifier"), S("327-16A")},
          {S("LOCA_TYPE"), S("OTHER"), S("PA"), {}, S("Type of activity"), S("CP")},
          {S("LOCA_FDEP"), S("OTHER"), S("2DP"), S("m"), S("Final depth"), S("25.00")}}},
        {S("GEOL"),
         S("Field Geological Descriptions"),
         S("LOCA"),
         {{S("LOCA_ID"), S("KEY+REQUIRED"), S("ID"), {}, S("Location identifier"), S("327-16A")},
          {S("GEOL_TOP"), S("KEY+REQUIRED"), S("2DP"), S("m"), S("Depth to the top of stratum"), S("1.20")},
          {S("GEOL_DESC"), S("OTHER"), S("X"), {}, S("General description of stratum"), S("Stiff grey CLAY")}}},
    };
    // Stored in the order TP, CP, RC, so a pick list that comes out as CP, RC, TP has really been
    // sorted by code.
    content.Abbreviations = {{S("LOCA_TYPE"), S("TP"), S("Trial pit")},
                             {S("LOCA_TYPE"), S("CP"), S("Cable percussion")},
                             {S("LOCA_TYPE"), S("RC"), S("Rotary core")},
                             {S("SAMP_TYPE"), S("B"), S("Bulk disturbed sample")}};
    return content;
}

class AgsDmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys.isValid());
        installed = WriteTestDictionary(sys.path(), 4, SmallAgs4Dictionary());
        // Failures that SetVersion reports instead of throwing are counted by this object and
        // written to the log, which the tests read back.
        TErrorObj &reporter = SetErrorObj(std::make_unique<TErrorObj>(QString(), logPath()));
        reporter.SetMode(elmFile);
    }
    void TearDown() override { FreeErrorObj(); }

    QString logPath() const { return QDir(sys.path()).filePath(S("ImportError.log")); }
    // Closes the error file first, so that what was reported is on disk before the log is read
    // back.
    QString logText()
    {
        ErrorObj().CloseErrFile();
        return QString::fromUtf8(ReadTestFile(logPath()));
    }
    QString sysFolder() const { return sys.path() + u'/'; }

    // One number from the module's open dictionary.
    static qint64 Count(TdmAGS &dm, const QString &table, const QString &where = QString())
    {
        // Runs on the module's own connection, so it counts the rows of the private copy,
        // additions included; the installed file would not show them. A where text brings its own
        // WHERE keyword.
        TDbQuery q(dm.Connection());
        q.SetSQL(S("SELECT COUNT(*) AS N FROM {id ") + table + u'}' + (where.isEmpty() ? QString() : u' ' + where));
        q.Open();
        return q.Field(S("N")).AsInteger();
    }

    static QStringList Column(TDbQuery &query, const char *column)
    {
        // First rewinds, so the result does not depend on where the query stood. Afterwards the
        // query stands at its end, and a caller needing a row must locate it again.
        QStringList values;
        for (query.First(); !query.Eof(); query.Next())
            values << query.Field(S(column)).AsString();
        return values;
    }

    QTemporaryDir sys;
    QString installed;
};

// ---------------------------------------------------------------------------
// Opening an edition

struct VersionCase {
    const char *name;
    int version;
    const char *fileContent;  // nullptr: the small dictionary of the edition; "-": no file
    int expectedVersion;
    bool connected;
};

// Failure messages name the case.
void PrintTo(const VersionCase &c, std::ostream *os)
{
    *os << c.name;
}

class AgsDmVersionTest : public AgsDmTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(AgsDmVersionTest, OpensOrReportsOnce)
{
    const VersionCase &c = GetParam();
    // The fixture has already installed an AGS 4 dictionary. Left in place, it would be found by
    // the Missing case, which also asks for edition 4.
    QFile::remove(installed);
    const QString file = QDir(sys.path()).filePath(AgsDictionaryFileName(c.version));
    // Three states share one pointer: nullptr writes a good dictionary, "-" leaves the file
    // absent, and other text, the empty one included, becomes the file's content. So "" makes a
    // file of zero bytes, which is not the same as no file.
    if (!c.fileContent) {
        WriteTestDictionary(sys.path(), c.version, SmallAgs4Dictionary());
    } else if (QByteArray(c.fileContent) != "-") {
        ASSERT_TRUE(WriteTestFile(file, QByteArray(c.fileContent)));
    }

    TdmAGS dm;
    EXPECT_EQ(dm.AgsVersion, 3);
    // A missing or damaged dictionary must not escape as an exception here; it is reported once,
    // and AgsVersion and Connected tell the caller that nothing is open.
    EXPECT_NO_THROW(dm.SetVersion(c.version, sysFolder()));
    EXPECT_EQ(dm.AgsVersion, c.expectedVersion);
    EXPECT_EQ(dm.Connected(), c.connected);
    const QString log = logText();
    if (c.connected) {
        EXPECT_EQ(ErrorObj().ErrorCount, 0);
        EXPECT_EQ(Count(dm, S("GRP")), 2);
        // The connection works on a copy, never on the installed file.
        EXPECT_NE(QFileInfo(dm.DatabaseFile()).absoluteFilePath(), QFileInfo(file).absoluteFilePath());
        EXPECT_EQ(QFileInfo(dm.DatabaseFile()).fileName(), AgsDictionaryFileName(c.version));
    } else {
        EXPECT_EQ(ErrorObj().ErrorCount, 1);
        EXPECT_EQ(log.count(S("AGS Version")), 1) << log.toStdString();
        EXPECT_TRUE(log.contains(AgsDictionaryFileName(c.version))) << log.toStdString();
        // The next user of a query meets the failure as an exception.
        EXPECT_THROW(TdmAGS::EnsureOpen(*dm.qTable), std::exception);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Editions, AgsDmVersionTest,
    ::testing::Values(VersionCase{"Ags3", 3, nullptr, 3, true}, VersionCase{"Ags4", 4, nullptr, 4, true},
                      VersionCase{"Missing", 4, "-", -1, false},
                      VersionCase{"NotADatabase", 3, "\"**PROJ\"\r\nthis is no database at all\r\n", -1, false},
                      // An empty file is an empty database: no dictionary tables.
                      VersionCase{"EmptyFile", 4, "", -1, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AgsDmTest, OtherEditionIsRefusedWithItsNumber)
{
    TdmAGS dm;
    // Opened first so that the refusal is met with a live connection, which it must close.
    dm.SetVersion(4, sysFolder());
    ASSERT_TRUE(dm.Connected());
    try {
        dm.SetVersion(5, sysFolder());
        FAIL() << "edition 5 accepted";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), S("Invalid AGS version requested. (5)"));
    }
    // Unlike a dictionary that fails to open, which leaves -1, a refused edition keeps its number
    // here. The exception is the whole report: nothing is counted in the error object.
    EXPECT_EQ(dm.AgsVersion, 5);
    EXPECT_FALSE(dm.Connected());
    EXPECT_EQ(ErrorObj().ErrorCount, 0);
}

TEST_F(AgsDmTest, ChangingTheEditionClosesEveryQuery)
{
    WriteTestDictionary(sys.path(), 3, SmallAgs4Dictionary());
    TdmAGS dm;
    dm.SetVersion(4, sysFolder());
    // This call and the next open the four queries checked below: SetFieldTable uses qTable and
    // qField, IsFieldPickList uses qAbbrHdng and qAbbr. A query left active after the change would
    // go on serving rows of edition 4.
    dm.SetFieldTable(S("GEOL"));
    ASSERT_TRUE(dm.IsFieldPickList(S("LOCA_TYPE")));
    dm.SetVersion(3, sysFolder());
    for (TDbQuery *q : {dm.qTable.get(), dm.qField.get(), dm.qAbbr.get(), dm.qAbbrHdng.get()})
        EXPECT_FALSE(q->Active());
}

// ---------------------------------------------------------------------------
// The private copy: what a file adds belongs to its import alone

TEST_F(AgsDmTest, AdditionsNeverReachTheInstalledDictionary)
{
    const QByteArray before = ReadTestFile(installed);
    QString copyFolder;
    {
        TdmAGS dm;
        dm.SetVersion(4, sysFolder());
        copyFolder = QFileInfo(dm.DatabaseFile()).absolutePath();
        const qint64 group = dm.AddGroup(S("MYGP"), S("My group"), S("LOCA"));
        dm.AddHeading(group, {{S("DICT_HDNG"), S("MYGP_VAL")}, {S("DICT_STAT"), S("OTHER")}});
        dm.InsertAbbr(S("MYGP_TYPE"), S("A"), S("Type A"));
        dm.InsertUnit(S("kPa"), S("kilopascals"));
        dm.InsertType(S("3DP"), S("Value; 3 decimal places"));
        EXPECT_EQ(Count(dm, S("GRP")), 3);

        // The next file starts again from the installed dictionary.
        dm.SetVersion(4, sysFolder());
        // Same edition and same folder, yet the additions are gone: SetVersion must make a new
        // copy even when the number does not change. The group count falls from 3 back to 2.
        EXPECT_EQ(Count(dm, S("GRP")), 2);
        EXPECT_EQ(Count(dm, S("ABBR"), S("WHERE ABBR_HDNG = 'MYGP_TYPE'")), 0);
        EXPECT_EQ(Count(dm, S("UNIT")), 2);
        dm.InsertUnit(S("kPa"), S("kilopascals"));
    }
    EXPECT_EQ(ReadTestFile(installed), before);
    // The copy went with the module.
    EXPECT_FALSE(QFileInfo::exists(copyFolder));
}

TEST_F(AgsDmTest, ImportOfAFileWithItsOwnDictionaryLeavesTheInstalledFileAlone)
{
    const QByteArray before = ReadTestFile(installed);
    // The file defines the unit kPa, a new group MYGP with a heading that uses it, and one more
    // heading, GEOL_XTRA, for a group the installed dictionary already has. So both ways of
    // extending a dictionary are met in one import.
    const QString ags = WriteAgsText(
        sys.path(), S("own.ags"),
        AgsText({R"("GROUP","PROJ")",
                 R"("HEADING","PROJ_ID")",
                 R"("UNIT","")",
                 R"("TYPE","ID")",
                 R"("DATA","P1")",
                 "",
                 R"("GROUP","UNIT")",
                 R"("HEADING","UNIT_UNIT","UNIT_DESC")",
                 R"("UNIT","","")",
                 R"("TYPE","X","X")",
                 R"("DATA","kPa","kilopascals")",
                 "",
                 R"("GROUP","DICT")",
                 R"("HEADING","DICT_TYPE","DICT_GRP","DICT_HDNG","DICT_STAT","DICT_DTYP","DICT_DESC","DICT_UNIT")",
                 R"("UNIT","","","","","","","")",
                 R"("TYPE","PA","X","X","PA","PT","X","PU")",
                 R"("DATA","GROUP","MYGP","","","","My group","")",
                 R"("DATA","HEADING","MYGP","MYGP_PRES","OTHER","2DP","Pressure","kPa")",
                 R"("DATA","HEADING","GEOL","GEOL_XTRA","OTHER","X","Extra","")",
                 "",
                 R"("GROUP","MYGP")",
                 R"("HEADING","LOCA_ID","MYGP_PRES")",
                 R"("UNIT","","kPa")",
                 R"("TYPE","ID","2DP")",
                 R"("DATA","BH1","12.50")"}));
    {
        TdmAGS dm;
        // OpenAgsFile takes no module, so the current one must be set before the call; the file's
        // definitions then land in dm, where they are looked up below.
        SetDmAGS(&dm);
        std::unique_ptr<TAGSReader> reader = OpenAgsFile(ags, sysFolder());
        ASSERT_TRUE(reader);
        reader->GetAvailableBlocks();
        EXPECT_TRUE(reader->AvailableBlocks.contains(S("MYGP")));
        bool found = false;
        dm.SetFieldTable(S("MYGP"), found);
        ASSERT_TRUE(found);
        ASSERT_TRUE(dm.qField->Locate(S("DICT_HDNG"), S("MYGP_PRES")));
        EXPECT_EQ(dm.qField->Field(S("RevMarker")).AsString(), S("New"));
        EXPECT_FALSE(dm.qField->Field(S("UNITID")).IsNull());  // the unit the file itself defined
        dm.SetFieldTable(S("GEOL"));
        EXPECT_TRUE(dm.qField->Locate(S("DICT_HDNG"), S("GEOL_XTRA")));
        // Cleared while dm still exists, so that no later caller gets a pointer to a module that
        // has left its block.
        SetDmAGS(nullptr);
    }
    EXPECT_EQ(ReadTestFile(installed), before);
}

TEST_F(AgsDmTest, ReadOnlyInstalledDictionaryStillTakesAdditions)
{
    // Takes away the right to write. A plain copy would inherit these permissions and refuse the
    // insert below, so the module has to end up with a writable copy.
    ASSERT_TRUE(QFile::setPermissions(installed, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    TdmAGS dm;
    dm.SetVersion(4, sysFolder());
    ASSERT_EQ(dm.AgsVersion, 4);
    EXPECT_NO_THROW(dm.InsertUnit(S("kPa"), S("kilopascals")));
    EXPECT_EQ(Count(dm, S("UNIT")), 3);
}

TEST_F(AgsDmTest, DestroyedModuleIsNoLongerTheCurrentOne)
{
    // Held by pointer so that the test can choose the moment of destruction. The destructor must
    // clear the current module, or dmAGS would hand out a dangling pointer.
    auto dm = std::make_unique<TdmAGS>();
    SetDmAGS(dm.get());
    EXPECT_EQ(dmAGS(), dm.get());
    dm.reset();
    EXPECT_EQ(dmAGS(), nullptr);
}

// ---------------------------------------------------------------------------
// Additions: what counts as already known

enum class AddKind { Abbr, Unit, Type };

struct AddCase {
    const char *name;
    AddKind kind;
    const char *a, *b, *c;  // heading, code, description / unit or type, description
    // Rows gained over both rounds: 1 for a new entry, since the second call must find the first
    // one's row, and 0 for a known one.
    int added;
};

// Failure messages name the case.
void PrintTo(const AddCase &c, std::ostream *os)
{
    *os << c.name;
}

class AgsDmAddTest : public AgsDmTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AgsDmAddTest, AddsOnlyWhatIsNew)
{
    const AddCase &c = GetParam();
    TdmAGS dm;
    dm.SetVersion(4, sysFolder());
    const QString table = c.kind == AddKind::Abbr ? S("ABBR") : c.kind == AddKind::Unit ? S("UNIT") : S("DTYP");
    const qint64 before = Count(dm, table);
    // Twice in a row: the second call always finds the first one's row.
    for (int round = 0; round < 2; ++round) {
        switch (c.kind) {
        case AddKind::Abbr:
            dm.InsertAbbr(S(c.a), S(c.b), S(c.c));
            break;
        case AddKind::Unit:
            dm.InsertUnit(S(c.a), S(c.b));
            break;
        case AddKind::Type:
            dm.InsertType(S(c.a), S(c.b));
            break;
        }
    }
    EXPECT_EQ(Count(dm, table) - before, c.added);
    if (c.added && c.kind != AddKind::Type) {  // the data types carry no mark
        EXPECT_EQ(Count(dm, table, S("WHERE Temp = 1")), c.added);
    }
}

// An abbreviation is known by heading and code together: LOCA_TYPE with TP exists and adds nothing
// even with another description, while SAMP_TYPE with TP is new. Letter case does not count, so MM
// meets the installed mm and pa meets PA. The dictionary builder, by contrast, keeps Mg/m3 and
// mg/m3 apart.
INSTANTIATE_TEST_SUITE_P(
    Rules, AgsDmAddTest,
    ::testing::Values(AddCase{"KnownAbbreviation", AddKind::Abbr, "LOCA_TYPE", "TP", "Trial pit", 0},
                      AddCase{"KnownAbbreviationOtherDescription", AddKind::Abbr, "LOCA_TYPE", "TP", "Pit", 0},
                      AddCase{"AbbreviationCodeInSmallLetters", AddKind::Abbr, "LOCA_TYPE", "tp", "Trial pit", 0},
                      AddCase{"AbbreviationHeadingInSmallLetters", AddKind::Abbr, "loca_type", "RC", "Rotary", 0},
                      AddCase{"NewCodeOfKnownHeading", AddKind::Abbr, "LOCA_TYPE", "WS", "Window sample", 1},
                      AddCase{"KnownCodeOfOtherHeading", AddKind::Abbr, "SAMP_TYPE", "TP", "Tube", 1},
                      AddCase{"KnownUnit", AddKind::Unit, "m", "metres", nullptr, 0},
                      AddCase{"UnitInOtherLetterCase", AddKind::Unit, "MM", "millimetres", nullptr, 0},
                      AddCase{"NewUnit", AddKind::Unit, "kPa", "kilopascals", nullptr, 1},
                      AddCase{"KnownType", AddKind::Type, "2DP", "Two places", nullptr, 0},
                      AddCase{"TypeInOtherLetterCase", AddKind::Type, "pa", "Pick list", nullptr, 0},
                      AddCase{"NewType", AddKind::Type, "DT", "Date time", nullptr, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AgsDmTest, NewUnitIsFoundByTheNextLookup)
{
    TdmAGS dm;
    dm.SetVersion(4, sysFolder());
    // Opened before the insert, so the query is already active when the new row arrives. The
    // second EnsureOpen must not leave the caller with the old list, or Locate would miss kPa.
    TdmAGS::EnsureOpen(*dm.qUnit);
    dm.InsertUnit(S("kPa"), S("kilopascals"));
    TdmAGS::EnsureOpen(*dm.qUnit);
    ASSERT_TRUE(dm.qUnit->Locate(S("UNIT_UNIT"), S("kPa")));
    EXPECT_EQ(dm.qUnit->Field(S("UNIT_DESC")).AsString(), S("kilopascals"));
}

TEST_F(AgsDmTest, InsertedFieldsAndTablesCarryTheEdition)
{
    WriteTestDictionary(sys.path(), 3, SmallAgs4Dictionary());
    TdmAGS dm;
    dm.SetVersion(3, sysFolder());
    dm.InsertTable(S("MYGP"), S("My group"));
    // The empty variants must reach the table as NULL: the count below asks for UNITID IS NULL, so
    // a 0 or an empty text in its place would not match.
    dm.InsertField(S("MYGP_VAL"), S("*"), S("A value"), S("1.5"), 1, QVariant(), QVariant());
    EXPECT_EQ(Count(dm, S("GRP"), S("WHERE DICT_GRP = 'MYGP' AND SchemaVers = 3 AND Temp = 1")), 1);
    EXPECT_EQ(Count(dm, S("HDNG"),
                    S("WHERE DICT_HDNG = 'MYGP_VAL' AND SchemaVers = 3 AND RevMarker = 'New' AND UNITID IS NULL")),
              1);
}

// ---------------------------------------------------------------------------
// Lookups

TEST_F(AgsDmTest, PickListOpensTheCodesInCodeOrder)
{
    TdmAGS dm;
    dm.SetVersion(4, sysFolder());
    // More than a question: a true answer leaves qAbbr open on the codes of that heading, which
    // the next lines read.
    ASSERT_TRUE(dm.IsFieldPickList(S("LOCA_TYPE")));
    ASSERT_TRUE(dm.qAbbr->Active());
    EXPECT_EQ(Column(*dm.qAbbr, "ABBR_CODE"), (QStringList{S("CP"), S("RC"), S("TP")}));
    EXPECT_EQ(Column(*dm.qAbbr, "ABBR_DESC"), (QStringList{S("Cable percussion"), S("Rotary core"), S("Trial pit")}));

    // A heading spelt in other letters still lists its codes.
    ASSERT_TRUE(dm.IsFieldPickList(S("loca_type")));
    EXPECT_EQ(dm.qAbbr->RecordCount(), 3);

    // A heading without codes closes qAbbr, so the codes of LOCA_TYPE cannot be taken for those of
    // GEOL_DESC.
    EXPECT_FALSE(dm.IsFieldPickList(S("GEOL_DESC")));
    EXPECT_FALSE(dm.qAbbr->Active());
}

TEST_F(AgsDmTest, PickListSeesAdditionsOnceItsHeadingListIsReadAgain)
{
    TdmAGS dm;
    dm.SetVersion(4, sysFolder());
    // This first question reads the list of headings that have codes at a time when GEOL_LEG is
    // not in it. The code added next is seen once that list is closed and read again.
    EXPECT_FALSE(dm.IsFieldPickList(S("GEOL_LEG")));
    dm.InsertAbbr(S("GEOL_LEG"), S("101"), S("Topsoil"));
    dm.qAbbrHdng->Close();  // as every listing of a file's groups does
    ASSERT_TRUE(dm.IsFieldPickList(S("GEOL_LEG")));
    EXPECT_EQ(Column(*dm.qAbbr, "ABBR_CODE"), QStringList{S("101")});
}

TEST_F(AgsDmTest, FieldTableByNameIdOrWithSuccess)
{
    TdmAGS dm;
    dm.SetVersion(4, sysFolder());
    dm.SetFieldTable(S("geol"));
    // The order is that of the dictionary, not of the alphabet, which would put GEOL_DESC first.
    EXPECT_EQ(Column(*dm.qField, "DICT_HDNG"), (QStringList{S("LOCA_ID"), S("GEOL_TOP"), S("GEOL_DESC")}));

    // Starts as true, so the miss must actually write false. A miss also leaves qField where it
    // was, with the three headings of GEOL.
    bool found = true;
    dm.SetFieldTable(S("NONE"), found);
    EXPECT_FALSE(found);
    EXPECT_EQ(dm.qField->RecordCount(), 3);  // left on GEOL

    try {
        dm.SetFieldTable(S("NONE"));
        FAIL() << "a missing group was found";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), S("The group \"NONE\" was not found"));
    }

    dm.SetFieldTable(S("LOCA"), found);
    EXPECT_TRUE(found);
    ASSERT_TRUE(dm.qField->Locate(S("DICT_HDNG"), S("LOCA_FDEP")));
    EXPECT_EQ(dm.qField->Field(S("DICT_DESC")).AsString(), S("Final depth"));
    const qint64 locaId = dm.qTable->Field(S("GRPID")).AsInteger();

    // The cast selects the form that takes an ID. An ID without a group is no error: 9999 gives an
    // empty list, where an unknown name throws or clears found.
    dm.SetFieldTable(int(locaId));
    EXPECT_EQ(dm.qField->RecordCount(), 3);
    dm.SetFieldTable(9999);
    EXPECT_TRUE(dm.qField->IsEmpty());
}

TEST_F(AgsDmTest, HeadingUnitAndTypeLeadToTheirRows)
{
    TdmAGS dm;
    dm.SetVersion(4, sysFolder());
    dm.SetFieldTable(S("GEOL"));
    ASSERT_TRUE(dm.qField->Locate(S("DICT_HDNG"), S("GEOL_TOP")));
    // The heading row holds keys, not texts. They are handed to Locate unchanged; the texts m and
    // 2DP live in qUnit and qType, which must be open before they are searched.
    const QVariant unitId = dm.qField->Field(S("UNITID")).Value();
    const QVariant typeId = dm.qField->Field(S("DTYPID")).Value();
    TdmAGS::EnsureOpen(*dm.qUnit);
    ASSERT_TRUE(dm.qUnit->Locate(S("UNITID"), unitId));
    EXPECT_EQ(dm.qUnit->Field(S("UNIT_UNIT")).AsString(), S("m"));
    TdmAGS::EnsureOpen(*dm.qType);
    ASSERT_TRUE(dm.qType->Locate(S("DTYPID"), typeId));
    EXPECT_EQ(dm.qType->Field(S("TYPE_TYPE")).AsString(), S("2DP"));
}

// ---------------------------------------------------------------------------
// The file's own groups and headings

TEST_F(AgsDmTest, AddedGroupAndHeadingAreMarkedAsNew)
{
    TdmAGS dm;
    dm.SetVersion(4, sysFolder());
    TdmAGS::EnsureOpen(*dm.qUnit);
    ASSERT_TRUE(dm.qUnit->Locate(S("UNIT_UNIT"), S("mm")));
    const QVariant mm = dm.qUnit->Field(S("UNITID")).Value();

    // A null parent is stored as NULL, as the count with DICT_PGRP IS NULL shows. The call also
    // leaves qTable open on the new row, so its fields can be read at once.
    const qint64 id = dm.AddGroup(S("MYGP"), S("My group"), QString());
    ASSERT_TRUE(dm.qTable->Active());
    EXPECT_EQ(dm.qTable->Field(S("GRPID")).AsInteger(), id);
    EXPECT_EQ(dm.qTable->Field(S("DICT_GRP")).AsString(), S("MYGP"));
    EXPECT_EQ(dm.qTable->Field(S("RevMarker")).AsString(), S("New"));
    EXPECT_TRUE(dm.qTable->Field(S("Temp")).AsBoolean());
    EXPECT_TRUE(dm.qTable->Field(S("DICT_DESC")).AsString() == S("My group"));
    EXPECT_EQ(Count(dm, S("GRP"), S("WHERE DICT_GRP = 'MYGP' AND DICT_PGRP IS NULL")), 1);

    // The file cannot choose the marks or the group; unknown names are passed over.
    dm.AddHeading(id, {{S("DICT_HDNG"), S("MYGP_SIZE")},
                       {S("DICT_STAT"), S("OTHER")},
                       {S("DICT_DESC"), S("Grain size")},
                       {S("DICT_EXMP"), S("2.5")},
                       {S("UNITID"), mm},
                       {S("DTYPID"), QVariant()},
                       {S("Temp"), false},
                       {S("GRPID"), 1},
                       {S("DICT_REM"), S("not a column")}});
    dm.SetFieldTable(int(id));
    ASSERT_TRUE(dm.qField->Active());
    ASSERT_EQ(dm.qField->RecordCount(), 1);
    // The list passed GRPID 1 and Temp false, yet the row holds the ID given as argument and Temp
    // true. If a file's values could override these, its heading could land in another group or
    // pass for an installed one.
    EXPECT_EQ(dm.qField->Field(S("GRPID")).AsInteger(), id);
    EXPECT_EQ(dm.qField->Field(S("DICT_HDNG")).AsString(), S("MYGP_SIZE"));
    EXPECT_EQ(dm.qField->Field(S("DICT_EXMP")).AsString(), S("2.5"));
    EXPECT_EQ(dm.qField->Field(S("UNITID")).Value(), mm);
    EXPECT_TRUE(dm.qField->Field(S("DTYPID")).IsNull());
    EXPECT_TRUE(dm.qField->Field(S("Temp")).AsBoolean());
    EXPECT_EQ(dm.qField->Field(S("RevMarker")).AsString(), S("New"));

    // The new group is found by name like any other.
    bool found = false;
    dm.SetFieldTable(S("mygp"), found);
    EXPECT_TRUE(found);
}

}  // namespace
