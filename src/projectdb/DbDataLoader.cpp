#include "projectdb/DbDataLoader.h"

#include "data/BoreholeUnits.h"
#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/XmlDoc.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/DbRewrittenRows.h"
#include "projectdb/DbReaders.h"
#include "projectdb/DbTypeTables.h"
#include "projectdb/DbWriters.h"
#include "projectdb/Db_Dataf.h"
#include "projectdb/HxDD.h"
#include "projectdb/TransferOptions.h"
#include "resources/Key99.h"
#include "shell/ErrorUnit.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/SettingsFacade.h"
#include "shell/ZardozFrm.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <optional>

const TQDDataArray<const char *> DBTableNames = {"",
                                                 "",
                                                 "",
                                                 "Point",
                                                 "Interval",
                                                 "TmInterval",
                                                 "Lithology",
                                                 "Aquifer",
                                                 "WellConstruction",
                                                 "IText",
                                                 "Symbol",
                                                 "Symbol",
                                                 "",
                                                 "Orientation",
                                                 "",
                                                 "Vector",
                                                 "Fracture",
                                                 "Pattern",
                                                 "",
                                                 "Bitmap",
                                                 "PText",
                                                 "",
                                                 ""};

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLocation = QStringLiteral("Location");
const QString kBhId = QStringLiteral("BhId");
const QString kComments = QStringLiteral("Comments");
const QString kSavingCaption = QStringLiteral("Saving data to Gantrelia");
const QString kNoMapping = QStringLiteral("No Mapping");

// The columns the driver itself fills (or that key the row): an edit-text
// entry never writes them, whatever its target says.
const QStringList kCoreLocationColumns = {QStringLiteral("BhId"),         QStringLiteral("Name"),
                                          QStringLiteral("Easting"),      QStringLiteral("Northing"),
                                          QStringLiteral("Elevation"),    QStringLiteral("CollarElevation"),
                                          QStringLiteral("CollarOffset"), QStringLiteral("TotalDepth"),
                                          QStringLiteral("Comments"),     QStringLiteral("SymbolTypeId"),
                                          QStringLiteral("Color")};

// The user cancelled a transfer in the status window.
class ETransferCancelled : public Exception {
public:
    using Exception::Exception;
};

// The status window closes however the operation ends.
struct ZardozCloser {
    ~ZardozCloser() { ZardozClose(); }
};

// The value of a name=value pair list, or empty.
QString PairValue(const QStringList &pairs, const QString &name)
{
    for (const QString &pair : pairs) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq > 0 && SameText(pair.left(eq), name))
            return pair.mid(eq + 1);
    }
    return {};
}

// The tables and views of the database, without the quotes or brackets some
// engines put around their names.
QStringList GetTableList(TDbConnection &conn)
{
    QStringList list;
    for (QString name : conn.Tables()) {
        if (name.size() >= 2 && (name.startsWith(u'[') || name.startsWith(u'"')))
            name = name.mid(1, name.size() - 2);
        list << name;
    }
    return list;
}

// A database without a Location table is no project database: said so by
// what it is, before any statement the engine's parser would refuse with
// words of its own.
void RequireLocationTable(TDbConnection &conn, const QStringList &tableList)
{
    if (tableList.contains(kLocation, Qt::CaseInsensitive))
        return;
    const QString database = conn.Params().Value(QStringLiteral("Database"));
    // An encrypted Access database is refused when it opens: one without
    // tables here is an empty one.
    const QString whatToDo = QStringLiteral(" Open the folder of a Gantrelia project, or move this file out of the "
                                            "project folder.");
    if (tableList.isEmpty() && conn.Profile().Engine() == TDbEngine::MSAccess)
        throw EDbError(QStringLiteral("The Access database \"%1\" holds no tables: it is empty.").arg(database) +
                       whatToDo);
    if (tableList.isEmpty())
        throw EDbError(QStringLiteral("The database \"%1\" holds no tables: it is no project database.").arg(database) +
                       whatToDo);
    throw EDbError(
        QStringLiteral("The database \"%1\" is not a project database: it has no Location table.").arg(database) +
        whatToDo);
}

// Sets the column names of the database version, fills the table list and
// opens the Location row of a borehole name.
std::unique_ptr<TDbQuery> OpenLocation(TDBBaseData &base, QStringList &tableList, const QString &bhName)
{
    SetColumnNamesForVersion(base.DBVersion());
    tableList = GetTableList(*base.Conn);
    RequireLocationTable(*base.Conn, tableList);
    auto location = std::make_unique<TDbQuery>(*base.Conn);
    location->SetSelect(TDbSelect(kLocation).Where(QStringLiteral("Name"), QStringLiteral("vname")));
    location->SetParam(QStringLiteral("vname"), bhName);
    location->Open();
    return location;
}

// The Location row of a borehole id; the column names stay as they are.
std::unique_ptr<TDbQuery> OpenLocationById(TDbConnection &conn, QStringList &tableList, int bhId)
{
    tableList = GetTableList(conn);
    RequireLocationTable(conn, tableList);
    auto location = std::make_unique<TDbQuery>(conn);
    location->SetSelect(TDbSelect(kLocation).Where(kBhId, kBhId));
    location->SetParam(kBhId, bhId);
    location->Open();
    return location;
}

// The first of name_01, name_02 ... that the database does not hold; the
// query is left open on it.
QString UniqueBoreholeName(TDbQuery &location, const QString &bhName)
{
    QString name = bhName;
    for (int n = 1; !location.IsEmpty(); ++n) {
        name = Format(QStringLiteral("%s_%.2d"), {bhName, n});
        location.Close();
        location.SetParam(QStringLiteral("vname"), name);
        location.Open();
    }
    return name;
}

// A new Location row starts true in every Boolean column.
void SetBooleanFields(TDbConnection &conn, TDbRowEditor &row)
{
    for (const TDbColumnInfo &column : conn.Columns(kLocation))
        if (column.Type == TDbFieldType::Boolean)
            row.SetValue(column.Name, true);
}

// Database comments as the module's formatted text: a line end after every
// line of more than one character, each marked with <br>.
QString CommentsFromDatabase(QString text)
{
    if (text.size() >= 2 && !text.endsWith(kCrLf))
        text += kCrLf;
    text.replace(kCrLf, QStringLiteral("<br>") + kCrLf);
    return text;
}

// The line an entry adds to the comments when entries go there: its name
// behind a dot leader, then its text.
QString EntryCommentLine(const QString &name, const QString &text)
{
    return DotLeader(name, 20) + QStringLiteral(": ") + text;
}

// The depth unit comes back the way it went out: a line of the comments
// ("Depth Unit ........ : ft") or a Location column of the entry's name.
// A unit read is taken out of the comments and the optional fields, so a
// write and a read give the module back as it was; a text that names no
// unit stays where it is, leaves the unit unknown and is warned about.
class TDepthUnitReader {
public:
    TDepthUnitReader(const QString &bhName, QStringList &warnings) : m_bhName(bhName), m_warnings(warnings) {}

    // The database comments without the lines that gave the unit.
    QString TakeFromComments(const QString &comments)
    {
        static const QRegularExpression line(QStringLiteral("^[ \\t]*%1[ \\t]*\\.*[ \\t]*:[ \\t]*(.*?)[ \\t]*\\r?$")
                                                 .arg(QRegularExpression::escape(kDepthUnitEntry)),
                                             QRegularExpression::CaseInsensitiveOption);
        QStringList lines = comments.split(u'\n');
        std::vector<qsizetype> unitLines;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (const QRegularExpressionMatch found = line.match(lines[i]); found.hasMatch()) {
                unitLines.push_back(i);
                Found(found.captured(1));
            }
        if (unitLines.empty() || !Known())
            return comments;
        for (auto i = unitLines.rbegin(); i != unitLines.rend(); ++i)
            if (DepthUnitOfWord(lines[*i].section(u':', 1)) == DepthUnitOfWord(m_word))
                lines.removeAt(*i);
        // The line end a removed last line leaves behind is no line of its own.
        QString rest = lines.join(u'\n');
        while (rest.endsWith(u'\r') || rest.endsWith(u'\n'))
            rest.chop(1);
        return rest;
    }

    // Takes the unit from an optional field of the entry's name; false when
    // the field names none and is to stay an optional field.
    bool TakeFromColumn(const QString &column, const QString &text)
    {
        if (!SameText(column, kDepthUnitEntry))
            return false;
        Found(text);
        return Known();
    }

    // Sets the module's unit, or warns of a text that names none.
    void Apply(TQDDataModule &module) const
    {
        if (!m_found)
            return;
        if (Known()) {
            SetModuleDepthUnit(module, DepthUnitOfWord(m_word));
            return;
        }
        m_warnings << Format(QStringLiteral("Borehole \"%s\": the depth unit \"%s\" stored in the database is "
                                            "neither m nor ft; the depth unit is left Unknown."),
                             {m_bhName, m_word});
    }

private:
    void Found(const QString &word)
    {
        m_found = true;
        m_word = word;
    }
    bool Known() const { return DepthUnitOfWord(m_word) != tuUnknown; }

    QString m_bhName;
    QStringList &m_warnings;
    bool m_found = false;
    QString m_word;
};

// The group of the entries read from the comments.
const QString kCommentEntryGroup = QStringLiteral("Edit-Text");

// The width of an entry's name with its dot leader on a comments line.
constexpr int kEntryLeaderWidth = 20;

// An entry written into the comments (see EntryCommentLine).
struct TCommentEntry {
    QString Name;
    QString Text;
};

// The entries written into the comments come back as entries, so that the
// header fields that show them find them; the comments keep every other
// line. Only a line in the very form an entry is written in is taken: its
// name (short enough to have a dot leader), the leader, ": " and the text.
// Written back, the entries go into the comments once more instead of
// adding a second copy of themselves to the lines kept there.
QString TakeEntriesFromComments(const QString &comments, std::vector<TCommentEntry> &entries)
{
    static const QRegularExpression form(QStringLiteral("^(\\S(?:.*\\S)?) \\.+ $"));
    QStringList kept;
    for (const QString &line : comments.split(u'\n')) {
        const QString whole = line.endsWith(u'\r') ? line.chopped(1) : line;
        // An empty text may have lost its blank at the end of the comments.
        const QString colon = whole.mid(kEntryLeaderWidth, 2);
        if (colon == QLatin1String(": ") || colon == QLatin1String(":")) {
            // A depth unit line the unit reader left names no unit: it stays.
            if (const QRegularExpressionMatch name = form.match(whole.left(kEntryLeaderWidth));
                name.hasMatch() && !SameText(name.captured(1), kDepthUnitEntry)) {
                entries.push_back({name.captured(1), whole.mid(kEntryLeaderWidth + 2)});
                continue;
            }
        }
        kept << line;
    }
    QString rest = kept.join(u'\n');
    while (rest.endsWith(u'\r') || rest.endsWith(u'\n'))
        rest.chop(1);
    return rest;
}

// The module's formatted comments as plain database text. The formatted
// text drops its own line ends, so a break and the line end behind it (as
// CommentsFromDatabase writes them) are one line end: written as two, every
// read and write of a borehole would add a blank line after each line.
QString CommentsToDatabase(const QString &formatted)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br>(\\r\\n)?"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString text = formatted;
    text.replace(lineBreak, kCrLf);
    return XmlUnescape(text.trimmed());
}

// Whether a column's values can go out as an entry's text and come back as
// the same values. Binary values (a GIS program's geometry, a picture) and
// columns of a type the program does not know are left as they are: their
// bytes would come back as text, or as NULL.
bool CarriedAsText(TDbFieldType type, const QVariant &value = {})
{
    return type != TDbFieldType::Blob && type != TDbFieldType::Unknown &&
           value.metaType().id() != QMetaType::QByteArray;
}

// The type the table declares for a column (a driver may hand its values
// over as another), or the fetched one when the table's list lacks it.
TDbFieldType DeclaredType(const std::vector<TDbColumnInfo> &columns, const TDbField &field)
{
    for (const TDbColumnInfo &column : columns)
        if (SameText(column.Name, field.Name()))
            return column.Type;
    return field.Type();
}

// The Location columns whose value in the borehole's row is stored as
// bytes, whatever the column's declared type. A SQLite engine keeps what it
// is given: natively its bytes arrive as bytes, but its ODBC driver hands a
// value over by the column's declared type, bytes in a text column as the
// text "X'FFD8...'". The engine itself is asked there.
QStringList StoredBytesColumns(TDbConnection &conn, int bhId)
{
    if (!conn.Profile().SQLiteDialect() || conn.Access() != TDbAccess::Odbc || bhId <= 0)
        return {};
    const std::vector<TDbColumnInfo> columns = conn.Columns(kLocation);
    QStringList kinds;
    for (const TDbColumnInfo &column : columns)
        kinds << QStringLiteral("typeof(%1)").arg(conn.Profile().QuoteIdentifier(column.Name));
    if (kinds.isEmpty())
        return {};
    TDbQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :BhId")
                     .arg(kinds.join(QStringLiteral(", ")), conn.Profile().QuoteIdentifier(kLocation),
                          conn.Profile().QuoteIdentifier(kBhId)));
    query.SetParam(kBhId, bhId);
    query.Open();
    QStringList bytes;
    if (query.IsEmpty())
        return bytes;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (query.Field(int(i)).AsString() == QLatin1String("blob"))
            bytes << columns[i].Name;
    return bytes;
}

// A number of the Location row's header. No value (NULL, or a blank text)
// reads as 0, which a write-back leaves as it is stored; a number stored as
// text reads by the one rule of depths; anything else refuses the read,
// naming the cell.
double LocationNumber(const TDbQuery &location, const QString &column, const QString &bhName)
{
    if (!location.HasField(column))
        return 0;
    const TDbField field = location.Field(column);
    if (field.IsNull())
        return 0;
    const int type = field.Value().typeId();
    double value = 0;
    if (type == QMetaType::QString) {
        const QString text = field.AsString();
        if (text.trimmed().isEmpty() || ParseDepthText(text, value))
            return value;
    } else if (type != QMetaType::QByteArray) {
        value = field.AsFloat();
        if (std::isfinite(value))
            return value;
    }
    throw Exception(
        Format(QStringLiteral("Borehole \"%s\" could not be read: the column \"%s\" of the table "
                              "\"Location\" holds \"%s\", which is not a number."),
               {bhName, column, type == QMetaType::QByteArray ? QStringLiteral("bytes") : field.AsString()}));
}

// The header values and optional fields of the Location row; a column
// holding bytes (`bytesColumns`) is no entry, whatever its declared type.
void ReadLocationRow(TDbQuery &location, const std::vector<TDbColumnInfo> &columns, const QStringList &bytesColumns,
                     TDataDict &dict, TQDDataModule &module, QStringList &warnings)
{
    module.Name = location.Field(QStringLiteral("Name")).AsString();
    const auto number = [&](const char *column) {
        return LocationNumber(location, QLatin1String(column), module.Name);
    };
    module.Easting = number("Easting");
    module.Northing = number("Northing");
    module.Elevation = number("Elevation");
    if (location.HasField(QStringLiteral("CollarElevation")))
        module.Collar = number("CollarElevation");
    else if (location.HasField(QStringLiteral("CollarOffset")))
        module.Collar = module.Elevation + number("CollarOffset");
    else
        module.Collar = module.Elevation;
    // The database keeps the base of the hole only: TotalDepth is the depth of
    // the hole's bottom below the collar, written from BaseDepth.
    module.TopDepth = 0;
    module.BaseDepth = number("TotalDepth");
    TDepthUnitReader depthUnit(module.Name, warnings);
    const TDbField comments = location.Field(kComments);
    std::vector<TCommentEntry> commentEntries;
    if (!comments.IsNull()) {
        module.Comments = CommentsFromDatabase(
            TakeEntriesFromComments(depthUnit.TakeFromComments(comments.AsString()), commentEntries));
    }

    TBaseDataList *fields = module.AddNewList(QString(), QString(), qdText);
    int order = 1;
    for (const TCommentEntry &entry : commentEntries)
        fields->AddData(std::make_unique<TEditData>(kCommentEntryGroup, entry.Name, entry.Text, order++));
    for (int i = 0; i < location.FieldCount(); ++i) {
        const TDbField field = location.Field(i);
        if (field.IsNull() || !CarriedAsText(DeclaredType(columns, field), field.Value()) ||
            bytesColumns.contains(field.Name(), Qt::CaseInsensitive))
            continue;
        const QString column = location.FieldName(i);
        QString entryName = column;
        QString description;
        if (dict.IsHxField(column, description)) {
            if (SameText(column, QStringLiteral("dd_lon")) && field.AsFloat() != 0)
                entryName = QStringLiteral("Longitude");
            else if (SameText(column, QStringLiteral("dd_lat")) && field.AsFloat() != 0)
                entryName = QStringLiteral("Latitude");
            else
                continue;
        } else if (depthUnit.TakeFromColumn(column, field.AsString())) {
            continue;
        }
        fields->AddData(
            std::make_unique<TEditData>(QStringLiteral("Optional Fields"), entryName, field.AsString(), order));
        ++order;
    }
    if (order == 1)
        module.Delete(module.IndexOf(fields));
    depthUnit.Apply(module);
}

// Builds the module of the borehole whose Location row is current: header,
// optional fields, then the rows of every table the dictionary knows.
std::unique_ptr<TQDDataModule> ReadBorehole(TLoaderSettings &settings, TDbConnection &conn, TDataDict &dict,
                                            TDbQuery &location, const QStringList &tableList)
{
    auto module = std::make_unique<TQDDataModule>();
    const int bhId = int(location.Field(kBhId).AsInteger());
    ReadLocationRow(location, conn.Columns(kLocation), StoredBytesColumns(conn, int(location.Field(kBhId).AsInteger())),
                    dict, *module, settings.Warnings);
    QStringList cutWarned;
    WarnOfCutTexts(location, module->Name, kLocation, cutWarned, settings.Warnings);
    for (int i = 0; i < tableList.size(); ++i) {
        if (ZardozCancelled())
            throw ETransferCancelled(Format(QStringLiteral("Reading data for \"%s\" was cancelled."), {module->Name}));
        ZardozProgress(i, tableList.size() - 1);
        const QString &table = tableList[i];
        TQDData kind = qdBase;
        if (!dict.QdDataType(table, kind))
            continue;
        ZardozStatusFmt(QStringLiteral("  Adding data for \"%s\" from \"%s\" table ..."), {DataTypeName(kind), table});
        std::unique_ptr<TDBReadBase> reader = CreateDBReader(kind, settings, conn);
        if (!reader->IsTransferred())
            continue;
        reader->TableList = &tableList;
        reader->ReadData(table, bhId, conn, *module);
    }
    module->LastModified = Now();
    return module;
}

// One write of a module as a borehole: what DB_Write and DB_WriteHx share
// once the Location query is open.
class TBoreholeWrite {
public:
    enum class Kind { Project, OnConnection };

    TBoreholeWrite(Kind kind, TLoaderSettings &settings, TQDDataModule &module, TDbConnection &conn, TDataDict &dict,
                   TTransferOptions &opts, TDbQuery &location, const QStringList &tableList,
                   const QStringList &locColumnMap, TCheckIncludeField checkInclude)
        : m_kind(kind), m_settings(settings), m_module(module), m_conn(conn), m_dict(dict), m_opts(opts),
          m_location(location), m_tableList(tableList), m_locColumnMap(locColumnMap),
          m_checkInclude(std::move(checkInclude))
    {
    }

    // Stores the borehole in one transaction; false when the policy skips it.
    // A failure or a cancellation raises, and the database stays as it was.
    bool Run()
    {
        const QString asked = m_settings.BhName;
        m_conn.CheckWritable();
        if (!ApplyPolicy(asked))
            return false;
        m_storedBytes = StoredBytesColumns(m_conn, m_editedId);
        ReadStoredRow();
        ResetClearedTables();
        try {
            TDbTransaction transaction(m_conn);
            if (m_replacing)
                DeleteMappedRows(m_editedId);
            const int bhId = WriteLocationRow();
            WriteDataLists(bhId);
            FinishRewrittenRows(m_conn, m_settings.BhName);
            transaction.Commit();
            if (m_replacing)
                LogInfo(QStringLiteral("Borehole Exists - Replace"),
                        Format(QStringLiteral("Borehole \"%s\" was replaced: its Location row was updated and its "
                                              "rows of the tables %s were written again; the rows of other tables "
                                              "were kept."),
                               {m_settings.BhName,
                                m_replacedTables.isEmpty()
                                    ? QStringLiteral("(none)")
                                    : u'"' + m_replacedTables.join(QStringLiteral("\", \"")) + u'"'}));
        } catch (...) {
            DeleteSharedRows() = false;
            m_settings.BhName = asked;
            throw;
        }
        return true;
    }

private:
    void LogInfo(const QString &caption, const QString &text) { ErrorObj().LogError(esInformation, caption, text); }

    // Step of the existing-borehole policy; false: skip.
    bool ApplyPolicy(const QString &asked)
    {
        if (m_location.IsEmpty()) {
            LogInfo(m_kind == Kind::Project ? QStringLiteral("Borehole does not exist - New")
                                            : QStringLiteral("Borehole does not exist - Create New"),
                    Format(QStringLiteral("Borehole \"%s\" does not exist in the database, a new borehole is being "
                                          "added."),
                           {asked}));
            return true;
        }
        const int existingId = int(m_location.Field(kBhId).AsInteger());
        switch (m_opts.LocReplaceOpts()) {
        case lroSkip:
            LogInfo(QStringLiteral("Borehole Exists - Skip"),
                    Format(QStringLiteral("Borehole \"%s\" exists in the database, saving data was skipped."),
                           {asked}));
            return false;
        case lroReplace:
            // What this program wrote for the borehole is replaced under the
            // same key, inside the same transaction as the new data comes, so
            // a failure keeps the old one and the user's own rows that point
            // at the borehole stay attached.
            LogInfo(QStringLiteral("Borehole Exists - Replace"),
                    Format(QStringLiteral("Borehole \"%s\" exists in the database, it is being replaced."), {asked}));
            m_editedId = existingId;
            m_replacing = true;
            return true;
        case lroCreate: {
            const QString newName = UniqueBoreholeName(m_location, asked);
            LogInfo(QStringLiteral("Borehole Exists - Create New"),
                    Format(QStringLiteral("Borehole \"%s\" exists in the database, a new borehole is being added "
                                          "\"%s\"."),
                           {asked, newName}));
            m_settings.BhName = newName;
            return true;
        }
        case lroUpdate:
            LogInfo(QStringLiteral("Borehole Exists - Update"),
                    Format(QStringLiteral("Borehole \"%s\" exists in the database, the borehole is being updated."),
                           {asked}));
            m_editedId = existingId;
            // The shared tables hold no track of their own: their old rows are
            // replaced, not doubled.
            m_updating = true;
            return true;
        }
        return false;
    }

    // The borehole's rows of the tables the field dictionary maps (the ones
    // this program writes); tables the dictionary does not know are the
    // user's own and are never touched. The tables and their key columns come
    // from the database's own lists; views hold no rows and are passed over.
    // The rows are taken in for the new rows to take over (so the user's
    // columns in them keep their values), and those left over go when the
    // write finishes; a table whose rows have no id loses them at once. A
    // delete the database refuses raises, naming the table, and the
    // transaction keeps the old borehole whole.
    void DeleteMappedRows(int bhId)
    {
        m_replacedTables.clear();
        for (const QString &table : m_conn.BaseTables()) {
            TQDData kind = qdBase;
            if (SameText(table, kLocation) || !m_dict.QdDataType(table, kind))
                continue;
            for (const TDbColumnInfo &column : m_conn.Columns(table))
                if (SameText(column.Name, kBhId)) {
                    if (!RewrittenRows().Take(m_conn, table, bhId))
                        DeleteBoreholeRows(table, column.Name, bhId);
                    m_replacedTables << table;
                }
        }
    }

    // The names are quoted by the engine's own rules rather than through the
    // {id} escape, which a brace in a user's table name would cut short.
    void DeleteBoreholeRows(const QString &table, const QString &keyColumn, int bhId)
    {
        const TDbProfile &profile = m_conn.Profile();
        try {
            m_conn.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :BhId")
                               .arg(profile.QuoteIdentifier(table), profile.QuoteIdentifier(keyColumn)),
                           {{kBhId, bhId}});
        } catch (const EDbError &refused) {
            throw Exception(Format(QStringLiteral("Borehole \"%s\" could not be replaced: its rows of the table \"%s\" "
                                                  "could not be deleted (%s). The old borehole was kept."),
                                   {m_settings.BhName, table, refused.Message()}));
        }
    }

    // What a read makes of the borehole's stored Location row: a cell is
    // written only where the module differs from it, so that a read and a
    // write-back leave every cell as it was, however it was stored. None for
    // a new row, or a row that read cannot read.
    void ReadStoredRow()
    {
        m_stored.reset();
        if (m_editedId <= 0 || m_location.IsEmpty())
            return;
        try {
            auto stored = std::make_unique<TQDDataModule>();
            QStringList warnings;
            ReadLocationRow(m_location, m_conn.Columns(kLocation), m_storedBytes, m_dict, *stored, warnings);
            m_stored = std::move(stored);
        } catch (const std::exception &) {
        }
    }

    // Whether the stored row reads as an entry of the same name and text:
    // the entry was shown from it and is left where it came from.
    bool StoredEntry(const TEditData &entry) const
    {
        if (!m_stored)
            return false;
        for (TBaseDataList *list : m_stored->FindDataLists({qdText}))
            for (int i = 0; i < list->Count(); ++i) {
                const auto &stored = static_cast<const TEditData &>(*list->Items(i));
                if (stored.FieldName == entry.FieldName && stored.Text == entry.Text)
                    return true;
            }
        return false;
    }

    // The comments a module gives the row: its own as database text; none
    // (NULL) for a replacement without comments; no value when an update
    // keeps the old comments.
    std::optional<QVariant> CommentsOf(const TQDDataModule &module) const
    {
        if (!module.Comments.trimmed().isEmpty())
            return QVariant(CommentsToDatabase(module.Comments));
        if (m_replacing)
            return QVariant();
        return std::nullopt;
    }

    // Sets a cell unless the stored row already reads as the value.
    static void SetChanged(TDbRowEditor &row, const QString &column, const QVariant &value, bool unchanged)
    {
        if (!unchanged)
            row.SetValue(column, value);
    }

    int WriteLocationRow()
    {
        TDbRowEditor row(m_conn, kLocation, kBhId);
        QString comments;
        const TQDDataModule *stored = m_stored.get();
        if (m_editedId > 0) {
            row.BeginEdit(m_editedId);
            if (m_location.HasField(kComments))
                comments = m_location.Field(kComments).AsString();
        } else {
            row.BeginInsert();
            if (row.HasColumn(QStringLiteral("SymbolTypeId")))
                row.SetValue(QStringLiteral("SymbolTypeId"), m_opts.Default_Symbol_Number());
            if (row.HasColumn(QStringLiteral("Color")))
                row.SetValue(QStringLiteral("Color"), qint64(m_opts.Default_Symbol_Color()));
            SetBooleanFields(m_conn, row);
        }
        SetChanged(row, QStringLiteral("Name"), m_settings.BhName,
                   m_editedId > 0 && m_location.Field(QStringLiteral("Name")).AsString() == m_settings.BhName);
        SetChanged(row, QStringLiteral("Easting"), m_module.Easting, stored && stored->Easting == m_module.Easting);
        SetChanged(row, QStringLiteral("Northing"), m_module.Northing, stored && stored->Northing == m_module.Northing);
        SetChanged(row, QStringLiteral("Elevation"), m_module.Elevation,
                   stored && stored->Elevation == m_module.Elevation);
        if (row.HasColumn(QStringLiteral("CollarElevation")))
            SetChanged(row, QStringLiteral("CollarElevation"), m_module.Collar,
                       stored && stored->Collar == m_module.Collar);
        else if (row.HasColumn(QStringLiteral("CollarOffset")))
            SetChanged(row, QStringLiteral("CollarOffset"), m_module.Collar - m_module.Elevation,
                       stored && stored->Collar - stored->Elevation == m_module.Collar - m_module.Elevation);
        // The depth of the hole's bottom, so that it reads back as BaseDepth.
        SetChanged(row, QStringLiteral("TotalDepth"), m_module.BaseDepth,
                   stored && stored->BaseDepth == m_module.BaseDepth);
        if (const std::optional<QVariant> written = CommentsOf(m_module); written && row.HasColumn(kComments)) {
            // Comments that read as the module's are left as stored: the
            // entries shown from them stay in them, byte for byte.
            if (!stored || CommentsOf(*stored) != written) {
                QStringList lines;
                if (!written->isNull())
                    lines << written->toString();
                for (const TEditData *entry : CommentEntriesKept())
                    lines << EntryCommentLine(entry->FieldName, entry->Text);
                comments = lines.join(kCrLf);
                row.SetValue(kComments, lines.isEmpty() ? QVariant() : QVariant(comments));
            }
        }
        if (m_opts.OptFieldMap() != ofmIgnore)
            WriteOptionalFields(row, comments);
        return int(row.Post());
    }

    // The entries the stored comments gave the module, still there as they
    // were: comments written anew keep them as lines of their own.
    std::vector<const TEditData *> CommentEntriesKept() const
    {
        std::vector<const TEditData *> kept;
        if (!m_stored)
            return kept;
        for (TBaseDataList *list : m_stored->FindDataLists({qdText}))
            for (int i = 0; i < list->Count(); ++i) {
                const auto &entry = static_cast<const TEditData &>(*list->Items(i));
                if (entry.Group == kCommentEntryGroup && ModuleHasEntry(entry))
                    kept.push_back(&entry);
            }
        return kept;
    }

    bool ModuleHasEntry(const TEditData &wanted) const
    {
        for (TBaseDataList *list : m_module.FindDataLists({qdText}))
            for (int i = 0; i < list->Count(); ++i) {
                const auto &entry = static_cast<const TEditData &>(*list->Items(i));
                if (entry.FieldName == wanted.FieldName && entry.Text == wanted.Text)
                    return true;
            }
        return false;
    }

    void WriteOptionalFields(TDbRowEditor &row, QString &comments)
    {
        for (TBaseDataList *list : m_module.FindDataLists({qdText}))
            for (int i = 0; i < list->Count(); ++i) {
                const auto &entry = static_cast<const TEditData &>(*list->Items(i));
                // An entry the stored row shows as it is stays where it is.
                if (StoredEntry(entry))
                    continue;
                if (m_opts.OptFieldMap() == ofmComment) {
                    comments += kCrLf + EntryCommentLine(entry.FieldName, entry.Text);
                    row.SetValue(kComments, comments);
                } else {
                    MapEntry(row, entry);
                }
            }
    }

    // An entry into its optional Location column.
    void MapEntry(TDbRowEditor &row, const TEditData &entry)
    {
        QString target = entry.FieldName;
        if (!m_opts.CheckIncludeField(qdText, entry.FieldName, target) || target.isEmpty())
            return;
        QString column = target;
        bool mapped = false;
        if (m_kind == Kind::Project) {
            const QString value = PairValue(m_locColumnMap, target);
            if (!value.isEmpty()) {
                column = value;
                mapped = true;
            }
        }
        if (!row.HasColumn(column)) {
            if (!entry.Text.isEmpty())
                ErrorObj().ReportError(QStringLiteral("Missing field"),
                                       Format(QStringLiteral(
                                                  "The field \"%s\" was not found in the Gantrelia Location table."),
                                              {entry.FieldName}));
            return;
        }
        column = m_conn.RequireColumn(kLocation, column);
        QString description;
        if (kCoreLocationColumns.contains(column, Qt::CaseInsensitive) ||
            (!mapped && m_dict.IsHxField(column, description))) {
            ErrorObj().ReportError(
                QStringLiteral("Protected field"),
                Format(QStringLiteral("The field \"%s\" is not an optional field of the Gantrelia Location table, "
                                      "it was not written."),
                       {entry.FieldName}));
            return;
        }
        const TDbColumnInfo info = row.Column(column);
        const QVariant stored = StoredValue(column);
        if (!CarriedAsText(info.Type, stored) || m_storedBytes.contains(column, Qt::CaseInsensitive)) {
            ErrorObj().ReportError(
                QStringLiteral("Protected field"),
                Format(QStringLiteral("The field \"%s\" of the Gantrelia Location table holds values this program "
                                      "cannot carry as text; it was not written and keeps what it holds."),
                       {column}));
            return;
        }
        // An entry that reads as what the column holds is left as stored:
        // written back through its declared type, a number or a text stored
        // in a column of another type would change.
        if (!stored.isNull() && stored.isValid() && TDbField(column, info.Type, stored).AsString() == entry.Text)
            return;
        if (info.Type == TDbFieldType::String || info.Type == TDbFieldType::Memo) {
            QString value = entry.Text;
            if (info.Size > 0 && value.size() > info.Size) {
                value.truncate(info.Size);
                ErrorObj().ReportError(QStringLiteral("Data Truncation"),
                                       Format(QStringLiteral("Value for \"%s\" was truncated to %d characters."),
                                              {entry.FieldName, info.Size}));
            }
            row.SetValue(column, value);
        } else {
            row.SetValue(column, ColumnValue(info.Type, entry.Text));
        }
    }

    // The value the borehole's Location row holds in a column now, or none
    // for a new row.
    QVariant StoredValue(const QString &column) const
    {
        if (m_editedId <= 0 || m_location.IsEmpty() || !m_location.HasField(column))
            return {};
        return m_location.Field(column).Value();
    }

    // An entry's text as a value of a column that is not text; a text the
    // column cannot take raises EConvertError (and ends the write).
    static QVariant ColumnValue(TDbFieldType type, const QString &text)
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return DbNull(type);
        switch (type) {
        case TDbFieldType::Float:
            return StrToFloat(trimmed, USFormatSettings());
        case TDbFieldType::Integer:
            return StrToInt(trimmed);
        default:
            return text;
        }
    }

    // The lithology group names the table; only a lithology table of the
    // database may be the target.
    QString LithologyTarget(const TBaseDataList &list)
    {
        const QString &group = list.GroupName;
        if (group.isEmpty())
            return {};
        TQDData kind = qdBase;
        const bool lithologyTable = (m_dict.QdDataType(group, kind) && kind == qdLithology) ||
                                    SameText(group, QLatin1String(LayerTableNames[lttLith])) ||
                                    SameText(group, QLatin1String(LayerTableNames[lttStrat]));
        if (!lithologyTable || !m_conn.HasTable(group)) {
            ErrorObj().ReportError(kNoMapping,
                                   Format(QStringLiteral("The table \"%s\" is not a lithology table of the Gantrelia "
                                                         "database, no data was transferred for \"%s\"."),
                                          {group, list.TableName}));
            m_refused = true;
            return {};
        }
        return m_conn.RequireTable(group);
    }

    // Interval symbols go to the database's interval-symbol table; a
    // database without one keeps them in its point-symbol table, by their tops.
    QString SymbolTarget(const TBaseDataList &list)
    {
        const QString mapped =
            m_kind == Kind::Project ? m_dict.HxTablename(list.TableName, qdSymbol) : QStringLiteral("IntervalSymbol");
        if (!mapped.isEmpty() && m_conn.HasTable(mapped))
            return m_conn.RequireTable(mapped);
        const QString pointSymbols = QString::fromLatin1(DBTableNames[qdSymbol]);
        return m_conn.HasTable(pointSymbols) ? m_conn.RequireTable(pointSymbols) : QString();
    }

    QString TargetTable(const TBaseDataList &list)
    {
        if (list.TableType() == qdLithology)
            return LithologyTarget(list);
        if (list.TableType() == qdSymbol)
            return SymbolTarget(list);
        if (m_kind == Kind::Project)
            return m_dict.HxTablename(list.TableName, list.TableType());
        return QString::fromLatin1(DBTableNames[list.TableType()]);
    }

    void WriteDataLists(int bhId)
    {
        if (m_kind == Kind::OnConnection)
            DeleteSharedRows() = true;
        const int count = m_module.Count();
        for (int i = 0; i < count; ++i) {
            if (ZardozCancelled())
                throw ETransferCancelled(QStringLiteral("Cancelled"));
            ZardozProgress(i, count - 1);
            TBaseDataList &list = *m_module.Items(i);
            const TQDData kind = list.TableType();
            m_refused = false;
            const QString target = TargetTable(list);
            if (m_refused)
                continue;
            if (target.isEmpty()) {
                if (kind != qdNote && kind != qdText)
                    ErrorObj().ReportError(
                        kNoMapping,
                        Format(QStringLiteral("The table \"%s\" (type: %s) has no mapping to a Gantrelia table, no "
                                              "data was transferred for it."),
                               {list.TableName, TDataDict::QdDataTypeName(kind).mid(2)}));
                continue;
            }
            std::unique_ptr<TDBWriteBase> writer = CreateDBWriter(kind, m_settings, m_conn);
            if (!writer->IsTransferred()) {
                ErrorObj().ReportError(
                    kNoMapping, Format(QStringLiteral("The table \"%s\" has no mapping to a Gantrelia table, no data "
                                                      "was transferred for it."),
                                       {list.TableName}));
                continue;
            }
            ZardozStatusFmt(QStringLiteral("  Saving data from \"%s\" to the \"%s\" table ..."),
                            {list.TableName, target});
            writer->TableList = &m_tableList;
            writer->DbFolder = m_settings.FileFldr;
            writer->OnCheckIncludeField = m_checkInclude;
            // The writers clear a table once per transfer, so two lists of
            // one shared table keep each other's rows.
            if (m_updating)
                DeleteSharedRows() = true;
            writer->WriteData(target, bhId, list);
            DeleteSharedRows() = false;
        }
    }

    Kind m_kind;
    TLoaderSettings &m_settings;
    TQDDataModule &m_module;
    TDbConnection &m_conn;
    TDataDict &m_dict;
    TTransferOptions &m_opts;
    TDbQuery &m_location;
    const QStringList &m_tableList;
    const QStringList &m_locColumnMap;
    TCheckIncludeField m_checkInclude;
    int m_editedId = 0;
    bool m_replacing = false;
    QStringList m_storedBytes;                // Location columns of the edited row holding bytes
    std::unique_ptr<TQDDataModule> m_stored;  // the edited row as a read gives it
    QStringList m_replacedTables;
    bool m_updating = false;
    bool m_refused = false;
};

// The Location columns the options offer as targets of the edit texts: the
// user's own columns, and the two coordinates under their display names.
void OfferedLocationFields(const TDbQuery &location, TDataDict &dict, QStringList &choices, QStringList &columnMap)
{
    choices = {QStringLiteral("<add a new field>"), QStringLiteral("<none>")};
    columnMap.clear();
    for (int i = 0; i < location.FieldCount(); ++i) {
        const QString column = location.FieldName(i);
        QString description;
        if (!dict.IsHxField(column, description)) {
            choices << column;
        } else if (SameText(column, QStringLiteral("dd_lon"))) {
            choices << QStringLiteral("Longitude");
            columnMap << QStringLiteral("Longitude=") + column;
        } else if (SameText(column, QStringLiteral("dd_lat"))) {
            choices << QStringLiteral("Latitude");
            columnMap << QStringLiteral("Latitude=") + column;
        }
    }
}

// The reporter of one write: the project's "ImportError.log", on screen too.
void StartWriteLog(const QString &folder)
{
    const QString errorTable = ZardozGlobal().Error_File_Path;
    auto reporter = std::make_unique<TErrorObj>(errorTable, IncludeTrailingPathDelimiter(folder) +
                                                                QStringLiteral("ImportError.log"));
    reporter->Error_File_Path = errorTable;
    reporter->ShowDisableMsgCbx = true;
    reporter->SetSuppressDlg(false);
    reporter->SetMode(elmScreenAndFile);
    SetErrorObj(std::move(reporter));
}

// The name under which the user knows the connection's database: its file,
// or its server and database.
QString DatabaseNameOf(const TDbConnection *conn)
{
    if (!conn)
        return {};
    const QString database = conn->Params().Value(QStringLiteral("Database"));
    const QString server = conn->Params().Value(QStringLiteral("Server"));
    return server.isEmpty() ? database : server + u'/' + database;
}

// Why a write stored nothing, in the log.
void LogWriteFailure(const QString &bhName, const TDbConnection *conn, const std::exception &failure)
{
    if (const auto *cancelled = dynamic_cast<const ETransferCancelled *>(&failure)) {
        (void)cancelled;
        ErrorObj().LogError(esInformation, kSavingCaption,
                            Format(QStringLiteral("Saving data for \"%s\" was cancelled; nothing was saved."),
                                   {bhName}));
        ZardozStatus(QStringLiteral("Cancelled."));
        return;
    }
    // The database is as it was, or it will be once it is opened again: the
    // user is told which.
    const bool restorePending = conn && conn->RestorePending();
    QString message;
    if (const auto *dbFailure = dynamic_cast<const EDbError *>(&failure))
        message = DbFailureSentence(Format(QStringLiteral("Borehole \"%s\" could not be saved"), {bhName}),
                                    DatabaseNameOf(conn), *dbFailure, !restorePending);
    else if (const auto *exception = dynamic_cast<const Exception *>(&failure))
        message = exception->Message();
    else
        message = QString::fromUtf8(failure.what());
    const QString outcome =
        restorePending
            ? Format(QStringLiteral("Borehole \"%s\" was not saved; the project database could not be put back at "
                                    "once: it is restored as it was the next time it is opened."),
                     {bhName})
            : Format(QStringLiteral("Borehole \"%s\" was not saved; the database was left as it was."), {bhName});
    if (restorePending)
        message += u' ' + outcome;
    ErrorObj().ReportError(esError, QStringLiteral("Error writing to Gantrelia database"), message, -1);
    ErrorObj().LogError(esInformation, kSavingCaption, outcome);
}

}  // namespace

void ShowReadWarnings(const TLoaderSettings &Settings)
{
    if (!Settings.Warnings.isEmpty())
        ZardozWarning(Settings.Warnings.join(QStringLiteral("\r\n")));
}

TDBLoader::TDBLoader() = default;

TDBLoader::~TDBLoader()
{
    if (std::unique_ptr<TKeyList> keys = TakeLoaderKeyList(); keys && keys->Modified) {
        try {
            keys->SaveKeysToFile(GetKeywordFile());
        } catch (const Exception &e) {
            ZardozLog(e.Message());
        }
    }
    FreePatternChooser();
}

bool TDBLoader::DB_Read(TLoaderSettings &Settings, std::unique_ptr<TQDDataModule> &TheList)
{
    TheList.reset();
    Settings.Warnings.clear();
    ZardozCloser closer;
    TDBBaseData base(Settings.FileFldr);
    if (!base.Conn)
        return false;
    TDataDict dict;
    ZardozStatusFmt(QStringLiteral("Reading data for \"%s\" from Gantrelia project at \"%s\" ..."),
                    {Settings.BhName, Settings.FileFldr});
    try {
        QStringList tableList;
        std::unique_ptr<TDbQuery> location = OpenLocation(base, tableList, Settings.BhName);
        if (location->IsEmpty())
            throw Exception(Format(QStringLiteral("Borehole \"%s\" was not found in the Gantrelia project at \"%s\"."),
                                   {Settings.BhName, Settings.FileFldr}));
        TheList = ReadBorehole(Settings, *base.Conn, dict, *location, tableList);
    } catch (const EDbError &failure) {
        // A read either returns the borehole or says why, in the user's words.
        TheList.reset();
        throw EDbError(DbFailureSentence(Format(QStringLiteral("Borehole \"%s\" could not be read"), {Settings.BhName}),
                                         DatabaseNameOf(base.Conn), failure, false),
                       failure.Kind());
    }
    return true;
}

bool TDBLoader::DB_ReadHX(TLoaderSettings &Settings, std::unique_ptr<TQDDataModule> &TheList)
{
    TheList.reset();
    Settings.Warnings.clear();
    if (!Settings.Conn)
        return false;
    TDataDict dict;
    QStringList tableList;
    std::unique_ptr<TDbQuery> location = OpenLocationById(*Settings.Conn, tableList, Settings.BhId);
    if (location->IsEmpty())
        throw Exception(Format(QStringLiteral("Borehole %d was not found in the Gantrelia project at \"%s\"."),
                               {Settings.BhId, Settings.FileFldr}));
    ZardozStatusFmt(QStringLiteral("Reading data for \"%s\" from Gantrelia project at \"%s\" ..."),
                    {location->Field(QStringLiteral("Name")).AsString(), Settings.FileFldr});
    TheList = ReadBorehole(Settings, *Settings.Conn, dict, *location, tableList);
    return true;
}

bool TDBLoader::DB_Write(TLoaderSettings &Settings, TQDDataModule &TheList)
{
    bool written = false;
    // The log and the database both live in the project folder: a folder
    // that cannot be written is said to be so before anything starts.
    if (const QFileInfo folder(Settings.FileFldr); folder.isDir() && !folder.isWritable()) {
        ZardozWarning(Format(QStringLiteral("Borehole \"%s\" could not be saved because the project folder \"%s\" is "
                                            "read-only; nothing was changed; make the folder writable and try again."),
                             {Settings.BhName, Settings.FileFldr}));
        ZardozClose();
        return false;
    }
    StartWriteLog(Settings.FileFldr);
    Opts = CreateTransferOptions();
    {
        std::unique_ptr<TDBBaseData> base;
        std::unique_ptr<TDataDict> dict;
        std::unique_ptr<TDbQuery> location;
        try {
            base = std::make_unique<TDBBaseData>(Settings.FileFldr);
            dict = std::make_unique<TDataDict>();
            if (!base->Conn) {
                ZardozWarning(QStringLiteral("You are not in a Gantrelia project folder.  \r\nChange to the Gantrelia "
                                             "project folder where you wish to save this Quendal Data."));
            } else {
                // A database that can only be read is refused before the
                // user spends time on the transfer options.
                base->Conn->CheckWritable();
                QStringList tableList;
                location = OpenLocation(*base, tableList, Settings.BhName);

                QStringList locFieldChoices;
                QStringList locColumnMap;
                OfferedLocationFields(*location, *dict, locFieldChoices, locColumnMap);
                if (Opts->Execute(TheList, *base, locFieldChoices)) {
                    Opts->ConvertQdDataList();
                    const QString saving =
                        Format(QStringLiteral("Saving data for \"%s\" to Gantrelia project at \"%s\" ..."),
                               {Settings.BhName, base->Folder()});
                    ErrorObj().LogError(esInformation, kSavingCaption, saving);
                    ZardozStatus(saving);
                    Opts->ClearUnusedLocFields();
                    if (Opts->OptFieldMap() == ofmMap && Opts->AddFieldsToDB(kLocation, locColumnMap)) {
                        base->Conn->RefreshMetadata();
                        location->Close();
                        location->Open();
                    }
                    TBoreholeWrite write(TBoreholeWrite::Kind::Project, Settings, TheList, *base->Conn, *dict, *Opts,
                                         *location, tableList, locColumnMap,
                                         [this](TQDData kind, const QString &field, QString &hxField) {
                                             return CheckIncludeField(kind, field, hxField);
                                         });
                    written = write.Run();
                }
            }
        } catch (const std::exception &failure) {
            LogWriteFailure(Settings.BhName, base ? base->Conn : nullptr, failure);
        }
    }
    FreeKeyWordFile();
    if (ErrorObj().ErrorCount > 0 && uiServices().message(MessageKind::Confirmation, QString(),
                                                          QStringLiteral("Do you wish to review the log file?"),
                                                          DialogButton::Yes | DialogButton::No) == mrYes)
        ShellOpen(ErrorObj().ErrFilename());
    FreeErrorObj();
    Opts.reset();
    ZardozClose();
    return written;
}

bool TDBLoader::DB_WriteHx(TLoaderSettings &Settings, TQDDataModule &TheList)
{
    if (!Settings.Conn)
        return false;
    if (!Opts)
        Opts = CreateTransferOptions();
    bool written = false;
    Settings.BhName = TheList.Name;
    try {
        TDBBaseData base(Settings.Conn, Settings.FileFldr);
        // The dictionary tells the optional Location columns from the suite's own.
        TDataDict dict;
        QStringList tableList;
        std::unique_ptr<TDbQuery> location = OpenLocation(base, tableList, Settings.BhName);
        const QString saving =
            Format(QStringLiteral("Saving data for \"%s\" to Gantrelia project ..."), {Settings.BhName});
        ErrorObj().LogError(esInformation, kSavingCaption, saving);
        ZardozStatus(saving);
        const QStringList noColumnMap;
        TBoreholeWrite write(TBoreholeWrite::Kind::OnConnection, Settings, TheList, *Settings.Conn, dict, *Opts,
                             *location, tableList, noColumnMap,
                             [this](TQDData kind, const QString &field, QString &hxField) {
                                 return CheckIncludeField(kind, field, hxField);
                             });
        written = write.Run();
    } catch (const std::exception &failure) {
        LogWriteFailure(Settings.BhName, Settings.Conn, failure);
    }
    FreeKeyWordFile();
    return written;
}

void TDBLoader::SetKeyWordFile(const QString &aFilename)
{
    FreeKeyWordFile();
    LoadKeyList(aFilename);
}

void TDBLoader::FreeKeyWordFile()
{
    std::unique_ptr<TKeyList> keys = TakeLoaderKeyList();
    if (!keys || !keys->Modified)
        return;
    try {
        keys->SaveKeysToFile(keys->CurrFile);
    } catch (const Exception &e) {
        ZardozLog(e.Message());
    }
}

bool TDBLoader::CheckIncludeField(TQDData QdType, const QString &QdField, QString &HxField)
{
    if (!Opts) {
        HxField = QdField;
        return true;
    }
    return Opts->CheckIncludeField(QdType, QdField, HxField);
}

QStringList DB_BoreholeNames(const QString &aFolder)
{
    TDBBaseData base(aFolder);
    QStringList names;
    if (!base.Conn)
        return names;
    // A file that is no project database says what it is, not what the
    // engine makes of a select of a table it lacks.
    RequireLocationTable(*base.Conn, GetTableList(*base.Conn));
    TDbQuery query(*base.Conn);
    query.SetSelect(TDbSelect(kLocation, {QStringLiteral("Name")}).OrderBy(QStringLiteral("Name")));
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
        names << query.Field(0).AsString();
    return names;
}
