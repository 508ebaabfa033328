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

// How far a job that ended in parts has come, kept under the work's lock.
// The one rule: a job is over once its own frame has returned and every one
// of its parts has ended, whichever comes last. The call that makes it over
// (JobReturned or PartEnded answering true) is made exactly once, and its
// thread finishes the job; until then the job's slot stays where it is, so
// the parts and the job's worker may use it.
class TJobParts {
public:
    enum class TState {
        Offering,     // parts not yet taken
        Running,      // every part taken, some still running
        AwaitingJob,  // every part ended; the job's frame has not returned yet
        Over,         // the job returned and every part ended
    };

    explicit TJobParts(size_t count);

    TState State() const;
    bool AllTaken() const { return m_taken == m_failures.size(); }
    // The index of the next part, now taken; only while parts are offered.
    size_t Take();
    // A part has run (failure: what it raised, if anything); true when that
    // makes the job over.
    bool PartEnded(size_t index, std::exception_ptr failure);
    // The job's frame has returned; true when that makes the job over.
    bool JobReturned(std::exception_ptr failure);
    // The job's failure: what its frame raised, else the first part's in
    // order (not the first in time).
    std::exception_ptr Failure() const;

private:
    size_t m_taken = 0;
    size_t m_ended = 0;
    bool m_jobReturned = false;
    std::exception_ptr m_jobFailure;
    std::vector<std::exception_ptr> m_failures;  // one per part
};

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

    // The end of a job, on its worker: `return TOrderedWork::EndInParts(parts, after);`
    // (the job's work is the one running it).
    // Runs every part once, on this thread and on any worker that is free,
    // and returns as soon as each has been taken (parts taken by others may
    // still run). Once all have run, `after` runs on the worker that ran the
    // last, and what it gives is the job's completion. A part that raises
    // fails the job, with the first failure in order, and `after` is not run.
    // Everything the parts and `after` use must outlive the job's own frame:
    // they hold it themselves.
    static Completion EndInParts(std::vector<Part> parts, AfterParts after);

private:
    // The parts a job ended in, and how far they have come.
    struct PartSet {
        std::vector<Part> Parts;
        AfterParts After;
        TJobParts Progress;
    };

    struct Slot {
        Job Work;
        Completion Done;
        std::exception_ptr Failure;
        bool Finished = false;
        std::unique_ptr<PartSet> Parts;  // while the job ends in parts
    };

    // The job a worker runs now, for EndInParts.
    struct Running {
        TOrderedWork *Work;
        Slot *Of;
        bool EndedInParts = false;
    };

    void Serve();
    void CompleteOldest();
    // Hands the running job's parts over and runs those no other worker takes.
    void RunParts(Slot &slot, std::vector<Part> parts, AfterParts after);
    // Takes the slot's next part and runs it with the lock released.
    void RunNextPart(Slot &slot, std::unique_lock<std::mutex> &lock);
    // Finishes a slot whose job and parts are all over.
    void EndParts(Slot &slot, std::unique_lock<std::mutex> &lock);
    void FinishSlot(Slot &slot, Completion done, std::exception_ptr failure);

    // The job running on this thread, while one runs.
    static thread_local Running *s_running;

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
