/*
 * Holds the probe in an application context slot that owns it. Installing another destroys the old
 * one, so a pointer got earlier must not be used afterwards, and an empty slot is reported when
 * asked for.
 */
#include "resources/ProjectDatabaseProbe.h"

#include "platform/AppContext.h"
#include "platform/MissingInstallation.h"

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
    const TProjectDatabaseProbe *probe = AppContext::instance().service<TProjectDatabaseProbeSlot>().installed.get();
    if (!probe)
        ReportMissingInstallation(QStringLiteral("reading keywords from a project database"));
    return probe;
}
