#include "platform/AppContext.h"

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

}  // namespace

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
