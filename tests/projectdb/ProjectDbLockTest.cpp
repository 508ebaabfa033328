#include "../support/TestHome.h"
#include "platform/db/DbConnection.h"
#include "platform/db/DbSnapshot.h"
#include "projectdb/ProjectDbSchema.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

enum class Path { Native, Odbc };

QStringList ParamLines(Path path, const QString &db, double lockWaitSeconds)
{
    QStringList lines =
        path == Path::Native ? TProjectDbSchema::NativeParamLines(db) : TProjectDbSchema::OdbcParamLines(db);
    lines << QStringLiteral("LockWait=%1").arg(lockWaitSeconds);
    return lines;
}

// What a statement answers on a connection of its own that never waits:
// SQLITE_BUSY while another program holds the lock the statement needs.
int TryWithoutWaiting(const QString &db, const char *sql)
{
    sqlite3 *handle = nullptr;
    sqlite3_open_v2(QFile::encodeName(db).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    int rc = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && QByteArray(sql).startsWith("BEGIN"))
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(handle);
    return rc;
}

// Another program holding a lock on the database: the sqlite3 shell, fed
// the statements on its standard input and kept open until Release.
class ForeignLock {
public:
    ForeignLock(const QString &db, const QString &statements, const char *heldWhenBusy) : m_db(db)
    {
        m_shell.setProgram(QStringLiteral("sqlite3"));
        m_shell.setArguments({db});
        m_shell.start();
        if (!m_shell.waitForStarted(5000))
            throw std::runtime_error("the sqlite3 shell did not start (scripts/deps installs it)");
        // Like any program that shares a database, the shell waits for a
        // lock rather than failing at once: a writer polling for the write
        // lock holds the read lock for a moment at each try, and a COMMIT
        // that meets that moment without waiting fails and leaves the
        // shell's transaction, and its lock, open.
        m_shell.write(".timeout 10000\n" + statements.toUtf8());
        m_shell.waitForBytesWritten(5000);
        // Held once a statement that needs the lock is refused.
        QElapsedTimer waited;
        waited.start();
        while (TryWithoutWaiting(db, heldWhenBusy) != SQLITE_BUSY) {
            if (waited.elapsed() > 10000 || m_shell.state() != QProcess::Running)
                throw std::runtime_error("the sqlite3 shell did not take the lock");
            QThread::msleep(20);
        }
    }
    ~ForeignLock() { Release(); }

    void Release()
    {
        if (m_shell.state() == QProcess::NotRunning)
            return;
        m_shell.write("COMMIT;\n.quit\n");
        m_shell.waitForBytesWritten(5000);
        m_shell.closeWriteChannel();
        if (!m_shell.waitForFinished(10000))
            m_shell.kill();
    }

private:
    QString m_db;
    QProcess m_shell;
};

const char *const kWriteLockProbe = "BEGIN IMMEDIATE";
const char *const kReadLockProbe = "SELECT COUNT(*) FROM sqlite_master";

class ProjectDbLockTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override
    {
        db = folder.filePath(QStringLiteral("Project.sqlite"));
        TProjectDbSchema::Create(db);
    }

    std::unique_ptr<TDbConnection> connect(double lockWaitSeconds)
    {
        return std::make_unique<TDbConnection>(TDbParams::FromLines(ParamLines(GetParam(), db, lockWaitSeconds)));
    }

    int count(const QString &sql) { return TProjectDbSchema::Scalar(db, sql).toInt(); }

    TestHome home;
    QTemporaryDir folder;
    QString db;
};

// A write takes the write lock when it begins: while another program holds
// it, the write waits the bound and then says the database is in use, having
// written nothing.
TEST_P(ProjectDbLockTest, WriterWaitsTheBoundThenSaysInUse)
{
    ForeignLock lock(db, QStringLiteral("BEGIN IMMEDIATE;\nINSERT INTO Location (Name) VALUES ('held');\n"),
                     kWriteLockProbe);
    auto conn = connect(1);
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        TDbTransaction transaction(*conn);
        conn->ExecSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"),
                      {{QStringLiteral("Name"), QStringLiteral("mine")}});
        transaction.Commit();
        ADD_FAILURE() << "the write went through another program's lock";
    } catch (const EDbError &e) {
        EXPECT_EQ(e.Kind(), TDbFailure::InUse) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("in use by another program"))) << e.Message().toStdString();
    }
    EXPECT_GE(elapsed.elapsed(), 800);
    EXPECT_LT(elapsed.elapsed(), 6000);
    lock.Release();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Location WHERE Name = 'mine'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Location WHERE Name = 'held'")), 1);
}

// Within the bound, a writer waits for the other program and then writes.
TEST_P(ProjectDbLockTest, WriterGoesOnWhenTheOtherProgramFinishesInTime)
{
    ForeignLock lock(db,
                     QStringLiteral("BEGIN IMMEDIATE;\nINSERT INTO Location (Name) VALUES ('held');\n"
                                    ".shell sleep 1\nCOMMIT;\n"),
                     kWriteLockProbe);
    auto conn = connect(10);
    TDbTransaction transaction(*conn);
    conn->ExecSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"),
                  {{QStringLiteral("Name"), QStringLiteral("mine")}});
    transaction.Commit();
    lock.Release();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Location WHERE Name IN ('held', 'mine')")), 2);
}

// A database another program holds exclusively is never read as a project
// without tables: the table list fails with the "in use" message.
TEST_P(ProjectDbLockTest, ReadUnderAnExclusiveLockFails)
{
    ForeignLock lock(db, QStringLiteral("BEGIN EXCLUSIVE;\nINSERT INTO Location (Name) VALUES ('held');\n"),
                     kReadLockProbe);
    auto conn = connect(0.5);
    try {
        const QStringList tables = conn->Tables();
        ADD_FAILURE() << "read " << tables.size() << " tables under the lock";
    } catch (const EDbError &e) {
        EXPECT_EQ(e.Kind(), TDbFailure::InUse) << e.Message().toStdString();
    }
    lock.Release();
    conn->RefreshMetadata();
    EXPECT_TRUE(conn->HasTable(QStringLiteral("Location")));
}

// The seconds an "in use" message says were waited; -1 when it names none.
double WaitedSeconds(const QString &message)
{
    static const QRegularExpression waited(QStringLiteral("waited ([0-9.]+) s"));
    const QRegularExpressionMatch match = waited.match(message);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// Behind another program's lock, every operation of a new connection waits
// its bound once in all (not once for connecting and again for its
// statement, nor once more where the ODBC driver runs a refused statement
// again) and says how long it waited.
TEST_P(ProjectDbLockTest, EveryOperationWaitsItsBoundOnce)
{
    const auto write = [](TDbConnection &conn) {
        TDbTransaction transaction(conn);
        conn.ExecSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"),
                     {{QStringLiteral("Name"), QStringLiteral("mine")}});
        transaction.Commit();
    };
    const auto writeWithoutTransaction = [](TDbConnection &conn) {
        conn.ExecSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"),
                     {{QStringLiteral("Name"), QStringLiteral("mine")}});
    };
    const auto read = [](TDbConnection &conn) {
        TDbQuery query(conn);
        query.SetSQL(QStringLiteral("SELECT * FROM {id Location}"));
        query.Open();
    };
    const auto list = [](TDbConnection &conn) { conn.Tables(); };
    const QString exclusive = QStringLiteral("BEGIN EXCLUSIVE;\nINSERT INTO Location (Name) VALUES ('held');\n");
    const QString writing = QStringLiteral("BEGIN IMMEDIATE;\nINSERT INTO Location (Name) VALUES ('held');\n");
    const struct {
        const char *Name;
        std::function<void(TDbConnection &)> Operation;
        QString Lock;
        const char *HeldWhenBusy;
    } cases[] = {
        {"list behind an exclusive lock", list, exclusive, kReadLockProbe},
        {"read behind an exclusive lock", read, exclusive, kReadLockProbe},
        {"write behind an exclusive lock", write, exclusive, kReadLockProbe},
        {"write behind a write lock", write, writing, kWriteLockProbe},
        {"single write behind a write lock", writeWithoutTransaction, writing, kWriteLockProbe},
    };
    constexpr double kBoundSeconds = 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        ForeignLock lock(db, c.Lock, c.HeldWhenBusy);
        auto conn = connect(kBoundSeconds);
        QElapsedTimer elapsed;
        elapsed.start();
        try {
            c.Operation(*conn);
            ADD_FAILURE() << "went through another program's lock";
        } catch (const EDbError &e) {
            const double took = elapsed.elapsed() / 1000.0;
            EXPECT_EQ(e.Kind(), TDbFailure::InUse) << e.Message().toStdString();
            const double said = WaitedSeconds(e.Message());
            EXPECT_GE(said, kBoundSeconds - 0.1) << e.Message().toStdString();
            EXPECT_LE(said, took + 0.05) << e.Message().toStdString();
        }
        EXPECT_GE(elapsed.elapsed(), 1900);
        EXPECT_LT(elapsed.elapsed(), 2900);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Location WHERE Name = 'mine'")), 0);
}

// A database that may only be read says so, in the program's words, on
// both paths (the engine's words are "attempt to write a readonly database").
TEST_P(ProjectDbLockTest, WriteToAReadOnlyDatabaseSaysSo)
{
    auto conn = connect(1);
    conn->ExecSQL(QStringLiteral("PRAGMA query_only = 1"));
    try {
        conn->ExecSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"),
                      {{QStringLiteral("Name"), QStringLiteral("mine")}});
        ADD_FAILURE() << "wrote to a read-only database";
    } catch (const EDbError &e) {
        EXPECT_EQ(e.Kind(), TDbFailure::ReadOnly) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral("attempt to write"))) << e.Message().toStdString();
        const QString sentence = DbFailureSentence(QStringLiteral("Borehole \"BH-1\" could not be saved"), db, e, true);
        EXPECT_EQ(sentence, QStringLiteral("Borehole \"BH-1\" could not be saved because the project database \"%1\" "
                                           "cannot be written (the file or its folder is read-only); nothing was "
                                           "changed; make the project folder and its database writable and try again.")
                                .arg(db));
    }
}

// Behind another program's open read, a write of any size fails within one
// bound: a long write meets the reader's lock at each spill of its page
// cache and again at its commit, and the waits of all of them count
// together. Each write is first timed without the reader, so that the
// bound is told from the time the rows take to write.
TEST_P(ProjectDbLockTest, TheBoundIsForTheWholeWriteWhateverItsSize)
{
    const auto writePoints = [](TDbConnection &conn, int points) {
        TDbTransaction transaction(conn);
        TDbCommand insert(conn);
        insert.SetSQL(QStringLiteral("INSERT INTO {id Point} ({id BhId}, {id PointTypeId}, {id Depth}, {id Value}) "
                                     "VALUES (1, 1, :Depth, :Value)"));
        for (int i = 0; i < points; ++i) {
            insert.Bind(QStringLiteral("Depth"), i * 0.01);
            insert.Bind(QStringLiteral("Value"), i * 1.5);
            insert.Execute();
        }
        transaction.Commit();
    };
    // The ODBC driver writes a row in some 20 times the time: its cases stop
    // where a write takes seconds.
    const std::vector<int> sizes =
        GetParam() == Path::Native ? std::vector<int>{50, 20000, 60000, 200000} : std::vector<int>{50, 20000, 60000};
    constexpr double kBoundSeconds = 1;
    for (const int points : sizes) {
        SCOPED_TRACE(points);
        auto conn = connect(kBoundSeconds);
        QElapsedTimer unlocked;
        unlocked.start();
        writePoints(*conn, points);
        const qint64 workMs = unlocked.elapsed();
        conn->ExecSQL(QStringLiteral("DELETE FROM {id Point}"));

        ForeignLock reader(db, QStringLiteral("BEGIN;\nSELECT COUNT(*) FROM Location;\n"), "BEGIN EXCLUSIVE");
        QElapsedTimer elapsed;
        elapsed.start();
        try {
            writePoints(*conn, points);
            ADD_FAILURE() << "the write went through another program's read";
        } catch (const EDbError &e) {
            EXPECT_EQ(e.Kind(), TDbFailure::InUse) << e.Message().toStdString();
            EXPECT_LE(WaitedSeconds(e.Message()), kBoundSeconds + 0.2) << e.Message().toStdString();
        }
        EXPECT_LT(elapsed.elapsed(), workMs * 3 / 2 + qint64(kBoundSeconds * 1000) + 1500) << "work " << workMs;
        reader.Release();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Point")), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ProjectDbLockTest, ::testing::Values(Path::Native, Path::Odbc),
                         [](const ::testing::TestParamInfo<Path> &info) {
                             return info.param == Path::Native ? "Native" : "Odbc";
                         });

// ---------------------------------------------------------------------------
// Two processes writing different boreholes into one project at once. The
// test program runs itself twice as the writer (the "child" test below,
// which does nothing unless its environment names a database).
// ---------------------------------------------------------------------------

constexpr int kRowsPerBorehole = 200;
constexpr int kExitStored = 0;
constexpr int kExitInUse = 3;

QByteArray EnvValue(const char *name)
{
    return qgetenv(name);
}

// The engine's words for the failures a user can act on.
TEST(DbFailureOfTest, EngineWordsToKinds)
{
    const std::pair<const char *, TDbFailure> cases[] = {
        {"database is locked Unable to fetch row", TDbFailure::InUse},
        {"database table is locked", TDbFailure::InUse},
        {"[SQLite]database is locked (5)", TDbFailure::InUse},
        {"attempt to write a readonly database Unable to fetch row", TDbFailure::ReadOnly},
        {"no such table: Location", TDbFailure::Engine},
        {"UNIQUE constraint failed: Location.Name", TDbFailure::Engine},
    };
    for (const auto &[words, kind] : cases)
        EXPECT_EQ(DbFailureOf(QString::fromLatin1(words)), kind) << words;
}

TEST(ProjectDbWriterChild, WriteOneBorehole)
{
    const QString db = QString::fromUtf8(EnvValue("QUENDAL_LOCK_CHILD_DB"));
    if (db.isEmpty())
        GTEST_SKIP() << "runs as the child of ProjectDbTwoWritersTest";
    const Path path = EnvValue("QUENDAL_LOCK_CHILD_PATH") == "odbc" ? Path::Odbc : Path::Native;
    const QString name = QString::fromUtf8(EnvValue("QUENDAL_LOCK_CHILD_NAME"));
    TDbConnection conn(TDbParams::FromLines(ParamLines(path, db, EnvValue("QUENDAL_LOCK_CHILD_WAIT").toDouble())));
    try {
        TDbTransaction transaction(conn);
        conn.ExecSQL(QStringLiteral("INSERT INTO {id Location} ({id Name}) VALUES (:Name)"),
                     {{QStringLiteral("Name"), name}});
        const qint64 bhId = conn.LastInsertId();
        TDbCommand insert(conn);
        insert.SetSQL(QStringLiteral("INSERT INTO {id Point} ({id BhId}, {id Depth}, {id Value}) "
                                     "VALUES (:BhId, :Depth, :Value)"));
        for (int row = 0; row < kRowsPerBorehole; ++row) {
            insert.Bind(QStringLiteral("BhId"), bhId);
            insert.Bind(QStringLiteral("Depth"), row * 0.5);
            insert.Bind(QStringLiteral("Value"), row);
            insert.Execute();
            if (row % 50 == 0)
                QThread::msleep(20);  // the other writer gets its chance to collide
        }
        transaction.Commit();
    } catch (const EDbError &e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        std::exit(e.Kind() == TDbFailure::InUse ? kExitInUse : 1);
    }
}

struct TWriterOutcome {
    int exitCode = -1;
    qint64 elapsedMs = 0;
    QString message;
};

class ProjectDbTwoWritersTest : public ::testing::TestWithParam<Path> {};

// Every borehole is stored whole, or its writer said "in use" within the
// bound and stored nothing; the database stays sound. QUENDAL_LOCK_ROUNDS
// sets the number of rounds (2 by default).
TEST_P(ProjectDbTwoWritersTest, EveryBoreholeIsStoredWholeOrRefusedInTime)
{
    TestHome home;
    const int rounds =
        std::max(1, EnvValue("QUENDAL_LOCK_ROUNDS").isEmpty() ? 2 : EnvValue("QUENDAL_LOCK_ROUNDS").toInt());
    const double lockWait = EnvValue("QUENDAL_LOCK_WAIT").isEmpty() ? 10 : EnvValue("QUENDAL_LOCK_WAIT").toDouble();
    int stored = 0;
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir folder;
        const QString db = folder.filePath(QStringLiteral("Project.sqlite"));
        TProjectDbSchema::Create(db);
        const QStringList names{QStringLiteral("BH-A"), QStringLiteral("BH-B")};
        std::vector<std::unique_ptr<QProcess>> writers;
        std::vector<QElapsedTimer> clocks(names.size());
        for (int i = 0; i < names.size(); ++i) {
            auto writer = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QUENDAL_LOCK_CHILD_DB"), db);
            env.insert(QStringLiteral("QUENDAL_LOCK_CHILD_PATH"),
                       GetParam() == Path::Odbc ? QStringLiteral("odbc") : QStringLiteral("native"));
            env.insert(QStringLiteral("QUENDAL_LOCK_CHILD_NAME"), names[i]);
            env.insert(QStringLiteral("QUENDAL_LOCK_CHILD_WAIT"), QString::number(lockWait));
            writer->setProcessEnvironment(env);
            writer->setProgram(QCoreApplication::applicationFilePath());
            writer->setArguments({QStringLiteral("--gtest_filter=ProjectDbWriterChild.WriteOneBorehole")});
            clocks[i].start();
            writer->start();
            writers.push_back(std::move(writer));
        }
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].toStdString());
            QProcess &writer = *writers[i];
            ASSERT_TRUE(writer.waitForFinished(int(lockWait * 1000) + 60000));
            const qint64 elapsed = clocks[i].elapsed();
            const QString message = QString::fromUtf8(writer.readAllStandardError());
            const int points =
                TProjectDbSchema::Scalar(db,
                                         QStringLiteral(
                                             "SELECT COUNT(*) FROM Point p JOIN Location l ON l.BhId = p.BhId "
                                             "WHERE l.Name = ?"),
                                         {names[i]})
                    .toInt();
            const int locations =
                TProjectDbSchema::Scalar(db, QStringLiteral("SELECT COUNT(*) FROM Location WHERE Name = ?"), {names[i]})
                    .toInt();
            if (writer.exitCode() == kExitStored) {
                ++stored;
                EXPECT_EQ(locations, 1);
                EXPECT_EQ(points, kRowsPerBorehole);
            } else {
                ++refused;
                EXPECT_EQ(writer.exitCode(), kExitInUse) << message.toStdString();
                EXPECT_TRUE(message.contains(QStringLiteral("in use by another program"))) << message.toStdString();
                EXPECT_LT(elapsed, qint64(lockWait * 1000) + 15000);
                EXPECT_EQ(locations, 0);
                EXPECT_EQ(points, 0);
            }
        }
        EXPECT_EQ(SQLiteIntegrity(db), QStringLiteral("ok"));
    }
    std::printf("[ campaign ] %s: %d rounds, %d boreholes stored, %d refused as in use\n",
                GetParam() == Path::Odbc ? "ODBC" : "native", rounds, stored, refused);
}

INSTANTIATE_TEST_SUITE_P(Paths, ProjectDbTwoWritersTest, ::testing::Values(Path::Native, Path::Odbc),
                         [](const ::testing::TestParamInfo<Path> &info) {
                             return info.param == Path::Native ? "Native" : "Odbc";
                         });

}  // namespace
