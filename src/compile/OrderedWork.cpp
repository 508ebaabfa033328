#include "compile/OrderedWork.h"

#include <QThread>

#include <algorithm>

int TOrderedWork::DefaultInFlight()
{
    // The cores this process may run on (a CPU affinity mask counts), not
    // all the machine has.
    return std::max(1, QThread::idealThreadCount());
}

TOrderedWork::TOrderedWork(int maxInFlight) : m_maxInFlight(std::max(1, maxInFlight)) {}

TOrderedWork::~TOrderedWork()
{
    for (std::future<Completion> &job : m_running)
        if (job.valid())
            job.wait();
}

void TOrderedWork::CompleteOldest()
{
    std::future<Completion> job = std::move(m_running.front());
    m_running.pop_front();
    const Completion completion = job.get();
    if (completion)
        completion();
}

void TOrderedWork::Push(Job job)
{
    while (int(m_running.size()) >= m_maxInFlight)
        CompleteOldest();
    m_running.push_back(std::async(std::launch::async, std::move(job)));
}

void TOrderedWork::Finish()
{
    while (!m_running.empty())
        CompleteOldest();
}
