#pragma once
// What the keyword import learns of a project folder's database before it
// reads keywords from it: how to connect and the database's version. The
// project database stands above the resources, so the main window installs
// the one implementation; without it no folder holds a database.

#include <QString>

#include <memory>
#include <optional>

struct TProjectDatabaseFacts {
    QString ConnectionString;
    int Version = 0;
};

class TProjectDatabaseProbe {
public:
    virtual ~TProjectDatabaseProbe() = default;
    // The facts of the folder's database; nothing when the folder holds
    // none. Raises Exception when the database is there but cannot be read.
    virtual std::optional<TProjectDatabaseFacts> Probe(const QString &folder) const = 0;
};

// Puts the probe in place (in the application context), replacing any.
void InstallProjectDatabaseProbe(std::unique_ptr<TProjectDatabaseProbe> probe);
// The installed probe; null, reported as missing, when none is.
const TProjectDatabaseProbe *InstalledProjectDatabaseProbe();
