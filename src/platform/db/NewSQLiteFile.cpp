/*
 * Removes whatever file is at the path before describing the connection, so no earlier contents
 * carry over; a failed removal throws before any connection object is made.
 */
#include "platform/db/NewSQLiteFile.h"

#include "platform/db/DbConnection.h"

#include <QFile>

std::unique_ptr<TDbConnection> NewSQLiteFile(const QString &fileName)
{
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        throw Exception(QStringLiteral("Unable to replace ") + fileName + u'.');
    TDbParams params;
    params.Set(QStringLiteral("DriverId"), QStringLiteral("SQLite"));
    params.Set(QStringLiteral("Database"), fileName);
    auto connection = std::make_unique<TDbConnection>(params);
    connection->CreateSQLiteFile = true;
    return connection;
}
