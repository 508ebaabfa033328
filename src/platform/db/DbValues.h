#pragma once
// Values between the program and the engines: column types from declared
// type names and from QtSql's field types, and values made ready for binding
// (SQLite keeps date-times as text, so they are bound as that text).

#include "platform/db/DbConnection.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

// The type of a column declared as `declaredType` in SQLite ("NVARCHAR(40)",
// "FLOAT", "DATETIME"...); `size` gets the characters of a text column with a
// length, 0 otherwise.
TDbFieldType DeclaredFieldType(const QString &declaredType, int &size);
// The type of a QtSql field from its value type and, for ODBC, the driver's
// own SQL type code (long texts are memos, bit columns booleans).
TDbFieldType QtFieldType(QMetaType type, int sqlTypeCode, bool odbc);
// A date-time as SQLite stores it: "yyyy-MM-dd hh:mm:ss", with ".zzz" when
// there are milliseconds.
QString SQLiteDateTimeText(const QDateTime &value);
// The value to bind on an engine: NULL without a type becomes a text NULL,
// and on SQLite dates and date-times become their text.
QVariant BindableValue(const QVariant &value, const TDbProfile &profile);
// Whether BindableValue gives the value as it is (then it need not be
// copied on the way to the engine, which counts in a million inserts).
inline bool BindsAsIs(const QVariant &value, const TDbProfile &profile)
{
    const int type = value.typeId();
    if (type == QMetaType::UnknownType)
        return false;
    return !profile.SQLiteDialect() || (type != QMetaType::QDateTime && type != QMetaType::QDate);
}
