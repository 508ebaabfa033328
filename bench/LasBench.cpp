// Reading a large LAS 2.0 file: 100,000 rows of a depth and 19 curves (about
// 16 MB). The data section is extracted on one thread and on eight, and read
// and put into a data module curve by curve as the import does. Reports the
// throughput in bytes of the file per second and how far reading raised the
// process's peak memory, against the file size.
//
// The file is written once and read once before the measurements, so it is
// in the page cache: what is measured is the parse, not the disk.

#include "BenchHome.h"

#include "data/QDDataModule.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int Rows = 100000;
constexpr int Curves = 20;  // the depth included

QString lasFile() { return BenchWorkFolder().filePath(QStringLiteral("big.las")); }

double fileMegabytes() { return double(QFileInfo(lasFile()).size()) / (1024.0 * 1024.0); }

// Depths every 0.1 m; readings with three decimals, as logging tools give them.
void generateLasFile()
{
    std::string text =
        "~Version Information\n"
        " VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
        " WRAP.   NO  : One line per depth step\n"
        "~Well Information\n"
        " STRT.M  1000.0 :\n"
        " STOP.M  10999.9 :\n"
        " STEP.M  0.1 :\n"
        " NULL.   -999.25 :\n"
        " WELL.   BENCH-1 : WELL\n"
        "~Curve Information\n"
        " DEPT.M  : Depth\n";
    for (int c = 1; c < Curves; ++c)
        text += " C" + std::to_string(c) + ".U : curve " + std::to_string(c) + "\n";
    text += "~A\n";
    QFile file(lasFile());
    auto flush = [&file, &text] {
        if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
            std::fprintf(stderr, "the LAS file could not be written\n");
            std::exit(1);
        }
        text.clear();
    };
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "the LAS file could not be created\n");
        std::exit(1);
    }
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> reading(0, 1999999);
    char number[32];
    for (int row = 0; row < Rows; ++row) {
        std::snprintf(number, sizeof number, "%.1f", 1000.0 + row / 10.0);
        text += number;
        for (int c = 1; c < Curves; ++c) {
            std::snprintf(number, sizeof number, " %.3f", reading(random) / 1000.0);
            text += number;
        }
        text += '\n';
        if (text.size() > (1 << 20))  // written in pieces: the file's size never sits in memory
            flush();
    }
    flush();
}

// The process's resident peak before any reading.
double &startMegabytes()
{
    static double start = 0;
    return start;
}

void reportMemory(benchmark::State &state)
{
    const double peak = PeakMegabytes();
    state.counters["file_MB"] = fileMegabytes();
    state.counters["growth_MB"] = peak - startMegabytes();
    state.counters["growth_per_file_size"] = (peak - startMegabytes()) / fileMegabytes();
}

void includeEveryCurve(TLASReader &reader)
{
    for (const auto &curve : reader.DataCols) {
        curve->Include = true;
        if (curve->FieldName != QLatin1String("Depth"))
            curve->FieldName = curve->Name;
    }
}

void BM_ExtractData(benchmark::State &state)
{
    TLASReader reader;
    reader.ThreadCount = int(state.range(0));
    reader.SetFilename(lasFile());
    includeEveryCurve(reader);
    for (auto _ : state) {
        TLASRows rows;
        if (reader.ExtractData(rows) != Rows)
            state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(lasFile()).size());
    reportMemory(state);
}

void BM_ReadAndImport(benchmark::State &state)
{
    for (auto _ : state) {
        auto module = std::make_unique<TQDDataModule>();
        TLASReader reader;
        reader.SetFilename(lasFile());
        includeEveryCurve(reader);
        TLASWriter writer;
        writer.LasImp_Ref = &reader;
        writer.TheList_Ref = module.get();
        writer.Import();
        if (writer.ItemsAdded() != Rows * (Curves - 1))
            state.SkipWithError("not every value was imported");
        // Freeing the module is not part of the import.
        state.PauseTiming();
        module.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(lasFile()).size());
}

// One thread first: the peak memory only grows, so its figure is its own.
BENCHMARK(BM_ExtractData)->Arg(1)->Arg(8)->ArgName("threads")->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadAndImport)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    generateLasFile();
    {
        QFile warm(lasFile());  // into the page cache
        if (warm.open(QIODevice::ReadOnly))
            while (!warm.read(1 << 20).isEmpty()) {
            }
    }
    startMegabytes() = PeakMegabytes();
    std::printf("LAS file: %.1f MB, peak memory before reading: %.1f MB\n", fileMegabytes(), startMegabytes());
    return RunBenchmarks(argc, argv);
}
