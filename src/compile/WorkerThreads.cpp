#include "compile/WorkerThreads.h"

#include "platform/AppContext.h"

#include <QCoreApplication>

namespace {

void StopSharedThreads()
{
    if (AppContext::instance().has<TWorkerThreads>())
        TWorkerThreads::Shared().Stop();
}

}  // namespace

TWorkerThreads &TWorkerThreads::Shared()
{
    return AppContext::instance().service<TWorkerThreads>();
}

TWorkerThreads::TWorkerThreads()
{
    // Run as the application object goes, whatever else outlives it.
    qAddPostRoutine(StopSharedThreads);
}

TWorkerThreads::~TWorkerThreads()
{
    Stop();
}

void TWorkerThreads::Stop()
{
    std::vector<std::thread> threads;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        threads.swap(m_threads);
    }
    m_taskQueued.notify_all();
    for (std::thread &thread : threads)
        thread.join();
    const std::lock_guard<std::mutex> guard(m_lock);
    m_stopping = false;
    m_available = 0;
}

std::future<void> TWorkerThreads::Start(Task task)
{
    std::future<void> returned;
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_tasks.push_back({std::move(task), {}});
        returned = m_tasks.back().Returned.get_future();
        // Each task waiting needs a thread of its own that is free for it.
        if (m_tasks.size() > m_available) {
            try {
                m_threads.emplace_back([this] { Serve(); });
            } catch (...) {
                // Not left for a later thread: its caller hears it never ran.
                m_tasks.pop_back();
                throw;
            }
            ++m_available;
        }
    }
    m_taskQueued.notify_one();
    return returned;
}

void TWorkerThreads::Serve()
{
    // Tasks find the program-wide objects made before they started.
    const AppContext::WorkerThreadMark worker;
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_taskQueued.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        // A task started is run even when the threads are ending: whoever
        // started it waits for it.
        if (m_tasks.empty())
            return;
        Started started = std::move(m_tasks.front());
        m_tasks.pop_front();
        --m_available;
        lock.unlock();
        std::exception_ptr failure;
        try {
            started.Work();
        } catch (...) {
            failure = std::current_exception();
        }
        started.Work = nullptr;  // what the task holds goes before whoever waits for it hears
        lock.lock();
        // Idle before the task's end is told: work started right after it
        // finds this thread free and makes no new one.
        ++m_available;
        if (failure)
            started.Returned.set_exception(failure);
        else
            started.Returned.set_value();
    }
}
