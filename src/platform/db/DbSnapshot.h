#pragma once
// A consistent copy of a SQLite database taken through SQLite itself: every
// committed row is in it, those still in another program's write-ahead log
// included, which a copy of the main file alone would miss.

#include <QString>

// True when the file starts with SQLite's header.
bool IsSQLiteFile(const QString &file);

// Copies the database `source` into the new file `target` with SQLite's
// online backup (waiting up to lockWaitMs for another program's write lock),
// then opens the copy and checks its integrity. Raises EDbError, naming the
// database, when the copy cannot be taken or is not sound; the target is
// then removed.
void SnapshotSQLiteDatabase(const QString &source, const QString &target, int lockWaitMs);

// "ok", or the problems PRAGMA integrity_check finds, one per line; raises
// EDbError when the file cannot be opened as a database. The file is opened
// for writing (a copy of the program's own, not a user's database).
QString SQLiteIntegrity(const QString &file);
