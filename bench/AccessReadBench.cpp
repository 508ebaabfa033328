// Reading MS Access projects through the MDBTools ODBC driver, held against
// two references, both on a long borehole of 200,000 points written once per
// run by the fixture writer of the tests (python3): every table of its Access
// file read by the program against the same tables exported by the MDB
// tools' own exporter (mdb-export), and the borehole read from Access against
// the same borehole read from its SQLite twin. The small fixtures of the
// tests hold too few cells for either: starting the exporter would be all
// that is measured.

#include "BenchHome.h"
#include "Targets.h"

#include "data/QDDataModule.h"
#include "platform/MemoryPages.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/LocFieldsDictionary.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace {

constexpr int LongBoreholePoints = 200000;

// The Access fixtures of the tests, found from this source file's place. A
// compiler cache with a base folder names the file relative to the build
// folder the compiler ran in, which holds this program's bin/.
QString FixtureFolder()
{
    QString source = QStringLiteral(__FILE__);
    if (QFileInfo(source).isRelative())
        source = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(source);
    return QDir::cleanPath(QFileInfo(source).absolutePath() + QStringLiteral("/../tests/fixtures/projectdb/access"));
}

QStringList TablesOf(const QString &file)
{
    QProcess tables;
    tables.start(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file});
    if (!tables.waitForFinished(60000) || tables.exitCode() != 0)
        throw std::runtime_error("mdb-tables failed (scripts/deps installs mdbtools)");
    return QString::fromUtf8(tables.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The exporter's time for every table of the file, as one pass.
double ExportSeconds(const QString &file, const QStringList &tables)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString &table : tables) {
        QProcess exporter;
        exporter.setStandardOutputFile(QProcess::nullDevice());
        exporter.start(QStringLiteral("mdb-export"), {file, table});
        if (!exporter.waitForFinished(60000) || exporter.exitCode() != 0)
            throw std::runtime_error("mdb-export failed");
    }
    return clock.nsecsElapsed() / 1e9;
}

// The program's time for every row of every table of the file.
double ReadSeconds(const QString &file, const QStringList &tables, qint64 &cells)
{
    QElapsedTimer clock;
    clock.start();
    TDbConnection conn(TDbParams::FromLines({QStringLiteral("DriverId=MSAcc"), QStringLiteral("Database=") + file}));
    cells = 0;
    for (const QString &table : tables) {
        TDbQuery query(conn);
        query.SetSQL(QStringLiteral("SELECT * FROM {id %1}").arg(table));
        query.Open();
        cells += qint64(query.RecordCount()) * query.FieldCount();
    }
    return clock.nsecsElapsed() / 1e9;
}

// The long borehole's project folders: one with the Access file, one with
// its SQLite twin.
QString LongBoreholeFolder(const char *extension)
{
    static const QString made = [] {
        const QString out = BenchWorkFolder().filePath(QStringLiteral("long"));
        QProcess writer;
        writer.start(QStringLiteral("python3"), {FixtureFolder() + QStringLiteral("/make_long_borehole.py"), out,
                                                 QString::number(LongBoreholePoints)});
        if (!writer.waitForFinished(600000) || writer.exitCode() != 0)
            throw std::runtime_error("the long borehole could not be written: " +
                                     writer.readAllStandardError().toStdString());
        for (const char *kind : {"mdb", "sqlite"}) {
            const QString folder = out + u'/' + QLatin1String(kind);
            QDir().mkpath(folder);
            QFile::rename(out + QStringLiteral("/LongBorehole.") + QLatin1String(kind),
                          folder + QStringLiteral("/LongBorehole.") + QLatin1String(kind));
        }
        return out;
    }();
    return made + u'/' + QLatin1String(extension) + u'/';
}

// One read of the borehole, as the first of the program: the memory earlier
// reads freed goes back to the system first, so that each read maps its own
// memory as it would.
double ReadLongBorehole(const QString &folder)
{
    ReturnFreedMemory();
    QElapsedTimer clock;
    clock.start();
    TLoaderSettings settings;
    settings.FileFldr = folder;
    settings.BhName = QStringLiteral("Long-1");
    TDBLoader loader;
    std::unique_ptr<TQDDataModule> module;
    if (!loader.DB_Read(settings, module) || !module)
        throw std::runtime_error("the long borehole was not read");
    return clock.nsecsElapsed() / 1e9;
}

// Every table of the long borehole's Access file read by the program
// against the same tables exported by mdb-export, in turns; in wall time, as
// mdb-export works in processes of its own.
constexpr double kEveryTableTarget = 1.15;

void EveryTableAgainstMdbExport(benchmark::State &state)
{
    const QString file = LongBoreholeFolder("mdb") + QStringLiteral("LongBorehole.mdb");
    const QStringList tables = TablesOf(file);
    qint64 cells = 0;
    MeasureAgainstFloor(
        state,
        {"Every table of the 200,000-point borehole's Access file read by the program", "mdb-export", kEveryTableTarget,
         TBenchClock::Wall},
        [&] { ReadSeconds(file, tables, cells); }, [&] { ExportSeconds(file, tables); });
    state.counters["cells"] = double(cells);
}

// The borehole read from Access against the same from SQLite, in turns; in
// processor time of the whole process, as the driver works on threads of
// its own.
constexpr double kAccessTarget = 1.65;

void LongBoreholeFromAccessAgainstSQLite(benchmark::State &state)
{
    const QString sqlite = LongBoreholeFolder("sqlite");
    const QString access = LongBoreholeFolder("mdb");
    MeasureAgainstFloor(
        state,
        {"A borehole of 200,000 points from Access", "the borehole from SQLite", kAccessTarget,
         TBenchClock::ProcessCpu},
        [&] { ReadLongBorehole(access); }, [&] { ReadLongBorehole(sqlite); });
}

BENCHMARK(EveryTableAgainstMdbExport)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(LongBoreholeFromAccessAgainstSQLite)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QCoreApplication app(argc, argv);
    // The field dictionary the transfers look tables and columns up in.
    QDir().mkpath(DNA().PrgData);
    TLocFieldsDictionary::Write(DNA().PrgData + QStringLiteral("LocFields.sqlite"));
    return RunBenchmarks(argc, argv);
}
