#include "projectdb/DbRewrittenRows.h"

#include "platform/Compat.h"
#include "platform/db/DbConnection.h"
#include "shell/ErrorUnit.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const QString kBhIdColumn = QStringLiteral("BhId");
// SQLite's own name of a row, for a table without an id column of its own.
const QString kSQLiteRowId = QStringLiteral("_rowid_");

bool IsTypeColumn(const QString &column)
{
    return column.endsWith(QLatin1String("TypeId"), Qt::CaseInsensitive);
}

// A key as a number: NULL and the empty text are "no depth", a number or a
// number written as text is its value; anything else keys nothing.
enum class TKeyKind { Null, Number, None };
TKeyKind KeyOf(const QVariant &value, double &number)
{
    if (!value.isValid() || value.isNull())
        return TKeyKind::Null;
    switch (value.metaType().id()) {
    case QMetaType::QByteArray:
        return TKeyKind::None;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return TKeyKind::Null;
        return TryStrToFloat(text, number, TFormatSettings::Invariant()) && std::isfinite(number) ? TKeyKind::Number
                                                                                                  : TKeyKind::None;
    }
    default:
        bool ok = false;
        number = value.toDouble(&ok);
        return ok && std::isfinite(number) ? TKeyKind::Number : TKeyKind::None;
    }
}

// Keys compare with room for the last digits a driver that hands numbers
// over as text may round away.
double KeyTolerance(double key)
{
    return 1e-9 * std::max(1.0, std::fabs(key));
}

}  // namespace

struct TRewrittenRows::TTable {
    struct TRow {
        qint64 Id = 0;
        std::vector<std::optional<qint64>> Types;  // one per type column
        std::vector<bool> HasValue;                // one per column
        bool Claimed = false;
    };

    QString Name;
    QString IdColumn;
    QString KeyColumn;
    QStringList Columns;
    QStringList TypeColumns;
    std::vector<TRow> Rows;
    std::set<qint64> Ids;
    std::multimap<double, std::size_t> ByKey;
    std::vector<std::size_t> NullKeys;

    QString IdExpression(const TDbProfile &profile) const
    {
        return IdColumn == kSQLiteRowId ? kSQLiteRowId : profile.QuoteIdentifier(IdColumn);
    }

    bool OfType(const TRow &row, const QString &typeColumn, qint64 typeId) const
    {
        if (typeColumn.isEmpty())
            return true;
        for (qsizetype i = 0; i < TypeColumns.size(); ++i)
            if (SameText(TypeColumns[i], typeColumn))
                return row.Types[std::size_t(i)] == typeId;
        return false;
    }
};

void TRewrittenRows::Reset()
{
    m_tables.clear();
    m_scopes.clear();
}

TRewrittenRows::TTable *TRewrittenRows::Find(int bhId, const QString &table) const
{
    const auto found = m_tables.find({bhId, table.toLower()});
    return found == m_tables.end() ? nullptr : found->second.get();
}

bool TRewrittenRows::Holds(int bhId, const QString &table) const
{
    return Find(bhId, table) != nullptr;
}

QString TRewrittenRows::IdExpression(int bhId, const QString &table, const TDbProfile &profile) const
{
    const TTable *rows = Find(bhId, table);
    return rows ? rows->IdExpression(profile) : QString();
}

QString TRewrittenRows::KeyColumn(int bhId, const QString &table) const
{
    const TTable *rows = Find(bhId, table);
    return rows ? rows->KeyColumn : QString();
}

bool TRewrittenRows::Take(TDbConnection &conn, const QString &tableName, int bhId, const QString &typeColumn,
                          int typeId)
{
    const QString table = conn.RequireTable(tableName);
    const QString scope = typeColumn.isEmpty() ? QString() : typeColumn.toLower() + u'=' + QString::number(typeId);
    const std::pair<int, QString> key{bhId, table.toLower()};
    const auto taken = [&](const QString &s) {
        return std::find(m_scopes.begin(), m_scopes.end(), std::make_pair(key, s)) != m_scopes.end();
    };
    if (taken(QString()) || taken(scope))
        return Find(bhId, table) != nullptr;

    TTable *rows = Find(bhId, table);
    if (!rows) {
        auto made = std::make_unique<TTable>();
        made->Name = table;
        const std::vector<TDbColumnInfo> columns = conn.Columns(table);
        for (const TDbColumnInfo &column : columns) {
            made->Columns << column.Name;
            if (IsTypeColumn(column.Name))
                made->TypeColumns << column.Name;
            if (SameText(column.Name, table + QStringLiteral("Id")))
                made->IdColumn = column.Name;
        }
        if (made->IdColumn.isEmpty() && conn.Profile().SQLiteDialect())
            made->IdColumn = kSQLiteRowId;
        if (made->IdColumn.isEmpty())
            return false;
        for (const char *candidate : {"Depth", "Depth1"})
            if (made->KeyColumn.isEmpty())
                for (const QString &column : std::as_const(made->Columns))
                    if (SameText(column, QLatin1String(candidate)))
                        made->KeyColumn = column;
        rows = made.get();
        m_tables.emplace(key, std::move(made));
    }
    m_scopes.emplace_back(key, scope);

    const TDbProfile &profile = conn.Profile();
    QString sql =
        QStringLiteral("SELECT %1, * FROM %2 WHERE %3 = :BhId")
            .arg(rows->IdExpression(profile), profile.QuoteIdentifier(table), profile.QuoteIdentifier(kBhIdColumn));
    if (!typeColumn.isEmpty())
        sql += QStringLiteral(" AND %1 = :TypeId").arg(profile.QuoteIdentifier(conn.RequireColumn(table, typeColumn)));
    TDbQuery query(conn);
    query.SetSQL(sql);
    query.SetParam(QStringLiteral("BhId"), bhId);
    if (!typeColumn.isEmpty())
        query.SetParam(QStringLiteral("TypeId"), typeId);
    query.OpenForward();
    // The columns of the result after the id, by the table's own list.
    std::vector<int> fieldOf;
    for (const QString &column : std::as_const(rows->Columns)) {
        int index = -1;
        for (int i = 1; i < query.FieldCount(); ++i)
            if (SameText(query.FieldName(i), column)) {
                index = i;
                break;
            }
        fieldOf.push_back(index);
    }
    const auto fieldIndex = [&](const QString &column) {
        const qsizetype at = rows->Columns.indexOf(column);
        return at < 0 ? -1 : fieldOf[std::size_t(at)];
    };
    const int keyField = rows->KeyColumn.isEmpty() ? -1 : fieldIndex(rows->KeyColumn);
    for (; !query.Eof(); query.Next()) {
        const qint64 id = query.Field(0).AsInteger();
        if (!rows->Ids.insert(id).second)
            continue;
        TTable::TRow row;
        row.Id = id;
        for (const QString &column : std::as_const(rows->TypeColumns)) {
            const int at = fieldIndex(column);
            const TDbField field = at < 0 ? TDbField() : query.Field(at);
            std::optional<qint64> typeValue;
            if (!field.IsNull()) {
                double number = 0;
                if (KeyOf(field.Value(), number) == TKeyKind::Number)
                    typeValue = qint64(std::llround(number));
            }
            row.Types.push_back(typeValue);
        }
        for (const int at : fieldOf)
            row.HasValue.push_back(at >= 0 && !query.Field(at).IsNull());
        const std::size_t index = rows->Rows.size();
        double number = 0;
        switch (keyField < 0 ? TKeyKind::None : KeyOf(query.Field(keyField).Value(), number)) {
        case TKeyKind::Null:
            rows->NullKeys.push_back(index);
            break;
        case TKeyKind::Number:
            rows->ByKey.emplace(number, index);
            break;
        case TKeyKind::None:
            break;
        }
        rows->Rows.push_back(std::move(row));
    }
    return true;
}

std::optional<qint64> TRewrittenRows::Claim(int bhId, const QString &table, const QString &typeColumn, qint64 typeId,
                                            const QVariant &key)
{
    TTable *rows = Find(bhId, table);
    if (!rows || rows->KeyColumn.isEmpty())
        return std::nullopt;
    const auto claim = [&](std::size_t index) {
        TTable::TRow &row = rows->Rows[index];
        if (row.Claimed || !rows->OfType(row, typeColumn, typeId))
            return false;
        row.Claimed = true;
        return true;
    };
    double number = 0;
    switch (KeyOf(key, number)) {
    case TKeyKind::Null:
        for (auto at = rows->NullKeys.begin(); at != rows->NullKeys.end(); ++at)
            if (claim(*at)) {
                const qint64 id = rows->Rows[*at].Id;
                rows->NullKeys.erase(at);
                return id;
            }
        return std::nullopt;
    case TKeyKind::Number: {
        const double tolerance = KeyTolerance(number);
        const auto end = rows->ByKey.upper_bound(number + tolerance);
        for (auto at = rows->ByKey.lower_bound(number - tolerance); at != end; ++at)
            if (claim(at->second)) {
                const qint64 id = rows->Rows[at->second].Id;
                rows->ByKey.erase(at);
                return id;
            }
        return std::nullopt;
    }
    case TKeyKind::None:
        break;
    }
    return std::nullopt;
}

void TRewrittenRows::Finish(TDbConnection &conn, const QString &bhName, const QStringList &programColumns)
{
    const TDbProfile &profile = conn.Profile();
    for (const auto &[key, rows] : m_tables) {
        const auto userColumn = [&](const QString &column) {
            return !SameText(column, rows->IdColumn) && !SameText(column, kBhIdColumn) && !IsTypeColumn(column) &&
                   !programColumns.contains(column, Qt::CaseInsensitive);
        };
        TDbCommand remove(conn);
        remove.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :RowId")
                          .arg(profile.QuoteIdentifier(rows->Name), rows->IdExpression(profile)));
        int removedWithValues = 0;
        QStringList valueColumns;
        for (const TTable::TRow &row : rows->Rows) {
            if (row.Claimed)
                continue;
            bool userValues = false;
            for (qsizetype i = 0; i < rows->Columns.size(); ++i)
                if (row.HasValue[std::size_t(i)] && userColumn(rows->Columns[i])) {
                    userValues = true;
                    if (!valueColumns.contains(rows->Columns[i]))
                        valueColumns << rows->Columns[i];
                }
            removedWithValues += userValues ? 1 : 0;
            remove.Bind(QStringLiteral("RowId"), row.Id);
            try {
                remove.Execute();
            } catch (const EDbError &refused) {
                if (refused.Kind() != TDbFailure::Engine)
                    throw;
                throw Exception(Format(QStringLiteral("Borehole \"%s\" could not be replaced: its rows of the table "
                                                      "\"%s\" could not be deleted (%s). The old borehole was kept."),
                                       {bhName, rows->Name, refused.Message()}));
            }
        }
        if (removedWithValues > 0)
            ErrorObj().LogError(esWarning, QStringLiteral("User Columns Removed"),
                                Format(QStringLiteral("Borehole \"%s\": %s of the table \"%s\" %s removed, and "
                                                      "with them their values in the columns %s, which this "
                                                      "program does not write."),
                                       {bhName,
                                        removedWithValues == 1 ? QStringLiteral("1 row")
                                                               : QStringLiteral("%1 rows").arg(removedWithValues),
                                        rows->Name,
                                        removedWithValues == 1 ? QStringLiteral("was") : QStringLiteral("were"),
                                        u'"' + valueColumns.join(QStringLiteral("\", \"")) + u'"'}));
    }
    Reset();
}

TRewrittenRows &RewrittenRows()
{
    static TRewrittenRows rows;
    return rows;
}
