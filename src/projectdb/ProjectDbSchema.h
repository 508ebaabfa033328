#pragma once
// A new SQLite project database with the tables and columns the program reads
// and writes (Location, ProjectInfo, ddTable, the data tables and their type
// tables), for the sample project, the tests and the benchmarks. It speaks to
// SQLite directly, so it does not depend on the database layer it serves.

#include <QString>
#include <QStringList>
#include <QVariant>

struct TProjectDbOptions {
    // The database version written to ProjectInfo (General/Version) and the
    // schema version of the Location row of ddTable. Above 16 the type
    // tables have "GValue" and the time tables "SampleDate"; otherwise
    // "G-Value" and "Date".
    int Version = 17;
    int SchemaVersion = 31;
    bool ProjectInfo = true;          // the table ProjectInfo exists
    bool DdTable = true;              // the project's own ddTable exists
    bool BitmapTypeTable = true;      // the table BitmapType exists
    bool LithLineColumns = true;      // Lithology and Stratigraphy have LineStyle..LineAmp
    bool CollarElevation = true;      // Location has CollarElevation (else CollarOffset)
    bool IntervalSymbolTable = true;  // the table IntervalSymbol exists (else only Symbol)
};

class TProjectDbSchema {
public:
    // Creates the database file (replacing an existing one). Raises Exception
    // with the engine's message on failure.
    static void Create(const QString &dbFile, const TProjectDbOptions &options = {});

    // Runs statements (values as ? placeholders bound in order) on the file.
    static void Exec(const QString &dbFile, const QString &sql, const QVariantList &values = {});
    static void ExecAll(const QString &dbFile, const QStringList &statements);
    // The first column of the first row, or an invalid QVariant.
    static QVariant Scalar(const QString &dbFile, const QString &sql, const QVariantList &values = {});
    // Every row, each as its columns.
    static QList<QVariantList> Rows(const QString &dbFile, const QString &sql, const QVariantList &values = {});

    // Adds a Location row; answers its BhId.
    static int AddBorehole(const QString &dbFile, const QString &name, double easting = 0, double northing = 0,
                           double elevation = 0, double totalDepth = 0);
    // The id of a type row by name in a type table (PointType, LithType...),
    // added when missing.
    static int TypeId(const QString &dbFile, const QString &typeTable, const QString &name);

    // The connection lines of the database layer for the file: native SQLite,
    // or the SQLite ODBC driver through the ODBC driver manager.
    static QStringList NativeParamLines(const QString &dbFile);
    static QStringList OdbcParamLines(const QString &dbFile);
};
