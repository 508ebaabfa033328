#pragma once
// New SQLite database files, which only the program's own generators make.

#include <QString>

#include <memory>

class TDbConnection;

// A connection to a new, empty SQLite database at fileName. A file already
// there is replaced; Exception "Unable to replace <file>." when it cannot be
// removed.
std::unique_ptr<TDbConnection> NewSQLiteFile(const QString &fileName);
