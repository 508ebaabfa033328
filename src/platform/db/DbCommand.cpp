#include "platform/db/DbConnection.h"

#include "platform/db/DbValues.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

// Statements that change the schema: the connection's table and column
// lists are read again after them.
bool ChangesSchema(const QString &sql)
{
    const QString start = sql.trimmed().left(6).toUpper();
    return start.startsWith(u"ALTER") || start.startsWith(u"CREATE") || start.startsWith(u"DROP");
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
    for (std::size_t position = 0; position < impl.ParamOfPosition.size(); ++position) {
        const Impl::Param &param = impl.Params[impl.ParamOfPosition[position]];
        if (!param.Bound)
            throw EDbError(QStringLiteral("Parameter '%1' has no value.").arg(param.Name));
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
