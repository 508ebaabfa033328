#pragma once
// Work for worker threads whose results must be used in order on the owner's
// thread: pages are drawn and encoded on workers and written in page order.
//
// A job runs on a worker and returns a completion, which runs on the owner's
// thread when every earlier job's completion has run. At most maxInFlight jobs
// exist at a time, so memory stays bounded however many jobs come: Push waits
// for the oldest job and completes it before starting another.

#include <deque>
#include <functional>
#include <future>

class TOrderedWork {
public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;

    // As many jobs in flight as the process may use cores (at least one).
    static int DefaultInFlight();

    explicit TOrderedWork(int maxInFlight = DefaultInFlight());
    // Waits for the jobs still running; their completions are dropped.
    ~TOrderedWork();
    TOrderedWork(const TOrderedWork &) = delete;
    TOrderedWork &operator=(const TOrderedWork &) = delete;

    // Starts a job. A failure of a job or a completion completed here is
    // raised here.
    void Push(Job job);
    // Completes every job in order; raises the first failure.
    void Finish();

private:
    void CompleteOldest();

    int m_maxInFlight;
    std::deque<std::future<Completion>> m_running;
};
