#pragma once
// Work for worker threads whose results must be used in order on the owner's
// thread: pages are drawn and encoded on workers and written in page order.
//
// A job runs on a worker and returns a completion, which runs on the owner's
// thread when every earlier job's completion has run. The workers are made
// once for the whole run (a thread keeps what it has warmed up, such as the
// fonts it has prepared, from one job to the next) and each takes the
// oldest job not yet started as soon as it is free, so a slow job holds up
// nobody but the completions after it. At most `ahead` jobs exist at a time
// (queued, running or waiting to be completed), so memory stays bounded
// however many jobs come: Push completes the oldest jobs before it queues
// another when that many exist.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TOrderedWork {
public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;

    // As many workers as the process may use cores (at least one).
    static int DefaultInFlight();

    // workers: how many jobs run at once; ahead: how many jobs may exist at
    // a time, at least the workers (0: twice the workers, so that every
    // worker has a job while the oldest is still being finished).
    explicit TOrderedWork(int workers = DefaultInFlight(), int ahead = 0);
    // Starts no more jobs and waits for those running; every completion not
    // run yet is dropped.
    ~TOrderedWork();
    TOrderedWork(const TOrderedWork &) = delete;
    TOrderedWork &operator=(const TOrderedWork &) = delete;

    // Queues a job. A failure of a job or a completion completed here is
    // raised here.
    void Push(Job job);
    // Completes every job in order; raises the first failure.
    void Finish();

private:
    struct Slot {
        Job Work;
        Completion Done;
        std::exception_ptr Failure;
        bool Finished = false;
    };

    void Serve();
    void CompleteOldest();

    const int m_workers;
    const size_t m_ahead;
    std::mutex m_lock;
    std::condition_variable m_jobQueued;
    std::condition_variable m_jobFinished;
    std::deque<Slot> m_slots;  // oldest first; the completed ones are gone
    size_t m_started = 0;      // how many of m_slots have gone to a worker
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
