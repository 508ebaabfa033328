/*
 * Covers the way connection parameters are parsed, written back and masked, and how TDbConnection
 * turns them into a Qt driver name and an ODBC connection string. The parameter tests work on
 * TDbParams directly, while the table of driver ids feeds parameter lines through FromLines into a
 * connection that is never opened. Quoting ties the parts together: a value put in braces by
 * QuoteValue must survive parsing and must stay hidden in the masked forms.
 */
#include "platform/db/DbConnection.h"

#include <gtest/gtest.h>

namespace {

TEST(DbParams, LinesAndConnectionStringsByName)
{
    const TDbParams lines = TDbParams::FromLines(
        {QStringLiteral("DriverId=SQLite"), QString(), QStringLiteral("no equals"), QStringLiteral("=orphan"),
         QStringLiteral("Database=C:\\Wells\\a=b.sqlite"), QStringLiteral("driverid=MSSQL")});
    // Of six lines two parameters remain: the empty line, the one without "=" and the one without
    // a name are dropped, and "driverid" falls together with "DriverId".
    EXPECT_EQ(lines.Count(), 2);
    // Names compare without case; a later line replaces the value in place.
    EXPECT_EQ(lines.Value(QStringLiteral("DRIVERID")), QStringLiteral("MSSQL"));
    // The line is split at its first "=", so a later one belongs to the value.
    EXPECT_EQ(lines.Value(QStringLiteral("Database")), QStringLiteral("C:\\Wells\\a=b.sqlite"));
    // The replaced entry keeps its place and the spelling of its first name.
    EXPECT_EQ(lines.Lines().first(), QStringLiteral("DriverId=MSSQL"));
    EXPECT_FALSE(lines.Has(QStringLiteral("Server")));

    // Blanks around names and values are trimmed. Braces let a value hold ";", and "}}" inside
    // them stands for one "}", so the path reads as /data/a;b}c.sqlite. The empty part and "Bare"
    // are skipped, but "Server=" counts as present with an empty value, which makes four
    // parameters.
    const TDbParams text = TDbParams::FromConnectionString(
        QStringLiteral("DriverId=ODBC; ODBCDriver = SQLite3 ;Database={/data/a;b}}c.sqlite};;Bare;Server="));
    EXPECT_EQ(text.Value(QStringLiteral("ODBCDriver")), QStringLiteral("SQLite3"));
    EXPECT_EQ(text.Value(QStringLiteral("Database")), QStringLiteral("/data/a;b}c.sqlite"));
    EXPECT_TRUE(text.Has(QStringLiteral("Server")));
    EXPECT_EQ(text.Count(), 4);
    // A value that would end the string early is written in braces, and reads back.
    EXPECT_EQ(TDbParams::FromConnectionString(text.ConnectionString()).Lines(), text.Lines());
    EXPECT_EQ(TDbParams::QuoteValue(QStringLiteral("/data/a;b}c.sqlite")), QStringLiteral("{/data/a;b}}c.sqlite}"));
}

// Masking goes by the parameter name without regard to case, and also looks inside values that are
// themselves connection strings.
TEST(DbParams, SecretsAreMaskedInReports)
{
    TDbParams params;
    params.Set(QStringLiteral("DriverId"), QStringLiteral("MSSQL"));
    params.Set(QStringLiteral("User_Name"), QStringLiteral("geo"));
    params.Set(QStringLiteral("password"), QStringLiteral("Se;cret"));
    params.Set(QStringLiteral("PWD"), QStringLiteral("x"));
    // The nested password is in braces with a doubled "}", so the mask must reach to the real
    // closing brace and leave TrustServerCertificate after it readable.
    params.Set(QStringLiteral("ODBCAdvanced"), QStringLiteral("Encrypt=no;Pwd={a}}b};TrustServerCertificate=yes"));
    params.Set(QStringLiteral("Extra"), QStringLiteral("PASSWORD=hidden"));

    const QStringList masked = params.MaskedLines();
    // Order, names and harmless values stay as they were set; only the password text gives way to
    // five asterisks, whatever its length.
    EXPECT_EQ(masked, (QStringList{QStringLiteral("DriverId=MSSQL"), QStringLiteral("User_Name=geo"),
                                   QStringLiteral("password=*****"), QStringLiteral("PWD=*****"),
                                   QStringLiteral("ODBCAdvanced=Encrypt=no;Pwd=*****;TrustServerCertificate=yes"),
                                   QStringLiteral("Extra=PASSWORD=*****")}));
    const QString maskedString = params.MaskedConnectionString();
    for (const char *secret : {"Se;cret", "a}}b", "hidden"})
        EXPECT_FALSE(maskedString.contains(QString::fromUtf8(secret))) << secret;
    // A mask that blanked everything would pass the loop above, so a harmless value must still be
    // there.
    EXPECT_TRUE(maskedString.contains(QStringLiteral("User_Name=geo")));
}

// ---------------------------------------------------------------------------
// What Open hands the driver, per driver id

struct TranslationCase {
    const char *lines;  // "|"-separated parameter lines
    const char *qtDriver;
    const char *odbc;  // the ODBC string with the password masked
};

class DbConnectionStringTest : public ::testing::TestWithParam<TranslationCase> {};

// The constructor opens nothing, so the translation can be checked without an installed driver or
// a server.
TEST_P(DbConnectionStringTest, DriverAndOdbcString)
{
    const TranslationCase &c = GetParam();
    const TDbConnection conn(TDbParams::FromLines(QString::fromUtf8(c.lines).split(u'|')));
    EXPECT_EQ(conn.QtDriverName(), QString::fromUtf8(c.qtDriver));
    EXPECT_EQ(conn.MaskedOdbcConnectionString(), QString::fromUtf8(c.odbc));
    const QString password = conn.Params().Value(QStringLiteral("Password"));
    // Rows without a password skip these checks. In the others the password must not occur
    // elsewhere in the masked string, with case counting: "p" works because "Port" and "PWD" have
    // a capital P.
    if (!password.isEmpty()) {
        EXPECT_FALSE(conn.MaskedOdbcConnectionString().contains(password));
        // The real string carries the password quoted, so "pa;ss" cannot end the PWD entry at its
        // semicolon.
        EXPECT_TRUE(conn.OdbcConnectionString().contains(QStringLiteral("PWD=") + TDbParams::QuoteValue(password)));
    }
}

// A native SQLite connection has no ODBC string at all. For SQLite over ODBC, ";" and braces force
// the file URI, where "%" becomes %25 and the Chinese character its three UTF-8 bytes; a path with
// just blanks and "%" stays plain. LockWait leaves the Timeout entry unchanged. "Srv,1500" is
// split into server and port, and the Microsoft driver gets no added port. The last row shows that
// naming FreeTDS under DriverId=ODBC gives the same form as MSSQL.
INSTANTIATE_TEST_SUITE_P(
    DriverIds, DbConnectionStringTest,
    ::testing::Values(
        TranslationCase{"DriverId=SQLite|Database=/p/Wells.sqlite|LockingMode=Normal", "QSQLITE", ""},
        // The SQLite driver connects without waiting for a lock (the wait
        // is set once it is open) and reads a value up to the next ";",
        // braces and all: a path it cannot take as it is goes as a file URI.
        TranslationCase{"DriverId=ODBC|ODBCDriver=SQLite3|Database=/p/Wells.sqlite", "QODBC",
                        "Driver={SQLite3};Database=/p/Wells.sqlite;Timeout=1;"},
        TranslationCase{"DriverId=ODBC|ODBCDriver=SQLite3|Database=/p/a;b.sqlite|LockWait=2.5", "QODBC",
                        "Driver={SQLite3};Database=file:/p/a%3Bb.sqlite;Timeout=1;"},
        TranslationCase{"DriverId=ODBC|ODBCDriver=SQLite3|Database=/p/{x} 50%/\xe4\xb8\xad.sqlite", "QODBC",
                        "Driver={SQLite3};Database=file:/p/%7Bx%7D%2050%25/%E4%B8%AD.sqlite;Timeout=1;"},
        TranslationCase{"DriverId=ODBC|ODBCDriver=SQLite3|Database=/p/My Wells 50%.sqlite", "QODBC",
                        "Driver={SQLite3};Database=/p/My Wells 50%.sqlite;Timeout=1;"},
        // FreeTDS connects to no port unless told one: a bare host gets the
        // SQL Server's default, a named instance none (its browser tells it).
        TranslationCase{"DriverId=MSSQL|Server=Srv|Database=Site|User_Name=geo|Password=pa;ss", "QODBC",
                        "Driver={FreeTDS};Server=Srv;Port=1433;Database=Site;UID=geo;PWD=*****;"},
        TranslationCase{"DriverId=MSSQL|Server=Srv,1500|Database=Site", "QODBC",
                        "Driver={FreeTDS};Server=Srv;Port=1500;Database=Site;"},
        TranslationCase{"DriverId=MSSQL|Server=Srv|Port=1600|Database=Site", "QODBC",
                        "Driver={FreeTDS};Server=Srv;Port=1600;Database=Site;"},
        TranslationCase{"DriverId=MSSQL|Server=Srv\\SQLEXPRESS|Database=Site", "QODBC",
                        "Driver={FreeTDS};Server=Srv\\SQLEXPRESS;Database=Site;"},
        TranslationCase{"DriverId=MSSQL|ODBCDriver=ODBC Driver 18 for SQL Server|Server=Srv|Database=Site", "QODBC",
                        "Driver={ODBC Driver 18 for SQL Server};Server=Srv;Database=Site;"},
        TranslationCase{"DriverId=MSAcc|Database=/p/Wells.mdb", "QODBC", "Driver={MDBTools};DBQ=/p/Wells.mdb;"},
        TranslationCase{"DriverId=ODBC|ODBCDriver=FreeTDS|Server=Srv|Database=Site|User_Name=u|Password=p", "QODBC",
                        "Driver={FreeTDS};Server=Srv;Port=1433;Database=Site;UID=u;PWD=*****;"}));

TEST(DbConnectionString, UnreachableKindsAreRefusedByName)
{
    // An unknown driver id is accepted by the constructor; the error comes once the driver name is
    // asked for.
    const TDbConnection oracle(TDbParams::FromLines({QStringLiteral("DriverId=Ora")}));
    try {
        oracle.QtDriverName();
        // FAIL records the failure and leaves the test, so a missing exception cannot pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const EDbError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The database driver \"Ora\" is not available on this system."));
    }
    // DriverId=ODBC says nothing about which ODBC driver to load, so without ODBCDriver no string
    // can be built.
    const TDbConnection noDriver(TDbParams::FromLines({QStringLiteral("DriverId=ODBC")}));
    EXPECT_THROW(noDriver.OdbcConnectionString(), EDbError);
}

}  // namespace
