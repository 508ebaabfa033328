/*
 * Checks the conversion between design units, 1000 to the inch, and screen pixels, together with
 * the scaling of points and rectangles, the name tables, the kind sets and the clamped rounding of
 * reals. The conversions read the screen resolution from shared state, so the fixture sets it
 * before a test runs.
 */
#include "design/ldTypes.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/ScreenMetrics.h"

#include <gtest/gtest.h>

namespace {

class LdTypesTest : public ::testing::Test {
protected:
    // At 96 pixels per inch the expected values can be worked out by hand. Setting it here also
    // undoes the 144 that one test leaves behind.
    void SetUp() override
    {
        AppContext::instance().reset();
        ScreenMetrics::setScreenPpi(96);
    }
    void TearDown() override { AppContext::instance().reset(); }
};

struct UnitCase {
    int designUnits;
    int pixels;
};

TEST_F(LdTypesTest, DesignUnitsAndPixelsAtScreenResolution)
{
    // MulDiv rounds to the nearest pixel or design unit.
    const UnitCase cases[] = {{1000, 96}, {10, 1}, {5, 0}, {0, 0}, {-1000, -96}};
    // 10 design units are 0.96 pixels and round to 1, while 5 are 0.48 and round to 0.
    for (const UnitCase &c : cases)
        EXPECT_EQ(InchsToPixelsPt({c.designUnits, 0}).X, c.pixels) << c.designUnits;
    EXPECT_EQ(PixelsToInchsPt({96, 1}), (TPoint{1000, 10}));  // 10.42 rounds down
}

TEST_F(LdTypesTest, ZoomedRoundTripMovesByAFewDesignUnits)
{
    // One more pixel at zoom 2 moves the edge by 5 units: 193 pixels are 2010 design units, halved
    // to 1005, and 97 pixels are 1010, halved to 505.
    const TRect shown = MultiplyRect(InchsToPixelsRect({0, 0, 1000, 500}), 2);
    EXPECT_EQ(shown, (TRect{0, 0, 192, 96}));
    EXPECT_EQ(DivideRect(PixelsToInchsRect({0, 0, 193, 97}), 2), (TRect{0, 0, 1005, 505}));
}

TEST_F(LdTypesTest, ConversionsReadTheScreenResolutionEachTime)
{
    // A resolution remembered from an earlier call would give 96 and 48 here.
    ScreenMetrics::setScreenPpi(144);
    EXPECT_EQ(InchsToPixelsRect({1000, 500, 0, 0}), (TRect{144, 72, 0, 0}));
}

TEST_F(LdTypesTest, DivisionTruncatesTowardZeroAndRefusesZero)
{
    // -7 / 2 gives -3, where rounding down would give -4.
    EXPECT_EQ(DivideRect({-7, 7, -1, 1}, 2), (TRect{-3, 3, 0, 0}));
    EXPECT_EQ(DividePoint({-7, 9}, 2), (TPoint{-3, 4}));
    EXPECT_THROW(DivideRect({1, 1, 1, 1}, 0), Exception);
    EXPECT_EQ(MultiplyPoint({-3, 4}, 3), (TPoint{-9, 12}));
}

TEST_F(LdTypesTest, NameTables)
{
    EXPECT_EQ(DesignTypeName(ldStatText), "Static-Text");
    EXPECT_EQ(DesignTypeName(ldNone), "None");
    EXPECT_EQ(DesignTypeName(ldFracture), "Fracture");
    // Kinds without a name of their own share this text.
    for (DesignType kind : {ldInterbed, ldPChar, ldUnknown, ldTextTable})
        EXPECT_EQ(DesignTypeName(kind), "Unknown") << int(kind);
    EXPECT_STREQ(SectionTagNames[liHeaderR], "REPORT");
    EXPECT_STREQ(SectionTagNames[liHeader1], "HEADER1");
    EXPECT_STREQ(SectionFileNames[liHeader1], "HEADER_1");
    EXPECT_STREQ(SectionDisplayNames[liBody], "Log Body");
    EXPECT_EQ(LocIdToDesigner[liHeaderR], dTitle);
    EXPECT_EQ(LocIdToDesigner[liBody], dBody);
}

TEST_F(LdTypesTest, KindSets)
{
    EXPECT_TRUE(HistogramKinds.Contains(ldHistValues));
    EXPECT_FALSE(HistogramKinds.Contains(ldCurve));
    TDesignTypes set{ldFracture};
    EXPECT_TRUE(set.Contains(ldFracture));  // the 41st kind has its own bit
    set.Exclude(ldFracture);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_TRUE((CurveKinds | HistogramKinds).Contains(ldCrossFill));
}

TEST_F(LdTypesTest, ClampRoundKeepsRealsInTheIntegerRange)
{
    // A half goes to the even neighbour, so 2.5 gives 2. Values beyond the int range are clamped
    // because converting them directly is undefined in C++, and NaN becomes 0.
    EXPECT_EQ(ClampRound(2.5), 2);
    EXPECT_EQ(ClampRound(-1.7e308), INT_MIN);
    EXPECT_EQ(ClampRound(1e300), INT_MAX);
    EXPECT_EQ(ClampRound(std::nan("")), 0);
}

}  // namespace
