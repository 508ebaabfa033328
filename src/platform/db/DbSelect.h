#pragma once
// A select of the rows of one table, written once for every engine: some of
// its columns or all, equality conditions on its columns (values bound to
// named parameters), an inner join with one lookup table on a key column of
// both, and an order.
//
// Where the engine runs joins and orders it becomes one statement. The
// MDBTools driver of MS Access parses only single-table selects with simple
// conditions: there each table is read with a statement of its own and the
// join and the order are made in the program, with the rows and the order
// that the one statement gives on SQLite (NULL first, numbers by value and
// before texts, texts by their characters' codes).

#include <QString>
#include <QStringList>

#include <vector>

class TDbSelect {
public:
    // A column of the result's order: of the table, or of the joined table.
    struct TOrder {
        QString Column;
        bool Joined = false;
    };
    // "Column = :Param".
    struct TCondition {
        QString Column;
        QString Param;
    };

    // Every column of the table, or the columns named.
    explicit TDbSelect(QString table, QStringList columns = {});

    // The rows of the table that have a row of lookupTable with the same
    // key; the lookup table's columns named join the result after the
    // table's own.
    TDbSelect &Join(QString lookupTable, QString key, QStringList lookupColumns);
    TDbSelect &Where(QString column, QString param);
    TDbSelect &OrderBy(QString column);
    TDbSelect &OrderByJoined(QString column);

    const QString &Table() const { return m_table; }
    const QStringList &Columns() const { return m_columns; }
    bool Joined() const { return !m_joinTable.isEmpty(); }
    const QString &JoinTable() const { return m_joinTable; }
    const QString &JoinKey() const { return m_joinKey; }
    const QStringList &JoinColumns() const { return m_joinColumns; }
    const std::vector<TCondition> &Conditions() const { return m_conditions; }
    const std::vector<TOrder> &Order() const { return m_order; }

    // The one statement, with identifier escapes and named parameters.
    QString Statement() const;
    // The same rows with each value as SQLite's quote() gives it (NULL, a
    // number, a quoted text or X'..' bytes), the table's columns named
    // (tableColumns, for a select of all of them): a driver that converts
    // values to their column's declared type cannot change them on the way.
    QString QuotedValuesStatement(const QStringList &tableColumns) const;
    // The statements of the parts: the table's rows under the conditions,
    // without order; the lookup table's key, joined columns and order columns.
    QString TableStatement() const;
    QString LookupStatement() const;
    // The table's statement with conditions of the caller's own (escaped
    // texts such as "{id BhId} = 12"), fetching also the columns of the
    // named conditions for a filter made in the program.
    QString TableStatementWith(const QStringList &conditions) const;

private:
    // " FROM ..." with the join, the conditions and the order.
    QString FromClause() const;

    QString m_table;
    QStringList m_columns;
    QString m_joinTable;
    QString m_joinKey;
    QStringList m_joinColumns;
    std::vector<TCondition> m_conditions;
    std::vector<TOrder> m_order;
};
