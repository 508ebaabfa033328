// Writing a LAS file from a data module: 20 point tables of 100,000 samples
// every 0.1 m, exported on a grid that falls on the samples (100,000 rows x 20
// curves, about 20 MB). Reports the throughput in bytes of LAS text per
// second of processor time for the whole export (resampling, formatting and
// writing; the machine may be shared, so the wall time beside it can be far
// longer) and the process's peak memory.
//
// The target is held against a floor measured beside it on the same rows:
// the same numbers formatted by std::to_chars into one buffer and written
// with one write (BM_WriteLasAgainstToChars).

#include "BenchHome.h"
#include "Targets.h"

#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "exchange/ULASExport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Curves = 20;
constexpr int Rows = 100000;
constexpr double Step = 0.1;

// The readings of every curve, curve after curve.
const std::vector<double> &readings()
{
    static const std::vector<double> values = [] {
        std::vector<double> made;
        made.reserve(size_t(Curves) * Rows);
        std::mt19937 random(2026);
        std::uniform_real_distribution<double> reading(20, 150);
        for (int i = 0; i < Curves * Rows; ++i)
            made.push_back(std::round(reading(random) * 1e4) / 1e4);  // four decimals, as logging tools give them
        return made;
    }();
    return values;
}

const TQDDataModule &module()
{
    static const std::unique_ptr<TQDDataModule> data = [] {
        auto built = std::make_unique<TQDDataModule>();
        for (int c = 0; c < Curves; ++c) {
            TBaseDataList *table = built->AddNewList(QStringLiteral("C%1").arg(c), QString(), qdPoint);
            table->SetCapacity(Rows);
            for (int row = 0; row < Rows; ++row) {
                auto item = std::make_unique<TPointData>();
                item->Depth.SetValue(row * Step, fkReal);
                item->Value.SetValue(readings()[size_t(c) * Rows + row], fkReal);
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

QString outputFile(const BenchHome &home)
{
    return home.filePath(QStringLiteral("bench.las"));
}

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
    state.counters["file_MB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = PeakMegabytes();
}

// The floor: the same rows (the depth and every curve's reading with four
// decimals, blank-separated) formatted by std::to_chars into one buffer and
// written by one write.
void writeFloor(const QString &path)
{
    std::string text;
    text.reserve(size_t(Rows) * (Curves + 1) * 10);
    char cell[64];
    const auto append = [&](double value) {
        const auto end = std::to_chars(cell, cell + sizeof cell, value, std::chars_format::fixed, 4).ptr;
        text.append(cell, end);
    };
    for (int row = 0; row < Rows; ++row) {
        append(row * Step);
        for (int c = 0; c < Curves; ++c) {
            text += ' ';
            append(readings()[size_t(c) * Rows + row]);
        }
        text += '\n';
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size()))
        std::fprintf(stderr, "the floor's file could not be written\n");
    if (fd >= 0)
        ::close(fd);
}

// The target: the whole export (resampling, formatting and writing) against
// the floor, in processor time. Unchanged programs measure 0.60-0.69 here
// from run to run (the kernel's share of writing 17 MB varies): room for
// that, while a 1.3x slower export (0.78 and up) fails.
constexpr double kFloorTarget = 0.75;

void BM_WriteLasAgainstToChars(benchmark::State &state)
{
    module();
    const QString floorFile = benchHome->filePath(QStringLiteral("floor.las"));
    MeasureAgainstFloor(
        state, {"The LAS export", "std::to_chars and one write", kFloorTarget, TBenchClock::ProcessCpu},
        [] { exportOnce(false, -1); }, [&] { writeFloor(floorFile); });
    state.counters["file_MB"] = double(QFileInfo(outputFile(*benchHome)).size()) / (1024.0 * 1024.0);
    state.counters["floor_file_MB"] = double(QFileInfo(floorFile).size()) / (1024.0 * 1024.0);
}

BENCHMARK(BM_WriteLasAgainstToChars)->Unit(benchmark::kMillisecond)->Iterations(9);

BENCHMARK(BM_WriteLas)->Args({0, -1})->Args({1, -1})->Args({0, 10})->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    benchHome = &home;
    return RunBenchmarks(argc, argv);
}
