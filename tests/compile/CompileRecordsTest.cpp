// The record conventions of the compiler: the automatic scale, the value of
// a bar-graph cell in any locale, and record texts kept on one line.

#include "compile/CompileRecords.h"

#include "../shell/LocalFormatScope.h"

#include <gtest/gtest.h>

namespace {

// Checks the compiler's shared conventions by calling free functions directly, without a compiler
// or a design. The scale and rounding functions work in place on a minimum and a maximum, so every
// test hands them local copies and then compares those with the expected ends. The bar value and
// one-line tests pass a cell or a text and check the answer. Most inputs sit in tables, so a new
// case is one more row.
struct ScaleCase {
    const char *name;
    double min, max;
    bool linear;
    double scaledMin, scaledMax;
};

// The ends move separately: 35..72 becomes 20..100, and -3..7 becomes -5..10. A logarithmic scale
// needs a positive start, so 0..250 gives 1..1000, while -5..0 has no positive maximum and stays
// as it is.
const ScaleCase kScaleCases[] = {
    {"TensToHundred", 35, 72, true, 20, 100},
    {"SmallFractions", 0.004, 0.8, true, 0, 1},
    {"Negatives", -35, -10, true, -50, -10},
    {"LogFromZero", 0, 250, false, 1, 1000},
    {"LogOfNonPositiveMaximumUnchanged", -5, 0, false, -5, 0},
    {"ZeroToFive", 0, 5, true, 0, 10},
    {"AcrossZero", -3, 7, true, -5, 10},
    {"LogWithinADecade", 20, 80, false, 10, 100},
    {"TinyMaximumIsZero", -2, 1e-9, true, -2.5, 0},
};

class AutoScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AutoScaleTest, WidensToPowersOfTenThenNarrows)
{
    const ScaleCase &c = GetParam();
    double min = c.min, max = c.max;
    AutoScale(min, max, c.linear);
    EXPECT_DOUBLE_EQ(min, c.scaledMin);
    EXPECT_DOUBLE_EQ(max, c.scaledMax);
}

INSTANTIATE_TEST_SUITE_P(Ranges, AutoScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(AutoScaleOrDesign, OnlyARangeWithWidthIsScaledElseTheDesignScaleHolds)
{
    struct Case {
        double min, max, designMin, designMax, expectMin, expectMax;
    };
    // 1e27 above -1e27 is an inverted range, so like 5..5 it has no width to scale.
    const Case cases[] = {
        {35, 72, 0, 500, 20, 100},      // data: scaled
        {1e27, -1e27, 0, 500, 0, 500},  // no data: the design's scale
        {5, 5, 0, 500, 0, 500},         // one value: the design's scale
        {0, 0, 2, 8, 2, 8},             // the column's constructor range
    };
    for (const Case &c : cases) {
        double min = c.min, max = c.max;
        AutoScaleOrDesign(min, max, true, c.designMin, c.designMax);
        EXPECT_DOUBLE_EQ(min, c.expectMin) << c.min << ".." << c.max;
        EXPECT_DOUBLE_EQ(max, c.expectMax) << c.min << ".." << c.max;
    }
}

TEST(RoundRange, RoundsOutwardAndIgnoresARoundingOfZero)
{
    double min = 3.2, max = 57.5;
    RoundRange(min, max, 10);
    EXPECT_DOUBLE_EQ(min, 0);
    EXPECT_DOUBLE_EQ(max, 60);
    // The first call overwrote both ends, so they are set again.
    min = 3.2, max = 57.5;
    RoundRange(min, max, 0);
    EXPECT_DOUBLE_EQ(min, 3.2);
    EXPECT_DOUBLE_EQ(max, 57.5);
}

TEST(BarValue, NumbersStayNumbersAndOnlyTextIsReadInTheUsersFormat)
{
    const LocalFormatScope german(GermanFormatSettings());
    TFloatValue real;
    real.SetValue(2.5, fkReal);
    EXPECT_DOUBLE_EQ(BarValue(real), 2.5);

    TFloatValue text;
    text.SetValue(3.5, fkString);  // the text a user sees: "3,5"
    // Makes sure the cell still holds text; a numeric cell would pass the next check without any
    // reading of "3,5".
    ASSERT_EQ(text.FloatKind(), fkString);
    EXPECT_DOUBLE_EQ(BarValue(text), 3.5);

    TFloatValue word;
    word.SetValue(QStringLiteral("n/a"));
    EXPECT_EQ(BarValue(word), QDNull);

    TFloatValue below;
    below.SetValue(0.1, fkBelowDetection);
    // The cell does carry the number 0.1, yet it yields no bar value.
    EXPECT_EQ(BarValue(below), QDNull);

    TFloatValue empty;
    empty.SetValue(QString());
    EXPECT_EQ(BarValue(empty), QDNull);
}

TEST(OneLine, EveryLineBreakBecomesABlank)
{
    // The pair \r\n counts as one break and leaves one blank, not two.
    EXPECT_EQ(OneLine(QStringLiteral("a\r\nb\nc\rd")), QStringLiteral("a b c d"));
    QStringList lines;
    AddLine(lines, QStringLiteral("first\r\nsecond"));
    AddLine(lines, QStringLiteral("next"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("first second"), QStringLiteral("next")}));
}

}  // namespace
