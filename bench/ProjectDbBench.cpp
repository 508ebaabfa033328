// Moving boreholes between data modules and a SQLite project database: 100
// boreholes of 10,000 point rows each written, the same read back, and the
// borehole names of a database of 10,000 boreholes listed (the project tree).

#include "BenchHome.h"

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

namespace {

constexpr int Boreholes = 100;
constexpr int RowsPerBorehole = 10000;
constexpr int NamedBoreholes = 10000;

QString BoreholeName(int index) { return QStringLiteral("BH-%1").arg(index, 3, 10, QLatin1Char('0')); }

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
                           QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                          "INSERT INTO Location (Name) SELECT 'BH-' || i FROM n")
                               .arg(NamedBoreholes));
    qsizetype names = 0;
    for (auto _ : state)
        names = DB_BoreholeNames(folder).size();
    state.counters["names"] = double(names);
}

BENCHMARK(WriteBoreholes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(ReadBoreholes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BoreholeNames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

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
