/*
 * Looks up host addresses through an installed function or, when none is set, through QHostInfo.
 * One mutex guards the shared pointer to that function and is held only while the pointer is
 * copied or replaced.
 */
#include "platform/db/HostLookup.h"

#include <QHostInfo>

#include <memory>
#include <mutex>

namespace {

std::mutex &LookupLock()
{
    static std::mutex lock;
    return lock;
}

// Shared, so that a lookup still running keeps the one it started with.
std::shared_ptr<const THostLookup> &InstalledLookup()
{
    static std::shared_ptr<const THostLookup> lookup;
    return lookup;
}

QList<QHostAddress> SystemLookup(const QString &name)
{
    const QHostInfo info = QHostInfo::fromName(name);
    return info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>();
}

}  // namespace

QList<QHostAddress> LookUpHostAddresses(const QString &name)
{
    std::shared_ptr<const THostLookup> lookup;
    {
        const std::lock_guard<std::mutex> guard(LookupLock());
        lookup = InstalledLookup();
    }
    // Called with the lock released, so a slow lookup holds up neither other lookups nor
    // SetHostLookup; the copied pointer keeps the function alive if it is replaced meanwhile.
    return lookup ? (*lookup)(name) : SystemLookup(name);
}

void SetHostLookup(THostLookup lookup)
{
    const std::lock_guard<std::mutex> guard(LookupLock());
    InstalledLookup() = lookup ? std::make_shared<const THostLookup>(std::move(lookup)) : nullptr;
}
