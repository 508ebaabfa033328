/*
 * Copies a SQLite database with the online backup interface and has SQLite check the result.
 * SnapshotSQLiteDatabase opens source and target, copies, closes both, then hands the target to
 * SQLiteIntegrity and accepts only the answer "ok". Failures to open, copy or check end in
 * EDbError, and the snapshot removes its target before passing the error on.
 */
#include "platform/db/DbSnapshot.h"

#include "platform/db/DbConnection.h"

#include <QFile>

#include <sqlite3.h>

#include <memory>

namespace {

struct CloseDatabase {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using TSqliteHandle = std::unique_ptr<sqlite3, CloseDatabase>;

QString ErrorOf(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// An in-use failure gets a message of its own that leaves out `what` and `reason`; either way the
// exception carries the kind derived from the reason's text.
[[noreturn]] void Fail(const QString &file, const QString &what, const QString &reason)
{
    const TDbFailure kind = DbFailureOf(reason);
    if (kind == TDbFailure::InUse)
        throw EDbError(QStringLiteral("The database \"%1\" is in use by another program.").arg(file), kind);
    throw EDbError(QStringLiteral("%1 \"%2\": %3").arg(what, file, reason), kind);
}

TSqliteHandle OpenDatabase(const QString &file, int flags, int lockWaitMs)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags, nullptr);
    // Owned before rc is checked, because a failed open usually leaves a handle too: the error
    // text is read from it, and it still has to be closed.
    TSqliteHandle db(raw);
    if (rc != SQLITE_OK)
        Fail(file, QStringLiteral("Cannot open the database"), ErrorOf(raw));
    sqlite3_busy_timeout(db.get(), lockWaitMs);
    return db;
}

}  // namespace

bool IsSQLiteFile(const QString &file)
{
    QFile in(file);
    // The literal ends in an explicit zero byte, so 16 bytes are compared; a shorter file yields
    // fewer bytes and gives false.
    return in.open(QIODevice::ReadOnly) && in.read(16) == QByteArrayLiteral("SQLite format 3\0");
}

QString SQLiteIntegrity(const QString &file)
{
    // Opened for writing: a copy in write-ahead-log mode needs its shared
    // memory file, which a read-only connection cannot make.
    TSqliteHandle db = OpenDatabase(file, SQLITE_OPEN_READWRITE, 0);
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &raw, nullptr) != SQLITE_OK)
        Fail(file, QStringLiteral("Cannot check the database"), ErrorOf(db.get()));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    QStringList lines;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
    if (rc != SQLITE_DONE)
        Fail(file, QStringLiteral("Cannot check the database"), ErrorOf(db.get()));
    return lines.join(u'\n');
}

void SnapshotSQLiteDatabase(const QString &source, const QString &target, int lockWaitMs)
{
    // Tested ahead of the try block, so that this refusal does not reach the cleanup, which would
    // delete the existing file.
    if (QFile::exists(target))
        throw EDbError(QStringLiteral("The copy \"%1\" exists already.").arg(target));
    const auto removeTarget = [&] { QFile::remove(target); };
    try {
        {
            // The inner block closes both connections before the copy is reopened for the check
            // or, after an error, removed.
            TSqliteHandle from = OpenDatabase(source, SQLITE_OPEN_READONLY, lockWaitMs);
            TSqliteHandle to = OpenDatabase(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, lockWaitMs);
            sqlite3_backup *backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
            if (!backup)
                Fail(source, QStringLiteral("Cannot copy the database"), ErrorOf(to.get()));
            // One step copies every page under one read lock, so the copy is
            // one committed state of the database.
            const int step = sqlite3_backup_step(backup, -1);
            // Called whatever the step returned, since it frees the backup object. A step stopped
            // by a lock is no error to finish, so both codes are tested, the step's first.
            const int finish = sqlite3_backup_finish(backup);
            if (step != SQLITE_DONE || finish != SQLITE_OK)
                Fail(source, QStringLiteral("Cannot copy the database"),
                     QString::fromUtf8(sqlite3_errstr(step != SQLITE_DONE ? step : finish)));
        }
        const QString integrity = SQLiteIntegrity(target);
        if (integrity != QStringLiteral("ok"))
            throw EDbError(QStringLiteral("The copy of the database \"%1\" is not sound: %2").arg(source, integrity));
    } catch (...) {
        removeTarget();
        throw;
    }
}
