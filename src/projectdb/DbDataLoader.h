#pragma once
// The borehole transfer driver: one borehole moves between a data module and
// the project database of a Gantrelia project folder.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

#include <memory>

class TDBBaseData;
class TLoaderSettings;
class TQDDataModule;
class TTransferOptions;

// The default database table of each kind (empty: not transferred).
extern const TQDDataArray<const char *> DBTableNames;

// The warnings of a read (Settings.Warnings) in one notice to the user; no
// notice when there are none.
void ShowReadWarnings(const TLoaderSettings &Settings);

class TDBLoader {
public:
    TDBLoader();
    // Saves a modified transfer keyword table and frees the shared state.
    ~TDBLoader();
    TDBLoader(const TDBLoader &) = delete;
    TDBLoader &operator=(const TDBLoader &) = delete;

    // Reads the borehole BhName of the project in FileFldr into a new module
    // (owned by the caller). False and null when the folder has no database;
    // a borehole the database does not hold and database errors raise.
    bool DB_Read(TLoaderSettings &Settings, std::unique_ptr<TQDDataModule> &TheList);
    // Writes the module as the borehole BhName; reports failures through the
    // error log and the status window. One transaction: a failure leaves the
    // database as it was. Answers whether the borehole was written.
    bool DB_Write(TLoaderSettings &Settings, TQDDataModule &TheList);
    // The same on the settings' connection and borehole id; DB_WriteHx uses
    // the plain transfer options and the caller's error reporter and status
    // window.
    bool DB_ReadHX(TLoaderSettings &Settings, std::unique_ptr<TQDDataModule> &TheList);
    bool DB_WriteHx(TLoaderSettings &Settings, TQDDataModule &TheList);

    static void SetKeyWordFile(const QString &aFilename);
    static void FreeKeyWordFile();

    bool CheckIncludeField(TQDData QdType, const QString &QdField, QString &HxField);

private:
    std::unique_ptr<TTransferOptions> Opts;
};

// The borehole names of the project database in a folder, in name order
// (empty when the folder has no database; database errors raise).
QStringList DB_BoreholeNames(const QString &aFolder);
