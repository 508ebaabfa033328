/*
 * Checks how a list of field definitions becomes columns of a project table. One suite compares
 * the generated ALTER TABLE text for three database engines without running it. The other executes
 * the statements on a SQLite file, once through the native driver and once through ODBC, and looks
 * at the resulting columns, the error count and the log. Its fixture creates the database first,
 * then opens the connection and installs a file-based error reporter. Later tests push names full
 * of quotes, braces and separators through the insert, edit, select and delete paths as well.
 */
#include "projectdb/DbDataDefs.h"

#include "platform/db/DbSelect.h"

#include "platform/db/DbConnection.h"
#include "platform/db/DbProfile.h"
#include "projectdb/ProjectDbSchema.h"
#include "shell/ErrorUnit.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The four line columns for the Lithology table: three integers and one float, given as name,
// caption, type and size.
TLcFieldsQd LineColumns()
{
    TLcFieldsQd fields;
    fields.Add(QStringLiteral("LineStyle"), QStringLiteral("Line Style"), lfInteger, 4);
    fields.Add(QStringLiteral("LineWidth"), QStringLiteral("Line Width"), lfInteger, 4);
    fields.Add(QStringLiteral("LineColor"), QStringLiteral("Line Color"), lfInteger, 4);
    fields.Add(QStringLiteral("LineAmp"), QStringLiteral("Line Amplitude"), lfFloat, 8);
    return fields;
}

struct StatementCase {
    // Becomes the suffix of the test's name, so it has to stay a plain identifier.
    const char *name;
    TDbEngine engine;
    QStringList expected;
};

class AddFieldStatementsTest : public ::testing::TestWithParam<StatementCase> {};

// Existing columns are passed over (any case); the rest are typed for the engine.
TEST_P(AddFieldStatementsTest, TypedForTheEngine)
{
    // Six fields go in and three statements come out. LineStyle and LineColor are dropped because
    // the existing columns match them without regard to case, and the boolean Checked gets no
    // statement for these engines. LineWidth, LineAmp and Remark remain, in the order they were
    // added.
    TLcFieldsQd fields = LineColumns();
    fields.Add(QStringLiteral("Remark"), QStringLiteral("Remark"), lfString, 40);
    fields.Add(QStringLiteral("Checked"), QStringLiteral("Checked"), lfBoolean, 1);
    const TDbProfile &profile = TDbProfile::For(GetParam().engine);
    QStringList sql;
    // The statements are built in a neutral form; Expand then puts in the engine's own identifier
    // quotes, and that finished text is what gets compared.
    for (const QString &statement :
         fields.AddFieldStatements(profile, QStringLiteral("Lithology"),
                                   {QStringLiteral("BhId"), QStringLiteral("linestyle"), QStringLiteral("LINECOLOR")}))
        sql << profile.Expand(statement);
    EXPECT_EQ(sql, GetParam().expected);
}

// The engines differ in two places: brackets against double quotes, and TEXT against NVARCHAR for
// the string. The comparison is exact, so even the two blanks before the semicolon of the integer
// column count.
INSTANTIATE_TEST_SUITE_P(
    Engines, AddFieldStatementsTest,
    ::testing::Values(StatementCase{"Access",
                                    TDbEngine::MSAccess,
                                    {"ALTER TABLE [Lithology] ADD [LineWidth] INTEGER NULL  ;",
                                     "ALTER TABLE [Lithology] ADD [LineAmp] FLOAT NULL ;",
                                     "ALTER TABLE [Lithology] ADD [Remark] TEXT (40) NULL ;"}},
                      StatementCase{"SqlServer",
                                    TDbEngine::MSSQL,
                                    {"ALTER TABLE [Lithology] ADD [LineWidth] INTEGER NULL  ;",
                                     "ALTER TABLE [Lithology] ADD [LineAmp] FLOAT NULL ;",
                                     "ALTER TABLE [Lithology] ADD [Remark] NVARCHAR (40) NULL ;"}},
                      StatementCase{"SQLite",
                                    TDbEngine::SQLite,
                                    {"ALTER TABLE \"Lithology\" ADD \"LineWidth\" INTEGER NULL  ;",
                                     "ALTER TABLE \"Lithology\" ADD \"LineAmp\" FLOAT NULL ;",
                                     "ALTER TABLE \"Lithology\" ADD \"Remark\" NVARCHAR (40) NULL ;"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Executed on SQLite through both access paths.
class AddFieldsToDBTest : public ::testing::TestWithParam<bool> {
protected:
    // The schema is made without the line columns so that there is something to add, and the file
    // must exist before the connection is opened on it. A true parameter selects ODBC, false the
    // native driver.
    AddFieldsToDBTest()
    {
        TProjectDbOptions options;
        options.LithLineColumns = false;
        TProjectDbSchema::Create(db, options);
        conn = std::make_unique<TDbConnection>(TDbParams::FromLines(
            GetParam() ? TProjectDbSchema::OdbcParamLines(db) : TProjectDbSchema::NativeParamLines(db)));
        // The reporter is owned by the global error object; the pointer kept here is borrowed and
        // becomes invalid with FreeErrorObj.
        reporter = &SetErrorObj(std::make_unique<TErrorObj>(QString(), log));
        reporter->SetMode(elmFile);
    }
    // The body runs before the members are destroyed, so the reporter lets go of its log while the
    // temporary folder still exists.
    ~AddFieldsToDBTest() override { FreeErrorObj(); }

    // Asks SQLite itself, apart from the connection under test. In a table_info row the column's
    // name is the second value, hence index 1.
    QStringList Columns(const QString &table) const
    {
        QStringList names;
        for (const QVariantList &row :
             TProjectDbSchema::Rows(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            names << row.at(1).toString();
        return names;
    }
    QString Log() const
    {
        // Closed first so that text still waiting in a buffer is in the file. If there is no log
        // the result is an empty string.
        reporter->CloseErrFile();
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TestHome home;
    QTemporaryDir dir;
    // This and the next member are initialised from dir, which therefore has to be declared before
    // them.
    QString db = dir.filePath(QStringLiteral("P.sqlite"));
    QString log = dir.filePath(QStringLiteral("ImportError.log"));
    std::unique_ptr<TDbConnection> conn;
    TErrorObj *reporter = nullptr;
};

TEST_P(AddFieldsToDBTest, AddsMissingColumnsOnce)
{
    // The return value says whether columns were added: true the first time, and false on the
    // repeat, which is not an error, as the count of 0 below shows.
    EXPECT_TRUE(LineColumns().AddFieldsToDB(*conn, QStringLiteral("Lithology")));
    const QStringList columns = Columns(QStringLiteral("Lithology"));
    for (const char *name : {"LineStyle", "LineWidth", "LineColor", "LineAmp"})
        EXPECT_TRUE(columns.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(Columns(QStringLiteral("Stratigraphy")).contains(QStringLiteral("LineStyle")));
    // All present: nothing is executed.
    EXPECT_FALSE(LineColumns().AddFieldsToDB(*conn, QStringLiteral("Lithology")));
    EXPECT_EQ(reporter->ErrorCount, 0);
    // The new columns are usable at once on the same connection.
    EXPECT_EQ(conn->RequireColumn(QStringLiteral("Lithology"), QStringLiteral("lineamp")), "LineAmp");
}

TEST_P(AddFieldsToDBTest, AFailingStatementRollsEverythingBack)
{
    // Extra is valid and comes first, so it has already been added when the second Twice is
    // refused. That it is gone afterwards shows that one transaction spans the whole list.
    TLcFieldsQd fields;
    fields.Add(QStringLiteral("Extra"), QStringLiteral("Extra"), lfFloat, 8);
    fields.Add(QStringLiteral("Twice"), QStringLiteral("Twice"), lfInteger, 4);
    fields.Add(QStringLiteral("Twice"), QStringLiteral("Twice"), lfInteger, 4);  // the engine refuses the second
    EXPECT_FALSE(fields.AddFieldsToDB(*conn, QStringLiteral("Stratigraphy")));
    const QStringList columns = Columns(QStringLiteral("Stratigraphy"));
    EXPECT_FALSE(columns.contains(QStringLiteral("Extra")));
    EXPECT_FALSE(columns.contains(QStringLiteral("Twice")));
    EXPECT_EQ(reporter->ErrorCount, 1);
    EXPECT_TRUE(Log().contains(QStringLiteral("Error adding fields to 'Stratigraphy'")));
    EXPECT_FALSE(conn->InTransaction());
}

TEST_P(AddFieldsToDBTest, UnknownTableIsReportedNotCreated)
{
    // The text is taken as the name of a table and looked up; no such table exists, so it is
    // reported and the Point table survives.
    EXPECT_FALSE(LineColumns().AddFieldsToDB(*conn, QStringLiteral("Lithology\"; DROP TABLE \"Point")));
    EXPECT_EQ(reporter->ErrorCount, 1);
    EXPECT_TRUE(conn->HasTable(QStringLiteral("Point")));
}

// Names a user can type: a brace that would end an escape, brackets,
// quotes, statement separators, comment marks and keywords.
const QStringList kHostileNames = {QStringLiteral("y} TEXT; DROP TABLE Location; --"),
                                   QStringLiteral("a]b [c]"),
                                   QStringLiteral("q\"uote\"\""),
                                   QStringLiteral("semi;colon"),
                                   QStringLiteral("Select"),
                                   QStringLiteral("x}}y{id z}")};

// Every name is added as it is written, and nothing else runs.
TEST_P(AddFieldsToDBTest, HostileFieldNamesAreAddedAsTheyAre)
{
    TLcFieldsQd fields;
    for (const QString &name : kHostileNames)
        fields.Add(name, name, lfString, 20);
    EXPECT_TRUE(fields.AddFieldsToDB(*conn, QStringLiteral("Location")));
    EXPECT_EQ(reporter->ErrorCount, 0) << Log().toStdString();
    const QStringList columns = Columns(QStringLiteral("Location"));
    for (const QString &name : kHostileNames)
        EXPECT_TRUE(columns.contains(name)) << name.toStdString();
    EXPECT_TRUE(conn->HasTable(QStringLiteral("Location")));
}

// The statement paths of the layer with such names as tables and columns: a
// select with a condition, a row inserted and edited, a delete.
TEST_P(AddFieldsToDBTest, HostileTableAndColumnNamesOnEveryStatementPath)
{
    for (const QString &name : kHostileNames) {
        SCOPED_TRACE(name.toStdString());
        // The table and its text column get the same difficult name. arg() replaces both %1 marks,
        // and the quoting doubles an inner quote, so a"b would become "a""b".
        const QString quoted = TDbProfile::For(TDbEngine::SQLite).QuoteIdentifier(name);
        TProjectDbSchema::Exec(db, QStringLiteral("CREATE TABLE %1 (Id INTEGER PRIMARY KEY, %1 TEXT)").arg(quoted));
        // The table was made through a different connection, so the metadata this one holds has to
        // be read again before the name can be found.
        conn->RefreshMetadata();

        TDbRowEditor row(*conn, name, QStringLiteral("Id"));
        row.BeginInsert();
        row.SetValue(name, QStringLiteral("first"));
        // Post returns the key of the new row, which the edit, the select and the delete below all
        // use.
        const qint64 id = row.Post();
        row.BeginEdit(id);
        row.SetValue(name, QStringLiteral("edited"));
        row.Post();

        TDbQuery query(*conn);
        query.SetSelect(TDbSelect(name, {name}).Where(QStringLiteral("Id"), QStringLiteral("Id")).OrderBy(name));
        query.SetParam(QStringLiteral("Id"), id);
        query.Open();
        ASSERT_EQ(query.RecordCount(), 1);
        EXPECT_EQ(query.Field(0).AsString(), QStringLiteral("edited"));
        query.Close();

        // IdEscape wraps a name in the neutral form that ExecSQL expands later, so a brace inside
        // the name must not end the wrapping early. Both names go into one arg() call, so the
        // second substitution does not search the text of the first. The result 1 is the number of
        // rows deleted.
        EXPECT_EQ(conn->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2 = :Id")
                                    .arg(TDbProfile::IdEscape(name), TDbProfile::IdEscape(QStringLiteral("Id"))),
                                {{QStringLiteral("Id"), id}}),
                  1);
        EXPECT_TRUE(conn->HasTable(QStringLiteral("Location")));
    }
}

INSTANTIATE_TEST_SUITE_P(AccessPaths, AddFieldsToDBTest, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Odbc" : "Native"); });

}  // namespace
