// A point table of 1,000,000 rows through the sheet loaders: written into a
// grid page (FillDataSheet, what opening a data file does) and read back into
// a data module (FillListDataSheet, what saving does). Reports the heap the
// page and the module take.

#include "BenchHome.h"

#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "editor/FormLoader.h"
#include "editor/StringGrid.h"
#include "shell/HXStrings.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cmath>
#include <malloc.h>
#include <memory>
#include <random>

namespace {

constexpr int Rows = 1'000'000;

// Bytes of heap in use, mapped blocks included.
double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Depths every 0.1 m and readings with four decimals, as logging tools give them.
std::unique_ptr<TQDDataModule> makeModule()
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> reading(20, 150);
    auto module = std::make_unique<TQDDataModule>();
    TBaseDataList *table = module->AddNewList(QStringLiteral("GR"), QStringLiteral("Logs"), qdPoint);
    table->SetCapacity(Rows);
    for (int row = 0; row < Rows; ++row) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(std::round(row + 1000) / 10.0, fkReal);
        item->Value.SetValue(std::round(reading(random) * 10000) / 10000, fkReal);
        table->AddData(std::move(item));
    }
    return module;
}

struct Fixture {
    std::unique_ptr<TQDDataModule> module;
    std::unique_ptr<TStringGrid> page;
    double moduleMegabytes = 0;
    double pageMegabytes = 0;
};

Fixture &fixture()
{
    static Fixture f;
    if (!f.module) {
        double before = heapMegabytes();
        f.module = makeModule();
        f.moduleMegabytes = heapMegabytes() - before;
        before = heapMegabytes();
        f.page = std::make_unique<TStringGrid>();
        CreateSheetLoader(qdPoint)->FillDataSheet(*f.module->Items(0), *f.page);
        f.pageMegabytes = heapMegabytes() - before;
    }
    return f;
}

void BM_FillDataSheet(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        auto page = std::make_unique<TStringGrid>();
        CreateSheetLoader(qdPoint)->FillDataSheet(*f.module->Items(0), *page);
        benchmark::DoNotOptimize(page->RowCount());
        state.PauseTiming();  // freeing the page is not part of filling it
        page.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = Rows;
    state.counters["page_MB"] = f.pageMegabytes;
}

void BM_FillListDataSheet(benchmark::State &state)
{
    Fixture &f = fixture();
    double saved = 0;
    for (auto _ : state) {
        auto module = std::make_unique<TQDDataModule>();
        const double before = heapMegabytes();
        CreateSheetLoader(qdPoint)->FillListDataSheet(QStringLiteral("Logs"), *module, *f.page, true);
        saved = heapMegabytes() - before;
        benchmark::DoNotOptimize(module->Count());
        state.PauseTiming();
        module.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = Rows;
    state.counters["module_MB"] = f.moduleMegabytes;
    state.counters["saved_module_MB"] = saved;
}

BENCHMARK(BM_FillDataSheet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FillListDataSheet)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    // Plain numbers with a decimal point, as an English-speaking user has them.
    SetLocalFormatSettings(TFormatSettings::Invariant());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
