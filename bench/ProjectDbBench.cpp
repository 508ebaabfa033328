// Moving boreholes between data modules and a SQLite project database: 100
// boreholes of 10,000 point rows each written, the same read back, and the
// borehole names of a database of 10,000 boreholes listed (the project tree).
// The writes and reads are held as ratios to the same rows through bare
// sqlite3 prepared statements, taken in turns.

#include "BenchHome.h"
#include "Targets.h"

#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/LocFieldsDictionary.h"
#include "projectdb/ProjectDbSchema.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace {

constexpr int Boreholes = 100;
constexpr int RowsPerBorehole = 10000;
constexpr int NamedBoreholes = 10000;

QString BoreholeName(int index)
{
    return QStringLiteral("BH-%1").arg(index, 3, 10, QLatin1Char('0'));
}

// A project folder of its own with a fresh database.
QString NewProject(const QString &name)
{
    const QString folder = BenchWorkFolder().filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    TProjectDbSchema::Create(folder + QStringLiteral("/") + name + QStringLiteral(".sqlite"));
    return folder + u'/';
}

std::unique_ptr<TQDDataModule> PointModule()
{
    auto module = std::make_unique<TQDDataModule>();
    module->BaseDepth = RowsPerBorehole * 0.1;
    TBaseDataList *list = module->AddNewList(QStringLiteral("Moisture"), QString(), qdPoint);
    list->SetCapacity(RowsPerBorehole);
    for (int row = 0; row < RowsPerBorehole; ++row) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(row * 0.1, fkReal);
        item->Value.SetValue(row % 97 * 0.5, fkReal);
        list->AddData(std::move(item));
    }
    return module;
}

void WriteAll(const QString &folder, TQDDataModule &module)
{
    TDBLoader loader;
    for (int i = 0; i < Boreholes; ++i) {
        TLoaderSettings settings;
        settings.FileFldr = folder;
        settings.BhName = BoreholeName(i);
        module.Name = settings.BhName;
        if (!loader.DB_Write(settings, module))
            throw Exception(QStringLiteral("writing failed"));
    }
}

void WriteBoreholes(benchmark::State &state)
{
    auto module = PointModule();
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = NewProject(QStringLiteral("Write"));
        state.ResumeTiming();
        WriteAll(folder, *module);
    }
    state.counters["rows"] = double(Boreholes) * RowsPerBorehole;
}

void ReadBoreholes(benchmark::State &state)
{
    const QString folder = NewProject(QStringLiteral("Read"));
    auto module = PointModule();
    WriteAll(folder, *module);
    module.reset();
    qint64 rows = 0;
    for (auto _ : state) {
        TDBLoader loader;
        for (int i = 0; i < Boreholes; ++i) {
            TLoaderSettings settings;
            settings.FileFldr = folder;
            settings.BhName = BoreholeName(i);
            std::unique_ptr<TQDDataModule> read;
            loader.DB_Read(settings, read);
            for (TBaseDataList *list : read->FindDataLists({qdPoint}))
                rows += list->Count();
        }
    }
    state.counters["rows_per_pass"] = double(rows) / double(state.iterations());
}

void BoreholeNames(benchmark::State &state)
{
    const QString folder = NewProject(QStringLiteral("Names"));
    TProjectDbSchema::Exec(folder + QStringLiteral("Names.sqlite"),
                           QStringLiteral(
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO Location (Name) SELECT 'BH-' || i FROM n")
                               .arg(NamedBoreholes));
    qsizetype names = 0;
    for (auto _ : state)
        names = DB_BoreholeNames(folder).size();
    state.counters["names"] = double(names);
}

// The floor: the same boreholes through bare sqlite3 prepared statements,
// each borehole in one transaction of its own as the transfer writes it: its
// location row and its point rows written; then each read back in depth order.
class TBareDatabase {
public:
    explicit TBareDatabase(const QString &file)
    {
        if (sqlite3_open(QFile::encodeName(file).constData(), &m_db) != SQLITE_OK)
            throw Exception(QStringLiteral("the floor's database did not open"));
    }
    ~TBareDatabase() { sqlite3_close(m_db); }
    TBareDatabase(const TBareDatabase &) = delete;
    TBareDatabase &operator=(const TBareDatabase &) = delete;

    sqlite3_stmt *Prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw Exception(QStringLiteral("the floor's statement did not prepare"));
        return statement;
    }
    void Exec(const char *sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    sqlite3_int64 LastId() const { return sqlite3_last_insert_rowid(m_db); }

private:
    sqlite3 *m_db = nullptr;
};

void BareWriteAll(const QString &file, const TQDDataModule &module)
{
    const TBaseDataList &points = *module.FindDataLists({qdPoint}).front();
    for (int i = 0; i < Boreholes; ++i) {
        TBareDatabase db(file);
        db.Exec("BEGIN IMMEDIATE");
        sqlite3_stmt *location = db.Prepare("INSERT INTO \"Location\" (\"Name\") VALUES (?)");
        const QByteArray name = BoreholeName(i).toUtf8();
        sqlite3_bind_text(location, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(location);
        sqlite3_finalize(location);
        const sqlite3_int64 id = db.LastId();
        sqlite3_stmt *insert =
            db.Prepare("INSERT INTO \"Point\" (\"BhId\", \"PointTypeId\", \"Depth\", \"Value\") VALUES (?, 1, ?, ?)");
        for (int row = 0; row < points.Count(); ++row) {
            const auto &item = static_cast<const TPointData &>(*points.Items(row));
            sqlite3_bind_int64(insert, 1, id);
            sqlite3_bind_double(insert, 2, item.Depth.Value());
            sqlite3_bind_double(insert, 3, item.Value.Value());
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        db.Exec("COMMIT");
    }
}

qint64 BareReadAll(const QString &file)
{
    qint64 rows = 0;
    for (int i = 0; i < Boreholes; ++i) {
        TBareDatabase db(file);
        sqlite3_stmt *select = db.Prepare("SELECT \"Depth\", \"Value\" FROM \"Point\" WHERE \"BhId\" = "
                                          "(SELECT \"BhId\" FROM \"Location\" WHERE \"Name\" = ?) ORDER BY \"Depth\"");
        const QByteArray name = BoreholeName(i).toUtf8();
        sqlite3_bind_text(select, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        std::vector<std::pair<double, double>> values;
        while (sqlite3_step(select) == SQLITE_ROW)
            values.emplace_back(sqlite3_column_double(select, 0), sqlite3_column_double(select, 1));
        sqlite3_finalize(select);
        rows += qint64(values.size());
    }
    return rows;
}

// The targets, each against its floor on the same rows, taken in turns:
// the boreholes written and read back against the bare statements. The
// writes on the wall clock: they wait for the disk as the user does. The
// reads on the processor time of the process, which a busy machine disturbs
// less than the wall clock.
//
// The read's ratio moves with the machine more than its work does. Counted
// in instructions (callgrind, two passes of the 100 boreholes) our read is
// 3.53x the floor's: of our side, 40% is the statement's run (the join with
// the point types and its sort by type and depth, where the floor sorts by
// depth alone, and each borehole's statements prepared afresh), 38% the
// rows fetched through Qt's driver (each row copied into QVariants, the
// type's name turned into UTF-16 on every row) and 13% our reading of the
// cells by column name. The floor's is sqlite stepping and sorting in its
// own memory. Timed on a loaded machine the same pair gives 4.75x: our
// side's many small allocations and copies run at fewer instructions a
// cycle than the floor's loop, and how many fewer depends on the machine's
// memory and allocator, not on the work. A regression of the read shows in
// the pairs round against the commit before; the target here holds only
// where the machine treats both sides alike.
constexpr double kWriteTarget = 1.6;
constexpr double kReadTarget = 3.6;

void WriteAgainstBareSqlite(benchmark::State &state)
{
    auto module = PointModule();
    QString folder = NewProject(QStringLiteral("Write"));
    QString bare = NewProject(QStringLiteral("Bare"));
    MeasureAgainstFloor(
        state, {"Writing the boreholes", "bare sqlite3 statements", kWriteTarget, TBenchClock::Wall},
        [&] { WriteAll(folder, *module); }, [&] { BareWriteAll(bare + QStringLiteral("Bare.sqlite"), *module); },
        [&] {
            folder = NewProject(QStringLiteral("Write"));
            bare = NewProject(QStringLiteral("Bare"));
        });
}

void ReadAgainstBareSqlite(benchmark::State &state)
{
    const QString folder = NewProject(QStringLiteral("Read"));
    auto module = PointModule();
    WriteAll(folder, *module);
    module.reset();
    const QString file = folder + QStringLiteral("Read.sqlite");
    qint64 bareRows = 0;
    MeasureAgainstFloor(
        state, {"Reading the boreholes", "bare sqlite3 statements", kReadTarget, TBenchClock::ProcessCpu},
        [&] {
            TDBLoader loader;
            for (int i = 0; i < Boreholes; ++i) {
                TLoaderSettings settings;
                settings.FileFldr = folder;
                settings.BhName = BoreholeName(i);
                std::unique_ptr<TQDDataModule> read;
                loader.DB_Read(settings, read);
            }
        },
        [&] { bareRows = BareReadAll(file); });
    state.counters["bare_rows"] = double(bareRows);
}

BENCHMARK(WriteBoreholes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(ReadBoreholes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BoreholeNames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(WriteAgainstBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReadAgainstBareSqlite)->Unit(benchmark::kMillisecond)->Iterations(7);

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
