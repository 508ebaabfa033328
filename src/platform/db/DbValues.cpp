/*
 * Maps column types to TDbFieldType, from a declared type name or from QtSql's value type with an
 * ODBC code, and turns values into what an engine can bind. A type that no rule matches gives
 * Unknown. BindableValue lets BindsAsIs pick the values that pass unchanged; it rewrites untyped
 * NULLs and, on SQLite, dates and date-times.
 */
#include "platform/db/DbValues.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// ODBC SQL type codes that QtSql's value types do not tell apart.
constexpr int kSqlBit = -7;
constexpr int kSqlLongVarChar = -1;
constexpr int kSqlWLongVarChar = -10;
constexpr int kSqlBinary = -2;
constexpr int kSqlVarBinary = -3;
constexpr int kSqlLongVarBinary = -4;

int DeclaredSize(const QString &declaredType)
{
    // Takes the first bracketed length: "CHAR(40)" gives 40 and "CHAR(10,2)" gives 10. No match,
    // or a number too large for int, gives 0.
    static const QRegularExpression size(QStringLiteral(R"(\(\s*(\d+)\s*(?:,\s*\d+\s*)?\))"));
    const QRegularExpressionMatch match = size.match(declaredType);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

TDbFieldType DeclaredFieldType(const QString &declaredType, int &size)
{
    size = 0;
    // The tests below are in upper case and the first match wins: "Point" holds INT and so is an
    // Integer. Size is set only in the two text branches, so "NUMERIC(10,2)" is a Float with size
    // 0.
    const QString type = declaredType.trimmed().toUpper();
    if (type.isEmpty())
        return TDbFieldType::Unknown;
    if (type.startsWith(u"BOOL") || type.startsWith(u"BIT") || type.startsWith(u"YESNO") || type.startsWith(u"LOGICAL"))
        return TDbFieldType::Boolean;
    // SQLite's own rule: a type name holding INT has integer affinity.
    if (type.contains(u"INT"))
        return TDbFieldType::Integer;
    if (type.contains(u"CHAR")) {
        size = DeclaredSize(type);
        return TDbFieldType::String;
    }
    if (type.contains(u"TEXT") || type.contains(u"MEMO") || type.contains(u"CLOB")) {
        // A text with a length ("TEXT (40)") is a short text.
        size = DeclaredSize(type);
        return size > 0 ? TDbFieldType::String : TDbFieldType::Memo;
    }
    if (type.contains(u"BLOB") || type.contains(u"BINARY") || type.startsWith(u"IMAGE"))
        return TDbFieldType::Blob;
    if (type.startsWith(u"FLOAT") || type.startsWith(u"REAL") || type.startsWith(u"DOUB") ||
        type.startsWith(u"NUMERIC") || type.startsWith(u"DECIMAL") || type.startsWith(u"MONEY") ||
        type.startsWith(u"CURRENCY"))
        return TDbFieldType::Float;
    if (type.startsWith(u"DATE") || type.startsWith(u"TIME"))
        return TDbFieldType::DateTime;
    return TDbFieldType::Unknown;
}

TDbFieldType QtFieldType(QMetaType type, int sqlTypeCode, bool odbc)
{
    // The ODBC code is asked first because it tells more than the value type: a QString field with
    // code -1 is a Memo, but without ODBC a String. Codes not listed here fall through to the
    // value type.
    if (odbc) {
        switch (sqlTypeCode) {
        case kSqlBit:
            return TDbFieldType::Boolean;
        case kSqlLongVarChar:
        case kSqlWLongVarChar:
            return TDbFieldType::Memo;
        case kSqlBinary:
        case kSqlVarBinary:
        case kSqlLongVarBinary:
            return TDbFieldType::Blob;
        default:
            break;
        }
    }
    switch (type.id()) {
    case QMetaType::Bool:
        return TDbFieldType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TDbFieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TDbFieldType::Float;
    case QMetaType::QString:
        return TDbFieldType::String;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return TDbFieldType::DateTime;
    case QMetaType::QByteArray:
        return TDbFieldType::Blob;
    default:
        return TDbFieldType::Unknown;
    }
}

QString SQLiteDateTimeText(const QDateTime &value)
{
    // Milliseconds are written only when not zero: 09:05:07.000 gives "09:05:07" and 40 ms more
    // gives "09:05:07.040". No zone or offset is added to the text.
    const QTime time = value.time();
    return value.date().toString(QStringLiteral("yyyy-MM-dd")) +
           time.toString(time.msec() != 0 ? QStringLiteral(" hh:mm:ss.zzz") : QStringLiteral(" hh:mm:ss"));
}

QVariant BindableValue(const QVariant &value, const TDbProfile &profile)
{
    if (BindsAsIs(value, profile))
        return value;
    // Past the test above, the value is either invalid or, on SQLite, a QDate or QDateTime. An
    // invalid one has no type of its own, so it becomes a null variant of type QString on every
    // engine.
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        if (value.isNull())
            return QVariant(QMetaType::fromType<QString>());
        return SQLiteDateTimeText(value.toDateTime());
    case QMetaType::QDate:
        if (value.isNull())
            return QVariant(QMetaType::fromType<QString>());
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value;
    }
}
