/*
 * Gives typed access to result values and runs a query's statement, from plain SQL text or a
 * TDbSelect, over whichever route the connection needs. SetSQL or SetSelect comes first, then
 * SetParam, then Open or OpenForward; both opens go through OpenAs, which picks between a select
 * done in parts, SQLite values fetched through quote(), and the plain statement given to Run. A
 * whole result lies row after row in m_values with m_fieldTypes.size() values to a row, while a
 * forward result keeps its current row only and refuses what needs the others. Close drops the
 * result but keeps the statement and its parameters, so a query can be opened again.
 */
#include "platform/db/DbConnection.h"

#include "platform/db/DbOdbcDirect.h"
#include "platform/db/DbValues.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTimeZone>

#include <sqlite3.h>

#include <cmath>

namespace {

const TFormatSettings &Invariant()
{
    // Built on first use and then shared, so the decimal separator of the user's locale has no
    // part in how field values are read or written.
    static const TFormatSettings settings = TFormatSettings::Invariant();
    return settings;
}

bool IsIntegerType(const QVariant &value)
{
    // Judged by the value itself, not by the column: a cell of one column may hold an integer and
    // the next a text.
    return QtFieldType(value.metaType(), 0, false) == TDbFieldType::Integer;
}

bool IsFloatType(const QVariant &value)
{
    return QtFieldType(value.metaType(), 0, false) == TDbFieldType::Float;
}

bool IsTextType(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray;
}

// A date-time as SQLite keeps it in text ("yyyy-MM-dd hh:mm:ss", the ISO
// "T" form, either with milliseconds, or a date alone).
bool TryDateTimeText(const QString &text, TDateTime &value)
{
    const QString trimmed = text.trimmed();
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        QString isoForm = trimmed;
        // Position 10 is the place right after "yyyy-MM-dd": "2024-03-05 14:07:00" is tried again
        // as "2024-03-05T14:07:00". The size check keeps shorter texts from being indexed past
        // their end.
        if (isoForm.size() > 10 && isoForm.at(10) == u' ')
            isoForm[10] = u'T';
        parsed = QDateTime::fromString(isoForm, Qt::ISODateWithMs);
    }
    if (!parsed.isValid()) {
        // The last attempt reads the text as a date alone, which stands for midnight of that day;
        // `value` is untouched when this fails too.
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        if (!date.isValid())
            return false;
        parsed = QDateTime(date, QTime(0, 0));
    }
    // The wall-clock time as written, whatever zone the text names.
    value = QDateTimeToDateTime(QDateTime(parsed.date(), parsed.time()));
    return true;
}

[[noreturn]] void NotAFloat(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// The declared types of a native SQLite result (SQLite's storage classes
// vary from row to row, the declared type of a column does not), and the
// columns' names as SQLite gives them: Qt's driver drops every double quote
// from a name, so a column named Quote"d would be known as Quoted.
bool SQLiteDeclaredTypes(const QSqlQuery &query, std::vector<TDbFieldType> &types, QStringList &names)
{
    // The handle is a variant around the driver's own pointer type, so its type name is checked
    // before the cast; with another driver's handle the types and names found by Qt stay as they
    // are.
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return false;
    sqlite3_stmt *statement = *static_cast<sqlite3_stmt *const *>(handle.constData());
    if (!statement)
        return false;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // SQLite has no declared type for an expression such as count(*); that column keeps the
        // type already in `types`.
        const char *declared = sqlite3_column_decltype(statement, int(i));
        int size = 0;
        if (declared)
            types[i] = DeclaredFieldType(QString::fromUtf8(declared), size);
        if (const char *name = sqlite3_column_name(statement, int(i)); name && i < std::size_t(names.size()))
            names[qsizetype(i)] = QString::fromUtf8(name);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDbField

QString TDbField::AsString() const
{
    // Null reads as an empty text here, as 0 in the number and date readers and as false in
    // AsBoolean, so a caller that must tell them apart asks IsNull first.
    if (IsNull())
        return {};
    if (IsFloatType(m_value))
        return FloatToStr(m_value.toDouble(), Invariant());
    switch (m_value.metaType().id()) {
    case QMetaType::Bool:
        return m_value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return SQLiteDateTimeText(m_value.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromUtf8(m_value.toByteArray());
    default:
        return m_value.toString();
    }
}

double TDbField::AsFloat() const
{
    if (IsNull())
        return 0;
    // Numbers are taken directly, booleans as 1 or 0 and dates as their TDateTime number; what is
    // left is parsed as text and raises EConvertError if it is no number.
    if (IsFloatType(m_value) || IsIntegerType(m_value))
        return m_value.toDouble();
    switch (m_value.metaType().id()) {
    case QMetaType::Bool:
        return m_value.toBool() ? 1 : 0;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return AsDateTime();
    default:
        break;
    }
    const QString text = m_value.toString();
    double value = 0;
    if (!TryStrToFloat(text, value, Invariant()))
        NotAFloat(text);
    return value;
}

qint64 TDbField::AsInteger() const
{
    if (IsNull())
        return 0;
    if (IsIntegerType(m_value))
        return m_value.toLongLong();
    // A floating point value is rounded to an integer, whereas a text goes through TryStrToInt64
    // and raises EConvertError when that refuses it.
    if (IsFloatType(m_value))
        return Round(m_value.toDouble());
    if (m_value.metaType().id() == QMetaType::Bool)
        return m_value.toBool() ? 1 : 0;
    const QString text = m_value.toString();
    long long value = 0;
    if (!TryStrToInt64(text.trimmed(), value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

bool TDbField::AsBoolean() const
{
    if (IsNull())
        return false;
    if (m_value.metaType().id() == QMetaType::Bool)
        return m_value.toBool();
    // Any number but 0 is true, so the integer 2 is true, while the text "2" is in neither word
    // list below and raises EConvertError.
    if (IsIntegerType(m_value) || IsFloatType(m_value))
        return m_value.toDouble() != 0;
    // Trimmed before the comparison, so a text of blanks alone matches the empty entry and counts
    // as false.
    const QString text = m_value.toString().trimmed();
    static const char *const trueTexts[] = {"true", "yes", "t", "y", "-1", "1"};
    static const char *const falseTexts[] = {"false", "no", "f", "n", "0", ""};
    for (const char *word : trueTexts)
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *word : falseTexts)
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

TDateTime TDbField::AsDateTime() const
{
    if (IsNull())
        return 0;
    switch (m_value.metaType().id()) {
    // The date and time of day as stored, without a trip through the local
    // time zone.
    case QMetaType::QDateTime:
        return QDateTimeToDateTime(m_value.toDateTime());
    case QMetaType::QDate:
        // UTC has no clock changes, so midnight exists there on every date.
        return QDateTimeToDateTime(QDateTime(m_value.toDate(), QTime(0, 0), QTimeZone::utc()));
    default:
        break;
    }
    // A plain number is already a TDateTime value and is passed on unchanged.
    if (IsFloatType(m_value) || IsIntegerType(m_value))
        return m_value.toDouble();
    const QString text = m_value.toString();
    TDateTime value = 0;
    // The date forms are tried before the number form: "2024-03-05" is read as a date, while
    // "45000.5" fails as one and becomes the TDateTime 45000.5.
    if (TryDateTimeText(text, value) || TryStrToFloat(text, value, Invariant()))
        return value;
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

// ---------------------------------------------------------------------------
// TDbQuery

TDbQuery::TDbQuery(TDbConnection &conn) : m_conn(conn)
{
}

TDbQuery::~TDbQuery() = default;

// Forgets the parameters along with the old statement, so SetParam has to follow this call, not
// precede it.
void TDbQuery::SetSQL(const QString &sqlWithEscapes)
{
    Close();
    m_sql = sqlWithEscapes;
    m_select.reset();
    m_params.clear();
}

// Unlike SetSQL this keeps the parameters, so a statement may be built line by line with values
// set in between. A select set before is dropped.
void TDbQuery::AddSQL(const QString &line)
{
    Close();
    m_select.reset();
    if (!m_sql.isEmpty())
        m_sql += u'\n';
    m_sql += line;
}

void TDbQuery::SetSelect(TDbSelect select)
{
    // SetSQL also resets m_select, so it has to run before the new select is stored. Afterwards
    // the text is empty and the select alone decides what is opened.
    SetSQL(QString());
    m_select = std::move(select);
}

// OpenInParts reads its conditions' values through this, as it binds none; a missing value raises
// the same error as in Run.
QVariant TDbQuery::ParamValue(const QString &name) const
{
    for (const auto &param : m_params)
        if (param.first.compare(name, Qt::CaseInsensitive) == 0)
            return param.second;
    throw EDbError(QStringLiteral("Parameter '%1' has no value.").arg(name));
}

void TDbQuery::ClearSQL()
{
    SetSQL(QString());
}

void TDbQuery::SetParam(const QString &name, const QVariant &value)
{
    // Names match without regard to case, as they do when Run binds them, so "id" replaces the
    // value of "Id". An open result is not touched; the new value counts from the next opening.
    for (auto &param : m_params)
        if (param.first.compare(name, Qt::CaseInsensitive) == 0) {
            param.second = value;
            return;
        }
    m_params.emplace_back(name, value);
}

void TDbQuery::Open()
{
    OpenAs(false);
}

void TDbQuery::OpenForward()
{
    OpenAs(true);
}

void TDbQuery::OpenAs(bool forward)
{
    Close();
    // Close leaves this flag alone, so it is reset here; left over from an earlier select, it
    // would make a plain result be unquoted.
    m_quotedValues = false;
    // The rows are filtered, joined and sorted in the program, so the result is whole even when
    // `forward` is asked for.
    if (m_select && m_conn.Profile().SingleTableSelects()) {
        OpenInParts(*m_select);
        return;
    }
    if (!m_select || !(m_conn.Access() == TDbAccess::Odbc && m_conn.Profile().SQLiteDialect())) {
        Run(m_select ? m_select->Statement() : m_sql, forward);
        return;
    }
    // SQLite keeps in a cell what it was given, whatever the column
    // declares; its ODBC driver hands a value over converted to the
    // declared type (a text in an INTEGER column as the number it begins
    // with, bytes as text). Asked for each value's quote(), it hands over
    // what each cell holds, which is then read as the native path reads it.
    QStringList tableColumns;
    std::vector<TDbFieldType> declared;
    const std::vector<TDbColumnInfo> columns = m_conn.Columns(m_select->Table());
    for (const TDbColumnInfo &column : columns)
        if (m_select->Columns().isEmpty() || m_select->Columns().contains(column.Name, Qt::CaseInsensitive)) {
            tableColumns << column.Name;
            declared.push_back(column.Type);
        }
    // The counts differ when a selected name is unknown or given twice: three names of which the
    // table has two make 2 against 3. The select then runs as written, without quote().
    if (!m_select->Columns().isEmpty() && tableColumns.size() != m_select->Columns().size()) {
        Run(m_select->Statement(), forward);
        return;
    }
    if (m_select->Columns().isEmpty() == false) {
        // The select names its columns in its own order.
        declared.clear();
        // The first pass collected the types in the table's order. For a table (Id, Depth) and a
        // select of Depth, Id they are collected again as Depth, Id, to match the columns of the
        // quoted statement.
        for (const QString &name : m_select->Columns())
            for (const TDbColumnInfo &column : columns)
                if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
                    declared.push_back(column.Type);
    }
    const std::vector<TDbColumnInfo> joined =
        m_select->Joined() ? m_conn.Columns(m_select->JoinTable()) : std::vector<TDbColumnInfo>{};
    for (const QString &name : m_select->JoinColumns()) {
        // A lookup column that is not found still gets an entry, so the types after it keep their
        // places.
        TDbFieldType type = TDbFieldType::String;
        for (const TDbColumnInfo &column : joined)
            if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
                type = column.Type;
        declared.push_back(type);
    }
    // Set before Run, because a forward Run fetches its first row at once and FetchStreamRow looks
    // at this flag.
    m_quotedValues = true;
    Run(m_select->QuotedValuesStatement(tableColumns), forward);
    // The types Run found describe the texts made by quote(), so the declared ones replace them,
    // provided there is one for each result column.
    if (m_fieldTypes.size() == declared.size())
        m_fieldTypes = declared;
    // A forward result is unquoted row by row in FetchStreamRow, a whole one here: 12 values in 3
    // columns are taken at 0, 3, 6 and 9. Without columns the step would be 0 and the loop
    // endless, hence the check for empty types.
    if (!m_stream)
        for (std::size_t at = 0; at + m_fieldTypes.size() <= m_values.size() && !m_fieldTypes.empty();
             at += m_fieldTypes.size())
            UnquoteRow(&m_values[at], m_fieldTypes.size());
}

// Turns SQLite literals back into values in place: 'O''Brien' becomes the text O'Brien, X'4142'
// the two bytes 41 and 42, 12 an integer and 2.5 a double.
void TDbQuery::UnquoteRow(QVariant *values, std::size_t count) const
{
    for (std::size_t i = 0; i < count; ++i) {
        QVariant &value = values[i];
        if (value.isNull() || !value.isValid())
            continue;
        const QString text = value.toString();
        // Only a bare NULL is null; a cell holding the word itself arrives as 'NULL' in quotes and
        // stays a text.
        if (text == QLatin1String("NULL")) {
            value = QVariant();
        } else if (text.startsWith(u'\'')) {
            value = text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        } else if (text.startsWith(QLatin1String("X'"))) {
            value = QByteArray::fromHex(text.mid(2, text.size() - 3).toLatin1());
        } else {
            bool ok = false;
            // Integers are tried first, so large 64-bit values keep all their digits instead of
            // passing through a double. A real such as 2.0 fails here because of its point and
            // stays a real.
            const qlonglong integer = text.toLongLong(&ok);
            if (ok) {
                value = integer;
            } else {
                const double real = text.toDouble(&ok);
                value = ok ? QVariant(real) : QVariant(text);
            }
        }
    }
}

void TDbQuery::Run(const QString &sqlWithEscapes, bool forward)
{
    const TDbProfile &profile = m_conn.Profile();
    QStringList names;
    const QString sql = profile.PositionalParams(m_conn.Expand(sqlWithEscapes), names);
    // A parameter the statement does not mention is refused before anything runs; the opposite
    // case, a marker without a value, is found while binding below.
    for (const auto &param : m_params)
        if (!names.contains(param.first, Qt::CaseInsensitive))
            throw EDbError(QStringLiteral("Parameter '%1' not found.").arg(param.first));

    // The direct link takes the finished text only and hands back the whole result at once, so
    // `forward` changes nothing here.
    if (m_conn.Direct()) {
        if (!names.isEmpty())
            throw EDbError(QStringLiteral("The database driver takes no parameters: %1").arg(sql));
        TDbOdbcDirect::TResult result = m_conn.DirectLink().Select(sql, m_rowsAtMost);
        m_fieldNames = result.Names;
        m_fieldTypes = std::move(result.Types);
        m_values = std::move(result.Values);
        m_cut = std::move(result.Cut);
        m_rowCount = result.Rows;
        m_active = true;
        m_row = 0;
        return;
    }

    auto query = std::make_unique<QSqlQuery>(m_conn.Database());
    // Has to be set before the statement is prepared. The driver then need not keep rows already
    // read; those needed later are copied into m_values.
    query->setForwardOnly(true);
    // Preparing reads the database's schema, which another program's lock
    // may hold back as it may hold back the statement.
    m_conn.RunWaitingForLock([&] {
        if (!query->prepare(sql))
            m_conn.Raise(query->lastError());
        for (int i = 0; i < names.size(); ++i) {
            // Markers are bound by position and `names` follows their order, so a name used at two
            // markers is looked up and bound for each.
            const auto found = std::find_if(m_params.begin(), m_params.end(), [&](const auto &param) {
                return param.first.compare(names[i], Qt::CaseInsensitive) == 0;
            });
            if (found == m_params.end())
                throw EDbError(QStringLiteral("Parameter '%1' has no value.").arg(names[i]));
            query->bindValue(i, BindableValue(found->second, profile));
        }
        if (!query->exec())
            m_conn.Raise(query->lastError());
    });

    const QSqlRecord record = query->record();
    const int columns = record.count();
    const bool odbc = m_conn.Access() == TDbAccess::Odbc;
    m_fieldTypes.assign(columns, TDbFieldType::Unknown);
    for (int i = 0; i < columns; ++i) {
        const QSqlField field = record.field(i);
        m_fieldNames << field.name();
        m_fieldTypes[i] = QtFieldType(field.metaType(), field.typeID(), odbc);
    }
    // Replaces the types and names just taken from Qt, which therefore have to be filled in first:
    // the lists are overwritten in place, not built.
    if (!odbc && profile.SQLiteDialect())
        SQLiteDeclaredTypes(*query, m_fieldTypes, m_fieldNames);

    m_active = true;
    m_row = 0;
    if (forward) {
        m_stream = std::move(query);
        // The first row is fetched on opening so that it is current at once, as with a whole
        // result. This needs m_fieldTypes filled, which gives the row its width.
        FetchStreamRow();
        m_streamEmpty = m_streamEnd;
        return;
    }
    while (query->next()) {
        // The value of row r and column c ends up at r * columns + c; with 3 columns, row 2 and
        // column 1 are found at 7.
        for (int i = 0; i < columns; ++i)
            m_values.push_back(query->value(i));
        ++m_rowCount;
    }
    // next() answers false at the end and on a failure alike; only the error tells a complete
    // result from one broken off.
    if (query->lastError().isValid())
        m_conn.Raise(query->lastError());
}

// The next row of the engine's result becomes the current row.
void TDbQuery::FetchStreamRow()
{
    const int columns = int(m_fieldTypes.size());
    if (!m_stream->next()) {
        // The end is marked and the old row dropped before the error check, so after a failed
        // fetch Next does not ask the engine again.
        m_streamEnd = true;
        m_values.clear();
        if (m_stream->lastError().isValid())
            m_conn.Raise(m_stream->lastError());
        return;
    }
    // The buffer has room for one row, so each fetch overwrites the values of the row before.
    m_values.resize(std::size_t(columns));
    for (int i = 0; i < columns; ++i)
        m_values[std::size_t(i)] = m_stream->value(i);
    if (m_quotedValues)
        UnquoteRow(m_values.data(), m_values.size());
}

void TDbQuery::RequireWholeResult(const char *operation) const
{
    if (m_stream)
        throw EDbError(
            QStringLiteral("%1 is not available on a query read in one pass.").arg(QLatin1String(operation)));
}

int TDbQuery::RecordCount() const
{
    RequireWholeResult("The number of rows");
    return m_rowCount;
}

void TDbQuery::First()
{
    // Allowed on a forward result while it still stands on its first row, so a reading loop may
    // begin with First().
    if (m_stream && m_row > 0)
        RequireWholeResult("Going back to the first row");
    m_row = 0;
}

void TDbQuery::Next()
{
    // The row number goes on counting past the end, but a finished stream is not asked for more.
    ++m_row;
    if (m_stream && !m_streamEnd)
        FetchStreamRow();
}

void TDbQuery::MoveTo(int row)
{
    // A forward result accepts only the row it stands on. For a whole result the number is stored
    // unchecked, and Field refuses a row outside the result.
    if (m_stream && row != m_row)
        RequireWholeResult("Moving to a row");
    m_row = row;
}

void TDbQuery::Close()
{
    m_active = false;
    m_fieldNames.clear();
    m_fieldTypes.clear();
    m_values.clear();
    m_cut.clear();
    m_rowCount = 0;
    m_row = 0;
    m_stream.reset();
    m_parts.reset();
    m_streamEnd = false;
    m_streamEmpty = false;
}

int TDbQuery::FieldIndex(const QString &name) const
{
    // Readers ask for every column of every row, mostly in the database's
    // own spelling: that costs a plain comparison.
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames[i] == name)
            return i;
    for (int i = 0; i < m_fieldNames.size(); ++i)
        if (m_fieldNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TDbField TDbQuery::Field(const QString &name) const
{
    const int index = FieldIndex(name);
    if (index < 0)
        throw EDbError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(index);
}

TDbField TDbQuery::Field(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw EDbError(QStringLiteral("Field %1 not found").arg(index));
    if (m_row < 0 || Eof())
        throw EDbError(QStringLiteral("Field '%1': the query has no current row").arg(m_fieldNames[index]));
    return TDbField(m_fieldNames[index], m_fieldTypes[index], ValueAt(m_row, index));
}

bool TDbQuery::FieldCut(int index) const
{
    // Answers false where Field would raise, and for forward results, which carry no marks.
    if (m_cut.empty() || m_stream || index < 0 || index >= FieldCount() || m_row < 0 || Eof())
        return false;
    return CutAt(m_row, index);
}

bool TDbQuery::CutAt(int row, int column) const
{
    // The marks are laid out by the result's own rows and columns, also for a select done in
    // parts, whose m_values keep the layout of the table. Row and column are not checked here.
    return !m_cut.empty() && m_cut[std::size_t(row) * m_fieldTypes.size() + std::size_t(column)] != 0;
}

// Searches from the top, wherever the current row is, and stops at the first match. Without a
// match the current row stays as it was.
bool TDbQuery::Locate(const QString &column, const QVariant &value)
{
    RequireWholeResult("Locate");
    const int index = FieldIndex(column);
    if (index < 0)
        throw EDbError(QStringLiteral("Field '%1' not found").arg(column));
    const TDbField wanted(column, TDbFieldType::Unknown, value);
    const bool numeric = IsIntegerType(value) || IsFloatType(value);
    for (int row = 0; row < RecordCount(); ++row) {
        const TDbField field(column, m_fieldTypes[index], ValueAt(row, index));
        bool equal = false;
        if (field.IsNull() || wanted.IsNull()) {
            // Null is found only by seeking null; it equals neither 0 nor an empty text.
            equal = field.IsNull() && wanted.IsNull();
        } else if (numeric && !IsTextType(field.Value())) {
            // Compared as numbers, so the integer 5 finds a cell holding 5.0.
            equal = field.AsFloat() == wanted.AsFloat();
        } else {
            // A number sought among texts is compared as text: 5 finds "5" but not "05".
            equal = field.AsString().compare(wanted.AsString(), Qt::CaseInsensitive) == 0;
        }
        if (equal) {
            m_row = row;
            return true;
        }
    }
    return false;
}
