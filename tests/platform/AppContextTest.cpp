#include "platform/AppContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> g_destroyed;

struct First {
    int value = 1;
    ~First() { g_destroyed.push_back("first"); }
};
struct Second {
    ~Second() { g_destroyed.push_back("second"); }
};

TEST(AppContext, CreatesOnFirstUseInstallsFakesAndResetsNewestFirst)
{
    AppContext context;
    g_destroyed.clear();
    EXPECT_FALSE(context.has<First>());
    context.service<First>().value = 7;
    EXPECT_EQ(context.service<First>().value, 7);  // the same object again
    context.service<Second>();

    auto fake = std::make_unique<First>();
    fake->value = 42;
    context.install(std::move(fake));  // the replaced one is destroyed
    EXPECT_EQ(g_destroyed, std::vector<std::string>{"first"});
    EXPECT_EQ(context.service<First>().value, 42);

    g_destroyed.clear();
    context.reset();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"first", "second"}));  // installed last, destroyed first
    EXPECT_FALSE(context.has<Second>());
}

// Services made one after another, each of its own type: enough of them
// that the registry grows many times.
template <int N>
struct Made {
    int value = N;
};

template <int... N>
void MakeAll(AppContext &context, std::integer_sequence<int, N...>)
{
    (context.service<Made<N>>(), ...);
}

// The window's thread makes services for the first time (a first compile,
// the design window) while workers look up one that exists: each worker
// finds the very object, however the registry grows under it.
TEST(AppContext, ServicesMadeWhileWorkersLookUpLeaveTheirLookupsAlone)
{
    AppContext context;
    const int *existing = &context.service<First>().value;
    std::atomic<bool> stop = false;
    std::atomic<int> wrong = 0, lookups = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < 3; ++w)
        workers.emplace_back([&] {
            while (!stop) {
                if (&context.service<First>().value != existing)
                    ++wrong;
                ++lookups;
            }
        });
    while (lookups < 100)
        std::this_thread::yield();
    MakeAll(context, std::make_integer_sequence<int, 200>());
    stop = true;
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(context.service<Made<199>>().value, 199);
}

// A service slow to make, counting how often it is made.
std::atomic<int> g_slowMade = 0;
struct Slow {
    Slow()
    {
        ++g_slowMade;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};
// Its constructor asks for another service, as services do.
struct Outer {
    Outer() : inner(AppContext::instance().service<Slow>()) {}
    Slow &inner;
};

// Threads that ask at once for a service nobody made yet all get the one
// object, made once, even when making it makes another.
TEST(AppContext, ServicesAskedForOnManyThreadsAtOnceAreMadeOnce)
{
    for (bool nested : {false, true}) {
        AppContext::instance().reset();
        g_slowMade = 0;
        constexpr int threads = 4;
        std::barrier start(threads);
        std::vector<const void *> got(threads);
        std::vector<std::thread> askers;
        for (int t = 0; t < threads; ++t)
            askers.emplace_back([&, t] {
                start.arrive_and_wait();
                got[size_t(t)] = nested ? static_cast<const void *>(&AppContext::instance().service<Outer>().inner)
                                        : &AppContext::instance().service<Slow>();
            });
        for (std::thread &asker : askers)
            asker.join();
        EXPECT_EQ(g_slowMade, 1) << (nested ? "made by another's constructor" : "asked for directly");
        for (const void *object : got)
            EXPECT_EQ(object, got[0]);
        AppContext::instance().reset();
    }
}

// A service first made on a worker is reported by its type; a service the
// worker finds made is not, nor one made on an unmarked thread.
TEST(AppContext, AServiceFirstMadeOnAWorkerIsReported)
{
    AppContext context;
    std::vector<std::string> reported;
    const AppContext::WorkerMakeHandler before =
        AppContext::setWorkerMakeHandler([&](const char *typeName) { reported.push_back(typeName); });
    context.service<First>();
    std::thread([&] {
        const AppContext::WorkerThreadMark worker;
        context.service<First>();
        context.service<Second>();
    }).join();
    std::thread([&] { context.service<Made<1>>(); }).join();
    AppContext::setWorkerMakeHandler(before);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], typeid(Second).name());
}

}  // namespace
