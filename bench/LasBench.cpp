// Reading a large LAS 2.0 file: 100,000 rows of a depth and 19 curves (about
// 16 MB). The data section is extracted on one thread and on eight, and read
// and put into a data module curve by curve as the import does. Reports the
// throughput in bytes of the file per second and how far reading raised the
// process's peak memory, against the file size. A small file of thousands
// of curves whose rows hold a depth alone is imported too: every row is left
// out (and counted), and its cost should follow the file's bytes, not its
// curves.
//
// Files of 1,000 and 100,000 curves, each with a unit and a description and
// two rows of values, are imported too, in turns: the time per curve of the
// larger is held to at most 1.5 times that of the smaller, as the import must
// stay linear in its curves.
//
// The file is written once and read once before the measurements, so it is
// in the page cache: what is measured is the parse, not the disk.

#include "BenchHome.h"
#include "Targets.h"

#include "data/QDDataModule.h"
#include "exchange/ULASReader.h"
#include "exchange/ULASWriter.h"
#include "shell/ZardozFrm.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace {

constexpr int Rows = 100000;
constexpr int Curves = 20;  // the depth included

QString lasFile()
{
    return KeptInputPath(BenchWorkFolder().path(), QStringLiteral("big.las"));
}

double fileMegabytes()
{
    return double(QFileInfo(lasFile()).size()) / (1024.0 * 1024.0);
}

// The header of an unwrapped file from 1000 m in steps of 0.1 m, up to its
// depth curve.
std::string lasHeader(const std::string &stop, const std::string &well)
{
    return "~Version Information\n"
           " VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
           " WRAP.   NO  : One line per depth step\n"
           "~Well Information\n"
           " STRT.M  1000.0 :\n"
           " STOP.M  " +
           stop +
           " :\n"
           " STEP.M  0.1 :\n"
           " NULL.   -999.25 :\n"
           " WELL.   " +
           well +
           " : WELL\n"
           "~Curve Information\n"
           " DEPT.M  : Depth\n";
}

// Depths every 0.1 m; readings with three decimals, as logging tools give them.
void generateLasFile()
{
    std::string text = lasHeader("10999.9", "BENCH-1");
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

// Imports every curve of the file into a new data module once an iteration,
// as the import wizard does, and hands each result to `check`. Freeing the
// module is not part of the import.
template <typename Check>
void importEveryCurve(benchmark::State &state, const QString &file, Check &&check)
{
    for (auto _ : state) {
        auto module = std::make_unique<TQDDataModule>();
        TLASReader reader;
        reader.SetFilename(file);
        includeEveryCurve(reader);
        TLASWriter writer;
        writer.LasImp_Ref = &reader;
        writer.TheList_Ref = module.get();
        writer.Import();
        check(writer, *module);
        state.PauseTiming();
        module.reset();
        state.ResumeTiming();
    }
}

void BM_ReadAndImport(benchmark::State &state)
{
    importEveryCurve(state, lasFile(), [&state](const TLASWriter &writer, const TQDDataModule &) {
        if (writer.ItemsAdded() != Rows * (Curves - 1))
            state.SkipWithError("not every value was imported");
    });
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(lasFile()).size());
}

// A file of 3,000 curves and 200 rows that hold a depth alone (about 36 KB):
// almost all of it is the curve section, and no row holds the curves' values.
constexpr int WideCurves = 3000;
constexpr int WideRows = 200;

QString wideLasFile()
{
    return BenchWorkFolder().filePath(QStringLiteral("wide.las"));
}

void generateWideLasFile()
{
    std::string text = lasHeader("1019.9", "BENCH-2");
    for (int c = 1; c < WideCurves; ++c)
        text += " C" + std::to_string(c) + ".U  :\n";
    text += "~A\n";
    char number[32];
    for (int row = 0; row < WideRows; ++row) {
        std::snprintf(number, sizeof number, "%.1f\n", 1000.0 + row / 10.0);
        text += number;
    }
    QFile file(wideLasFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        std::fprintf(stderr, "the wide LAS file could not be written\n");
        std::exit(1);
    }
}

// A status window that only counts what the import asks of it; the real one
// also lets pending events through at every call.
class CountingView : public TZardozView {
public:
    void ShowStatus() override {}
    void AddLine(const QString &) override { ++Lines; }
    void SetProgress(int) override { ++Steps; }
    void SetCaption(const QString &) override {}
    void Clear() override {}
    void HideStatus() override {}
    void SetBusyCursor(bool) override {}
    void ProcessEvents() override {}

    int64_t Lines = 0;
    int64_t Steps = 0;
};

void BM_ImportCurvesWithoutValues(benchmark::State &state)
{
    CountingView view;
    ZardozGlobal().SetView(&view);
    int64_t tables = 0;
    importEveryCurve(state, wideLasFile(), [&tables](const TLASWriter &, const TQDDataModule &module) {
        tables = int64_t(module.FindDataLists(TQDDataSet{qdPoint}).size());
    });
    ZardozGlobal().SetView(nullptr);
    state.counters["file_KB"] = double(QFileInfo(wideLasFile()).size()) / 1024.0;
    state.counters["point_tables"] = double(tables);
    state.counters["status_lines_per_import"] = double(view.Lines) / double(state.iterations());
    state.counters["progress_steps_per_import"] = double(view.Steps) / double(state.iterations());
}

// Files of many curves that all have a unit and a description, with two rows
// of values: the curve section is almost the whole file.
constexpr TLinearScale PerCurve{"curve", 1000, 100000, 1.5};

QString manyCurvesFile(int curves)
{
    return BenchWorkFolder().filePath(QStringLiteral("curves-%1.las").arg(curves));
}

void generateManyCurvesFile(int curves)
{
    std::string text = lasHeader("1000.1", "BENCH-3");
    for (int c = 1; c < curves; ++c)
        text += " C" + std::to_string(c) + ".API  : reading " + std::to_string(c) + "\n";
    text += "~A\n";
    for (const char *depth : {"1000.0", "1000.1"}) {
        text += depth;
        for (int c = 1; c < curves; ++c)
            text += ' ' + std::to_string(c % 100);
        text += '\n';
    }
    QFile file(manyCurvesFile(curves));
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        std::fprintf(stderr, "the LAS file of many curves could not be written\n");
        std::exit(1);
    }
}

// The larger file against a hundred imports of the smaller, in turns.
void BM_ImportTimePerCurve(benchmark::State &state)
{
    CountingView view;
    ZardozGlobal().SetView(&view);
    bool everyValue = true;
    MeasureLinearScale(state, PerCurve, {{}, [&everyValue](int curves, void *) -> std::shared_ptr<void> {
                                             auto module = std::make_shared<TQDDataModule>();
                                             TLASReader reader;
                                             reader.SetFilename(manyCurvesFile(curves));
                                             includeEveryCurve(reader);
                                             TLASWriter writer;
                                             writer.LasImp_Ref = &reader;
                                             writer.TheList_Ref = module.get();
                                             writer.Import();
                                             everyValue =
                                                 everyValue && writer.ItemsAdded() >= int64_t(2) * (curves - 1);
                                             return module;
                                         }});
    ZardozGlobal().SetView(nullptr);
    if (!everyValue)
        state.SkipWithError("not every value was imported");
}

// One thread first: the peak memory only grows, so its figure is its own.
BENCHMARK(BM_ExtractData)
    ->Arg(1)
    ->Arg(8)
    ->ArgName("threads")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_ReadAndImport)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ImportCurvesWithoutValues)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ImportTimePerCurve)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    if (OnlyListing(argc, argv))
        return RunBenchmarks(argc, argv);
    generateLasFile();
    generateWideLasFile();
    for (const int curves : {1000, 100000})
        generateManyCurvesFile(curves);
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
