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

thread_local TOrderedWork::Slot *TOrderedWork::s_running = nullptr;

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
        Job job = std::move(slot.Work);
        lock.unlock();
        Completion done;
        std::exception_ptr failure;
        s_running = &slot;
        try {
            done = job();
        } catch (...) {
            failure = std::current_exception();
        }
        const bool endedInParts = s_running == nullptr;
        s_running = nullptr;
        job = nullptr;  // what the job holds goes before the owner hears of it
        lock.lock();
        if (!endedInParts) {
            FinishSlot(slot, std::move(done), std::move(failure));
            continue;
        }
        PartSet &set = *slot.Parts;
        set.JobReturned = true;
        set.JobFailure = std::move(failure);
        if (set.Ended == set.Parts.size())
            EndParts(slot, lock);
    }
}

void TOrderedWork::RunNextPart(Slot &slot, std::unique_lock<std::mutex> &lock)
{
    PartSet &set = *slot.Parts;
    const size_t index = set.Next++;
    if (set.Next == set.Parts.size()) {
        const auto offered = std::find(m_offering.begin(), m_offering.end(), &slot);
        if (offered != m_offering.end())
            m_offering.erase(offered);
    }
    // The parts stay in place until all have run.
    const Part &part = set.Parts[index];
    lock.unlock();
    std::exception_ptr failure;
    try {
        part();
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    set.Failures[index] = std::move(failure);
    // Until the job has returned, its slot cannot be finished and so stays.
    if (++set.Ended == set.Parts.size() && set.JobReturned)
        EndParts(slot, lock);
}

void TOrderedWork::EndParts(Slot &slot, std::unique_lock<std::mutex> &lock)
{
    PartSet &set = *slot.Parts;
    std::exception_ptr failure = set.JobFailure;
    for (const std::exception_ptr &partFailure : set.Failures)
        if (!failure && partFailure)
            failure = partFailure;
    std::vector<Part> spent = std::move(set.Parts);
    AfterParts after = std::move(set.After);
    lock.unlock();
    spent.clear();  // what the parts hold goes before the owner hears of the job
    Completion done;
    if (!failure) {
        try {
            done = after();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    after = nullptr;
    lock.lock();
    FinishSlot(slot, std::move(done), std::move(failure));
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
    Slot *slot = s_running;
    if (!slot)
        throw std::logic_error("A job ends in parts once, on its own worker.");
    s_running = nullptr;
    const size_t count = parts.size();
    std::unique_lock<std::mutex> lock(m_lock);
    slot->Parts = std::make_unique<PartSet>();
    PartSet &set = *slot->Parts;
    set.Parts = std::move(parts);
    set.After = std::move(after);
    set.Failures.resize(count);
    if (count > 1 && m_workers > 1) {
        m_offering.push_back(slot);
        m_jobQueued.notify_all();
    }
    // The parts no other worker has taken are run here; then this worker
    // goes on to other work, whoever runs the last part.
    while (set.Next < count)
        RunNextPart(*slot, lock);
    return {};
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
