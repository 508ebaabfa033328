#pragma once
// Threads kept from one run of work on workers to the next. Qt prepares
// fonts per thread (it opens each font file, reads its tables and makes its
// glyphs again on every thread that draws with it), so workers made afresh
// for each export spend the start of every run preparing the same fonts,
// one after another under Qt's lock of its font list. Kept threads prepare
// them once; what they keep is what drawing the same pages again needs.
//
// A task holds its thread until it returns; a task started while no kept
// thread is idle gets a new one, so tasks that wait for one another (the
// workers of one run) all run at once.

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

class TWorkerThreads {
public:
    using Task = std::function<void()>;

    TWorkerThreads();
    // Ends every thread once its task has returned.
    ~TWorkerThreads();
    TWorkerThreads(const TWorkerThreads &) = delete;
    TWorkerThreads &operator=(const TWorkerThreads &) = delete;

    // The program's threads, kept in the application context (which is
    // reached from the application's thread only). They end with the
    // application object at the latest: what Qt keeps on a thread for its
    // fonts must go while the application that made it still exists.
    static TWorkerThreads &Shared();

    // Runs the task on an idle thread, or on a new one when none is idle.
    // The answer is ready once the task has returned (holding what it
    // raised) and its thread is idle again, ready for the next task.
    std::future<void> Start(Task task);

    // Ends every thread once its task has returned; a task started later
    // gets a new thread.
    void Stop();

private:
    void Serve();

    std::mutex m_lock;
    std::condition_variable m_taskQueued;
    struct Started {
        Task Work;
        std::promise<void> Returned;
    };
    std::deque<Started> m_tasks;  // started and not yet taken
    size_t m_available = 0;       // threads idle or about to take a task
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
