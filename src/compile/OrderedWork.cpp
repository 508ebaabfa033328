#include "compile/OrderedWork.h"

#include "compile/WorkerThreads.h"

#include <QThread>

#include <algorithm>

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

void TOrderedWork::Serve()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_jobQueued.wait(lock,
                         [this] { return m_stopping || !m_partSets.empty() || m_started < m_slots.size(); });
        if (m_stopping)
            return;
        // A part belongs to a job started earlier than any job waiting.
        if (!m_partSets.empty()) {
            RunNextPart(*m_partSets.front(), lock);
            continue;
        }
        // A deque keeps its elements in place as others are added at the
        // back, and the owner takes a slot away only once it is finished.
        Slot &slot = m_slots[m_started++];
        Job job = std::move(slot.Work);
        lock.unlock();
        Completion done;
        std::exception_ptr failure;
        try {
            done = job();
        } catch (...) {
            failure = std::current_exception();
        }
        job = nullptr;  // what the job holds goes before the owner hears of it
        lock.lock();
        slot.Done = std::move(done);
        slot.Failure = std::move(failure);
        slot.Finished = true;
        m_jobFinished.notify_all();
    }
}

void TOrderedWork::RunNextPart(PartSet &set, std::unique_lock<std::mutex> &lock)
{
    const size_t index = set.Next++;
    if (set.Next == set.Parts.size() && set.Offered)
        m_partSets.erase(std::find(m_partSets.begin(), m_partSets.end(), &set));
    ++set.Running;
    lock.unlock();
    std::exception_ptr failure;
    try {
        set.Parts[index]();
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    set.Failures[index] = std::move(failure);
    --set.Running;
    m_partDone.notify_all();
}

void TOrderedWork::RunParts(const std::vector<Part> &parts)
{
    PartSet set{parts, 0, 0, std::vector<std::exception_ptr>(parts.size())};
    std::unique_lock<std::mutex> lock(m_lock);
    if (parts.size() > 1 && m_workers > 1) {
        set.Offered = true;
        m_partSets.push_back(&set);
        m_jobQueued.notify_all();
        m_partDone.notify_all();  // a worker waiting for its own parts may help
    }
    // The parts not taken by others are run here; the set leaves the list
    // when its last part is taken, so no worker finds it after this returns.
    while (set.Next < parts.size())
        RunNextPart(set, lock);
    // While others still run parts of this set, this worker runs the parts
    // other jobs offer rather than stand idle.
    for (;;) {
        m_partDone.wait(lock, [this, &set] { return set.Running == 0 || !m_partSets.empty(); });
        if (set.Running == 0)
            break;
        RunNextPart(*m_partSets.front(), lock);
    }
    lock.unlock();
    for (const std::exception_ptr &failure : set.Failures)
        if (failure)
            std::rethrow_exception(failure);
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
        m_slots.push_back({std::move(job), {}, {}, false});
    }
    // The workers start as the first jobs come: a run of one page has one.
    if (int(m_served.size()) < m_workers)
        m_served.push_back(m_threads.Start([this] { Serve(); }));
    m_jobQueued.notify_one();
}

void TOrderedWork::Finish()
{
    while (!m_slots.empty())
        CompleteOldest();
}
