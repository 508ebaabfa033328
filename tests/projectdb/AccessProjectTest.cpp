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

    // The borehole read from the project; `warnings` (when given) gets the
    // read's warnings.
    std::unique_ptr<TQDDataModule> Read(const FixtureProject &project, const QString &name,
                                        QStringList *warnings = nullptr)
    {
        TLoaderSettings settings;
        settings.FileFldr = project.Folder();
        settings.BhName = name;
        TDBLoader loader;
        std::unique_ptr<TQDDataModule> module;
        // A borehole a read refuses (a row without a depth) leaves the
        // refusal, which the two files must give alike.
        refusal.clear();
        try {
            EXPECT_TRUE(loader.DB_Read(settings, module));
        } catch (const Exception &e) {
            refusal = e.Message();
        }
        if (warnings)
            *warnings = settings.Warnings;
        return module;
    }
    // Reads a borehole from both files: true when both read it; false when
    // both refuse it, with the same words.
    bool ReadBoth(const FixtureProject &first, const FixtureProject &second, const QString &name,
                  std::unique_ptr<TQDDataModule> &fromFirst, std::unique_ptr<TQDDataModule> &fromSecond,
                  QStringList *warnings = nullptr)
    {
        fromFirst = Read(first, name, warnings);
        const QString firstRefusal = refusal;
        fromSecond = Read(second, name);
        EXPECT_EQ(firstRefusal.toStdString(), refusal.toStdString());
        return fromFirst && fromSecond;
    }
    QString refusal;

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
        std::unique_ptr<TQDDataModule> fromAccess;
        std::unique_ptr<TQDDataModule> fromSqlite;
        if (!ReadBoth(access, sqlite, name, fromAccess, fromSqlite))
            continue;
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
        std::unique_ptr<TQDDataModule> fromAccess;
        std::unique_ptr<TQDDataModule> fromSqlite;
        if (!ReadBoth(numbers, twin, name, fromAccess, fromSqlite))
            continue;
        const QByteArray expected = DataFile(*fromSqlite, QStringLiteral("sqlite-") + name);
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(DataFile(*fromAccess, QStringLiteral("access-") + name).toStdString(), expected.toStdString());
    }
}

// UnmappedProject.accdb (made by make_unmapped_columns.py) is Wells.mdb in
// the format of MS Access 2010 whose Location and Lithology tables carry
// columns of types the driver has no mapping for, with a value in every
// row: they add no optional field, no value and no empty text to any
// borehole, which reads as from the SQLite twin.
TEST_F(AccessProjectTest, ColumnsTheDriverCannotGiveAddNothingToABorehole)
{
    const FixtureProject unmapped(QStringLiteral("UnmappedProject.accdb"));
    const QStringList names = DB_BoreholeNames(unmapped.Folder());
    EXPECT_EQ(names, DB_BoreholeNames(sqlite.Folder()));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QStringList warnings;
        std::unique_ptr<TQDDataModule> fromAccess;
        std::unique_ptr<TQDDataModule> fromSqlite;
        if (!ReadBoth(unmapped, sqlite, name, fromAccess, fromSqlite, &warnings))
            continue;
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        const QByteArray expected = DataFile(*fromSqlite, QStringLiteral("sqlite-") + name);
        ASSERT_FALSE(expected.isEmpty());
        const QByteArray read = DataFile(*fromAccess, QStringLiteral("access-") + name);
        for (const char *column : {"Mystery0D", "Mystery11", "Count64", "TakenExact", "Unheard"})
            EXPECT_FALSE(read.contains(column)) << column;
        EXPECT_EQ(read.toStdString(), expected.toStdString());
    }
    EXPECT_TRUE(home.ui.asked().isEmpty()) << home.ui.asked().join(u'\n').toStdString();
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

// The rows of a CSV text with double-quoted fields ("" for a quote), as
// mdb-export writes them: a field of nothing, not even quotes, is NULL and
// comes as a null text; a quoted field of no characters is an empty text.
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
            if (cell.isNull())
                cell = QStringLiteral("");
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
                // NULL, which mdb-export writes as nothing, is told from
                // an empty text.
                if (want.isNull()) {
                    EXPECT_TRUE(field.IsNull()) << field.AsString().toStdString();
                    continue;
                }
                EXPECT_FALSE(field.IsNull());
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

// How a cell as the program reads it stands to mdb-export's: the same value,
// or differing in one of the ways that keep the value; any other difference
// is a fault.
enum TCellClass { Same, SingleDigits, DoubleDigits, CutText, Other, ClassCount };
const char *const kCellClassNames[ClassCount] = {
    "the same", "a Single in its shortest digits (mdb-export rounds it to 8 significant digits)",
    "a Double in all its digits (mdb-export prints 15 significant digits)",
    "a text cut where the driver stops handing over", "other"};

// The class of a cell of the current row against mdb-export's cell `theirs`
// (a null text where mdb-export gives NULL, an empty one for an empty text).
TCellClass CellClass(const TDbQuery &query, int column, const QString &theirs)
{
    const TDbField field = query.Field(column);
    if (field.IsNull())
        return theirs.isNull() ? Same : Other;
    if (theirs.isNull())
        return Other;  // a value, or an empty text, where mdb-export has none
    if (field.Type() == TDbFieldType::Boolean)
        return (field.AsBoolean() ? u"1" : u"0") == theirs ? Same : Other;
    if (field.Type() == TDbFieldType::Blob)
        return field.Value().toByteArray().toHex().toUpper() == theirs.toLatin1() ? Same : Other;
    if (IsHexOf(theirs, field.AsString()))
        return Same;  // a Replication ID, which mdb-export gives as bytes
    if (field.Type() == TDbFieldType::DateTime)
        return field.Value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) == theirs ? Same : Other;
    if (field.Value().typeId() == QMetaType::Double) {
        const double ours = field.AsFloat();
        if (ours == theirs.toDouble())
            return Same;
        if (QString::number(ours, 'g', 15) == QString::number(theirs.toDouble(), 'g', 15))
            return DoubleDigits;
        // mdb-export prints a Single rounded to 8 significant digits, which
        // for some values names a neighbouring Single: the program's is the
        // one the file holds, in the fewest digits that name it.
        if (float(ours) == theirs.toFloat() || QString::number(double(float(ours)), 'g', 8) == theirs)
            return SingleDigits;
        return Other;
    }
    if (field.AsString() == theirs)
        return Same;
    if (query.FieldCut(column) && theirs.toUtf8().startsWith(field.AsString().toUtf8()))
        return CutText;
    return Other;
}

// Every cell of a table of an Access file, as the program reads it through
// `conn`, against mdb-export's; each is counted in its class in `counts`,
// and one of the class Other fails.
void CompareWithMdbExport(TDbConnection &conn, const QString &file, const QString &table, int (&counts)[ClassCount])
{
    SCOPED_TRACE(table.toStdString());
    QProcess exporter;
    exporter.start(QStringLiteral("mdb-export"), MdbExportArguments(file, table));
    ASSERT_TRUE(exporter.waitForFinished(60000)) << "mdb-export (scripts/deps installs mdbtools)";
    const QList<QStringList> expected = ParseCsv(QString::fromUtf8(exporter.readAllStandardOutput()));
    ASSERT_FALSE(expected.isEmpty());
    TDbQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM {id %1}").arg(table));
    query.Open();
    ASSERT_EQ(query.RecordCount(), expected.size() - 1);
    ASSERT_EQ(query.FieldCount(), expected.first().size());
    int row = 1;
    for (query.First(); !query.Eof(); query.Next(), ++row)
        for (int column = 0; column < query.FieldCount(); ++column) {
            const QString theirs = expected.at(row).value(column);
            const TCellClass kind = CellClass(query, column, theirs);
            ++counts[kind];
            const TDbField field = query.Field(column);
            EXPECT_NE(kind, Other) << "row " << row << ", " << query.FieldName(column).toStdString() << ": "
                                   << (field.IsNull() ? "NULL" : '"' + field.AsString().toStdString() + '"')
                                   << " against " << (theirs.isNull() ? "NULL" : '"' + theirs.toStdString() + '"');
        }
}

// Every cell of every table of every Access file of the test data (.mdb and
// .accdb), as the program reads it, against mdb-export. A cell is the same
// value, or differs in one of the classes above, each of which keeps the
// value; any other difference fails. A file the driver does not open must be
// one the MDB tools cannot read either. The count of each class is printed
// for each file.
TEST(AccessColumnTypes, EveryCellOfTheTestDataReadsAsMdbExportGivesIt)
{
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
        for (const QString &table : tables)
            CompareWithMdbExport(conn, file.filePath(), table, counts);
        int cells = 0;
        for (const int count : counts)
            cells += count;
        if (file.suffix().compare(u"accdb", Qt::CaseInsensitive) == 0 && cells > 0)
            ++comparedLaterFormat;
        std::printf("%s: %d cells\n", qPrintable(file.fileName()), cells);
        for (int kind = 0; kind < ClassCount; ++kind)
            if (counts[kind] > 0)
                std::printf("  %s: %d\n", kCellClassNames[kind], counts[kind]);
    }
    // The later format is read too, not only refused.
    EXPECT_GT(comparedLaterFormat, 0);
}

// Cells the driver cannot give (of the columns whose type it has no
// mapping for, and empty memos) are NULL, as mdb-export has them, and the
// other cells of their rows read as ever. The driver hands an empty text
// over as NULL, and mdb-export writes it so: such a cell is NULL too.
TEST(AccessColumnTypes, CellsTheDriverCannotGiveAreNullAsMdbExportHasThem)
{
    const QString file = FixtureFile(QStringLiteral("UnmappedColumns.accdb"));
    TDbConnection conn(TDbParams::FromLines({QStringLiteral("DriverId=MSAcc"), QStringLiteral("Database=") + file}));
    int counts[ClassCount] = {};
    CompareWithMdbExport(conn, file, QStringLiteral("Readings"), counts);
    constexpr int kRows = 5, kColumns = 12;
    EXPECT_EQ(counts[Same], kRows * kColumns);

    // What the comparison rests on, cell by cell: every cell of the columns
    // the driver cannot give is NULL, whatever the file holds; the
    // attachments column it can give keeps its references.
    TDbQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT {id Mystery0D}, {id Mystery11}, {id Count64}, {id TakenExact}, "
                                "{id Unheard}, {id Attachments}, {id Notes} FROM {id Readings}"));
    query.Open();
    const char *const attachments[kRows] = {"1", nullptr, "2", "3", nullptr};
    const char *const notes[kRows] = {"long note", nullptr, nullptr, "x", nullptr};  // row 2 holds an empty memo
    int row = 0;
    for (query.First(); !query.Eof(); query.Next(), ++row) {
        SCOPED_TRACE(row + 1);
        for (int column = 0; column < 5; ++column)
            EXPECT_TRUE(query.Field(column).IsNull()) << query.FieldName(column).toStdString();
        for (const auto &[column, want] : {std::pair{5, attachments[row]}, std::pair{6, notes[row]}}) {
            ASSERT_EQ(query.Field(column).IsNull(), want == nullptr) << query.FieldName(column).toStdString();
            if (want) {
                EXPECT_EQ(query.Field(column).AsString(), QLatin1String(want));
            }
        }
    }
    EXPECT_EQ(row, kRows);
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
// shorter than its column is marked as possibly cut, and one whose first
// byte is zero comes as nothing, which is NULL as mdb-export has it, marked
// too.
TEST(AccessColumnTypes, BinaryCellsComeAsTheirBytes)
{
    const QString file = FixtureFile(QStringLiteral("BinaryColumns.mdb"));
    struct TCase {
        QByteArray Header, Tag;  // hex; "-" for NULL
        const char *Guid;
        bool HeaderCut, TagCut;
    };
    const TCase cases[] = {
        {"FFD8FFE0", "-", "{12345678-9ABC-DEF0-1234-56789ABCDEF0}", true, true},  // zero bytes after the first
        {"4142", "746578742D6C696B65", "{00000000-0000-0000-0000-000000000001}", true, true},
        {"-", "-", nullptr, false, false},
        {"-", "80812C220A", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", true, true},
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
            EXPECT_EQ(query.FieldCut(column), cut);
            if (hex == "-") {
                EXPECT_TRUE(field.IsNull());
                EXPECT_TRUE(theirs[row + 1][column + 1].isNull());
                return;
            }
            ASSERT_FALSE(field.IsNull());
            EXPECT_EQ(field.Value().typeId(), QMetaType::QByteArray);
            EXPECT_EQ(field.Value().toByteArray().toHex().toUpper(), hex);
            EXPECT_EQ(field.Value().toByteArray().toHex().toUpper(), theirs[row + 1][column + 1].toLatin1());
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
