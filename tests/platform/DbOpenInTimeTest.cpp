/*
 * Opens one SQLite file that can be created and one in a folder that does not exist, both through
 * OpenInTime, and checks the state of the connection afterwards. The connection is found again by
 * its registered name, so each round has to end by dropping its handles and removing that name.
 */
#include "platform/db/DbOpenInTime.h"

#include <gtest/gtest.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

namespace {

// A connection that answers in time comes back to the caller's thread,
// open and usable there, or closed with the driver's error.
TEST(DbOpenInTime, ConnectionAnsweredInTimeIsTheCallersAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char *name;
        QString file;
        bool opens;
    } cases[] = {{"opens", dir.filePath(QStringLiteral("site.sqlite")), true},
                 {"fails", dir.filePath(QStringLiteral("no such folder/site.sqlite")), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("OpenInTime-%1").arg(QLatin1String(c.name));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(c.file);
            // True means the driver answered within the limit, not that the file opened: the
            // "fails" case returns true as well.
            ASSERT_TRUE(OpenInTime(db, 10000));
        }
        // Passing false fetches the connection without opening it, so isOpen shows what OpenInTime
        // left behind.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        ASSERT_TRUE(db.isValid());
        EXPECT_EQ(db.driver()->thread(), QThread::currentThread());
        EXPECT_EQ(db.isOpen(), c.opens);
        if (c.opens) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT 1")) && query.next())
                << query.lastError().text().toStdString();
        } else {
            EXPECT_TRUE(db.lastError().isValid());
        }
        // The handle must be let go first, since Qt warns when a connection is removed while still
        // in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
}

}  // namespace
