#include "platform/AppContext.h"

#include <cstdio>
#include <mutex>
#include <shared_mutex>

namespace {

// Services are made and replaced on the main thread, while workers (the
// page runs' drawing) may look services up: the entries are guarded, and a
// service is destroyed outside the guard, as its destructor may look up
// others.
std::shared_mutex &EntriesLock()
{
    static std::shared_mutex lock;
    return lock;
}

// Makes are one at a time, each a find and a make without a gap: a second
// thread asking for the same service waits and finds the first one's. It is
// recursive as a service's constructor may ask for the services it uses;
// look-ups of services made already do not wait for it.
std::recursive_mutex &MakeLock()
{
    static std::recursive_mutex lock;
    return lock;
}

thread_local bool t_onWorker = false;

std::mutex &HandlerLock()
{
    static std::mutex lock;
    return lock;
}

AppContext::WorkerMakeHandler &WorkerMakeHandlerInPlace()
{
    static AppContext::WorkerMakeHandler handler;
    return handler;
}

void ReportWorkerMake(const char *typeName)
{
    AppContext::WorkerMakeHandler handler;
    {
        const std::lock_guard<std::mutex> guard(HandlerLock());
        handler = WorkerMakeHandlerInPlace();
    }
    if (handler)
        handler(typeName);
    else
        std::fprintf(stderr, "A program-wide object was first made on a worker thread: %s\n", typeName);
}

}  // namespace

AppContext::WorkerThreadMark::WorkerThreadMark()
{
    t_onWorker = true;
}

AppContext::WorkerThreadMark::~WorkerThreadMark()
{
    t_onWorker = false;
}

AppContext::WorkerMakeHandler AppContext::setWorkerMakeHandler(WorkerMakeHandler handler)
{
    const std::lock_guard<std::mutex> guard(HandlerLock());
    return std::exchange(WorkerMakeHandlerInPlace(), std::move(handler));
}

AppContext &AppContext::instance()
{
    static AppContext context;
    return context;
}

AppContext::~AppContext()
{
    reset();
}

void AppContext::reset()
{
    // Newest first: a service may use an older one while it is destroyed.
    for (;;) {
        std::unique_ptr<HolderBase> holder;
        {
            const std::unique_lock<std::shared_mutex> guard(EntriesLock());
            if (m_entries.empty())
                return;
            holder = std::move(m_entries.back().holder);
            m_entries.pop_back();
        }
        holder.reset();
    }
}

void *AppContext::find(std::type_index type) const
{
    const std::shared_lock<std::shared_mutex> guard(EntriesLock());
    for (const Entry &entry : m_entries)
        if (entry.type == type)
            return entry.holder->get();
    return nullptr;
}

void *AppContext::findOrMake(std::type_index type, HolderMaker make)
{
    const std::lock_guard<std::recursive_mutex> making(MakeLock());
    if (void *existing = find(type))
        return existing;
    if (t_onWorker)
        ReportWorkerMake(type.name());
    std::unique_ptr<HolderBase> holder = make();
    void *made = holder->get();
    put(type, std::move(holder));
    return made;
}

void AppContext::put(std::type_index type, std::unique_ptr<HolderBase> holder)
{
    std::unique_ptr<HolderBase> old;
    {
        const std::unique_lock<std::shared_mutex> guard(EntriesLock());
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->type == type) {
                old = std::move(it->holder);
                m_entries.erase(it);
                break;
            }
        }
        m_entries.push_back(Entry{type, std::move(holder)});
    }
    // Destroyed outside the lock: a service may look others up as it goes.
    old.reset();
}
