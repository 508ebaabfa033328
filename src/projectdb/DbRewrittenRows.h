#pragma once
// The rows of a borehole that a write rewrites. Users add columns of their
// own to the program's tables; a write that deleted the borehole's rows and
// inserted new ones emptied them. Instead, the old rows are taken in before
// the first new row: a new row of the same key (its type, where the table
// holds tracks, and its depth or top; of those rows the one most like it)
// takes an old row over and is written into it in place, so every column
// the program does not write keeps its value, whatever the engine and
// whatever the value's stored type. The old
// rows no new row takes over are deleted when the write finishes, and the
// run says how many of them held values in the user's columns.
//
// One set of rows per transfer, like the tables the writers have cleared:
// Reset at the start of every transfer, Finish before its commit.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TDbCommand;
class TDbConnection;

// An old row as a statement names it: its id, or, in a table without one,
// its own values; the values are bound as "RowKey0", "RowKey1", ...
struct TOldRow {
    QString Condition;
    QVariantList Values;
};

// Binds the values that name the old row in a statement.
void BindOldRow(TDbCommand &command, const TOldRow &row);

class TRewrittenRows {
public:
    // Forgets every row taken in.
    void Reset();

    // Takes in the borehole's rows of a table, only those of one type when
    // typeColumn is given; rows already taken in are not taken again. A table
    // without an id column (and, in SQLite, without a row id) names its rows
    // by their own values: rows that hold the same values as another of the
    // borehole's cannot be told apart and are deleted at once (the run says
    // so when they held the user's values). False when the table has no
    // column to name its rows by: the caller then deletes them at once.
    bool Take(TDbConnection &conn, const QString &table, int bhId, const QString &typeColumn = {}, int typeId = 0);

    // Whether rows of the table were taken in (then a new row may take one
    // over).
    bool Holds(int bhId, const QString &table) const;
    // The column whose value keys the table's rows ("Depth" or "Depth1").
    QString KeyColumn(int bhId, const QString &table) const;

    // The old row a new row takes over: one not taken over yet, of the same
    // type (typeColumn empty: any) and the same key; of those the one whose
    // values in the new row's columns (`writtenColumns`, their values by
    // `writtenValue` of their place) are most alike, so lists that share a
    // table each take their own rows back.
    // None when there is no such row.
    std::optional<TOldRow> Claim(int bhId, const QString &table, const QString &typeColumn, qint64 typeId,
                                 const QVariant &key, const QStringList &writtenColumns,
                                 const std::function<QVariant(qsizetype)> &writtenValue);

    // The ids of the free old rows of a type with a key (a table whose rows
    // have an id column of their own).
    std::vector<qint64> FreeIdsAt(int bhId, const QString &table, const QString &typeColumn, qint64 typeId,
                                  const QVariant &key) const;
    // Takes over the old row of an id (a table whose rows have an id column
    // of their own), when it is free and of the type; none otherwise.
    std::optional<TOldRow> ClaimId(int bhId, const QString &table, const QString &typeColumn, qint64 typeId, qint64 id);
    // The id of an old row claimed, in a table whose rows have an id column.
    std::optional<qint64> ClaimedId(int bhId, const QString &table, const TOldRow &row) const;

    // Deletes the old rows no new row took over, and logs for each table how
    // many of them held values in columns outside `programColumns` (and the
    // id, BhId and type columns). Raises naming the table when the database
    // refuses a delete or a row named by its values is no longer found.
    void Finish(TDbConnection &conn, const QString &bhName, const QStringList &programColumns);

private:
    struct TTable;
    std::map<std::pair<int, QString>, std::unique_ptr<TTable>> m_tables;
    std::vector<std::pair<std::pair<int, QString>, QString>> m_scopes;  // what has been taken in

    TTable *Find(int bhId, const QString &table) const;
};

// The rows of the running transfer.
TRewrittenRows &RewrittenRows();
