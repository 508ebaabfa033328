#include "platform/ScreenMetrics.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"

#include <gtest/gtest.h>

namespace {

class ScreenMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { AppContext::instance().reset(); }
    void TearDown() override { AppContext::instance().reset(); }
};

TEST_F(ScreenMetricsTest, ScreenIs96UntilSetAndCompilingStaysAt96)
{
    EXPECT_EQ(ScreenMetrics::screenPpi(), 96);
    ScreenMetrics::setScreenPpi(144);
    EXPECT_EQ(ScreenMetrics::screenPpi(), 144);
    static_assert(ScreenMetrics::kCompilePpi == 96);

    AppContext::instance().reset();  // a fresh program starts from the default again
    EXPECT_EQ(ScreenMetrics::screenPpi(), 96);
}

TEST_F(ScreenMetricsTest, RefusesResolutionsThatAreNotPositive)
{
    ScreenMetrics::setScreenPpi(120);
    for (int bad : {0, -96}) {
        EXPECT_THROW(ScreenMetrics::setScreenPpi(bad), Exception) << bad;
        EXPECT_EQ(ScreenMetrics::screenPpi(), 120) << bad;
    }
}

}  // namespace
