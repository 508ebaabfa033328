/*
 * Keeps one database object in a slot owned by the application context and lends it out as a plain
 * pointer.
 */
#include "editor/BoreholeDatabase.h"

#include "platform/AppContext.h"
#include "platform/MissingInstallation.h"

namespace {

struct TBoreholeDatabaseSlot {
    std::unique_ptr<TBoreholeDatabase> installed;
};

}  // namespace

void InstallBoreholeDatabase(std::unique_ptr<TBoreholeDatabase> database)
{
    // Assigning destroys the database held before, so pointers lent out earlier must not be used
    // afterwards.
    AppContext::instance().service<TBoreholeDatabaseSlot>().installed = std::move(database);
}

TBoreholeDatabase *InstalledBoreholeDatabase()
{
    TBoreholeDatabase *database = AppContext::instance().service<TBoreholeDatabaseSlot>().installed.get();
    if (!database)
        ReportMissingInstallation(QStringLiteral("reading and writing boreholes of a project database"));
    return database;
}

bool BoreholeDatabaseInstalled()
{
    return AppContext::instance().service<TBoreholeDatabaseSlot>().installed != nullptr;
}
