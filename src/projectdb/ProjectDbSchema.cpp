/*
 * Builds project databases in SQLite with a schema that varies by version and options, and runs
 * small statements and queries against them. The methods that touch the file are independent: each
 * opens its own ScopedSqlite connection, works through Run and closes it on return, so no
 * connection or transaction carries over from one call to the next. Create gets its statements as
 * a plain list from SchemaStatements and runs them in list order. Failures to open, prepare or
 * execute surface as Exception.
 */
#include "projectdb/ProjectDbSchema.h"

#include "platform/Compat.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One short-lived QtSql connection to the file.
class ScopedSqlite {
public:
    explicit ScopedSqlite(const QString &dbFile)
    {
        // QtSql registers connections by name for the whole process, and adding a name again
        // replaces the earlier connection. The counter gives every object its own name,
        // ProjectDbSchema-0, ProjectDbSchema-1 and so on, so two may be open at once. Relaxed
        // ordering is enough because only uniqueness matters.
        static QAtomicInt counter;
        m_name = QStringLiteral("ProjectDbSchema-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(dbFile);
        if (!db.open())
            throw Exception(QStringLiteral("Cannot open ") + dbFile + QStringLiteral(": ") + db.lastError().text());
    }
    ~ScopedSqlite()
    {
        {
            // The handle lives in an inner block because removeDatabase expects no QSqlDatabase
            // for that name to be in use any more. The false argument fetches the connection
            // without trying to open it again.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Fetches a fresh handle by name instead of keeping one as a member; a member would still be
    // alive when the destructor body removes the connection.
    QSqlDatabase Db() const { return QSqlDatabase::database(m_name, false); }

    // Prepares, binds and executes one statement. The returned query stands before its first row,
    // so callers need next() before reading a value, and it must be gone before this object is.
    // Callers get that by declaring the query after the connection.
    QSqlQuery Run(const QString &sql, const QVariantList &values)
    {
        QSqlQuery query(Db());
        if (!query.prepare(sql))
            throw Exception(sql + QStringLiteral(": ") + query.lastError().text());
        // Values go to the ? marks by position, so the list must follow the order of the marks in
        // the SQL.
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw Exception(sql + QStringLiteral(": ") + query.lastError().text());
        return query;
    }

private:
    QString m_name;
};

// Puts an identifier in double quotes, as SQL wants for names that are not plain words: without
// them G-Value would be read as G minus Value. A double quote inside the name is not doubled, so
// names must not contain one.
QString Quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// A track type table: <name>TypeId and Name.
QString TrackTypeTable(const QString &track)
{
    return QStringLiteral("CREATE TABLE \"%1Type\" (\"%1TypeId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                          "\"Name\" NVARCHAR(50))")
        .arg(track);
}

// A layer type table with its pattern and legend columns.
QString LayerTypeTable(const QString &table, const QString &idColumn, const QString &gValue)
{
    return QStringLiteral("CREATE TABLE \"%1\" (\"%2\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Name\" NVARCHAR(50), "
                          "\"Description\" NVARCHAR(255), \"PatternTypeId\" INTEGER, \"PatternSize\" FLOAT, "
                          "\"Background\" INTEGER, \"Foreground\" INTEGER, \"PatternThick\" INTEGER, "
                          "\"FillPercent\" INTEGER, \"Density\" FLOAT, %3 INTEGER, \"ShowInLegend\" BOOLEAN)")
        .arg(table, idColumn, Quoted(gValue));
}

// The table name also makes the key column: Lithology with LithTypeId gives LithologyId as key and
// LithTypeId as the type reference. The closing bracket is added last so that the line columns can
// be appended before it.
QString LayerTable(const QString &table, const QString &typeId, bool lineColumns)
{
    QString sql = QStringLiteral("CREATE TABLE \"%1\" (\"%1Id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"BhId\" INTEGER, "
                                 "\"Depth1\" FLOAT, \"Depth2\" FLOAT, \"%2\" INTEGER, \"Comment\" TEXT")
                      .arg(table, typeId);
    if (lineColumns)
        sql += QStringLiteral(", \"LineStyle\" INTEGER, \"LineWidth\" INTEGER, \"LineColor\" INTEGER, "
                              "\"LineAmp\" FLOAT");
    return sql + u')';
}

// Only builds text and touches no file. The tables declare no foreign keys, so their order among
// themselves is free, but an index must come after its table.
QStringList SchemaStatements(const TProjectDbOptions &o)
{
    // Two column names depend on the version, with the change after 16: version 16 gives G-Value
    // and Date, version 17 gives GValue and SampleDate. The date name is quoted here, while gValue
    // stays bare because LayerTypeTable quotes it.
    const QString gValue = o.Version > 16 ? QStringLiteral("GValue") : QStringLiteral("G-Value");
    const QString date = Quoted(o.Version > 16 ? QStringLiteral("SampleDate") : QStringLiteral("Date"));
    QStringList s;
    // The collar column has one of two names, never both. Driller and Client are absent from the
    // field dictionary's rows, so they stand for columns a user has added.
    s << QStringLiteral("CREATE TABLE \"Location\" (\"BhId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "\"Name\" NVARCHAR(50) NOT NULL, \"Easting\" FLOAT, \"Northing\" FLOAT, "
                        "\"Elevation\" FLOAT, %1 FLOAT, \"TotalDepth\" FLOAT, \"Comments\" TEXT, "
                        "\"SymbolTypeId\" INTEGER, \"Color\" INTEGER, \"dd_lon\" FLOAT, \"dd_lat\" FLOAT, "
                        "\"ShowOnMap\" BOOLEAN, \"Plotted\" BOOLEAN, \"Driller\" NVARCHAR(40), "
                        "\"Client\" NVARCHAR(20))")
             .arg(Quoted(o.CollarElevation ? QStringLiteral("CollarElevation") : QStringLiteral("CollarOffset")));
    if (o.ProjectInfo)
        s << QStringLiteral("CREATE TABLE \"ProjectInfo\" (\"ProjectInfoId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "\"Item\" NVARCHAR(50), \"Category\" NVARCHAR(50), \"Value\" NVARCHAR(255))");
    if (o.DdTable)
        s << QStringLiteral("CREATE TABLE \"ddTable\" (\"TableName\" NVARCHAR(50), \"SchemaVer\" INTEGER)");
    for (const char *track : {"Point", "Interval", "TmInterval", "PText", "IText"})
        s << TrackTypeTable(QString::fromLatin1(track));
    // In this chain .arg binds tighter than <<, so the date name goes only into the TmInterval
    // statement directly before it. The other literals have no placeholder.
    s << QStringLiteral("CREATE TABLE \"Point\" (\"PointId\" INTEGER PRIMARY KEY AUTOINCREMENT, \"BhId\" INTEGER, "
                        "\"PointTypeId\" INTEGER, \"Depth\" FLOAT, \"Value\" FLOAT)")
      << QStringLiteral("CREATE TABLE \"Interval\" (\"IntervalId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "\"BhId\" INTEGER, \"IntervalTypeId\" INTEGER, \"Depth1\" FLOAT, \"Depth2\" FLOAT, "
                        "\"Value\" FLOAT)")
      << QStringLiteral("CREATE TABLE \"TmInterval\" (\"TmIntervalId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "\"BhId\" INTEGER, \"TmIntervalTypeId\" INTEGER, \"Depth1\" FLOAT, \"Depth2\" FLOAT, "
                        "%1 DATETIME, \"Value\" FLOAT)")
             .arg(date)
      << QStringLiteral("CREATE TABLE \"PText\" (\"PTextId\" INTEGER PRIMARY KEY AUTOINCREMENT, \"BhId\" INTEGER, "
                        "\"PTextTypeId\" INTEGER, \"Depth\" FLOAT, \"Value\" NVARCHAR(255))")
      << QStringLiteral("CREATE TABLE \"IText\" (\"ITextId\" INTEGER PRIMARY KEY AUTOINCREMENT, \"BhId\" INTEGER, "
                        "\"ITextTypeId\" INTEGER, \"Depth1\" FLOAT, \"Depth2\" FLOAT, \"Value\" TEXT)");
    // The key is passed separately because it does not always follow the table name:
    // WellConstructionType has WellConstTypeId.
    s << LayerTypeTable(QStringLiteral("LithType"), QStringLiteral("LithTypeId"), gValue)
      << LayerTypeTable(QStringLiteral("StratType"), QStringLiteral("StratTypeId"), gValue)
      << LayerTypeTable(QStringLiteral("AquiferType"), QStringLiteral("AquiferTypeId"), gValue)
      << LayerTypeTable(QStringLiteral("WellConstructionType"), QStringLiteral("WellConstTypeId"), gValue);
    if (o.BitmapTypeTable)
        s << LayerTypeTable(QStringLiteral("BitmapType"), QStringLiteral("BitmapTypeId"), gValue);
    // The Bitmap statement further down this chain takes its type column as a piece of text with
    // its own trailing comma, or an empty string, so the column list stays valid with and without
    // the BitmapType table.
    s << LayerTable(QStringLiteral("Lithology"), QStringLiteral("LithTypeId"), o.LithLineColumns)
      << LayerTable(QStringLiteral("Stratigraphy"), QStringLiteral("StratTypeId"), o.LithLineColumns)
      << QStringLiteral("CREATE TABLE \"Aquifer\" (\"AquiferId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "\"BhId\" INTEGER, \"Depth1\" FLOAT, \"Depth2\" FLOAT, \"AquiferTypeId\" INTEGER, "
                        "%1 DATETIME)")
             .arg(date)
      << QStringLiteral("CREATE TABLE \"WellConstruction\" (\"WellConstructionId\" INTEGER PRIMARY KEY "
                        "AUTOINCREMENT, \"BhId\" INTEGER, \"Depth1\" FLOAT, \"Depth2\" FLOAT, "
                        "\"WellConstTypeId\" INTEGER, \"Diameter1\" FLOAT, \"Diameter2\" FLOAT, \"Offset\" FLOAT, "
                        "\"Comment\" NVARCHAR(255))")
      << QStringLiteral("CREATE TABLE \"Symbol\" (\"SymbolId\" INTEGER PRIMARY KEY AUTOINCREMENT, \"BhId\" INTEGER, "
                        "\"Depth\" FLOAT, \"Color\" INTEGER, \"SymbolTypeId\" INTEGER, \"Comment\" NVARCHAR(255))")
      << QStringLiteral("CREATE TABLE \"Orientation\" (\"OrientationId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "\"BhId\" INTEGER, \"Depth\" FLOAT, \"Azimuth\" FLOAT, \"Inclination\" FLOAT)")
      << QStringLiteral("CREATE TABLE \"Vector\" (\"VectorId\" INTEGER PRIMARY KEY AUTOINCREMENT, \"BhId\" INTEGER, "
                        "\"Depth\" FLOAT, \"Azimuth\" FLOAT, \"Inclination\" FLOAT, \"Color\" INTEGER, "
                        "\"Value\" FLOAT)")
      << QStringLiteral("CREATE TABLE \"Fracture\" (\"FractureId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "\"BhId\" INTEGER, \"Depth\" FLOAT, \"Azimuth\" FLOAT, \"Inclination\" FLOAT, "
                        "\"Radius\" FLOAT, \"Aperture\" FLOAT, \"Color\" INTEGER)")
      << QStringLiteral("CREATE TABLE \"Pattern\" (\"PatternId\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "\"BhId\" INTEGER, \"Depth1\" FLOAT, \"Depth2\" FLOAT, \"Comment\" NVARCHAR(255), "
                        "\"Background\" INTEGER, \"Foreground\" INTEGER, \"PatternSize\" FLOAT, "
                        "\"PatternThick\" INTEGER, \"PatternTypeId\" INTEGER)")
      << QStringLiteral("CREATE TABLE \"Bitmap\" (\"BitmapId\" INTEGER PRIMARY KEY AUTOINCREMENT, \"BhId\" INTEGER, "
                        "\"Depth1\" FLOAT, \"Depth2\" FLOAT, %1\"Filename\" NVARCHAR(255), \"Header\" INTEGER, "
                        "\"Footer\" INTEGER, \"Depth1Adj\" FLOAT, \"Depth2Adj\" FLOAT, \"BitmapHeight\" INTEGER, "
                        "\"BitmapWidth\" INTEGER, \"DataOk\" BOOLEAN)")
             .arg(o.BitmapTypeTable ? QStringLiteral("\"BitmapTypeId\" INTEGER, ") : QString());
    // This table is optional, so its index is made here with it. The index loop below names only
    // tables that exist under every option; adding this one there would fail when the option is
    // off.
    if (o.IntervalSymbolTable)
        s << QStringLiteral("CREATE TABLE \"IntervalSymbol\" (\"IntervalSymbolId\" INTEGER PRIMARY KEY "
                            "AUTOINCREMENT, \"BhId\" INTEGER, \"Depth1\" FLOAT, \"Depth2\" FLOAT, \"Color\" INTEGER, "
                            "\"SymbolTypeId\" INTEGER, \"Size\" FLOAT)")
          << QStringLiteral("CREATE INDEX \"IntervalSymbol_BhId\" ON \"IntervalSymbol\" (\"BhId\")");
    // Reading a borehole's rows goes by BhId.
    for (const char *table :
         {"Point", "Interval", "TmInterval", "PText", "IText", "Lithology", "Stratigraphy", "Aquifer",
          "WellConstruction", "Symbol", "Orientation", "Vector", "Fracture", "Pattern", "Bitmap"})
        s << QStringLiteral("CREATE INDEX \"%1_BhId\" ON \"%1\" (\"BhId\")").arg(QString::fromLatin1(table));
    // Makes a borehole name unique in the project. SQLite compares text by case unless told
    // otherwise, so BH1 and bh1 count as two names.
    s << QStringLiteral("CREATE UNIQUE INDEX \"Location_Name\" ON \"Location\" (\"Name\")");
    return s;
}

}  // namespace

void TProjectDbSchema::Create(const QString &dbFile, const TProjectDbOptions &options)
{
    // The statements have no IF NOT EXISTS, so an old file left in place would make the first
    // CREATE TABLE fail. A file that does not exist yet is no problem, as SQLite creates it on
    // opening.
    QFile::remove(dbFile);
    ScopedSqlite db(dbFile);
    // One transaction spares a disk commit per statement. If a statement throws, the connection
    // closes without a commit and SQLite drops what was done, leaving a file without tables.
    db.Db().transaction();
    for (const QString &statement : SchemaStatements(options))
        db.Run(statement, {});
    // The conditions here must match those in SchemaStatements, since the row can only go into a
    // table that was created. The version is stored as text, 17 as "17", because the Value column
    // holds text.
    if (options.ProjectInfo)
        db.Run(QStringLiteral("INSERT INTO \"ProjectInfo\" (\"Item\", \"Category\", \"Value\") VALUES (?, ?, ?)"),
               {QStringLiteral("Version"), QStringLiteral("General"), QString::number(options.Version)});
    if (options.DdTable)
        for (const char *table : {"Location", "Point", "Interval", "Lithology"})
            db.Run(QStringLiteral("INSERT INTO \"ddTable\" (\"TableName\", \"SchemaVer\") VALUES (?, ?)"),
                   {QString::fromLatin1(table), options.SchemaVersion});
    db.Db().commit();
}

void TProjectDbSchema::Exec(const QString &dbFile, const QString &sql, const QVariantList &values)
{
    ScopedSqlite db(dbFile);
    db.Run(sql, values);
}

// The statements take effect together or not at all: an exception from one skips the commit, and
// closing the connection rolls the earlier ones back. They are run without values, so they cannot
// contain ? marks that need one.
void TProjectDbSchema::ExecAll(const QString &dbFile, const QStringList &statements)
{
    ScopedSqlite db(dbFile);
    db.Db().transaction();
    for (const QString &statement : statements)
        db.Run(statement, {});
    db.Db().commit();
}

QVariant TProjectDbSchema::Scalar(const QString &dbFile, const QString &sql, const QVariantList &values)
{
    ScopedSqlite db(dbFile);
    QSqlQuery query = db.Run(sql, values);
    // No row gives an invalid QVariant, while a row holding NULL gives a valid one that is null,
    // so a caller can tell the two apart with isValid.
    return query.next() ? query.value(0) : QVariant();
}

// Copies the whole result into memory, since the query cannot be used once the connection is
// closed. Values keep the column order of the SELECT, and a query without rows gives an empty
// list.
QList<QVariantList> TProjectDbSchema::Rows(const QString &dbFile, const QString &sql, const QVariantList &values)
{
    ScopedSqlite db(dbFile);
    QSqlQuery query = db.Run(sql, values);
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < query.record().count(); ++column)
            row << query.value(column);
        rows << row;
    }
    return rows;
}

// Returns the new BhId. A name already in Location breaks the unique index and raises Exception;
// columns not listed stay NULL.
int TProjectDbSchema::AddBorehole(const QString &dbFile, const QString &name, double easting, double northing,
                                  double elevation, double totalDepth)
{
    ScopedSqlite db(dbFile);
    QSqlQuery query = db.Run(QStringLiteral("INSERT INTO \"Location\" (\"Name\", \"Easting\", \"Northing\", "
                                            "\"Elevation\", \"TotalDepth\") VALUES (?, ?, ?, ?, ?)"),
                             {name, easting, northing, elevation, totalDepth});
    return query.lastInsertId().toInt();
}

// Finds the type by name or adds it, so repeated calls with one name return the same id.
int TProjectDbSchema::TypeId(const QString &dbFile, const QString &typeTable, const QString &name)
{
    ScopedSqlite db(dbFile);
    // Selecting * and reading column 0 avoids having to know the key's name, which differs between
    // type tables. It relies on the key being the first column, as the statements above declare
    // it.
    const QString select = QStringLiteral("SELECT * FROM %1 WHERE \"Name\" = ?").arg(Quoted(typeTable));
    QSqlQuery found = db.Run(select, {name});
    if (found.next())
        return found.value(0).toInt();
    // Only the name is filled in; a layer type added this way has NULL for its pattern, colours
    // and legend flag.
    QSqlQuery added = db.Run(QStringLiteral("INSERT INTO %1 (\"Name\") VALUES (?)").arg(Quoted(typeTable)), {name});
    return added.lastInsertId().toInt();
}

// Connection settings as Key=Value lines, with the path inserted as given. Neither this nor the
// ODBC variant opens the file or checks that it exists.
QStringList TProjectDbSchema::NativeParamLines(const QString &dbFile)
{
    return {QStringLiteral("DriverId=SQLite"), QStringLiteral("Database=") + dbFile,
            QStringLiteral("LockingMode=Normal")};
}

// Reaches the same kind of file through an ODBC driver, so the driver has to be named as well and
// the locking line is left out.
QStringList TProjectDbSchema::OdbcParamLines(const QString &dbFile)
{
    return {QStringLiteral("DriverId=ODBC"), QStringLiteral("ODBCDriver=SQLite3"),
            QStringLiteral("Database=") + dbFile};
}
