#include "platform/db/DbSelect.h"

#include "platform/MemoryPages.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbOdbcDirect.h"

#include <algorithm>
#include <unordered_map>

namespace {

QString Id(const QString &name)
{
    return TDbProfile::IdEscape(name);
}

QString Qualified(const QString &table, const QString &column)
{
    return Id(table) + u'.' + Id(column);
}

void AddOnce(QStringList &list, const QString &name)
{
    if (!list.contains(name, Qt::CaseInsensitive))
        list << name;
}

QString WhereClause(const std::vector<TDbSelect::TCondition> &conditions, const QString &qualifier)
{
    QStringList parts;
    for (const TDbSelect::TCondition &condition : conditions)
        parts << (qualifier.isEmpty() ? Id(condition.Column) : Qualified(qualifier, condition.Column)) +
                     QStringLiteral(" = :") + condition.Param;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

}  // namespace

TDbSelect::TDbSelect(QString table, QStringList columns) : m_table(std::move(table)), m_columns(std::move(columns))
{
}

TDbSelect &TDbSelect::Join(QString lookupTable, QString key, QStringList lookupColumns)
{
    m_joinTable = std::move(lookupTable);
    m_joinKey = std::move(key);
    m_joinColumns = std::move(lookupColumns);
    return *this;
}

TDbSelect &TDbSelect::Where(QString column, QString param)
{
    m_conditions.push_back({std::move(column), std::move(param)});
    return *this;
}

TDbSelect &TDbSelect::OrderBy(QString column)
{
    m_order.push_back({std::move(column), false});
    return *this;
}

TDbSelect &TDbSelect::OrderByJoined(QString column)
{
    m_order.push_back({std::move(column), true});
    return *this;
}

QString TDbSelect::Statement() const
{
    QStringList list;
    if (m_columns.isEmpty())
        list << Id(m_table) + QStringLiteral(".*");
    for (const QString &column : m_columns)
        list << Qualified(m_table, column);
    for (const QString &column : m_joinColumns)
        list << Qualified(m_joinTable, column);
    return QStringLiteral("SELECT ") + list.join(QStringLiteral(", ")) + FromClause();
}

QString TDbSelect::FromClause() const
{
    QString sql = QStringLiteral(" FROM ") + Id(m_table);
    if (Joined())
        sql += QStringLiteral(" INNER JOIN %1 ON %2 = %3")
                   .arg(Id(m_joinTable), Qualified(m_table, m_joinKey), Qualified(m_joinTable, m_joinKey));
    sql += WhereClause(m_conditions, m_table);
    QStringList order;
    for (const TOrder &item : m_order)
        order << Qualified(item.Joined ? m_joinTable : m_table, item.Column);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

QString TDbSelect::QuotedValuesStatement(const QStringList &tableColumns) const
{
    QStringList list;
    const auto quoted = [&list](const QString &table, const QString &column) {
        list << QStringLiteral("quote(%1) AS %2").arg(Qualified(table, column), Id(column));
    };
    for (const QString &column : m_columns.isEmpty() ? tableColumns : m_columns)
        quoted(m_table, column);
    for (const QString &column : m_joinColumns)
        quoted(m_joinTable, column);
    return QStringLiteral("SELECT ") + list.join(QStringLiteral(", ")) + FromClause();
}

QString TDbSelect::TableStatement() const
{
    QStringList conditions;
    for (const TCondition &condition : m_conditions)
        conditions << Id(condition.Column) + QStringLiteral(" = :") + condition.Param;
    return TableStatementWith(conditions);
}

QString TDbSelect::TableStatementWith(const QStringList &conditions) const
{
    QString list = QStringLiteral("*");
    if (!m_columns.isEmpty()) {
        QStringList fetched = m_columns;
        if (Joined())
            AddOnce(fetched, m_joinKey);
        for (const TOrder &item : m_order)
            if (!item.Joined)
                AddOnce(fetched, item.Column);
        for (const TCondition &condition : m_conditions)
            AddOnce(fetched, condition.Column);
        QStringList ids;
        for (const QString &column : fetched)
            ids << Id(column);
        list = ids.join(QStringLiteral(", "));
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(list, Id(m_table));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

QString TDbSelect::LookupStatement() const
{
    QStringList fetched{m_joinKey};
    for (const QString &column : m_joinColumns)
        AddOnce(fetched, column);
    for (const TOrder &item : m_order)
        if (item.Joined)
            AddOnce(fetched, item.Column);
    QStringList ids;
    for (const QString &column : fetched)
        ids << Id(column);
    return QStringLiteral("SELECT %1 FROM %2").arg(ids.join(QStringLiteral(", ")), Id(m_joinTable));
}

// ---------------------------------------------------------------------------
// The select in parts, for engines that run single-table selects only.

namespace {

bool IsNullValue(const QVariant &value)
{
    return value.isNull() || !value.isValid();
}

bool IsNumericType(TDbFieldType type)
{
    return type == TDbFieldType::Integer || type == TDbFieldType::Float || type == TDbFieldType::Boolean ||
           type == TDbFieldType::DateTime;
}

bool IsNumericValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// The number a value stands for in comparisons: values of numeric columns
// (drivers may hand them over as text) and numeric values; not texts.
bool NumberOf(const QVariant &value, TDbFieldType type, double &number)
{
    // The values of a long table are mostly numbers as they are: read
    // without the field that any other value is read through.
    if (type != TDbFieldType::DateTime) {
        if (value.typeId() == QMetaType::Double) {
            number = *static_cast<const double *>(value.constData());
            return true;
        }
        if (value.typeId() == QMetaType::LongLong) {
            number = double(*static_cast<const qlonglong *>(value.constData()));
            return true;
        }
    }
    if (!IsNumericValue(value) && !IsNumericType(type))
        return false;
    try {
        const TDbField field(QString(), type, value);
        number = type == TDbFieldType::DateTime ? field.AsDateTime() : field.AsFloat();
        return true;
    } catch (const Exception &) {
        return false;
    }
}

// SQLite's order of values of any kind: NULL, then numbers by value, then
// texts by the codes of their characters.
int CompareValues(const QVariant &a, TDbFieldType typeA, const QVariant &b, TDbFieldType typeB)
{
    const bool nullA = IsNullValue(a);
    const bool nullB = IsNullValue(b);
    if (nullA || nullB)
        return nullA == nullB ? 0 : (nullA ? -1 : 1);
    double numberA = 0;
    double numberB = 0;
    const bool numericA = NumberOf(a, typeA, numberA);
    const bool numericB = NumberOf(b, typeB, numberB);
    if (numericA && numericB)
        return numberA < numberB ? -1 : (numberA > numberB ? 1 : 0);
    if (numericA != numericB)
        return numericA ? -1 : 1;
    return QString::compare(TDbField(QString(), typeA, a).AsString(), TDbField(QString(), typeB, b).AsString(),
                            Qt::CaseSensitive);
}

// The join key of a value: equal keys for equal numbers however the driver
// hands them over; NULL joins nothing.
QString KeyOf(const QVariant &value, TDbFieldType type)
{
    double number = 0;
    if (NumberOf(value, type, number))
        return QString::number(number, 'g', 17);
    return TDbField(QString(), type, value).AsString();
}

int RequireField(const TDbQuery &query, const QString &table, const QString &column)
{
    const int index = query.FieldIndex(column);
    if (index < 0)
        throw EDbError(QStringLiteral("Unknown column \"%1\" in table \"%2\".").arg(column, table));
    return index;
}

bool IsIntegerValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return !IsNullValue(value);
    default:
        return false;
    }
}

}  // namespace

void TDbQuery::OpenInParts(const TDbSelect &select)
{
    // The driver's parser takes no parameters: an integer goes into the
    // statement as the number the program writes; any other value is
    // compared in the program, so no text from outside enters a statement.
    QStringList literal;
    std::vector<std::pair<QString, QVariant>> filters;
    for (const TDbSelect::TCondition &condition : select.Conditions()) {
        const QVariant value = ParamValue(condition.Param);
        if (IsIntegerValue(value))
            literal << Id(condition.Column) + QStringLiteral(" = %1").arg(value.toLongLong());
        else
            filters.emplace_back(condition.Column, value);
    }
    TDbQuery rows(m_conn);
    rows.SetSQL(select.TableStatementWith(literal));
    if (m_conn.Direct())
        rows.m_rowsAtMost = m_conn.DirectLink().RowCount(m_conn.Profile().QuoteIdentifier(select.Table()));
    rows.Open();
    std::vector<std::pair<int, QVariant>> filterColumns;
    for (const auto &[column, value] : filters)
        filterColumns.emplace_back(RequireField(rows, select.Table(), column), value);
    // "column = value" as SQLite answers it: NULL equals nothing.
    const auto passes = [&](int row) {
        for (const auto &[index, value] : filterColumns) {
            const QVariant &cell = rows.ValueAt(row, index);
            if (IsNullValue(cell) || IsNullValue(value) ||
                CompareValues(cell, rows.m_fieldTypes[std::size_t(index)], value, TDbFieldType::Unknown) != 0)
                return false;
        }
        return true;
    };

    // Each row of the table with each row of the lookup table of its key, in
    // the order of the lookup table's rows.
    TDbQuery lookup(m_conn);
    std::vector<std::pair<int, int>> joined;
    if (select.Joined()) {
        lookup.SetSQL(select.LookupStatement());
        lookup.Open();
        std::unordered_multimap<QString, int> byKey;
        for (int row = 0; row < lookup.RecordCount(); ++row) {
            const QVariant &key = lookup.ValueAt(row, 0);
            if (!IsNullValue(key))
                byKey.emplace(KeyOf(key, lookup.m_fieldTypes[0]), row);
        }
        const int keyColumn = RequireField(rows, select.Table(), select.JoinKey());
        std::vector<int> matches;
        // The rows of a borehole mostly come in runs of one type: a key is made
        // and looked up once for each run, not once for each row.
        QVariant runKey;
        joined.reserve(std::size_t(rows.RecordCount()));
        AdviseLargePages(joined.data(), joined.capacity() * sizeof(joined[0]));
        for (int row = 0; row < rows.RecordCount(); ++row) {
            const QVariant &key = rows.ValueAt(row, keyColumn);
            if (IsNullValue(key) || !passes(row))
                continue;
            if (key.metaType() != runKey.metaType() || key != runKey) {
                runKey = key;
                matches.clear();
                const auto [first, last] = byKey.equal_range(KeyOf(key, rows.m_fieldTypes[std::size_t(keyColumn)]));
                for (auto it = first; it != last; ++it)
                    matches.push_back(it->second);
                std::sort(matches.begin(), matches.end());
            }
            for (const int match : matches)
                joined.emplace_back(row, match);
        }
    } else {
        joined.reserve(std::size_t(rows.RecordCount()));
        AdviseLargePages(joined.data(), joined.capacity() * sizeof(joined[0]));
        for (int row = 0; row < rows.RecordCount(); ++row)
            if (passes(row))
                joined.emplace_back(row, -1);
    }

    // Each order column's value of each row as its place in SQLite's order
    // (NULL, then numbers by value, then texts by their characters' codes),
    // read once rather than at every comparison of the sort.
    // A key holds a number, or the place of a text among the column's texts:
    // a long table's keys are mostly numbers, and kept small.
    struct TSortKey {
        int Rank = 0;  // 0 NULL, 1 number, 2 text
        int TextIndex = 0;
        double Number = 0;
    };
    struct TOrderColumn {
        bool Joined;
        std::vector<TSortKey> Keys;
        QStringList Texts;
    };
    std::vector<TOrderColumn> order;
    for (const TDbSelect::TOrder &item : select.Order()) {
        const TDbQuery &source = item.Joined ? lookup : rows;
        const QString &table = item.Joined ? select.JoinTable() : select.Table();
        const int index = RequireField(source, table, item.Column);
        const TDbFieldType type = source.m_fieldTypes[std::size_t(index)];
        TOrderColumn column{item.Joined, {}, {}};
        column.Keys.reserve(std::size_t(source.RecordCount()));
        AdviseLargePages(column.Keys.data(), column.Keys.capacity() * sizeof(TSortKey));
        column.Keys.resize(std::size_t(source.RecordCount()));
        for (int row = 0; row < source.RecordCount(); ++row) {
            const QVariant &value = source.ValueAt(row, index);
            TSortKey &key = column.Keys[std::size_t(row)];
            if (IsNullValue(value))
                continue;
            if (NumberOf(value, type, key.Number)) {
                key.Rank = 1;
                continue;
            }
            // A column of numbers (whatever form the driver hands them over
            // in) is ordered by value; a value of it that reads as no number
            // could only be put somewhere by a guess, so it is refused,
            // naming its row.
            if (IsNumericType(type))
                throw EDbError(QStringLiteral("The row with %1 %2 of the table \"%3\" holds \"%4\" in its column of "
                                              "numbers \"%5\": that is no number, so the rows cannot be put in order.")
                                   .arg(source.m_fieldNames[0],
                                        TDbField(QString(), source.m_fieldTypes[0], source.ValueAt(row, 0)).AsString(),
                                        table, value.toString(), source.m_fieldNames[index]));
            key.Rank = 2;
            key.TextIndex = int(column.Texts.size());
            column.Texts << TDbField(QString(), type, value).AsString();
        }
        order.push_back(std::move(column));
    }
    if (!order.empty())
        std::stable_sort(joined.begin(), joined.end(), [&](const auto &a, const auto &b) {
            for (const TOrderColumn &column : order) {
                const TSortKey &keyA = column.Keys[std::size_t(column.Joined ? a.second : a.first)];
                const TSortKey &keyB = column.Keys[std::size_t(column.Joined ? b.second : b.first)];
                if (keyA.Rank != keyB.Rank)
                    return keyA.Rank < keyB.Rank;
                if (keyA.Rank == 1 && keyA.Number != keyB.Number)
                    return keyA.Number < keyB.Number;
                if (keyA.Rank == 2) {
                    const int c =
                        QString::compare(column.Texts[keyA.TextIndex], column.Texts[keyB.TextIndex], Qt::CaseSensitive);
                    if (c != 0)
                        return c < 0;
                }
            }
            return false;
        });

    // The result's columns: the table's (all, or those named), then the
    // lookup table's named ones.
    std::vector<std::pair<bool, int>> columns;  // (from the lookup table, index)
    if (select.Columns().isEmpty())
        for (int i = 0; i < rows.FieldCount(); ++i)
            columns.emplace_back(false, i);
    for (const QString &column : select.Columns())
        columns.emplace_back(false, RequireField(rows, select.Table(), column));
    for (const QString &column : select.JoinColumns())
        columns.emplace_back(true, RequireField(lookup, select.JoinTable(), column));

    for (const auto &[fromLookup, index] : columns) {
        const TDbQuery &source = fromLookup ? lookup : rows;
        m_fieldNames << source.m_fieldNames[index];
        m_fieldTypes.push_back(source.m_fieldTypes[std::size_t(index)]);
    }
    if (!rows.m_cut.empty() || !lookup.m_cut.empty()) {
        m_cut.reserve(joined.size() * columns.size());
        for (const auto &[row, lookupRow] : joined)
            for (const auto &[fromLookup, index] : columns)
                m_cut.push_back(char(fromLookup ? lookup.CutAt(lookupRow, index) : rows.CutAt(row, index)));
    }
    m_rowCount = int(joined.size());
    auto parts = std::make_unique<TParts>();
    parts->Rows = std::move(joined);
    parts->Columns = std::move(columns);
    parts->TableWidth = rows.m_fieldTypes.size();
    parts->LookupWidth = lookup.m_fieldTypes.size();
    parts->LookupValues = std::move(lookup.m_values);
    m_values = std::move(rows.m_values);
    m_parts = std::move(parts);
    m_active = true;
    m_row = 0;
}
