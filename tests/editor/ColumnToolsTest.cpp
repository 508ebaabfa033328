// Column math, filling, filtering and smoothing over a grid's cell texts.

#include "editor/ColumnTools.h"

#include "shell/HXStrings.h"
#include "support/GridTable.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

class ColumnToolsTest : public ::testing::Test {
protected:
    ColumnToolsTest() { SetLocalFormatSettings(TFormatSettings::Invariant()); }
    ~ColumnToolsTest() override { SetLocalFormatSettings(TFormatSettings::Invariant()); }
    TestHome home;
};

// A table of depth, A and B: numbers, decimals, blanks and text cells.
const TGridRows MathTable = {
    Texts({"Depth", "A", "B", "Out"}), Texts({"1", "10", "4", "old"}), Texts({"2", "2.5", "", "old"}),
    Texts({"3", "abc", "2", "old"}),   Texts({"4", " ", "0", ""}),     Texts({"5", "-7", "0", "old"}),
};

struct MathCase {
    const char *name;
    TColumnMath math;
    QStringList out;  // the result column below its title
    bool changed;
};

TEST_F(ColumnToolsTest, ColumnMathRowByRow)
{
    const MathCase cases[] = {
        // Every number rewritten with two decimals, every text of the result cleared.
        {"add constant 0", {1, moAdd, -1, 0, 3, 2}, Texts({"10.00", "2.50", "", "", "-7.00"}), true},
        {"subtract constant", {1, moSubtract, -1, 0.25, 3, 1}, Texts({"9.8", "2.3", "", "", "-7.3"}), true},
        {"multiply column", {1, moMultiply, 2, 0, 3, 0}, Texts({"40", "", "", "", "0"}), true},
        // A zero divisor empties its row only; the rows after it are computed.
        {"divide column", {1, moDivide, 2, 0, 3, 3}, Texts({"2.500", "", "", "", ""}), true},
        {"divide constant 0", {1, moDivide, -1, 0, 3, 2}, Texts({"", "", "", "", ""}), true},
        // Into an operand column: each row reads before it writes.
        {"result into operand", {1, moAdd, 2, 0, 1, 0}, Texts({"14", "", "", "", "-7"}), true},
        // Halves round away from zero.
        {"rounding", {0, moMultiply, -1, 0.5, 3, 0}, Texts({"1", "1", "2", "2", "3"}), true},
    };
    for (const MathCase &c : cases) {
        auto grid = GridOf(MathTable);
        EXPECT_EQ(ColumnMath(*grid, c.math), c.changed) << c.name;
        EXPECT_EQ(ColumnOf(*grid, c.math.ColOut), c.out) << c.name;
        EXPECT_EQ(grid->Cell(c.math.ColOut, 0), MathTable[0][c.math.ColOut]) << c.name;
    }
}

TEST_F(ColumnToolsTest, ColumnMathWithoutNumbersReportsOnlyCellsItEmptied)
{
    // Text operands clear results that held something: that is a change.
    auto texts = GridOf({Texts({"A", "Out"}), Texts({"x", "5"}), Texts({"", ""})});
    EXPECT_TRUE(ColumnMath(*texts, {0, moAdd, -1, 1, 1, 2}));
    EXPECT_EQ(ColumnOf(*texts, 1), Texts({"", ""}));
    // Nothing to compute and nothing to clear.
    auto empty = GridOf({Texts({"A", "Out"}), Texts({"x", ""}), Texts({"", ""})});
    EXPECT_FALSE(ColumnMath(*empty, {0, moAdd, -1, 1, 1, 2}));
}

TEST_F(ColumnToolsTest, NumbersAreReadAndWrittenInTheUserFormat)
{
    SetLocalFormatSettings(DecimalCommaFormat());
    auto grid = GridOf(
        {Texts({"A", "B", "Out"}), Texts({"2,5", "1,25", ""}), Texts({"1.234,5", "0,5", ""}), Texts({"2.5", "1", ""})});
    EXPECT_TRUE(ColumnMath(*grid, {0, moAdd, 1, 0, 2, 2}));
    // No thousands separators in what is written.
    EXPECT_EQ(ColumnOf(*grid, 2), Texts({"3,75", "1235,00", "3,50"}));
}

TEST_F(ColumnToolsTest, ToolsLeaveBadColumnChoicesAlone)
{
    auto grid = GridOf(MathTable);
    EXPECT_FALSE(ColumnMath(*grid, {1, moAdd, 9, 0, 3, 2}));
    EXPECT_FALSE(ColumnMath(*grid, {1, moAdd, -1, 0, -1, 2}));
    EXPECT_EQ(FilterColumn(*grid, 7, {true, 0, "0"}, {}), 0);
    EXPECT_FALSE(SmoothColumn(*grid, 0, 4, 1, 0));
    EXPECT_EQ(GridRows(*grid), MathTable);
}

// ---------------------------------------------------------------------------
// Filling
// ---------------------------------------------------------------------------
struct FillCase {
    const char *name;
    bool intervalKind;
    TDepthFill fill;
    int currentRow;
    QStringList tops;   // column 0 below the title
    QStringList bases;  // column 1 below the title
};

TEST_F(ColumnToolsTest, FillStepsFromStartTowardEnd)
{
    const FillCase cases[] = {
        // A part interval left over ends at End: nothing is written past it.
        {"up by 3", false, {0, 10, 3, 0}, 1, Texts({"0", "3", "6", "9", "10"}), Texts({"a", "b", "", "", ""})},
        {"interval page with a part interval",
         true,
         {0, 15.5, 1, 1},
         1,
         Texts({"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0", "10.0", "11.0", "12.0", "13.0",
                "14.0", "15.0"}),
         Texts({"1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0", "10.0", "11.0", "12.0", "13.0", "14.0",
                "15.0", "15.5"})},
        // Down toward End, whatever the interval's sign.
        {"down", false, {10, 0, 2.5, 1}, 1, Texts({"10.0", "7.5", "5.0", "2.5", "0.0"}), Texts({"a", "b", "", "", ""})},
        {"down, negative interval",
         false,
         {10, 0, -2.5, 1},
         1,
         Texts({"10.0", "7.5", "5.0", "2.5", "0.0"}),
         Texts({"a", "b", "", "", ""})},
        // Each base is the next row's top.
        {"interval page", true, {100, 110, 5, 0}, 1, Texts({"100", "105"}), Texts({"105", "110"})},
        // From the current row down, the grid growing as needed.
        {"from row 2", false, {1, 2, 0.5, 2}, 2, Texts({"x", "1.00", "1.50", "2.00"}), Texts({"a", "b", "", ""})},
        // The title row is never written.
        {"current on the title", false, {1, 2, 1, 0}, 0, Texts({"1", "2"}), Texts({"a", "b"})},
    };
    for (const FillCase &c : cases) {
        auto grid = GridOf({Texts({"Top", "Base"}), Texts({"x", "a"}), Texts({"y", "b"})});
        grid->SetCurrent({0, c.currentRow});
        ASSERT_TRUE(FillDepth(*grid, c.intervalKind, c.fill)) << c.name;
        EXPECT_EQ(ColumnOf(*grid, 0), c.tops) << c.name;
        EXPECT_EQ(ColumnOf(*grid, 1), c.bases) << c.name;
        EXPECT_EQ(grid->Cell(0, 0), "Top") << c.name;
    }
}

TEST_F(ColumnToolsTest, FillRowCountCountsAPartIntervalOnlyBeyondRoundingNoise)
{
    EXPECT_EQ(FillRowCount({0, 10, 3, 0}, false), 5);
    EXPECT_EQ(FillRowCount({0, 10, 2.5, 0}, false), 5);
    EXPECT_EQ(FillRowCount({0, 2.1, 0.3, 0}, false), 8);  // 2.1 / 0.3 is a hair over 7
    EXPECT_EQ(FillRowCount({0, 0.3, 0.1, 0}, false), 4);  // and 0.3 / 0.1 a hair under 3
    EXPECT_EQ(FillRowCount({0, 1, 0.3, 0}, false), 5);
    EXPECT_EQ(FillRowCount({0, 1, 0.3, 0}, true), 4);  // intervals: one row fewer
}

TEST_F(ColumnToolsTest, UnusableIntervalsAreRefusedWithoutTouchingTheGrid)
{
    struct Case {
        double span, interval;
        const char *problem;
    };
    const Case cases[] = {
        {100, 0, "The interval cannot be 0."},
        {100, -5, "The interval cannot be 0."},
        {100, 1e-6, "The interval is too small: it would make more than 10,000,000 rows."},
        {1e9, 10, "The interval is too small: it would make more than 10,000,000 rows."},
        {100, 1e-4, ""},
        {-100, 5, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IntervalProblem(c.span, c.interval), QString::fromUtf8(c.problem)) << c.span << " " << c.interval;
    // A fill takes the interval's size, so only zero and tiny steps are refused.
    for (double interval : {0.0, 1e-6, -1e-6}) {
        auto grid = GridOf({Texts({"Depth"}), Texts({"x"})});
        EXPECT_FALSE(FillDepth(*grid, false, {0, 100, interval, 0})) << interval;
        EXPECT_EQ(GridRows(*grid), (TGridRows{Texts({"Depth"}), Texts({"x"})}));
    }
}

TEST_F(ColumnToolsTest, PointKeyedKindsFillTheDepthColumnOnly)
{
    for (TQDData kind : {qdPoint, qdPointText, qdOrientation, qdTadpole})
        EXPECT_EQ(FillColumnName(kind), "Depth") << int(kind);
    for (TQDData kind : {qdInterval, qdLithology, qdPtSymbol, qdFracture, qdVerticalText})
        EXPECT_EQ(FillColumnName(kind), "Interval") << int(kind);
}

// ---------------------------------------------------------------------------
// Filtering
// ---------------------------------------------------------------------------
TEST_F(ColumnToolsTest, FilterClampsValuesStrictlyPastTheLimits)
{
    const TGridRows table = {Texts({"Depth", "V"}), Texts({"1", "0"}), Texts({"2", "-0.5"}), Texts({"3", "12"}),
                             Texts({"4", "10"}),    Texts({"5", "x"}), Texts({"6", ""}),     Texts({"7", "5"})};
    struct Case {
        const char *name;
        TFilterLimit low, high;
        QStringList values;
        int changed;
    };
    const Case cases[] = {
        {"minimum", {true, 0, "0.0"}, {}, Texts({"0", "0.0", "12", "10", "x", "", "5"}), 1},
        {"maximum", {}, {true, 10, "10"}, Texts({"0", "-0.5", "10", "10", "x", "", "5"}), 1},
        {"both", {true, 1, "1"}, {true, 4.5, "4.5"}, Texts({"1", "1", "4.5", "4.5", "x", "", "4.5"}), 5},
        {"unused limits", {false, 100, "100"}, {false, -100, "-100"}, ColumnOf(*GridOf(table), 1), 0},
    };
    for (const Case &c : cases) {
        auto grid = GridOf(table);
        EXPECT_EQ(FilterColumn(*grid, 1, c.low, c.high), c.changed) << c.name;
        EXPECT_EQ(ColumnOf(*grid, 1), c.values) << c.name;
        EXPECT_EQ(ColumnOf(*grid, 0), ColumnOf(*GridOf(table), 0)) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Smoothing
// ---------------------------------------------------------------------------
TEST_F(ColumnToolsTest, SmoothAveragesTheNumbersAroundEachRow)
{
    const TGridRows table = {Texts({"Depth", "GR", "Out"}), Texts({"1", "10", "a"}), Texts({"2", "20", "b"}),
                             Texts({"3", "", "c"}),         Texts({"4", "40", "d"}), Texts({"5", "x", "e"}),
                             Texts({"6", "60", "f"})};
    struct Case {
        const char *name;
        int inCol, outCol, halfWidth, decimals;
        QStringList out;
    };
    const Case cases[] = {
        // Size 3 at the first row averages rows 1 and 2 only; an empty input
        // gives an empty output between numbers.
        {"size 3", 1, 2, 1, 1, Texts({"15.0", "15.0", "", "40.0", "", "60.0"})},
        {"size 5", 1, 2, 2, 0, Texts({"15", "23", "", "40", "", "50"})},
        {"negative decimals", 1, 2, 1, -2, Texts({"15.00", "15.00", "", "40.00", "", "60.00"})},
        // The output may be the input: all of it is read first.
        {"in place", 1, 1, 1, 0, Texts({"15", "15", "", "40", "", "60"})},
    };
    for (const Case &c : cases) {
        auto grid = GridOf(table);
        EXPECT_TRUE(SmoothColumn(*grid, c.inCol, c.outCol, c.halfWidth, c.decimals)) << c.name;
        EXPECT_EQ(ColumnOf(*grid, c.outCol), c.out) << c.name;
        EXPECT_EQ(grid->Cell(c.outCol, 0), table[0][c.outCol]) << c.name;
    }
}

TEST_F(ColumnToolsTest, SmoothingAColumnWithoutNumbersChangesNothing)
{
    const TGridRows table = {Texts({"Depth", "Name", "Out"}), Texts({"1", "sand", "a"}), Texts({"2", "", "b"})};
    auto grid = GridOf(table);
    EXPECT_FALSE(SmoothColumn(*grid, 1, 2, 1, 0));
    EXPECT_EQ(GridRows(*grid), table);
}

}  // namespace
