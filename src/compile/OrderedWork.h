#pragma once
// Work for worker threads whose results must be used in order on the owner's
// thread: pages are drawn and encoded on workers and written in page order.
//
// A job runs on a worker and returns a completion, which runs on the owner's
// thread when every earlier job's completion has run. The workers run on
// the program's kept threads (a thread keeps what it has warmed up, such as
// the fonts it has prepared, from one job and one run to the next) and each
// takes the oldest job not yet started as soon as it is free, so a slow job
// holds up nobody but the completions after it. At most `ahead` jobs exist
// at a time (queued, running or waiting to be completed), so memory stays
// bounded however many jobs come: Push completes the oldest jobs before it
// queues another when that many exist.
//
// A job may also end in parts (the encodings of one drawn page for several
// outputs) that run on its worker and on any worker that is free: a worker
// takes such a part before it starts a job, so the last jobs of a run do not
// leave workers idle while one of them does all of its parts alone, and a
// worker whose parts are all taken goes on to other work rather than wait
// for the parts running elsewhere.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

class TWorkerThreads;

class TOrderedWork {
public:
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;
    using Part = std::function<void()>;
    // Gives the job's completion once all of its parts have run.
    using AfterParts = std::function<Completion()>;

    // As many workers as the process may use cores (at least one).
    static int DefaultInFlight();

    // workers: how many jobs run at once; ahead: how many jobs may exist at
    // a time, at least the workers (0: twice the workers, so that every
    // worker has a job while the oldest is still being finished).
    explicit TOrderedWork(int workers = DefaultInFlight(), int ahead = 0);
    // Starts no more jobs and waits for those running and their parts;
    // every completion not run yet is dropped.
    ~TOrderedWork();
    TOrderedWork(const TOrderedWork &) = delete;
    TOrderedWork &operator=(const TOrderedWork &) = delete;

    // Queues a job. A failure of a job or a completion completed here is
    // raised here.
    void Push(Job job);
    // Completes every job in order; raises the first failure.
    void Finish();

    // The end of a job, on its worker: `return work.EndInParts(parts, after);`.
    // Runs every part once, on this thread and on any worker that is free,
    // and returns as soon as each has been taken (parts taken by others may
    // still run). Once all have run, `after` runs on the worker that ran the
    // last, and what it gives is the job's completion. A part that raises
    // fails the job, with the first failure in order, and `after` is not run.
    // Everything the parts and `after` use must outlive the job's own frame:
    // they hold it themselves.
    Completion EndInParts(std::vector<Part> parts, AfterParts after);

private:
    // The parts a job ended in, and what is left of them. The job is over
    // when every part has run and the job itself has returned, whichever
    // comes last; the worker that sees it over finishes the job.
    struct PartSet {
        std::vector<Part> Parts;
        AfterParts After;
        size_t Next = 0;   // the first part not taken
        size_t Ended = 0;  // how many have run
        std::vector<std::exception_ptr> Failures;  // one per part
        bool JobReturned = false;
        std::exception_ptr JobFailure;  // raised after it handed its parts over
    };

    struct Slot {
        Job Work;
        Completion Done;
        std::exception_ptr Failure;
        bool Finished = false;
        std::unique_ptr<PartSet> Parts;  // while the job ends in parts
    };

    void Serve();
    void CompleteOldest();
    // Takes the slot's next part and runs it with the lock released.
    void RunNextPart(Slot &slot, std::unique_lock<std::mutex> &lock);
    // Finishes a slot whose job and parts are all over.
    void EndParts(Slot &slot, std::unique_lock<std::mutex> &lock);
    void FinishSlot(Slot &slot, Completion done, std::exception_ptr failure);

    // The slot of the job running on this thread, until the job ends in parts.
    static thread_local Slot *s_running;

    const int m_workers;
    const size_t m_ahead;
    std::mutex m_lock;
    std::condition_variable m_jobQueued;
    std::condition_variable m_jobFinished;
    std::deque<Slot *> m_offering;  // slots with parts not taken, oldest first
    std::deque<Slot> m_slots;       // oldest first; the completed ones are gone
    size_t m_started = 0;           // how many of m_slots have gone to a worker
    bool m_stopping = false;
    TWorkerThreads &m_threads;
    std::vector<std::future<void>> m_served;  // one per worker, ready once it has stopped
};
