#include "compile/OrderedWork.h"

#include <QThread>

#include <algorithm>

int TOrderedWork::DefaultInFlight()
{
    // The cores this process may run on (a CPU affinity mask counts), not
    // all the machine has.
    return std::max(1, QThread::idealThreadCount());
}

TOrderedWork::TOrderedWork(int workers, int ahead)
    : m_workers(std::max(1, workers)), m_ahead(size_t(std::max(ahead > 0 ? ahead : 2 * m_workers, m_workers)))
{
}

TOrderedWork::~TOrderedWork()
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
    }
    m_jobQueued.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

void TOrderedWork::Serve()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_jobQueued.wait(lock, [this] { return m_stopping || m_started < m_slots.size(); });
        if (m_stopping)
            return;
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
    // The workers are made as the first jobs come: a run of one page makes one.
    if (int(m_threads.size()) < m_workers)
        m_threads.emplace_back([this] { Serve(); });
    m_jobQueued.notify_one();
}

void TOrderedWork::Finish()
{
    while (!m_slots.empty())
        CompleteOldest();
}
