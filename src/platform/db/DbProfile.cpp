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

// A statement text with the pieces outside quoted texts and names rewritten:
// `rewrite` (text, index, result) appends its replacement of what starts at
// the index and answers the index after it, or answers the index itself to
// leave that character as it is.
template <typename Rewrite>
QString RewriteUnquoted(const QString &sql, bool brackets, Rewrite rewrite)
{
    QString result;
    result.reserve(sql.size() + 16);
    int i = 0;
    while (i < sql.size()) {
        const int pastQuoted = SkipQuoted(sql, i, brackets);
        if (pastQuoted != i) {
            result += QStringView(sql).mid(i, pastQuoted - i);
            i = pastQuoted;
            continue;
        }
        const int next = rewrite(sql, i, result);
        if (next == i)
            result += sql.at(i++);
        else
            i = next;
    }
    return result;
}

bool IsParamStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool IsParamChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The value of a boolean escape: True or False in any letter case.
bool BooleanEscapeValue(const QString &text, const QString &body)
{
    if (text.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    throw EDbError(QStringLiteral("Unknown escape {%1} in the statement.").arg(body));
}

}  // namespace

QString TDbProfile::IdEscape(const QString &name)
{
    QString text = name;
    return QStringLiteral("{id ") + text.replace(u'}', QStringLiteral("}}")) + u'}';
}

const TDbProfile &TDbProfile::For(TDbEngine engine)
{
    static const TDbProfile sqlite(TDbEngine::SQLite);
    static const TDbProfile mssql(TDbEngine::MSSQL);
    static const TDbProfile access(TDbEngine::MSAccess);
    static const TDbProfile odbc(TDbEngine::ODBC);
    switch (engine) {
    case TDbEngine::SQLite:
        return sqlite;
    case TDbEngine::MSSQL:
        return mssql;
    case TDbEngine::MSAccess:
        return access;
    case TDbEngine::ODBC:
        break;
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
    return RewriteUnquoted(sqlWithEscapes, BracketQuotes(), [&](const QString &sql, int at, QString &result) {
        if (sql.at(at) != u'{')
            return at;
        // A "}" of the escape's text is doubled: the first single "}" closes it.
        int close = at + 1;
        while (close < sql.size()) {
            if (sql.at(close) == u'}') {
                if (close + 1 < sql.size() && sql.at(close + 1) == u'}') {
                    close += 2;
                    continue;
                }
                break;
            }
            ++close;
        }
        if (close >= sql.size())
            throw EDbError(QStringLiteral("Unclosed escape in the statement: %1").arg(sql.mid(at)));
        const QString body = sql.mid(at + 1, close - at - 1).replace(QStringLiteral("}}"), QStringLiteral("}"));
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
        else if (keyword == u"l")
            result += BooleanLiteral(BooleanEscapeValue(text, body));
        else
            throw EDbError(QStringLiteral("Unknown escape {%1} in the statement.").arg(body));
        return close + 1;
    });
}

QString TDbProfile::PositionalParams(const QString &expandedSql, QStringList &names) const
{
    names.clear();
    return RewriteUnquoted(expandedSql, BracketQuotes(), [&](const QString &sql, int at, QString &result) {
        // ":Name", but not the second colon of a "::" cast.
        if (sql.at(at) != u':' || at + 1 >= sql.size() || !IsParamStart(sql.at(at + 1)) ||
            (at > 0 && sql.at(at - 1) == u':'))
            return at;
        int end = at + 1;
        while (end < sql.size() && IsParamChar(sql.at(end)))
            ++end;
        names << sql.mid(at + 1, end - at - 1);
        result += u'?';
        return end;
    });
}

QString TDbProfile::SelectFirstRow(const QString &table) const
{
    if (m_engine == TDbEngine::SQLite)
        return QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(QuoteIdentifier(table));
    return QStringLiteral("SELECT TOP 1 * FROM %1").arg(QuoteIdentifier(table));
}

QString TDbProfile::FloatColumnType() const
{
    return QStringLiteral("FLOAT NULL");
}

QString TDbProfile::IntegerColumnType() const
{
    return QStringLiteral("INTEGER NULL ");
}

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
