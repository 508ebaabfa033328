#include "platform/db/DbConnection.h"
#include "platform/db/HostLookup.h"
#include "platform/db/DbOdbcDirect.h"
#include "platform/db/NewSQLiteFile.h"
#include "projectdb/ProjectDbSchema.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QUdpSocket>

#include <atomic>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// ---------------------------------------------------------------------------
// The same work on both ways to a SQLite project database: Qt's own SQLite
// driver, and the SQLite ODBC driver through the ODBC driver manager.

class DbConnectionTest : public ::testing::TestWithParam<TDbAccess> {
protected:
    // Each test gets a fresh folder and database, so rows written by one test cannot be counted by
    // another. The schema has to be created before anything opens m_conn, because opening a SQLite
    // file that does not exist is refused by default. Constructing the connection does not open
    // it.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("Wells.sqlite"));
        TProjectDbSchema::Create(m_file);
        m_conn = std::make_unique<TDbConnection>(ParamsFor(m_file));
    }

    // The file is a parameter, and not always m_file, so that a test can build a second
    // connection, or one to a missing file, on the same access path as the test run.
    TDbParams ParamsFor(const QString &file) const
    {
        return TDbParams::FromLines(GetParam() == TDbAccess::Native ? TProjectDbSchema::NativeParamLines(file)
                                                                    : TProjectDbSchema::OdbcParamLines(file));
    }

    // Counts by file path and not through m_conn, so the result does not depend on the connection
    // being tested. The table name is placed between double quotes as it stands, so it must not
    // contain a double quote itself.
    int Count(const QString &table) const
    {
        return TProjectDbSchema::Scalar(m_file, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
    }

    // Members are destroyed in reverse order: the connection goes first and releases the database
    // file, and the folder is removed last. With m_conn declared above m_dir, the folder would be
    // deleted while the file could still be open, which some systems refuse.
    QTemporaryDir m_dir;
    QString m_file;
    std::unique_ptr<TDbConnection> m_conn;
};

TEST_P(DbConnectionTest, ReachesTheDatabaseThroughTheChosenDriver)
{
    EXPECT_EQ(m_conn->Access(), GetParam());
    EXPECT_EQ(m_conn->Profile().Engine(), TDbEngine::SQLite);
    EXPECT_FALSE(m_conn->Connected());
    // The first query opens the connection.
    TDbQuery query(*m_conn);
    // Names in {id ...} and text in {s ...} are left for the layer to write in the engine's own
    // quoting, so the same SQL can serve several engines. The field is asked for below as VALUE
    // although the query selects Value, which shows that field lookup ignores case.
    query.SetSQL(QStringLiteral("SELECT {id Value} FROM {id ProjectInfo} WHERE {id Item} = {s Version}"));
    query.Open();
    EXPECT_TRUE(m_conn->Connected());
    ASSERT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(query.Field(QStringLiteral("VALUE")).AsInteger(), 17);
}

TEST_P(DbConnectionTest, QueriesBindNamedParameters)
{
    // The three rows are chosen so that each condition of the query matters. An easting above 150
    // drops B-1 (100.5), the name condition drops B-3, and b-2 at 200.25 is left. Its lower-case
    // name also serves the search without case further down.
    TProjectDbSchema::AddBorehole(m_file, QStringLiteral("B-1"), 100.5, 10);
    TProjectDbSchema::AddBorehole(m_file, QStringLiteral("b-2"), 200.25, 20);
    TProjectDbSchema::AddBorehole(m_file, QStringLiteral("B-3"), 300, 30);

    TDbQuery query(*m_conn);
    query.SetSQL(QStringLiteral("SELECT {id Name}, {id Easting}, {id BhId} FROM {id Location}"));
    // MinE stands twice in the text but is given one value, so the layer has to supply that value
    // at both places. It is set below as "mine", which shows that parameter names ignore case too.
    query.AddSQL(QStringLiteral("WHERE {id Easting} > :MinE AND {id Name} <> :Skip AND {id Northing} < :MinE"));
    query.AddSQL(QStringLiteral("ORDER BY {id Easting}"));
    query.SetParam(QStringLiteral("mine"), 150.0);
    query.SetParam(QStringLiteral("Skip"), QStringLiteral("B-3"));
    query.Open();
    ASSERT_EQ(query.RecordCount(), 1);
    EXPECT_EQ(query.Field(QStringLiteral("Name")).AsString(), QStringLiteral("b-2"));
    EXPECT_EQ(query.Field(QStringLiteral("Easting")).AsFloat(), 200.25);
    EXPECT_EQ(query.Field(QStringLiteral("Easting")).AsString(), QStringLiteral("200.25"));
    EXPECT_EQ(query.Field(QStringLiteral("Name")).Type(), TDbFieldType::String);
    EXPECT_EQ(query.Field(QStringLiteral("Easting")).Type(), TDbFieldType::Float);
    EXPECT_EQ(query.Field(QStringLiteral("BhId")).Type(), TDbFieldType::Integer);

    // Walking, locating (text without case), and the end of the rows.
    query.SetSQL(QStringLiteral("SELECT * FROM {id Location} ORDER BY {id BhId}"));
    // The new text has no parameters, although values for MinE and Skip were set for the old one.
    // Open would raise on a value the text does not use, so this succeeds only if setting new SQL
    // drops the earlier values.
    query.Open();
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_TRUE(query.Locate(QStringLiteral("Name"), QStringLiteral("B-2")));
    // RecNo counts from zero: b-2 is the second of the three rows ordered by BhId, so it is record
    // 1.
    EXPECT_EQ(query.RecNo(), 1);
    // An integer is searched for in a floating-point column, so the comparison goes by numeric
    // value and not by type.
    EXPECT_TRUE(query.Locate(QStringLiteral("Easting"), 300));
    EXPECT_EQ(query.Field(QStringLiteral("Name")).AsString(), QStringLiteral("B-3"));
    EXPECT_FALSE(query.Locate(QStringLiteral("Name"), QStringLiteral("B-9")));
    // A search that finds nothing leaves the cursor where it was, here on B-3, the row found by
    // the search before it.
    EXPECT_EQ(query.RecNo(), 2);
    int rows = 0;
    for (query.First(); !query.Eof(); query.Next())
        ++rows;
    EXPECT_EQ(rows, 3);
    // The loop has ended past the last row, so there is no current row to read and even a valid
    // field name raises. First() has to come before the next check, or that one would raise for
    // the same reason and prove nothing about the unknown name.
    EXPECT_THROW(query.Field(QStringLiteral("Name")), EDbError);
    query.First();
    EXPECT_THROW(query.Field(QStringLiteral("NoSuchField")), EDbError);
}

TEST_P(DbConnectionTest, ParameterMistakesAndEngineFailuresRaise)
{
    TDbQuery query(*m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM {id Location} WHERE {id Name} = :Name"));
    EXPECT_THROW(query.Open(), EDbError);  // no value for :Name
    query.SetParam(QStringLiteral("Name"), QStringLiteral("B"));
    // A query accepts a value for an unknown name here and objects when it is opened. A command,
    // further down, refuses an unknown name already in Bind. Callers of the two therefore meet the
    // same mistake at different points.
    query.SetParam(QStringLiteral("Other"), 1);
    EXPECT_THROW(query.Open(), EDbError);  // :Other is not in the text

    // Name and Other still had values for the previous text. The message checked below must be
    // about the missing table, so those leftovers must not be what makes Open fail.
    query.SetSQL(QStringLiteral("SELECT * FROM {id NoSuchTable}"));
    try {
        query.Open();
        // FAIL() records the failure and returns from the test. It does not throw, so the handler
        // below cannot swallow it.
        FAIL() << "no error";
    } catch (const EDbError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("NoSuchTable"))) << e.Message().toStdString();
    }
    TDbCommand command(*m_conn);
    command.SetSQL(QStringLiteral("DELETE FROM {id Location} WHERE {id Name} = :Name"));
    EXPECT_THROW(command.Bind(QStringLiteral("Nme"), 1), EDbError);
    // The refused Bind above left no value behind, so the statement still lacks one for :Name. It
    // must not run with NULL in that place.
    EXPECT_THROW(command.Execute(), EDbError);  // :Name never bound
}

TEST_P(DbConnectionTest, CommandsBindEachRowAndNullsKeepTheirType)
{
    const int bh = TProjectDbSchema::AddBorehole(m_file, QStringLiteral("B"));
    TDbCommand insert(*m_conn);
    // The borehole's key is written into the text as a number, so Depth and Value are the two
    // parameters left. That is why two bound values are expected below.
    insert.SetSQL(
        QStringLiteral("INSERT INTO {id Point} ({id BhId}, {id Depth}, {id Value}) VALUES (%1, :Depth, :Value)")
            .arg(bh));
    // The type is declared up front because a NULL carries none of its own, and the second row
    // binds NULL to this parameter between two rows that bind numbers.
    insert.SetParamType(QStringLiteral("Value"), TDbFieldType::Float);
    // The rows come out as (0, 0), (1.5, NULL) and (3, 20). Placing the NULL in the middle shows
    // that one prepared statement can go from a number to NULL and back without keeping the
    // earlier value or its null state.
    for (int row = 0; row < 3; ++row) {
        insert.Bind(QStringLiteral("Depth"), row * 1.5);
        if (row == 1)
            insert.BindNull(QStringLiteral("Value"));
        else
            insert.Bind(QStringLiteral("value"), row * 10.0);
        EXPECT_EQ(insert.Execute(), 1);
    }
    // The values of the last row, in the order of the text, for error logs.
    const auto bound = insert.BoundValues();
    ASSERT_EQ(bound.size(), 2u);
    // The depth of the last row is 2 * 1.5 = 3.0 and is reported as "3", so a whole number is
    // written without decimals. Names come back in the spelling of the SQL text, although "value"
    // was used when binding.
    EXPECT_EQ(bound[0], std::make_pair(QStringLiteral("Depth"), QStringLiteral("3")));
    EXPECT_EQ(bound[1], std::make_pair(QStringLiteral("Value"), QStringLiteral("20")));
    // BoundValues tells what is bound now, not what was last executed: this NULL is reported
    // although no Execute follows it.
    insert.BindNull(QStringLiteral("Value"));
    EXPECT_EQ(insert.BoundValues()[1].second, QStringLiteral("NULL"));

    // typeof() gives SQLite's own storage class for each cell. It tells a stored NULL from a zero
    // or an empty text, which a converted value alone might not.
    const QList<QVariantList> rows = TProjectDbSchema::Rows(
        m_file, QStringLiteral("SELECT \"Depth\", typeof(\"Value\"), \"Value\" FROM \"Point\" ORDER BY \"Depth\""));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][0].toDouble(), 1.5);
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("null"));
    EXPECT_EQ(rows[2][1].toString(), QStringLiteral("real"));
    EXPECT_EQ(rows[2][2].toDouble(), 20.0);

    // NULLs of every type read back as NULL, and as the conversions' zero values.
    TDbRowEditor editor(*m_conn, QStringLiteral("TmInterval"), QStringLiteral("TmIntervalId"));
    editor.BeginInsert();
    editor.SetValue(QStringLiteral("BhId"), bh);
    // The four columns cover different declared types, among them a float, a key and a date-time,
    // because a typed NULL may take a different path through each driver.
    for (const char *column : {"Depth1", "TmIntervalTypeId", "SampleDate", "Value"})
        editor.SetNull(QString::fromUtf8(column));
    const qint64 id = editor.Post();
    TDbQuery query(*m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM {id TmInterval} WHERE {id TmIntervalId} = :Id"));
    query.SetParam(QStringLiteral("Id"), id);
    query.Open();
    ASSERT_EQ(query.RecordCount(), 1);
    for (const char *column : {"Depth1", "TmIntervalTypeId", "SampleDate", "Value"}) {
        const TDbField field = query.Field(QString::fromUtf8(column));
        // IsNull is what identifies the NULL. The conversions below return an empty string and
        // zeros, which a real value could give as well, so code that must know the difference has
        // to ask IsNull first.
        EXPECT_TRUE(field.IsNull()) << column;
        EXPECT_EQ(field.AsString(), QString()) << column;
        EXPECT_EQ(field.AsFloat(), 0.0) << column;
        EXPECT_EQ(field.AsDateTime(), 0.0) << column;
    }
}

// Each kind of value a command binds is stored as the engine's storage class
// of it, row after row through one statement, and a failing row says why.
TEST_P(DbConnectionTest, CommandsStoreEachKindOfValueByItsClass)
{
    // V is declared without a type, so SQLite applies no conversion of its own and keeps the
    // storage class it was handed. With a declared INTEGER or TEXT column, the result would show
    // the column's affinity and not what the driver bound.
    m_conn->ExecSQL(QStringLiteral("CREATE TABLE {id Kinds} ({id Row} INTEGER, {id V})"));
    struct TCase {
        const char *What;
        QVariant Value;
        const char *Class;
        QString Stored;
    };
    // SQLite has no stored form for NaN and turns it into NULL, which is why a "null" class is
    // expected for this value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Pairs that are easy to confuse stand side by side: an empty text stays text while a null
    // QString becomes NULL, and true is stored as the integer 1. The date-time has no milliseconds
    // and is stored without a fraction. The bytes are given with their length, 3, because the zero
    // in the middle would otherwise end the C string.
    const std::vector<TCase> cases = {
        {"real", 2.5, "real", QStringLiteral("2.5e+00")},
        {"negative real", -1e-300, "real", QStringLiteral("-1.0e-300")},
        {"int", 7, "integer", QStringLiteral("7")},
        {"64-bit int", qint64(1) << 40, "integer", QStringLiteral("1099511627776")},
        {"text", QStringLiteral("Sand \u00e9 \U0001F600"), "text", QStringLiteral("Sand \u00e9 \U0001F600")},
        {"empty text", QStringLiteral(""), "text", QStringLiteral("")},
        {"null text", QString(), "null", QString()},
        {"typed null", QVariant(QMetaType::fromType<double>()), "null", QString()},
        {"not a number", nan, "null", QString()},
        {"yes", true, "integer", QStringLiteral("1")},
        {"date-time", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30)), "text", QStringLiteral("2024-02-29 13:45:30")},
        {"bytes", QByteArray("\x01\x00\x02", 3), "blob", QStringLiteral("010002")},
    };
    TDbCommand insert(*m_conn);
    insert.SetSQL(QStringLiteral("INSERT INTO {id Kinds} ({id Row}, {id V}) VALUES (:Row, :V)"));
    // One statement takes all the cases in turn, so a type kept from the previous row would show
    // up as a wrong class in the next. Row holds the index by which the results are matched to the
    // cases below.
    for (std::size_t row = 0; row < cases.size(); ++row) {
        insert.Bind(QStringLiteral("Row"), int(row));
        insert.Bind(QStringLiteral("V"), cases[row].Value);
        EXPECT_EQ(insert.Execute(), 1) << cases[row].What;
    }
    // Reals go through printf with one decimal, so 2.5 reads "2.5e+00" whatever way a driver would
    // format it. Blobs are read as hex, which keeps zero bytes visible, and everything else is
    // read as it is.
    const QList<QVariantList> rows = TProjectDbSchema::Rows(
        m_file, QStringLiteral("SELECT typeof(\"V\"), CASE typeof(\"V\") WHEN 'blob' THEN hex(\"V\") "
                               "WHEN 'real' THEN printf('%.1e', \"V\") ELSE \"V\" END FROM \"Kinds\" ORDER BY "
                               "\"Row\""));
    // The loop below indexes rows by case number, so a short result has to stop the test here.
    ASSERT_EQ(rows.size(), qsizetype(cases.size()));
    for (std::size_t row = 0; row < cases.size(); ++row) {
        const TCase &expected = cases[row];
        // The class has to be checked along with the text. Qt treats a null string and an empty
        // string as equal, so the next comparison cannot tell the empty text case from the null
        // ones.
        EXPECT_EQ(rows[qsizetype(row)][0].toString(), QString::fromUtf8(expected.Class)) << expected.What;
        EXPECT_EQ(rows[qsizetype(row)][1].toString(), expected.Stored) << expected.What;
    }

    // Rows affected are counted per statement; a refused row names its cause.
    TDbCommand update(*m_conn);
    update.SetSQL(QStringLiteral("UPDATE {id Kinds} SET {id V} = :V WHERE {id Row} < :Below"));
    update.Bind(QStringLiteral("V"), 0);
    update.Bind(QStringLiteral("Below"), 3);
    // Rows are numbered from 0, so "below 3" matches rows 0, 1 and 2. The first of them held a
    // real and the last an integer, and all three count as changed.
    EXPECT_EQ(update.Execute(), 3);
    TProjectDbSchema::AddBorehole(m_file, QStringLiteral("Taken"));
    TDbCommand location(*m_conn);
    location.SetSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"));
    // This name was just stored by AddBorehole, so the insert breaks the unique rule on Name. The
    // failure therefore comes from the database engine and not from a check in the layer, which is
    // what the Kind test below relies on.
    location.Bind(QStringLiteral("Name"), QStringLiteral("Taken"));
    try {
        location.Execute();
        FAIL() << "a second borehole of one name was stored";
    } catch (const EDbError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive)) << e.Message().toStdString();
        EXPECT_EQ(e.Kind(), TDbFailure::Engine);
    }
    // The same prepared statement is used again after its failure. A driver that left it in an
    // error state would fail here, so an import can skip a refused row and carry on.
    location.Bind(QStringLiteral("Name"), QStringLiteral("Free"));
    EXPECT_EQ(location.Execute(), 1);
}

TEST_P(DbConnectionTest, DateTimesReadBackUnchanged)
{
    const int bh = TProjectDbSchema::AddBorehole(m_file, QStringLiteral("B"));
    // The stamps cover a leap day with milliseconds, a midnight in the nineteenth century and the
    // last second of a day. These are the places where a lost fraction, a wrong sign or a rounding
    // into the next day would show.
    const QDateTime stamps[] = {QDateTime(QDate(2024, 2, 29), QTime(13, 45, 30, 250)),
                                QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
                                QDateTime(QDate(1987, 7, 1), QTime(23, 59, 59))};
    TDbCommand insert(*m_conn);
    insert.SetSQL(QStringLiteral("INSERT INTO {id TmInterval} ({id BhId}, {id SampleDate}, {id Value}) "
                                 "VALUES (:Bh, :When, :Value)"));
    for (int i = 0; i < 3; ++i) {
        insert.Bind(QStringLiteral("Bh"), bh);
        insert.Bind(QStringLiteral("When"), stamps[i]);
        // The index is stored with each stamp so that the rows can be read back in the order of
        // the array, whatever order the dates themselves have.
        insert.Bind(QStringLiteral("Value"), i);
        insert.Execute();
    }
    // Stored as SQLite keeps date-times, whichever driver wrote them.
    EXPECT_EQ(TProjectDbSchema::Scalar(m_file, QStringLiteral("SELECT \"SampleDate\" FROM \"TmInterval\" "
                                                              "WHERE \"Value\" = 0"))
                  .toString(),
              QStringLiteral("2024-02-29 13:45:30.250"));

    TDbQuery query(*m_conn);
    query.SetSQL(QStringLiteral("SELECT {id SampleDate} FROM {id TmInterval} ORDER BY {id Value}"));
    query.Open();
    ASSERT_EQ(query.RecordCount(), 3);
    // The text form checked above is how the value lies in the file. The field must still be
    // reported as a date-time, so the type has to come from the declared column and not from the
    // stored class.
    EXPECT_EQ(query.Field(QStringLiteral("SampleDate")).Type(), TDbFieldType::DateTime);
    for (int i = 0; i < 3; ++i, query.Next())
        EXPECT_DOUBLE_EQ(query.Field(QStringLiteral("SampleDate")).AsDateTime(), QDateTimeToDateTime(stamps[i]))
            << stamps[i].toString(Qt::ISODateWithMs).toStdString();
}

TEST_P(DbConnectionTest, RollbackLeavesTheTableUnchanged)
{
    TProjectDbSchema::AddBorehole(m_file, QStringLiteral("Kept"));
    // The command lives inside the lambda, so its statement is gone before the caller commits or
    // rolls back. The lambda is called three times, and each call needs the names N1 and N2 to be
    // free. A rollback that left them behind would make the next call fail on the unique name.
    const auto addTwo = [&] {
        TDbCommand insert(*m_conn);
        insert.SetSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"));
        for (const char *name : {"N1", "N2"}) {
            insert.Bind(QStringLiteral("Name"), QString::fromUtf8(name));
            insert.Execute();
        }
    };
    try {
        // The guard belongs inside the try block: the exception from the duplicate name unwinds it
        // before the handler runs, so the transaction is already over when InTransaction is
        // checked below.
        TDbTransaction transaction(*m_conn);
        addTwo();
        EXPECT_TRUE(m_conn->InTransaction());
        // The refused second start must leave the first transaction open, because the statements
        // after it still have to be undone with it.
        EXPECT_THROW(m_conn->StartTransaction(), EDbError);  // no nesting
        // The unique name makes this fail; the guard rolls everything back.
        m_conn->ExecSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"),
                        {{QStringLiteral("Name"), QStringLiteral("Kept")}});
        transaction.Commit();
        FAIL() << "the duplicate name was accepted";
    } catch (const EDbError &) {
    }
    EXPECT_FALSE(m_conn->InTransaction());
    // One row is left: Kept, stored before the transaction began. N1 and N2 were inserted without
    // error and are gone all the same.
    EXPECT_EQ(Count(QStringLiteral("Location")), 1);

    // The same work is now undone by hand without the guard, and after that it is committed
    // through the guard. The count goes 1, 1 and then 1 + 2 = 3.
    m_conn->StartTransaction();
    addTwo();
    m_conn->Rollback();
    EXPECT_EQ(Count(QStringLiteral("Location")), 1);

    {
        TDbTransaction transaction(*m_conn);
        addTwo();
        transaction.Commit();
    }
    EXPECT_EQ(Count(QStringLiteral("Location")), 3);
    // The guard's Commit has already ended the transaction, so there is nothing open and a second
    // Commit is an error, not a call without effect.
    EXPECT_THROW(m_conn->Commit(), EDbError);
}

TEST_P(DbConnectionTest, RowEditorInsertsAndUpdatesCheckedColumns)
{
    TProjectDbSchema::AddBorehole(m_file, QStringLiteral("First"));
    // Table and key are given in lower case, and the editor has to find "Location" and "BhId" in
    // the database by itself. Column names below are mixed in case for the same reason.
    TDbRowEditor editor(*m_conn, QStringLiteral("location"), QStringLiteral("bhid"));
    EXPECT_TRUE(editor.HasColumn(QStringLiteral("EASTING")));
    EXPECT_EQ(editor.Column(QStringLiteral("driller")).Size, 40);
    // The unknown column is refused at SetValue, before any insert has begun, so a misspelled name
    // cannot get as far as a statement.
    EXPECT_THROW(editor.SetValue(QStringLiteral("Eastings"), 1), EDbError);

    editor.BeginInsert();
    // The value holds a quote and braces on purpose. Pasted into the SQL, the quote would end the
    // literal and the braces could be taken for an {id ...} escape. It is compared unchanged
    // below, so it must travel as a bound value.
    editor.SetValue(QStringLiteral("name"), QStringLiteral("O'Brien {1}"));
    editor.SetValue(QStringLiteral("Easting"), 12.5);
    editor.SetValue(QStringLiteral("ShowOnMap"), true);
    // Post runs the insert and returns the new row's key. The key is compared with the highest
    // BhId in the file, since the row just added is the newest, and with the key the connection
    // itself reports.
    const qint64 id = editor.Post();
    EXPECT_EQ(id,
              TProjectDbSchema::Scalar(m_file, QStringLiteral("SELECT MAX(\"BhId\") FROM \"Location\"")).toLongLong());
    EXPECT_EQ(m_conn->LastInsertId(), id);

    // The edit sets two columns and leaves Name alone. Name is read back below with its old value,
    // so an edit must write just the columns that were set and not clear the others.
    editor.BeginEdit(id);
    editor.SetValue(QStringLiteral("Easting"), 13.0);
    editor.SetNull(QStringLiteral("ShowOnMap"));
    EXPECT_EQ(editor.Post(), id);
    const QVariantList row = TProjectDbSchema::Rows(m_file,
                                                    QStringLiteral("SELECT \"Name\", \"Easting\", \"ShowOnMap\" "
                                                                   "FROM \"Location\" WHERE \"BhId\" = ?"),
                                                    {id})
                                 .value(0);
    // If no row was found, value(0) gives an empty list instead of failing, so the size is checked
    // before the three cells are read.
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0].toString(), QStringLiteral("O'Brien {1}"));
    EXPECT_EQ(row[1].toDouble(), 13.0);
    EXPECT_TRUE(row[2].isNull());

    // A key that names no row is a failure, not a silent no-op.
    editor.BeginEdit(id + 100);
    editor.SetValue(QStringLiteral("Easting"), 1.0);
    EXPECT_THROW(editor.Post(), EDbError);
    // The key column is looked up in the constructor, so an editor with an unknown key cannot come
    // into being at all.
    EXPECT_THROW(TDbRowEditor(*m_conn, QStringLiteral("Location"), QStringLiteral("NoKey")), EDbError);
}

TEST_P(DbConnectionTest, TablesAndColumnsInTheDatabasesSpelling)
{
    // Names are stored in one spelling and asked for in any. HasTable only answers yes or no,
    // while RequireTable and RequireColumn return the database's spelling and raise when there is
    // no match.
    const QStringList tables = m_conn->Tables();
    for (const char *table : {"Location", "ProjectInfo", "ddTable", "Lithology", "TmInterval"})
        EXPECT_TRUE(tables.contains(QString::fromUtf8(table))) << table;
    EXPECT_TRUE(m_conn->HasTable(QStringLiteral("DDTABLE")));
    EXPECT_EQ(m_conn->RequireTable(QStringLiteral("lithology")), QStringLiteral("Lithology"));
    EXPECT_EQ(m_conn->RequireColumn(QStringLiteral("LITHTYPE"), QStringLiteral("gvalue")), QStringLiteral("GValue"));

    struct Expected {
        const char *table;
        const char *column;
        TDbFieldType type;
        int size;
    };
    // The sizes show which types carry a length: the String column reports its declared 50, while
    // the memo, number, boolean and date-time columns report 0. These types must come out the same
    // on both access paths, although the two drivers describe columns in their own ways.
    for (const Expected &e : {Expected{"Location", "BhId", TDbFieldType::Integer, 0},
                              Expected{"Location", "Name", TDbFieldType::String, 50},
                              Expected{"Location", "Easting", TDbFieldType::Float, 0},
                              Expected{"Location", "Comments", TDbFieldType::Memo, 0},
                              Expected{"Location", "ShowOnMap", TDbFieldType::Boolean, 0},
                              Expected{"TmInterval", "SampleDate", TDbFieldType::DateTime, 0}}) {
        const auto columns = m_conn->Columns(QString::fromUtf8(e.table));
        const auto found = std::find_if(columns.begin(), columns.end(),
                                        [&](const TDbColumnInfo &c) { return c.Name == QString::fromUtf8(e.column); });
        ASSERT_NE(found, columns.end()) << e.column;
        EXPECT_EQ(found->Type, e.type) << e.column;
        EXPECT_EQ(found->Size, e.size) << e.column;
    }

    try {
        // The name is compared with the known tables and never reaches a statement, so SQL hidden
        // in it fails like any unknown name. It comes back in the message exactly as it was given.
        m_conn->RequireTable(QStringLiteral("Point; DROP TABLE Location"));
        FAIL() << "no error";
    } catch (const EDbError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown table \"Point; DROP TABLE Location\"."));
    }
    try {
        m_conn->RequireColumn(QStringLiteral("location"), QStringLiteral("Colour"));
        FAIL() << "no error";
    } catch (const EDbError &e) {
        // The message mixes two spellings: the table was found, so it appears as "Location"
        // although "location" was asked for, while the unknown column can only be repeated as
        // given.
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown column \"Colour\" in table \"Location\"."));
    }

    // An empty table still tells its columns through its first-row query.
    TDbQuery firstRow(*m_conn);
    // SelectFirstRow builds the engine's own form of a query for one row. Lithology has no rows
    // here, so the fields have to come from the description of the result and not from the data.
    firstRow.SetSQL(m_conn->Profile().SelectFirstRow(QStringLiteral("Lithology")));
    firstRow.Open();
    EXPECT_TRUE(firstRow.IsEmpty());
    EXPECT_TRUE(firstRow.HasField(QStringLiteral("depth1")));
    EXPECT_TRUE(firstRow.HasField(QStringLiteral("LineAmp")));

    // A column added through the layer is known at once.
    EXPECT_THROW(m_conn->RequireColumn(QStringLiteral("Lithology"), QStringLiteral("Extra Note")), EDbError);
    m_conn->ExecSQL(QStringLiteral("ALTER TABLE {id Lithology} ADD {id Extra Note} %1 ;")
                        .arg(m_conn->Profile().TextColumnType(40)));
    EXPECT_EQ(m_conn->RequireColumn(QStringLiteral("Lithology"), QStringLiteral("extra note")),
              QStringLiteral("Extra Note"));
}

TEST_P(DbConnectionTest, AMissingDatabaseFileIsNotCreated)
{
    const QString missing = m_dir.filePath(QStringLiteral("Missing.sqlite"));
    // The connection is a local one because m_conn points at a file that SetUp has already
    // created.
    TDbConnection conn(ParamsFor(missing));
    try {
        conn.Open();
        FAIL() << "no error";
    } catch (const EDbError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("does not exist"))) << e.Message().toStdString();
    }
    // SQLite creates a file by itself when asked to open one that is missing. A mistyped path
    // would then turn into an empty database, so the layer has to stop before the driver is
    // allowed to do that.
    EXPECT_FALSE(QFile::exists(missing));

    // The same object is used again after its failed Open, now with permission to create the file.
    // ExecSQL opens the connection when needed, so no second Open is called for.
    conn.CreateSQLiteFile = true;
    conn.ExecSQL(QStringLiteral("CREATE TABLE {id T} ({id A} INTEGER)"));
    EXPECT_TRUE(QFile::exists(missing));
    EXPECT_TRUE(conn.HasTable(QStringLiteral("T")));
}

// A generated database starts empty whatever stood at its place before, and a
// place that cannot be cleared is refused rather than written into.
// The direct ODBC link lists the columns of the table named, not of every
// table the name matches as a search pattern ("_" any letter, "%" any text).
TEST(DbOdbcDirectTest, ColumnsAreThoseOfTheTableNamed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Catalog.sqlite"));
    // Read as a search pattern, "Lith_1" would also match LithX1, and "Pct%" would also match
    // PctAB. No column name appears in two of the tables, so a column from the wrong one is
    // recognized by its name.
    TProjectDbSchema::ExecAll(file, {QStringLiteral("CREATE TABLE \"Lith_1\" (\"Own\" INTEGER)"),
                                     QStringLiteral("CREATE TABLE \"LithX1\" (\"Other\" INTEGER, \"More\" TEXT)"),
                                     QStringLiteral("CREATE TABLE \"Pct%\" (\"Mine\" REAL)"),
                                     QStringLiteral("CREATE TABLE \"PctAB\" (\"Theirs\" REAL)")});
    TDbOdbcDirect link;
    link.Connect(QStringLiteral("Driver=SQLite3;Database=") + file + u';', file);
    const std::pair<const char *, QStringList> cases[] = {
        {"Lith_1", {QStringLiteral("Own")}},
        {"LithX1", {QStringLiteral("Other"), QStringLiteral("More")}},
        {"Pct%", {QStringLiteral("Mine")}},
    };
    for (const auto &[table, expected] : cases) {
        SCOPED_TRACE(table);
        QStringList names;
        for (const TDbColumnInfo &column : link.Columns(QString::fromUtf8(table)))
            names << column.Name;
        // The lists are compared in order, so the columns must also come in the order they were
        // created: Other before More.
        EXPECT_EQ(names, expected);
    }
}

// The direct ODBC link reads a NULL cell as NULL and an empty text (a part
// of no bytes) as an empty text, not as NULL: only "no data" at the first
// fetch of a cell, which the MDBTools driver answers for a cell it cannot
// give, is read as no value.
TEST(DbOdbcDirectTest, AnEmptyTextStaysEmptyAndANullStaysNull)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Texts.sqlite"));
    // Between them the rows hold an empty text, a NULL text, a NULL number and a real 0. The 0
    // matters as much as the empty text: it must not be taken for a missing value.
    TProjectDbSchema::ExecAll(file,
                              {QStringLiteral("CREATE TABLE \"T\" (\"Id\" INTEGER, \"Name\" TEXT, \"Depth\" REAL)"),
                               QStringLiteral("INSERT INTO \"T\" VALUES (1, '', NULL)"),
                               QStringLiteral("INSERT INTO \"T\" VALUES (2, NULL, 0)"),
                               QStringLiteral("INSERT INTO \"T\" VALUES (3, 'x', 1.5)")});
    TDbOdbcDirect link;
    link.Connect(QStringLiteral("Driver=SQLite3;Database=") + file + u';', file);
    const TDbOdbcDirect::TResult result =
        link.Select(QStringLiteral("SELECT \"Name\", \"Depth\" FROM \"T\" ORDER BY \"Id\""));
    ASSERT_EQ(result.Rows, 3);
    // Values is one flat list, row after row. With two columns, row r has its name at 2 * r and
    // its depth at 2 * r + 1, so the third row lies at 4 and 5 and three rows fill six places.
    ASSERT_EQ(result.Values.size(), 6u);
    const struct {
        const char *name;  // nullptr for NULL
        bool depthNull;
    } rows[] = {{"", true}, {nullptr, false}, {"x", false}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row + 1);
        const QVariant &name = result.Values[std::size_t(2 * row)];
        EXPECT_EQ(name.isNull(), rows[row].name == nullptr);
        if (rows[row].name) {
            EXPECT_EQ(name.toString(), QLatin1String(rows[row].name));
        }
        EXPECT_EQ(result.Values[std::size_t(2 * row + 1)].isNull(), rows[row].depthNull);
    }
}

TEST(NewSQLiteFileTest, ReplacesAnOlderFileAndRefusesWhatCannotBeRemoved)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Dictionary.sqlite"));
    // The full schema is written first, so the empty table list below shows that the old content
    // is gone and was not merely added to.
    TProjectDbSchema::Create(file);
    const std::unique_ptr<TDbConnection> conn = NewSQLiteFile(file);
    EXPECT_TRUE(conn->Tables().isEmpty());
    conn->ExecSQL(QStringLiteral("CREATE TABLE {id T} ({id A} INTEGER)"));
    // The table list has already been read once, as empty. It is refreshed before it is compared
    // again, so the check does not depend on a list kept from before the new table.
    conn->RefreshMetadata();
    EXPECT_EQ(conn->Tables(), QStringList{QStringLiteral("T")});

    const QString folder = dir.filePath(QStringLiteral("Folder"));
    // A folder cannot be removed the way a file is, which makes it a simple obstacle that behaves
    // the same whatever rights the test runs with.
    ASSERT_TRUE(QDir().mkdir(folder));
    try {
        NewSQLiteFile(folder);
        FAIL() << "no error";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to replace ") + folder + u'.');
    }
}

// A connection that goes while a command still holds its prepared statement
// takes the statement along: no "connection still in use" from QtSql.
TEST_P(DbConnectionTest, ClosingDropsPreparedStatements)
{
    // Qt takes a plain function pointer as message handler, so the lambda cannot capture anything
    // and the list has to be static. A static list outlives the test, and this test runs once per
    // access path, so it is cleared first.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { warnings << text; });
    {
        // A second connection to the same file is used so that it can be destroyed in the middle
        // of the test. m_conn remains for the fixture.
        auto conn = std::make_unique<TDbConnection>(ParamsFor(m_file));
        TDbCommand command(*conn);
        command.SetSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"));
        command.Bind(QStringLiteral("Name"), QStringLiteral("A"));
        command.Execute();
        // Closed and opened again: the command prepares itself anew.
        conn->Close();
        // Close took the prepared statement with it while the command object lived on. The values
        // are bound again, and Execute has to reopen the connection and prepare the statement
        // anew.
        command.Bind(QStringLiteral("Name"), QStringLiteral("B"));
        command.Execute();
        // The connection goes before the command. The command is destroyed at the end of this
        // block, when its connection no longer exists, and the message handler is still in place
        // then, so a complaint from either step is caught.
        conn.reset();
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("Location")), 2);
}

// The suffix names the access path in the test's full name, so a failure tells which driver it
// belongs to. GoogleTest allows just letters, digits and underscores in it.
INSTANTIATE_TEST_SUITE_P(AccessPaths, DbConnectionTest, ::testing::Values(TDbAccess::Native, TDbAccess::Odbc),
                         [](const ::testing::TestParamInfo<TDbAccess> &info) {
                             return info.param == TDbAccess::Native ? std::string("NativeSQLite")
                                                                    : std::string("OdbcSQLite3");
                         });

// ---------------------------------------------------------------------------
// Engines that are not reached here

TEST(DbConnectionEngines, ReadOnlyEngineRefusesEveryWrite)
{
    QTemporaryDir dir;
    // No such file is ever created in the folder. The refusal must therefore come from the kind of
    // engine, before anything looks for the file or tries to connect.
    const QString file = dir.filePath(QStringLiteral("Wells.mdb"));
    TDbConnection conn(TDbParams::FromLines({QStringLiteral("DriverId=MSAcc"), QStringLiteral("Database=") + file}));
    const QString message = QStringLiteral("The database \"%1\" can only be read on this system.").arg(file);
    try {
        conn.ExecSQL(QStringLiteral("DELETE FROM {id Point}"));
        FAIL() << "no error";
    } catch (const EDbError &e) {
        EXPECT_EQ(e.Message(), message);
    }
    TDbCommand command(conn);
    command.SetSQL(QStringLiteral("INSERT INTO {id Point} ({id Depth}) VALUES (:Depth)"));
    // Setting the SQL and binding still work without a connection; the write is refused when it is
    // executed. CheckWritable gives the same refusal without a statement, for callers who want to
    // know beforehand.
    command.Bind(QStringLiteral("Depth"), 1.0);
    EXPECT_THROW(command.Execute(), EDbError);
    EXPECT_THROW(conn.CheckWritable(), EDbError);
    EXPECT_FALSE(conn.Connected());
}

TEST(DbConnectionEngines, SqlServerWithoutAUserNeedsOne)
{
    // Integrated login is asked for and no user is named. The message has to speak of the missing
    // user name and password, so that the user learns what to enter and is not left with a general
    // connection error.
    TDbConnection conn(TDbParams::FromLines({QStringLiteral("DriverId=MSSQL"), QStringLiteral("Server=Srv"),
                                             QStringLiteral("Database=Site"), QStringLiteral("OSAuthent=Yes")}));
    try {
        conn.Open();
        FAIL() << "no error";
    } catch (const EDbError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("user name and password"))) << e.Message().toStdString();
    }
}

TEST(DbConnectionEngines, LoginPromptAsksOnOpen)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Wells.sqlite"));
    TProjectDbSchema::Create(file);
    int asked = 0;
    bool answer = false;
    // The handler is set on the class and not on one connection, and it refers to this test's
    // local variables. It fills in user and password by reference and returns whether the user
    // agreed. It has to be taken away before the test ends, or a later login would write to
    // variables that are gone.
    TDbConnection::SetLoginHandler([&](const TDbParams &, const QString &, QString &user, QString &password) {
        ++asked;
        user = QStringLiteral("geo");
        password = QStringLiteral("s3cret");
        return answer;
    });
    TDbConnection conn(TDbParams::FromLines(TProjectDbSchema::NativeParamLines(file)));
    conn.LoginPrompt = true;
    try {
        conn.Open();
        FAIL() << "no error";
    } catch (const EDbError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Login cancelled."));
    }
    EXPECT_FALSE(conn.Connected());
    // The handler sees the change because it refers to this variable. The second Open asks again,
    // so a cancelled login is not remembered, and the count ends at 2.
    answer = true;
    conn.Open();
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(asked, 2);
    // The user name from the prompt becomes part of the connection's parameters. The password must
    // not appear in the masked lines, which are the form fit for showing or logging.
    EXPECT_EQ(conn.Params().Value(QStringLiteral("User_Name")), QStringLiteral("geo"));
    EXPECT_FALSE(conn.Params().MaskedLines().join(u'\n').contains(QStringLiteral("s3cret")));
    TDbConnection::SetLoginHandler({});
}

// A SQL Server that refuses the connection, or takes it and never answers,
// says so once, in the program's words and within the login's time limit.
// Only ports of this machine are used: one nobody listens on, and one whose
// listener lets the system take connections but never reads or writes.
TEST(DbConnectionEngines, SqlServerThatRefusesOrNeverAnswersSaysSoOnce)
{
    // Listening and closing again is a way to get a port number that the system had free a moment
    // ago. With nobody listening there now, a connection to it is refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 refusingPort = closed.serverPort();
    closed.close();
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    struct Case {
        const char *name;
        quint16 port;
        const char *expected;
    };
    // The refusal comes back immediately, while the silent port accepts the connection and says
    // nothing, so that case has to end by the time limit of 2 seconds.
    for (const Case &c : {Case{"refused", refusingPort, "refused the connection on port"},
                          Case{"never answers", silent.serverPort(), "timed out"}}) {
        SCOPED_TRACE(c.name);
        TDbConnection conn(
            TDbParams::FromLines({QStringLiteral("DriverId=MSSQL"), QStringLiteral("Server=127.0.0.1,%1").arg(c.port),
                                  QStringLiteral("Database=Site"), QStringLiteral("User_Name=geo"),
                                  QStringLiteral("Password=pw"), QStringLiteral("LoginTimeout=2")}));
        QElapsedTimer clock;
        clock.start();
        try {
            conn.Open();
            // The failure is recorded without leaving the test, so the second case still runs when
            // the first one goes wrong.
            ADD_FAILURE() << "connected";
        } catch (const EDbError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.expected))) << e.Message().toStdString();
            // The driver's own wording must not show through in the message; its name is the sign
            // that it did.
            EXPECT_FALSE(e.Message().contains(QStringLiteral("FreeTDS"))) << e.Message().toStdString();
        }
        // The bound is well above the limit of 2 seconds, so a busy machine does not fail the
        // test, while a hang or a long series of attempts still does.
        EXPECT_LT(clock.elapsed(), 8000);
    }
}

// A server named by its instance is found through the SQL Server Browser of
// its host (UDP port 1434) and probed like any other, within the login's
// limit: a Browser that never answers, and an instance whose port takes
// connections but never answers, each say so in time. The host is an address
// of this machine's loopback network of the test's own.
TEST(DbConnectionEngines, SqlServerNamedByInstanceIsProbedWithinTheLoginLimit)
{
    // Process number and clock go into the address so that test runs at the same time do not meet
    // on UDP port 1434, which is fixed and cannot be chosen freely. For process 12345 it begins
    // 127.165.62, from 12345 % 200 + 20 and 61 % 250 + 1.
    const QHostAddress host(QStringLiteral("127.%1.%2.%3")
                                .arg(QCoreApplication::applicationPid() % 200 + 20)
                                .arg(QCoreApplication::applicationPid() / 200 % 250 + 1)
                                .arg(QDateTime::currentMSecsSinceEpoch() % 250 + 1));
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(host));
    const quint16 instancePort = silent.serverPort();
    struct Case {
        const char *name;
        bool browserAnswers;
        const char *expected;
    };
    for (const Case &c : {Case{"no browser", false, "told no port for the instance \"WELLS\""},
                          Case{"instance never answers", true, "timed out"}}) {
        SCOPED_TRACE(c.name);
        // The Browser answers on a thread of its own while Open waits.
        std::atomic<bool> stop = false;
        // This starts out true when no Browser is wanted, so the wait below ends at once.
        // Otherwise it turns true when the thread has bound its port.
        std::atomic<bool> listening = !c.browserAnswers;
        std::thread browser([&] {
            if (!c.browserAnswers)
                return;
            // The socket is created inside the thread because Qt sockets have to be used on the
            // thread they belong to.
            QUdpSocket socket;
            listening = socket.bind(host, 1434);
            // The answer names the instance and gives its TCP port after "tcp". That port belongs
            // to the silent listener, so the open gets past the Browser and then stalls.
            const QByteArray text = "ServerName;TEST;InstanceName;WELLS;IsClustered;No;Version;16.0;tcp;" +
                                    QByteArray::number(instancePort) + ";;";
            while (!stop)
                if (socket.waitForReadyRead(50))
                    while (socket.hasPendingDatagrams()) {
                        const QNetworkDatagram asked = socket.receiveDatagram();
                        QByteArray answer(1, '\x05');
                        // The text's length goes ahead of it in two bytes, low byte first. With a
                        // five-digit port the text is 74 bytes long, which gives 4A and 00.
                        answer += char(text.size() & 0xFF);
                        answer += char(text.size() >> 8);
                        socket.writeDatagram(answer + text, asked.senderAddress(), quint16(asked.senderPort()));
                    }
        });
        QElapsedTimer started;
        started.start();
        // The open must not start before the Browser is bound, or its question could be lost and
        // the test would see the wrong failure. The wait is capped, so a bind that fails cannot
        // hang the run.
        while (!listening && started.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        TDbConnection conn(TDbParams::FromLines({QStringLiteral("DriverId=MSSQL"),
                                                 QStringLiteral("Server=%1\\WELLS").arg(host.toString()),
                                                 QStringLiteral("Database=Site"), QStringLiteral("User_Name=geo"),
                                                 QStringLiteral("Password=pw"), QStringLiteral("LoginTimeout=2")}));
        QElapsedTimer clock;
        clock.start();
        try {
            conn.Open();
            // Leaving the test here would skip the join below, and destroying a thread that was
            // not joined ends the whole program. The failure is therefore recorded without
            // returning.
            ADD_FAILURE() << "connected";
        } catch (const EDbError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.expected))) << e.Message().toStdString();
        }
        EXPECT_LT(clock.elapsed(), 4000);
        // The flag has to be set before the join. The thread looks at it after each wait of at
        // most 50 ms, so the join returns soon.
        stop = true;
        browser.join();
    }
}

// A server of this machine that answers a client's pre-login as a SQL
// Server does and then never answers its login (or, with `refusalDelayMs`
// >= 0, refuses it after that delay): the driver is left waiting for the
// login's answer. Its own thread serves until destroyed; with
// `browserDelayMs` >= 0 a SQL Server Browser on the same address answers the
// instance "WELLS" with the server's port after that delay.
class PreLoginOnlyServer {
public:
    // The threads are started in the body and not in the initializer list, so all the members they
    // use already have their values. The constructor then waits until the port is known and, if
    // wanted, the Browser is bound. It gives up after 5 seconds and leaves the port at 0 when
    // listening failed, which the tests check.
    PreLoginOnlyServer(const QHostAddress &host, int browserDelayMs, int refusalDelayMs = -1)
        : m_host(host), m_refusalDelayMs(refusalDelayMs)
    {
        m_tcp = std::thread([this] { ServeTds(); });
        if (browserDelayMs >= 0)
            m_udp = std::thread([this, browserDelayMs] { ServeBrowser(browserDelayMs); });
        QElapsedTimer started;
        started.start();
        while ((m_port == 0 || (browserDelayMs >= 0 && !m_browserReady)) && started.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Both threads use the members of this object, so they are stopped and joined before it goes.
    // The UDP thread exists only when a Browser was asked for, hence the joinable check.
    ~PreLoginOnlyServer()
    {
        m_stop = true;
        m_tcp.join();
        if (m_udp.joinable())
            m_udp.join();
    }
    quint16 Port() const { return m_port; }

private:
    // The server's pre-login answer: version 16.0, no encryption.
    static QByteArray PreLoginAnswer()
    {
        const QByteArray payload = QByteArray::fromHex("00000b0006"
                                                       "0100110001"
                                                       "ff"
                                                       "100000000000"
                                                       "02");
        QByteArray packet = QByteArray::fromHex("0401");
        // The length covers the whole packet: the payload plus the eight bytes written around it
        // here, namely two before the length, two for the length and four after it. It goes out
        // high byte first. The payload has 18 bytes, so the field reads 00 1A, which is 26.
        const int length = 8 + int(payload.size());
        packet += char((length >> 8) & 0xFF);
        packet += char(length & 0xFF);
        packet += QByteArray::fromHex("00000100");
        return packet + payload;
    }
    // The server's refusal of a login in the protocol version the client
    // asked for (7.2 and later widen two fields): error 18456, then the end
    // of the answer with its error flag.
    static QByteArray RefusalAnswer(quint32 clientVersion)
    {
        // The top byte of the version decides the layout: 0x74000004 gives 0x74 and the wide
        // fields, while 0x71000001 gives 0x71 and the narrow ones. With the wrong width the client
        // would read the rest of the answer out of step and report a broken reply instead of the
        // refusal.
        const bool wide = (clientVersion >> 24) >= 0x72;
        // Writes the lowest byte first. The error number 18456 is 0x4818, so four bytes of it come
        // out as 18 48 00 00.
        const auto little = [](quint64 value, int bytes) {
            QByteArray out;
            for (int i = 0; i < bytes; ++i)
                out += char((value >> (8 * i)) & 0xFF);
            return out;
        };
        const QString text = QStringLiteral("Login failed for user 'geo'.");
        const QString serverName = QStringLiteral("TEST");
        QByteArray error = little(18456, 4) + char(1) + char(14);
        // The count is in characters while the text takes two bytes for each, so 28 is written
        // ahead of 56 bytes. The UTF-16 data is copied in the machine's own byte order, which fits
        // the protocol on little-endian machines.
        error += little(quint64(text.size()), 2) +
                 QByteArray(reinterpret_cast<const char *>(text.utf16()), int(text.size() * 2));
        // The server's name has a length of one byte, also counted in characters.
        error += char(serverName.size()) +
                 QByteArray(reinterpret_cast<const char *>(serverName.utf16()), int(serverName.size() * 2));
        error += char(0) + little(1, wide ? 4 : 2);
        // This length, unlike the ones inside, counts bytes. With the wide layout the error part
        // is 78 bytes long, with the narrow one 76.
        QByteArray payload = char(0xAA) + little(quint64(error.size()), 2) + error;
        payload += char(0xFD) + little(0x0002, 2) + little(0, 2) + little(0, wide ? 8 : 4);
        const int length = 8 + int(payload.size());
        QByteArray packet = QByteArray::fromHex("0401");
        packet += char((length >> 8) & 0xFF);
        packet += char(length & 0xFF);
        packet += QByteArray::fromHex("00000100");
        return packet + payload;
    }
    // Runs on its own thread and handles all clients in one loop with short waits, so that m_stop
    // is noticed soon. It has to serve several, because a client may connect once to probe the
    // port and again to log in.
    void ServeTds()
    {
        QTcpServer server;
        if (!server.listen(m_host))
            return;
        // The port is published after listening has begun, so whoever sees a value other than 0
        // can connect.
        m_port = server.serverPort();
        struct Client {
            std::unique_ptr<QTcpSocket> Socket;
            bool PreLoginAnswered = false;
            QElapsedTimer LoginAsked;
            quint32 Version = 0;
        };
        // Declared after the server and so destroyed before it. The sockets are also children of
        // the server object, and in the other order the server would delete them first and the
        // list a second time.
        std::vector<Client> clients;
        while (!m_stop) {
            if (server.waitForNewConnection(10))
                clients.emplace_back().Socket.reset(server.nextPendingConnection());
            for (Client &client : clients) {
                // A login is waiting and its delay has passed. The timer is invalid until a login
                // arrives, and a negative delay keeps the refusal from ever being sent, which
                // leaves the driver waiting.
                if (client.LoginAsked.isValid() && m_refusalDelayMs >= 0 &&
                    client.LoginAsked.elapsed() >= m_refusalDelayMs) {
                    // The timer is invalidated so that the refusal goes out once and not on each
                    // later round.
                    client.LoginAsked.invalidate();
                    client.Socket->write(RefusalAnswer(client.Version));
                    client.Socket->waitForBytesWritten(100);
                }
                // A failed wait does not mean there is nothing to read: data may have come in
                // during an earlier wait and lie in the buffer already. A client is passed over
                // only when both are empty.
                if (!client.Socket->waitForReadyRead(5) && client.Socket->bytesAvailable() == 0)
                    continue;
                const QByteArray asked = client.Socket->readAll();
                // The first byte tells the kind of packet, and what one read returns is treated as
                // one whole packet. That holds for the short exchanges of these tests.
                if (!client.PreLoginAnswered && asked.startsWith('\x12')) {
                    client.PreLoginAnswered = true;
                    client.Socket->write(PreLoginAnswer());
                    client.Socket->waitForBytesWritten(100);
                } else if (asked.startsWith('\x10') && asked.size() >= 16) {
                    // The login's version field, little-endian after the
                    // header and the login's length.
                    client.Version = quint8(asked[12]) | quint32(quint8(asked[13])) << 8 |
                                     quint32(quint8(asked[14])) << 16 | quint32(quint8(asked[15])) << 24;
                    client.LoginAsked.start();
                }
            }
        }
    }
    void ServeBrowser(int delayMs)
    {
        QUdpSocket socket;
        // The flag keeps the result of the bind, so it stays false when the port could not be
        // taken and the constructor's wait then runs to its cap.
        m_browserReady = socket.bind(m_host, 1434);
        while (!m_stop)
            if (socket.waitForReadyRead(20))
                while (socket.hasPendingDatagrams()) {
                    const QNetworkDatagram asked = socket.receiveDatagram();
                    // The delay comes before each answer and uses up part of the caller's login
                    // limit, which is the purpose of this Browser.
                    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                    const QByteArray text = "ServerName;TEST;InstanceName;WELLS;IsClustered;No;Version;16.0;tcp;" +
                                            QByteArray::number(m_port.load()) + ";;";
                    QByteArray answer(1, '\x05');
                    answer += char(text.size() & 0xFF);
                    answer += char(text.size() >> 8);
                    socket.writeDatagram(answer + text, asked.senderAddress(), quint16(asked.senderPort()));
                }
    }

    QHostAddress m_host;
    int m_refusalDelayMs;
    // This and the two flags below are atomic because the server threads and the test's thread
    // read and write them without a lock.
    std::atomic<quint16> m_port = 0;
    std::atomic<bool> m_browserReady = false;
    std::atomic<bool> m_stop = false;
    std::thread m_tcp;
    std::thread m_udp;
};

// A name server of the test's own in place of the system's: it answers
// every name with one address after a delay, or (`never`) not at all until
// the test ends.
class DelayedNameServer {
public:
    static constexpr int kNever = -1;
    // The lookup copies the host and the delay and does not touch this object, since a lookup may
    // still be waiting on another thread when the object is gone. A delay of 0 answers at once.
    DelayedNameServer(const QHostAddress &host, int delayMs)
    {
        Released() = false;
        SetHostLookup([host, delayMs](const QString &) {
            QElapsedTimer clock;
            clock.start();
            // Short sleeps are used instead of one long one, so that a lookup without an end
            // notices the release within about 5 ms.
            while (!Released() && (delayMs == kNever || clock.elapsed() < delayMs))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return delayMs == kNever ? QList<QHostAddress>() : QList<QHostAddress>{host};
        });
    }
    ~DelayedNameServer()
    {
        // Released is set first, so a lookup that is still waiting ends. The replacement function
        // is removed after that.
        Released() = true;
        SetHostLookup({});
    }

private:
    // Set when the test is done: a lookup left waiting then ends.
    static std::atomic<bool> &Released()
    {
        static std::atomic<bool> released = false;
        return released;
    }
};

// The seconds an open's message says were waited.
double WaitedSeconds(const QString &message)
{
    // For "waited 2.0 s" this returns 2.0. Without such words it returns -1, which no real waiting
    // time can match, so the caller's comparison fails.
    static const QRegularExpression waited(QStringLiteral("waited ([0-9.]+) s"));
    const QRegularExpressionMatch match = waited.match(message);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// An address of this machine's loopback network for the test's own servers.
QHostAddress TestServerHost(int salt)
{
    return QHostAddress(QStringLiteral("127.%1.%2.%3")
                            .arg(QCoreApplication::applicationPid() % 200 + 20)
                            .arg(QCoreApplication::applicationPid() / 200 % 250 + 1)
                            .arg((QDateTime::currentMSecsSinceEpoch() + salt) % 250 + 1));
}

// The message of a failed open, or a test failure when it connected.
QString OpenFailure(TDbConnection &conn)
{
    try {
        conn.Open();
        // FAIL() cannot stand here because it returns without a value and this function has one.
        // The test goes on with the empty string returned below.
        ADD_FAILURE() << "connected";
    } catch (const EDbError &e) {
        return e.Message();
    }
    return QString();
}

// A connection to a SQL Server with the test's login and limit.
TDbParams SqlServerParams(const QString &server, int limitSeconds)
{
    return TDbParams::FromLines({QStringLiteral("DriverId=MSSQL"), QStringLiteral("Server=") + server,
                                 QStringLiteral("Database=Site"), QStringLiteral("User_Name=geo"),
                                 QStringLiteral("Password=pw"), QStringLiteral("LoginTimeout=%1").arg(limitSeconds)});
}

// The name's lookup, the Browser, the connection and the login share one
// limit: a server that answers the pre-login and never the login ends the
// open at the login's limit, to within a tenth or two of a second, however
// long the name server or the Browser took (the driver counts its own limit
// in whole seconds), and the message says how long was waited.
TEST(DbConnectionEngines, OneDeadlineForTheWholeLogin)
{
    const QHostAddress host = TestServerHost(7);
    constexpr int kLimitSeconds = 2;
    // It has to differ from kNever, which is -1 and means that a name is looked up but never
    // answered.
    constexpr int kByAddress = -2;  // no name to look up
    const struct {
        const char *name;
        int browserDelayMs;  // -1: the server is named by its port
        int nameServerDelayMs;
    } cases[] = {{"named by its address and port", -1, kByAddress},
                 {"found by a Browser answering at once", 0, kByAddress},
                 {"found by a Browser answering late", 1700, kByAddress},
                 {"named by a name the name server answers late", -1, 1600},
                 {"named by a name the name server never answers", -1, DelayedNameServer::kNever}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new server is started for each case, so no connection or flag is carried over from the
        // one before. No refusal delay is given, so the login is never answered.
        PreLoginOnlyServer server(host, c.browserDelayMs);
        ASSERT_NE(server.Port(), 0);
        std::optional<DelayedNameServer> nameServer;
        // The name server is installed just for the cases that use a name. Being declared before
        // the connection, it is destroyed after it, so it is still in place while the connection
        // is closed.
        if (c.nameServerDelayMs != kByAddress)
            nameServer.emplace(host, c.nameServerDelayMs);
        const QString hostName = nameServer ? QStringLiteral("wells-db.test") : host.toString();
        const QString name = c.browserDelayMs < 0 ? QStringLiteral("%1,%2").arg(hostName).arg(server.Port())
                                                  : hostName + QStringLiteral("\\WELLS");
        TDbConnection conn(SqlServerParams(name, kLimitSeconds));
        QElapsedTimer clock;
        clock.start();
        const QString message = OpenFailure(conn);
        const qint64 elapsed = clock.elapsed();
        EXPECT_TRUE(message.contains(QStringLiteral("timed out"))) << message.toStdString();
        // A Browser taking 1.7 s leaves 0.3 s of the 2 s. A driver limit rounded up to one whole
        // second would end the open at about 2.7 s, and a fresh limit for the login at 3.7 s. Both
        // are beyond the 2.2 s allowed here.
        EXPECT_LT(elapsed, kLimitSeconds * 1000 + 200);
        // The time said is the time waited, to a tenth (and the clock's
        // start and end a little apart).
        EXPECT_NEAR(WaitedSeconds(message), elapsed / 1000.0, 0.25) << message.toStdString();
        // The lower bound, 1.9 s, catches an open that gives up early, for example because the
        // time left was rounded down to whole seconds.
        EXPECT_GE(WaitedSeconds(message), kLimitSeconds - 0.1) << message.toStdString();
    }
}

// What the server answers to a login within the limit is taken, however
// little of the limit the name server or the Browser left: the driver is not
// cut short to the whole seconds left. The server refuses the login, so the
// message says that and not a time-out.
TEST(DbConnectionEngines, LoginAnsweredLateButInTimeIsTaken)
{
    const QHostAddress host = TestServerHost(11);
    constexpr int kLimitSeconds = 2;
    // The lookup or the Browser takes 1.2 s and the refusal comes 0.5 s after the login, 1.7 s in
    // all and within the limit of 2 s. The 0.8 s left after the first step is less than one whole
    // second, so rounding it down would leave the login no time at all.
    constexpr int kRefusalDelayMs = 500;
    const struct {
        const char *name;
        int browserDelayMs;  // -1: the server is named by its port
        int nameServerDelayMs;
    } cases[] = {{"name server answering late", -1, 1200}, {"Browser answering late", 1200, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PreLoginOnlyServer server(host, c.browserDelayMs, kRefusalDelayMs);
        ASSERT_NE(server.Port(), 0);
        // Both cases use a name, so both need this name server. In the Browser case its delay is 0
        // and the whole delay falls on the Browser.
        const DelayedNameServer nameServer(host, c.nameServerDelayMs);
        const QString name = c.browserDelayMs < 0 ? QStringLiteral("wells-db.test,%1").arg(server.Port())
                                                  : QStringLiteral("wells-db.test\\WELLS");
        TDbConnection conn(SqlServerParams(name, kLimitSeconds));
        const QString message = OpenFailure(conn);
        // The user name in the message shows that the server's answer was read and understood. If
        // the open had given up first, the message would speak of a time-out.
        EXPECT_TRUE(message.contains(QStringLiteral("refused the login of \"geo\""))) << message.toStdString();
    }
}

}  // namespace
