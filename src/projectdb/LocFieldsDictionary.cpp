/*
 * Keeps the rows of the field dictionary as compile-time arrays and writes them into a new SQLite
 * file. Tables and Fields hand out views of the same arrays that Write inserts, so callers in the
 * program and the written file draw on one source. Write creates the two dictionary tables first,
 * then fills them row by row through two parameterised commands, and commits once at the end.
 */
#include "projectdb/LocFieldsDictionary.h"

#include "platform/Compat.h"
#include "platform/db/DbConnection.h"
#include "platform/db/NewSQLiteFile.h"

namespace {

// The schema version of the suite's tables that these rows describe.
constexpr int kSchemaVersion = 31;

// TableName becomes the primary key of ddTable, so a table may stand here only once. The data kind
// may repeat: Lithology and Stratigraphy both give qdLithology, so a kind alone does not lead back
// to one table.
constexpr TLocFieldsTableRow kTables[] = {
    {"Point", "qdPoint", kSchemaVersion, "Point data by type"},
    {"Interval", "qdInterval", kSchemaVersion, "Interval data by type"},
    {"TmInterval", "qdTmInterval", kSchemaVersion, "Dated interval data by type"},
    {"Lithology", "qdLithology", kSchemaVersion, "Lithology layers"},
    {"Stratigraphy", "qdLithology", kSchemaVersion, "Stratigraphic layers"},
    {"Aquifer", "qdWaterLevel", kSchemaVersion, "Aquifers and water levels"},
    {"WellConstruction", "qdWellConstruction", kSchemaVersion, "Well construction"},
    {"IText", "qdIntervalText", kSchemaVersion, "Interval text by type"},
    {"PText", "qdPointText", kSchemaVersion, "Point text by type"},
    // Rows of one depth each: the point symbols.
    {"Symbol", "qdPtSymbol", kSchemaVersion, "Point symbols"},
    // Rows of a top and a base: the interval symbols.
    {"IntervalSymbol", "qdSymbol", kSchemaVersion, "Interval symbols"},
    {"Orientation", "qdOrientation", kSchemaVersion, "Borehole orientation"},
    {"Vector", "qdTadpole", kSchemaVersion, "Vectors (tadpoles)"},
    {"Fracture", "qdFracture", kSchemaVersion, "Fractures"},
    {"Pattern", "qdFill", kSchemaVersion, "Pattern fills"},
    {"Bitmap", "qdBitmap", kSchemaVersion, "Pictures"},
};

// FieldName is the primary key of ddField, so a column name used by several tables, such as Value
// or Color, has one row and one shared description. Both spellings of a renamed column stand here,
// CollarElevation with CollarOffset and SampleDate with Date, so that neither is taken for a
// user's column. A new column of the suite's own in Location needs a row here for the same reason.
constexpr TLocFieldsFieldRow kFields[] = {
    // Location
    {"BhId", "Borehole id"},
    {"Name", "Name"},
    {"Easting", "Easting"},
    {"Northing", "Northing"},
    {"Elevation", "Ground elevation"},
    {"CollarElevation", "Collar elevation"},
    {"CollarOffset", "Collar offset"},
    {"TotalDepth", "Total depth"},
    {"Comments", "Comments"},
    {"SymbolTypeId", "Map symbol"},
    {"Color", "Colour"},
    {"dd_lon", "Longitude (decimal degrees)"},
    {"dd_lat", "Latitude (decimal degrees)"},
    {"ShowOnMap", "Shown on the map"},
    {"Plotted", "Plotted"},
    // The project's own tables
    {"ProjectInfoId", "Project information id"},
    {"Item", "Item"},
    {"Category", "Category"},
    {"TableName", "Table name"},
    {"SchemaVer", "Schema version"},
    // Row ids of the data tables
    {"PointId", "Point row id"},
    {"IntervalId", "Interval row id"},
    {"TmIntervalId", "Dated interval row id"},
    {"PTextId", "Point text row id"},
    {"ITextId", "Interval text row id"},
    {"LithologyId", "Lithology row id"},
    {"StratigraphyId", "Stratigraphy row id"},
    {"AquiferId", "Aquifer row id"},
    {"WellConstructionId", "Well construction row id"},
    {"SymbolId", "Symbol row id"},
    {"IntervalSymbolId", "Interval symbol row id"},
    {"OrientationId", "Orientation row id"},
    {"VectorId", "Vector row id"},
    {"FractureId", "Fracture row id"},
    {"PatternId", "Pattern row id"},
    {"BitmapId", "Picture row id"},
    // Type references
    {"PointTypeId", "Point type"},
    {"IntervalTypeId", "Interval type"},
    {"TmIntervalTypeId", "Dated interval type"},
    {"PTextTypeId", "Point text type"},
    {"ITextTypeId", "Interval text type"},
    {"LithTypeId", "Lithology type"},
    {"StratTypeId", "Stratigraphy type"},
    {"AquiferTypeId", "Aquifer type"},
    {"WellConstTypeId", "Well construction type"},
    {"BitmapTypeId", "Picture type"},
    {"PatternTypeId", "Pattern"},
    // Values of the data tables
    {"Depth", "Depth"},
    {"Depth1", "Top depth"},
    {"Depth2", "Base depth"},
    {"Value", "Value"},
    {"SampleDate", "Sample date"},
    {"Date", "Sample date"},
    {"Comment", "Comment"},
    {"LineStyle", "Line style"},
    {"LineWidth", "Line width"},
    {"LineColor", "Line colour"},
    {"LineAmp", "Line wave amplitude"},
    {"Diameter1", "Inner diameter"},
    {"Diameter2", "Outer diameter"},
    {"Offset", "Offset"},
    {"Azimuth", "Azimuth"},
    {"Inclination", "Inclination"},
    {"Radius", "Radius"},
    {"Size", "Symbol size"},
    {"Aperture", "Aperture"},
    {"Background", "Background colour"},
    {"Foreground", "Foreground colour"},
    {"PatternSize", "Pattern size"},
    {"PatternThick", "Pattern line thickness"},
    {"Filename", "Picture file"},
    {"Header", "Picture header (pixels)"},
    {"Footer", "Picture footer (pixels)"},
    {"Depth1Adj", "Adjusted top depth"},
    {"Depth2Adj", "Adjusted base depth"},
    {"BitmapHeight", "Picture height (pixels)"},
    {"BitmapWidth", "Picture width (pixels)"},
    {"DataOk", "Picture checked"},
};

}  // namespace

// The span points into a constant array with static storage, so it stays valid for the whole run
// and callers may keep it without copying.
std::span<const TLocFieldsTableRow> TLocFieldsDictionary::Tables()
{
    return kTables;
}

std::span<const TLocFieldsFieldRow> TLocFieldsDictionary::Fields()
{
    return kFields;
}

// The transaction and both commands are declared after the connection they use, so they are
// destroyed before it on a normal return and on an exception alike. Keep that order when adding
// another command.
void TLocFieldsDictionary::Write(const QString &fileName)
{
    const std::unique_ptr<TDbConnection> database = NewSQLiteFile(fileName);
    TDbConnection &conn = *database;
    TDbTransaction transaction(conn);
    // The {id ...} marks are not SQLite syntax; the database layer has to turn them into plain
    // names before the statement runs. Keep them around the names in new statements too.
    conn.ExecSQL(QStringLiteral("CREATE TABLE {id ddTable} ({id TableName} NVARCHAR(50) PRIMARY KEY, "
                                "{id QuendalType} NVARCHAR(50), {id SchemaVer} INTEGER, {id Description} "
                                "NVARCHAR(255))"));
    conn.ExecSQL(QStringLiteral("CREATE TABLE {id ddField} ({id FieldName} NVARCHAR(50) PRIMARY KEY, "
                                "{id ShortDesc} NVARCHAR(100))"));
    // The SQL is set once and only the values change from row to row. Bind takes the parameter
    // name without the colon that marks it in the SQL, and the two must otherwise match.
    TDbCommand table(conn);
    table.SetSQL(QStringLiteral("INSERT INTO {id ddTable} ({id TableName}, {id QuendalType}, {id SchemaVer}, "
                                "{id Description}) VALUES (:TableName, :QuendalType, :SchemaVer, :Description)"));
    for (const TLocFieldsTableRow &row : kTables) {
        // fromLatin1 suits the rows as long as their text is plain ASCII. An accented letter saved
        // as UTF-8 in this source would reach the file as two wrong characters.
        table.Bind(QStringLiteral("TableName"), QString::fromLatin1(row.TableName));
        table.Bind(QStringLiteral("QuendalType"), QString::fromLatin1(row.QuendalType));
        table.Bind(QStringLiteral("SchemaVer"), row.SchemaVer);
        table.Bind(QStringLiteral("Description"), QString::fromLatin1(row.Description));
        table.Execute();
    }
    TDbCommand field(conn);
    field.SetSQL(QStringLiteral("INSERT INTO {id ddField} ({id FieldName}, {id ShortDesc}) VALUES (:FieldName, "
                                ":ShortDesc)"));
    for (const TLocFieldsFieldRow &row : kFields) {
        field.Bind(QStringLiteral("FieldName"), QString::fromLatin1(row.FieldName));
        field.Bind(QStringLiteral("ShortDesc"), QString::fromLatin1(row.ShortDesc));
        field.Execute();
    }
    // Reached only when both loops have run to their end; a repeated key in either array raises an
    // error in Execute and skips the commit.
    transaction.Commit();
}
