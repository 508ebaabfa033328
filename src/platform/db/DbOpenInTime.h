#pragma once
// Opening a database connection within a time given to the millisecond,
// whatever time limit its driver keeps (a SQL Server's ODBC driver counts
// its login limit in whole seconds only).

#include <QSqlDatabase>

// Opens `db` on a thread of its own and waits for it `waitMs` at most. True
// when the driver answered in time: the connection is then the caller's
// again, open or with its error. False when the time ran out first: the
// connection is left to that thread, which closes and removes it when the
// driver gives up, so its name must not be used again (the driver should be
// given a limit of its own, so that it does give up).
bool OpenInTime(QSqlDatabase db, int waitMs);
