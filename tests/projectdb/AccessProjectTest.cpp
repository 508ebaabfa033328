// An MS Access project read through the MDBTools ODBC driver, for real: the
// fixture Wells.mdb holds the same tables and rows as its SQLite twin
// Wells.sqlite (both made by tests/fixtures/projectdb/access/
// make_access_project.py from the sample project). The project tree lists the
// same boreholes, every borehole reads into the same data file, and a write
// is refused before anything is asked.

#include "projectdb/ProjectFolderFixture.h"
#include "projectdb/TransferKeywords.h"

#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbOdbcDirect.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/Db_Dataf.h"
#include "projectdb/ProjectDatabaseReach.h"
#include "editor/BoreholeDatabase.h"
#include "shell/ErrorUnit.h"
#include "support/ScriptedHome.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

QString FixtureFile(const QString &name)
{
    return TestPaths::Fixtures() + QStringLiteral("/projectdb/access/") + name;
}

// The first bytes of a fixture file: a database cut short.
QByteArray FixtureStart(const QString &name, qint64 bytes)
{
    QFile in(FixtureFile(name));
    return in.open(QIODevice::ReadOnly) ? in.read(bytes) : QByteArray();
}

// A project folder holding a copy of one of the two fixture databases; the
// folder search finds it by its extension.
class FixtureProject {
public:
    explicit FixtureProject(const QString &name)
    {
        QFile::copy(FixtureFile(name), m_folder.filePath(name));
        QFile::setPermissions(m_folder.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        TestProjectFolder::EnsureDictionary();
    }
    QString Folder() const { return m_folder.path() + u'/'; }
    QString FilePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

class AccessProjectTest : public ::testing::Test {
protected:
    // The layers' names go to a keyword table of the test's own.
    void SetUp() override { UseKeywordFile(home.filePath(QStringLiteral("Transfer.qdkey")), {}); }

    std::unique_ptr<TQDDataModule> Read(const FixtureProject &project, const QString &name)
    {
        TLoaderSettings settings;
        settings.FileFldr = project.Folder();
        settings.BhName = name;
        TDBLoader loader;
        std::unique_ptr<TQDDataModule> module;
        EXPECT_TRUE(loader.DB_Read(settings, module));
        return module;
    }

    // The module as the data file the data editor would save.
    QByteArray DataFile(TQDDataModule &module, const QString &name)
    {
        module.LastModified = 0;
        const QString file = scratch.filePath(name + QStringLiteral(".ldat8"));
        SaveDataFile(file, &module);
        QFile saved(file);
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    }

    ScriptedHome home;
    QTemporaryDir scratch;
    FixtureProject access{QStringLiteral("Wells.mdb")};
    FixtureProject sqlite{QStringLiteral("Wells.sqlite")};
};

TEST_F(AccessProjectTest, TheFolderIsAnAccessProjectReachedThroughMDBTools)
{
    TDBBaseData base(access.Folder());
    ASSERT_TRUE(base.Conn);
    EXPECT_EQ(base.Conn->DriverId(), QStringLiteral("MSAcc"));
    EXPECT_TRUE(base.Conn->Profile().SingleTableSelects());
    EXPECT_EQ(base.DBVersion(), 17);
    EXPECT_EQ(base.DictVersion(), 31);
}

TEST_F(AccessProjectTest, TheProjectTreeListsTheBoreholesInNameOrder)
{
    const QStringList names = DB_BoreholeNames(access.Folder());
    EXPECT_EQ(names, DB_BoreholeNames(sqlite.Folder()));
    EXPECT_EQ(names, (QStringList{QStringLiteral("GB-12"), QStringLiteral("Kestrel-1"), QStringLiteral("MW-3"),
                                  QStringLiteral("ZZ-Order")}));
}

TEST_F(AccessProjectTest, EveryBoreholeReadsAsFromSQLite)
{
    for (const QString &name : DB_BoreholeNames(sqlite.Folder())) {
        SCOPED_TRACE(name.toStdString());
        auto fromAccess = Read(access, name);
        auto fromSqlite = Read(sqlite, name);
        ASSERT_TRUE(fromAccess && fromSqlite);
        EXPECT_EQ(fromAccess->Name, name);
        EXPECT_GT(fromAccess->Count(), 1);
        const QByteArray expected = DataFile(*fromSqlite, QStringLiteral("sqlite-") + name);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(DataFile(*fromAccess, QStringLiteral("access-") + name).toStdString(), expected.toStdString());
    }
    EXPECT_TRUE(home.ui.asked().isEmpty()) << home.ui.asked().join(u'\n').toStdString();
}

// Numbers.mdb (made by make_number_types_project.py) keeps its depths in
// Decimal columns, which the driver describes as long texts, and its point
// values in Single columns: the depths order as numbers and every Single
// reads as the shortest number that is the same Single, as its twin holds
// them.
TEST_F(AccessProjectTest, DecimalDepthsAndSingleValuesReadAsTheNumbersTheyAre)
{
    const FixtureProject numbers(QStringLiteral("Numbers.mdb"));
    const FixtureProject twin(QStringLiteral("Numbers.sqlite"));
    const QStringList names = DB_BoreholeNames(twin.Folder());
    ASSERT_TRUE(names.contains(QStringLiteral("Decimal-1")));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        auto fromAccess = Read(numbers, name);
        auto fromSqlite = Read(twin, name);
        ASSERT_TRUE(fromAccess && fromSqlite);
        const QByteArray expected = DataFile(*fromSqlite, QStringLiteral("sqlite-") + name);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(DataFile(*fromAccess, QStringLiteral("access-") + name).toStdString(), expected.toStdString());
    }
}

TEST_F(AccessProjectTest, AWriteIsRefusedBeforeAnythingIsAsked)
{
    auto module = std::make_unique<TQDDataModule>();
    module->Name = QStringLiteral("New-1");
    TLoaderSettings settings;
    settings.FileFldr = access.Folder();
    settings.BhName = module->Name;
    home.ui.reply(mrOk).reply(mrNo);  // the refusal; no review of the log
    TDBLoader loader;
    EXPECT_FALSE(loader.DB_Write(settings, *module));
    const QStringList asked = home.ui.asked();
    ASSERT_EQ(asked.size(), 2) << asked.join(u'\n').toStdString();
    EXPECT_TRUE(asked.first().contains(QStringLiteral("can only be read on this system")))
        << asked.first().toStdString();
    QFile log(access.FilePath(QStringLiteral("ImportError.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("can only be read on this system")));
    EXPECT_EQ(DB_BoreholeNames(access.Folder()).size(), 4);
}

// Access files that are no project databases say what they are, not what
// the driver's parser makes of the first select.
TEST(AccessFilesThatAreNoProjects, SayWhatTheyAre)
{
    ScriptedHome home;
    struct Case {
        const char *name;
        const char *fixture;  // a fixture file, or nullptr for the bytes below
        QByteArray bytes;
        const char *expected;
    };
    const Case cases[] = {
        {"another program's database", "Other.mdb", {}, "is not a project database: it has no Location table"},
        {"a database without tables", "Empty.mdb", {}, "holds no tables: it is empty"},
        {"a database protected by a password", "Protected.accdb", {}, "is protected by a password the Access driver"},
        {"a database whose pages are encoded", "Keyed.mdb", {}, "is not a project database: it has no Location table"},
        {"a database protected by a password whose database page carries a key",
         "KeyedProtected.accdb",
         {},
         "is protected by a password the Access driver"},
        {"an empty file", nullptr, QByteArray(), "is empty (0 bytes)"},
        {"the first 8 KB of a database", nullptr, FixtureStart(QStringLiteral("Wells.mdb"), 8192),
         "is damaged or cut short"},
        {"random bytes", nullptr, QByteArray(8192, '\x5a'), "is not an Access database"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Site.") +
                                             QFileInfo(QLatin1String(c.fixture ? c.fixture : "x.mdb")).suffix());
        if (c.fixture) {
            ASSERT_TRUE(QFile::copy(FixtureFile(QLatin1String(c.fixture)), file));
        } else {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        TestProjectFolder::EnsureDictionary();
        TLoaderSettings settings;
        settings.FileFldr = folder.path() + u'/';
        settings.BhName = QStringLiteral("BH-1");
        TDBLoader loader;
        std::unique_ptr<TQDDataModule> module;
        try {
            loader.DB_Read(settings, module);
            ADD_FAILURE() << "read";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.expected))) << e.Message().toStdString();
            EXPECT_FALSE(e.Message().contains(QStringLiteral("Couldn't parse"))) << e.Message().toStdString();
        }
        EXPECT_FALSE(module);
        // The project tree's list of boreholes says the same.
        try {
            DB_BoreholeNames(settings.FileFldr);
            ADD_FAILURE() << "listed";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.expected))) << e.Message().toStdString();
            EXPECT_FALSE(e.Message().contains(QStringLiteral("Couldn't parse"))) << e.Message().toStdString();
        }
    }
}

// A project in a folder of any name opens: the names the driver's
// connection string cannot carry as they are (";" and braces) as well as
// those it can.
TEST(AccessProjectFolders, OpenWhateverTheirNames)
{
    ScriptedHome home;
    for (const char *name :
         {"semi;colon", "open{brace", "close}brace", "{both}", "eq=ual", " blank s ", "井戸 🙂", "a;b{c}=d e"}) {
        SCOPED_TRACE(name);
        QTemporaryDir parent;
        const QString folder = parent.filePath(QString::fromUtf8(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/Wells.mdb");
        ASSERT_TRUE(QFile::copy(FixtureFile(QStringLiteral("Wells.mdb")), file));
        TDbConnection conn(
            TDbParams::FromLines({QStringLiteral("DriverId=MSAcc"), QStringLiteral("Database=") + file}));
        try {
            EXPECT_TRUE(conn.HasTable(QStringLiteral("Location")));
        } catch (const Exception &e) {
            ADD_FAILURE() << e.Message().toStdString();
        }
    }
}

// A driver that is not installed is named, with what to install, in the
// program's words rather than the driver manager's.
TEST(AccessProjectFolders, AMissingDriverSaysWhatToInstall)
{
    ScriptedHome home;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Wells.mdb"));
    ASSERT_TRUE(QFile::copy(FixtureFile(QStringLiteral("Wells.mdb")), file));
    const struct {
        const char *driver;
        const char *expected;
    } cases[] = {
        {"/nonexistent/libmdbodbc.so", "install the package \"odbc-mdbtools\""},
        {"NoSuchDriver", "The ODBC driver \"NoSuchDriver\" is not installed on this system"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.driver);
        TDbConnection conn(TDbParams::FromLines({QStringLiteral("DriverId=MSAcc"), QStringLiteral("Database=") + file,
                                                 QStringLiteral("ODBCDriver=") + QLatin1String(c.driver)}));
        try {
            conn.Open();
            ADD_FAILURE() << "opened";
        } catch (const EDbError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.expected), Qt::CaseInsensitive))
                << e.Message().toStdString();
            EXPECT_FALSE(e.Message().contains(QStringLiteral("[unixODBC]"))) << e.Message().toStdString();
        }
    }
}

// The catalog lists the tables only: not the driver's own catalog table, and
// not the saved queries, which the driver lists as views but cannot run.
TEST(AccessFilesThatAreNoProjects, SavedQueriesAreNotTables)
{
    TDbConnection conn(TDbParams::FromLines(
        {QStringLiteral("DriverId=MSAcc"), QStringLiteral("Database=") + FixtureFile(QStringLiteral("Other.mdb"))}));
    EXPECT_EQ(conn.Tables(), QStringList{QStringLiteral("Customers")});
    EXPECT_EQ(conn.BaseTables(), QStringList{QStringLiteral("Customers")});
}

// ---------------------------------------------------------------------------
// Every column type a project can use, read through the driver, cell by cell
// equal to what mdb-export (the MDB tools' own reader) gives.
// ---------------------------------------------------------------------------

// The rows of a CSV text with double-quoted fields ("" for a quote).
QList<QStringList> ParseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << cell;
            cell.clear();
        } else if (c == u'\n') {
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !row.isEmpty())
        rows << (row << cell);
    return rows;
}

// The same table in both formats: Jet 4 (.mdb) and that of MS Access 2007
// and later (.accdb).
TEST(AccessColumnTypes, EveryCellReadsAsMdbExportGivesIt)
{
    for (const char *fixture : {"ColumnTypes.mdb", "ColumnTypes.accdb"}) {
        SCOPED_TRACE(fixture);
        const QString file = FixtureFile(QLatin1String(fixture));
        QProcess exporter;
        exporter.start(QStringLiteral("mdb-export"),
                       {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
                        QStringLiteral("%Y-%m-%d %H:%M:%S"), file, QStringLiteral("Samples")});
        ASSERT_TRUE(exporter.waitForFinished(20000)) << "mdb-export (scripts/deps installs mdbtools)";
        ASSERT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
        const QList<QStringList> expected = ParseCsv(QString::fromUtf8(exporter.readAllStandardOutput()));
        ASSERT_EQ(expected.size(), 6);

        TDbConnection conn(
            TDbParams::FromLines({QStringLiteral("DriverId=MSAcc"), QStringLiteral("Database=") + file}));
        TDbQuery query(conn);
        query.SetSQL(QStringLiteral("SELECT * FROM {id Samples}"));
        query.Open();
        ASSERT_EQ(query.FieldCount(), expected.first().size());
        ASSERT_EQ(query.RecordCount(), expected.size() - 1);

        enum class Kind { Integer, Single, Double, Exact, Date, Text, Boolean };
        const std::pair<const char *, Kind> columns[] = {{"SampleId", Kind::Integer}, {"Tray", Kind::Integer},
                                                         {"Box", Kind::Integer},      {"Easting", Kind::Single},
                                                         {"Depth", Kind::Double},     {"Cost", Kind::Exact},
                                                         {"Grade", Kind::Exact},      {"Taken", Kind::Date},
                                                         {"Label", Kind::Text},       {"Notes", Kind::Text},
                                                         {"Checked", Kind::Boolean}};
        // The driver hands over this much of a text and no more: a longer one is
        // read as its start and marked as cut, every other value whole.
        constexpr int kDriverTextLimit = TDbOdbcDirect::TextLimitBytes;
        int cut = 0;
        int row = 1;
        for (query.First(); !query.Eof(); query.Next(), ++row) {
            for (int column = 0; column < query.FieldCount(); ++column) {
                const auto &[name, kind] = columns[column];
                SCOPED_TRACE(QStringLiteral("row %1, %2").arg(row).arg(QLatin1String(name)).toStdString());
                ASSERT_EQ(query.FieldName(column), expected.first().at(column));
                QString want = expected.at(row).at(column);
                const TDbField field = query.Field(column);
                const bool longerThanTheDriverGives = want.toUtf8().size() > kDriverTextLimit;
                EXPECT_EQ(query.FieldCut(column), longerThanTheDriverGives);
                if (longerThanTheDriverGives) {
                    want = QString::fromUtf8(want.toUtf8().left(kDriverTextLimit));
                    ++cut;
                }
                if (want.isEmpty() && kind != Kind::Text) {
                    EXPECT_TRUE(field.IsNull()) << field.AsString().toStdString();
                    continue;
                }
                switch (kind) {
                case Kind::Integer:
                    EXPECT_EQ(field.AsInteger(), want.toLongLong());
                    break;
                case Kind::Single:
                    EXPECT_NEAR(field.AsFloat(), want.toDouble(), std::abs(want.toDouble()) * 1e-6);
                    break;
                case Kind::Double:
                    EXPECT_DOUBLE_EQ(field.AsFloat(), want.toDouble());
                    break;
                case Kind::Exact:
                    EXPECT_EQ(field.AsString(), want);
                    break;
                case Kind::Date:
                    EXPECT_EQ(field.Value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), want);
                    break;
                case Kind::Text:
                    EXPECT_EQ(field.AsString(), want);
                    break;
                case Kind::Boolean:
                    EXPECT_EQ(field.AsBoolean(), want == QStringLiteral("1"));
                    break;
                }
            }
        }
        EXPECT_EQ(cut, 1);
    }
}

// The tables of an Access file as mdb-tables lists them; `read` false when
// it cannot read the file.
QStringList MdbTables(const QString &file, bool &read)
{
    QProcess lister;
    lister.start(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file});
    read = lister.waitForFinished(60000) && lister.exitStatus() == QProcess::NormalExit && lister.exitCode() == 0;
    return QString::fromUtf8(lister.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// mdb-export's arguments for a table: dates in full, bytes in hex (raw, they
// would not survive the text of its output).
QStringList MdbExportArguments(const QString &file, const QString &table)
{
    return {QStringLiteral("-D"),
            QStringLiteral("%Y-%m-%d %H:%M:%S"),
            QStringLiteral("-T"),
            QStringLiteral("%Y-%m-%d %H:%M:%S"),
            QStringLiteral("-b"),
            QStringLiteral("hex"),
            file,
            table};
}

// Whether mdb-export's cell is the text in hex, as it gives the text of a
// Replication ID when asked for bytes in hex (and without the ID's fourth
// dash: the digits are compared).
bool IsHexOf(const QString &theirs, const QString &text)
{
    static const QRegularExpression hexDigits(QStringLiteral("^([0-9A-F]{2})+$"));
    const auto digits = [](QByteArray bytes) { return bytes.replace('-', QByteArray()); };
    return !text.isEmpty() && hexDigits.match(theirs).hasMatch() &&
           digits(QByteArray::fromHex(theirs.toLatin1())) == digits(text.toUtf8());
}

// Every cell of every table of every Access file of the test data (.mdb and
// .accdb), as the program reads it, against mdb-export. A cell is the same
// value, or differs in one of the classes below, each of which keeps the
// value; any other difference fails. A file the driver does not open must be
// one the MDB tools cannot read either. The count of each class is printed
// for each file.
TEST(AccessColumnTypes, EveryCellOfTheTestDataReadsAsMdbExportGivesIt)
{
    enum Class { Same, SingleDigits, DoubleDigits, CutText, Other, ClassCount };
    const char *const classNames[ClassCount] = {
        "the same", "a Single in its shortest digits (mdb-export rounds it to 8 significant digits)",
        "a Double in all its digits (mdb-export prints 15 significant digits)",
        "a text cut where the driver stops handing over", "other"};
    // mdb-export prints a Single rounded to 8 significant digits, which for
    // some values names a neighbouring Single: the program's is the one the
    // file holds, in the fewest digits that name it.
    const auto sameSingle = [](double ours, const QString &theirs) {
        return float(ours) == theirs.toFloat() || QString::number(double(float(ours)), 'g', 8) == theirs;
    };
    const QFileInfoList files = QDir(TestPaths::Fixtures() + QStringLiteral("/projectdb/access"))
                                    .entryInfoList({QStringLiteral("*.mdb"), QStringLiteral("*.accdb")});
    ASSERT_FALSE(files.isEmpty());
    int comparedLaterFormat = 0;
    for (const QFileInfo &file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        int counts[ClassCount] = {};
        bool theyRead = false;
        QStringList theirTables = MdbTables(file.filePath(), theyRead);
        TDbConnection conn(
            TDbParams::FromLines({QStringLiteral("DriverId=MSAcc"), QStringLiteral("Database=") + file.filePath()}));
        QStringList tables;
        try {
            tables = conn.Tables();
        } catch (const EDbError &e) {
            EXPECT_FALSE(theyRead) << "the driver failed: " << e.Message().toStdString();
            std::printf("%s: read neither by the driver nor by the MDB tools\n", qPrintable(file.fileName()));
            continue;
        }
        ASSERT_TRUE(theyRead);
        theirTables.sort();
        QStringList sorted = tables;
        sorted.sort();
        EXPECT_EQ(sorted, theirTables);
        for (const QString &table : tables) {
            SCOPED_TRACE(table.toStdString());
            QProcess exporter;
            exporter.start(QStringLiteral("mdb-export"), MdbExportArguments(file.filePath(), table));
            ASSERT_TRUE(exporter.waitForFinished(60000));
            const QList<QStringList> expected = ParseCsv(QString::fromUtf8(exporter.readAllStandardOutput()));
            TDbQuery query(conn);
            query.SetSQL(QStringLiteral("SELECT * FROM {id %1}").arg(table));
            query.Open();
            ASSERT_EQ(query.RecordCount(), expected.size() - 1);
            int row = 1;
            for (query.First(); !query.Eof(); query.Next(), ++row)
                for (int column = 0; column < query.FieldCount(); ++column) {
                    const QString theirs = expected.at(row).value(column);
                    const TDbField field = query.Field(column);
                    Class kind = Other;
                    if (field.IsNull())
                        kind = theirs.isEmpty() ? Same : Other;
                    else if (field.Type() == TDbFieldType::Boolean)
                        kind = (field.AsBoolean() ? u"1" : u"0") == theirs ? Same : Other;
                    else if (field.Type() == TDbFieldType::Blob)
                        kind = field.Value().toByteArray().toHex().toUpper() == theirs.toLatin1() ? Same : Other;
                    else if (IsHexOf(theirs, field.AsString()))
                        kind = Same;  // a Replication ID, which mdb-export gives as bytes
                    else if (field.Type() == TDbFieldType::DateTime)
                        kind = field.Value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) == theirs
                                   ? Same
                                   : Other;
                    else if (field.Value().typeId() == QMetaType::Double) {
                        const double ours = field.AsFloat();
                        if (ours == theirs.toDouble())
                            kind = Same;
                        else if (QString::number(ours, 'g', 15) == QString::number(theirs.toDouble(), 'g', 15))
                            kind = DoubleDigits;
                        else if (sameSingle(ours, theirs))
                            kind = SingleDigits;
                    } else if (field.AsString() == theirs)
                        kind = Same;
                    else if (query.FieldCut(column) && theirs.toUtf8().startsWith(field.AsString().toUtf8()))
                        kind = CutText;
                    ++counts[kind];
                    EXPECT_NE(kind, Other) << "row " << row << ", " << query.FieldName(column).toStdString() << ": "
                                           << field.AsString().toStdString() << " against " << theirs.toStdString();
                }
        }
        int cells = 0;
        for (const int count : counts)
            cells += count;
        if (file.suffix().compare(u"accdb", Qt::CaseInsensitive) == 0 && cells > 0)
            ++comparedLaterFormat;
        std::printf("%s: %d cells\n", qPrintable(file.fileName()), cells);
        for (int kind = 0; kind < ClassCount; ++kind)
            if (counts[kind] > 0)
                std::printf("  %s: %d\n", classNames[kind], counts[kind]);
    }
    // The later format is read too, not only refused.
    EXPECT_GT(comparedLaterFormat, 0);
}

// A borehole whose texts are longer than the driver hands over reads with a
// warning for each such column, naming the borehole, the table and the
// column; the texts keep what the driver gave.
TEST(AccessColumnTypes, TextsLongerThanTheDriverGivesAreWarnedOf)
{
    ScriptedHome home;
    UseKeywordFile(home.filePath(QStringLiteral("Transfer.qdkey")), {});
    FixtureProject project(QStringLiteral("LongTexts.mdb"));
    const QString logPath = home.filePath(QStringLiteral("Read.log"));
    SetErrorObj(std::make_unique<TErrorObj>(QString(), logPath)).SetMode(elmFile);
    TLoaderSettings settings;
    settings.FileFldr = project.Folder();
    settings.BhName = QStringLiteral("MW-3");
    TDBLoader loader;
    std::unique_ptr<TQDDataModule> module;
    ASSERT_TRUE(loader.DB_Read(settings, module));
    ASSERT_TRUE(module);
    // The read hands its warnings to whoever started it.
    ASSERT_EQ(settings.Warnings.size(), 2) << settings.Warnings.join(u'\n').toStdString();
    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const auto &[table, column] : {std::pair{"Location", "Comments"}, std::pair{"Lithology", "Comment"}}) {
        SCOPED_TRACE(table);
        const QString warning =
            QStringLiteral("Borehole \"MW-3\": the text in the column \"%1\" of the table \"%2\" may be "
                           "cut: it is as long as the most the Access driver of this system hands over")
                .arg(QLatin1String(column), QLatin1String(table));
        EXPECT_EQ(text.count(warning), 1) << text.toStdString();
    }

    // Another borehole of the same tables reads without a word.
    log.close();
    QFile::remove(logPath);
    settings.BhName = QStringLiteral("GB-12");
    ASSERT_TRUE(loader.DB_Read(settings, module));
    EXPECT_TRUE(settings.Warnings.isEmpty());
    QFile quiet(logPath);
    EXPECT_FALSE(quiet.open(QIODevice::ReadOnly) && quiet.readAll().contains("hands over"));

    // The data editor's read shows the warnings in a notice.
    settings.BhName = QStringLiteral("MW-3");
    ASSERT_TRUE(loader.DB_Read(settings, module));
    InstallProjectDatabaseReach();
    home.ui.reply(mrOk);
    ASSERT_TRUE(InstalledBoreholeDatabase()->ReadBorehole(project.Folder(), QStringLiteral("MW-3")));
    const QStringList asked = home.ui.asked();
    ASSERT_EQ(asked.size(), 1) << asked.join(u'\n').toStdString();
    for (const QString &warning : settings.Warnings)
        EXPECT_TRUE(asked.first().contains(warning)) << asked.first().toStdString();
}

}  // namespace

// Binary columns, of a fixed length and not, and Replication IDs come as the
// file holds them: bytes as bytes, a GUID in its braces, NULL as NULL. The
// driver stops at the first zero byte of a value, as mdb-export does: a value
// shorter than its column is marked as possibly cut.
TEST(AccessColumnTypes, BinaryCellsComeAsTheirBytes)
{
    const QString file = FixtureFile(QStringLiteral("BinaryColumns.mdb"));
    struct TCase {
        QByteArray Header, Tag;  // hex; "-" for NULL
        const char *Guid;
        bool HeaderCut, TagCut;
    };
    const TCase cases[] = {
        {"FFD8FFE0", "", "{12345678-9ABC-DEF0-1234-56789ABCDEF0}", true, true},  // zero bytes after the first
        {"4142", "746578742D6C696B65", "{00000000-0000-0000-0000-000000000001}", true, true},
        {"-", "-", nullptr, false, false},
        {"", "80812C220A", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", true, true},
    };
    QProcess exporter;
    exporter.start(QStringLiteral("mdb-export"), MdbExportArguments(file, QStringLiteral("Scans")));
    ASSERT_TRUE(exporter.waitForFinished(20000)) << "mdb-export (scripts/deps installs mdbtools)";
    const QList<QStringList> theirs = ParseCsv(QString::fromUtf8(exporter.readAllStandardOutput()));
    ASSERT_EQ(theirs.size(), int(std::size(cases)) + 1);

    TDbConnection conn(TDbParams::FromLines({QStringLiteral("DriverId=MSAcc"), QStringLiteral("Database=") + file}));
    TDbQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT {id Header}, {id Tag}, {id Guid} FROM {id Scans}"));
    query.Open();
    ASSERT_EQ(query.RecordCount(), int(std::size(cases)));
    int row = 0;
    for (query.First(); !query.Eof(); query.Next(), ++row) {
        SCOPED_TRACE(row + 1);
        const TCase &expected = cases[row];
        const auto checkBytes = [&](int column, const QByteArray &hex, bool cut) {
            const TDbField field = query.Field(column);
            EXPECT_EQ(field.Type(), TDbFieldType::Blob);
            if (hex == "-") {
                EXPECT_TRUE(field.IsNull());
                return;
            }
            ASSERT_FALSE(field.IsNull());
            EXPECT_EQ(field.Value().typeId(), QMetaType::QByteArray);
            EXPECT_EQ(field.Value().toByteArray().toHex().toUpper(), hex);
            EXPECT_EQ(field.Value().toByteArray().toHex().toUpper(), theirs[row + 1][column + 1].toLatin1());
            EXPECT_EQ(query.FieldCut(column), cut);
        };
        checkBytes(0, expected.Header, expected.HeaderCut);
        checkBytes(1, expected.Tag, expected.TagCut);
        const TDbField guid = query.Field(2);
        if (!expected.Guid) {
            EXPECT_TRUE(guid.IsNull());
        } else {
            EXPECT_EQ(guid.AsString(), QLatin1String(expected.Guid));
            EXPECT_TRUE(IsHexOf(theirs[row + 1][3], guid.AsString()));
        }
    }
}
