// Resampling a grid page at evenly spaced depths.

#include "editor/Resample.h"

#include "shell/HXStrings.h"
#include "support/GridTable.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

QStringList L(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

class ResampleTest : public ::testing::Test {
protected:
    ResampleTest() { SetLocalFormatSettings(TFormatSettings::Invariant()); }
    ~ResampleTest() override { SetLocalFormatSettings(TFormatSettings::Invariant()); }
    TestHome home;
};

const TGridRows FourDepths = {L({"Depth", "GR"}), L({"0", "10"}), L({"1", "20"}), L({"2", "30"}), L({"3", "40"})};

struct Case {
    const char *name;
    TGridRows table;
    bool isInterval;
    TResampleChoice choice;
    TGridRows result;  // the whole grid after resampling
};

TEST_F(ResampleTest, TablesAreResampledAtEvenDepths)
{
    const Case cases[] = {
        {"interpolation", FourDepths, false, {0, 0.5, 1, rmInterpolate},
         {L({"Depth", "GR"}), L({"0.0", "10.0"}), L({"0.5", "15.0"}), L({"1.0", "20.0"}), L({"1.5", "25.0"}),
          L({"2.0", "30.0"}), L({"2.5", "35.0"}), L({"3.0", "40.0"}), L({"", ""})}},
        // Halfway between two rows the row below wins.
        {"closest point", FourDepths, false, {0, 0.5, 1, rmClosest},
         {L({"Depth", "GR"}), L({"0.0", "10.0"}), L({"0.5", "20.0"}), L({"1.0", "20.0"}), L({"1.5", "30.0"}),
          L({"2.0", "30.0"}), L({"2.5", "40.0"}), L({"3.0", "40.0"}), L({"", ""})}},
        // The interval's sign does not matter.
        {"negative interval", FourDepths, false, {1, -1, 0, rmInterpolate},
         {L({"Depth", "GR"}), L({"1", "20"}), L({"2", "30"}), L({"3", "40"}), L({"", ""})}},
        // Elevations falling down the table are walked downward.
        {"elevations", {L({"Elev", "V"}), L({"100", "1"}), L({"90", "2"}), L({"80", "3"})}, false,
         {100, 5, 0, rmInterpolate},
         {L({"Elev", "V"}), L({"100", "1"}), L({"95", "2"}), L({"90", "2"}), L({"85", "3"}), L({"80", "3"}),
          L({"", ""})}},
        // A missing value is bridged by interpolation...
        {"gap interpolated", {L({"Depth", "V"}), L({"0", "10"}), L({"1", ""}), L({"2", "30"})}, false,
         {0, 0.5, 0, rmInterpolate},
         {L({"Depth", "V"}), L({"0", "10"}), L({"1", "15"}), L({"1", "20"}), L({"2", "25"}), L({"2", "30"}),
          L({"", ""})}},
        // ...and left empty by the closest point where the row below has none.
        {"gap closest", {L({"Depth", "V"}), L({"0", "10"}), L({"1", "x"}), L({"2", "30"})}, false,
         {0, 0.5, 1, rmClosest},
         {L({"Depth", "V"}), L({"0.0", "10.0"}), L({"0.5", ""}), L({"1.0", ""}), L({"1.5", "30.0"}),
          L({"2.0", "30.0"}), L({"", ""})}},
        // Beyond the last depth: one target carrying the last value.
        {"start past the end", FourDepths, false, {5, 0.5, 1, rmInterpolate},
         {L({"Depth", "GR"}), L({"5.0", "40.0"}), L({"", ""})}},
        // Rows without a depth are dropped.
        {"rows without depth", {L({"Depth", "V"}), L({"x", "99"}), L({"1", "1"}), L({"", "99"}), L({"2", "2"})},
         false, {1, 1, 0, rmClosest}, {L({"Depth", "V"}), L({"1", "1"}), L({"2", "2"}), L({"", ""})}},
        // No depth at all: the start alone, without values.
        {"no depths", {L({"Depth", "V"}), L({"a", "1"}), L({"", "2"})}, false, {3, 1, 2, rmInterpolate},
         {L({"Depth", "V"}), L({"3.00", ""}), L({"", ""})}},
        // Tops and bases: each base is the next top, the last one interval on;
        // rows without a base are dropped, texts come out empty.
        {"interval table",
         {L({"Top", "Base", "V", "Sample Date"}), L({"0", "2", "1", "1/2/2020"}), L({"2", "4", "2", "1/3/2020"}),
          L({"4", "6", "3", "1/4/2020"}), L({"8", "", "9", "1/5/2020"})},
         true, {0, 1, 1, rmInterpolate},
         {L({"Top", "Base", "V", "Sample Date"}), L({"0.0", "1.0", "1.0", ""}), L({"1.0", "2.0", "1.5", ""}),
          L({"2.0", "3.0", "2.0", ""}), L({"3.0", "4.0", "2.5", ""}), L({"4.0", "5.0", "3.0", ""}),
          L({"5.0", "6.0", "3.0", ""}), L({"6.0", "7.0", "3.0", ""}), L({"", "", "", ""})}},
    };
    for (const Case &c : cases) {
        auto grid = GridOf(c.table);
        EXPECT_EQ(ResampleProblem(*grid, c.isInterval, c.choice), QString()) << c.name;
        ASSERT_TRUE(ResampleData(*grid, c.isInterval, c.choice)) << c.name;
        EXPECT_EQ(RowsOf(*grid), c.result) << c.name;
    }
}

TEST_F(ResampleTest, NumbersAreReadAndWrittenInTheUserFormat)
{
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    SetLocalFormatSettings(comma);
    auto grid = GridOf({L({"Depth", "V"}), L({"0,5", "1,0"}), L({"1,5", "3"})});
    ASSERT_TRUE(ResampleData(*grid, false, {0.5, 0.5, 2, rmInterpolate}));
    EXPECT_EQ(RowsOf(*grid), (TGridRows{L({"Depth", "V"}), L({"0,50", "1,00"}), L({"1,00", "2,00"}),
                                        L({"1,50", "3,00"}), L({"", ""})}));
}

TEST_F(ResampleTest, UnusableIntervalsAreRefusedAndTheGridKept)
{
    struct Refusal {
        double interval;
        const char *problem;
    };
    for (const Refusal &r : {Refusal{0, "The interval cannot be 0."},
                             Refusal{1e-7, "The interval is too small: it would make more than 10,000,000 rows."}}) {
        auto grid = GridOf(FourDepths);
        const TResampleChoice choice{0, r.interval, 2, rmInterpolate};
        EXPECT_EQ(ResampleProblem(*grid, false, choice), QString::fromUtf8(r.problem));
        EXPECT_FALSE(ResampleData(*grid, false, choice));
        EXPECT_EQ(RowsOf(*grid), FourDepths);
    }
}

TEST_F(ResampleTest, AStepTooSmallToChangeALargeDepthEndsTheWalk)
{
    // 1e17 − 1 is 1e17 again in floating point: one target, not an endless walk.
    auto grid = GridOf({L({"Depth", "V"}), L({"100000000000000000", "7"})});
    ASSERT_TRUE(ResampleData(*grid, false, {1e17, 1, 0, rmInterpolate}));
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cell(1, 1), "7");
}

TEST_F(ResampleTest, DefaultsComeFromTheFirstTwoDepths)
{
    struct Defaults {
        TGridRows table;
        double start, interval;
    };
    const Defaults cases[] = {
        {{L({"Depth"}), L({"10"}), L({"12.5"})}, 10, 2.5},
        {{L({"Depth"}), L({"10"}), L({"7"})}, 10, 3},
        {{L({"Depth"}), L({"x"}), L({"4"})}, 0, 4},
        {{L({"Depth"}), L({"10"}), L({""})}, 10, 9},
        {{L({"Depth"}), L({"6"}), L({"6"})}, 6, 0},
    };
    for (const Defaults &c : cases) {
        const TResampleChoice choice = ResampleDefaults(*GridOf(c.table));
        EXPECT_EQ(choice.Start, c.start);
        EXPECT_EQ(choice.Interval, c.interval);
        EXPECT_EQ(choice.Decimals, 2);
        EXPECT_EQ(choice.Method, rmInterpolate);
    }
}

}  // namespace
