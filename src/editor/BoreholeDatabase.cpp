#include "editor/BoreholeDatabase.h"

#include "platform/AppContext.h"

namespace {

struct TBoreholeDatabaseSlot {
    std::unique_ptr<TBoreholeDatabase> installed;
};

}  // namespace

void InstallBoreholeDatabase(std::unique_ptr<TBoreholeDatabase> database)
{
    AppContext::instance().service<TBoreholeDatabaseSlot>().installed = std::move(database);
}

TBoreholeDatabase *InstalledBoreholeDatabase()
{
    return AppContext::instance().service<TBoreholeDatabaseSlot>().installed.get();
}
