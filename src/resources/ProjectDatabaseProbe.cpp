#include "resources/ProjectDatabaseProbe.h"

#include "platform/AppContext.h"

namespace {

struct TProjectDatabaseProbeSlot {
    std::unique_ptr<TProjectDatabaseProbe> installed;
};

}  // namespace

void InstallProjectDatabaseProbe(std::unique_ptr<TProjectDatabaseProbe> probe)
{
    AppContext::instance().service<TProjectDatabaseProbeSlot>().installed = std::move(probe);
}

const TProjectDatabaseProbe *InstalledProjectDatabaseProbe()
{
    return AppContext::instance().service<TProjectDatabaseProbeSlot>().installed.get();
}
