/*
 * Checks how groups of an AGS 4 text file are turned into borehole data, from the proposed field
 * maps through the cell conversions to the finished data lists. An import test writes a small AGS
 * file, opens it in a TImportControl, imports the LOCA group first to create the boreholes, then
 * runs one TImportTable for each further group. Those tables match rows to boreholes by location
 * id, so the LOCA import has to come before them. The control, the dictionary, the error reporter
 * and the cancel flag are shared by the tables of a run, and the fixture sets them up and clears
 * them around each test. Tests of maps, dates, code lists and text cutting mostly work on bare
 * objects without a file.
 */
#include "ags/AGSImportTableUnit.h"

#include "ags/AgsDm.h"
#include "ags/ImportAGSReader.h"
#include "ags/ImportTemplate.h"
#include "ags/AgsTestFiles.h"
#include "data/BoreholeUnits.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "shell/ErrorUnit.h"
#include "shell/ZardozFrm.h"
#include "support/TestHome.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

// ---------------------------------------------------------------------------
// Fixture: a dictionary in a program-data folder of its own, the import's
// reporter logging to a file, and one import run over an AGS text.
// ---------------------------------------------------------------------------

TAgsDictionaryContent SmallDictionary()
{
    TAgsDictionaryContent content;
    // The same number has to be passed to WriteTestDictionary and to SetVersion, or the tests
    // would look for a dictionary that was not written.
    content.Version = 4;
    // The lists are short on purpose. LOCA_NATE, for example, has no entry here, and the edit-text
    // test relies on that to see the heading itself used as caption.
    content.Groups = {
        {QStringLiteral("LOCA"),
         QStringLiteral("Location Details"),
         QString(),
         {{QStringLiteral("LOCA_ID"), QStringLiteral("KEY"), QStringLiteral("ID"), QString(),
           QStringLiteral("Location identifier"), QStringLiteral("BH1")},
          {QStringLiteral("LOCA_TYPE"), QString(), QStringLiteral("PA"), QString(), QStringLiteral("Type of activity"),
           QStringLiteral("CP")},
          // Its description is cut for an edit-text caption.
          {QStringLiteral("LOCA_REM"), QString(), QStringLiteral("X"), QString(),
           QStringLiteral("Remarks on the hole and its log entries"), QString()}}},
        {QStringLiteral("GEOL"),
         QStringLiteral("Field Geological Descriptions"),
         QString(),
         {{QStringLiteral("LOCA_ID"), QStringLiteral("KEY"), QStringLiteral("ID"), QString(),
           QStringLiteral("Location identifier"), QString()},
          {QStringLiteral("GEOL_LEG"), QString(), QStringLiteral("PA"), QString(), QStringLiteral("Legend code"),
           QString()}}},
        // Groups the tests import, known as the standard knows them.
        {QStringLiteral("ISPT"),
         QStringLiteral("Standard Penetration Test Results"),
         QString(),
         {{QStringLiteral("LOCA_ID"), QStringLiteral("KEY"), QStringLiteral("ID"), QString(),
           QStringLiteral("Location identifier"), QString()}}},
        {QStringLiteral("SAMP"),
         QStringLiteral("Sample Information"),
         QString(),
         {{QStringLiteral("LOCA_ID"), QStringLiteral("KEY"), QStringLiteral("ID"), QString(),
           QStringLiteral("Location identifier"), QString()}}},
    };
    content.Units = {{QStringLiteral("m"), QStringLiteral("metre")}};
    content.Types = {{QStringLiteral("ID"), QStringLiteral("Unique identifier")},
                     {QStringLiteral("PA"), QStringLiteral("Pick list")},
                     {QStringLiteral("X"), QStringLiteral("Text")},
                     {QStringLiteral("2DP"), QStringLiteral("Two decimal places")}};
    // Codes left out matter as much as those listed: SA has no entry under GEOL_LEG, so the lookup
    // tests can see an unlisted code pass through unchanged. The LOCA_TYPE entry shares the list
    // with the GEOL_LEG ones and must not turn up in a lookup for GEOL_LEG.
    content.Abbreviations = {{QStringLiteral("GEOL_LEG"), QStringLiteral("CL"), QStringLiteral("Clay")},
                             {QStringLiteral("GEOL_LEG"), QStringLiteral("TS"), QStringLiteral("Topsoil")},
                             {QStringLiteral("LOCA_TYPE"), QStringLiteral("CP"), QStringLiteral("Cable percussion")}};
    return content;
}

// One AGS 4 group as text: heading, unit and type rows, then the data rows.
QString Group(const QString &name, const QStringList &headings, const QList<QStringList> &rows,
              const QStringList &units = {})
{
    // Builds one row, such as "DATA","BH1","CP". Quotes inside a cell are not doubled, so the test
    // data must not contain them.
    auto line = [](const QString &tag, const QStringList &cells) {
        QStringList quoted{u'"' + tag + u'"'};
        for (const QString &cell : cells)
            quoted << u'"' + cell + u'"';
        return quoted.join(u',');
    };
    // Missing units are filled up with blanks so that the UNIT row has as many cells as the
    // HEADING row. With three headings and no units given, three empty cells are added.
    QStringList unitRow = units;
    while (unitRow.size() < headings.size())
        unitRow << QString();
    // Types go by position alone: the first column is ID and the rest are X, whatever the
    // dictionary says of the heading. A test therefore cannot rely on the TYPE row to mark a date
    // or a number.
    QStringList typeRow;
    for (int i = 0; i < headings.size(); ++i)
        typeRow << (i == 0 ? QStringLiteral("ID") : QStringLiteral("X"));
    QStringList lines{line(QStringLiteral("GROUP"), {name}), line(QStringLiteral("HEADING"), headings),
                      line(QStringLiteral("UNIT"), unitRow), line(QStringLiteral("TYPE"), typeRow)};
    for (const QStringList &row : rows)
        lines << line(QStringLiteral("DATA"), row);
    // The blank line at the end separates this group from the next, which lets callers build a
    // file by adding the results of several calls together.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n");
}

QString Project()
{
    return Group(QStringLiteral("PROJ"), {QStringLiteral("PROJ_ID"), QStringLiteral("PROJ_NAME")},
                 {{QStringLiteral("P1"), QStringLiteral("Test site")}});
}

QString Locations()
{
    // BH1 has a usable value in each column, while BH2 has "n/a" as easting, a type code the
    // dictionary lacks and no remark. Tests that use this group count on exactly two boreholes, in
    // this order.
    return Group(QStringLiteral("LOCA"),
                 {QStringLiteral("LOCA_ID"), QStringLiteral("LOCA_TYPE"), QStringLiteral("LOCA_NATE"),
                  QStringLiteral("LOCA_NATN"), QStringLiteral("LOCA_GL"), QStringLiteral("LOCA_FDEP"),
                  QStringLiteral("LOCA_REM")},
                 {{QStringLiteral("BH1"), QStringLiteral("CP"), QStringLiteral("100.5"), QStringLiteral("200.25"),
                   QStringLiteral("10.5"), QStringLiteral("15"), QStringLiteral("first hole")},
                  {QStringLiteral("BH2"), QStringLiteral("RC"), QStringLiteral("n/a"), QStringLiteral("201"),
                   QStringLiteral("11"), QStringLiteral("20"), QString()}});
}

// Shared ground for the tests that need a file, a dictionary or the log. The temporary folder is
// declared first, so it is destroyed last, after the objects that work with files in it.
class AgsImportTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new reporter for each test starts with an error count of zero and a log file in the
        // test's own folder, so counts and log texts can be compared with exact numbers.
        TErrorObj &reporter = SetErrorObj(std::make_unique<TErrorObj>(QString(), logPath()));
        reporter.SetMode(elmFile);
        // The flag is global to the program and outlives a test, so a value left by an earlier one
        // would stop the imports here.
        ZardozCancelled() = false;
        sysFolder = dir.filePath(QStringLiteral("sys"));
        QDir().mkpath(sysFolder);
        // The dictionary file has to be there before a test calls SetVersion with this folder.
        // SetUp itself does not call it; tests that depend on descriptions do so before they
        // import.
        WriteTestDictionary(sysFolder, 4, SmallDictionary());
        dictionary = std::make_unique<TdmAGS>();
        // The global gets a plain pointer while the fixture keeps ownership, which is why TearDown
        // has to clear it.
        SetDmAGS(dictionary.get());
    }
    void TearDown() override
    {
        // The order runs from user to used: the run goes first, then the global pointer is cleared
        // before the dictionary it points to is destroyed, and the reporter is freed last so that
        // it is still there while the others go.
        control.reset();
        SetDmAGS(nullptr);
        dictionary.reset();
        FreeErrorObj();
        ZardozCancelled() = false;
    }

    QString logPath() const { return dir.filePath(QStringLiteral("ImportError.log")); }
    // Reads the whole file anew at each call, so the text covers everything logged since SetUp. A
    // test that opens several files sees the messages of the earlier ones too.
    QString log() const { return QString::fromUtf8(ReadTestFile(logPath())); }

    // A new run over the AGS 4 text (a PROJ group put in front).
    TImportControl &open(const QString &groups)
    {
        // The former run is destroyed here, before the file of the same name is written again.
        // Tables made by table() keep a plain pointer to their control and must not be used after
        // another call of open.
        control = std::make_unique<TImportControl>();
        const QString path = WriteAgsText(dir.path(), QStringLiteral("test.ags"), Project() + groups);
        control->Reader = OpenAgsFile(path, sysFolder);
        // The file is opened and its groups listed before the control is handed out, because
        // choosing a group in table() already looks for it in the reader.
        control->Reader->OpenFile();
        control->Reader->GetAvailableBlocks();
        return *control;
    }

    // A table as the field-map frame sets it up.
    template <class T = TImportTable>
    std::unique_ptr<T> table(const QString &group, const QString &hxTable)
    {
        auto t = std::make_unique<T>();
        // The control has to be set before the group is chosen: SetImportTable without a reader
        // logs a warning. The program table comes last, and since SetHxTable rebuilds the field
        // map, tests change mappings after this function returns. The map then already names the
        // location heading as key, as in "Borehole Reference=LOCA_ID".
        t->Control = control.get();
        t->SetImportTable(group);
        t->SetHxTable(hxTable);
        return t;
    }

    // Imports the locations with the program's proposed map.
    void importLocations()
    {
        // The empty table name does no harm, as TImportLocTable uses "BH Info" whatever it is
        // given. The boreholes end up in the control's QdDataList in the order of the LOCA rows,
        // and the temporary table is no longer needed afterwards.
        auto loc = table<TImportLocTable>(QStringLiteral("LOCA"), QString());
        loc->ImportData();
    }

    // Uses at(), so a borehole that was not created ends the test with an exception instead of
    // reading past the end of the list.
    TQDDataModule &borehole(int i) { return *control->QdDataList.at(std::size_t(i)); }

    QTemporaryDir dir;
    QString sysFolder;
    std::unique_ptr<TdmAGS> dictionary;
    std::unique_ptr<TImportControl> control;
};

// The lists of a kind in a borehole as "name/group:count" texts.
QStringList ListSummary(const TQDDataModule &module, TQDData kind)
{
    QStringList summary;
    // A list that is grouped shows its group after the slash, as in "ISPT_NVAL/ISPT:2", while one
    // that is not grouped has an empty group name and reads "GEOL/:2". The texts keep the order in
    // which FindDataLists returns the lists, so the expectations check that order as well.
    for (TBaseDataList *list : module.FindDataLists({kind}))
        summary << list->TableName + u'/' + list->GroupName + u':' + QString::number(list->Count());
    return summary;
}

double Real(const TFloatValue &value)
{
    // NaN compares unequal to every number, so EXPECT_DOUBLE_EQ fails for a value that is empty or
    // otherwise not a real number, where a zero could pass unnoticed.
    return value.IsReal() ? value.Value() : std::nan("");
}

// ---------------------------------------------------------------------------
// Proposed maps
// ---------------------------------------------------------------------------

struct AutoMapCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and hold
    // letters and digits alone. The same goes for the name in the other case types.
    const char *name;
    QStringList headings;
    QStringList fields;
    // One entry per field, holding the index of the proposed heading, or -1 where no heading fits.
    std::vector<int> expected;
};

class AutoMapTest : public ::testing::TestWithParam<AutoMapCase> {};

TEST_P(AutoMapTest, ProposesTheFirstHeadingHoldingTheFieldsPart)
{
    const AutoMapCase &c = GetParam();
    TImportTable t;
    // The map starts with stale values and the wrong length, which shows that AutoMap replaces its
    // content. In the case without fields it has to come back empty.
    std::vector<int> map{7, 7};
    t.AutoMap(c.headings, c.fields, map);
    EXPECT_EQ(map, c.expected);
}

// In the first case "Top" occurs in SAMP_TOP (1) and GEOL_TOP (2), and the lower index wins, while
// "Base" finds nothing and gives -1. The location case shows which fields get no proposal: "Start
// Depth", "Collar Elevation" and "Edit Text" stay at -1, although "Elevation" is matched with
// LOCA_GL. A heading is not used up by a match, so "Top" and "Base" both get index 1 from
// SPEC_TOP_BASE.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoMapTest,
    ::testing::Values(AutoMapCase{"FirstContainingHeadingWins",
                                  {"LOCA_ID", "SAMP_TOP", "GEOL_TOP", "GEOL_DESC"},
                                  {"Start Depth", "Top", "Description", "Base"},
                                  {-1, 1, 3, -1}},
                      AutoMapCase{"LocationFields",
                                  {"LOCA_ID", "LOCA_NATE", "LOCA_NATN", "LOCA_GL", "LOCA_FDEP"},
                                  {"Start Depth", "End Depth", "Easting", "Northing", "Elevation", "Collar Elevation",
                                   "Edit Text"},
                                  {-1, 4, 1, 2, 3, -1, -1}},
                      AutoMapCase{"IgnoresLetterCase",
                                  {"loca_id", "gchm_code", "gchm_resl", "gchm_dpth"},
                                  {"column title", "VALUE", "depth"},
                                  {1, 2, 3}},
                      AutoMapCase{"TwoFieldsMayShareAHeading", {"LOCA_ID", "SPEC_TOP_BASE"}, {"Top", "Base"}, {1, 1}},
                      AutoMapCase{"NoHeadingsNoFields", {}, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Field maps of the program tables
// ---------------------------------------------------------------------------

struct FieldMapCase {
    const char *name;
    // The name passed to SetHxTable, which may differ in letter case from the name the table then
    // reports in hxTable.
    QString asked;
    QString hxTable;
    TQDData kind;
    QStringList fieldMap;
    // The fields that may have several lines in the map, each with a heading of its own.
    QStringList multiFields;
};

class FieldMapOfKindTest : public ::testing::TestWithParam<FieldMapCase> {};

TEST_P(FieldMapOfKindTest, ListsTheImportableFieldsBehindTheKey)
{
    const FieldMapCase &c = GetParam();
    TImportTable t;
    // No control and no group are set, so the map is built from the program table's fields alone
    // and the headings behind the equals signs stay blank.
    t.SetHxTable(c.asked);
    EXPECT_EQ(t.HxTable(), c.hxTable);
    EXPECT_EQ(t.QdDataType, c.kind);
    EXPECT_EQ(t.FieldMap, c.fieldMap);
    QStringList multi;
    // The field list is read separately from the map, because the map's lines do not show whether
    // a field may be repeated.
    for (const THxField &field : t.HxTableFieldList())
        if (field.Multi)
            multi << field.Name;
    EXPECT_EQ(multi, c.multiFields);
}

// Kinds that are grouped have a "Column Title" line straight after the key, and in these cases
// they are also the ones with a repeatable "Value". An unknown name does not raise an error: the
// table name becomes empty, the kind falls back to qdBase and the map has no lines, not even the
// key.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldMapOfKindTest,
    ::testing::Values(FieldMapCase{"GroupedKindStartsWithColumnTitle",
                                   "Point Data",
                                   "Point Data",
                                   qdPoint,
                                   {"Borehole Reference=", "Column Title=", "Depth=", "Value="},
                                   {"Value"}},
                      FieldMapCase{"NameIgnoresCaseAndLineColumnIsLeftOut",
                                   "lithology",
                                   "Lithology",
                                   qdLithology,
                                   {"Borehole Reference=", "Top=", "Base=", "Lithology=", "Description="},
                                   {}},
                      FieldMapCase{"SymbolColumnIsLeftOut",
                                   "Point Symbol",
                                   "Point Symbol",
                                   qdPtSymbol,
                                   {"Borehole Reference=", "Depth=", "Description="},
                                   {}},
                      FieldMapCase{"TimeDataKeepsItsDate",
                                   "Time Data",
                                   "Time Data",
                                   qdTmInterval,
                                   {"Borehole Reference=", "Column Title=", "Top=", "Base=", "Sample Date=", "Value="},
                                   {"Value"}},
                      FieldMapCase{"UnknownTableClearsTheMap", "Rock Strength", "", qdBase, {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ImportTableMapTest, SettingAnotherTableRebuildsTheMapFromScratch)
{
    TImportTable t;
    t.SetHxTable(QStringLiteral("Interval Data"));
    // This mapping has to be gone after the second SetHxTable. "Point Data" has no "Top" line, and
    // none of its own lines may carry a heading over, so a caller has to choose the table before
    // mapping its fields.
    t.SetFieldMapping(QStringLiteral("Top"), QStringLiteral("GEOL_TOP"));
    t.SetHxTable(QStringLiteral("Point Data"));
    EXPECT_EQ(t.FieldMap, (QStringList{"Borehole Reference=", "Column Title=", "Depth=", "Value="}));
}

TEST(ImportTableMapTest, LocationTableIsAlwaysBhInfo)
{
    TImportLocTable t;
    // The name is ignored here, unlike in TImportTable, where it would have selected the lithology
    // fields.
    t.SetHxTable(QStringLiteral("Lithology"));
    EXPECT_EQ(t.HxTable(), QStringLiteral("BH Info"));
    EXPECT_EQ(t.FieldMap, (QStringList{"Borehole Reference=", "Start Depth=", "End Depth=", "Easting=", "Northing=",
                                       "Elevation=", "Collar Elevation=", "Edit Text="}));
    const THxFieldList fields = t.HxTableFieldList();
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(fields.empty());
    EXPECT_TRUE(fields.back().Multi);
    // One less than the eight lines of the map: the key line "Borehole Reference" is put in front
    // by the map and is not part of the field list.
    EXPECT_EQ(FieldNames(fields).size(), 7);
}

struct MappingCase {
    const char *name;
    QString field;
    QString heading;
    // The whole map after the call, so that a change to a neighbouring line is noticed as well.
    QStringList expected;
};

class SetFieldMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(SetFieldMappingTest, SetsOrClearsTheFirstLineOfThatName)
{
    const MappingCase &c = GetParam();
    TImportTable t;
    // Comes before the map is assigned, since setting the table afterwards would throw the
    // prepared lines away.
    t.SetHxTable(QStringLiteral("Interval Data"));
    // Two "Value" lines are given directly, because SetFieldMapping changes existing lines and
    // adds none. "Top" starts with a heading so that replacing and clearing can be told apart from
    // doing nothing.
    t.FieldMap =
        QStringList{"Borehole Reference=LOCA_ID", "Column Title=", "Top=OLD_TOP", "Base=", "Value=V1", "Value=V2"};
    t.SetFieldMapping(c.field, c.heading);
    EXPECT_EQ(t.FieldMap, c.expected);
}

// Blank text is treated in two ways: a heading of blanks clears the line, giving "Top=", but " A "
// is kept with its blanks. A field name is matched without regard to letter case and the line
// keeps its own spelling, so "top" yields "Top=GEOL_TOP". With two "Value" lines V1 turns into V9
// and V2 stays, which is why further lines have to be appended to FieldMap by hand.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetFieldMappingTest,
    ::testing::Values(
        MappingCase{"SetsAHeading",
                    "Base",
                    "GEOL_BASE",
                    {"Borehole Reference=LOCA_ID", "Column Title=", "Top=OLD_TOP", "Base=GEOL_BASE", "Value=V1",
                     "Value=V2"}},
        MappingCase{"NameIgnoresCaseAndKeepsItsSpelling",
                    "top",
                    "GEOL_TOP",
                    {"Borehole Reference=LOCA_ID", "Column Title=", "Top=GEOL_TOP", "Base=", "Value=V1", "Value=V2"}},
        MappingCase{"BlankValueClears",
                    "Top",
                    "  ",
                    {"Borehole Reference=LOCA_ID", "Column Title=", "Top=", "Base=", "Value=V1", "Value=V2"}},
        MappingCase{"ValueIsNotTrimmed",
                    "Top",
                    " A ",
                    {"Borehole Reference=LOCA_ID", "Column Title=", "Top= A ", "Base=", "Value=V1", "Value=V2"}},
        MappingCase{"OnlyTheFirstOfSeveralLines",
                    "Value",
                    "V9",
                    {"Borehole Reference=LOCA_ID", "Column Title=", "Top=OLD_TOP", "Base=", "Value=V9", "Value=V2"}},
        MappingCase{"UnknownNameChangesNothing",
                    "Depth",
                    "X",
                    {"Borehole Reference=LOCA_ID", "Column Title=", "Top=OLD_TOP", "Base=", "Value=V1", "Value=V2"}},
        MappingCase{"BlankNameChangesNothing",
                    "  ",
                    "X",
                    {"Borehole Reference=LOCA_ID", "Column Title=", "Top=OLD_TOP", "Base=", "Value=V1", "Value=V2"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Transforms
// ---------------------------------------------------------------------------

// A one-row AGS block with a date column of the given unit.
struct DateBlock {
    DateBlock(const QString &cell, const QString &unit)
    {
        // The block is filled by hand, without a reader. The unit list runs parallel to the
        // titles: the id column has none, and the date column's unit is what the date transform
        // uses as mask when the cell is not an ISO date.
        block.Name = QStringLiteral("SAMP");
        block.ColTitles = QStringList{QStringLiteral("LOCA_ID"), QStringLiteral("SAMP_DATE")};
        block.ColUnits = QStringList{QString(), unit};
        block.ColCount = 2;
        block.SetCell(0, 0, QStringLiteral("BH1"));
        block.SetCell(0, 1, cell);
    }
    TInputBlockAgs block;
};

struct DateCase {
    const char *name;
    QString cell;
    QString unit;
    QString expected;  // empty: the date error is raised
};

class DateTransformTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTransformTest, WritesIsoUtcOrRaises)
{
    const DateCase &c = GetParam();
    DateBlock data(c.cell, c.unit);
    // The heading is given in lower case while the block's title is in capitals, so each case also
    // shows that the column is found regardless of letter case.
    TImportDateTransform transform(data.block, QStringLiteral("Sample Date"), QStringLiteral("samp_date"));
    if (c.expected.isEmpty()) {
        try {
            transform.ASGValue(data.block, 0);
            // Reached when no exception was raised. Without it, a bad date that was silently
            // accepted would let the test pass.
            ADD_FAILURE() << "no error for " << c.cell.toStdString();
        } catch (const Exception &e) {
            // The message quotes the cell as it stood in the file, not a partly converted form, so
            // that a user can find it there.
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid date").arg(c.cell));
        }
    } else {
        EXPECT_EQ(transform.ASGValue(data.block, 0), c.expected);
    }
}

// The ISO form is tried before the unit, so "2010-12-25" is read correctly even under DD/MM/YYYY.
// A time without a zone is taken as UTC and must not pass through local time: 01:30 on 28 March
// 2010 falls in an hour that some zones skip when clocks go forward. With +02:00 two hours are
// taken off, so 01:30:15.250 on the 25th becomes 23:30:15.250 on the 24th. Without a unit eight
// digits count as year, month and day, whereas "2010" alone raises the error, as does a mask that
// has no day.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateTransformTest,
    ::testing::Values(
        DateCase{"IsoDate", "2010-12-25", "", "2010-12-25T00:00:00.000Z"},
        DateCase{"IsoDateBeforeAnyUnit", "2010-12-25", "DD/MM/YYYY", "2010-12-25T00:00:00.000Z"},
        DateCase{"IsoTimeWithoutZoneIsUtc", "2010-12-25T10:30", "yyyy-mm-ddThh:mm", "2010-12-25T10:30:00.000Z"},
        DateCase{"IsoTimeInAClockChangeHour", "2010-03-28T01:30:00", "", "2010-03-28T01:30:00.000Z"},
        DateCase{"IsoZoneIsShiftedToUtc", "2010-12-25T01:30:15.250+02:00", "", "2010-12-24T23:30:15.250Z"},
        DateCase{"UnitMaskDayFirst", "25/12/2010", "DD/MM/YYYY", "2010-12-25T00:00:00.000Z"},
        DateCase{"UnitMaskMonthFirst", "12.25.2010", "mm.dd.yyyy", "2010-12-25T00:00:00.000Z"},
        DateCase{"EightDigitsWithoutUnit", "20101225", "", "2010-12-25T00:00:00.000Z"},
        DateCase{"NoSuchDay", "31/02/2010", "dd/mm/yyyy", ""}, DateCase{"MaskWithoutDay", "12/2010", "mm/yyyy", ""},
        DateCase{"TooShortWithoutUnit", "2010", "", ""}, DateCase{"LettersWithoutUnit", "Christmas", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DateTransformEmptyTest, EmptyCellStaysEmpty)
{
    DateBlock data{QString(), QString()};
    TImportDateTransform transform(data.block, QStringLiteral("Sample Date"), QStringLiteral("SAMP_DATE"));
    // GetDate reports an empty cell as zero and raises no error. Since zero is also a real date,
    // ASGValue has to treat it separately.
    EXPECT_EQ(transform.GetDate(data.block, 0), 0.0);
    // No date reaches the row: a written date would stand for 30 December 1899.
    EXPECT_EQ(transform.ASGValue(data.block, 0), QString());
}

TEST(TransformTest, MissingHeadingRaisesTheBlocksError)
{
    DateBlock data(QStringLiteral("2010-12-25"), QString());
    // The error comes from the constructor, before a row is read, so a map with a wrong heading
    // fails at once. The inner braces make the declaration a single statement for the macro.
    EXPECT_THROW({ TImportTransform transform(data.block, QStringLiteral("Top"), QStringLiteral("SAMP_TOP")); },
                 Exception);
}

TEST(TransformTest, ValueTitleIsTheTitleCellOrTheValueHeading)
{
    DateBlock data(QStringLiteral("X"), QString());
    TImportValueTransform value(data.block, QStringLiteral("Value"), QStringLiteral("SAMP_DATE"));
    // A new transform has no title column, so the heading of the value column serves as title.
    EXPECT_EQ(value.ASGTitleValue(data.block, 0), QStringLiteral("SAMP_DATE"));
    // With column 0 as title column the text comes from the row itself. Imports use this to sort
    // the rows of one group into several lists, one for each title.
    value.AGSTitle_Idx = 0;
    EXPECT_EQ(value.ASGTitleValue(data.block, 0), QStringLiteral("BH1"));
}

TEST_F(AgsImportTableTest, LookupGivesTheDescriptionOfADictionaryCode)
{
    // Loads the dictionary written in SetUp. The next line makes sure that GEOL_LEG is known as a
    // pick list, without which the lookups below would prove nothing.
    dictionary->SetVersion(4, sysFolder);
    ASSERT_TRUE(dictionary->IsFieldPickList(QStringLiteral("GEOL_LEG")));
    TInputBlockAgs block;
    block.ColTitles = QStringList{QStringLiteral("LOCA_ID"), QStringLiteral("GEOL_LEG")};
    block.ColCount = 2;
    // "cl" finds CL because letter case is ignored. SA is not in the dictionary and comes back as
    // it is, the empty cell stays empty, and "Cl " misses because of its trailing blank: cells are
    // not trimmed before the search.
    const QStringList cells{"cl", "TS", "SA", "", "Cl "};
    for (int r = 0; r < cells.size(); ++r)
        block.SetCell(r, 1, cells[r]);
    TImportLookupTransform lookup(block, QStringLiteral("Lithology"), QStringLiteral("GEOL_LEG"));
    // Two of the dictionary's three abbreviations belong to GEOL_LEG. A count of three would mean
    // that the LOCA_TYPE codes had slipped in.
    EXPECT_EQ(lookup.LookupList.Count(), 2);
    QStringList values;
    for (int r = 0; r < cells.size(); ++r)
        values << lookup.ASGValue(block, r);
    EXPECT_EQ(values, (QStringList{"Clay", "Topsoil", "SA", "", "Cl "}));
}

TEST(IdCodeListTest, FindsTheFirstMatchIgnoringCase)
{
    TIdCodeList codes;
    // An empty code is refused with -1 and takes no place, so the next item still gets index 0.
    EXPECT_EQ(codes.AddIdCodeItem(QString(), QStringLiteral("nothing"), 1), -1);
    EXPECT_EQ(codes.AddIdCodeItem(QStringLiteral("CL"), QStringLiteral("Clay"), 1), 0);
    // A code that differs in letter case alone is added as an item of its own. Find then returns
    // the earlier one, so the order of adding decides which description is used.
    EXPECT_EQ(codes.AddIdCodeItem(QStringLiteral("cl"), QStringLiteral("Clay again"), 2), 1);
    EXPECT_EQ(codes.AddIdCodeItem(QStringLiteral("SA"), QStringLiteral("Sand"), 3), 2);
    int at = -1;
    EXPECT_TRUE(codes.Find(QStringLiteral("Cl"), at));
    EXPECT_EQ(at, 0);
    EXPECT_TRUE(codes.FindDesc(QStringLiteral("SAND"), at));
    EXPECT_EQ(at, 2);
    // A failed search leaves the index alone: it still holds 2 from FindDesc. Callers have to go
    // by the returned bool and not by the index.
    EXPECT_FALSE(codes.Find(QStringLiteral("GR"), at));
    EXPECT_EQ(at, 2);
    EXPECT_EQ(codes.Count(), 3);
}

TEST(CutAtSpaceTest, CutsAtTheFirstBlankFromThatCharacter)
{
    // Characters are counted from 1. In "one two" the blank is character 4, so a search from 4
    // cuts there, and one from 5 finds no further blank and keeps the text whole. In the second
    // text the blank at 24 lies just before the start, so the cut comes at the blank at 28 and
    // leaves 27 characters. The limit is therefore a point to start looking and not a maximum
    // length.
    const std::vector<std::tuple<QString, int, QString>> cases = {
        {"AAAAAAAAAAAAAAAAAAA BBBBBBBBB CCCCCCCCCC", 25, "AAAAAAAAAAAAAAAAAAA BBBBBBBBB"},
        {"Remarks on the hole and its log entries", 25, "Remarks on the hole and its"},
        {"Twenty four characters!!", 25, "Twenty four characters!!"},
        {"one two", 4, "one"},
        {"one two", 5, "one two"},
        {"", 25, ""},
    };
    for (const auto &[text, from, expected] : cases)
        EXPECT_EQ(CutAtSpace(text, from), expected) << text.toStdString();
    // 19 letters, a blank and 9 letters make 29: the blank at character 20 is passed over and the
    // one at 30 ends the text, without leaving a blank behind.
    EXPECT_EQ(CutAtSpace(QStringLiteral("AAAAAAAAAAAAAAAAAAA BBBBBBBBB CCCCCCCCCC"), 25).size(), 29);
}

// ---------------------------------------------------------------------------
// Importing groups
// ---------------------------------------------------------------------------

TEST_F(AgsImportTableTest, LocationsBecomeBoreholesWithHeaderValuesAndEditTexts)
{
    open(Locations());
    auto loc = table<TImportLocTable>(QStringLiteral("LOCA"), QString());
    EXPECT_EQ(loc->FieldMap.first(), QStringLiteral("Borehole Reference=LOCA_ID"));
    loc->SetFieldMapping(QStringLiteral("Easting"), QStringLiteral("LOCA_NATE"));
    // Lower case on purpose: the northing still has to arrive, since headings are found regardless
    // of letter case.
    loc->SetFieldMapping(QStringLiteral("Northing"), QStringLiteral("loca_natn"));
    loc->SetFieldMapping(QStringLiteral("Elevation"), QStringLiteral("LOCA_GL"));
    loc->SetFieldMapping(QStringLiteral("End Depth"), QStringLiteral("LOCA_FDEP"));
    loc->SetFieldMapping(QStringLiteral("Edit Text"), QStringLiteral("LOCA_REM"));
    // Further edit texts need lines of their own, because SetFieldMapping would overwrite the
    // first one. LOCA_NATE is used twice, as a number for the easting and as plain text here.
    loc->FieldMap << QStringLiteral("Edit Text=LOCA_TYPE") << QStringLiteral("Edit Text=LOCA_NATE");
    // Has to precede the import, as the captions of the edit texts come from the dictionary's
    // heading descriptions.
    dictionary->SetVersion(4, sysFolder);
    loc->ImportData();

    // Stops the test if the boreholes are missing, because the lines below fetch them by index.
    ASSERT_EQ(control->QdDataList.size(), 2u);
    EXPECT_EQ(borehole(0).Name, QStringLiteral("BH1"));
    EXPECT_EQ(borehole(1).Name, QStringLiteral("BH2"));
    EXPECT_DOUBLE_EQ(borehole(0).Easting, 100.5);
    EXPECT_DOUBLE_EQ(borehole(0).Northing, 200.25);
    EXPECT_DOUBLE_EQ(borehole(0).Elevation, 10.5);
    EXPECT_DOUBLE_EQ(borehole(0).BaseDepth, 15);
    // "Start Depth" and "Collar Elevation" have no heading in the map, so their values stay at
    // zero.
    EXPECT_DOUBLE_EQ(borehole(0).TopDepth, 0);
    EXPECT_DOUBLE_EQ(borehole(0).Collar, 0);
    EXPECT_DOUBLE_EQ(borehole(1).Easting, 0);  // n/a
    EXPECT_DOUBLE_EQ(borehole(1).BaseDepth, 20);

    // Captions from the dictionary (cut at a blank from character 25), else the heading.
    const std::vector<TBaseDataList *> texts = borehole(0).FindDataLists({qdText});
    ASSERT_EQ(texts.size(), 1u);
    // AGS depths are metres, and the borehole says so.
    EXPECT_EQ(ModuleDepthUnit(borehole(0)), tuMeters);
    QStringList entries;
    for (int i = 0; i < texts[0]->Count(); ++i) {
        const auto *entry = static_cast<const TEditData *>(texts[0]->Items(i));
        // The import adds an entry for the depth unit to the same list. It has been checked above
        // through ModuleDepthUnit and is left out so that the mapped texts can be compared by
        // themselves.
        if (entry->FieldName == kDepthUnitEntry)
            continue;
        entries << QStringLiteral("%1|%2|%3|%4").arg(entry->Group, entry->FieldName, entry->Text).arg(entry->Order);
    }
    // The last number is the position of the line in FieldMap, counted from 0: the key is 0, the
    // first "Edit Text" is 7 and the appended lines are 8 and 9. The type stays "CP" although the
    // dictionary knows the code, so edit texts keep the cell's text, and the dictionary supplies
    // just the caption.
    EXPECT_EQ(entries, (QStringList{"Edit Text|Remarks on the hole and its|first hole|7",
                                    "Edit Text|Type of activity|CP|8", "Edit Text|LOCA_NATE|100.5|9"}));
}

TEST_F(AgsImportTableTest, HeaderValuesReadTheRunsDecimalSeparator)
{
    open(Group(QStringLiteral("LOCA"), {QStringLiteral("LOCA_ID"), QStringLiteral("LOCA_NATE")},
               {{QStringLiteral("BH1"), QStringLiteral("12,5")},
                {QStringLiteral("BH2"), QStringLiteral("n/a")},
                {QStringLiteral("BH3"), QStringLiteral("7.5")}}));
    // The format belongs to the run, so it is set after open, which makes a new control, and
    // before the import reads the cells.
    control->FmtSettings.DecimalSeparator = u',';
    control->FmtSettings.ThousandSeparator = u'.';
    auto loc = table<TImportLocTable>(QStringLiteral("LOCA"), QString());
    loc->SetFieldMapping(QStringLiteral("Easting"), QStringLiteral("LOCA_NATE"));
    loc->ImportData();
    ASSERT_EQ(control->QdDataList.size(), 3u);
    EXPECT_DOUBLE_EQ(borehole(0).Easting, 12.5);
    EXPECT_DOUBLE_EQ(borehole(1).Easting, 0);
    // With the point as thousand separator "7.5" is not accepted as a number, so the easting stays
    // at zero and does not become 75. It is treated like "n/a", without stopping the import.
    EXPECT_DOUBLE_EQ(borehole(2).Easting, 0);
}

// Two locations and the groups of a borehole log, imported as a user would map them.
TEST_F(AgsImportTableTest, FileWithTwoLocationsImportsIntoTwoBoreholes)
{
    open(Locations() +
         Group(QStringLiteral("GEOL"),
               {QStringLiteral("LOCA_ID"), QStringLiteral("GEOL_TOP"), QStringLiteral("GEOL_BASE"),
                QStringLiteral("GEOL_DESC"), QStringLiteral("GEOL_LEG")},
               {{"BH1", "0", "1.5", "Topsoil with roots", "ts"},
                {"BH1", "1.5", "4", "Firm brown clay", "CL"},
                {"BH2", "0", "2.25", "Grey sand", "SA"}}) +
         Group(QStringLiteral("ISPT"),
               {QStringLiteral("LOCA_ID"), QStringLiteral("ISPT_TOP"), QStringLiteral("ISPT_NVAL"),
                QStringLiteral("ISPT_PEN")},
               {{"BH1", "1", "12", "450"}, {"BH1", "2", "", "300"}, {"BH2", "1.5", "30", "450"}}) +
         Group(QStringLiteral("SAMP"),
               {QStringLiteral("LOCA_ID"), QStringLiteral("SAMP_TOP"), QStringLiteral("SAMP_REF"),
                QStringLiteral("SAMP_DESC")},
               {{"BH2", "0.5", "S1", "Bag sample"}, {"BH2", "1", "S2", "Tube"}}));
    // Without the dictionary the lithology codes would be stored as "ts" and "CL" and the checks
    // for their descriptions would fail.
    dictionary->SetVersion(4, sysFolder);
    // Creates BH1 and BH2, to which the three tables below attach their lists.
    importLocations();

    auto geol = table(QStringLiteral("GEOL"), QStringLiteral("Lithology"));
    const std::vector<std::pair<QString, QString>> geolMap = {{"Top", "GEOL_TOP"},
                                                              {"Base", "GEOL_BASE"},
                                                              {"Lithology", "GEOL_LEG"},
                                                              {"Description", "GEOL_DESC"}};
    for (const auto &[field, heading] : geolMap)
        geol->SetFieldMapping(field, heading);
    geol->ImportData();

    auto ispt = table(QStringLiteral("ISPT"), QStringLiteral("Interval Data"));
    // The map is assigned as a whole because it needs two "Value" lines. ISPT_TOP serves as both
    // top and base, so a heading may feed more than one field. The key line has to be repeated, as
    // the assignment replaces the proposed one too.
    ispt->FieldMap = QStringList{"Borehole Reference=LOCA_ID",
                                 "Column Title=",
                                 "Top=ISPT_TOP",
                                 "Base=ISPT_TOP",
                                 "Value=ISPT_NVAL",
                                 "Value=ISPT_PEN"};
    ispt->ImportData();

    auto samp = table(QStringLiteral("SAMP"), QStringLiteral("Point Symbol"));
    samp->SetFieldMapping(QStringLiteral("Depth"), QStringLiteral("SAMP_TOP"));
    samp->SetFieldMapping(QStringLiteral("Description"), QStringLiteral("SAMP_DESC"));
    samp->ImportData();

    ASSERT_EQ(control->QdDataList.size(), 2u);
    EXPECT_EQ(ListSummary(borehole(0), qdLithology), QStringList{"GEOL/:2"});
    EXPECT_EQ(ListSummary(borehole(1), qdLithology), QStringList{"GEOL/:1"});
    // Each "Value" line makes its own pass over the rows and its own list, named after the value
    // heading because no title column is mapped. The three ISPT rows thus give two items per list
    // in BH1 and one in BH2.
    EXPECT_EQ(ListSummary(borehole(0), qdInterval), (QStringList{"ISPT_NVAL/ISPT:2", "ISPT_PEN/ISPT:2"}));
    EXPECT_EQ(ListSummary(borehole(1), qdInterval), (QStringList{"ISPT_NVAL/ISPT:1", "ISPT_PEN/ISPT:1"}));
    // A borehole without rows in the group gets no list, not even an empty one.
    EXPECT_EQ(ListSummary(borehole(0), qdPtSymbol), QStringList{});
    EXPECT_EQ(ListSummary(borehole(1), qdPtSymbol), QStringList{"SAMP/:2"});

    // Lithology: depths as numbers, codes the dictionary lists as their descriptions.
    const TBaseDataList *lith = borehole(0).FindDataLists({qdLithology})[0];
    // The static_cast relies on the kind asked for: lists of kind qdLithology hold TLithologyData
    // items. The casts below depend on their kinds in the same way.
    const auto *second = static_cast<const TLithologyData *>(lith->Items(1));
    EXPECT_DOUBLE_EQ(Real(second->Top), 1.5);
    EXPECT_DOUBLE_EQ(Real(second->Base), 4);
    EXPECT_EQ(second->Key, QStringLiteral("Clay"));
    EXPECT_EQ(second->Description, QStringLiteral("Firm brown clay"));
    EXPECT_EQ(static_cast<const TLithologyData *>(lith->Items(0))->Key, QStringLiteral("Topsoil"));
    const TBaseDataList *lith2 = borehole(1).FindDataLists({qdLithology})[0];
    // SA is missing from the dictionary, so the code itself is stored and the row is not lost.
    EXPECT_EQ(static_cast<const TLithologyData *>(lith2->Items(0))->Key, QStringLiteral("SA"));

    // Interval data: each pass carries its own value heading; an empty cell stays empty.
    const std::vector<TBaseDataList *> spt = borehole(0).FindDataLists({qdInterval});
    const auto *n1 = static_cast<const TIntervalData *>(spt[0]->Items(0));
    const auto *n2 = static_cast<const TIntervalData *>(spt[0]->Items(1));
    const auto *pen2 = static_cast<const TIntervalData *>(spt[1]->Items(1));
    EXPECT_DOUBLE_EQ(Real(n1->Top), 1);
    EXPECT_DOUBLE_EQ(Real(n1->Value), 12);
    // The second ISPT row has no ISPT_NVAL but still makes an item, so both lists keep two items
    // and the same depths. Checking the kind tells an empty value from a zero.
    EXPECT_EQ(n2->Value.FloatKind(), fkEmpty);
    EXPECT_DOUBLE_EQ(Real(n2->Top), 2);
    EXPECT_DOUBLE_EQ(Real(pen2->Value), 300);

    // Point symbols: depth and description.
    const TBaseDataList *symbols = borehole(1).FindDataLists({qdPtSymbol})[0];
    const auto *tube = static_cast<const TPtSymbolData *>(symbols->Items(1));
    EXPECT_DOUBLE_EQ(Real(tube->Depth), 1);
    EXPECT_EQ(tube->Text, QStringLiteral("Tube"));
    // Neither the code SA nor the empty cell may count as an error.
    EXPECT_EQ(ErrorObj().ErrorCount, 0) << log().toStdString();
}

struct NamingCase {
    const char *name;
    QString hxTable;
    QStringList fieldMap;
    QStringList bh1Lists;
    QStringList bh2Lists;
};

// The file fixture takes no parameter of its own, so the parameter interface is added beside it
// instead of using TestWithParam.
class ListNamingTest : public AgsImportTableTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(ListNamingTest, NamesListsByGroupTitleCellOrValueHeading)
{
    const NamingCase &c = GetParam();
    // The rows of BH1 are split by one of BH2, and PH appears in two spellings, so the test shows
    // whether lists are found again or started anew.
    open(Locations() + Group(QStringLiteral("GCHM"),
                             {QStringLiteral("LOCA_ID"), QStringLiteral("GCHM_DPTH"), QStringLiteral("GCHM_CODE"),
                              QStringLiteral("GCHM_RESL")},
                             {{"BH1", "1", "PH", "7.1"},
                              {"BH2", "1", "SO4", "300"},
                              {"BH1", "2", "SO4", "250"},
                              {"BH1", "3", "ph", "6.9"}}));
    importLocations();
    auto t = table(QStringLiteral("GCHM"), c.hxTable);
    t->FieldMap = c.fieldMap;
    t->ImportData();
    // The kind is taken from the table, which set it from the program table's name, so one test
    // body serves grouped kinds and others.
    EXPECT_EQ(ListSummary(borehole(0), t->QdDataType), c.bh1Lists);
    EXPECT_EQ(ListSummary(borehole(1), t->QdDataType), c.bh2Lists);
}

// With a title column "PH" and "ph" share one list, named as first met, which gives PH two items
// and SO4 one in BH1. Without it, each value heading has a list of three items, and the text codes
// of GCHM_CODE count as items too. For lithology the group's name is the list name and the group
// part is empty.
INSTANTIATE_TEST_SUITE_P(Cases, ListNamingTest,
                         ::testing::Values(NamingCase{"GroupedByTitleCell",
                                                      "Point Data",
                                                      {"Borehole Reference=LOCA_ID", "Column Title=GCHM_CODE",
                                                       "Depth=GCHM_DPTH", "Value=GCHM_RESL"},
                                                      {"PH/GCHM:2", "SO4/GCHM:1"},
                                                      {"SO4/GCHM:1"}},
                                           NamingCase{"GroupedByValueHeadingWithoutTitle",
                                                      "Point Data",
                                                      {"Borehole Reference=LOCA_ID", "Column Title=", "Depth=GCHM_DPTH",
                                                       "Value=GCHM_RESL", "Value=GCHM_CODE"},
                                                      {"GCHM_RESL/GCHM:3", "GCHM_CODE/GCHM:3"},
                                                      {"GCHM_RESL/GCHM:1", "GCHM_CODE/GCHM:1"}},
                                           // Rows of one location that are not adjacent reach the same list again.
                                           NamingCase{"NotGroupedOneListPerBoreholeNamedAfterTheGroup",
                                                      "Lithology",
                                                      {"Borehole Reference=LOCA_ID", "Top=GCHM_DPTH",
                                                       "Lithology=GCHM_CODE"},
                                                      {"GCHM/:3"},
                                                      {"GCHM/:1"}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AgsImportTableTest, GroupedKindWithoutValueImportsNothingAndSaysSo)
{
    open(Locations() +
         Group(QStringLiteral("GCHM"), {QStringLiteral("LOCA_ID"), QStringLiteral("GCHM_DPTH")}, {{"BH1", "1"}}));
    importLocations();
    auto t = table(QStringLiteral("GCHM"), QStringLiteral("Interval Text"));
    // "Value" is left unmapped, while the depth is mapped, so the missing value alone is what
    // keeps the row from being imported.
    t->SetFieldMapping(QStringLiteral("Top"), QStringLiteral("GCHM_DPTH"));
    t->ImportData();
    EXPECT_TRUE(borehole(0).FindDataLists({qdIntervalText}).empty());
    // The import returns without an exception, so the log is where the user learns which field was
    // not mapped.
    EXPECT_TRUE(log().contains(QStringLiteral("\"Value\""))) << log().toStdString();
}

TEST_F(AgsImportTableTest, EachRowsBoreholeIsNamedByTheLocationHeadingWhereverItStands)
{
    // In both cases the strata begin with a BH2 row, so matching rows to boreholes by order would
    // swap the descriptions. In the first case the group's first column holds depths: taking it as
    // the key would look for locations named "0" and "2.5". In the second no LOCA_ID exists, and
    // the first column, HOLE, is used as key.
    const struct {
        const char *what;
        QStringList locaHeadings;
        QList<QStringList> locations;
        QStringList geolHeadings;
        QList<QStringList> strata;
    } cases[] = {
        {"LOCA_ID after the depths",
         {"LOCA_TYPE", "LOCA_ID"},
         {{"CP", "BH1"}, {"RC", "BH2"}},
         {"GEOL_TOP", "GEOL_BASE", "LOCA_ID", "GEOL_DESC"},
         {{"0", "2.5", "BH2", "Grey sand"}, {"2.5", "2.7", "BH1", "Firm clay"}}},
        {"no LOCA_ID: the first column",
         {"LOCA_ID", "LOCA_TYPE"},
         {{"BH1", "CP"}, {"BH2", "RC"}},
         {"HOLE", "GEOL_TOP", "GEOL_BASE", "GEOL_DESC"},
         {{"BH2", "0", "2.5", "Grey sand"}, {"BH1", "2.5", "2.7", "Firm clay"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts a new run for each case, so the boreholes of the first case are gone when the
        // second one counts them.
        open(Group(QStringLiteral("LOCA"), c.locaHeadings, c.locations) +
             Group(QStringLiteral("GEOL"), c.geolHeadings, c.strata));
        importLocations();
        ASSERT_EQ(control->QdDataList.size(), 2u);
        EXPECT_EQ(borehole(0).Name, QStringLiteral("BH1"));
        EXPECT_EQ(borehole(1).Name, QStringLiteral("BH2"));

        auto geol = table(QStringLiteral("GEOL"), QStringLiteral("Lithology"));
        const std::pair<const char *, const char *> mapping[] = {{"Top", "GEOL_TOP"},
                                                                 {"Base", "GEOL_BASE"},
                                                                 {"Description", "GEOL_DESC"}};
        for (const auto &[field, heading] : mapping)
            geol->SetFieldMapping(QString::fromLatin1(field), QString::fromLatin1(heading));
        geol->ImportData();
        const auto described = [](const TQDDataModule &module) {
            QStringList texts;
            for (TBaseDataList *list : module.FindDataLists({qdLithology}))
                for (int i = 0; i < list->Count(); ++i)
                    texts << static_cast<const TLithologyData *>(list->Items(i))->Description;
            return texts;
        };
        EXPECT_EQ(described(borehole(0)), QStringList{"Firm clay"});
        EXPECT_EQ(described(borehole(1)), QStringList{"Grey sand"});
        // The log is not emptied between the cases, so a warning from the first would make the
        // second fail as well.
        EXPECT_FALSE(log().contains(QStringLiteral("unknown location id"))) << log().toStdString();
    }
}

TEST_F(AgsImportTableTest, RowsOfUnknownLocationsAreSkippedWithOneWarningPerId)
{
    // BH9 comes back after rows of other locations, which shows that an id already reported is
    // remembered over the whole group and not just from one row to the next.
    open(Locations() + Group(QStringLiteral("GEOL"),
                             {QStringLiteral("LOCA_ID"), QStringLiteral("GEOL_TOP"), QStringLiteral("GEOL_DESC")},
                             {{"BH9", "0", "first row, unknown"},
                              {"BH9", "1", "unknown again"},
                              {"BH1", "0", "belongs to BH1"},
                              {"bh1", "1", "another letter case"},
                              {"BH9", "2", "unknown once more"},
                              {"", "3", "no id"},
                              {"BH2", "0", "belongs to BH2"}}));
    importLocations();
    auto t = table(QStringLiteral("GEOL"), QStringLiteral("Lithology"));
    t->SetFieldMapping(QStringLiteral("Top"), QStringLiteral("GEOL_TOP"));
    t->SetFieldMapping(QStringLiteral("Description"), QStringLiteral("GEOL_DESC"));
    t->ImportData();

    auto descriptions = [](const TQDDataModule &module) {
        QStringList texts;
        for (TBaseDataList *list : module.FindDataLists({qdLithology}))
            for (int i = 0; i < list->Count(); ++i)
                texts << static_cast<const TLithologyData *>(list->Items(i))->Description;
        return texts;
    };
    EXPECT_EQ(descriptions(borehole(0)), QStringList{"belongs to BH1"});
    EXPECT_EQ(descriptions(borehole(1)), QStringList{"belongs to BH2"});
    // BH9, bh1 and the empty id make one warning each, although five rows are skipped.
    EXPECT_EQ(ErrorObj().ErrorCount, 3);
    const QString text = log();
    EXPECT_EQ(text.count(QStringLiteral("unknown location id")), 3) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("unknown location id 'BH9' in group GEOL, row 1")));
    // Location ids are compared with their letter case, unlike field names, headings and codes.
    // Row numbers start at 1 and count the data rows, skipped ones included: bh1 stands in the
    // fourth.
    EXPECT_TRUE(text.contains(QStringLiteral("unknown location id 'bh1' in group GEOL, row 4")));
    EXPECT_TRUE(text.contains(QStringLiteral("unknown location id '' in group GEOL, row 6")));
}

TEST_F(AgsImportTableTest, EachRunOfADataTableAppendsItsItemsAgain)
{
    open(Locations() + Group(QStringLiteral("GEOL"), {QStringLiteral("LOCA_ID"), QStringLiteral("GEOL_TOP")},
                             {{"BH1", "0"}, {"BH2", "0"}, {"BH1", "1"}}));
    importLocations();
    auto t = table(QStringLiteral("GEOL"), QStringLiteral("Lithology"));
    t->SetFieldMapping(QStringLiteral("Top"), QStringLiteral("GEOL_TOP"));
    t->ImportData();
    EXPECT_EQ(ListSummary(borehole(0), qdLithology), QStringList{"GEOL/:2"});
    // The second run finds the list of the first and adds its two items for BH1 again, giving 4 in
    // one list. Nothing is cleared beforehand, so a caller that wants to repeat an import has to
    // start a new run with open or accept the duplicates.
    t->ImportData();
    EXPECT_EQ(ListSummary(borehole(0), qdLithology), QStringList{"GEOL/:4"});
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

TEST_F(AgsImportTableTest, ImportRefusesARunWithoutReaderOrTables)
{
    // A control without a reader. The kind is set so that the missing reader is the reason for the
    // error.
    TImportControl bare;
    TImportTable t;
    t.Control = &bare;
    t.SetHxTable(QStringLiteral("Lithology"));
    try {
        t.ImportData();
        ADD_FAILURE() << "no error without a reader";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The connections is not set."));
    }

    open(Locations());
    // Has a reader and a kind but no group, so the check for the tables is the one that answers.
    TImportTable noGroup;
    noGroup.Control = control.get();
    noGroup.SetHxTable(QStringLiteral("Lithology"));
    try {
        noGroup.ImportData();
        ADD_FAILURE() << "no error without a group";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The tables are not set."));
    }
    // Here the group exists, but the unknown name leaves the table without a kind, and ImportData
    // refuses instead of returning with nothing done.
    auto noKind = table(QStringLiteral("LOCA"), QStringLiteral("Unknown table"));
    EXPECT_THROW(noKind->ImportData(), Exception);
}

TEST_F(AgsImportTableTest, MissingReaderAndMissingGroupAreWarnedOf)
{
    TImportTable t;
    // Choosing a group without a reader is logged and does not raise an exception; the exception
    // comes with ImportData.
    t.SetImportTable(QStringLiteral("GEOL"));
    EXPECT_TRUE(log().contains(QStringLiteral("The AGS Reader has not been set."))) << log().toStdString();

    open(Locations());
    importLocations();
    auto geol = table(QStringLiteral("GEOL"), QStringLiteral("Lithology"));
    EXPECT_TRUE(log().contains(QStringLiteral("Block 'GEOL' was not found."))) << log().toStdString();
    // The reader still holds another group: its rows are not this table's.
    geol->SetFieldMapping(QStringLiteral("Description"), QStringLiteral("LOCA_TYPE"));
    geol->ImportData();
    EXPECT_TRUE(borehole(0).FindDataLists({qdLithology}).empty());
    // Every look for the group, at the choice and before each import, tells
    // of it once; choosing it again tells again.
    const QString missing = QStringLiteral("Block 'GEOL' was not found.");
    // The one message dates from choosing the group in table(). The import above and the one below
    // add none, and choosing the group again brings the count to 2.
    EXPECT_EQ(log().count(missing), 1) << log().toStdString();
    geol->ImportData();
    EXPECT_EQ(log().count(missing), 1) << log().toStdString();
    geol->SetImportTable(QStringLiteral("GEOL"));
    EXPECT_EQ(log().count(missing), 2) << log().toStdString();
}

TEST_F(AgsImportTableTest, ErrorsEndTheTableButKeepWhatWasImported)
{
    // The first SAMP row is good, the second has a day that does not exist, and the third belongs
    // to BH2 and lies behind the error. The unit dd/mm/yyyy is needed for the second date to be
    // read as a date at all.
    open(Locations() + Group(QStringLiteral("SAMP"),
                             {QStringLiteral("LOCA_ID"), QStringLiteral("SAMP_TOP"), QStringLiteral("SAMP_DATE")},
                             {{"BH1", "1", "2010-12-25"}, {"BH1", "2", "31/02/2010"}, {"BH2", "3", "2011-01-01"}},
                             {QString(), QStringLiteral("m"), QStringLiteral("dd/mm/yyyy")}));
    importLocations();

    auto missing = table(QStringLiteral("SAMP"), QStringLiteral("Time Data"));
    // SAMP_BASE is not a heading of the group. The error comes up before a row is stored, so no
    // list may be left in the borehole.
    missing->FieldMap = QStringList{"Borehole Reference=LOCA_ID", "Top=SAMP_BASE", "Value=SAMP_TOP"};
    try {
        missing->ImportData();
        ADD_FAILURE() << "no error for a heading the group lacks";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("SAMP_BASE"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(borehole(0).FindDataLists({qdTmInterval}).empty());

    int done = 0;
    auto dates = table(QStringLiteral("SAMP"), QStringLiteral("Time Data"));
    // Counts the closing report. It has to come once even though the import ends with an
    // exception, since a progress display would otherwise stay open. The last parameter, which can
    // abort the run, is left alone.
    dates->StatusCallback = [&done](int major, int minor, const QString &message, bool &) {
        if (major == 100 && minor == 100 && message == QStringLiteral("Progress: Done"))
            ++done;
    };
    dates->FieldMap =
        QStringList{"Borehole Reference=LOCA_ID", "Top=SAMP_TOP", "Sample Date=SAMP_DATE", "Value=SAMP_TOP"};
    try {
        dates->ImportData();
        ADD_FAILURE() << "no error for an invalid date";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'31/02/2010' is not a valid date"));
    }
    EXPECT_EQ(done, 1);
    // The first row stays, the row with the bad date leaves no item behind, and nothing is undone.
    // The list is named after SAMP_TOP, the heading of the value.
    EXPECT_EQ(ListSummary(borehole(0), qdTmInterval), QStringList{"SAMP_TOP/SAMP:1"});
    const auto *first = static_cast<const TTmIntervalData *>(borehole(0).FindDataLists({qdTmInterval})[0]->Items(0));
    EXPECT_DOUBLE_EQ(first->SampleDate, EncodeDate(2010, 12, 25));
}

// ---------------------------------------------------------------------------
// Progress and Cancel
// ---------------------------------------------------------------------------

TEST_F(AgsImportTableTest, ProgressIsReportedOnceForEachChangeAndEndsWithDone)
{
    // Ten rows make each row worth ten per cent, so progress can be followed in round numbers.
    QList<QStringList> rows;
    for (int i = 0; i < 10; ++i)
        rows << QStringList{"BH1", QString::number(i)};
    open(Locations() + Group(QStringLiteral("GEOL"), {QStringLiteral("LOCA_ID"), QStringLiteral("GEOL_TOP")}, rows));
    importLocations();
    auto t = table(QStringLiteral("GEOL"), QStringLiteral("Lithology"));
    t->SetFieldMapping(QStringLiteral("Top"), QStringLiteral("GEOL_TOP"));
    QList<std::pair<int, int>> reports;
    t->StatusCallback = [&reports](int major, int minor, const QString &, bool &) {
        reports << std::pair{major, minor};
    };
    t->ImportData();
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.back(), (std::pair{100, 100}));
    // Compares neighbouring reports: a report that repeats the numbers before it should have been
    // held back by UpdateStatus.
    for (int i = 1; i < reports.size(); ++i)
        EXPECT_NE(reports[i], reports[i - 1]);
    bool aborted = false;
    const qsizetype before = reports.size();
    // The numbers equal those of the last report and the text is new, so this shows that a change
    // is judged by the two numbers and not by the message.
    t->UpdateStatus(100, 100, QStringLiteral("again"), aborted);
    EXPECT_EQ(reports.size(), before);
}

TEST_F(AgsImportTableTest, CancelStopsBetweenRows)
{
    QList<QStringList> rows;
    for (int i = 0; i < 10; ++i)
        rows << QStringList{"BH1", QString::number(i)};
    open(Locations() + Group(QStringLiteral("GEOL"), {QStringLiteral("LOCA_ID"), QStringLiteral("GEOL_TOP")}, rows));
    importLocations();

    auto aborting = table(QStringLiteral("GEOL"), QStringLiteral("Lithology"));
    aborting->SetFieldMapping(QStringLiteral("Top"), QStringLiteral("GEOL_TOP"));
    // The callback asks for the stop through its last parameter. With ten rows the report reaches
    // 30 after the third, so rows four to ten are not imported.
    aborting->StatusCallback = [](int major, int, const QString &, bool &aborted) { aborted = major >= 30; };
    aborting->ImportData();
    const std::vector<TBaseDataList *> lists = borehole(0).FindDataLists({qdLithology});
    ASSERT_EQ(lists.size(), 1u);
    // The three rows imported before the stop are kept, and ImportData returns normally instead of
    // raising an error.
    EXPECT_EQ(lists[0]->Count(), 3);

    // The other way to stop: the program-wide flag, set here before the import begins, so not even
    // the first row is taken. TearDown resets it for the tests that follow.
    ZardozCancelled() = true;
    // Uses another kind than the table above, because the three lithology items are still in the
    // borehole and would hide the result.
    auto cancelled = table(QStringLiteral("GEOL"), QStringLiteral("Interval Data"));
    cancelled->FieldMap = QStringList{"Borehole Reference=LOCA_ID", "Top=GEOL_TOP", "Value=GEOL_TOP"};
    cancelled->ImportData();
    EXPECT_TRUE(borehole(0).FindDataLists({qdInterval}).empty());
}

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

TEST_F(AgsImportTableTest, TemplateKeepsTheMappedFieldsOfEachTable)
{
    open(Locations() +
         Group(QStringLiteral("ISPT"),
               {QStringLiteral("LOCA_ID"), QStringLiteral("ISPT_TOP"), QStringLiteral("ISPT_NVAL"),
                QStringLiteral("ISPT_PEN")},
               {{"BH1", "1", "12", "450"}}) +
         Group(QStringLiteral("GEOL"),
               {QStringLiteral("LOCA_ID"), QStringLiteral("GEOL_TOP"), QStringLiteral("GEOL_DESC")},
               {{"BH1", "0", "Clay"}}));
    auto loc = table<TImportLocTable>(QStringLiteral("LOCA"), QString());
    loc->SetFieldMapping(QStringLiteral("Easting"), QStringLiteral("LOCA_NATE"));
    loc->SetFieldMapping(QStringLiteral("Edit Text"), QStringLiteral("LOCA_REM"));
    // Appended by hand, so that the template has to keep two lines for the same field.
    loc->FieldMap << QStringLiteral("Edit Text=LOCA_TYPE");
    auto ispt = table(QStringLiteral("ISPT"), QStringLiteral("Interval Data"));
    ispt->FieldMap = QStringList{
        "Borehole Reference=LOCA_ID", "Column Title=", "Top=ISPT_TOP", "Base=", "Value=ISPT_NVAL", "Value=ISPT_PEN"};
    auto geol = table(QStringLiteral("GEOL"), QStringLiteral("Lithology"));
    geol->SetFieldMapping(QStringLiteral("Top"), QStringLiteral("GEOL_TOP"));
    geol->SetFieldMapping(QStringLiteral("Description"), QStringLiteral("GEOL_DESC"));
    TImportTable unset;  // no program table: writes nothing

    auto written = NewImportTemplate();
    // The items of a braced list need one common type, so the pointer to the location table is
    // converted to its base class.
    for (const TImportTable *t : {static_cast<TImportTable *>(loc.get()), ispt.get(), &unset, geol.get()})
        t->SaveToTemplate(written->Table());
    // Passes through XML text and back, so the checks below see what a saved file would return and
    // not the objects that were filled in.
    const auto read = ParseImportTemplate(ImportTemplateXml(*written));
    // Four tables were asked to save, but the one without a program table adds nothing and leaves
    // no empty entry.
    ASSERT_EQ(read->Table().Count(), 3);
    EXPECT_EQ(read->Table().Items(0).TableName(), QStringLiteral("LOCA"));
    EXPECT_EQ(read->Table().Items(0).HxTableName(), QStringLiteral("BH Info"));
    EXPECT_EQ(read->Table().Items(1).HxTableName(), QStringLiteral("Interval Data"));
    const IXMLFieldTypeList &isptFields = read->Table().Items(1).Field();
    QStringList pairs;
    for (int i = 0; i < isptFields.Count(); ++i)
        pairs << isptFields.Items(i).HxField() + u'=' + isptFields.Items(i).ImField();
    // Lines without a heading, "Column Title=" and "Base=", are not written, while both "Value"
    // lines are kept in their order.
    EXPECT_EQ(pairs, (QStringList{"Borehole Reference=LOCA_ID", "Top=ISPT_TOP", "Value=ISPT_NVAL", "Value=ISPT_PEN"}));

    // Read back: location and grouped tables take the template's lines as they
    // stand; other kinds only set the fields their map holds.
    auto loc2 = table<TImportLocTable>(QStringLiteral("LOCA"), QString());
    loc2->SetFromTemplate(read->Table().Items(0));
    // Four lines instead of the usual eight: the template's lines replace the map, so fields that
    // were not mapped when it was saved have no line afterwards.
    EXPECT_EQ(loc2->FieldMap, (QStringList{"Borehole Reference=LOCA_ID", "Easting=LOCA_NATE", "Edit Text=LOCA_REM",
                                           "Edit Text=LOCA_TYPE"}));
    auto ispt2 = table(QStringLiteral("ISPT"), QStringLiteral("Interval Data"));
    ispt2->SetFromTemplate(read->Table().Items(1));
    EXPECT_EQ(ispt2->FieldMap, pairs);

    IXMLTableType &geolTable = read->Table().Items(2);
    // Adds a field that lithology does not have, as a template made for another table might
    // contain.
    IXMLFieldType &stray = geolTable.Field().Add();
    stray.SetHxField(QStringLiteral("Sample Date"));
    stray.SetImField(QStringLiteral("GEOL_TOP"));
    auto geol2 = table(QStringLiteral("GEOL"), QStringLiteral("Lithology"));
    geol2->SetFromTemplate(geolTable);
    // The map keeps its full set of lines, with "Base=" and "Lithology=" left blank, and the stray
    // "Sample Date" is dropped because no line has that name.
    EXPECT_EQ(geol2->FieldMap, (QStringList{"Borehole Reference=LOCA_ID", "Top=GEOL_TOP",
                                            "Base=", "Lithology=", "Description=GEOL_DESC"}));
}

}  // namespace
