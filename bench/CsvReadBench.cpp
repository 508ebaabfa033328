// Reading a 50 MB comma-separated table through the text block reader, as
// the table import does: the file's bytes (UTF-8, here ASCII) read and cut in
// one pass into one block of rows whose cells are spans of those bytes.
// Reports the throughput in bytes of file per second and the process's peak
// memory.
//
// The figures to compare with: the same file read and decoded whole, as a
// file in an 8-bit code page or in UTF-16 still is before it is cut, and the
// file's bytes split plainly at commas and line ends, the floor against which
// the target is held (the two taken in turns). The peer, pandas.read_csv with its C
// engine, has no C++ library here: scripts/bench-peers times it
// on the same file (kept with QUENDAL_BENCH_INPUTS set).

#include "BenchHome.h"
#include "Targets.h"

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
                                    row % 7 == 0     ? "\"wet, soft\""
                                    : row % 101 == 0 ? "\"wet\nsoft\""
                                                     : "");
        chunk.append(line, n);
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
}

// The file read into one block as the table import does; answers its rows
// (0 when no block came).
qint64 readBlock()
{
    TASCIIReader reader;
    reader.Delim = u',';
    reader.SetFilename(csvFile());
    if (!reader.NextBlock())
        return 0;
    const qint64 rows = reader.Block().LineCount();
    benchmark::DoNotOptimize(reader.Block().Cell(rows - 1, 7).size());
    return rows;
}

// The floor: the file's bytes read whole and split plainly at line ends and
// commas (no quotes, no decoding), each cell's length taken, nothing kept.
void plainSplit()
{
    QFile file(csvFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    qint64 cells = 0, cellBytes = 0;
    const char *cell = bytes.constData();
    const char *end = cell + bytes.size();
    for (const char *at = cell; at < end; ++at)
        if (*at == ',' || *at == '\n') {
            ++cells;
            cellBytes += at - cell;
            cell = at + 1;
        }
    benchmark::DoNotOptimize(cells);
    benchmark::DoNotOptimize(cellBytes);
}

void BM_ReadCsvBlock(benchmark::State &state)
{
    qint64 rows = 0;
    for (auto _ : state)
        if ((rows = readBlock()) == 0)
            state.SkipWithError("no block");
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

void BM_PlainSplit(benchmark::State &state)
{
    for (auto _ : state)
        plainSplit();
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes());
}

// The target: the block read against the plain split, in processor time.
constexpr double kFloorTarget = 1.6;

void BM_ReadAgainstPlainSplit(benchmark::State &state)
{
    MeasureAgainstFloor(
        state, {"Reading the CSV file into a block", "a plain split", kFloorTarget}, [] { readBlock(); }, plainSplit);
}

BENCHMARK(BM_ReadAgainstPlainSplit)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_ReadCsvBlock)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_ReadAndDecodeOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_PlainSplit)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QCoreApplication app(argc, argv);
    if (OnlyListing(argc, argv))
        return RunBenchmarks(argc, argv);
    csvFile() = BenchInputPath(home, QStringLiteral("big.csv"));
    generateCsv(csvFile());
    WarmPageCache(csvFile());
    std::printf("csv file: %.1f MB\n", double(fileBytes()) / 1e6);
    return RunBenchmarks(argc, argv);
}
