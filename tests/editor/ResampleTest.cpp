// Resampling a grid page at evenly spaced depths.

#include "editor/Resample.h"

#include "shell/HXStrings.h"
#include "support/GridTable.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

class ResampleTest : public ::testing::Test {
protected:
    // Depths and values are read and written as texts in the user's format. It is set before each
    // test and put back afterwards, so the decimal comma used in one test reaches no other.
    ResampleTest() { SetLocalFormatSettings(TFormatSettings::Invariant()); }
    ~ResampleTest() override { SetLocalFormatSettings(TFormatSettings::Invariant()); }
    TestHome home;
};

const TGridRows FourDepths = {Texts({"Depth", "GR"}), Texts({"0", "10"}), Texts({"1", "20"}), Texts({"2", "30"}),
                              Texts({"3", "40"})};

struct Case {
    const char *name;
    TGridRows table;
    bool isInterval;
    // Written in the order start, interval, decimals, method: {0, 0.5, 1, rmInterpolate} starts at
    // 0, steps by 0.5 and writes one decimal.
    TResampleChoice choice;
    TGridRows result;  // the whole grid after resampling
};

TEST_F(ResampleTest, TablesAreResampledAtEvenDepths)
{
    // Decimals round only what is written, not the walk. With 0 decimals the elevation 95 has the
    // value 1.5, shown as 2, and in the interpolated gap the depths 0.5 and 1 both read "1" with
    // their own values 15 and 20. In the interval table the values belong to the tops: 1 lies
    // halfway between tops 0 and 2 and gets 1.5. After the last top, 4, the value stays 3, and the
    // walk goes on to the last base, 6. Each result ends with one empty row.
    const Case cases[] = {
        {"interpolation",
         FourDepths,
         false,
         {0, 0.5, 1, rmInterpolate},
         {Texts({"Depth", "GR"}), Texts({"0.0", "10.0"}), Texts({"0.5", "15.0"}), Texts({"1.0", "20.0"}),
          Texts({"1.5", "25.0"}), Texts({"2.0", "30.0"}), Texts({"2.5", "35.0"}), Texts({"3.0", "40.0"}),
          Texts({"", ""})}},
        // Halfway between two rows the row below wins.
        {"closest point",
         FourDepths,
         false,
         {0, 0.5, 1, rmClosest},
         {Texts({"Depth", "GR"}), Texts({"0.0", "10.0"}), Texts({"0.5", "20.0"}), Texts({"1.0", "20.0"}),
          Texts({"1.5", "30.0"}), Texts({"2.0", "30.0"}), Texts({"2.5", "40.0"}), Texts({"3.0", "40.0"}),
          Texts({"", ""})}},
        // The interval's sign does not matter.
        {"negative interval",
         FourDepths,
         false,
         {1, -1, 0, rmInterpolate},
         {Texts({"Depth", "GR"}), Texts({"1", "20"}), Texts({"2", "30"}), Texts({"3", "40"}), Texts({"", ""})}},
        // Elevations falling down the table are walked downward.
        {"elevations",
         {Texts({"Elev", "V"}), Texts({"100", "1"}), Texts({"90", "2"}), Texts({"80", "3"})},
         false,
         {100, 5, 0, rmInterpolate},
         {Texts({"Elev", "V"}), Texts({"100", "1"}), Texts({"95", "2"}), Texts({"90", "2"}), Texts({"85", "3"}),
          Texts({"80", "3"}), Texts({"", ""})}},
        // A missing value is bridged by interpolation...
        {"gap interpolated",
         {Texts({"Depth", "V"}), Texts({"0", "10"}), Texts({"1", ""}), Texts({"2", "30"})},
         false,
         {0, 0.5, 0, rmInterpolate},
         {Texts({"Depth", "V"}), Texts({"0", "10"}), Texts({"1", "15"}), Texts({"1", "20"}), Texts({"2", "25"}),
          Texts({"2", "30"}), Texts({"", ""})}},
        // ...and left empty by the closest point where the row below has none.
        {"gap closest",
         {Texts({"Depth", "V"}), Texts({"0", "10"}), Texts({"1", "x"}), Texts({"2", "30"})},
         false,
         {0, 0.5, 1, rmClosest},
         {Texts({"Depth", "V"}), Texts({"0.0", "10.0"}), Texts({"0.5", ""}), Texts({"1.0", ""}), Texts({"1.5", "30.0"}),
          Texts({"2.0", "30.0"}), Texts({"", ""})}},
        // Beyond the last depth: one target carrying the last value.
        {"start past the end",
         FourDepths,
         false,
         {5, 0.5, 1, rmInterpolate},
         {Texts({"Depth", "GR"}), Texts({"5.0", "40.0"}), Texts({"", ""})}},
        // Rows without a depth are dropped.
        {"rows without depth",
         {Texts({"Depth", "V"}), Texts({"x", "99"}), Texts({"1", "1"}), Texts({"", "99"}), Texts({"2", "2"})},
         false,
         {1, 1, 0, rmClosest},
         {Texts({"Depth", "V"}), Texts({"1", "1"}), Texts({"2", "2"}), Texts({"", ""})}},
        // No depth at all: the start alone, without values.
        {"no depths",
         {Texts({"Depth", "V"}), Texts({"a", "1"}), Texts({"", "2"})},
         false,
         {3, 1, 2, rmInterpolate},
         {Texts({"Depth", "V"}), Texts({"3.00", ""}), Texts({"", ""})}},
        // Tops and bases: each base is the next top, the last one interval on;
        // rows without a base are dropped, texts come out empty.
        {"interval table",
         {Texts({"Top", "Base", "V", "Sample Date"}), Texts({"0", "2", "1", "1/2/2020"}),
          Texts({"2", "4", "2", "1/3/2020"}), Texts({"4", "6", "3", "1/4/2020"}), Texts({"8", "", "9", "1/5/2020"})},
         true,
         {0, 1, 1, rmInterpolate},
         {Texts({"Top", "Base", "V", "Sample Date"}), Texts({"0.0", "1.0", "1.0", ""}),
          Texts({"1.0", "2.0", "1.5", ""}), Texts({"2.0", "3.0", "2.0", ""}), Texts({"3.0", "4.0", "2.5", ""}),
          Texts({"4.0", "5.0", "3.0", ""}), Texts({"5.0", "6.0", "3.0", ""}), Texts({"6.0", "7.0", "3.0", ""}),
          Texts({"", "", "", ""})}},
    };
    for (const Case &c : cases) {
        // Resampling rewrites the grid in place, so each case works on its own grid and the shared
        // table stays as it is.
        auto grid = GridOf(c.table);
        // An empty text means there is no objection. It is asked first, since afterwards the grid
        // holds the resampled rows.
        EXPECT_EQ(ResampleProblem(*grid, c.isInterval, c.choice), QString()) << c.name;
        ASSERT_TRUE(ResampleData(*grid, c.isInterval, c.choice)) << c.name;
        EXPECT_EQ(GridRows(*grid), c.result) << c.name;
    }
}

TEST_F(ResampleTest, NumbersAreReadAndWrittenInTheUserFormat)
{
    // Input and output both use the comma: "0,5" is read as a half and the start comes back as
    // "0,50" with two decimals. Depth 1 lies halfway between 0.5 and 1.5, so its value is 2,
    // halfway between 1 and 3.
    SetLocalFormatSettings(DecimalCommaFormat());
    auto grid = GridOf({Texts({"Depth", "V"}), Texts({"0,5", "1,0"}), Texts({"1,5", "3"})});
    ASSERT_TRUE(ResampleData(*grid, false, {0.5, 0.5, 2, rmInterpolate}));
    EXPECT_EQ(GridRows(*grid), (TGridRows{Texts({"Depth", "V"}), Texts({"0,50", "1,00"}), Texts({"1,00", "2,00"}),
                                          Texts({"1,50", "3,00"}), Texts({"", ""})}));
}

TEST_F(ResampleTest, UnusableIntervalsAreRefusedAndTheGridKept)
{
    // An interval of 0 would never advance. With 1e-7 the depths from 0 to 3 would need about 30
    // million rows, above the limit of 10 million.
    struct Refusal {
        double interval;
        const char *problem;
    };
    for (const Refusal &r : {Refusal{0, "The interval cannot be 0."},
                             Refusal{1e-7, "The interval is too small: it would make more than 10,000,000 rows."}}) {
        auto grid = GridOf(FourDepths);
        const TResampleChoice choice{0, r.interval, 2, rmInterpolate};
        EXPECT_EQ(ResampleProblem(*grid, false, choice), QString::fromUtf8(r.problem));
        // ResampleData refuses on its own, even if a caller has not asked for the problem first,
        // and it must do so before it touches a cell.
        EXPECT_FALSE(ResampleData(*grid, false, choice));
        EXPECT_EQ(GridRows(*grid), FourDepths);
    }
}

TEST_F(ResampleTest, AStepTooSmallToChangeALargeDepthEndsTheWalk)
{
    // 1e17 − 1 is 1e17 again in floating point: one target, not an endless walk.
    auto grid = GridOf({Texts({"Depth", "V"}), Texts({"100000000000000000", "7"})});
    // Neighbouring doubles are 16 apart at this size, so a step of 1 is lost in rounding. The walk
    // has to notice that the depth did not change, since waiting to pass the last depth would
    // never end.
    ASSERT_TRUE(ResampleData(*grid, false, {1e17, 1, 0, rmInterpolate}));
    // The title, the single target and the empty row at the end.
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cell(1, 1), "7");
}

TEST_F(ResampleTest, DefaultsComeFromTheFirstTwoDepths)
{
    // The start is the first depth and the interval the distance to the second, without its sign:
    // 10 and 7 give 3. A first cell that is no number counts as 0, so "x" and 4 give an interval
    // of 4. An empty second cell after 10 gives 9, the distance to 1. Two equal depths give 0,
    // which the user has to change, because resampling refuses it.
    struct Defaults {
        TGridRows table;
        double start, interval;
    };
    const Defaults cases[] = {
        {{Texts({"Depth"}), Texts({"10"}), Texts({"12.5"})}, 10, 2.5},
        {{Texts({"Depth"}), Texts({"10"}), Texts({"7"})}, 10, 3},
        {{Texts({"Depth"}), Texts({"x"}), Texts({"4"})}, 0, 4},
        {{Texts({"Depth"}), Texts({"10"}), Texts({""})}, 10, 9},
        {{Texts({"Depth"}), Texts({"6"}), Texts({"6"})}, 6, 0},
    };
    for (const Defaults &c : cases) {
        const TResampleChoice choice = ResampleDefaults(*GridOf(c.table));
        EXPECT_EQ(choice.Start, c.start);
        EXPECT_EQ(choice.Interval, c.interval);
        // Decimals and method do not depend on the table: the same two values are expected in each
        // case.
        EXPECT_EQ(choice.Decimals, 2);
        EXPECT_EQ(choice.Method, rmInterpolate);
    }
}

}  // namespace
