// Curves, cross plots, bar graphs and their values, scale bars, tadpoles and
// fractures: each column's record stream decoded and compared with the rows
// it must hold.

#include "CompileTestSupport.h"

#include "../shell/LocalFormatScope.h"
#include "design/ldBarColumns.h"
#include "design/ldBodyLines.h"
#include "design/ldCurveColumns.h"
#include "design/ldStructureColumns.h"
#include "log/BodyColumnFixture.h"
#include "log/LVHeader.h"
#include "log/QDBodyCross.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"
#include "log/QDBodyTexts.h"
#include "log/Worm.h"
#include "shell/DateFilter.h"

using namespace compiletest;

namespace {

// Fixture for the column tests. Each test fills typed tables from cell texts, adds design items
// that find their table by EntName, compiles, and decodes the fixed-size binary records of the
// resulting column. Cells are given as text so that a row can hold an empty or unreadable value
// such as "x", which is how the tests reach the rules for leaving rows out.
class GraphColumnsTest : public CompileTest {
protected:
    // Point rows of (depth, value) cell texts.
    TBaseDataList &AddPoints(const QString &name, std::initializer_list<std::pair<const char *, const char *>> rows)
    {
        auto &table = AddTable(name, qdPoint);
        for (const auto &[depth, value] : rows) {
            auto &row = AddRow<TPointData>(table);
            Set(row.Depth, depth);
            Set(row.Value, value);
        }
        return table;
    }

    // Interval rows of (top, base, value) cell texts.
    TBaseDataList &AddIntervals(const QString &name,
                                std::initializer_list<std::tuple<const char *, const char *, const char *>> rows)
    {
        auto &table = AddTable(name, qdInterval);
        for (const auto &[top, base, value] : rows) {
            auto &row = AddRow<TIntervalData>(table);
            Set(row.Top, top);
            Set(row.Base, base);
            Set(row.Value, value);
        }
        return table;
    }

    // Scale rows of (top, base, min, max) cell texts.
    void AddScales(const QString &name, std::initializer_list<std::array<const char *, 4>> rows)
    {
        auto &table = AddTable(name, qdScales);
        for (const auto &cells : rows) {
            auto &row = AddRow<TScaleData>(table);
            Set(row.Top, cells[0]);
            Set(row.Base, cells[1]);
            Set(row.MinValue, cells[2]);
            Set(row.MaxValue, cells[3]);
        }
    }

    // Time-interval rows of (top, base, value) on the dates.
    void AddTimeIntervals(const QString &name, std::initializer_list<std::pair<double, const char *>> rows)
    {
        // The caller gives only a date and a value for each row. The depths are made up here:
        // intervals one unit long with a gap of one between them, so three rows get 0 to 1, 2 to 3
        // and 4 to 5. A test can therefore tell from the top alone which rows survived a filter.
        auto &table = AddTable(name, qdTmInterval);
        double top = 0;
        for (const auto &[date, value] : rows) {
            auto &row = AddRow<TTmIntervalData>(table);
            row.Top.SetValue(top, fkReal);
            row.Base.SetValue(top + 1, fkReal);
            Set(row.Value, value);
            row.SampleDate = date;
            top += 2;
        }
    }

    // Reads the depths in the order the table holds them now, which is what shows a sort done in
    // place. The cast is unchecked, so pass only tables whose rows are TPointData, such as those
    // from AddPoints.
    static std::vector<double> Depths(const TBaseDataList &table)
    {
        std::vector<double> depths;
        for (const TBaseData *item : table)
            depths.push_back(static_cast<const TPointData *>(item)->Depth.Value());
        return depths;
    }
};

// --- curves -------------------------------------------------------------------------------------

TEST_F(GraphColumnsTest, CurveWritesSortedPointsWithNullsForMissingValues)
{
    // The rows are out of depth order and cover each kind of gap: a value that is text, a row
    // without a depth, and a row at 15 whose value is set by SetBelow on the next line. Index 4
    // there means the order of adding, so that call must come before the compile sorts the table.
    auto &table = AddPoints("GR", {{"10", "35"}, {"5", "text"}, {"20", "72"}, {"", "50"}, {"15", ""}});
    SetBelow(static_cast<TPointData *>(table.Items(4))->Value, 0.5);
    auto &item = AddItem<TldCurve>(liBody, {250, 0, 1250, 0});
    // The table was added as "GR", so this spelling also checks that the lookup ignores case.
    item.EntName = QStringLiteral("gr");
    item.MinLeft = false;
    item.ldPen.MakePen(psDash, clRed, 2, 0);
    item.Rounding = 5;
    item.Symbol_num = 3;
    auto &curve = CompileSingle<TQDCurve>();
    // Records are 16 bytes, depth at offset 0 and value at 8. A missing value keeps its depth and
    // is written as null, while the row without a depth is dropped. The row at 5 has no usable
    // value and still sets DataTop below, but nulls take no part in DataMin and DataMax.
    EXPECT_EQ(Doubles(curve.Data, 16, {0, 8}), (Rows{{5, Null}, {10, 35}, {15, Null}, {20, 72}}));
    EXPECT_EQ(Depths(table)[0], 5);  // the data module's table is left sorted
    EXPECT_EQ(curve.DataTop, 5);
    EXPECT_EQ(curve.DataBase, 20);
    EXPECT_EQ(curve.DataMin, 35);
    EXPECT_EQ(curve.DataMax, 72);
    EXPECT_EQ(curve.BoundRect(), (TRect{250, 0, 1250, 0}));
    EXPECT_FALSE(curve.LeftMin);
    EXPECT_EQ(curve.Pen(), (TPen{clRed, 2, psDash}));
    EXPECT_EQ(curve.Rounding, 5);
    EXPECT_EQ(curve.Symbol_num, 3);
    EXPECT_TRUE(curve.UserScale.isEmpty());
}

TEST_F(GraphColumnsTest, AutomaticCurveScaleIsWidenedFromTheData)
{
    AddPoints("GR", {{"1", "35"}, {"2", "72"}});
    auto &item = AddItem<TldCurve>();
    item.EntName = QStringLiteral("GR");
    item.ScaleStyle = ssAutomatic;
    auto &curve = CompileSingle<TQDCurve>();
    // The data run from 35 to 72 and the scale from 20 to 100. That is wider than rounding outward
    // to whole tens, which would give 30 and 80.
    EXPECT_EQ(curve.DataMin, 20);
    EXPECT_EQ(curve.DataMax, 100);
}

TEST_F(GraphColumnsTest, AutomaticScaleWithoutARangeKeepsTheDesignScale)
{
    AddPoints("Flat", {{"1", "4"}, {"2", "4"}});
    AddPoints("Blank", {{"1", ""}, {"2", "text"}});
    // Three ways for an automatic scale to find no range: equal values, no numeric value, and no
    // table at all. Each must fall back to the limits 0 and 150 set on the item, and a missing
    // table must still produce a column, hence the count of three.
    for (const char *name : {"Flat", "Blank", "Missing"}) {
        auto &item = AddItem<TldCurve>();
        item.EntName = QString::fromLatin1(name);
        item.ScaleStyle = ssAutomatic;
        item.MinVal = 0;
        item.MaxVal = 150;
    }
    log = Compile();
    ASSERT_EQ(log->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        auto &curve = *dynamic_cast<TQDCurve *>(log->Items(i));
        EXPECT_EQ(curve.DataMin, 0) << i;
        EXPECT_EQ(curve.DataMax, 150) << i;
    }
}

TEST_F(GraphColumnsTest, CurveScaleTableKeepsItsFullyUsableRows)
{
    AddPoints("GR", {{"1", "3"}});
    // The scale table shares its name with the point table and is told apart by its kind. Its rows
    // come out sorted by top, so the one starting at 50 moves to second place, and the row with
    // "x" as its minimum is dropped whole instead of being written with a null.
    AddScales("GR", {{"50", "100", "0", "200"}, {"0", "50", "0", "100"}, {"100", "150", "x", "10"}});
    auto &item = AddItem<TldCurve>();
    item.EntName = QStringLiteral("GR");
    auto &curve = CompileSingle<TQDCurve>();
    EXPECT_EQ(Doubles(curve.UserScale, 32, {0, 8, 16, 24}), (Rows{{0, 50, 0, 100}, {50, 100, 0, 200}}));
}

class TrueDepthTest : public GraphColumnsTest {
protected:
    void AddSurvey(std::initializer_list<std::tuple<const char *, const char *, const char *>> rows)
    {
        // The name is fixed, so a test calls this once and its items refer to "Dev".
        auto &table = AddTable("Dev", qdOrientation);
        for (const auto &[depth, azimuth, dip] : rows) {
            auto &row = AddRow<TOrientationData>(table);
            Set(row.Depth, depth);
            Set(row.Azimuth, azimuth);
            Set(row.Dip, dip);
        }
    }
};

TEST_F(TrueDepthTest, CurveFollowsTheWellPathOfItsSurvey)
{
    // Stations are given out of depth order, and the one at 45 has an unreadable azimuth. The path
    // expected below has only 0, 30 and 60, so a compiler that kept the bad station or skipped the
    // sort would give different nodes.
    AddSurvey({{"60", "45", "30"}, {"0", "40", "0"}, {"30", "45", "10"}, {"45", "x", "20"}});
    data.Elevation = 250;
    DNA().EndDepth = 80;
    auto &item = AddItem<TldCurve>();
    item.EntName = QStringLiteral("Dev");
    item.TrueDepth = true;
    // Dips are measured from the vertical here, and the path wants inclinations from the
    // horizontal, negative downwards: inclination is dip minus 90. A dip of 0 becomes -90, 10
    // becomes -80 and 30 becomes -60, the figures used in the path built by hand.
    item.VertDip = true;
    item.Rounding = 10;
    // Set to manual on purpose: the compiled column must come out as automatic, because a true
    // depth curve takes its range from the path whatever style the item asks for.
    item.ScaleStyle = ssManual;
    auto &curve = CompileSingle<TQDCurve>();

    // The same path built by hand: dips from the vertical, sorted, unusable rows left out.
    TWorm path(1.0, 80);
    // The origin takes its height from data.Elevation and its direction from the shallowest
    // station after sorting, the one at depth 0, not from the first row of the table.
    TWormRec origin;
    origin.z = 250;
    origin.Azimuth = 40;
    origin.Inclination = -90;
    path.SetOrigin(origin);
    path.Add_Survey_Point(0, 40, -90);
    path.Add_Survey_Point(30, 45, -80);
    path.Add_Survey_Point(60, 45, -60);
    path.BuildWorm();
    // Stops the test if the path has too few nodes, since an empty one would leave nothing to
    // compare and make front() and back() below invalid.
    ASSERT_GT(path.WormCount(), 2);
    Rows expected;
    double low = 1e300, high = -1e300;
    for (int i = 0; i < path.WormCount(); ++i) {
        const TWormRec node = path.GetWormRec(i);
        expected.push_back({node.Depth, node.z});
        low = std::min(low, node.z);
        high = std::max(high, node.z);
    }
    EXPECT_EQ(Doubles(curve.Data, 16, {0, 8}), expected);
    EXPECT_EQ(curve.ScaleStyle, ssAutomatic);
    // The range is rounded outward to multiples of the item's Rounding, here 10: a low of 183.2
    // would become 180, and a high of 250 would stay 250.
    EXPECT_DOUBLE_EQ(curve.DataMin, std::floor(low / 10) * 10);
    EXPECT_DOUBLE_EQ(curve.DataMax, std::ceil(high / 10) * 10);
    EXPECT_EQ(curve.DataTop, expected.front()[0]);
    EXPECT_EQ(curve.DataBase, expected.back()[0]);
}

TEST_F(TrueDepthTest, APlainPointTableHasNoSurveyStations)
{
    AddPoints("GR", {{"1", "3"}, {"2", "4"}});
    auto &item = AddItem<TldCurve>();
    item.EntName = QStringLiteral("GR");
    // A point table has values but no azimuth or dip, so no path can be built. The column stays
    // empty and keeps the design limits 10 and 20, and it must not fall back to plotting the plain
    // values 3 and 4.
    item.TrueDepth = true;
    item.MinVal = 10;
    item.MaxVal = 20;
    auto &curve = CompileSingle<TQDCurve>();
    EXPECT_TRUE(curve.Data.isEmpty());
    EXPECT_EQ(curve.DataMin, 10);
    EXPECT_EQ(curve.DataMax, 20);
}

// A compiled log does not store the automatic ranges: read back from a file,
// each column finds the range the compiler gave it, so the log draws as it did
// when it was compiled.
TEST_F(TrueDepthTest, ColumnsReadBackHaveTheRangesTheCompilerGave)
{
    AddPoints("GR", {{"1", "35"}, {"2", "72"}});
    AddPoints("Flat", {{"1", "4"}, {"2", "4"}});
    AddIntervals("Moist", {{"0", "1", "4"}, {"1", "2", "9"}});
    AddSurvey({{"0", "40", "0"}, {"30", "45", "10"}, {"60", "45", "30"}});
    data.Elevation = 250;
    DNA().EndDepth = 80;
    // The same data on a linear and a non-linear scale, because the range found on reading back
    // has to suit the kind of scale as well as the values.
    for (bool linear : {true, false}) {
        auto &curve = AddItem<TldCurve>();
        curve.EntName = QStringLiteral("GR");
        curve.ScaleStyle = ssAutomatic;
        curve.Linear = linear;
    }
    auto &flat = AddItem<TldCurve>();
    flat.EntName = QStringLiteral("Flat");
    flat.ScaleStyle = ssAutomatic;
    flat.MinVal = 0;
    flat.MaxVal = 150;
    auto &path = AddItem<TldCurve>();
    path.EntName = QStringLiteral("Dev");
    path.TrueDepth = true;
    path.Rounding = 10;
    auto &bars = AddItem<TldHistogram>();
    bars.EntName = QStringLiteral("Moist");
    bars.ScaleStyle = ssAutomatic;
    bars.linear = true;
    auto &cross = AddItem<TldCrossFill>();
    cross.EntName_1 = QStringLiteral("GR");
    cross.EntName_2 = QStringLiteral("Flat");
    // The second curve is automatic over a table whose values are all 4, while its own limits are
    // 1 and 5, so the comparison with the copy also covers a curve with no spread in its data.
    cross.ScaleStyle_1 = cross.ScaleStyle_2 = ssAutomatic;
    cross.Linear_1 = true;
    cross.MinVal2 = 1;
    cross.MaxVal2 = 5;

    // Brings the limits of the three column classes into one comparable form. Another class
    // returns an empty list, and two empty lists compare equal, so a new kind of column added to
    // this test needs its own branch here.
    auto ranges = [](TQDBase &column) -> std::vector<double> {
        if (auto *curve = dynamic_cast<TQDCurve *>(&column))
            return {curve->DataMin, curve->DataMax};
        if (auto *histogram = dynamic_cast<TQDHistogram *>(&column))
            return {histogram->DataMin, histogram->DataMax};
        if (auto *crossFill = dynamic_cast<TQDCrossFill *>(&column))
            return {crossFill->DataMin_1, crossFill->DataMax_1, crossFill->DataMin_2, crossFill->DataMax_2};
        return {};
    };
    log = Compile();
    ASSERT_EQ(log->Count(), 6);
    // Pins one range to known numbers. The loop after it only compares each column with its copy,
    // which would also hold if both were wrong in the same way.
    EXPECT_EQ(ranges(*log->Items(0)), (std::vector<double>{20, 100}));
    for (int i = 0; i < log->Count(); ++i) {
        const std::unique_ptr<TQDBase> copy = SavedAndReadBack(*log->Items(i));
        EXPECT_EQ(ranges(*copy), ranges(*log->Items(i))) << "column " << i;
    }
}

// --- cross plot ---------------------------------------------------------------------------------

TEST_F(GraphColumnsTest, CrossPlotWritesBothCurvesAndSharesTheDepthRange)
{
    AddPoints("RHOB", {{"20", "2.5"}, {"10", "2.2"}, {"15", "x"}});
    AddPoints("NPHI", {{"5", "0.3"}, {"30", ""}});
    auto &item = AddItem<TldCrossFill>();
    item.EntName_1 = QStringLiteral("RHOB");
    item.EntName_2 = QStringLiteral("NPHI");
    item.ldBrush_1 = {bsCross, clYellow};
    item.MidBrush = {bsSolid, clRed};
    auto &cross = CompileSingle<TQDCrossFill>();
    // Unlike a single curve, a cross plot drops rows without a value instead of writing nulls. The
    // depth range spans both tables but counts only the rows written: 5 comes from the second
    // table and 20 from the first, and the dropped row at 30 does not extend it.
    EXPECT_EQ(Doubles(cross.Data1, 16, {0, 8}), (Rows{{10, 2.2}, {20, 2.5}}));
    EXPECT_EQ(Doubles(cross.Data2, 16, {0, 8}), (Rows{{5, 0.3}}));
    EXPECT_EQ(cross.DataTop, 5);
    EXPECT_EQ(cross.DataBase, 20);
    EXPECT_EQ(cross.DataMin_1, 2.2);
    EXPECT_EQ(cross.DataMax_1, 2.5);
    EXPECT_EQ(cross.DataMin_2, 0.3);
    EXPECT_EQ(cross.BrushStyle_1, bsCross);
    EXPECT_EQ(cross.BrushColor_1, clYellow);
    EXPECT_EQ(cross.BrushColor(), clRed);
}

TEST_F(GraphColumnsTest, CrossPlotWithoutItsSecondTableKeepsTheColumnsOwnRange)
{
    AddPoints("RHOB", {{"10", "2.2"}});
    auto &item = AddItem<TldCrossFill>();
    item.EntName_1 = QStringLiteral("RHOB");
    item.EntName_2 = QStringLiteral("Missing");
    auto &cross = CompileSingle<TQDCrossFill>();
    // A newly made column supplies the expected limits, so the test follows the class defaults if
    // they change. The limits of the first curve are not at issue here.
    const TQDCrossFill fresh;
    EXPECT_TRUE(cross.Data2.isEmpty());
    EXPECT_EQ(cross.DataMin_2, fresh.DataMin_2);
    EXPECT_EQ(cross.DataMax_2, fresh.DataMax_2);
}

// --- bar graph ----------------------------------------------------------------------------------

TEST_F(GraphColumnsTest, BarGraphKeepsTableOrderAndLeavesOutIntervalsWithoutAValue)
{
    auto &table = AddIntervals(
        "Moist",
        {{"10", "12", "4"}, {"0", "2", "n/a"}, {"4", "6", ""}, {"20", "22", "9"}, {"7", "", "3"}, {"30", "31", "1"}});
    // Index 5 is the row from 30 to 31. After this call it counts as having no value, so its 1
    // must not become the minimum.
    SetBelow(static_cast<TIntervalData *>(table.Items(5))->Value, 1);
    auto &item = AddItem<TldHistogram>();
    item.EntName = QStringLiteral("Moist");
    item.Background = clYellow;
    item.ldBrush = {bsDiagCross, clGreen};
    auto &bars = CompileSingle<TQDHistogram>();
    EXPECT_EQ(Doubles(bars.Data, 24, {0, 8, 16}), (Rows{{10, 12, 4}, {20, 22, 9}}));
    // Tops without a value still widen the depth range; their bases do not.
    EXPECT_EQ(bars.DataTop, 0);
    // This is the top of the last row, which has no bar; its base of 31 is ignored. Among the rows
    // with bars the deepest base is only 22.
    EXPECT_EQ(bars.DataBase, 30);
    EXPECT_EQ(bars.DataMin, 4);
    EXPECT_EQ(bars.DataMax, 9);
    EXPECT_EQ(bars.FillColor, clYellow);
    EXPECT_EQ(bars.BrushColor(), clGreen);
    EXPECT_EQ(bars.BrushStyle(), bsDiagCross);
}

TEST_F(GraphColumnsTest, BarGraphValuesAreNumbersInAnyLocale)
{
    // Must stand before the cells are filled and last through the compile: the text cell is
    // written with a decimal comma and has to be read back under the same settings to give 3.5.
    const LocalFormatScope german(GermanFormatSettings());
    auto &table = AddTable("Moist", qdInterval);
    auto &real = AddRow<TIntervalData>(table);
    real.Top.SetValue(0, fkReal);
    real.Base.SetValue(1, fkReal);
    real.Value.SetValue(2.5, fkReal);
    auto &text = AddRow<TIntervalData>(table);
    text.Top.SetValue(1, fkReal);
    text.Base.SetValue(2, fkReal);
    text.Value.SetValue(3.5, fkString);  // a text cell reading "3,5"
    AddItem<TldHistogram>().EntName = QStringLiteral("Moist");
    auto &bars = CompileSingle<TQDHistogram>();
    EXPECT_EQ(Doubles(bars.Data, 24, {16}), (Rows{{2.5}, {3.5}}));
}

TEST_F(GraphColumnsTest, BarGraphsOfTimeIntervalsPassTheDateFilter)
{
    AddTimeIntervals("Level", {{45000.25, "1"}, {45001, "2"}, {45000, "3"}});
    AddItem<TldHistogram>().EntName = QStringLiteral("Level");
    AddItem<TldHistText>().EntName = QStringLiteral("Level");
    TTimeDateFilter filter(DNA());
    filter.FilterType = ftExact;
    // With the time ignored, 45000.25 falls on the same day as 45000 and passes, while 45001 does
    // not. The middle row goes, leaving the tops 0 and 4 in both columns.
    filter.UseTime = false;
    filter.ExactDate = 45000;
    log = Compile(&filter);
    ASSERT_EQ(log->Count(), 2);
    auto &bars = *dynamic_cast<TQDHistogram *>(log->Items(0));
    auto &values = *dynamic_cast<TQDHistText *>(log->Items(1));
    EXPECT_EQ(Doubles(bars.Data, 24, {0, 16}), (Rows{{0, 1}, {4, 3}}));
    // The text column stores only top and base in its records and keeps the values in DText, so
    // both must have passed the same filter to stay in step.
    EXPECT_EQ(Doubles(values.Data, 16, {0, 8}), (Rows{{0, 1}, {4, 5}}));
    EXPECT_EQ(values.DText.size(), 2);
}

TEST_F(GraphColumnsTest, AutomaticBarGraphScale)
{
    AddIntervals("Equal", {{"0", "1", "5"}, {"1", "2", "5"}});
    AddIntervals("Zero", {{"0", "1", "0"}});
    AddIntervals("Spread", {{"0", "1", "35"}, {"1", "2", "72"}});
    for (const char *name : {"Equal", "Zero", "Spread", "Missing"}) {
        auto &item = AddItem<TldHistogram>();
        item.EntName = QString::fromLatin1(name);
        item.ScaleStyle = ssAutomatic;
        item.minVal = 1;
        item.maxVal = 3;
    }
    log = Compile();
    // Bars differ from curves when the values are equal: two fives give 0 to 10 instead of the
    // design limits. A table holding only zero, like a missing table, leaves the limits at 1 and
    // 3.
    const std::pair<double, double> expected[] = {{0, 10}, {1, 3}, {20, 100}, {1, 3}};
    for (int i = 0; i < 4; ++i) {
        auto &bars = *dynamic_cast<TQDHistogram *>(log->Items(i));
        EXPECT_EQ(bars.DataMin, expected[i].first) << i;
        EXPECT_EQ(bars.DataMax, expected[i].second) << i;
    }
}

TEST_F(GraphColumnsTest, BarGraphScaleTableIsReadEvenWithoutItsIntervals)
{
    AddScales("Moist", {{"0", "10", "0", "5"}, {"10", "20", "0", "50"}, {"20", "", "0", "5"}});
    AddItem<TldHistogram>().EntName = QStringLiteral("Moist");
    auto &bars = CompileSingle<TQDHistogram>();
    EXPECT_TRUE(bars.Data.isEmpty());
    // Two records of 32 bytes: the third row has no base and is left out.
    EXPECT_EQ(bars.UserScale.size(), 2 * 32);
}

TEST_F(GraphColumnsTest, BarGraphValuesAreWrittenWithTheColumnsDecimals)
{
    const LocalFormatScope german(GermanFormatSettings());
    auto &table = AddIntervals("Moist", {{"0", "1", ""}, {"1", "2", "n/a"}, {"2", "3", ""}});
    // Stored as a real number, so the column's two decimals and the German comma apply and give
    // "3,14". Text cells pass through unchanged. The empty cell keeps its record and gets an empty
    // string, so that record and text share an index.
    static_cast<TIntervalData *>(table.Items(0))->Value.SetValue(3.14159, fkReal);
    auto &item = AddItem<TldHistText>();
    item.EntName = QStringLiteral("Moist");
    item.Decimals = 2;
    item.OpaqueBG = false;
    item.Background = clAqua;
    auto &values = CompileSingle<TQDHistText>();
    EXPECT_EQ(Doubles(values.Data, 16, {0, 8}), (Rows{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(values.DText, (QStringList{QStringLiteral("3,14"), QStringLiteral("n/a"), QString()}));
    EXPECT_EQ(values.Decimals, 2);
    EXPECT_FALSE(values.OpaqueBG);
    EXPECT_EQ(values.BrushColor(), clAqua);
}

// A row without its base has no bar, but its value stays in the log with a
// null base, so that the log names it and counts it with the others; a row
// without its top has no depth at all.
TEST_F(GraphColumnsTest, BarValuesOfRowsWithoutABaseStayInTheLog)
{
    AddIntervals("SPT N", {{"5", "5.45", "18"}, {"6", "", "61"}, {"", "7.45", "9"}});
    auto &item = AddItem<TldHistText>();
    item.EntName = QStringLiteral("SPT N");
    item.Decimals = 0;
    auto &values = CompileSingle<TQDHistText>();
    EXPECT_EQ(Doubles(values.Data, 16, {0, 8}), (Rows{{5, 5.45}, {6, QDNull}}));
    EXPECT_EQ(values.DText, (QStringList{QStringLiteral("18"), QStringLiteral("61")}));
    EXPECT_EQ(values.PlacedRecordCount(), 2);
    EXPECT_EQ(values.DataTop, 5);
    // The deepest depth is the top of the row without a base, since its null base cannot count and
    // the other row ends at 5.45.
    EXPECT_EQ(values.DataBase, 6);
}

// --- scale bar, tadpoles, fractures -----------------------------------------------------------------

TEST_F(GraphColumnsTest, ScaleBarStandsAtItsPixelPositionAndKeepsItsSurvey)
{
    auto &table = AddTable("Dev", qdOrientation);
    // The order is deliberately not by depth: the scale bar must keep its stations as the table
    // has them, 50 before 0, and leave out the one without an azimuth.
    for (const auto &[depth, azimuth, dip] : {std::tuple{"50", "10", "80"}, {"0", "0", "90"}, {"25", "", "85"}}) {
        auto &row = AddRow<TOrientationData>(table);
        Set(row.Depth, depth);
        Set(row.Azimuth, azimuth);
        Set(row.Dip, dip);
    }
    auto &item = AddItem<TldScalebar>();
    item.EntName = QStringLiteral("Dev");
    item.Xpos = 96;
    item.ScaleStyle = sbTVD;
    item.Decimals = 2;
    auto &bar = CompileSingle<TQDScaleBar>();
    // A pixel position of 96 becomes 1000 in the log's units. Left and right are equal because the
    // item gives a position and no width.
    EXPECT_EQ(bar.BoundRect(), (TRect{1000, 0, 1000, 0}));
    EXPECT_EQ(Doubles(bar.Data, 24, {0, 8, 16}), (Rows{{50, 10, 80}, {0, 0, 90}}));
    EXPECT_EQ(bar.SurveyName, QStringLiteral("Dev"));
    EXPECT_EQ(bar.ScaleStyle, sbTVD);
    EXPECT_EQ(bar.Decimals, 2);
}

TEST_F(GraphColumnsTest, TadpolesKeepColourAndNullValues)
{
    auto &table = AddTable("Dips", qdTadpole);
    const std::tuple<const char *, const char *, const char *, TColor, const char *> rows[] = {
        {"12", "90", "30", clRed, "5"}, {"8", "180", "45", clBlue, ""}, {"", "0", "0", clLime, "1"}};
    for (const auto &[depth, azimuth, dip, color, value] : rows) {
        auto &row = AddRow<TTadpoleData>(table);
        Set(row.Depth, depth);
        Set(row.Azimuth, azimuth);
        Set(row.Dip, dip);
        row.Color = color;
        Set(row.Value, value);
    }
    auto &item = AddItem<TldTadpole>();
    item.EntName = QStringLiteral("Dips");
    item.Foreground = clFuchsia;
    auto &tadpoles = CompileSingle<TQDTadpole>();
    // Records are 40 bytes, with the colour as a 32-bit integer at 24 between the dip and the
    // value at 32. A row without a value stays with a null, one without a depth is dropped, and
    // the table order is kept, so DataTop is found in the second record.
    EXPECT_EQ(Doubles(tadpoles.Data, 40, {0, 8, 16, 32}), (Rows{{12, 90, 30, 5}, {8, 180, 45, Null}}));
    const TRecordView view(tadpoles.Data, 40);
    EXPECT_EQ(view.Int32(0, 24), int32_t(clRed));
    EXPECT_EQ(view.Int32(1, 24), int32_t(clBlue));
    // The four bytes after the colour are padding that puts the value on an 8-byte boundary. They
    // must be zero, so that equal rows give equal bytes.
    EXPECT_EQ(view.Int32(1, 28), 0);
    EXPECT_EQ(tadpoles.DataTop, 8);
    EXPECT_EQ(tadpoles.DataBase, 12);
    EXPECT_EQ(tadpoles.ValueMin, 5);
    EXPECT_EQ(tadpoles.ValueMax, 5);
    EXPECT_EQ(tadpoles.BrushColor(), clFuchsia);
}

TEST_F(GraphColumnsTest, FractureWithoutARadiusWritesNull)
{
    auto &table = AddTable("Frac", qdFracture);
    const std::tuple<const char *, const char *, const char *, const char *, const char *> rows[] = {
        {"3", "100", "60", "2", ""}, {"4", "", "60", "2", "1"}, {"5", "120", "70", "x", "7"}};
    for (const auto &[depth, azimuth, dip, aperture, radius] : rows) {
        auto &row = AddRow<TFractureData>(table);
        Set(row.Depth, depth);
        Set(row.Azimuth, azimuth);
        Set(row.Dip, dip);
        Set(row.Aperture(), aperture);
        Set(row.Radius, radius);
    }
    auto &item = AddItem<TldFracture>();
    item.EntName = QStringLiteral("Frac");
    item.Foreground = clTeal;
    item.ProjectedAzi = 45;
    auto &fractures = CompileSingle<TQDFracture>();
    // Depth, azimuth and dip are needed for a record; aperture and radius may each be null. The
    // row at 4 lacks its azimuth and is dropped along with its radius of 1, which is why the
    // smallest radius is 7.
    EXPECT_EQ(Doubles(fractures.Data, 48, {0, 8, 16, 32, 40}), (Rows{{3, 100, 60, 2, Null}, {5, 120, 70, Null, 7}}));
    EXPECT_EQ(fractures.DataRadiusMin, 7);
    EXPECT_EQ(fractures.DataApertureMax, 2);
    EXPECT_EQ(fractures.FixedColor, clTeal);
    EXPECT_EQ(fractures.ProjectedAzi, 45.0);
}

}  // namespace
