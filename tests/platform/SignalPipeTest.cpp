/*
 * Raises real signals in the test process to check that a TSignalPipe reports them through
 * Received in the order raised, stands in for an earlier handler only while it lives, and refuses
 * a second pipe beside it.
 */
#include "platform/Compat.h"
#include "platform/SignalPipe.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <csignal>

namespace {

volatile sig_atomic_t g_earlierHandlerCalls = 0;
extern "C" void earlierHandler(int)
{
    g_earlierHandlerCalls = g_earlierHandlerCalls + 1;
}

}  // namespace

TEST(SignalPipe, SignalsArriveOnTheEventLoopInOrder)
{
    TSignalPipe pipe({SIGUSR1, SIGUSR2});
    QSignalSpy received(&pipe, &TSignalPipe::Received);
    ::raise(SIGUSR2);
    ::raise(SIGUSR1);
    ASSERT_TRUE(received.wait(5000));
    // The first wait ends with the first signal delivered, so the other may still be on its way.
    if (received.count() < 2)
        received.wait(1000);
    ASSERT_EQ(received.count(), 2);
    EXPECT_EQ(received.at(0).at(0).toInt(), SIGUSR2);
    EXPECT_EQ(received.at(1).at(0).toInt(), SIGUSR1);
}

TEST(SignalPipe, TheEarlierHandlerComesBackAndOnlyOnePipeCatches)
{
    struct sigaction earlier {};
    earlier.sa_handler = earlierHandler;
    sigemptyset(&earlier.sa_mask);
    struct sigaction saved {};
    ::sigaction(SIGUSR1, &earlier, &saved);
    g_earlierHandlerCalls = 0;
    {
        TSignalPipe pipe({SIGUSR1});
        // The signal sets do not overlap: one living pipe is enough to refuse another.
        EXPECT_THROW(TSignalPipe second({SIGUSR2}), Exception);
        ::raise(SIGUSR1);
        EXPECT_EQ(g_earlierHandlerCalls, 0);
    }
    ::raise(SIGUSR1);
    EXPECT_EQ(g_earlierHandlerCalls, 1);
    ::sigaction(SIGUSR1, &saved, nullptr);
}
