// Writing one borehole's point list into a project database: the writer
// prepares its INSERT once and binds and executes it per row, inside the one
// transaction the transfer holds.

#include "BenchHome.h"

#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "platform/db/DbConnection.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/DbWriters.h"
#include "projectdb/ProjectDbSchema.h"

#include <QCoreApplication>

namespace {

// Borrowed from main, which owns the object on its stack and sets this before RunBenchmarks; null
// until then, so only code run from a benchmark may follow it.
const BenchHome *benchHome = nullptr;

// args: rows of the list.
void BM_WritePointList(benchmark::State &state)
{
    const QString db = benchHome->filePath(QStringLiteral("Writers.sqlite"));
    TProjectDbSchema::Create(db);
    const int bhId = TProjectDbSchema::AddBorehole(db, QStringLiteral("BH-1"));
    TDbConnection conn(TDbParams::FromLines(TProjectDbSchema::NativeParamLines(db)));
    TLoaderSettings settings;

    TQDDataModule module;
    TBaseDataList &points = *module.AddNewList(QStringLiteral("Moisture"), QString(), qdPoint);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(double(i) * 0.1, fkReal);
        // Values cycle through 0 to 99 while the depth keeps rising: item 250 gets depth 25.0 and
        // value 50.
        item->Value.SetValue(double(i % 100), fkReal);
        points.AddData(std::move(item));
    }
    // Read once, outside the timed loop. The writer is given only a pointer to this list, so it
    // must outlive every writer made below.
    const QStringList tables = conn.Tables();

    for (auto _ : state) {
        ResetClearedTables();
        TDbTransaction transaction(conn);
        // Made anew in each pass, so its creation is part of the measured time. Declared after the
        // transaction, it is also destroyed before it.
        std::unique_ptr<TDBWriteBase> writer = CreateDBWriter(qdPoint, settings, conn);
        writer->TableList = &tables;
        writer->DbFolder = benchHome->path();
        writer->WriteData(QStringLiteral("Point"), bhId, points);
        transaction.Commit();
    }
    // Counts rows, not passes, so the rates of the 1000-row and 20000-row runs can be compared
    // directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_WritePointList)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    benchHome = &home;
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
