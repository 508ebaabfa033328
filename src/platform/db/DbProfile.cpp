#include "platform/db/DbProfile.h"

#include "platform/db/DbConnection.h"

namespace {

bool HasControlCharacter(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// The index just past a quoted text, quoted identifier or bracketed
// identifier that starts at `at`; `at` itself when none starts there. An
// unclosed one runs to the end of the text.
int SkipQuoted(const QString &sql, int at, bool brackets)
{
    const QChar open = sql.at(at);
    QChar close;
    if (open == u'\'' || open == u'"')
        close = open;
    else if (brackets && open == u'[')
        close = u']';
    else
        return at;
    int i = at + 1;
    while (i < sql.size()) {
        if (sql.at(i) == close) {
            // A doubled closing character stands for itself.
            if (i + 1 < sql.size() && sql.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

bool IsParamStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsParamChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

const TDbProfile &TDbProfile::For(TDbEngine engine)
{
    static const TDbProfile sqlite(TDbEngine::SQLite);
    static const TDbProfile mssql(TDbEngine::MSSQL);
    static const TDbProfile access(TDbEngine::MSAccess);
    static const TDbProfile odbc(TDbEngine::ODBC);
    switch (engine) {
    case TDbEngine::SQLite: return sqlite;
    case TDbEngine::MSSQL: return mssql;
    case TDbEngine::MSAccess: return access;
    case TDbEngine::ODBC: break;
    }
    return odbc;
}

TDbEngine TDbProfile::EngineOfOdbcDriver(const QString &driverName)
{
    const QString name = driverName.toLower();
    if (name.contains(u"sqlite"))
        return TDbEngine::SQLite;
    if (name.contains(u"tds") || name.contains(u"sql server"))
        return TDbEngine::MSSQL;
    if (name.contains(u"mdb") || name.contains(u"access"))
        return TDbEngine::MSAccess;
    return TDbEngine::ODBC;
}

QString TDbProfile::QuoteIdentifier(const QString &name) const
{
    if (name.isEmpty())
        throw EDbError(QStringLiteral("An empty name cannot name a table or column."));
    if (HasControlCharacter(name))
        throw EDbError(QStringLiteral("A table or column name holds a control character."));
    QString quoted = name;
    switch (m_engine) {
    case TDbEngine::MSSQL:
        return u'[' + quoted.replace(u']', QStringLiteral("]]")) + u']';
    case TDbEngine::MSAccess:
        if (name.contains(u']'))
            throw EDbError(QStringLiteral("The name \"%1\" cannot be used with MS Access: it holds \"]\".").arg(name));
        return u'[' + name + u']';
    case TDbEngine::SQLite:
    case TDbEngine::ODBC:
        break;
    }
    return u'"' + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString TDbProfile::QuoteString(const QString &text) const
{
    if (HasControlCharacter(text))
        throw EDbError(QStringLiteral("A constant text of a statement holds a control character."));
    QString quoted = text;
    return u'\'' + quoted.replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString TDbProfile::Expand(const QString &sqlWithEscapes) const
{
    QString result;
    result.reserve(sqlWithEscapes.size() + 16);
    int i = 0;
    while (i < sqlWithEscapes.size()) {
        const int pastQuoted = SkipQuoted(sqlWithEscapes, i, BracketQuotes());
        if (pastQuoted != i) {
            result += QStringView(sqlWithEscapes).mid(i, pastQuoted - i);
            i = pastQuoted;
            continue;
        }
        if (sqlWithEscapes.at(i) != u'{') {
            result += sqlWithEscapes.at(i++);
            continue;
        }
        const int close = sqlWithEscapes.indexOf(u'}', i + 1);
        if (close < 0)
            throw EDbError(QStringLiteral("Unclosed escape in the statement: %1").arg(sqlWithEscapes.mid(i)));
        const QString body = sqlWithEscapes.mid(i + 1, close - i - 1);
        int keywordEnd = 0;
        while (keywordEnd < body.size() && body.at(keywordEnd).isLetter())
            ++keywordEnd;
        const QString keyword = body.left(keywordEnd).toLower();
        if (keywordEnd < body.size() && body.at(keywordEnd) != u' ')
            throw EDbError(QStringLiteral("Unknown escape {%1} in the statement.").arg(body));
        // The one blank between the keyword and its text separates them.
        const QString text = body.mid(keywordEnd + 1);
        if (keyword == u"id")
            result += QuoteIdentifier(text);
        else if (keyword == u"s")
            result += QuoteString(text);
        else
            throw EDbError(QStringLiteral("Unknown escape {%1} in the statement.").arg(body));
        i = close + 1;
    }
    return result;
}

QString TDbProfile::PositionalParams(const QString &expandedSql, QStringList &names) const
{
    names.clear();
    QString result;
    result.reserve(expandedSql.size());
    int i = 0;
    while (i < expandedSql.size()) {
        const int pastQuoted = SkipQuoted(expandedSql, i, BracketQuotes());
        if (pastQuoted != i) {
            result += QStringView(expandedSql).mid(i, pastQuoted - i);
            i = pastQuoted;
            continue;
        }
        const QChar c = expandedSql.at(i);
        if (c == u':' && i + 1 < expandedSql.size() && IsParamStart(expandedSql.at(i + 1))
            && (i == 0 || expandedSql.at(i - 1) != u':')) {
            int end = i + 1;
            while (end < expandedSql.size() && IsParamChar(expandedSql.at(end)))
                ++end;
            names << expandedSql.mid(i + 1, end - i - 1);
            result += u'?';
            i = end;
            continue;
        }
        result += c;
        ++i;
    }
    return result;
}

QString TDbProfile::SelectFirstRow(const QString &table) const
{
    if (m_engine == TDbEngine::SQLite)
        return QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(QuoteIdentifier(table));
    return QStringLiteral("SELECT TOP 1 * FROM %1").arg(QuoteIdentifier(table));
}

QString TDbProfile::FloatColumnType() const { return QStringLiteral("FLOAT NULL"); }

QString TDbProfile::IntegerColumnType() const { return QStringLiteral("INTEGER NULL "); }

QString TDbProfile::TextColumnType(int size) const
{
    if (m_engine == TDbEngine::MSAccess)
        return QStringLiteral("TEXT (%1) NULL").arg(size);
    return QStringLiteral("NVARCHAR (%1) NULL").arg(size);
}

QString TDbProfile::LastIdQuery() const
{
    // SQL Server runs a prepared ODBC statement in a scope of its own, so
    // SCOPE_IDENTITY() in the next statement is NULL; the session's last
    // identity is the id of the row just inserted.
    if (m_engine == TDbEngine::SQLite)
        return QStringLiteral("SELECT last_insert_rowid()");
    return QStringLiteral("SELECT @@IDENTITY");
}

QString TDbProfile::BooleanLiteral(bool value) const
{
    if (m_engine == TDbEngine::MSAccess)
        return value ? QStringLiteral("True") : QStringLiteral("False");
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
