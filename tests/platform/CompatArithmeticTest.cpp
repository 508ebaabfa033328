/*
 * Pins down the rounding, text comparison and colour conversion helpers of Compat.h by fixed
 * inputs and results. The cases sit where similar functions differ: ties, negative numbers,
 * overflow, letters outside ASCII and system colours.
 */
#include "platform/Compat.h"

#include <gtest/gtest.h>

namespace {

struct MulDivCase {
    int number, numerator, denominator, expected;
};

TEST(CompatArithmetic, MulDivRoundsHalfAwayFromZeroAndFlagsFailures)
{
    // -1 stands for failure, both for a zero divisor and for a result too large for 32 bits. Only
    // the result has to fit: 2000000000 * 2 is too large on the way, but dividing by 2 brings it
    // back in range.
    const MulDivCase cases[] = {
        {10, 3, 4, 8},    // 7.5 -> 8
        {-10, 3, 4, -8},  // -7.5 -> -8
        {10, -3, 4, -8},
        {10, 3, -4, -8},
        {-10, -3, 4, 8},
        {5, 1, 3, 2},                    // 1.67 -> 2
        {4, 1, 3, 1},                    // 1.33 -> 1
        {12, 300, 72, 50},               // 10 pt at 300 ppi
        {100000, 100000, 1, -1},         // overflows 32 bits
        {2000000000, 2, 2, 2000000000},  // 64-bit intermediate
        {7, 5, 0, -1},                   // zero divisor
    };
    for (const auto &c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(CompatArithmetic, RoundTiesToEvenTruncTowardZero)
{
    // Only exact ties go to the even neighbour: 2.5 gives 2, while 2.5001 gives 3.
    const std::pair<double, int64_t> rounds[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {-0.5, 0},
                                                 {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (auto [value, expected] : rounds)
        EXPECT_EQ(Round(value), expected) << value;
    // Negative values tell these apart: Trunc and Ceil take -2.7 up to -2, while Floor takes -2.1
    // down to -3.
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Trunc(2.7), 2);
    EXPECT_EQ(Ceil(-2.7), -2);
    EXPECT_EQ(Ceil(2.1), 3);
    EXPECT_EQ(Floor(-2.1), -3);
}

TEST(CompatText, CompareTextFoldsAsciiOnly)
{
    // Only the sign of the result counts. The first differing letter decides, and a longer text
    // sorts after its own beginning.
    EXPECT_EQ(CompareText(QStringLiteral("Well"), QStringLiteral("wELL")), 0);
    EXPECT_LT(CompareText(QStringLiteral("abc"), QStringLiteral("ABD")), 0);
    EXPECT_GT(CompareText(QStringLiteral("abcd"), QStringLiteral("ABC")), 0);
    // Non-ASCII letters are compared as they are: É and é differ.
    EXPECT_NE(CompareText(QStringLiteral("\u00C9"), QStringLiteral("\u00E9")), 0);
    EXPECT_TRUE(SameText(QStringLiteral("clRed"), QStringLiteral("CLRED")));
    // '_' sorts after letters once both are upper-cased, as with the original routine.
    EXPECT_GT(CompareText(QStringLiteral("_"), QStringLiteral("a")), 0);
}

TEST(CompatColor, SystemColoursResolveThroughTheFixedTable)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clRed), clRed);
    EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(FromQColor(QColor(0, 0, 255)), clBlue);
    // clNone has no RGB value to show, so it becomes a fully transparent colour.
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);
}

}  // namespace
