// The program's kept worker threads: tasks that wait for one another each
// get a thread, the threads serve one run of work after another (what a
// thread has warmed up, its fonts, is used again), and threads that were
// stopped are made anew for the next work.

#include "compile/OrderedWork.h"
#include "compile/WorkerThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Threads meeting: each arrives and waits (at most a few seconds) until all
// have arrived; answers whether they all met.
class Meeting {
public:
    explicit Meeting(int count) : m_expected(count) {}

    bool ArriveAndWait()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (++m_arrived == m_expected)
            m_allArrived.notify_all();
        return m_allArrived.wait_for(lock, std::chrono::seconds(10), [this] { return m_arrived >= m_expected; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_allArrived;
    const int m_expected;
    int m_arrived = 0;
};

// The threads that ran a run of `workers` jobs which all had to run at once.
std::set<std::thread::id> ThreadsOfARun(int workers, bool &allMet)
{
    Meeting meeting(workers);
    std::mutex lock;
    std::set<std::thread::id> threads;
    allMet = true;
    TOrderedWork work(workers);
    for (int job = 0; job < workers; ++job)
        work.Push([&]() -> TOrderedWork::Completion {
            const bool met = meeting.ArriveAndWait();
            const std::lock_guard<std::mutex> guard(lock);
            allMet = allMet && met;
            threads.insert(std::this_thread::get_id());
            return {};
        });
    work.Finish();
    return threads;
}

TEST(WorkerThreads, TasksThatWaitForOneAnotherEachGetAThreadAndAStoppedSetMakesNewOnes)
{
    TWorkerThreads threads;
    for (int round = 0; round < 2; ++round) {
        Meeting meeting(4);
        std::mutex lock;
        std::condition_variable ended;
        int met = 0, done = 0;
        for (int task = 0; task < 4; ++task)
            threads.Start([&] {
                const bool all = meeting.ArriveAndWait();
                const std::lock_guard<std::mutex> guard(lock);
                met += all ? 1 : 0;
                ++done;
                ended.notify_all();
            });
        {
            std::unique_lock<std::mutex> guard(lock);
            ASSERT_TRUE(ended.wait_for(guard, std::chrono::seconds(20), [&] { return done == 4; }))
                << "round " << round;
        }
        EXPECT_EQ(met, 4) << "round " << round;
        // The second round starts on threads made anew.
        threads.Stop();
    }
}

TEST(WorkerThreads, OneRunOfWorkAfterAnotherIsServedByTheSameThreads)
{
    TWorkerThreads::Shared().Stop();  // none kept from earlier work
    bool firstMet = false, secondMet = false;
    const std::set<std::thread::id> first = ThreadsOfARun(4, firstMet);
    const std::set<std::thread::id> second = ThreadsOfARun(4, secondMet);
    EXPECT_TRUE(firstMet);
    EXPECT_TRUE(secondMet);
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first.count(std::this_thread::get_id()), 0u);
}

}  // namespace
