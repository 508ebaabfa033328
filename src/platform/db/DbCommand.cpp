#include "platform/db/DbConnection.h"

#include "platform/db/DbValues.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Statements that change the schema: the connection's table and column
// lists are read again after them.
bool ChangesSchema(const QString &sql)
{
    const QString start = sql.trimmed().left(6).toUpper();
    return start.startsWith(u"ALTER") || start.startsWith(u"CREATE") || start.startsWith(u"DROP");
}

// The SQLite statement behind a prepared query, when it answers no rows.
// Such a statement is run here natively: Qt's driver looks each bound
// position up by a name it formats anew for every value, which costs a
// write of many rows more than the engine's own work on them.
sqlite3_stmt *NativeWriteStatement(const QSqlQuery &query)
{
    const QSqlResult *result = query.result();
    if (!result)
        return nullptr;
    const QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    sqlite3_stmt *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    return statement && sqlite3_column_count(statement) == 0 ? statement : nullptr;
}

bool IsNullValue(const QVariant &value)
{
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && static_cast<const QString *>(value.constData())->isNull());
}

// Whether a value is of a kind bound here as Qt's driver binds it; any
// other kind leaves the whole row to the driver.
bool BindsNatively(const QVariant &value)
{
    if (IsNullValue(value))
        return true;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

int BindNative(sqlite3_stmt *statement, int position, const QVariant &value)
{
    if (IsNullValue(value))
        return sqlite3_bind_null(statement, position);
    switch (value.typeId()) {
    case QMetaType::Double:
        return sqlite3_bind_double(statement, position, *static_cast<const double *>(value.constData()));
    case QMetaType::Int:
        return sqlite3_bind_int(statement, position, *static_cast<const int *>(value.constData()));
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, position, *static_cast<const qlonglong *>(value.constData()));
    default: {
        const auto *text = static_cast<const QString *>(value.constData());
        return sqlite3_bind_text16(statement, position, text->utf16(), int(text->size() * qsizetype(sizeof(QChar))),
                                   SQLITE_TRANSIENT);
    }
    }
}

// The failure as Qt's driver words it, so that it is told apart (a lock, a
// read-only file) and shown the same whichever way the row went.
QSqlError NativeError(sqlite3_stmt *statement, const QString &step, QSqlError::ErrorType type, int code)
{
    return QSqlError(step, QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(sqlite3_db_handle(statement)))),
                     type, QString::number(code));
}

}  // namespace

struct TDbCommand::Impl {
    struct Param {
        QString Name;
        TDbFieldType Type = TDbFieldType::Unknown;
        QVariant Value;
        bool Bound = false;
    };
    bool Parsed = false;
    QString PositionalSql;
    std::vector<Param> Params;         // each name once, in order of first use
    std::vector<int> ParamOfPosition;  // the parameter of each "?" of the text
    bool SchemaChange = false;
    std::optional<QSqlQuery> Query;       // the prepared statement
    const TDbProfile *Profile = nullptr;  // the engine it was prepared for
    bool ConnectionGone = false;

    // Reads the parameters of the statement text (no connection needed).
    void Parse(const TDbConnection &conn, const QString &sql)
    {
        if (Parsed)
            return;
        QStringList names;
        PositionalSql = conn.Profile().PositionalParams(conn.Expand(sql), names);
        // Values already bound stay bound when the text is read again.
        std::vector<Param> params;
        ParamOfPosition.clear();
        for (const QString &name : names) {
            auto found = std::find_if(params.begin(), params.end(), [&](const Param &param) {
                return param.Name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (found == params.end()) {
                const int old = IndexOf(name);
                params.push_back(old >= 0 ? Params[old] : Param{name, TDbFieldType::Unknown, {}, false});
                found = params.end() - 1;
            }
            ParamOfPosition.push_back(int(found - params.begin()));
        }
        Params = std::move(params);
        SchemaChange = ChangesSchema(PositionalSql);
        Parsed = true;
    }

    // A name as the statement spells it is found without folding case: a
    // row's values are bound by name, row after row, and the plain compare
    // of the characters is the one that runs.
    int IndexOf(const QString &name) const
    {
        const QStringView wanted(name);
        for (std::size_t i = 0; i < Params.size(); ++i) {
            const QStringView candidate(Params[i].Name);
            if (candidate.size() == wanted.size() && std::equal(candidate.begin(), candidate.end(), wanted.begin()))
                return int(i);
        }
        for (std::size_t i = 0; i < Params.size(); ++i)
            if (Params[i].Name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    // Runs the prepared statement, when it answers no rows, on SQLite's own
    // calls; nothing when a value is of a kind left to Qt's driver.
    std::optional<int> ExecuteNatively(TDbConnection &conn, sqlite3_stmt *statement)
    {
        const TDbProfile &profile = *Profile;
        if (sqlite3_bind_parameter_count(statement) != int(ParamOfPosition.size()))
            return std::nullopt;
        for (const int index : ParamOfPosition) {
            const QVariant &value = Params[std::size_t(index)].Value;
            if (!BindsAsIs(value, profile) || !BindsNatively(value))
                return std::nullopt;
        }
        conn.RunWaitingForLock([&] {
            // As the driver does: the statement starts afresh, and is reset at
            // once after its step, so that it holds nothing of the database.
            sqlite3_reset(statement);
            for (std::size_t position = 0; position < ParamOfPosition.size(); ++position) {
                const int bound =
                    BindNative(statement, int(position) + 1, Params[std::size_t(ParamOfPosition[position])].Value);
                if (bound != SQLITE_OK)
                    conn.Raise(NativeError(statement, QStringLiteral("Unable to bind parameters"),
                                           QSqlError::StatementError, bound));
            }
            const int stepped = sqlite3_step(statement);
            if (stepped != SQLITE_DONE && stepped != SQLITE_ROW) {
                const QSqlError error =
                    NativeError(statement, QStringLiteral("Unable to fetch row"), QSqlError::ConnectionError, stepped);
                sqlite3_reset(statement);
                conn.Raise(error);
            }
            sqlite3_reset(statement);
        });
        const int affected = sqlite3_changes(sqlite3_db_handle(statement));
        if (SchemaChange)
            conn.RefreshMetadata();
        return affected;
    }
};

TDbCommand::TDbCommand(TDbConnection &conn) : m_impl(std::make_unique<Impl>()), m_conn(conn)
{
    m_conn.Attach(this);
}

TDbCommand::~TDbCommand()
{
    m_impl->Query.reset();
    if (!m_impl->ConnectionGone)
        m_conn.Detach(this);
}

void TDbCommand::Unprepare()
{
    m_impl->Query.reset();
}

void TDbCommand::ConnectionGone()
{
    m_impl->Query.reset();
    m_impl->ConnectionGone = true;
}

void TDbCommand::SetSQL(const QString &sqlWithEscapes)
{
    m_sql = sqlWithEscapes;
    m_impl->Query.reset();
    m_impl->Parsed = false;
}

void TDbCommand::AddSQL(const QString &line)
{
    SetSQL(m_sql.isEmpty() ? line : m_sql + u'\n' + line);
}

void TDbCommand::ClearSQL()
{
    SetSQL(QString());
}

namespace {

[[noreturn]] void RaiseUnknownParam(const QString &name)
{
    throw EDbError(QStringLiteral("Parameter '%1' not found.").arg(name));
}

// Finds the parameter or raises the layer's error for it.
template <typename ImplT>
auto &ParamNamed(ImplT &impl, const QString &name)
{
    const int index = impl.IndexOf(name);
    if (index < 0)
        RaiseUnknownParam(name);
    return impl.Params[index];
}

}  // namespace

void TDbCommand::SetParamType(const QString &name, TDbFieldType type)
{
    m_impl->Parse(m_conn, m_sql);
    ParamNamed(*m_impl, name).Type = type;
}

void TDbCommand::Bind(const QString &name, QVariant value)
{
    if (!m_impl->Parsed)
        m_impl->Parse(m_conn, m_sql);
    auto &param = ParamNamed(*m_impl, name);
    // Swapped in: the value that was bound goes with the caller's copy.
    if (value.isValid())
        param.Value.swap(value);
    else
        param.Value = DbNull(param.Type);
    param.Bound = true;
}

void TDbCommand::BindNull(const QString &name)
{
    Bind(name, QVariant());
}

QVariant TDbCommand::Value(const QString &name) const
{
    const int index = m_impl->IndexOf(name);
    return index >= 0 && m_impl->Params[std::size_t(index)].Bound ? m_impl->Params[std::size_t(index)].Value
                                                                  : QVariant();
}

std::vector<std::pair<QString, QString>> TDbCommand::BoundValues() const
{
    std::vector<std::pair<QString, QString>> values;
    for (const auto &param : m_impl->Params) {
        QString text;
        if (!param.Bound)
            text = QStringLiteral("(not set)");
        else if (param.Value.isNull())
            text = QStringLiteral("NULL");
        else
            text = TDbField(param.Name, param.Type, param.Value).AsString();
        values.emplace_back(param.Name, text);
    }
    return values;
}

void TDbCommand::Prepare()
{
    // Commands write: a read-only engine refuses them before anything opens.
    m_conn.CheckWritable();
    Impl &impl = *m_impl;
    impl.Profile = &m_conn.Profile();
    impl.Parse(m_conn, m_sql);
    if (!impl.Query) {
        QSqlQuery query(m_conn.Database());
        query.setForwardOnly(true);
        // Preparing reads the schema, which another program's lock may hold.
        m_conn.RunWaitingForLock([&] {
            if (!query.prepare(impl.PositionalSql))
                m_conn.Raise(query.lastError());
        });
        impl.Query.emplace(std::move(query));
    }
}

int TDbCommand::Execute()
{
    Impl &impl = *m_impl;
    // The engine is fixed while the statement stays prepared: a change of the
    // connection's parameters takes effect on its next Open, after a Close
    // that drops every prepared statement.
    if (!impl.Query)
        Prepare();
    const TDbProfile &profile = *impl.Profile;
    QSqlQuery &query = *impl.Query;
    for (const int index : impl.ParamOfPosition)
        if (!impl.Params[std::size_t(index)].Bound)
            throw EDbError(QStringLiteral("Parameter '%1' has no value.").arg(impl.Params[std::size_t(index)].Name));
    if (sqlite3_stmt *statement = NativeWriteStatement(query))
        if (const std::optional<int> affected = impl.ExecuteNatively(m_conn, statement))
            return *affected;
    for (std::size_t position = 0; position < impl.ParamOfPosition.size(); ++position) {
        const Impl::Param &param = impl.Params[impl.ParamOfPosition[position]];
        if (BindsAsIs(param.Value, profile))
            query.bindValue(int(position), param.Value);
        else
            query.bindValue(int(position), BindableValue(param.Value, profile));
    }
    m_conn.RunWaitingForLock([&] {
        if (!query.exec())
            m_conn.Raise(query.lastError());
    });
    const int affected = query.numRowsAffected();
    if (impl.SchemaChange)
        m_conn.RefreshMetadata();
    return affected;
}
