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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unistd.h>
#include <malloc.h>
#include <memory>
#include <random>

namespace {

constexpr int Rows = 1'000'000;

// Memory in use: the heap's blocks and, since the items come from pools
// mapped of their own, the resident pages; the larger growth counts.
double heapMegabytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct MemoryMark {
    double heap = heapMegabytes();
    double resident = residentMegabytes();
    double grown() const { return std::max(heapMegabytes() - heap, residentMegabytes() - resident); }
};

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
        const MemoryMark beforeModule;
        f.module = makeModule();
        f.moduleMegabytes = beforeModule.grown();
        const MemoryMark beforePage;
        f.page = std::make_unique<TStringGrid>();
        CreateSheetLoader(qdPoint)->FillDataSheet(*f.module->Items(0), *f.page);
        f.pageMegabytes = beforePage.grown();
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
        const MemoryMark before;
        CreateSheetLoader(qdPoint)->FillListDataSheet(QStringLiteral("Logs"), *module, *f.page, true);
        saved = before.grown();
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
    return RunBenchmarks(argc, argv);
}
