// Reading a 50 MB dBASE table through the dBASE block reader, as the table
// import does: every live record converted field by field (numbers and dates
// into the user's format) into one block. Reports the throughput in bytes of
// file per second and the process's peak memory.
//
// The floor to compare with: the file's records read a large piece at a
// time and nothing converted, and its fields split plainly, against which
// the target is held (the two taken in turns). The peer, a pure-Python dBASE reader, has no
// C++ library here: scripts/bench-peers times it on the same file
// (kept with QUENDAL_BENCH_INPUTS set).

#include "BenchHome.h"
#include "Targets.h"

#include "exchange/ImportReaders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr qint64 TargetBytes = 50LL * 1000 * 1000;

QString &dbfFile()
{
    static QString path;
    return path;
}

qint64 fileBytes()
{
    return QFileInfo(dbfFile()).size();
}

void putU16(QByteArray &bytes, int at, unsigned value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

void putU32(QByteArray &bytes, int at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A sample table of a borehole's logs: depth, four readings, a lithology
// keyword, the sampling date, a wet flag and a remark; one record in fifty
// deleted.
struct Field {
    const char *name;
    char type;
    int len;
    int dec;
};
constexpr Field fields[] = {{"DEPTH", 'N', 10, 2},  {"GR", 'N', 10, 3},  {"RHOB", 'N', 8, 3},
                            {"NPHI", 'N', 8, 4},    {"ILD", 'F', 12, 4}, {"KEYWORD", 'C', 12, 0},
                            {"SAMPLED", 'D', 8, 0}, {"WET", 'L', 1, 0},  {"REMARK", 'C', 24, 0}};

void generateDbf(const QString &path)
{
    int recordSize = 1;
    for (const Field &field : fields)
        recordSize += field.len;
    const int fieldCount = int(std::size(fields));
    const int headerSize = 32 + 32 * fieldCount + 1;
    const uint32_t records = uint32_t((TargetBytes - headerSize) / recordSize);

    QByteArray header(32, '\0');
    header[0] = char(0x03);
    header[1] = char(124);
    header[2] = char(5);
    header[3] = char(17);
    putU32(header, 4, records);
    putU16(header, 8, unsigned(headerSize));
    putU16(header, 10, unsigned(recordSize));
    for (const Field &field : fields) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, int(std::strlen(field.name)), field.name);
        descriptor[11] = field.type;
        descriptor[16] = char(field.len);
        descriptor[17] = char(field.dec);
        header += descriptor;
    }
    header += char(0x0D);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(header);
    std::mt19937 random(4711);
    std::uniform_real_distribution<double> reading(0, 200);
    const char *keys[] = {"SAND", "CLAY", "SILT", "GRAVEL", "LIMESTONE"};
    const char *remarks[] = {"", "wet, soft", "", "firm", "", "mottled grey"};
    QByteArray chunk;
    char record[512];
    for (uint32_t row = 0; row < records; ++row) {
        const int n = std::snprintf(record, sizeof record, "%c%10.2f%10.3f%8.3f%8.4f%12.4f%-12s%04d%02d%02d%c%-24s",
                                    row % 50 == 49 ? '*' : ' ', row * 0.1, reading(random), 1.5 + reading(random) / 200,
                                    reading(random) / 400, reading(random) / 7, keys[row % 5], 2000 + int(row % 24),
                                    1 + int(row % 12), 1 + int(row % 28), row % 3 == 0 ? 'T' : 'F', remarks[row % 6]);
        chunk.append(record, n);
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    chunk += char(0x1A);
    file.write(chunk);
}

// The table read into one block as the import does; answers its rows (0 when
// no block came).
qint64 readBlock()
{
    TDBFReadr reader;
    reader.SetFilename(dbfFile());
    if (!reader.NextBlock())
        return 0;
    const qint64 rows = reader.Block().LineCount();
    benchmark::DoNotOptimize(reader.Block().Cell(int(rows) - 1, 8).size());
    return rows;
}

// Every record read, nothing converted.
void readRecordsOnly()
{
    TDbfReader table;
    table.SetFilename(dbfFile());
    table.Open();
    int64_t live = 0;
    table.ForEachRecord([&live](const char *record, uint32_t) { live += record[0] != '*'; });
    benchmark::DoNotOptimize(live);
}

// The floor of the target: every live record's fields split plainly, each
// field's text found between its blanks and widened to UTF-16 as a cell's
// text must be, nothing else converted and nothing kept.
void splitFieldsOnly()
{
    TDbfReader table;
    table.SetFilename(dbfFile());
    table.Open();
    int64_t textBytes = 0;
    std::u16string text;
    table.ForEachRecord([&textBytes, &text](const char *record, uint32_t) {
        if (record[0] == '*')
            return;
        const char *field = record + 1;
        for (const Field &f : fields) {
            const char *first = field, *last = field + f.len;
            while (first < last && *first == ' ')
                ++first;
            while (last > first && last[-1] == ' ')
                --last;
            text.assign(first, last);
            textBytes += qint64(text.size());
            field += f.len;
        }
    });
    benchmark::DoNotOptimize(textBytes);
}

void BM_ReadDbfBlock(benchmark::State &state)
{
    qint64 rows = 0;
    for (auto _ : state)
        if ((rows = readBlock()) == 0)
            state.SkipWithError("no block");
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes());
    state.counters["MB_per_s"] =
        benchmark::Counter(double(state.iterations()) * double(fileBytes()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["file_MB"] = double(fileBytes()) / 1e6;
    state.counters["rows"] = double(rows);
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_ReadRecordsOnly(benchmark::State &state)
{
    for (auto _ : state)
        readRecordsOnly();
    state.SetBytesProcessed(int64_t(state.iterations()) * fileBytes());
    state.counters["MB_per_s"] =
        benchmark::Counter(double(state.iterations()) * double(fileBytes()) / 1e6, benchmark::Counter::kIsRate);
}

// The target: the block read against the plain split of its fields, in
// processor time.
constexpr double kFloorTarget = 1.95;

void BM_ReadAgainstPlainSplit(benchmark::State &state)
{
    MeasureAgainstFloor(
        state, {"Reading the dBASE table into a block", "a plain split of its fields", kFloorTarget},
        [] { readBlock(); }, splitFieldsOnly);
}

BENCHMARK(BM_ReadAgainstPlainSplit)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_ReadDbfBlock)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_ReadRecordsOnly)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QCoreApplication app(argc, argv);
    if (OnlyListing(argc, argv))
        return RunBenchmarks(argc, argv);
    dbfFile() = BenchInputPath(home, QStringLiteral("big.dbf"));
    generateDbf(dbfFile());
    WarmPageCache(dbfFile());
    std::printf("dbf file: %.1f MB\n", double(fileBytes()) / 1e6);
    return RunBenchmarks(argc, argv);
}
