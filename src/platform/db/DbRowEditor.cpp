/*
 * Collects the values of one row and writes them as a single INSERT or UPDATE with bound
 * parameters. BeginInsert or BeginEdit chooses the kind and empties the collected values, SetValue
 * and SetNull add to them, and Post writes them and returns the row's key, or Cancel drops them.
 * Column names are checked against the table's columns, read once on construction.
 */
#include "platform/db/DbConnection.h"

TDbRowEditor::TDbRowEditor(TDbConnection &conn, const QString &table, const QString &keyColumn)
    : m_conn(conn), m_table(conn.RequireTable(table))
{
    m_columns = m_conn.Columns(m_table);
    // The key column is optional: inserts work without one, while BeginEdit refuses, since the
    // UPDATE finds its row by it.
    if (!keyColumn.isEmpty())
        m_keyColumn = m_conn.RequireColumn(m_table, keyColumn);
}

void TDbRowEditor::BeginInsert()
{
    m_values.clear();
    m_inserting = true;
    m_key = QVariant();
}

void TDbRowEditor::BeginEdit(const QVariant &keyValue)
{
    if (m_keyColumn.isEmpty())
        throw EDbError(QStringLiteral("The table \"%1\" is edited without a key column.").arg(m_table));
    m_values.clear();
    m_inserting = false;
    m_key = keyValue;
}

bool TDbRowEditor::HasColumn(const QString &column) const
{
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [&](const TDbColumnInfo &info) { return info.Name.compare(column, Qt::CaseInsensitive) == 0; });
}

TDbColumnInfo TDbRowEditor::Column(const QString &column) const
{
    for (const TDbColumnInfo &info : m_columns)
        if (info.Name.compare(column, Qt::CaseInsensitive) == 0)
            return info;
    throw EDbError(QStringLiteral("Unknown column \"%1\" in table \"%2\".").arg(column, m_table));
}

void TDbRowEditor::SetValue(const QString &column, const QVariant &value)
{
    const TDbColumnInfo info = Column(column);
    // An invalid variant means null and is replaced by a null made for the column's type.
    const QVariant stored = value.isValid() ? value : DbNull(info.Type);
    // Column() gave the table's own spelling, so "depth" and "Depth" meet in one entry, the later
    // value wins, and no column appears twice in the statement.
    for (auto &item : m_values)
        if (item.first == info.Name) {
            item.second = stored;
            return;
        }
    m_values.emplace_back(info.Name, stored);
}

void TDbRowEditor::SetNull(const QString &column)
{
    SetValue(column, QVariant());
}

qint64 TDbRowEditor::Post()
{
    m_conn.CheckWritable();
    const TDbProfile &profile = m_conn.Profile();
    const QString table = profile.QuoteIdentifier(m_table);
    std::vector<std::pair<QString, QVariant>> params;
    QStringList columns;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        // Parameters are numbered instead of named after their columns, so a column name with
        // blanks or signs does no harm. Name and Depth give (:P1, :P2).
        const QString param = QStringLiteral("P%1").arg(i + 1);
        columns << profile.QuoteIdentifier(m_values[i].first);
        params.emplace_back(param, m_values[i].second);
    }

    qint64 key = 0;
    if (m_inserting) {
        QString sql;
        // A row without any value has no column list to write, so it takes the form that fills in
        // the defaults.
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList markers;
            for (const auto &param : params)
                markers << u':' + param.first;
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
        }
        m_conn.ExecSQL(sql, params);
        // A key given with the row is the row's key; otherwise the engine made one.
        const auto given =
            std::find_if(m_values.begin(), m_values.end(), [&](const auto &item) { return item.first == m_keyColumn; });
        // A null key counts as not given. Without a key column no entry matches, and the engine's
        // last id is returned.
        key = given != m_values.end() && !given->second.isNull() ? given->second.toLongLong() : m_conn.LastInsertId();
    } else {
        key = m_key.toLongLong();
        // An edit without values runs no statement and returns the key without looking for the
        // row.
        if (!columns.isEmpty()) {
            QStringList assignments;
            for (int i = 0; i < columns.size(); ++i)
                assignments << columns[i] + QStringLiteral(" = :") + params[std::size_t(i)].first;
            params.emplace_back(QStringLiteral("Key"), m_key);
            const QString sql =
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :Key")
                    .arg(table, assignments.join(QStringLiteral(", ")), profile.QuoteIdentifier(m_keyColumn));
            // No row changed means the key was not found, which is raised so that the edit is not
            // lost silently.
            if (m_conn.ExecSQL(sql, params) == 0)
                throw EDbError(QStringLiteral("The table \"%1\" has no row whose %2 is %3.")
                                   .arg(m_table, m_keyColumn, m_key.toString()));
        }
    }
    // Reached only on success: after an error the values are still there for another Post or a
    // Cancel.
    m_values.clear();
    return key;
}

void TDbRowEditor::Cancel()
{
    m_values.clear();
    m_key = QVariant();
}
