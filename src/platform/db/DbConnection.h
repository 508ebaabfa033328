#pragma once
// The database layer: one connection to a project database (or to one of the
// program's own SQLite dictionaries), queries that fetch all their rows at
// once, prepared commands, and the row editor that inserts or updates one row.
//
// Statement texts are written once for every engine: identifiers in the
// escape {id Name}, constant texts in the escape {s Text}; the connection's
// engine profile turns them into that engine's quoting. Values never go into
// statement texts: they are bound to named parameters (":Name"). Names that
// come from a file or a database are checked against the database's own lists
// (RequireTable, RequireColumn) before they are used.
//
// A connection opens on its first query (or Open) and closes when destroyed.
// Every failure of the engine raises EDbError with the engine's message.

#include "platform/Compat.h"
#include "platform/db/DbProfile.h"
#include "platform/db/DbSelect.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlError;
class QTemporaryDir;
class QSqlQuery;
class TDbCommand;
class TDbOdbcDirect;

// What kind of failure a database error is: the ones a user can act on are
// told apart from the engine's other failures.
enum class TDbFailure {
    Engine,    // any other failure: the engine's own words
    InUse,     // another program holds the database's lock past the wait
    ReadOnly,  // the database file or its folder cannot be written
};

// A failure of the database engine, or a name the database does not know.
class EDbError : public Exception {
public:
    explicit EDbError(QString message, TDbFailure kind = TDbFailure::Engine)
        : Exception(std::move(message)), m_kind(kind)
    {
    }
    TDbFailure Kind() const { return m_kind; }

private:
    TDbFailure m_kind;
};

// The kind of failure an engine's message tells (SQLite's and its ODBC
// driver's words for a busy or a read-only database).
TDbFailure DbFailureOf(const QString &engineMessage);

// One sentence for the user about a failed database operation: what was
// being done (`doing`, e.g. "Borehole \"BH-1\" could not be saved"), the
// project database, why, that nothing was changed (`changedNothing`), and
// what to do. Engine failures keep the engine's words as the reason.
QString DbFailureSentence(const QString &doing, const QString &databaseName, const EDbError &failure,
                          bool changedNothing);

// The connection parameters, in order: name=value pairs such as DriverId,
// Database, Server, User_Name, Password, OSAuthent, LockingMode, ODBCDriver.
// Names compare without regard to case.
class TDbParams {
public:
    TDbParams() = default;
    // "Name=Value" lines (blank lines and lines without "=" are skipped).
    static TDbParams FromLines(const QStringList &lines);
    // "Name=Value;Name=Value" (a connection-definition string).
    static TDbParams FromConnectionString(const QString &text);

    QString Value(const QString &name) const;  // empty when absent
    bool Has(const QString &name) const;
    void Set(const QString &name, const QString &value);  // replaces or appends
    void Remove(const QString &name);
    bool IsEmpty() const { return m_items.empty(); }
    int Count() const { return int(m_items.size()); }
    QStringList Lines() const;         // "Name=Value", in order
    QString ConnectionString() const;  // "Name=Value;Name=Value"
    // The lines with every secret (Password, PWD, and a password inside an
    // ODBC string) replaced by "*****": for reports and logs.
    QStringList MaskedLines() const;
    QString MaskedConnectionString() const;
    // A value as it stands in a "name=value;..." string: as it is, or wrapped
    // in braces ("}" doubled) when it holds ";" or braces or outer blanks.
    static QString QuoteValue(const QString &value);

private:
    std::vector<std::pair<QString, QString>> m_items;
};

// Column types as the program reads and binds them.
enum class TDbFieldType { Unknown, Boolean, Integer, Float, String, Memo, DateTime, Blob };

struct TDbColumnInfo {
    QString Name;
    TDbFieldType Type = TDbFieldType::Unknown;
    int Size = 0;  // characters of a String column; 0 when unknown or not text
};

// The login asked for when a connection has LoginPrompt set, or when it asks
// for Windows sign-in, which this system cannot give (`reason` then says so;
// it is empty for an ordinary login): fills user and password and answers
// true, or false when the user cancels.
using TDbLoginHandler =
    std::function<bool(const TDbParams &params, const QString &reason, QString &user, QString &password)>;

class TDbConnection {
public:
    // The engine comes from DriverId: "SQLite" (native), "MSSQL" (ODBC through
    // FreeTDS), "MSAcc" (ODBC through MDBTools: read only), "ODBC" (the driver
    // named by ODBCDriver; its dialect is taken from that name).
    explicit TDbConnection(TDbParams params);
    ~TDbConnection();
    TDbConnection(const TDbConnection &) = delete;
    TDbConnection &operator=(const TDbConnection &) = delete;

    const TDbParams &Params() const { return m_params; }
    TDbParams &Params() { return m_params; }  // changes take effect on the next Open
    QString DriverId() const { return m_params.Value(QStringLiteral("DriverId")); }
    QString ConnectionString() const { return m_params.ConnectionString(); }
    const TDbProfile &Profile() const;
    TDbAccess Access() const;
    // The QtSql driver Open uses ("QSQLITE" or "QODBC"), and for ODBC the
    // connection string it hands the driver manager (with or without the
    // password). EDbError for a driver id the program cannot reach.
    QString QtDriverName() const;
    QString OdbcConnectionString() const;
    QString MaskedOdbcConnectionString() const;

    // How long an operation waits for another program's lock on the
    // database before it fails as "in use": the parameter LockWait (seconds),
    // else DefaultLockWaitSeconds.
    static constexpr int DefaultLockWaitSeconds = 10;
    int LockWaitMs() const;
    // SQL Server: the time limits of the login (parameter LoginTimeout) and
    // of each query (QueryTimeout), in seconds. A server without a port
    // (Server=host, no Port) is reached on port 1433.
    static constexpr int DefaultLoginTimeoutSeconds = 15;
    static constexpr int DefaultQueryTimeoutSeconds = 60;

    bool LoginPrompt = false;
    // Asked on Open when LoginPrompt is set, and for a SQL Server connection
    // that asks for Windows sign-in (OSAuthent) without a user name: it then
    // goes on with the user name and password given instead. Without a
    // handler, Open goes on with the parameters as they are (and refuses
    // Windows sign-in with a message).
    static void SetLoginHandler(TDbLoginHandler handler);
    // Why a SQL Server connection set up for Windows sign-in asks for a login.
    static QString WindowsSignInReason(const QString &server);

    // A SQLite database file that does not exist is refused ("The database
    // file ... does not exist.") unless this is set: only the program's own
    // generators create databases.
    bool CreateSQLiteFile = false;

    void Open();  // EDbError on failure
    void Close();
    bool Connected() const;

    // Tables and views of the own scope, as the database names them (quotes
    // and brackets removed). Cached until Close or RefreshMetadata.
    QStringList Tables();
    // The tables alone, without the views: the ones that hold rows of their
    // own. Cached like Tables.
    QStringList BaseTables();
    bool HasTable(const QString &name);  // without regard to case
    std::vector<TDbColumnInfo> Columns(const QString &table);
    void RefreshMetadata();
    // The database's own spelling of a table or column; EDbError
    // "Unknown table \"x\"." / "Unknown column \"x\" in table \"y\"." otherwise.
    QString RequireTable(const QString &name);
    QString RequireColumn(const QString &table, const QString &column);

    // The statement text with its escapes expanded for this engine.
    QString Expand(const QString &sqlWithEscapes) const;
    // Runs a statement without result; answers the number of rows affected.
    int ExecSQL(const QString &sqlWithEscapes);
    // Same, with named parameters.
    int ExecSQL(const QString &sqlWithEscapes, const std::vector<std::pair<QString, QVariant>> &params);
    // The id the engine gave the last inserted row on this connection.
    qint64 LastInsertId();

    // A transaction takes the write lock when it begins (SQLite: BEGIN
    // IMMEDIATE), so a second writer waits or fails before it has written
    // anything, never in the middle.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }
    // A write that failed on the disk left the database beside its journal
    // after the rollback: the engine restores it when it is next opened.
    bool RestorePending() const { return m_restorePending; }

    // Refuses writes on a read-only engine (MS Access through MDBTools) with
    // EDbError "The database ... can only be read on this system.".
    void CheckWritable() const;

    // The connection goes to its ODBC driver directly, not through QtSql
    // (the MDBTools driver of MS Access, which Qt's ODBC plugin cannot drive).
    bool Direct() const;
    // For the layer's own classes: a statement text run on a direct
    // connection (opened when needed), its values fetched by their types.
    TDbOdbcDirect &DirectLink();

    // For the layer's own classes: the open QtSql connection (opened when
    // needed), and the failures raised as EDbError with secrets masked.
    QSqlDatabase Database();
    [[noreturn]] void Raise(const QSqlError &error) const;
    [[noreturn]] void Raise(const QString &message) const;
    // For the layer's own classes: runs one step of a statement that may meet
    // another program's lock (`attempt` prepares or runs it and raises its
    // failure by Raise). Behind a lock it waits no longer than LockWaitMs in
    // all, and the "in use" failure says how long it waited. Within a
    // transaction the bound is for the whole write: the waits of all its
    // statements (and of the engine's own lock attempts) count together. A statement
    // runs once per row: the first try is made in place, and only a refusal
    // goes on to the waits.
    template <typename Attempt>
    void RunWaitingForLock(Attempt &&attempt)
    {
        const qint64 startedMs = LockClockMs();
        try {
            attempt();
        } catch (const EDbError &failure) {
            if (failure.Kind() != TDbFailure::InUse)
                throw;
            RetryWhileLocked(startedMs, attempt);
        }
    }

private:
    friend class TDbCommand;
    // Commands hold a prepared statement of the connection: it is dropped
    // when the connection closes, before the Qt connection goes.
    void Attach(TDbCommand *command);
    void Detach(TDbCommand *command);
    QString OdbcConnectionString(bool masked) const;
    QString MaskSecrets(const QString &text) const;
    QString DatabaseFile() const;
    QString InUseMessage(qint64 waitedMs) const;
    bool PollsForLock() const;
    void RunTransactionStatement(const QString &statement);
    // Milliseconds of a cheap monotonic clock, good to a few milliseconds.
    static qint64 LockClockMs();
    // Tries `attempt` again while the lock is refused and time is left of
    // the wait that began at `startedMs`.
    void RetryWhileLocked(qint64 startedMs, const std::function<void()> &attempt);
    void RestoreAfterFailedWrite();

    // The time waited for locks, shared with the native engine's busy
    // handler: one bound for a whole transaction.
    struct TLockWait;
    std::unique_ptr<TLockWait> m_lockWait;
    void InstallBusyHandler();
    static int BusyWait(void *data, int count);

    TDbParams m_params;
    QString m_qtName;
    bool m_inTransaction = false;
    bool m_restorePending = false;
    std::optional<QStringList> m_tables;
    std::optional<QStringList> m_baseTables;
    std::vector<std::pair<QString, std::vector<TDbColumnInfo>>> m_columns;
    std::vector<TDbCommand *> m_commands;
    std::unique_ptr<TDbOdbcDirect> m_direct;
    // The Access driver reads a connection string without its quoting: a
    // file whose path holds ";" or a brace is reached through a link of a
    // plain name in a folder of the connection's own.
    void LinkAccessFile();
    // A driver the driver manager cannot load raises, in the program's
    // words, which driver is missing and what to install; other failures
    // return.
    void RaiseMissingDriver(const QString &driverWords) const;
    std::unique_ptr<QTemporaryDir> m_accessLinkDir;
    QString m_accessLink;
    // The address and port where a SQL Server answered the probe of Open.
    QString m_serverEndpoint;
    int m_serverPort = 0;
};

// One transaction that rolls back unless committed (a failure anywhere in
// between leaves the database as it was).
class TDbTransaction {
public:
    explicit TDbTransaction(TDbConnection &conn);
    ~TDbTransaction();
    void Commit();

private:
    TDbConnection &m_conn;
    bool m_done = false;
};

// One value of a fetched row.
class TDbField {
public:
    TDbField() = default;
    TDbField(QString name, TDbFieldType type, QVariant value)
        : m_name(std::move(name)), m_type(type), m_value(std::move(value))
    {
    }
    const QString &Name() const { return m_name; }
    TDbFieldType Type() const { return m_type; }
    bool IsNull() const { return m_value.isNull() || !m_value.isValid(); }
    const QVariant &Value() const { return m_value; }
    // Conversions; NULL gives empty text, 0, false. A text that is not a
    // number raises EConvertError. Numbers as text use the invariant format.
    QString AsString() const;
    double AsFloat() const;
    qint64 AsInteger() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;  // NULL gives 0

private:
    QString m_name;
    TDbFieldType m_type = TDbFieldType::Unknown;
    QVariant m_value;
};

// A select statement whose rows are fetched all at once, walked like a
// dataset (First, Next, Eof).
class TDbQuery {
public:
    explicit TDbQuery(TDbConnection &conn);
    ~TDbQuery();

    void SetSQL(const QString &sqlWithEscapes);  // replaces the text; closes
    void AddSQL(const QString &line);            // appends a line
    void ClearSQL();
    // The statement text, or the one statement of the select.
    QString SQL() const { return m_select ? m_select->Statement() : m_sql; }
    // A select in place of a statement text: run as one statement, or in
    // parts where the engine runs single-table selects only. Its parameters
    // are set with SetParam like a text's.
    void SetSelect(TDbSelect select);
    void SetParam(const QString &name, const QVariant &value);

    void Open();  // runs the statement and fetches every row; EDbError on failure
    // Runs the statement for one pass over its rows, first to last: only the
    // current row is kept, and Next fetches the next one from the engine, so
    // a result of any size needs the memory of one row. RecordCount, MoveTo,
    // Locate and a First after Next raise EDbError. (A select the engine runs
    // in parts is fetched whole, as by Open.)
    void OpenForward();
    void Close();
    bool Active() const { return m_active; }

    int RecordCount() const;
    bool IsEmpty() const { return m_stream ? m_streamEmpty : m_rowCount == 0; }
    bool Eof() const { return m_stream ? m_streamEnd : m_row >= m_rowCount; }
    void First();
    void Next();
    int RecNo() const { return m_row; }
    void MoveTo(int row);

    int FieldCount() const { return int(m_fieldNames.size()); }
    const QString &FieldName(int index) const { return m_fieldNames[index]; }
    int FieldIndex(const QString &name) const;  // without regard to case; -1
    bool HasField(const QString &name) const { return FieldIndex(name) >= 0; }
    // The field of the current row; EDbError "Field 'x' not found" for an
    // unknown name, and when there is no current row.
    TDbField Field(const QString &name) const;
    TDbField Field(int index) const;
    // Whether the driver handed over only the start of the current row's
    // value of the column (a text as long as the most it gives).
    bool FieldCut(int index) const;
    // The first row (from the start) whose column equals the value; text
    // compares without regard to case. Moves there; false leaves the row.
    bool Locate(const QString &column, const QVariant &value);

private:
    void OpenAs(bool forward);
    void Run(const QString &sqlWithEscapes, bool forward);
    void OpenInParts(const TDbSelect &select);
    QVariant ParamValue(const QString &name) const;
    void FetchStreamRow();
    // The values of a row fetched as quote() texts, as the engine holds them.
    void UnquoteRow(QVariant *values, std::size_t count) const;
    void RequireWholeResult(const char *operation) const;
    bool CutAt(int row, int column) const;

    TDbConnection &m_conn;
    QString m_sql;
    std::optional<TDbSelect> m_select;
    std::vector<std::pair<QString, QVariant>> m_params;
    bool m_active = false;
    QStringList m_fieldNames;
    std::vector<TDbFieldType> m_fieldTypes;
    // Every value of every row, row after row (one allocation for all
    // rows); while streaming, the values of the current row; for a select
    // run in parts, the table's rows as they were fetched.
    std::vector<QVariant> m_values;
    bool m_quotedValues = false;  // the values come as quote() texts
    std::vector<char> m_cut;      // empty, or a mark for each value of the result
    int m_rowCount = 0;
    // A select run in parts keeps the rows of its parts as fetched, and each
    // row and column of the result names where its value is: copied into a
    // result of their own, the values of a long borehole would take as long
    // again as reading them.
    struct TParts {
        std::vector<std::pair<int, int>> Rows;      // (table row, lookup row)
        std::vector<std::pair<bool, int>> Columns;  // (of the lookup table, index)
        std::size_t TableWidth = 0;
        std::size_t LookupWidth = 0;
        std::vector<QVariant> LookupValues;
    };
    std::unique_ptr<TParts> m_parts;
    // As many rows as the statement can give, where the engine tells it
    // (0: unknown).
    qint64 m_rowsAtMost = 0;
    const QVariant &ValueAt(int row, int column) const
    {
        if (m_parts) {
            const auto [tableRow, lookupRow] = m_parts->Rows[std::size_t(row)];
            const auto [ofLookup, index] = m_parts->Columns[std::size_t(column)];
            return ofLookup ? m_parts->LookupValues[std::size_t(lookupRow) * m_parts->LookupWidth + std::size_t(index)]
                            : m_values[std::size_t(tableRow) * m_parts->TableWidth + std::size_t(index)];
        }
        const std::size_t stored = m_stream ? 0 : std::size_t(row);
        return m_values[stored * m_fieldTypes.size() + std::size_t(column)];
    }
    int m_row = 0;
    // The engine's result while streaming.
    std::unique_ptr<QSqlQuery> m_stream;
    bool m_streamEnd = false;
    bool m_streamEmpty = false;
};

// A statement without result, prepared once and executed once per row: bind
// the values, execute.
class TDbCommand {
public:
    explicit TDbCommand(TDbConnection &conn);
    ~TDbCommand();

    void SetSQL(const QString &sqlWithEscapes);  // unprepares
    void AddSQL(const QString &line);
    void ClearSQL();
    const QString &SQL() const { return m_sql; }
    // The type a parameter is bound with (so that a NULL has its type).
    void SetParamType(const QString &name, TDbFieldType type);
    // Binds a value; an invalid QVariant binds NULL of the parameter's type.
    void Bind(const QString &name, QVariant value);
    void BindNull(const QString &name);
    // The value bound to a parameter (invalid when none is).
    QVariant Value(const QString &name) const;
    // "Name" and the bound value as text, in the order of the statement.
    std::vector<std::pair<QString, QString>> BoundValues() const;
    void Prepare();  // done by the first Execute when not yet
    int Execute();   // rows affected; EDbError on failure

private:
    friend class TDbConnection;
    void Unprepare();
    void ConnectionGone();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    TDbConnection &m_conn;
    QString m_sql;
};

// Inserts one row or updates the row of a key: columns are checked against
// the table's columns, quoted by the engine, and their values bound.
class TDbRowEditor {
public:
    TDbRowEditor(TDbConnection &conn, const QString &table, const QString &keyColumn);
    void BeginInsert();
    void BeginEdit(const QVariant &keyValue);
    bool HasColumn(const QString &column) const;
    TDbColumnInfo Column(const QString &column) const;            // EDbError when unknown
    void SetValue(const QString &column, const QVariant &value);  // EDbError when unknown
    void SetNull(const QString &column);
    // Executes the INSERT or UPDATE; answers the row's key (the new id after
    // an insert, through the engine's last-id query).
    qint64 Post();
    void Cancel();

private:
    TDbConnection &m_conn;
    QString m_table;
    QString m_keyColumn;
    std::vector<TDbColumnInfo> m_columns;
    bool m_inserting = false;
    QVariant m_key;
    std::vector<std::pair<QString, QVariant>> m_values;
};

// A typed NULL for binding.
QVariant DbNull(TDbFieldType type);
