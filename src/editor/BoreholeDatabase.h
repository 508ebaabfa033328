#pragma once
// The project database as the data editor reaches it: a borehole read from a
// project folder's database, written back, and whether a folder holds one.
// The database stands above the editor, so the main window installs the one
// implementation; without it the editor finds no database anywhere.

#include <QString>

#include <memory>

class TQDDataModule;

class TBoreholeDatabase {
public:
    virtual ~TBoreholeDatabase() = default;

    // True when the folder holds a project database.
    virtual bool HoldsDatabase(const QString &folder) const = 0;
    // The borehole's data, or null when the folder holds no database;
    // raises when the database cannot be read.
    virtual std::unique_ptr<TQDDataModule> ReadBorehole(const QString &folder, const QString &name) = 0;
    // Writes the data as the borehole name, which the write may change
    // (a new borehole's stored name); false when nothing was written.
    virtual bool WriteBorehole(const QString &folder, QString &name, TQDDataModule &data) = 0;
};

// Puts the database in place (in the application context), replacing any.
void InstallBoreholeDatabase(std::unique_ptr<TBoreholeDatabase> database);
// The installed database; null, reported as missing, when none is.
TBoreholeDatabase *InstalledBoreholeDatabase();
// Whether one is installed: a question about a folder has its answer
// without it (a run without the main window finds no database).
bool BoreholeDatabaseInstalled();
