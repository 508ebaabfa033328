#pragma once
// What differs between the database engines the program speaks to: quoting
// of identifiers and constant texts, the first-row select, the column types of
// added columns, the last-id query, and whether the engine may be written.
// Pure text work, so every engine's SQL is tested without a server.

#include <QString>
#include <QStringList>

enum class TDbEngine { SQLite, MSSQL, MSAccess, ODBC };

// How the engine is reached: Qt's SQLite driver or an ODBC driver manager.
enum class TDbAccess { Native, Odbc };

class TDbProfile {
public:
    static const TDbProfile &For(TDbEngine engine);
    // The dialect of an ODBC driver by its name: SQLite for a name holding
    // "sqlite", SQL Server for "tds" or "sql server", MS Access for "mdb" or
    // "access", generic ODBC otherwise.
    static TDbEngine EngineOfOdbcDriver(const QString &driverName);
    // The escape {id Name} for any name, its "}" doubled: how a statement
    // written for every engine names a table or column that is not a constant.
    static QString IdEscape(const QString &name);

    TDbEngine Engine() const { return m_engine; }
    // "Name" with embedded quotes doubled (SQLite, generic ODBC), [Name] with
    // "]" doubled (SQL Server), [Name] (MS Access, which refuses "]" in a
    // name). An empty name, or one holding a control character or a NUL,
    // raises EDbError.
    QString QuoteIdentifier(const QString &name) const;
    // 'Text' with embedded quotes doubled; control characters refused.
    QString QuoteString(const QString &text) const;
    // Expands the escapes {id Name}, {s Text} and {l True} / {l False} (the
    // engine's boolean constant) of a statement text. A "}" inside an
    // escape's text is doubled ("}}"), so no name can end its escape. Any
    // other brace escape, or an unclosed one, raises EDbError.
    QString Expand(const QString &sqlWithEscapes) const;
    // "SELECT * FROM <table> LIMIT 1" or "SELECT TOP 1 * FROM <table>", the
    // table name quoted for the engine (the text needs no further expansion).
    QString SelectFirstRow(const QString &table) const;
    // An expanded statement text with its named parameters (":Name", outside
    // quoted texts and identifiers) turned into positional "?" markers; the
    // names, in the order of the markers, go to `names`.
    QString PositionalParams(const QString &expandedSql, QStringList &names) const;
    // The column type of an added optional column: "FLOAT NULL",
    // "INTEGER NULL ", "TEXT (n) NULL" (MS Access) or "NVARCHAR (n) NULL".
    QString FloatColumnType() const;
    QString IntegerColumnType() const;
    QString TextColumnType(int size) const;
    // The query that answers the id of the last inserted row.
    QString LastIdQuery() const;
    // Constants of the engine for true and false in statement texts.
    QString BooleanLiteral(bool value) const;
    bool ReadOnly() const { return m_engine == TDbEngine::MSAccess; }
    // The engine's SQL parser takes single-table selects with simple
    // conditions only (MS Access through MDBTools): no joins, no order.
    bool SingleTableSelects() const { return m_engine == TDbEngine::MSAccess; }
    // The engine is SQLite (natively or through its ODBC driver): its column
    // types are read from the declared types, and date-times are stored as text.
    bool SQLiteDialect() const { return m_engine == TDbEngine::SQLite; }
    // Identifiers are quoted in brackets rather than double quotes.
    bool BracketQuotes() const { return m_engine == TDbEngine::MSSQL || m_engine == TDbEngine::MSAccess; }

private:
    explicit TDbProfile(TDbEngine engine) : m_engine(engine) {}
    TDbEngine m_engine;
};
