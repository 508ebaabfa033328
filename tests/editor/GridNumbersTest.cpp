/*
 * Checks how the text of a grid cell becomes a number and how a number becomes cell text again,
 * under a decimal comma and a decimal point. Tables of texts go through GridTextToFloat, and
 * SetGridValue is then checked for the kind of value it stores. In the other direction
 * GridNumberText is compared with AsText, which takes its format from the surrounding
 * LocalFormatScope and not from an argument. A save and load under the comma format finally shows
 * that data files bypass the reading rule for grids.
 */
#include "editor/GridNumbers.h"

#include "data/DataLoader.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "shell/LocalFormatScope.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

struct NumberCase {
    const char *text;
    bool isNumber;
    double value;
};

// The array size is deduced, so a table can grow without a count to maintain. For texts that are
// no number the value is not compared, and the 0 in those rows is mere filler.
template <size_t N>
void ExpectNumbers(const NumberCase (&cases)[N], const TFormatSettings &settings)
{
    for (const NumberCase &c : cases) {
        // Starts at a value no table expects, so a call that reports success without storing a
        // result fails.
        double value = -99;
        EXPECT_EQ(GridTextToFloat(QString::fromUtf8(c.text), value, settings), c.isNumber) << c.text;
        if (c.isNumber) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

// A decimal comma with the full stop as thousands separator.
TEST(GridNumbersTest, DecimalCommaReadsFullStopsAsGroupsOnlyInThrees)
{
    const TFormatSettings comma = GermanFormatSettings();
    // A full stop followed by exactly three digits is a group: "1.234" gives 1234. "2.5" and
    // "1.2345" do not fit that pattern and are read with a decimal point instead. "0.001" stays a
    // fraction although three digits follow, as a group cannot come after a lone zero. "12.34.5"
    // fits neither reading, and in "1.234,5.6" a full stop follows the decimal comma.
    const NumberCase cases[] = {
        {"1.234,5", true, 1234.5},
        {"12.345.678", true, 12345678},
        {"-1.234,5", true, -1234.5},
        {"1.234", true, 1234},
        {"2.5", true, 2.5},
        {"1.2345", true, 1.2345},
        {"0.001", true, 0.001},
        {"0,5", true, 0.5},
        {" 7,25 ", true, 7.25},
        {"1E3", true, 1000},
        {"2.5E3", true, 2500},
        {"12.34.5", false, 0},
        {"1.2.3", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"  ", false, 0},
        {"1.234,5.6", false, 0},
    };
    ExpectNumbers(cases, comma);
}

TEST(GridNumbersTest, DecimalPointFormatKeepsItsThousandsSeparatorAndFallsBackToInvariant)
{
    const TFormatSettings point = TFormatSettings::Invariant();
    // Here the comma is the group sign and the point the decimal sign, so "1,234.5" gives 1234.5.
    const NumberCase cases[] = {
        {"1,234.5", true, 1234.5},
        {"2.5", true, 2.5},
        {"-0.125", true, -0.125},
        {"x1", false, 0},
    };
    ExpectNumbers(cases, point);
}

TEST(GridNumbersTest, CellValueKindsFollowTheText)
{
    const TFormatSettings comma = GermanFormatSettings();
    // The same cell is reused throughout, so each call must also replace the kind and content left
    // by the one before.
    TFloatValue cell;
    SetGridValue(cell, QStringLiteral("2.5"), comma);
    EXPECT_EQ(cell.FloatKind(), fkReal);
    EXPECT_DOUBLE_EQ(cell.Value(), 2.5);

    SetGridValue(cell, QStringLiteral("1.2.3"), comma);
    EXPECT_EQ(cell.FloatKind(), fkString) << "not a number in either form: kept as typed";
    EXPECT_EQ(cell.Text(), "1.2.3");

    // GridTextToFloat rejects blank text just as it rejects "1.2.3", so the two must be told
    // apart: blanks make the cell empty, not a string.
    SetGridValue(cell, QStringLiteral(" \t"), comma);
    EXPECT_EQ(cell.FloatKind(), fkEmpty);
}

// Pages are filled through a faster path than AsText; it must give the same texts.
TEST(GridNumbersTest, CellTextsOfNumbersAreTheUsersAsText)
{
    // Several values sit close to 0.0001 and 1e15, on both sides, where number formatting commonly
    // changes between plain and exponent notation. Others, such as 1.0 / 3, have more digits than
    // a short text can hold.
    std::vector<double> values = {0,
                                  -0.0,
                                  1,
                                  -1,
                                  0.1,
                                  0.0001,
                                  0.00009999,
                                  1e-5,
                                  1.5e-7,
                                  123.456,
                                  -98.7654,
                                  1e14,
                                  999999999999999.0,
                                  1e15,
                                  1.5e20,
                                  -2.5e300,
                                  1.0 / 3,
                                  2.0 / 3 * 1e-4,
                                  1234567.891,
                                  0.30000000000000004};
    // A fixed seed repeats the same numbers on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-8, 17);
    for (int i = 0; i < 2000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    for (const TFormatSettings &settings : {TFormatSettings::Invariant(), GermanFormatSettings()}) {
        // Makes AsText use the same format that GridNumberText is given; without it the second
        // round would compare two different formats.
        LocalFormatScope scope(settings);
        for (double v : values) {
            TFloatValue cell;
            cell.SetValue(v, fkReal);
            ASSERT_EQ(GridNumberText(cell, settings), cell.AsText()) << v;
        }
    }
    // Values without a number keep AsText's texts.
    TFloatValue text;
    text.USSetValue(QStringLiteral("n/a"));
    EXPECT_EQ(GridNumberText(text), "n/a");
    TFloatValue empty;
    empty.SetValue(QString());
    EXPECT_TRUE(GridNumberText(empty).isEmpty());
    TFloatValue below;
    // The 5 is stored but must not appear as the cell's text.
    below.SetValue(5, fkBelowDetection);
    EXPECT_TRUE(GridNumberText(below).isEmpty());
}

// The data file keeps its invariant numbers whatever the user's format: a
// value that the grid rule would read as a thousands group stays a fraction.
TEST(GridNumbersTest, DataFilesDoNotGoThroughTheGridRule)
{
    TestHome home;
    // Stays in force for both saving and loading, so a locale-dependent step in either would show
    // up in the values.
    LocalFormatScope comma(GermanFormatSettings());
    TQDDataModule module;
    auto *table = module.AddNewList(QStringLiteral("GR"), QStringLiteral("Logs"), qdPoint);
    auto item = std::make_unique<TPointData>();
    // Three digits follow the full stop on purpose: the grid rule would turn this into 1234, and
    // the value below into 12345.
    item->Depth.USSetValue(QStringLiteral("1.234"));
    item->Value.USSetValue(QStringLiteral("12.345"));
    table->AddData(std::move(item));
    const QString file = home.filePath(QStringLiteral("numbers.ldat8"));
    SaveDataFile(file, &module);

    std::unique_ptr<TQDDataModule> loaded;
    ASSERT_TRUE(LoadDataFile(file, loaded));
    auto *points = dynamic_cast<TPointDataList *>(loaded->FindDataList(QStringLiteral("GR"), TQDDataSet{qdPoint}));
    // The cast gives null when the list is absent or of another type; stopping here and at the
    // count keeps the reads below from touching a missing point.
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->Count(), 1);
    EXPECT_DOUBLE_EQ(points->GetData(0)->Depth.Value(), 1.234);
    EXPECT_DOUBLE_EQ(points->GetData(0)->Value.Value(), 12.345);
}

}  // namespace
