// Reading a 50 MB comma-separated table through the text block reader, as
// the table import does: the file decoded whole, then one block of rows
// whose cells are spans of that text. Reports the throughput in bytes of
// file per second and the process's peak memory.
//
// The floor to compare with: the same file read and decoded only, which
// every reading of it must do first. The peer, pandas.read_csv with its C
// engine, has no C++ library here: bench/peers/read_tables.py times it
// on the same file (kept with QUENDAL_BENCH_INPUTS set).

#include "BenchHome.h"

#include "exchange/ImportReaders.h"
#include "platform/LineReader.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <random>

namespace {

constexpr qint64 TargetBytes = 50LL * 1000 * 1000;

QString &csvFile()
{
    static QString path;
    return path;
}

qint64 fileBytes()
{
    return QFileInfo(csvFile()).size();
}

// Depth and five log readings a row, a keyword, and now and then a quoted
// remark holding the delimiter or, as spreadsheets write them, a line break.
void generateCsv(const QString &path)
{
    std::mt19937 random(4711);
    std::uniform_real_distribution<double> reading(0, 200);
    const char *keys[] = {"SAND", "CLAY", "SILT", "GRAVEL", "LIMESTONE"};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QByteArray chunk = "Depth,GR,ILD,NPHI,RHOB,SFL,Keyword,Remark\r\n";
    qint64 written = 0;
    char line[256];
    for (int row = 0; written + chunk.size() < TargetBytes; ++row) {
        const int n = std::snprintf(line, sizeof line, "%.2f,%.3f,%.4f,%.4f,%.3f,%.4f,%s,%s\r\n", row * 0.1,
                                    reading(random), reading(random) / 10, reading(random) / 400,
                                    1.5 + reading(random) / 200, reading(random) / 7, keys[row % 5],
                                    row % 7 == 0 ? "\"wet, soft\"" : row % 101 == 0 ? "\"wet\nsoft\"" : "");
        chunk.append(line, n);
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

void BM_ReadCsvBlock(benchmark::State &state)
{
    qint64 rows = 0;
    for (auto _ : state) {
        TASCIIReader reader;
        reader.Delim = u',';
        reader.SetFilename(csvFile());
        if (!reader.NextBlock())
            state.SkipWithError("no block");
        rows = reader.Block().LineCount();
        benchmark::DoNotOptimize(reader.Block().Cell(rows - 1, 7).size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes());
    state.counters["file_MB"] = double(fileBytes()) / 1e6;
    state.counters["rows"] = double(rows);
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_ReadAndDecodeOnly(benchmark::State &state)
{
    for (auto _ : state) {
        const QString text = ReadTextFileByLines(csvFile());
        benchmark::DoNotOptimize(text.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes());
}

BENCHMARK(BM_ReadCsvBlock)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_ReadAndDecodeOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QCoreApplication app(argc, argv);
    csvFile() = BenchInputPath(home, QStringLiteral("big.csv"));
    generateCsv(csvFile());
    WarmPageCache(csvFile());
    std::printf("csv file: %.1f MB\n", double(fileBytes()) / 1e6);
    return RunBenchmarks(argc, argv);
}
