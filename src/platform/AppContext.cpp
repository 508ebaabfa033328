#include "platform/AppContext.h"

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
    while (!m_entries.empty()) {
        std::unique_ptr<HolderBase> holder = std::move(m_entries.back().holder);
        m_entries.pop_back();
        holder.reset();
    }
}

void *AppContext::find(std::type_index type) const
{
    for (const Entry &entry : m_entries)
        if (entry.type == type)
            return entry.holder->get();
    return nullptr;
}

void AppContext::put(std::type_index type, std::unique_ptr<HolderBase> holder)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->type == type) {
            std::unique_ptr<HolderBase> old = std::move(it->holder);
            m_entries.erase(it);
            old.reset();
            break;
        }
    }
    m_entries.push_back(Entry{type, std::move(holder)});
}
