// The worksheet readers over blocks of cells as a workbook delivers them:
// grouped tables from value columns, the generic title, edit texts, depth
// negation, percentages, the setup row, dates, every kind's columns, and a
// decimal-comma locale.

#include "exchange/XLLoader.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/XlsxWorkbook.h"
#include "shell/LocalFormatScope.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using TRows = std::vector<std::vector<const char *>>;

// A block of cells: "#" before a text makes a number cell of it, "" an empty cell.
TXlArray Block(const TRows &rows)
{
    // The widest row sets the column count, so rows may be ragged. A cell that a short row doesn't
    // list is left as the new block made it, the same as a cell given as "".
    int cols = 0;
    for (const auto &row : rows)
        cols = std::max(cols, int(row.size()));
    TXlArray block(int(rows.size()), cols);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c) {
            const QString text = QString::fromUtf8(rows[size_t(r)][size_t(c)]);
            if (text.startsWith(u'#'))
                block.At(r + 1, c + 1) = TXlValue::FromNumber(text.mid(1).toDouble());
            else if (!text.isEmpty())
                block.At(r + 1, c + 1) = TXlValue::FromText(text);
        }
    return block;
}

// GoogleTest builds a fresh fixture for each test, so a test starts with its own module. Within
// one test the tables of successive read() calls add up until module.ClearLists().
class XLLoaderTest : public ::testing::Test {
protected:
    // Sets the format in which text cells are read, so results don't depend on the machine. The
    // month comes first here: "3/4/2021" is expected as 4 March 2021.
    XLLoaderTest() { SetLocalFormatSettings(TFormatSettings::Invariant()); }

    // Reads the block with the reader of the kind into the module.
    bool read(TQDData kind, const TRows &titles, const TRows &rows, const QString &group, bool negate = false)
    {
        // Each call makes a new reader, so anything carried from one sheet to the next must live
        // in the module. The reader is asked for its problems before it goes out of scope.
        std::unique_ptr<TReadXLCustom> reader = XLReaderClasses[kind]();
        // ReadData takes the rows before the titles, the reverse of this helper's parameters. If
        // it throws, problems still holds the list of the call before.
        const bool produced = reader->ReadData(Block(rows), Block(titles), group, module, negate);
        problems = reader->Problems();
        return produced;
    }
    // Neither index is checked here, and callers cast the result to the record type of the kind
    // they read. Assert the counts first where a table or row may be missing.
    TBaseData &item(int list, int index) const { return *module.Items(list)->Items(index); }

    // Declared before module, so it is constructed before it and destroyed after it.
    TestHome home;
    TQDDataModule module;
    QStringList problems;
};

TEST_F(XLLoaderTest, EveryKindHasItsReader)
{
    // The reader table is indexed by the kind itself. An entry in the wrong place would still make
    // a reader, but one that reports another kind.
    for (TQDData kind : AllQDData)
        EXPECT_EQ(XLReaderClasses[kind]()->Kind(), kind) << int(kind);
}

TEST_F(XLLoaderTest, PointSheetMakesATablePerValueColumnAndTheGenericTitleTakesTheTableName)
{
    // Depth is shared by both tables. Gamma gets the points 10 and 11, while the Value column gets
    // only 20, because its second cell is empty.
    EXPECT_TRUE(read(qdPoint, {{"Depth", "Gamma", "Value"}}, {{"1", "10", "20"}, {"2", "11", ""}}, "Logs"));
    ASSERT_EQ(module.Count(), 2);
    EXPECT_EQ(module.Items(0)->TableName, "Gamma");
    EXPECT_EQ(module.Items(1)->TableName, "Logs");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(module.Items(i)->GroupName, "Logs");
        EXPECT_EQ(module.Items(i)->TableType(), qdPoint);
    }
    EXPECT_EQ(module.Items(0)->Count(), 2);
    EXPECT_EQ(module.Items(1)->Count(), 1);  // a point without a value is no point
    EXPECT_EQ(static_cast<TPointData &>(item(1, 0)).Value.Value(), 20);
}

TEST_F(XLLoaderTest, ValueColumnWithoutValuesLeavesNoTableButTextColumnsKeepTheirRows)
{
    struct Case {
        TQDData kind;
        TRows titles;
        TRows rows;
        // The expected row count of the single table. A value column with only blank cells gives
        // -1, and the " " of the first case counts as blank; text kinds keep a row whose text is
        // empty.
        int items;  // -1: no table
    };
    const Case cases[] = {
        {qdPoint, {{"Depth", "Gamma"}}, {{"1", ""}, {"2", " "}}, -1},
        {qdInterval, {{"Top", "Base", "Sand"}}, {{"1", "2", ""}}, -1},
        {qdTmInterval, {{"Top", "Base", "Sample Date", "Flow"}}, {{"1", "2", "3/4/2021", ""}}, -1},
        {qdIntervalText, {{"Top", "Base", "Notes"}}, {{"1", "2", ""}, {"2", "3", ""}}, 2},
        {qdPointText, {{"Depth", "Notes"}}, {{"1", ""}}, 1},
    };
    for (const Case &c : cases) {
        // Without this, the table of an earlier case would still be counted below.
        module.ClearLists();
        const bool produced = read(c.kind, c.titles, c.rows, "Table");
        // The return value must agree with the module: true exactly when a table is expected.
        EXPECT_EQ(produced, c.items >= 0) << int(c.kind);
        ASSERT_EQ(module.Count(), c.items >= 0 ? 1 : 0) << int(c.kind);
        if (c.items >= 0) {
            EXPECT_EQ(module.Items(0)->Count(), c.items) << int(c.kind);
        }
    }
}

TEST_F(XLLoaderTest, TwoSheetsWhoseValueColumnsShareATitleFillOneTable)
{
    read(qdPoint, {{"Depth", "Gamma"}}, {{"1", "10"}}, "Run 1");
    read(qdPoint, {{"Depth", "GAMMA"}}, {{"2", "11"}, {"3", "12"}}, "Run 2");
    // Titles are matched without regard to case, and the differing groups "Run 1" and "Run 2"
    // don't split the table: 1 + 2 = 3 points.
    ASSERT_EQ(module.Count(), 1);
    EXPECT_EQ(module.Items(0)->Count(), 3);
}

TEST_F(XLLoaderTest, EditTextSheetsFeedTheOneUnnamedTableNumberedPerSheet)
{
    read(qdText, {{"Name", "Text"}}, {{"Driller", "J. Smith"}, {"Rig", "CME-55"}}, "Site");
    read(qdText, {{"Name", "Text"}}, {{"Client", "Council"}}, "Project");
    ASSERT_EQ(module.Count(), 1);
    auto &list = static_cast<TEditList &>(*module.Items(0));
    // The sheet's name goes into the Group of each item rather than into the list, which is how
    // several sheets can share one list.
    EXPECT_EQ(list.TableName, "");
    EXPECT_EQ(list.GroupName, "");
    ASSERT_EQ(list.Count(), 3);
    const struct {
        const char *group, *field, *text;
        int order;
    } expected[] = {{"Site", "Driller", "J. Smith", 0},
                    {"Site", "Rig", "CME-55", 1},
                    {"Project", "Client", "Council", 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetData(i)->Group, expected[i].group);
        EXPECT_EQ(list.GetData(i)->FieldName, expected[i].field);
        EXPECT_EQ(list.GetData(i)->Text, expected[i].text);
        EXPECT_EQ(list.GetData(i)->Order, expected[i].order);
    }
}

TEST_F(XLLoaderTest, NegationTurnsNumericDepthsAndLeavesOtherTexts)
{
    // Top and Base cover four inputs to the negation: a numeric text, a text that is no number, a
    // zero and a true number cell.
    read(qdInterval, {{"Top", "Base", "Value"}}, {{"12.5", "n/a", "1"}, {"0", "#3", "2"}}, "Sand", true);
    auto &first = static_cast<TIntervalData &>(item(0, 0));
    EXPECT_EQ(first.Top.FloatKind(), fkReal);
    EXPECT_EQ(first.Top.Value(), -12.5);
    EXPECT_EQ(first.Base.FloatKind(), fkString);
    EXPECT_EQ(first.Base.Text(), "n/a");
    EXPECT_EQ(first.Value.Value(), 1);  // values are never negated
    auto &second = static_cast<TIntervalData &>(item(0, 1));
    // Negating 0 must not give -0.0. An equality check can't show that, since -0.0 == 0, so the
    // sign bit is tested.
    EXPECT_FALSE(std::signbit(second.Top.Value()));
    EXPECT_EQ(second.Base.Value(), -3);

    // Empties the module so that item(0, 0) below is the line and not the interval read above.
    module.ClearLists();
    read(qdHorzLine, {{"Left", "Right", "Line"}}, {{"10", "20", "0/1/0/0"}}, "", true);
    auto &line = static_cast<THorizLineData &>(item(0, 0));
    EXPECT_EQ(line.Left().Value(), 10);  // positions across the log
    EXPECT_EQ(line.Right().Value(), 20);
}

TEST_F(XLLoaderTest, PercentageSheetNamesItsColumnsFromTheTitles)
{
    // Unlike the point sheet, all value columns go into one table, each row holding one value per
    // field.
    read(qdPercentage, {{"Top", "Base", "Sand", "Clay"}}, {{"0", "1", "60", "40"}, {"1", "2", "30", "70"}}, "Grain");
    ASSERT_EQ(module.Count(), 1);
    auto &list = static_cast<TPercentDataList &>(*module.Items(0));
    EXPECT_EQ(list.TableName, "Grain");
    EXPECT_EQ(list.Fields, (QStringList{"Sand", "Clay"}));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetData(1)->Values.Count(), 2);
    EXPECT_EQ(list.GetData(1)->Values[1].Value(), 70);

    // A second sheet of the table finds its columns by name.
    read(qdPercentage, {{"Top", "Base", "Clay", "Silt"}}, {{"2", "3", "10", "90"}}, "Grain");
    // Clay keeps its index 1 although it is the first value column of this sheet, and the unknown
    // Silt is appended as index 2.
    EXPECT_EQ(list.Fields, (QStringList{"Sand", "Clay", "Silt"}));
    const TPercentData &added = *list.GetData(2);
    ASSERT_EQ(added.Values.Count(), 3);
    // This sheet has no Sand column, so the new row holds an empty value there, not a zero.
    EXPECT_EQ(added.Values[0].FloatKind(), fkEmpty);
    EXPECT_EQ(added.Values[1].Value(), 10);
    EXPECT_EQ(added.Values[2].Value(), 90);
    // Rows read earlier grow with the field list, here from 2 values to 3, so an index into Fields
    // fits every row.
    EXPECT_EQ(list.GetData(0)->Values.Count(), 3);
}

TEST_F(XLLoaderTest, SetupRowSetsTheHeaderByTitle)
{
    const TRows titles = {{"Start Depth", "End Depth", "Easting", "Northing", "Elevation", "Collar Elevation"}};
    // Only the first row counts; the row of nines must leave no trace. The empty start depth and
    // the unreadable northing are both expected as 0.
    EXPECT_TRUE(
        read(qdBase, titles, {{"", "#45", "#100.5", "junk", "300", "310"}, {"9", "9", "9", "9", "9", "9"}}, ""));
    EXPECT_EQ(module.TopDepth, 0);
    EXPECT_EQ(module.BaseDepth, 45);
    EXPECT_EQ(module.Easting, 100.5);
    EXPECT_EQ(module.Northing, 0);
    EXPECT_EQ(module.Elevation, 300);
    EXPECT_EQ(module.Collar, 310);  // "Collar Elevation" is the collar
    // The setup row fills the module's own fields and adds no table, though the read reports
    // success.
    EXPECT_EQ(module.Count(), 0);

    // A second setup sheet overwrites the first. Negation flips the sign rather than forcing a
    // negative: 5 becomes -5, and -45 becomes 45.
    read(qdBase, titles, {{"5", "-45", "1", "2", "3", "4"}}, "", true);
    EXPECT_EQ(module.TopDepth, -5);
    EXPECT_EQ(module.BaseDepth, 45);
    EXPECT_EQ(module.Elevation, 3);  // only depths are negated

    // A setup sheet without a data row is an error that throws, not a false return.
    EXPECT_THROW(read(qdBase, titles, {}, ""), Exception);
}

TEST_F(XLLoaderTest, OneCellBlocksAreRead)
{
    EXPECT_TRUE(read(qdBase, {{"Start Depth"}}, {{"5"}}, ""));
    EXPECT_EQ(module.TopDepth, 5);
    // The sheet has no text column at all, which leaves Text empty instead of failing. The setup
    // read above added no table, so the note is in table 0.
    EXPECT_TRUE(read(qdNote, {{"Name"}}, {{"Remark"}}, "Notes"));
    auto &note = static_cast<TEditData &>(item(0, 0));
    EXPECT_EQ(note.FieldName, "Remark");
    EXPECT_EQ(note.Text, "");
}

TEST_F(XLLoaderTest, EmptyDatesStayEmptyAndUnreadableOnesAreReported)
{
    read(qdWaterLevel, {{"Top", "Base", "Aquifer Name", "Sample Date"}},
         {{"1", "2", "Upper", "3/4/2021"}, {"2", "3", "Upper", ""}, {"3", "4", "Lower", "sometime"}}, "");
    EXPECT_EQ(static_cast<TWaterLevelData &>(item(0, 0)).SampleDate, EncodeDate(2021, 3, 4));
    EXPECT_EQ(static_cast<TWaterLevelData &>(item(0, 1)).SampleDate, 0);
    // The row with the unreadable date is kept, and its date is 0 just like the empty one. Only
    // the problem list tells the two apart.
    EXPECT_EQ(static_cast<TWaterLevelData &>(item(0, 2)).SampleDate, 0);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("sometime"));
}

// Each kind reads its fields from the columns of its layout.
TEST_F(XLLoaderTest, EveryKindReadsItsColumns)
{
    struct Case {
        TQDData kind;
        // The cells in the order of the kind's layout, depths first. One row is enough, since
        // check looks at a single record.
        std::vector<const char *> row;
        std::function<void(const TBaseData &)> check;
    };
    const Case cases[] = {
        {qdTmInterval,
         {"1", "2", "3/4/2021", "7"},
         [](const TBaseData &d) {
             auto &i = static_cast<const TTmIntervalData &>(d);
             EXPECT_EQ(i.SampleDate, EncodeDate(2021, 3, 4));
             EXPECT_EQ(i.Value.Value(), 7);
         }},
        {qdVerticalText,
         {"1", "2", "up the hole"},
         [](const TBaseData &d) { EXPECT_EQ(static_cast<const TIntervalTextData &>(d).Text, "up the hole"); }},
        {qdFill,
         {"1", "2", "Clay"},
         [](const TBaseData &d) { EXPECT_EQ(static_cast<const TFillData &>(d).Key, "Clay"); }},
        {qdPointText,
         {"1", "a note"},
         [](const TBaseData &d) { EXPECT_EQ(static_cast<const TPointTextData &>(d).Text, "a note"); }},
        {qdLithology,
         {"1", "2", "Sand", "0/1/0/0", "fine grained"},
         [](const TBaseData &d) {
             auto &l = static_cast<const TLithologyData &>(d);
             EXPECT_EQ(l.Key, "Sand");
             EXPECT_EQ(l.Contact, "0/1/0/0");
             EXPECT_EQ(l.Description, "fine grained");
         }},
        {qdWellConstruction,
         {"1", "2", "8", "4", "Grout", "0.5", "cement"},
         [](const TBaseData &d) {
             auto &w = static_cast<const TWellConstructionData &>(d);
             EXPECT_EQ(w.OuterDiam.Value(), 8);
             EXPECT_EQ(w.InnerDiam.Value(), 4);
             EXPECT_EQ(w.Key, "Grout");
             EXPECT_EQ(w.Offset.Value(), 0.5);
             EXPECT_EQ(w.Description, "cement");
         }},
        {qdInterbed,
         {"1", "2", "Coal"},
         [](const TBaseData &d) { EXPECT_EQ(static_cast<const TInterbedData &>(d).Key, "Coal"); }},
        {qdSymbol,
         {"1", "2", "12/255", "3"},
         [](const TBaseData &d) {
             auto &s = static_cast<const TSymbolData &>(d);
             // The cell "12/255" holds two numbers: the symbol before the slash and its colour
             // after it.
             EXPECT_EQ(s.Symbol.Number(), 12);
             EXPECT_EQ(s.Symbol.Color(), 255);
             EXPECT_EQ(s.Size.Value(), 3);
         }},
        {qdPtSymbol,
         {"1", "7/0", "marker"},
         [](const TBaseData &d) {
             auto &s = static_cast<const TPtSymbolData &>(d);
             EXPECT_EQ(s.Symbol.Number(), 7);
             EXPECT_EQ(s.Text, "marker");
         }},
        {qdOrientation,
         {"1", "120", "35"},
         [](const TBaseData &d) {
             auto &o = static_cast<const TOrientationData &>(d);
             EXPECT_EQ(o.Azimuth.Value(), 120);
             EXPECT_EQ(o.Dip.Value(), 35);
         }},
        {qdScales,
         {"1", "2", "0", "150"},
         [](const TBaseData &d) {
             auto &s = static_cast<const TScaleData &>(d);
             EXPECT_EQ(s.MinValue.Value(), 0);
             EXPECT_EQ(s.MaxValue.Value(), 150);
         }},
        {qdTadpole,
         {"1", "120", "35", "$FF", "2"},
         [](const TBaseData &d) {
             auto &t = static_cast<const TTadpoleData &>(d);
             // A colour may be written in hexadecimal with a leading $: $FF is 255. The fracture
             // case below uses the decimal form.
             EXPECT_EQ(t.Color, 255);
             EXPECT_EQ(t.Value.Value(), 2);
         }},
        {qdFracture,
         {"1", "120", "35", "16", "0.2", "4"},
         [](const TBaseData &d) {
             auto &f = static_cast<const TFractureData &>(d);
             EXPECT_EQ(f.Dip.Value(), 35);
             EXPECT_EQ(f.Color, 16);
             EXPECT_EQ(f.Aperture().Value(), 0.2);
             EXPECT_EQ(f.Radius.Value(), 4);
         }},
        {qdBitmap,
         {"1", "2", "40", "junk", "core.png"},
         [](const TBaseData &d) {
             auto &b = static_cast<const TBitmapData &>(d);
             EXPECT_EQ(b.HeaderPixels, 40);
             // An unreadable pixel count gives 0, and the file name in the next column is still
             // read.
             EXPECT_EQ(b.FooterPixels, 0);
             EXPECT_EQ(b.Filename, "core.png");
         }},
    };
    for (const Case &c : cases) {
        // Failures inside a check lambda would show only the lambda's line; the trace adds the
        // kind.
        SCOPED_TRACE(int(c.kind));
        module.ClearLists();
        // Every column has the same title, so the reader can find the fields only by position.
        std::vector<const char *> titles(c.row.size(), "Title");
        // Reads with negation on, so the checks also prove that fields such as azimuth, dip,
        // diameter and scale limits keep their sign.
        read(c.kind, {titles}, {c.row}, "Table", true);
        ASSERT_EQ(module.Count(), 1);
        ASSERT_EQ(module.Items(0)->Count(), 1);
        EXPECT_EQ(module.Items(0)->TableType(), c.kind);
        const TBaseData &d = item(0, 0);
        // The cast gives null for a record of another class, which then skips these checks. Top 1
        // and Base 2 must arrive as -1 and -2.
        if (auto *interval = dynamic_cast<const TLineData *>(&d); interval && c.kind != qdHorzLine) {
            EXPECT_EQ(interval->Top.Value(), -1);
            EXPECT_EQ(interval->Base.Value(), -2);
        }
        if (auto *point = dynamic_cast<const TPointBaseData *>(&d)) {
            EXPECT_EQ(point->Depth.Value(), -1);
        }
        c.check(d);
    }
}

TEST_F(XLLoaderTest, DecimalCommaLocaleReadsAndNegatesInTheUsersFormat)
{
    LocalFormatScope german(GermanFormatSettings());
    // The first row has texts in the user's format, "12,5" for 12.5; the second has number cells,
    // whose values must not change with the format. Depths are negated in both.
    read(qdPoint, {{"Tiefe", "Gamma"}}, {{"12,5", "3,25"}, {"#7.5", "#1.5"}}, "Logs", true);
    auto &first = static_cast<TPointData &>(item(0, 0));
    EXPECT_EQ(first.Depth.Value(), -12.5);
    EXPECT_EQ(first.Value.Value(), 3.25);
    auto &second = static_cast<TPointData &>(item(0, 1));
    EXPECT_EQ(second.Depth.Value(), -7.5);
    EXPECT_EQ(second.Value.Value(), 1.5);

    read(qdWaterLevel, {{"Top", "Base", "Name", "Datum"}}, {{"1", "2", "A", "04.03.2021"}}, "");
    // The Gamma table of the first read is still table 0, so the water levels are table 1.
    // "04.03.2021" is read day first.
    EXPECT_EQ(static_cast<TWaterLevelData &>(*module.Items(1)->Items(0)).SampleDate, EncodeDate(2021, 3, 4));
}

}  // namespace
