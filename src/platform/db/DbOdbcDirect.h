#pragma once
// A read-only link to an ODBC driver through the driver manager's own
// functions, for the MDBTools driver of MS Access: Qt's ODBC plugin sets the
// cursor type of every statement through a call this driver lacks, so not
// one statement of it runs there. The link connects, lists the tables and
// their columns, and runs a statement text (no parameters: the driver's
// parser takes none) fetching every row, each value as the type the driver
// names for its column.

#include "platform/db/DbConnection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class TDbOdbcDirect {
public:
    TDbOdbcDirect();
    ~TDbOdbcDirect();
    TDbOdbcDirect(const TDbOdbcDirect &) = delete;
    TDbOdbcDirect &operator=(const TDbOdbcDirect &) = delete;

    // EDbError with the driver's message when the connection fails; the
    // message names the connection by `masked` (its text without secrets).
    void Connect(const QString &connectionString, const QString &masked);
    void Disconnect();
    bool Connected() const;

    // The user's tables (not the driver's catalog, not saved queries).
    QStringList Tables();
    std::vector<TDbColumnInfo> Columns(const QString &table);

    // The most of one value the MDBTools driver hands over, in bytes: a
    // longer text comes as its first this many bytes, with nothing to say
    // that there was more.
    static constexpr int TextLimitBytes = 16383;

    struct TResult {
        QStringList Names;
        std::vector<TDbFieldType> Types;
        std::vector<QVariant> Values;  // row after row
        // Empty, or one for each value: set where a text is as long as the
        // driver hands over, so probably cut short.
        std::vector<char> Cut;
        int Rows = 0;
    };
    // `rowsAtMost`, when not 0, is as many rows as the statement can give
    // (the rows of its table), for the room made for them.
    TResult Select(const QString &sql, qint64 rowsAtMost = 0);
    // The rows of a table (its name quoted for the driver) as the file's
    // own count of them, which the driver answers without reading a row;
    // 0 when it cannot tell.
    qint64 RowCount(const QString &quotedTable);

private:
    struct Handles;
    // A new statement handle of the connection (its owner frees it);
    // EDbError when there is no connection.
    void *NewStatement();
    std::unique_ptr<Handles> m_handles;
};
