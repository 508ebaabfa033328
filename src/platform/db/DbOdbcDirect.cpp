#include "platform/db/DbOdbcDirect.h"

#include "platform/MemoryPages.h"
#include "platform/db/DbValues.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <charconv>

#include <sql.h>
#include <sqlext.h>

namespace {

constexpr SQLLEN kChunk = 4096;

// The driver's message of a failed call on a handle.
QString Diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    QStringList messages;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR text[1024] = {};
        SQLSMALLINT length = 0;
        const SQLRETURN r =
            SQLGetDiagRec(type, handle, record, state, &native, text, SQLSMALLINT(sizeof text), &length);
        if (!SQL_SUCCEEDED(r))
            break;
        messages << QString::fromUtf8(reinterpret_cast<const char *>(text)).trimmed();
    }
    messages.removeAll(QString());
    return messages.isEmpty() ? QStringLiteral("The database driver failed without a message.") : messages.join(u' ');
}

TDbFieldType FieldTypeOfSql(SQLSMALLINT type)
{
    switch (type) {
    case SQL_BIT:
        return TDbFieldType::Boolean;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        return TDbFieldType::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return TDbFieldType::Float;
    case SQL_DATETIME:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return TDbFieldType::DateTime;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return TDbFieldType::Memo;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return TDbFieldType::Blob;
    default:
        return TDbFieldType::String;
    }
}

// An exact number (Currency, Decimal) by the driver's SQL type or by its own
// name of the column's type: the MDBTools driver describes a Decimal column
// as a long text, and only its type name tells the number.
bool IsExactNumber(SQLSMALLINT sqlType, const QString &typeName)
{
    if (sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC)
        return true;
    const QString name = typeName.trimmed().toUpper();
    return name == u"NUMERIC" || name == u"DECIMAL";
}

// Bytes the MDBTools driver describes as a long text: a Binary column (of a
// fixed length or not) is known only by its type name.
bool IsDriverBinary(const QString &typeName)
{
    return typeName.trimmed().compare(u"BINARY", Qt::CaseInsensitive) == 0;
}

// A Replication ID: the driver hands it over as its digits without the
// braces Access shows it in.
bool IsGuid(const QString &typeName)
{
    return typeName.trimmed().compare(u"REPID", Qt::CaseInsensitive) == 0;
}

// The column's type, with the exact numbers and the bytes the driver calls
// texts.
TDbFieldType FieldTypeOf(SQLSMALLINT sqlType, const QString &typeName)
{
    if (IsExactNumber(sqlType, typeName))
        return TDbFieldType::Float;
    return IsDriverBinary(typeName) ? TDbFieldType::Blob : FieldTypeOfSql(sqlType);
}

// A Single as the number its shortest text stands for: widened bit by bit
// to a double it would carry the float's binary noise (112.4 would become
// 112.40000152587891) into every file the value is written to.
double SingleValue(float number)
{
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, number);
    double value = number;
    std::from_chars(text, written.ptr, value);
    return value;
}

// The digits of text[at, at + count) as a number; -1 when any is no digit.
int DigitsAt(QByteArrayView text, qsizetype at, int count)
{
    int number = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char c = text.at(i);
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// "yyyy-MM-dd HH:mm:ss" as the driver writes every date-time, read as the
// date and time of day it names. The value keeps no time zone: a stored date
// is no instant, and reading one through the local zone would look the zone
// up again for every cell (and move a time in a summer-time gap). Invalid for
// any other text.
QDateTime DateTimeOf(QByteArrayView text)
{
    if (text.size() != 19 || text.at(4) != '-' || text.at(7) != '-' || text.at(10) != ' ' || text.at(13) != ':' ||
        text.at(16) != ':')
        return {};
    const QDate date(DigitsAt(text, 0, 4), DigitsAt(text, 5, 2), DigitsAt(text, 8, 2));
    const QTime time(DigitsAt(text, 11, 2), DigitsAt(text, 14, 2), DigitsAt(text, 17, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, QTimeZone::utc());
}

// A number written in the C locale's digits, the whole text but the blanks
// around it; false for any other text.
template <typename Number>
bool ParseNumber(QByteArrayView text, Number &number)
{
    text = text.trimmed();
    const char *end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, number);
    return read.ec == std::errc() && read.ptr == end && !text.isEmpty();
}

// A value as the driver hands it over in text, as the column's type. Numbers
// and dates are read from the bytes themselves: made a text first, every one
// of them would cost a text of its own.
QVariant ValueOf(QByteArrayView text, TDbFieldType type)
{
    switch (type) {
    case TDbFieldType::Integer: {
        qlonglong number = 0;
        if (ParseNumber(text, number))
            return number;
        break;
    }
    case TDbFieldType::Float: {
        double number = 0;
        if (ParseNumber(text, number))
            return number;
        break;
    }
    case TDbFieldType::Boolean: {
        const QByteArrayView word = text.trimmed();
        if (word == "1" || word.compare("true", Qt::CaseInsensitive) == 0)
            return true;
        if (word == "0" || word.compare("false", Qt::CaseInsensitive) == 0)
            return false;
        break;
    }
    case TDbFieldType::DateTime: {
        const QDateTime date = DateTimeOf(text.trimmed());
        if (date.isValid())
            return date;
        break;
    }
    case TDbFieldType::Blob:
        return text.toByteArray();
    default:
        break;
    }
    const QString value = QString::fromUtf8(text);
    // A number in a form the digits above do not take ("+5") reads as the
    // program reads any number text.
    bool ok = false;
    if (type == TDbFieldType::Integer) {
        const qlonglong number = value.trimmed().toLongLong(&ok);
        if (ok)
            return number;
    } else if (type == TDbFieldType::Float) {
        const double number = value.trimmed().toDouble(&ok);
        if (ok)
            return number;
    } else if (type == TDbFieldType::DateTime) {
        const QDateTime date = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        if (date.isValid())
            return date;
    }
    // A value the driver did not give in the column's form stays text; the
    // readers then read it as they read any text.
    return value;
}

}  // namespace

struct TDbOdbcDirect::Handles {
    SQLHENV Env = SQL_NULL_HENV;
    SQLHDBC Dbc = SQL_NULL_HDBC;
    bool Connected = false;

    // A statement handle freed when it goes.
    struct Statement {
        SQLHSTMT Handle = SQL_NULL_HSTMT;
        ~Statement()
        {
            if (Handle != SQL_NULL_HSTMT)
                SQLFreeHandle(SQL_HANDLE_STMT, Handle);
        }
    };
};

TDbOdbcDirect::TDbOdbcDirect() : m_handles(std::make_unique<Handles>())
{
}

void *TDbOdbcDirect::NewStatement()
{
    if (!Connected())
        throw EDbError(QStringLiteral("The database is not connected."));
    SQLHSTMT statement = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_handles->Dbc, &statement)))
        throw EDbError(Diagnostics(SQL_HANDLE_DBC, m_handles->Dbc));
    return statement;
}

TDbOdbcDirect::~TDbOdbcDirect()
{
    Disconnect();
}

void TDbOdbcDirect::Connect(const QString &connectionString, const QString &masked)
{
    Disconnect();
    Handles &h = *m_handles;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.Env)))
        throw EDbError(QStringLiteral("The ODBC driver manager is not available."));
    SQLSetEnvAttr(h.Env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, h.Env, &h.Dbc)))
        throw EDbError(Diagnostics(SQL_HANDLE_ENV, h.Env));
    QByteArray text = connectionString.toUtf8();
    SQLCHAR out[1024] = {};
    SQLSMALLINT outLength = 0;
    const SQLRETURN r =
        SQLDriverConnect(h.Dbc, nullptr, reinterpret_cast<SQLCHAR *>(text.data()), SQLSMALLINT(text.size()), out,
                         SQLSMALLINT(sizeof out), &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        const QString message = Diagnostics(SQL_HANDLE_DBC, h.Dbc);
        Disconnect();
        throw EDbError(QStringLiteral("%1 (%2)").arg(message, masked));
    }
    h.Connected = true;
}

void TDbOdbcDirect::Disconnect()
{
    Handles &h = *m_handles;
    if (h.Connected)
        SQLDisconnect(h.Dbc);
    h.Connected = false;
    if (h.Dbc != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, h.Dbc);
    if (h.Env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, h.Env);
    h.Dbc = SQL_NULL_HDBC;
    h.Env = SQL_NULL_HENV;
}

bool TDbOdbcDirect::Connected() const
{
    return m_handles->Connected;
}

namespace {

// How the values of a column are fetched. Each real number by its own type:
// the driver names a Single SQL_FLOAT (or SQL_REAL) and converts it only to a
// float, a Double only to a double (asked for another, it hands over the raw
// bytes). A Long Integer as a number: as text each would be written out by
// the driver and read back here. (An Integer the driver hands over as a
// number without its sign: -12 as 65524. It comes as text.) Exact numbers
// (Currency, Decimal) come as their text, which they keep. A Binary cell as
// its bytes, a Replication ID in its braces.
enum class TFetch { Single, Long, Double, Text, Exact, Bytes, Guid, Nothing };

TFetch FetchOf(SQLSMALLINT sqlType, TDbFieldType type, const QString &typeName)
{
    if (sqlType == SQL_REAL || sqlType == SQL_FLOAT)
        return TFetch::Single;
    if (sqlType == SQL_INTEGER)
        return TFetch::Long;
    if (sqlType == SQL_DOUBLE)
        return TFetch::Double;
    if (IsDriverBinary(typeName))
        return TFetch::Bytes;
    if (IsGuid(typeName))
        return TFetch::Guid;
    // Pictures and other long binary values are no text a reader could use.
    if (type == TDbFieldType::Blob)
        return TFetch::Nothing;
    return IsExactNumber(sqlType, typeName) ? TFetch::Exact : TFetch::Text;
}

// The value of a column of the current row as the C type `cType`; false
// when it is NULL. "No data" at once is no value at all: the MDBTools
// driver answers so for a cell it cannot give (of a type it has no mapping
// for), which mdb-export, the MDB tools' own reader, gives as NULL.
template <typename Number>
bool FetchNumber(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, Number &number)
{
    SQLLEN length = 0;
    const SQLRETURN r = SQLGetData(statement, column, cType, &number, sizeof number, &length);
    if (r == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(r))
        throw EDbError(Diagnostics(SQL_HANDLE_STMT, statement));
    return length != SQL_NULL_DATA;
}

// What the driver gave for a cell: a value, NULL, or no data at all (a
// cell it cannot give, which is no value either).
enum class TGot { Value, Null, Nothing };

// The text (cType SQL_C_CHAR) or the bytes (SQL_C_BINARY) of a column of
// the current row into `value` (emptied first). A long value comes in
// parts, each text part ending in its own NUL; "no data" after a part is
// the value's end. "No data" at the first call is no value at all, as for
// a number; an empty value comes as a part of no bytes and stays empty.
TGot FetchText(SQLHSTMT statement, SQLUSMALLINT column, QByteArray &chunk, QByteArray &value,
               SQLSMALLINT cType = SQL_C_CHAR)
{
    const SQLLEN terminator = cType == SQL_C_CHAR ? 1 : 0;
    value.resize(0);
    for (bool first = true;; first = false) {
        SQLLEN length = 0;
        const SQLRETURN r = SQLGetData(statement, column, cType, chunk.data(), kChunk, &length);
        if (r == SQL_NO_DATA)
            return first ? TGot::Nothing : TGot::Value;
        if (!SQL_SUCCEEDED(r))
            throw EDbError(Diagnostics(SQL_HANDLE_STMT, statement));
        if (length == SQL_NULL_DATA)
            return TGot::Null;
        const bool more = r == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length > kChunk - terminator);
        value.append(chunk.constData(), more ? kChunk - terminator : qsizetype(length));
        if (!more)
            return TGot::Value;
    }
}

// Every row of a statement whose result is open, each value as the type of
// its column or NULL. Room is made at once for `rowsAtMost` rows (when
// known): grown step by step, the values of a long result would be moved
// again and again into new memory.
TDbOdbcDirect::TResult FetchAll(SQLHSTMT statement, qint64 rowsAtMost = 0)
{
    TDbOdbcDirect::TResult result;
    std::vector<TFetch> fetches;
    std::vector<SQLULEN> sizes;
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &columns)))
        throw EDbError(Diagnostics(SQL_HANDLE_STMT, statement));
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(columns); ++i) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(statement, i, name, SQLSMALLINT(sizeof name), &nameLength, &type, &size,
                                          &digits, &nullable)))
            throw EDbError(Diagnostics(SQL_HANDLE_STMT, statement));
        SQLCHAR typeName[128] = {};
        SQLSMALLINT typeNameLength = 0;
        if (!SQL_SUCCEEDED(SQLColAttribute(statement, i, SQL_DESC_TYPE_NAME, typeName, SQLSMALLINT(sizeof typeName),
                                           &typeNameLength, nullptr)))
            typeName[0] = 0;
        const QString driverTypeName = QString::fromUtf8(reinterpret_cast<const char *>(typeName));
        result.Names << QString::fromUtf8(reinterpret_cast<const char *>(name));
        result.Types.push_back(FieldTypeOf(type, driverTypeName));
        fetches.push_back(FetchOf(type, result.Types.back(), driverTypeName));
        sizes.push_back(size);
    }
    // Room, not memory in use: the system gives a page only when a value
    // is written to it, a large page at a time where it can (a page at a
    // time, a long result would cost more in mapping its memory than in
    // reading its values). Kept within a bound, for a table far larger than
    // the rows selected.
    constexpr qint64 kMostCellsReserved = qint64(1) << 24;
    if (columns > 0 && rowsAtMost > 0) {
        result.Values.reserve(std::size_t(std::min(rowsAtMost, kMostCellsReserved / columns) * columns));
        AdviseLargePages(result.Values.data(), result.Values.capacity() * sizeof(QVariant));
    }
    QByteArray chunk(kChunk, Qt::Uninitialized);
    QByteArray text;
    for (;;) {
        const SQLRETURN fetched = SQLFetch(statement);
        if (fetched == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(fetched))
            throw EDbError(Diagnostics(SQL_HANDLE_STMT, statement));
        for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(columns); ++i) {
            const TDbFieldType type = result.Types[i - 1];
            QVariant value;
            bool cut = false;
            switch (fetches[i - 1]) {
            case TFetch::Single: {
                float number = 0;
                value = FetchNumber(statement, i, SQL_C_FLOAT, number) ? QVariant(SingleValue(number)) : DbNull(type);
                break;
            }
            case TFetch::Long: {
                SQLINTEGER number = 0;
                value = FetchNumber(statement, i, SQL_C_SLONG, number) ? QVariant(qlonglong(number)) : DbNull(type);
                break;
            }
            case TFetch::Double: {
                double number = 0;
                value = FetchNumber(statement, i, SQL_C_DOUBLE, number) ? QVariant(number) : DbNull(type);
                break;
            }
            case TFetch::Nothing:
                value = DbNull(type);
                break;
            case TFetch::Bytes: {
                // The driver stops at the first zero byte of a value: one
                // shorter than its column may have been cut there, and one
                // starting with a zero byte comes as no data at all. That
                // is NULL, as mdb-export has it, but marked as cut: the
                // file holds a value there.
                const TGot got = FetchText(statement, i, chunk, text, SQL_C_BINARY);
                if (got != TGot::Value) {
                    value = DbNull(type);
                    cut = got == TGot::Nothing;
                    break;
                }
                value = QByteArray(text);
                cut = SQLULEN(text.size()) < sizes[i - 1];
                break;
            }
            case TFetch::Guid:
                value = FetchText(statement, i, chunk, text) == TGot::Value
                            ? QVariant(u'{' + QString::fromUtf8(text) + u'}')
                            : DbNull(type);
                break;
            case TFetch::Text:
            case TFetch::Exact:
                if (FetchText(statement, i, chunk, text) != TGot::Value) {
                    value = DbNull(type);
                    break;
                }
                // An exact number keeps its digits as text: a double would
                // round a currency's ten-thousandths. It reads as a number
                // like any number text.
                value =
                    fetches[i - 1] == TFetch::Exact ? QVariant(QString::fromUtf8(text).trimmed()) : ValueOf(text, type);
                cut = text.size() >= TDbOdbcDirect::TextLimitBytes;
                break;
            }
            result.Values.push_back(std::move(value));
            // The marks are made from the first cut text on.
            if (cut || !result.Cut.empty()) {
                result.Cut.resize(result.Values.size(), char(false));
                result.Cut.back() = char(cut);
            }
        }
        ++result.Rows;
    }
    return result;
}

}  // namespace

TDbOdbcDirect::TResult TDbOdbcDirect::Select(const QString &sql, qint64 rowsAtMost)
{
    Handles::Statement statement;
    statement.Handle = NewStatement();
    QByteArray text = sql.toUtf8();
    const SQLRETURN r =
        SQLExecDirect(statement.Handle, reinterpret_cast<SQLCHAR *>(text.data()), SQLINTEGER(text.size()));
    if (!SQL_SUCCEEDED(r))
        throw EDbError(Diagnostics(SQL_HANDLE_STMT, statement.Handle) + QStringLiteral(" (") + sql + u')');
    return FetchAll(statement.Handle, rowsAtMost);
}

qint64 TDbOdbcDirect::RowCount(const QString &quotedTable)
{
    try {
        const TResult count = Select(QStringLiteral("SELECT COUNT(*) FROM ") + quotedTable);
        return count.Rows == 1 && count.Values.size() == 1 ? std::max<qint64>(0, count.Values[0].toLongLong()) : 0;
    } catch (const EDbError &) {
        return 0;  // a count is only a help
    }
}

QStringList TDbOdbcDirect::Tables()
{
    Handles::Statement statement;
    statement.Handle = NewStatement();
    SQLCHAR tableType[] = "TABLE";
    if (!SQL_SUCCEEDED(SQLTables(statement.Handle, nullptr, 0, nullptr, 0, nullptr, 0, tableType, SQL_NTS)))
        throw EDbError(Diagnostics(SQL_HANDLE_STMT, statement.Handle));
    const TResult result = FetchAll(statement.Handle);
    // The catalog's columns: 3 the name, 4 the kind. The MDBTools driver
    // lists every object whatever kind is asked for: its own catalog as
    // "SYSTEM TABLE" and saved queries (which it cannot run) as "VIEW".
    QStringList names;
    const int columns = int(result.Names.size());
    for (int row = 0; row < result.Rows && columns >= 4; ++row) {
        const auto cell = [&](int column) { return result.Values[std::size_t(row * columns + column - 1)].toString(); };
        if (cell(4).trimmed().compare(u"TABLE", Qt::CaseInsensitive) == 0)
            names << cell(3);
    }
    return names;
}

std::vector<TDbColumnInfo> TDbOdbcDirect::Columns(const QString &table)
{
    Handles::Statement statement;
    statement.Handle = NewStatement();
    QByteArray name = table.toUtf8();
    if (!SQL_SUCCEEDED(SQLColumns(statement.Handle, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR *>(name.data()),
                                  SQLSMALLINT(name.size()), nullptr, 0)))
        throw EDbError(Diagnostics(SQL_HANDLE_STMT, statement.Handle));
    const TResult result = FetchAll(statement.Handle);
    std::vector<TDbColumnInfo> columns;
    const int width = int(result.Names.size());
    // The catalog's columns: 3 the table, 4 the name, 5 the SQL type, 6 the
    // driver's name of the type, 7 the size. The table name is a search
    // pattern to the driver ("_" matches any letter: Lith_1 would bring the
    // columns of LithX1 too), so only the rows of the table itself count.
    for (int row = 0; row < result.Rows && width >= 7; ++row) {
        const auto cell = [&](int column) { return result.Values[std::size_t(row * width + column - 1)]; };
        if (cell(3).toString().compare(table, Qt::CaseInsensitive) != 0)
            continue;
        TDbColumnInfo info;
        info.Name = cell(4).toString();
        info.Type = FieldTypeOf(SQLSMALLINT(cell(5).toString().toInt()), cell(6).toString());
        info.Size = info.Type == TDbFieldType::String ? cell(7).toString().toInt() : 0;
        columns.push_back(info);
    }
    return columns;
}
