/*
 * Keeps the old rows of a borehole, table by table, so that a rewrite can update them in place.
 * Take reads the rows into a TTable and indexes them by depth key and by id; Claim or ClaimId then
 * hands out a free row as an SQL condition with bound values and marks it claimed. Finish deletes
 * what is still unclaimed, logs the user values lost with it and resets the state. Take therefore
 * has to run before the claims on a table, and Finish after the last of them. All of it shares one
 * TRewrittenRows object, reached through RewrittenRows.
 */
#include "projectdb/DbRewrittenRows.h"

#include "platform/Compat.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbReaders.h"
#include "shell/ErrorUnit.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

const QString kBhIdColumn = QStringLiteral("BhId");
// SQLite's own name of a row, for a table without an id column of its own.
const QString kSQLiteRowId = QStringLiteral("_rowid_");

// Goes by the ending alone, in any letter case. Take uses it to pick the columns OfType can
// compare, and UserValues to leave those columns out of the user's own.
bool IsTypeColumn(const QString &column)
{
    return column.endsWith(QLatin1String("TypeId"), Qt::CaseInsensitive);
}

// A key as a number: NULL and the empty text are "no depth", a number or a
// number written as text is its value; anything else keys nothing.
enum class TKeyKind { Null, Number, None };
// Sets `number` to a usable key only when it returns Number. The text " 2.50 " gives 2.5, a text
// of blanks gives Null, and "abc" or an infinite value gives None.
TKeyKind KeyOf(const QVariant &value, double &number)
{
    if (!value.isValid() || value.isNull())
        return TKeyKind::Null;
    switch (value.metaType().id()) {
    // Has to come before the default case: QVariant converts bytes that spell a number, so a blob
    // holding "12" would otherwise key as 12.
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
    // The margin is relative above 1 and fixed below it: 2.5e-7 for a key of 250, 1e-9 for a key
    // of 0.3 or 0. Without the floor a key of 0 would have no margin at all.
    return 1e-9 * std::max(1.0, std::fabs(key));
}

bool IsReal(const QVariant &value)
{
    const int type = value.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

// Whether an old cell holds what a new row writes: both nothing, numbers
// alike to the key tolerance, or the same text.
bool SameCell(const QVariant &old, const QVariant &written)
{
    // NULL equals nothing but NULL here. An empty text is a value of its own in this comparison,
    // although KeyOf treats the two alike as keys.
    const bool oldNull = !old.isValid() || old.isNull();
    const bool writtenNull = !written.isValid() || written.isNull();
    if (oldNull || writtenNull)
        return oldNull == writtenNull;
    double a = 0;
    double b = 0;
    // Numbers are compared before texts so that an old "2.50" matches a written 2.5, whose texts
    // differ. If either side is not a number, the texts have to be identical.
    if (KeyOf(old, a) == TKeyKind::Number && KeyOf(written, b) == TKeyKind::Number)
        return std::fabs(a - b) <= KeyTolerance(b);
    return old.toString() == written.toString();
}

// Whether a column can name a row by its values on the engine: SQLite
// compares any value; the other engines no long texts, bytes or times.
bool ComparableColumn(const TDbColumnInfo &column, bool sqlite)
{
    // Take collects the columns accepted here into ValueKey, which both the WHERE condition and
    // the signature of a row without an id are built from. Rows that differ only in a rejected
    // column therefore count as the same row.
    switch (column.Type) {
    case TDbFieldType::Boolean:
    case TDbFieldType::Integer:
    case TDbFieldType::Float:
    case TDbFieldType::String:
        return true;
    default:
        return sqlite;
    }
}

// A row's values in the columns that name it, exactly, to find rows that
// cannot be told apart.
QString ValueSignature(const std::vector<QVariant> &values, const std::vector<int> &columns)
{
    // Each value gets a letter for its kind and a closing bar; NULL, 2.5 and "ab" give
    // "n|r2.5|s2:ab|". The length before a text keeps a text that contains a bar from running into
    // the next value, and 17 digits are enough to tell any two different doubles apart.
    QString signature;
    for (const int column : columns) {
        const QVariant &value = values[std::size_t(column)];
        if (!value.isValid() || value.isNull())
            signature += QStringLiteral("n|");
        else if (IsReal(value))
            signature += QStringLiteral("r%1|").arg(value.toDouble(), 0, 'g', 17);
        else if (value.metaType().id() == QMetaType::QByteArray)
            signature += QStringLiteral("b%1|").arg(QString::fromLatin1(value.toByteArray().toHex()));
        else
            signature += u's' + QString::number(value.toString().size()) + u':' + value.toString() + u'|';
    }
    return signature;
}

QString RowCount(int rows)
{
    return rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows);
}

}  // namespace

// The old rows of one table for one borehole. Rows only grows until Reset: ByKey, NullKeys and
// IndexOfId hold positions in it, so removing or reordering its elements would make them point at
// the wrong rows. A claimed row stays in Rows with its flag set and leaves only the key indexes.
// In a TRow, Types runs parallel to TypeColumns and Values to Columns.
struct TRewrittenRows::TTable {
    struct TRow {
        qint64 Id = 0;
        std::vector<std::optional<qint64>> Types;  // one per type column
        std::vector<QVariant> Values;              // one per column
        bool Claimed = false;
        // Where the row is in ByKey, while it is there.
        std::optional<std::multimap<double, std::size_t>::iterator> KeyAt;
    };

    QString Name;
    QString QuotedName;
    QString IdColumn;  // empty: the rows are named by their values
    QString QuotedId;
    QString KeyColumn;
    QStringList Columns;
    QStringList QuotedColumns;
    QStringList TypeColumns;
    std::vector<int> ValueKey;  // the columns that name a row without an id
    std::vector<TRow> Rows;
    // Ids already read, so that a row met again under a second scope is not added twice.
    // Signatures does the same for rows without an id.
    std::set<qint64> Ids;
    std::set<QString> Signatures;
    // A multimap because several rows may share a depth. Its iterators stay valid while other
    // entries are inserted or erased, which KeyAt relies on.
    std::multimap<double, std::size_t> ByKey;
    // Positions of the rows whose key is NULL or blank. A row whose key is neither a number nor
    // empty is in neither index, so Claim cannot reach it.
    std::vector<std::size_t> NullKeys;
    std::map<qint64, std::size_t> IndexOfId;
    // Rows deleted at once since they could not be told apart.
    std::vector<TRow> Untold;
    QStringList WrittenNames;         // the columns of the last row claimed with,
    std::vector<int> WrittenColumns;  // and their places among Columns

    bool OfType(const TRow &row, const QString &typeColumn, qint64 typeId) const
    {
        if (typeColumn.isEmpty())
            return true;
        // A row whose type is NULL or not a number holds an empty optional, which equals no type
        // id. A type column the table does not have matches no row either.
        for (qsizetype i = 0; i < TypeColumns.size(); ++i)
            if (SameText(TypeColumns[i], typeColumn))
                return row.Types[std::size_t(i)] == typeId;
        return false;
    }

    // The condition that names the row in a statement, and its values.
    TOldRow Named(const TRow &row) const
    {
        TOldRow named;
        // Appends the value first and then names the parameter by its position, so the first is
        // :RowKey0. BindOldRow rebuilds the same names from the positions in Values, so the two
        // have to change together.
        const auto parameter = [&named](const QVariant &value) {
            named.Values << value;
            return QStringLiteral(":RowKey%1").arg(named.Values.size() - 1);
        };
        if (!IdColumn.isEmpty()) {
            named.Condition = QuotedId + QStringLiteral(" = ") + parameter(row.Id);
            return named;
        }
        QStringList terms;
        for (const int column : ValueKey) {
            const QVariant &value = row.Values[std::size_t(column)];
            const QString &quoted = QuotedColumns[column];
            // An SQL comparison with NULL is not true even for NULL, so an empty cell needs IS
            // NULL and takes no parameter.
            if (!value.isValid() || value.isNull()) {
                terms << quoted + QStringLiteral(" IS NULL");
            } else if (IsReal(value)) {
                // A real is matched by a narrow range, since the stored number may differ in its
                // last digits from the one read. For 2.5 the bounds lie 2.5e-9 below and above it,
                // and the term uses two parameters.
                const double number = value.toDouble();
                const double tolerance = KeyTolerance(number);
                const QString low = parameter(number - tolerance);
                terms << QStringLiteral("%1 >= %2 AND %1 <= %3").arg(quoted, low, parameter(number + tolerance));
            } else {
                terms << quoted + QStringLiteral(" = ") + parameter(value);
            }
        }
        named.Condition = terms.join(QStringLiteral(" AND "));
        return named;
    }

    // The table's column of each written column (-1: none), kept for the
    // next row, which a writer writes into the same columns.
    const std::vector<int> &ColumnsOf(const QStringList &written)
    {
        // Comparing the data pointers is enough because QStringList shares its data. WrittenNames
        // keeps a reference to the buffer, so it cannot be freed and reused, and a caller that
        // changes its own list gets a new buffer first. An equal list in another buffer is merely
        // looked up again.
        if (written.constData() == WrittenNames.constData() && written.size() == WrittenNames.size())
            return WrittenColumns;
        WrittenNames = written;
        WrittenColumns.clear();
        for (const QString &name : written) {
            int found = -1;
            for (qsizetype i = 0; i < Columns.size() && found < 0; ++i)
                if (SameText(Columns[i], name))
                    found = int(i);
            WrittenColumns.push_back(found);
        }
        return WrittenColumns;
    }

    // Deletes the row (with a row named by its values, every row of them);
    // the number of rows deleted.
    int Delete(TDbConnection &conn, const TRow &row) const
    {
        const TOldRow named = Named(row);
        TDbCommand remove(conn);
        remove.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(QuotedName, named.Condition));
        BindOldRow(remove, named);
        return remove.Execute();
    }

    // Sets apart the rows just read that were taken in before (by another
    // type's scope), and deletes at once the rows of the same values as
    // another, which cannot be named one by one, before any new row could
    // share their values.
    void SetApartUntold(TDbConnection &conn, std::vector<TRow> &read)
    {
        // Counts the whole read before any row is judged, because the first of several equal rows
        // can be recognised only once the later ones are known. Of rows with signatures A, B, B,
        // the first is kept, a single DELETE removes both B rows, and both go into Untold for the
        // report in Finish.
        std::map<QString, int> count;
        std::vector<QString> signatures;
        for (const TRow &row : read) {
            signatures.push_back(ValueSignature(row.Values, ValueKey));
            ++count[signatures.back()];
        }
        std::vector<TRow> kept;
        std::set<QString> deleted;
        for (std::size_t i = 0; i < read.size(); ++i) {
            const QString &signature = signatures[i];
            // An earlier scope has taken this row in already; it is dropped here without being
            // deleted or reported.
            if (Signatures.count(signature) > 0)
                continue;
            if (count[signature] == 1) {
                Signatures.insert(signature);
                kept.push_back(std::move(read[i]));
                continue;
            }
            // The condition made from one row matches all its equals, so the statement is sent for
            // the first of them only. It has to run before the move below, which empties the row's
            // values.
            if (deleted.insert(signature).second)
                Delete(conn, read[i]);
            Untold.push_back(std::move(read[i]));
        }
        read = std::move(kept);
    }

    // The columns of the row outside the program's that hold a value.
    QStringList UserValues(const TRow &row, const QStringList &programColumns) const
    {
        QStringList columns;
        for (qsizetype i = 0; i < Columns.size(); ++i) {
            const QString &column = Columns[i];
            const QVariant &value = row.Values[std::size_t(i)];
            // The id, BhId and type columns are filled in any row, so counting them would report a
            // loss of user values for each deleted row.
            if (value.isValid() && !value.isNull() && !SameText(column, IdColumn) && !SameText(column, kBhIdColumn) &&
                !IsTypeColumn(column) && !programColumns.contains(column, Qt::CaseInsensitive))
                columns << column;
        }
        return columns;
    }
};

void TRewrittenRows::Reset()
{
    // Both go together: a scope that outlived its table would make Take believe the rows had been
    // read and skip the query.
    m_tables.clear();
    m_scopes.clear();
}

TRewrittenRows::TTable *TRewrittenRows::Find(int bhId, const QString &table) const
{
    // Table names are keyed in lower case, so the caller's spelling may differ in case. The map
    // owns each TTable through a pointer, so the address returned holds until Reset even when
    // further tables are added.
    const auto found = m_tables.find({bhId, table.toLower()});
    return found == m_tables.end() ? nullptr : found->second.get();
}

bool TRewrittenRows::Holds(int bhId, const QString &table) const
{
    return Find(bhId, table) != nullptr;
}

QString TRewrittenRows::KeyColumn(int bhId, const QString &table) const
{
    const TTable *rows = Find(bhId, table);
    return rows ? rows->KeyColumn : QString();
}

namespace {

// Whether a SQLite table has row ids (a table made WITHOUT ROWID has none).
bool HasRowIds(TDbConnection &conn, const QString &table)
{
    // The condition 0 = 1 returns no rows; the statement is there only to see whether the engine
    // accepts the column name. Any EDbError counts as "no row ids".
    try {
        TDbQuery probe(conn);
        probe.SetSQL(
            QStringLiteral("SELECT %1 FROM %2 WHERE 0 = 1").arg(kSQLiteRowId, conn.Profile().QuoteIdentifier(table)));
        probe.OpenForward();
        return true;
    } catch (const EDbError &) {
        return false;
    }
}

}  // namespace

bool TRewrittenRows::Take(TDbConnection &conn, const QString &tableName, int bhId, const QString &typeColumn,
                          int typeId)
{
    const QString table = conn.RequireTable(tableName);
    // A scope is the text "typeid=3" for type 3 of a column TypeId, or empty for the whole table.
    const QString scope = typeColumn.isEmpty() ? QString() : typeColumn.toLower() + u'=' + QString::number(typeId);
    const std::pair<int, QString> key{bhId, table.toLower()};
    const auto taken = [&](const QString &s) {
        return std::find(m_scopes.begin(), m_scopes.end(), std::make_pair(key, s)) != m_scopes.end();
    };
    // A whole-table read covers each later read of a single type. The reverse does not hold: after
    // one type, the whole table is still queried, and Ids or Signatures then drop the rows known
    // from before.
    if (taken(QString()) || taken(scope))
        return Find(bhId, table) != nullptr;

    const TDbProfile &profile = conn.Profile();
    TTable *rows = Find(bhId, table);
    if (!rows) {
        auto made = std::make_unique<TTable>();
        made->Name = table;
        made->QuotedName = profile.QuoteIdentifier(table);
        const bool sqlite = profile.SQLiteDialect();
        const std::vector<TDbColumnInfo> columns = conn.Columns(table);
        // The place is pushed to ValueKey before the name is appended, so the current size of
        // Columns is this column's index.
        for (const TDbColumnInfo &column : columns) {
            if (ComparableColumn(column, sqlite))
                made->ValueKey.push_back(int(made->Columns.size()));
            made->Columns << column.Name;
            made->QuotedColumns << profile.QuoteIdentifier(column.Name);
            if (IsTypeColumn(column.Name))
                made->TypeColumns << column.Name;
            if (SameText(column.Name, table + QStringLiteral("Id")))
                made->IdColumn = column.Name;
        }
        // The row id serves only where no column is named after the table plus "Id". ClaimId,
        // FreeIdsAt and ClaimedId turn such tables down, since a row id is not a column the
        // program writes.
        if (made->IdColumn.isEmpty() && sqlite && HasRowIds(conn, table))
            made->IdColumn = kSQLiteRowId;
        // With neither an id nor a comparable column, no condition could name a row. The return
        // comes before the table and the scope are recorded, so Holds stays false for it.
        if (!made->IdColumn.isEmpty())
            made->QuotedId = made->IdColumn == kSQLiteRowId ? kSQLiteRowId : profile.QuoteIdentifier(made->IdColumn);
        else if (made->ValueKey.empty())
            return false;
        // "Depth" wins over "Depth1" when a table has both. With neither, KeyColumn stays empty
        // and Claim gives no row, but ClaimId still works by id.
        for (const char *candidate : {"Depth", "Depth1"})
            if (made->KeyColumn.isEmpty())
                for (const QString &column : std::as_const(made->Columns))
                    if (SameText(column, QLatin1String(candidate)))
                        made->KeyColumn = column;
        rows = made.get();
        m_tables.emplace(key, std::move(made));
    }
    m_scopes.emplace_back(key, scope);

    const bool byId = !rows->IdColumn.isEmpty();
    // The id is selected in front of the star, so it is field 0 whether it is a real column or the
    // row id, which a star does not include.
    QString sql = QStringLiteral("SELECT %1* FROM %2 WHERE %3 = :BhId")
                      .arg(byId ? rows->QuotedId + QStringLiteral(", ") : QString(), rows->QuotedName,
                           profile.QuoteIdentifier(kBhIdColumn));
    if (!typeColumn.isEmpty())
        sql += QStringLiteral(" AND %1 = :TypeId").arg(profile.QuoteIdentifier(conn.RequireColumn(table, typeColumn)));
    // Rows whose type id names no type are not read, so no new row comes
    // for them: they are left as they are, not taken in and deleted.
    QString typeTable;
    QString typeKey;
    // This filter applies to whole-table reads, and only where the engine's profile allows a
    // nested select and both the type table and the type column exist.
    if (typeColumn.isEmpty() && !profile.SingleTableSelects() && TypeTableOf(table, typeTable, typeKey) &&
        conn.HasTable(typeTable) && rows->Columns.contains(typeKey, Qt::CaseInsensitive))
        sql += QStringLiteral(" AND %1 IN (SELECT %1 FROM %2)")
                   .arg(profile.QuoteIdentifier(conn.RequireColumn(table, typeKey)),
                        profile.QuoteIdentifier(conn.RequireTable(typeTable)));
    TDbQuery query(conn);
    query.SetSQL(sql);
    query.SetParam(QStringLiteral("BhId"), bhId);
    if (!typeColumn.isEmpty())
        query.SetParam(QStringLiteral("TypeId"), typeId);
    query.OpenForward();
    // The columns of the result after the id, by the table's own list.
    std::vector<int> fieldOf;
    // Maps the table's columns to result fields by name, so Values follows the order of Columns
    // whatever order the result has. A column absent from the result gets -1 and is read as NULL.
    for (const QString &column : std::as_const(rows->Columns)) {
        int index = -1;
        for (int i = byId ? 1 : 0; i < query.FieldCount(); ++i)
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
    std::vector<TTable::TRow> read;
    for (; !query.Eof(); query.Next()) {
        TTable::TRow row;
        if (byId) {
            row.Id = query.Field(0).AsInteger();
            // A failed insert means an earlier scope took this row in; adding it again would let
            // two new rows claim the same old one.
            if (!rows->Ids.insert(row.Id).second)
                continue;
        }
        for (const QString &column : std::as_const(rows->TypeColumns)) {
            const int at = fieldIndex(column);
            const TDbField field = at < 0 ? TDbField() : query.Field(at);
            std::optional<qint64> typeValue;
            double number = 0;
            // Goes through KeyOf so that a type stored as 3, 3.0 or "3" becomes the same id 3.
            if (!field.IsNull() && KeyOf(field.Value(), number) == TKeyKind::Number)
                typeValue = qint64(std::llround(number));
            row.Types.push_back(typeValue);
        }
        for (const int at : fieldOf)
            row.Values.push_back(at < 0 || query.Field(at).IsNull() ? QVariant() : query.Field(at).Value());
        read.push_back(std::move(row));
    }
    // The read is complete and closed before SetApartUntold sends its deletes over the same
    // connection.
    query.Close();
    if (!byId)
        rows->SetApartUntold(conn, read);

    const int keyColumn = rows->KeyColumn.isEmpty() ? -1 : int(rows->Columns.indexOf(rows->KeyColumn));
    for (TTable::TRow &row : read) {
        // The position the row will have once it is pushed below; the indexes are filled with it
        // first. Rows that key nothing are still stored, so that Finish deletes them if they are
        // not claimed by id.
        const std::size_t index = rows->Rows.size();
        double number = 0;
        switch (keyColumn < 0 ? TKeyKind::None : KeyOf(row.Values[std::size_t(keyColumn)], number)) {
        case TKeyKind::Null:
            rows->NullKeys.push_back(index);
            break;
        case TKeyKind::Number:
            row.KeyAt = rows->ByKey.emplace(number, index);
            break;
        case TKeyKind::None:
            break;
        }
        if (byId)
            rows->IndexOfId.emplace(row.Id, index);
        rows->Rows.push_back(std::move(row));
    }
    return true;
}

std::optional<TOldRow> TRewrittenRows::Claim(int bhId, const QString &table, const QString &typeColumn, qint64 typeId,
                                             const QVariant &key, const QStringList &writtenColumns,
                                             const std::function<QVariant(qsizetype)> &writtenValue)
{
    TTable *rows = Find(bhId, table);
    if (!rows || rows->KeyColumn.isEmpty())
        return std::nullopt;
    const auto free = [&](std::size_t index) {
        const TTable::TRow &row = rows->Rows[index];
        return !row.Claimed && rows->OfType(row, typeColumn, typeId);
    };
    // The number of the new row's values the old row holds already.
    const auto likeness = [&](std::size_t index) {
        // Written columns that the table does not have are passed over and count neither for nor
        // against the row.
        const std::vector<int> &columnOf = rows->ColumnsOf(writtenColumns);
        const TTable::TRow &row = rows->Rows[index];
        int same = 0;
        for (qsizetype i = 0; i < writtenColumns.size(); ++i)
            if (const int column = columnOf[std::size_t(i)]; column >= 0)
                same += SameCell(row.Values[std::size_t(column)], writtenValue(i)) ? 1 : 0;
        return same;
    };
    // The first free row, or of several the most alike (its values are
    // compared only then: most keys have one row).
    const auto claimBest = [&](auto begin, auto end, auto indexOf, auto erase) -> std::optional<TOldRow> {
        // The first free row becomes the candidate unscored; it is scored only when a second one
        // turns up. A later row has to be strictly better, so with 4, 6 and 6 matching values the
        // second row wins and ties go to the earlier one.
        auto best = end;
        int bestLikeness = -1;
        for (auto at = begin; at != end; ++at) {
            if (!free(indexOf(at)))
                continue;
            if (best == end) {
                best = at;
                continue;
            }
            if (bestLikeness < 0)
                bestLikeness = likeness(indexOf(best));
            if (const int like = likeness(indexOf(at)); like > bestLikeness) {
                best = at;
                bestLikeness = like;
            }
        }
        if (best == end)
            return std::nullopt;
        // The position is read through the iterator before erase makes that iterator invalid.
        // KeyAt is emptied along with it, so the row keeps no iterator to an entry that is gone.
        TTable::TRow &row = rows->Rows[indexOf(best)];
        row.Claimed = true;
        row.KeyAt.reset();
        erase(best);
        // In a table without an id the condition holds the values as they were read, so it finds
        // the row only until one of those values is changed.
        return rows->Named(row);
    };
    double number = 0;
    switch (KeyOf(key, number)) {
    case TKeyKind::Null:
        return claimBest(
            rows->NullKeys.begin(), rows->NullKeys.end(), [](auto at) { return *at; },
            [rows](auto at) { rows->NullKeys.erase(at); });
    case TKeyKind::Number: {
        const double tolerance = KeyTolerance(number);
        // Both ends are included: a key of 2.5 takes in entries from 2.4999999975 to 2.5000000025,
        // in ascending order.
        return claimBest(
            rows->ByKey.lower_bound(number - tolerance), rows->ByKey.upper_bound(number + tolerance),
            [](auto at) { return at->second; }, [rows](auto at) { rows->ByKey.erase(at); });
    }
    case TKeyKind::None:
        break;
    }
    return std::nullopt;
}

std::optional<TOldRow> TRewrittenRows::ClaimId(int bhId, const QString &table, const QString &typeColumn, qint64 typeId,
                                               qint64 id)
{
    TTable *rows = Find(bhId, table);
    if (!rows || rows->IdColumn.isEmpty() || rows->IdColumn == kSQLiteRowId)
        return std::nullopt;
    const auto found = rows->IndexOfId.find(id);
    if (found == rows->IndexOfId.end())
        return std::nullopt;
    const std::size_t index = found->second;
    TTable::TRow &row = rows->Rows[index];
    if (row.Claimed || !rows->OfType(row, typeColumn, typeId))
        return std::nullopt;
    row.Claimed = true;
    // The row also has to leave the key indexes, or Claim would keep meeting it there. A row
    // without KeyAt is either in NullKeys or in no index at all, in which case the removal finds
    // nothing.
    if (row.KeyAt) {
        rows->ByKey.erase(*row.KeyAt);
        row.KeyAt.reset();
    } else {
        rows->NullKeys.erase(std::remove(rows->NullKeys.begin(), rows->NullKeys.end(), index), rows->NullKeys.end());
    }
    return rows->Named(row);
}

std::vector<qint64> TRewrittenRows::FreeIdsAt(int bhId, const QString &table, const QString &typeColumn, qint64 typeId,
                                              const QVariant &key) const
{
    std::vector<qint64> ids;
    const TTable *rows = Find(bhId, table);
    if (!rows || rows->IdColumn.isEmpty() || rows->IdColumn == kSQLiteRowId)
        return ids;
    // Nothing is claimed here: the same ids come back on the next call until ClaimId takes one of
    // them.
    const auto add = [&](std::size_t index) {
        const TTable::TRow &row = rows->Rows[index];
        if (!row.Claimed && rows->OfType(row, typeColumn, typeId))
            ids.push_back(row.Id);
    };
    double number = 0;
    switch (KeyOf(key, number)) {
    case TKeyKind::Null:
        for (const std::size_t index : rows->NullKeys)
            add(index);
        break;
    case TKeyKind::Number: {
        const double tolerance = KeyTolerance(number);
        for (auto at = rows->ByKey.lower_bound(number - tolerance); at != rows->ByKey.upper_bound(number + tolerance);
             ++at)
            add(at->second);
        break;
    }
    case TKeyKind::None:
        break;
    }
    return ids;
}

std::optional<qint64> TRewrittenRows::ClaimedId(int bhId, const QString &table, const TOldRow &row) const
{
    const TTable *rows = Find(bhId, table);
    if (!rows || rows->IdColumn.isEmpty() || rows->IdColumn == kSQLiteRowId || row.Values.isEmpty())
        return std::nullopt;
    // In a table with an id, Named binds the id as its one value, so the first value is the id.
    return row.Values.front().toLongLong();
}

void TRewrittenRows::Finish(TDbConnection &conn, const QString &bhName, const QStringList &programColumns)
{
    for (const auto &[key, rows] : m_tables) {
        const auto refused = [&](const QString &reason) {
            return Exception(Format(QStringLiteral("Borehole \"%s\" could not be replaced: its rows of the table "
                                                   "\"%s\" could not be deleted (%s). The old borehole was kept."),
                                    {bhName, rows->Name, reason}));
        };
        // Counts rows, not cells: a row with values in three user columns adds 1 here and up to
        // three names to valueColumns.
        int removedWithValues = 0;
        QStringList valueColumns;
        for (const TTable::TRow &row : rows->Rows) {
            if (row.Claimed)
                continue;
            const QStringList userValues = rows->UserValues(row, programColumns);
            removedWithValues += userValues.isEmpty() ? 0 : 1;
            for (const QString &column : userValues)
                if (!valueColumns.contains(column))
                    valueColumns << column;
            // The count is checked only for rows named by their values. There 0 means the row was
            // not found again and 2 or more that others matched as well, and both raise. For a row
            // with an id, 0 passes, as it is gone already.
            int deleted = 0;
            try {
                deleted = rows->Delete(conn, row);
            } catch (const EDbError &failure) {
                // Only a failure reported by the engine itself is turned into the message about
                // the borehole; other kinds go on to the caller unchanged.
                if (failure.Kind() != TDbFailure::Engine)
                    throw;
                throw refused(failure.Message());
            }
            // A row named by its values that is no longer found would stay
            // beside the new rows.
            if (rows->IdColumn.isEmpty() && deleted != 1)
                throw refused(QStringLiteral("a row without an id was not found again by its values"));
        }
        if (removedWithValues > 0)
            ErrorObj().LogError(esWarning, QStringLiteral("User Columns Removed"),
                                Format(QStringLiteral("Borehole \"%s\": %s of the table \"%s\" %s removed, and "
                                                      "with them their values in the columns %s, which this "
                                                      "program does not write."),
                                       {bhName, RowCount(removedWithValues), rows->Name,
                                        removedWithValues == 1 ? QStringLiteral("was") : QStringLiteral("were"),
                                        u'"' + valueColumns.join(QStringLiteral("\", \"")) + u'"'}));
        // These rows were deleted in Take already, so all that is left is to report them, and only
        // if they held values in the user's columns.
        if (!rows->Untold.empty()) {
            QStringList untoldColumns;
            for (const TTable::TRow &row : rows->Untold)
                for (const QString &column : rows->UserValues(row, programColumns))
                    if (!untoldColumns.contains(column))
                        untoldColumns << column;
            if (!untoldColumns.isEmpty())
                ErrorObj().LogError(esWarning, QStringLiteral("User Columns Removed"),
                                    Format(QStringLiteral(
                                               "Borehole \"%s\": %s of the table \"%s\" could not be matched with the "
                                               "rows written: the table has no id column, and they hold the same "
                                               "values as another row. They were written anew, and their values in the "
                                               "columns %s, which this program does not write, were removed."),
                                           {bhName, RowCount(int(rows->Untold.size())), rows->Name,
                                            u'"' + untoldColumns.join(QStringLiteral("\", \"")) + u'"'}));
        }
    }
    // Reached only when all deletes went through. After an exception the rows stay in memory until
    // the Reset at the start of the next transfer.
    Reset();
}

void BindOldRow(TDbCommand &command, const TOldRow &row)
{
    // The names have to match those Named writes into the condition. A statement that uses it
    // therefore cannot have parameters of its own called RowKey0 and so on.
    for (qsizetype i = 0; i < row.Values.size(); ++i)
        command.Bind(QStringLiteral("RowKey%1").arg(i), row.Values[i]);
}

TRewrittenRows &RewrittenRows()
{
    // Created on the first call and kept until the program ends, so rows outlive a transfer unless
    // Finish or Reset clears them.
    static TRewrittenRows rows;
    return rows;
}
