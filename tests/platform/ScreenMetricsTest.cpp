#include "platform/ScreenMetrics.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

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

// A page run's worker draws at the resolution the run took, whatever the
// program sets while it draws; the program and its other threads see their own.
TEST_F(ScreenMetricsTest, AThreadKeepsTheResolutionItsRunTook)
{
    ScreenMetrics::setScreenPpi(120);
    std::latch taken(1), changed(1);
    std::thread worker([&] {
        const ScreenMetrics::ThreadPpi run(144);
        taken.count_down();
        changed.wait();
        EXPECT_EQ(ScreenMetrics::screenPpi(), 144);
        {
            const ScreenMetrics::ThreadPpi inner(72);
            EXPECT_EQ(ScreenMetrics::screenPpi(), 72);
        }
        EXPECT_EQ(ScreenMetrics::screenPpi(), 144);
    });
    taken.wait();
    ScreenMetrics::setScreenPpi(96);
    EXPECT_EQ(ScreenMetrics::screenPpi(), 96);
    changed.count_down();
    worker.join();
    EXPECT_EQ(ScreenMetrics::screenPpi(), 96);
}

}  // namespace
