/*
 * Pins down the SQL dialect each TDbProfile produces: quoting of names and texts, expansion of
 * brace escapes, positional parameters and the fixed engine texts. The tests get a profile from
 * TDbProfile::For and compare its output as plain strings, without a connection. Quoting is the
 * base of the rest, because an expanded {id ...} or {s ...} must give the same text as quoting the
 * name or string directly. Input that cannot be expressed for an engine must raise EDbError and
 * not be altered silently.
 */
#include "platform/db/DbConnection.h"
#include "platform/db/DbProfile.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// Identifier and string quoting

struct QuoteCase {
    TDbEngine engine;
    // A QString and not a char pointer, since one case holds a NUL character, which would end a C
    // string.
    QString name;
    const char *expected;  // nullptr: refused with EDbError
};

class DbQuoteIdentifierTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(DbQuoteIdentifierTest, QuotesOrRefuses)
{
    const QuoteCase &c = GetParam();
    const TDbProfile &profile = TDbProfile::For(c.engine);
    if (c.expected)
        EXPECT_EQ(profile.QuoteIdentifier(c.name), QString::fromUtf8(c.expected));
    else
        EXPECT_THROW(profile.QuoteIdentifier(c.name), EDbError);
}

// Just the closing quote character of the engine is doubled: "]" matters within brackets and the
// double quote within double quotes, while the other one passes unchanged. Access refuses "]"
// altogether. Empty names and control characters, 0x7F included, are refused. The literal with
// \x7f is split in two because the hex escape would otherwise take in the following "b".
INSTANTIATE_TEST_SUITE_P(
    Engines, DbQuoteIdentifierTest,
    ::testing::Values(QuoteCase{TDbEngine::SQLite, "Location", "\"Location\""},
                      QuoteCase{TDbEngine::SQLite, "G-Value", "\"G-Value\""},
                      QuoteCase{TDbEngine::SQLite, "a\"b", "\"a\"\"b\""},
                      QuoteCase{TDbEngine::SQLite, "a]b", "\"a]b\""},
                      QuoteCase{TDbEngine::ODBC, "x\"; DROP TABLE y; --", "\"x\"\"; DROP TABLE y; --\""},
                      QuoteCase{TDbEngine::MSSQL, "G-Value", "[G-Value]"}, QuoteCase{TDbEngine::MSSQL, "a]b", "[a]]b]"},
                      QuoteCase{TDbEngine::MSSQL, "a\"b", "[a\"b]"},
                      QuoteCase{TDbEngine::MSAccess, "Sample Date", "[Sample Date]"},
                      QuoteCase{TDbEngine::MSAccess, "a]b", nullptr}, QuoteCase{TDbEngine::SQLite, "", nullptr},
                      QuoteCase{TDbEngine::MSSQL, "", nullptr}, QuoteCase{TDbEngine::SQLite, "a\nb", nullptr},
                      QuoteCase{TDbEngine::MSSQL, "a\tb", nullptr},
                      QuoteCase{TDbEngine::MSAccess,
                                QString::fromUtf8("a\x7f"
                                                  "b"),
                                nullptr},
                      QuoteCase{TDbEngine::SQLite, QString(QChar(0)) + QStringLiteral("x"), nullptr}));

// The four engines share one rule for texts, unlike names: single quotes are doubled.
TEST(DbQuoteString, DoublesQuotesAndRefusesControlCharacters)
{
    for (TDbEngine engine : {TDbEngine::SQLite, TDbEngine::MSSQL, TDbEngine::MSAccess, TDbEngine::ODBC}) {
        const TDbProfile &profile = TDbProfile::For(engine);
        EXPECT_EQ(profile.QuoteString(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
        // A null QString is written as an empty text, not as NULL, whereas an empty identifier is
        // refused.
        EXPECT_EQ(profile.QuoteString(QString()), QStringLiteral("''"));
        EXPECT_THROW(profile.QuoteString(QStringLiteral("a\rb")), EDbError);
    }
}

// ---------------------------------------------------------------------------
// Escape expansion

struct ExpandCase {
    TDbEngine engine;
    const char *sql;
    const char *expected;  // nullptr: refused with EDbError
};

class DbExpandTest : public ::testing::TestWithParam<ExpandCase> {};

// Refusals go through the same table as the expansions: a row whose expected text is nullptr must
// raise.
TEST_P(DbExpandTest, ExpandsOrRefuses)
{
    const ExpandCase &c = GetParam();
    const TDbProfile &profile = TDbProfile::For(c.engine);
    if (c.expected)
        EXPECT_EQ(profile.Expand(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected));
    else
        EXPECT_THROW(profile.Expand(QString::fromUtf8(c.sql)), EDbError);
}

// Keywords match without case, and text outside the escapes is copied as it stands, the parameter
// :Item included. "{s}" is an empty text, but "{id}" has no name and is refused, as are unknown
// keywords, a tab in place of the blank and an escape left open. In "{id a]}}}" the first two
// closing braces stand for one and the third ends the escape, so the name is a]} and MSSQL writes
// [a]]}].
INSTANTIATE_TEST_SUITE_P(
    Engines, DbExpandTest,
    ::testing::Values(
        ExpandCase{TDbEngine::SQLite, "SELECT {id SchemaVer} FROM {id ddTable} WHERE {id TableName} = {s Location}",
                   "SELECT \"SchemaVer\" FROM \"ddTable\" WHERE \"TableName\" = 'Location'"},
        ExpandCase{TDbEngine::MSSQL, "SELECT {id SchemaVer} FROM {id ddTable} WHERE {id TableName} = {s Location}",
                   "SELECT [SchemaVer] FROM [ddTable] WHERE [TableName] = 'Location'"},
        ExpandCase{TDbEngine::MSAccess, "INSERT INTO {id ProjectInfo} ( {id Item} ) VALUES( :Item )",
                   "INSERT INTO [ProjectInfo] ( [Item] ) VALUES( :Item )"},
        ExpandCase{TDbEngine::ODBC, "ALTER TABLE {id Lithology} ADD {id LineAmp} FLOAT NULL ;",
                   "ALTER TABLE \"Lithology\" ADD \"LineAmp\" FLOAT NULL ;"},
        // Only the one blank after the keyword separates; the rest is text.
        ExpandCase{TDbEngine::SQLite, "{s  two}", "' two'"},
        ExpandCase{TDbEngine::SQLite, "{id G-Value}", "\"G-Value\""}, ExpandCase{TDbEngine::SQLite, "{s}", "''"},
        ExpandCase{TDbEngine::SQLite, "WHERE x = {s O'Brien}", "WHERE x = 'O''Brien'"},
        ExpandCase{TDbEngine::SQLite, "{ID Name}", "\"Name\""},
        // Braces inside quoted texts and quoted names are no escapes.
        ExpandCase{TDbEngine::SQLite, "SELECT '{id x}', \"a{b\" FROM t", "SELECT '{id x}', \"a{b\" FROM t"},
        ExpandCase{TDbEngine::SQLite, "SELECT 'it''s {' FROM t", "SELECT 'it''s {' FROM t"},
        ExpandCase{TDbEngine::MSSQL, "SELECT [a{b]]] FROM t", "SELECT [a{b]]] FROM t"},
        // Boolean constants in the engine's own form.
        ExpandCase{TDbEngine::SQLite, "VALUES ({l True}, {l false})", "VALUES (1, 0)"},
        ExpandCase{TDbEngine::MSSQL, "VALUES ({l TRUE})", "VALUES (1)"},
        ExpandCase{TDbEngine::MSAccess, "VALUES ({l True}, {l False})", "VALUES (True, False)"},
        ExpandCase{TDbEngine::SQLite, "VALUES ({l yes})", nullptr},
        ExpandCase{TDbEngine::SQLite, "SELECT {fn NOW()}", nullptr},
        ExpandCase{TDbEngine::SQLite, "SELECT {d 2020-01-01}", nullptr},
        ExpandCase{TDbEngine::SQLite, "SELECT {id Location", nullptr},
        ExpandCase{TDbEngine::SQLite, "SELECT {id}", nullptr},
        ExpandCase{TDbEngine::SQLite, "SELECT {id\tName}", nullptr},
        ExpandCase{TDbEngine::MSAccess, "SELECT {id a]b}", nullptr},
        // A "}" of a name is doubled inside its escape: no name ends it early.
        ExpandCase{TDbEngine::SQLite, "ALTER TABLE {id Location} ADD {id y}} TEXT; DROP TABLE Location; --} TEXT",
                   "ALTER TABLE \"Location\" ADD \"y} TEXT; DROP TABLE Location; --\" TEXT"},
        ExpandCase{TDbEngine::MSSQL, "SELECT {id a]}}}", "SELECT [a]]}]"},
        ExpandCase{TDbEngine::SQLite, "SELECT {s x}} y}", "SELECT 'x} y'"}));

// Whatever the name, its escape expands to exactly that name quoted.
TEST(DbIdEscape, EveryNameExpandsToItselfQuoted)
{
    // Access is left out because it refuses "]", which the name a]b contains.
    for (const TDbEngine engine : {TDbEngine::SQLite, TDbEngine::MSSQL, TDbEngine::ODBC}) {
        const TDbProfile &profile = TDbProfile::For(engine);
        // The names try to end the escape early, look like an escape themselves or equal a
        // keyword. "}}" is the hard one: each brace has to be doubled, giving four before the
        // closing one.
        for (const char *name : {"y} TEXT; DROP TABLE Location; --", "}", "}}", "a]b", "q\"x", "{id z}", "Select"}) {
            SCOPED_TRACE(name);
            const QString text = QString::fromUtf8(name);
            // IdEscape is static and knows no engine; the quoting is chosen when a profile expands
            // the text.
            EXPECT_EQ(profile.Expand(QStringLiteral("DROP TABLE ") + TDbProfile::IdEscape(text)),
                      QStringLiteral("DROP TABLE ") + profile.QuoteIdentifier(text));
        }
    }
}

// ---------------------------------------------------------------------------
// Named parameters

TEST(DbPositionalParams, MarkersOutsideQuotesOnly)
{
    const TDbProfile &sqlite = TDbProfile::For(TDbEngine::SQLite);
    QStringList names;
    // A colon starts a parameter only outside quotes, so "t:x" and ':No' stay. The double colon of
    // x::int is no marker either, and underscores and digits belong to the name, as in item_2.
    EXPECT_EQ(sqlite.PositionalParams(QStringLiteral("SELECT * FROM \"t:x\" WHERE a = :Item and b = ':No' and "
                                                     "c = :Category or d = :item_2 and e = x::int"),
                                      names),
              QStringLiteral("SELECT * FROM \"t:x\" WHERE a = ? and b = ':No' and c = ? or d = ? and e = x::int"));
    // The names come without their colon in the order of the markers, so values can be bound by
    // position.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Item"), QStringLiteral("Category"), QStringLiteral("item_2")}));

    // A name used twice gets a marker each time.
    sqlite.PositionalParams(QStringLiteral("UPDATE t SET a = :V WHERE b <> :V"), names);
    // The list is refilled on each call, not appended to: the three names from before are gone. V
    // is listed twice because each "?" needs its own value.
    EXPECT_EQ(names, (QStringList{QStringLiteral("V"), QStringLiteral("V")}));

    const TDbProfile &mssql = TDbProfile::For(TDbEngine::MSSQL);
    // Bracketed names count as quoted for this engine, so the colon in [a:b] is left alone.
    EXPECT_EQ(mssql.PositionalParams(QStringLiteral("SELECT [a:b] FROM t WHERE x = :X"), names),
              QStringLiteral("SELECT [a:b] FROM t WHERE x = ?"));
    EXPECT_EQ(names, QStringList{QStringLiteral("X")});
}

// ---------------------------------------------------------------------------
// The engine texts

struct EngineTextCase {
    TDbEngine engine;
    const char *firstRow;
    const char *textColumn;
    const char *lastId;
    const char *trueLiteral;
    bool readOnly;
};

class DbEngineTextTest : public ::testing::TestWithParam<EngineTextCase> {};

// The float and integer column types are the same for each engine listed and so are written here,
// while the texts that differ come from the table.
TEST_P(DbEngineTextTest, TextsOfTheEngine)
{
    const EngineTextCase &c = GetParam();
    const TDbProfile &profile = TDbProfile::For(c.engine);
    EXPECT_EQ(profile.Engine(), c.engine);
    // The table name has a blank in it, so the statement is right only if the name was quoted.
    EXPECT_EQ(profile.SelectFirstRow(QStringLiteral("Lith Table")), QString::fromUtf8(c.firstRow));
    EXPECT_EQ(profile.FloatColumnType(), QStringLiteral("FLOAT NULL"));
    // The trailing blank is part of the expected text; trimming it in the profile would fail here.
    EXPECT_EQ(profile.IntegerColumnType(), QStringLiteral("INTEGER NULL "));
    EXPECT_EQ(profile.TextColumnType(40), QString::fromUtf8(c.textColumn));
    EXPECT_EQ(profile.LastIdQuery(), QString::fromUtf8(c.lastId));
    EXPECT_EQ(profile.BooleanLiteral(true), QString::fromUtf8(c.trueLiteral));
    EXPECT_EQ(profile.ReadOnly(), c.readOnly);
    // Without a table name there is nothing to select from, so it raises instead of returning a
    // broken statement.
    EXPECT_THROW(profile.SelectFirstRow(QString()), EDbError);
}

// SQLite limits the rows at the end of the statement and the others use TOP 1 at the front. Access
// stands apart with TEXT columns, True as its literal and being the one read-only engine here. The
// generic ODBC profile combines TOP 1 with double-quoted names.
INSTANTIATE_TEST_SUITE_P(Engines, DbEngineTextTest,
                         ::testing::Values(EngineTextCase{TDbEngine::SQLite, "SELECT * FROM \"Lith Table\" LIMIT 1",
                                                          "NVARCHAR (40) NULL", "SELECT last_insert_rowid()", "1",
                                                          false},
                                           EngineTextCase{TDbEngine::MSSQL, "SELECT TOP 1 * FROM [Lith Table]",
                                                          "NVARCHAR (40) NULL", "SELECT @@IDENTITY", "1", false},
                                           EngineTextCase{TDbEngine::MSAccess, "SELECT TOP 1 * FROM [Lith Table]",
                                                          "TEXT (40) NULL", "SELECT @@IDENTITY", "True", true},
                                           EngineTextCase{TDbEngine::ODBC, "SELECT TOP 1 * FROM \"Lith Table\"",
                                                          "NVARCHAR (40) NULL", "SELECT @@IDENTITY", "1", false}));

TEST(DbProfile, EngineOfAnOdbcDriverByItsName)
{
    // The engine is told from a known product name within the driver name, so longer forms such as
    // "SQLite3 ODBC Driver" match too. The word ODBC decides nothing: "ODBC Driver 18 for SQL
    // Server" is MSSQL. An unknown or empty name falls back to the generic ODBC engine without an
    // error.
    const std::pair<const char *, TDbEngine> cases[] = {
        {"SQLite3", TDbEngine::SQLite},          {"SQLite3 ODBC Driver", TDbEngine::SQLite},
        {"FreeTDS", TDbEngine::MSSQL},           {"ODBC Driver 18 for SQL Server", TDbEngine::MSSQL},
        {"MDBTools", TDbEngine::MSAccess},       {"Microsoft Access Driver (*.mdb, *.accdb)", TDbEngine::MSAccess},
        {"PostgreSQL Unicode", TDbEngine::ODBC}, {"", TDbEngine::ODBC},
    };
    for (const auto &[name, engine] : cases)
        EXPECT_EQ(TDbProfile::EngineOfOdbcDriver(QString::fromUtf8(name)), engine) << name;
}

}  // namespace
