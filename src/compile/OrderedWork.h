#pragma once
// Work for worker threads whose results must be used in order on the owner's
// thread: pages are drawn and encoded on workers and written in page order.
//
// A job runs on a worker and returns a completion, which runs on the owner's
// thread when every earlier job's completion has run. The workers run on
// the program's kept threads (a thread keeps what it has warmed up, such as
// the fonts it has prepared, from one job and one run to the next) and each
// takes the oldest job not yet started as soon as it is free, so a slow job holds up
// nobody but the completions after it. At most `ahead` jobs exist at a time
// (queued, running or waiting to be completed), so memory stays bounded
// however many jobs come: Push completes the oldest jobs before it queues
// another when that many exist.
//
// A job may also hand parts of its own work to workers that are free (the
// encodings of one drawn page for several outputs): a worker done with its
// job takes such a part before it starts a job, so the last jobs of a run
// do not leave workers idle while one of them does all of its parts alone.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

class TWorkerThreads;

class TOrderedWork {
public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;
    using Part = std::function<void()>;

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

    // From within a job, on its worker: runs every part once, on this thread
    // and on any worker that is free, and returns when all have run; while
    // it waits for parts running elsewhere, this thread runs parts that other
    // jobs offer. Raises the failure of the first part in order that failed,
    // once all have run.
    void RunParts(const std::vector<Part> &parts);

private:
    struct Slot {
        Job Work;
        Completion Done;
        std::exception_ptr Failure;
        bool Finished = false;
    };

    // The parts of one job, while some are not taken yet.
    struct PartSet {
        const std::vector<Part> &Parts;
        size_t Next = 0;     // the first part not taken
        size_t Running = 0;  // taken by other workers and not done
        std::vector<std::exception_ptr> Failures;  // one per part
        bool Offered = false;  // in the list other workers take parts from
    };

    void Serve();
    void CompleteOldest();
    // Takes the set's next part and runs it with the lock released.
    void RunNextPart(PartSet &set, std::unique_lock<std::mutex> &lock);

    const int m_workers;
    const size_t m_ahead;
    std::mutex m_lock;
    std::condition_variable m_jobQueued;
    std::condition_variable m_jobFinished;
    std::condition_variable m_partDone;
    std::deque<PartSet *> m_partSets;  // with parts not taken, oldest first
    std::deque<Slot> m_slots;  // oldest first; the completed ones are gone
    size_t m_started = 0;      // how many of m_slots have gone to a worker
    bool m_stopping = false;
    TWorkerThreads &m_threads;
    std::vector<std::future<void>> m_served;  // one per worker, ready once it has stopped
};
