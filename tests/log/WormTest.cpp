/*
 * Checks how TWorm turns survey stations into a borehole path and answers questions about it. A
 * worm is made from a step and a total depth, takes its origin and stations first, and then
 * BuildWorm replaces the stations with evenly spaced nodes. Depth, elevation and position lookups
 * follow the nodes, or a straight line from the origin when the build made none. Inclinations are
 * negative downwards, so -90 is straight down.
 */
#include "log/Worm.h"

#include "platform/Compat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TWormRec OriginAt(double z)
{
    TWormRec origin;
    origin.z = z;
    origin.Inclination = -90.0;
    return origin;
}

TEST(WormSurvey, AFirstStationBelowTheCollarGetsAVerticalOneAtDepthZero)
{
    TWorm worm(1.0, 100.0);
    // The answer counts the inserted station as well as the given one. The origin takes the given
    // -60, not the -90 of the inserted station.
    EXPECT_EQ(worm.Add_Survey_Point(50.0, 120.0, -60.0), 2);
    const TSurveyRec first = worm.GetSurveyRec(0);
    EXPECT_DOUBLE_EQ(first.Depth, 0.0);
    EXPECT_DOUBLE_EQ(first.Azimuth, 120.0);
    EXPECT_DOUBLE_EQ(first.Inclination, -90.0);
    EXPECT_DOUBLE_EQ(worm.GetSurveyRec(1).Depth, 50.0);
    EXPECT_DOUBLE_EQ(worm.Origin().Azimuth, 120.0);
    EXPECT_DOUBLE_EQ(worm.Origin().Inclination, -60.0);
    EXPECT_EQ(worm.SurveyCount(), 100);  // storage grows 100 at a time
}

TEST(WormSurvey, IndexesOutsideTheArraysAreRefused)
{
    TWorm worm(1.0, 10.0);
    EXPECT_THROW(worm.GetWormRec(0), Exception);
    try {
        worm.GetSurveyRec(-1);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (-1)"));
    }
    worm.SetSurveyRec(5, {});  // outside the storage: ignored, never written past it
}

TEST(WormBuild, NoStationIsAVerticalLineBelowTheOrigin)
{
    TWorm worm(1.0, 100.0);
    worm.SetOrigin(OriginAt(1000.0));
    EXPECT_EQ(worm.BuildWorm(), 0);
    EXPECT_EQ(worm.Orientation(), otVertical);
    // With no nodes, the straight line gives 1000 - 30 = 970, and the box ends at the total depth,
    // 1000 - 100 = 900.
    EXPECT_DOUBLE_EQ(worm.Depth_To_Elevation(30.0), 970.0);
    EXPECT_DOUBLE_EQ(worm.Elevation_To_Depth(900.0), 100.0);
    xyz_type lo, hi;
    worm.Get_XYZ_Min(lo);
    worm.Get_XYZ_Max(hi);
    EXPECT_DOUBLE_EQ(lo.Z, 900.0);
    EXPECT_DOUBLE_EQ(hi.Z, 1000.0);
}

TEST(WormBuild, ASingleStationAtTheCollarIsAStraightInclinedLine)
{
    TWorm worm(1.0, 100.0);
    worm.SetOrigin(OriginAt(0.0));
    worm.Add_Survey_Point(0.0, 90.0, -30.0);
    EXPECT_EQ(worm.BuildWorm(), 0);
    EXPECT_EQ(worm.WormCount(), 0);
    EXPECT_EQ(worm.Orientation(), otInclined);
    // At 30 degrees below horizontal, 10 along the hole drops 10 * sin 30 = 5.
    EXPECT_NEAR(worm.Depth_To_Elevation(10.0), -5.0, 1e-9);
    EXPECT_NEAR(worm.Elevation_To_Depth(-5.0), 10.0, 1e-9);
    TWormRec at;
    worm.Depth_To_XYZ(10.0, at);
    EXPECT_NEAR(at.x, 10.0 * std::cos(M_PI / 6), 1e-9);  // due east
    EXPECT_NEAR(at.y, 0.0, 1e-9);
}

TEST(WormBuild, NodesLieOneStepApartPastTheTotalDepth)
{
    TWorm worm(3.0, 10.0);
    worm.Add_Survey_Point(0.0, 0.0, -90.0);
    worm.Add_Survey_Point(10.0, 0.0, -90.0);
    // The build answers the last node's index, one less than the count: nodes at 0, 3, 6, 9 and
    // 12, the last beyond the depth of 10.
    EXPECT_EQ(worm.BuildWorm(), 4);
    ASSERT_EQ(worm.WormCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(worm.GetWormRec(i).Depth, 3.0 * i);
    EXPECT_EQ(worm.SurveyCount(), 0);  // the build consumed the stations
}

TEST(WormBuild, AzimuthsAcrossNorthAverageTheShortWayRound)
{
    TWorm worm(5.0, 10.0);
    worm.Add_Survey_Point(0.0, 350.0, -45.0);
    worm.Add_Survey_Point(10.0, 10.0, -45.0);
    worm.BuildWorm();
    // Halfway between the stations, 10 counts as 370, so the mean is 360 rather than 180, and it
    // is not wrapped to 0.
    EXPECT_DOUBLE_EQ(worm.GetWormRec(1).Azimuth, 360.0);
    // A node exactly on a station takes its direction exactly.
    EXPECT_DOUBLE_EQ(worm.GetWormRec(2).Azimuth, 10.0);
    EXPECT_DOUBLE_EQ(worm.GetWormRec(2).Inclination, -45.0);
}

TEST(WormBuild, AStepTooSmallForTheDepthIsRefusedAndKeepsTheStations)
{
    TWorm worm(0.0, 1e9);
    worm.Add_Survey_Point(0.0, 0.0, -90.0);
    worm.Add_Survey_Point(10.0, 0.0, -80.0);
    // A step of zero would never reach the total depth, so the build must throw before it consumes
    // the stations.
    EXPECT_THROW(worm.BuildWorm(), Exception);
    EXPECT_EQ(worm.GetSurveyRec(1).Depth, 10.0);
}

// Both stations point straight down, so elevation is 500 minus depth and the azimuth of 45 moves
// nothing sideways.
struct DeviatedWorm : ::testing::Test {
    DeviatedWorm() : worm(1.0, 100.0)
    {
        worm.SetOrigin(OriginAt(500.0));
        worm.Add_Survey_Point(0.0, 45.0, -90.0);
        worm.Add_Survey_Point(100.0, 45.0, -90.0);
        worm.BuildWorm();
    }
    TWorm worm;
};

TEST_F(DeviatedWorm, DepthsAndElevationsConvertBothWays)
{
    // 25.5 lies between the nodes at 25 and 26, so both lookups must interpolate.
    EXPECT_NEAR(worm.Depth_To_Elevation(25.5), 474.5, 1e-6);
    EXPECT_NEAR(worm.Elevation_To_Depth(474.5), 25.5, 1e-6);
    // Outside the nodes the path goes on along its end node's direction.
    EXPECT_NEAR(worm.Depth_To_Elevation(150.0), 350.0, 1e-6);
    EXPECT_NEAR(worm.Elevation_To_Depth(600.0), -100.0, 1e-6);
}

TEST_F(DeviatedWorm, PointsAboveTheCollarAndBelowThePath)
{
    TWormRec rec;
    worm.Depth_To_XYZ(-5.0, rec);
    EXPECT_DOUBLE_EQ(rec.z, 505.0);
    EXPECT_DOUBLE_EQ(rec.Inclination, -90.0);
    // Unlike Depth_To_Elevation, this lookup stops at the last node, one step past the total
    // depth: 500 - 101 = 399.
    worm.Depth_To_XYZ(1000.0, rec);
    EXPECT_DOUBLE_EQ(rec.Depth, 101.0);  // the last node
    EXPECT_NEAR(rec.z, 399.0, 1e-6);
    EXPECT_EQ(rec.x, 0.0);
}

TEST(WormConvert, RescalingMovesNodesOriginAndBox)
{
    TWorm worm(1.0, 2.0);
    worm.Add_Survey_Point(0.0, 0.0, -90.0);
    worm.Add_Survey_Point(2.0, 0.0, -90.0);
    worm.BuildWorm();
    worm.Convert_Worm(2.0, {10.0, 20.0, 30.0}, 1.5);
    EXPECT_DOUBLE_EQ(worm.GetWormRec(1).Depth, 2.0);
    // Node 1 now lies 2 below the new origin, 30 - 2 = 28.
    EXPECT_NEAR(worm.GetWormRec(1).z, 28.0, 1e-9);
    EXPECT_DOUBLE_EQ(worm.Origin().z, 30.0);
    EXPECT_DOUBLE_EQ(worm.Increment(), 2.0);
    EXPECT_DOUBLE_EQ(worm.Stickup, 1.5);
}

}  // namespace
