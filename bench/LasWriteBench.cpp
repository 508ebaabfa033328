// Writing a LAS file from a data module: 20 point tables of 100,000 samples
// every 0.1 m, exported on a grid that falls on the samples (100,000 rows x 20
// curves, about 20 MB). Reports the throughput in bytes of LAS text per
// second of processor time for the whole export (resampling, formatting and
// writing; the machine may be shared, so the wall time beside it can be far
// longer), that throughput against the target (MiB_per_s and target_ratio:
// below 1 the writer has lost ground), and the process's peak memory.

#include "BenchHome.h"

#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/ULASExport.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int Curves = 20;
constexpr int Rows = 100000;
constexpr double Step = 0.1;
// The writer's target: at least 290 MiB of LAS text per second of processor time.
constexpr double TargetMiBPerSecond = 290;

const TQDDataModule &module()
{
    static const std::unique_ptr<TQDDataModule> data = [] {
        auto built = std::make_unique<TQDDataModule>();
        std::mt19937 random(2026);
        std::uniform_real_distribution<double> reading(20, 150);
        for (int c = 0; c < Curves; ++c) {
            TBaseDataList *table = built->AddNewList(QStringLiteral("C%1").arg(c), QString(), qdPoint);
            table->SetCapacity(Rows);
            for (int row = 0; row < Rows; ++row) {
                auto item = std::make_unique<TPointData>();
                item->Depth.SetValue(row * Step, fkReal);
                // Four decimals, as logging tools give them.
                item->Value.SetValue(std::round(reading(random) * 1e4) / 1e4, fkReal);
                table->AddData(std::move(item));
            }
        }
        return built;
    }();
    return *data;
}

TDataRecList columns(int width)
{
    TDataRecList list;
    list.push_back(std::make_unique<TDataRec>(QStringLiteral("Depth"), QString(), qdBase));
    for (int c = 0; c < Curves; ++c)
        list.push_back(std::make_unique<TDataRec>(QStringLiteral("C%1").arg(c), QString(), qdPoint));
    for (const auto &rec : list)
        rec->ColWidth = width;
    return list;
}

QString outputFile(const BenchHome &home) { return home.filePath(QStringLiteral("bench.las")); }

const BenchHome *benchHome = nullptr;

void exportOnce(bool closest, int width)
{
    const TDataRecList list = columns(width);
    TMNEMRecList info;
    info.push_back(std::make_unique<TMNEMRec>(QStringLiteral("WELL"), QString(), QStringLiteral("Bench"),
                                              QStringLiteral("Well Name"), QStringLiteral("W")));
    TLASExport writer(outputFile(*benchHome), 4, 4);
    writer.InitData(0, (Rows - 1) * Step, Step, QStringLiteral("-999.25"), true, false, QStringLiteral("M"),
                    int(list.size()));
    writer.ExportLas(module(), list, info, closest);
}

// args: interpolate (0) or nearest (1), the column width (-1 natural, else fixed).
void BM_WriteLas(benchmark::State &state)
{
    module();
    for (auto _ : state)
        exportOnce(state.range(0) != 0, int(state.range(1)));
    const qint64 bytes = QFileInfo(outputFile(*benchHome)).size();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    const double mebibytes = double(state.iterations()) * double(bytes) / (1024.0 * 1024.0);
    state.counters["MiB_per_s"] = benchmark::Counter(mebibytes, benchmark::Counter::kIsRate);
    state.counters["target_ratio"] = benchmark::Counter(mebibytes / TargetMiBPerSecond, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_WriteLas)
    ->Args({0, -1})
    ->Args({1, -1})
    ->Args({0, 10})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    benchHome = &home;
    return RunBenchmarks(argc, argv);
}
