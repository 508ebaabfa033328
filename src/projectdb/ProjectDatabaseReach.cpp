/*
 * Connects the project database loader to two interfaces that other folders call: one reads and
 * writes boreholes, the other reports how to connect to a folder's database. Both adapters hold no
 * state and build a fresh loader or data object for every call.
 */
#include "projectdb/ProjectDatabaseReach.h"

#include "data/QDDataModule.h"
#include "editor/BoreholeDatabase.h"
#include "platform/Paths.h"
#include "platform/db/DbConnection.h"
#include "projectdb/Db_Dataf.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/TransferOptions.h"
#include "resources/ProjectDatabaseProbe.h"

#include <QStringList>

namespace {

class TProjectBoreholeDatabase final : public TBoreholeDatabase {
public:
    bool HoldsDatabase(const QString &folder) const override
    {
        QStringList found;
        return TDBBaseData::SearchForDbOnDisk(folder, found);
    }

    // Returns null when the load fails; the warnings are shown only after a successful read, from
    // the same settings object the loader worked with.
    std::unique_ptr<TQDDataModule> ReadBorehole(const QString &folder, const QString &name) override
    {
        std::unique_ptr<TQDDataModule> data;
        TDBLoader loader;
        TLoaderSettings settings = SettingsOf(folder, name);
        if (!loader.DB_Read(settings, data))
            return nullptr;
        ShowReadWarnings(settings);
        return data;
    }

    bool WriteBorehole(const QString &folder, QString &name, TQDDataModule &data) override
    {
        TDBLoader loader;
        TLoaderSettings settings = SettingsOf(folder, name);
        const bool written = loader.DB_Write(settings, data);
        // The loader may change the borehole name in the settings, so it is handed back to the
        // caller, even when the write failed.
        name = settings.BhName;
        return written;
    }

private:
    static TLoaderSettings SettingsOf(const QString &folder, const QString &name)
    {
        TLoaderSettings settings;
        settings.FileFldr = IncludeTrailingPathDelimiter(folder);
        settings.BhName = name;
        return settings;
    }
};

class TProjectFolderProbe final : public TProjectDatabaseProbe {
public:
    std::optional<TProjectDatabaseFacts> Probe(const QString &folder) const override
    {
        TDBBaseData data(folder);
        // No connection means the folder has no usable database, which is reported as an empty
        // result.
        if (!data.Conn)
            return std::nullopt;
        TProjectDatabaseFacts facts;
        facts.ConnectionString = data.Conn->ConnectionString();
        facts.Version = data.DBVersion();
        return facts;
    }
};

}  // namespace

void InstallProjectDatabaseReach()
{
    InstallBoreholeDatabase(std::make_unique<TProjectBoreholeDatabase>());
    InstallProjectDatabaseProbe(std::make_unique<TProjectFolderProbe>());
}
