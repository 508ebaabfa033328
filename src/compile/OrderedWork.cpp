#include "compile/OrderedWork.h"

#include "compile/WorkerThreads.h"

#include <QThread>

#include <algorithm>
#include <stdexcept>

int TOrderedWork::DefaultInFlight()
{
    // The cores this process may run on (a CPU affinity mask counts), not
    // all the machine has.
    return std::max(1, QThread::idealThreadCount());
}

TOrderedWork::TOrderedWork(int workers, int ahead)
    : m_workers(std::max(1, workers)), m_ahead(size_t(std::max(ahead > 0 ? ahead : 2 * m_workers, m_workers))),
      m_threads(TWorkerThreads::Shared())
{
}

TOrderedWork::~TOrderedWork()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
    }
    m_jobQueued.notify_all();
    for (std::future<void> &served : m_served)
        served.wait();
}

namespace {

// Runs work with the lock released and takes the lock again; answers what
// the work raised.
template <class Work>
std::exception_ptr RunUnlocked(std::unique_lock<std::mutex> &lock, Work &&work)
{
    lock.unlock();
    std::exception_ptr failure;
    try {
        work();
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    return failure;
}

}  // namespace

TJobParts::TJobParts(size_t count) : m_failures(count)
{
}

TJobParts::TState TJobParts::State() const
{
    if (!AllTaken())
        return TState::Offering;
    if (m_ended < m_failures.size())
        return TState::Running;
    return m_jobReturned ? TState::Over : TState::AwaitingJob;
}

size_t TJobParts::Take()
{
    if (AllTaken())
        throw std::logic_error("Every part of the job is taken already.");
    return m_taken++;
}

bool TJobParts::PartEnded(size_t index, std::exception_ptr failure)
{
    if (index >= m_taken || m_ended == m_taken)
        throw std::logic_error("A part ended that was not running.");
    m_failures[index] = std::move(failure);
    ++m_ended;
    return State() == TState::Over;
}

bool TJobParts::JobReturned(std::exception_ptr failure)
{
    if (m_jobReturned)
        throw std::logic_error("A job returned twice.");
    m_jobReturned = true;
    m_jobFailure = std::move(failure);
    return State() == TState::Over;
}

std::exception_ptr TJobParts::Failure() const
{
    if (m_jobFailure)
        return m_jobFailure;
    for (const std::exception_ptr &failure : m_failures)
        if (failure)
            return failure;
    return nullptr;
}

thread_local TOrderedWork::Running *TOrderedWork::s_running = nullptr;

void TOrderedWork::Serve()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_jobQueued.wait(lock, [this] { return m_stopping || !m_offering.empty() || m_started < m_slots.size(); });
        if (m_stopping)
            return;
        // A part belongs to a job started earlier than any job waiting.
        if (!m_offering.empty()) {
            RunNextPart(*m_offering.front(), lock);
            continue;
        }
        // A deque keeps its elements in place as others are added at the
        // back, and the owner takes a slot away only once it is finished.
        Slot &slot = m_slots[m_started++];
        Running running{this, &slot};
        Completion done;
        const std::exception_ptr failure = RunUnlocked(lock, [&, job = std::move(slot.Work)]() mutable {
            s_running = &running;
            struct Leave {
                ~Leave() { s_running = nullptr; }
            } leave;
            // What the job holds goes, with the lock released, before the owner hears of it.
            const Job own = std::move(job);
            done = own();
        });
        if (!running.EndedInParts)
            FinishSlot(slot, std::move(done), failure);
        else if (slot.Parts->Progress.JobReturned(failure))
            EndParts(slot, lock);
    }
}

void TOrderedWork::RunNextPart(Slot &slot, std::unique_lock<std::mutex> &lock)
{
    PartSet &set = *slot.Parts;
    const size_t index = set.Progress.Take();
    if (set.Progress.AllTaken()) {
        const auto offered = std::find(m_offering.begin(), m_offering.end(), &slot);
        if (offered != m_offering.end())
            m_offering.erase(offered);
    }
    // The parts stay in place until the job is over.
    const Part &part = set.Parts[index];
    const std::exception_ptr failure = RunUnlocked(lock, part);
    if (set.Progress.PartEnded(index, failure))
        EndParts(slot, lock);
}

void TOrderedWork::EndParts(Slot &slot, std::unique_lock<std::mutex> &lock)
{
    PartSet &set = *slot.Parts;
    const std::exception_ptr partsFailure = set.Progress.Failure();
    Completion done;
    const std::exception_ptr afterFailure =
        RunUnlocked(lock, [&, spent = std::move(set.Parts), after = std::move(set.After)]() mutable {
            spent.clear();  // what the parts hold goes before the owner hears of the job
            const AfterParts own = std::move(after);
            if (!partsFailure)
                done = own();
        });
    FinishSlot(slot, std::move(done), partsFailure ? partsFailure : afterFailure);
}

void TOrderedWork::FinishSlot(Slot &slot, Completion done, std::exception_ptr failure)
{
    slot.Done = std::move(done);
    slot.Failure = std::move(failure);
    slot.Finished = true;
    m_jobFinished.notify_all();
}

TOrderedWork::Completion TOrderedWork::EndInParts(std::vector<Part> parts, AfterParts after)
{
    Running *running = s_running;
    if (!running || running->EndedInParts)
        throw std::logic_error("A job ends in parts once, on its own worker.");
    running->EndedInParts = true;
    running->Work->RunParts(*running->Of, std::move(parts), std::move(after));
    return {};
}

void TOrderedWork::RunParts(Slot &slot, std::vector<Part> parts, AfterParts after)
{
    const size_t count = parts.size();
    std::unique_lock<std::mutex> lock(m_lock);
    slot.Parts = std::make_unique<PartSet>(PartSet{std::move(parts), std::move(after), TJobParts(count)});
    if (count > 1 && m_workers > 1) {
        m_offering.push_back(&slot);
        m_jobQueued.notify_all();
    }
    // The parts no other worker has taken are run here; then this worker
    // goes on to other work, whoever runs the last part. The job has not
    // returned, so the slot and its parts stay meanwhile.
    while (!slot.Parts->Progress.AllTaken())
        RunNextPart(slot, lock);
}

void TOrderedWork::CompleteOldest()
{
    Slot oldest;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_jobFinished.wait(lock, [this] { return m_slots.front().Finished; });
        oldest = std::move(m_slots.front());
        m_slots.pop_front();
        --m_started;
    }
    if (oldest.Failure)
        std::rethrow_exception(oldest.Failure);
    if (oldest.Done)
        oldest.Done();
}

void TOrderedWork::Push(Job job)
{
    while (m_slots.size() >= m_ahead)
        CompleteOldest();
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_slots.push_back({std::move(job), {}, {}, false, {}});
    }
    // The workers start as the first jobs come: a run of one page has one.
    if (int(m_served.size()) < m_workers) {
        try {
            m_served.push_back(m_threads.Start([this] { Serve(); }));
        } catch (...) {
            // Without a thread of its own the job is run by the workers there
            // are; with none, by nobody, and it is not left for Finish to await.
            if (m_served.empty()) {
                const std::lock_guard<std::mutex> guard(m_lock);
                m_slots.pop_back();
                throw;
            }
        }
    }
    m_jobQueued.notify_one();
}

void TOrderedWork::Finish()
{
    while (!m_slots.empty())
        CompleteOldest();
}
