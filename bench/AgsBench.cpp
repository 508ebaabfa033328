// Reading a large AGS 4 file: about 30 MB of a synthetic site investigation
// (thousands of locations, each with its geology, samples and standard
// penetration tests). Measured: the file opened and its groups listed (as
// the import dialog does on choosing a file); the three big groups read; and
// the whole import into one data module per location. Each reports how far
// the process's peak memory rose over what it was before the first read,
// against the file size.
//
// The file is written once and read once before the measurements, so it is
// in the page cache: what is measured is the parse, not the disk.
//
// Beside it, files of many small user groups (groups no dictionary knows,
// each one heading and one row): listing them adds each to the dictionary,
// and must stay linear in the number of groups, so the time per group at
// 100,000 groups is held against the time per group at 2,500, the two taken
// in turns.
//
// And files of one group given again and again (each time its headings and
// one row), read as one group: the whole import of 10,000, 30,000 and
// 100,000 of them, once each with its wall and system time, then the time
// per group of the larger two held against that of the smallest, in turns.

#include "BenchHome.h"
#include "Targets.h"

#include "ags/AGSImportTableUnit.h"
#include "ags/AgsDictionaryBuilder.h"
#include "ags/AgsDm.h"
#include "ags/ImportAGSReader.h"
#include "data/DataLists.h"
#include "data/QDDataModule.h"
#include "shell/ErrorUnit.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include <sys/resource.h>

namespace {

constexpr int Locations = 3600;
constexpr int GeolPerLocation = 30;
constexpr int SampPerLocation = 40;
constexpr int IsptPerLocation = 40;

QString agsFile()
{
    return BenchWorkFolder().filePath(QStringLiteral("site.ags"));
}
QString dictionaryFolder()
{
    return BenchWorkFolder().path() + u'/';
}

double fileMegabytes()
{
    return double(QFileInfo(agsFile()).size()) / (1024.0 * 1024.0);
}

// Writes the text in pieces, so the file's size never sits in memory.
class PieceWriter {
public:
    explicit PieceWriter(const QString &path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "the AGS file could not be created\n");
            std::exit(1);
        }
    }
    ~PieceWriter() { flush(); }
    PieceWriter &operator<<(const std::string &text)
    {
        m_text += text;
        if (m_text.size() > (1 << 20))
            flush();
        return *this;
    }
    void flush()
    {
        if (m_file.write(m_text.data(), qint64(m_text.size())) != qint64(m_text.size())) {
            std::fprintf(stderr, "the AGS file could not be written\n");
            std::exit(1);
        }
        m_text.clear();
    }

private:
    QFile m_file;
    std::string m_text;
};

std::string quoted(const std::string &text)
{
    return '"' + text + '"';
}

std::string row(std::initializer_list<std::string> fields)
{
    std::string line;
    for (const std::string &field : fields) {
        if (!line.empty())
            line += ',';
        line += quoted(field);
    }
    return line + "\r\n";
}

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string locationId(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "BH%04d", i + 1);
    return text;
}

// A site investigation as an AGS 4 file: project, transmission, units and
// types, then every location, then their strata, samples and tests.
void generateAgsFile()
{
    static const char *const kStrata[][3] = {
        {"MADE GROUND of brown sandy gravel with brick fragments", "MG", "Made Ground"},
        {"Firm to stiff brown slightly sandy gravelly CLAY with rare cobbles", "CLAY", "Glacial Till"},
        {"Medium dense orange brown fine to coarse SAND, \"\"clean\"\"", "SAND", "River Terrace Deposits"},
        {"Very stiff grey fissured silty CLAY with occasional shell fragments", "CLAY", "London Clay"},
        {"Weak grey thinly bedded MUDSTONE, highly weathered", "MDST", "Mercia Mudstone"},
    };
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> offset(-500.0, 500.0);
    std::uniform_int_distribution<int> blows(2, 60);
    PieceWriter out(agsFile());
    out << row({"GROUP", "PROJ"}) << row({"HEADING", "PROJ_ID", "PROJ_NAME", "PROJ_LOC", "PROJ_CLNT"})
        << row({"UNIT", "", "", "", ""}) << row({"TYPE", "ID", "X", "X", "X"})
        << row({"DATA", "P2026", "Harbour Link Road", "Eastport", "Eastport Council"}) << "\r\n";
    out << row({"GROUP", "TRAN"}) << row({"HEADING", "TRAN_ISNO", "TRAN_DATE", "TRAN_AGS"})
        << row({"UNIT", "", "yyyy-mm-dd", ""}) << row({"TYPE", "X", "DT", "X"})
        << row({"DATA", "1", "2026-12-01", "4.1"}) << "\r\n";
    out << row({"GROUP", "UNIT"}) << row({"HEADING", "UNIT_UNIT", "UNIT_DESC"}) << row({"UNIT", "", ""})
        << row({"TYPE", "X", "X"}) << row({"DATA", "m", "metre"}) << row({"DATA", "kPa", "kilopascal"}) << "\r\n";

    out << row({"GROUP", "LOCA"})
        << row({"HEADING", "LOCA_ID", "LOCA_TYPE", "LOCA_NATE", "LOCA_NATN", "LOCA_GL", "LOCA_FDEP", "LOCA_REM"})
        << row({"UNIT", "", "", "m", "m", "m", "m", ""}) << row({"TYPE", "ID", "PA", "2DP", "2DP", "2DP", "2DP", "X"});
    for (int i = 0; i < Locations; ++i)
        out << row({"DATA", locationId(i), i % 3 == 0 ? "RC" : "CP", fixed(523000 + offset(random), 2),
                    fixed(178000 + offset(random), 2), fixed(12 + offset(random) / 100, 2),
                    fixed(GeolPerLocation * 1.5, 2), "Cable percussion borehole with rotary follow-on"});
    out << "\r\n";

    out << row({"GROUP", "GEOL"})
        << row({"HEADING", "LOCA_ID", "GEOL_TOP", "GEOL_BASE", "GEOL_DESC", "GEOL_LEG", "GEOL_GEOL", "GEOL_GEO2"})
        << row({"UNIT", "", "m", "m", "", "", "", ""}) << row({"TYPE", "ID", "2DP", "2DP", "X", "PA", "PA", "X"});
    for (int i = 0; i < Locations; ++i)
        for (int k = 0; k < GeolPerLocation; ++k) {
            const auto &stratum = kStrata[(i + k) % 5];
            out << row({"DATA", locationId(i), fixed(k * 1.5, 2), fixed(k * 1.5 + 1.5, 2), stratum[0], stratum[1],
                        stratum[1], stratum[2]});
        }
    out << "\r\n";

    out << row({"GROUP", "SAMP"})
        << row({"HEADING", "LOCA_ID", "SAMP_TOP", "SAMP_REF", "SAMP_TYPE", "SAMP_ID", "SAMP_BASE", "SAMP_REM"})
        << row({"UNIT", "", "m", "", "", "", "m", ""}) << row({"TYPE", "ID", "2DP", "X", "PA", "ID", "2DP", "X"});
    for (int i = 0; i < Locations; ++i)
        for (int k = 0; k < SampPerLocation; ++k)
            out << row({"DATA", locationId(i), fixed(k * 1.1, 2), std::to_string(k + 1), k % 2 ? "U" : "B",
                        locationId(i) + "-" + std::to_string(k + 1), fixed(k * 1.1 + 0.45, 2), "Sealed"});
    out << "\r\n";

    out << row({"GROUP", "ISPT"}) << row({"HEADING", "LOCA_ID", "ISPT_TOP", "ISPT_NVAL", "ISPT_REP", "ISPT_TYPE"})
        << row({"UNIT", "", "m", "", "", ""}) << row({"TYPE", "ID", "2DP", "0DP", "X", "PA"});
    for (int i = 0; i < Locations; ++i)
        for (int k = 0; k < IsptPerLocation; ++k) {
            const int n = blows(random);
            out << row({"DATA", locationId(i), fixed(k * 1.1 + 0.5, 2), std::to_string(n),
                        "2,3/" + std::to_string(n / 4) + "," + std::to_string(n / 4) + "," + std::to_string(n / 4) +
                            "," + std::to_string(n - 3 * (n / 4)),
                        k % 2 ? "S" : "C"});
        }
}

// The whole import may raise the peak memory by at most this many times the
// file's size.
constexpr double kImportPeakTarget = 4.0;

constexpr int FewGroups = 2500;
constexpr int ManyGroups = 100000;
// Listing forty times as many user groups may cost at most this much more
// per group: a lookup or a copy that grows with the groups already listed
// shows well before it (measured 1.01-1.14).
constexpr double kListingLinearTarget = 1.25;
// Importing a file of three or ten times as many repeated groups may cost at
// most this much more per group: each group's rows are appended, never
// searched for (measured 0.97-1.04 at both sizes).
constexpr double kRepeatsLinearTarget = 1.15;

QString groupsFile(int groups)
{
    return BenchWorkFolder().filePath(QStringLiteral("groups-%1.ags").arg(groups));
}

// Group names of four letters, as AGS gives them: Q000, Q001, ... then on
// through the letters.
std::string groupName(int i)
{
    std::string name = "Q";
    for (int k = 0; k < 3; ++k) {
        name += char('A' + i % 26);
        i /= 26;
    }
    return name + std::to_string(i);
}

void generateGroupsFile(int groups)
{
    PieceWriter out(groupsFile(groups));
    out << row({"GROUP", "PROJ"}) << row({"HEADING", "PROJ_ID"}) << row({"UNIT", ""}) << row({"TYPE", "ID"})
        << row({"DATA", "P2026"}) << "\r\n";
    for (int i = 0; i < groups; ++i) {
        const std::string name = groupName(i);
        out << row({"GROUP", name}) << row({"HEADING", "LOCA_ID", name + "_VAL"}) << row({"UNIT", "", ""})
            << row({"TYPE", "ID", "X"}) << row({"DATA", "BH1", std::to_string(i)}) << "\r\n";
    }
}

void writeDictionary(const QString &folder);

// The dictionary the listing looks the groups up in.
void writeDictionary()
{
    writeDictionary(dictionaryFolder());
}

void writeDictionary(const QString &folder)
{
    TAgsDictionaryContent content;
    content.Groups = {
        {QStringLiteral("LOCA"), QStringLiteral("Location Details"), QString(), {}},
        {QStringLiteral("GEOL"), QStringLiteral("Field Geological Descriptions"), QString(), {}},
        {QStringLiteral("SAMP"), QStringLiteral("Sample Information"), QString(), {}},
        {QStringLiteral("ISPT"), QStringLiteral("Standard Penetration Test Results"), QString(), {}},
    };
    content.Units = {{QStringLiteral("m"), QStringLiteral("metre")}};
    content.Types = {{QStringLiteral("ID"), QStringLiteral("Unique identifier")}};
    WriteAgsDictionary(folder + AgsDictionaryFileName(4), content);
}

void reportMemory(benchmark::State &state)
{
    ReportPeakGrowth(state, fileMegabytes());
}

// The dictionary module of the import dialog.
class DictionaryInPlace {
public:
    DictionaryInPlace() { SetDmAGS(&m_module); }
    ~DictionaryInPlace() { SetDmAGS(nullptr); }

private:
    TdmAGS m_module;
};

std::unique_ptr<TAGSReader> openAndList(benchmark::State &state)
{
    std::unique_ptr<TAGSReader> reader = OpenAgsFile(agsFile(), dictionaryFolder());
    reader->GetAvailableBlocks();
    if (reader->AvailableBlocks != QStringList({"LOCA", "GEOL", "SAMP", "ISPT"}))
        state.SkipWithError("the groups were not listed");
    return reader;
}

void BM_OpenAndList(benchmark::State &state)
{
    const DictionaryInPlace dictionary;
    for (auto _ : state) {
        std::unique_ptr<TAGSReader> reader = openAndList(state);
        benchmark::DoNotOptimize(reader.get());
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(agsFile()).size());
    reportMemory(state);
}

void BM_ReadGroups(benchmark::State &state)
{
    const DictionaryInPlace dictionary;
    for (auto _ : state) {
        std::unique_ptr<TAGSReader> reader = openAndList(state);
        int rows = 0;
        for (const char *group : {"GEOL", "SAMP", "ISPT"}) {
            if (!reader->FindBlock(QLatin1String(group)) || !reader->NextBlock())
                state.SkipWithError("a group was not read");
            rows += reader->AgsBlock().LineCount();
        }
        if (rows != Locations * (GeolPerLocation + SampPerLocation + IsptPerLocation))
            state.SkipWithError("not every row was read");
        state.PauseTiming();
        reader.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(agsFile()).size());
    reportMemory(state);
}

// One group mapped onto one program table, as the field-map frame sets it up.
void importGroup(TImportControl &control, TImportTable &table, const QString &group, const QString &hxTable,
                 std::initializer_list<std::pair<const char *, const char *>> mapping)
{
    table.Control = &control;
    table.SetImportTable(group);
    table.SetHxTable(hxTable);
    for (const auto &[field, heading] : mapping)
        table.SetFieldMapping(QLatin1String(field), QLatin1String(heading));
    table.ImportData();
}

// The whole import: the file opened and listed, one data module per
// location, then its strata, samples and tests.
void BM_ImportModules(benchmark::State &state)
{
    const DictionaryInPlace dictionary;
    for (auto _ : state) {
        auto control = std::make_unique<TImportControl>();
        control->FmtSettings = TFormatSettings::Invariant();
        control->Reader = openAndList(state);
        TImportLocTable locations;
        importGroup(*control, locations, QStringLiteral("LOCA"), BhInfoTableName(),
                    {{"Easting", "LOCA_NATE"},
                     {"Northing", "LOCA_NATN"},
                     {"Elevation", "LOCA_GL"},
                     {"End Depth", "LOCA_FDEP"}});
        TImportTable geology;
        importGroup(
            *control, geology, QStringLiteral("GEOL"), QStringLiteral("Lithology"),
            {{"Top", "GEOL_TOP"}, {"Base", "GEOL_BASE"}, {"Lithology", "GEOL_LEG"}, {"Description", "GEOL_DESC"}});
        TImportTable samples;
        importGroup(*control, samples, QStringLiteral("SAMP"), QStringLiteral("Interval Text"),
                    {{"Top", "SAMP_TOP"}, {"Base", "SAMP_BASE"}, {"Value", "SAMP_TYPE"}});
        TImportTable tests;
        importGroup(*control, tests, QStringLiteral("ISPT"), QStringLiteral("Point Data"),
                    {{"Depth", "ISPT_TOP"}, {"Value", "ISPT_NVAL"}});
        // The rows of the three groups; the borehole information's entries
        // (the depth unit the import sets) are not rows of the file.
        qint64 items = 0;
        for (const auto &module : control->QdDataList)
            for (int i = 0; i < module->Count(); ++i)
                if (module->Items(i)->TableType() != qdText)
                    items += module->Items(i)->Count();
        if (control->QdDataList.size() != size_t(Locations) ||
            items != qint64(Locations) * (GeolPerLocation + SampPerLocation + IsptPerLocation)) {
            state.SkipWithError("not every row was imported");
            break;
        }
        // Freeing the modules is not part of the import.
        state.PauseTiming();
        control.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(agsFile()).size());
    reportMemory(state);
    KeepFigure("the file's size", fileMegabytes());
    ReportRatio(state, "The import's peak memory", PeakMegabytes() - PeakMegabytesBefore(), "the file's size",
                kImportPeakTarget, "peak_ratio");
}

// Opening and listing a file of user groups, each time against a fresh
// dictionary (so every group is new to it), as a first import of the file:
// the larger file against forty listings of the smaller, in turns.
constexpr TLinearScale PerGroup{"group", FewGroups, ManyGroups, kListingLinearTarget};

void BM_ListManyUserGroups(benchmark::State &state)
{
    const DictionaryInPlace dictionary;
    bool everyGroup = true;
    MeasureLinearScale(state, PerGroup,
                       {[](int) -> std::shared_ptr<void> {
                            auto folder = std::make_shared<QTemporaryDir>();
                            writeDictionary(folder->path() + u'/');
                            return folder;
                        },
                        [&everyGroup](int groups, void *prepared) -> std::shared_ptr<void> {
                            const auto *folder = static_cast<QTemporaryDir *>(prepared);
                            std::shared_ptr<TAGSReader> reader = OpenAgsFile(groupsFile(groups), folder->path() + u'/');
                            // The listing's one warning that the groups are
                            // the file's own is its result here, not a
                            // question that would wait for a user.
                            const int noticesBefore = BenchNoticeCount();
                            reader->GetAvailableBlocks();
                            if (BenchNoticeCount() == noticesBefore + 1 &&
                                LastBenchNotice().find("imported as user groups") != std::string::npos)
                                BenchNoticeCount() = noticesBefore;
                            // PROJ is the project's, not a group to import.
                            everyGroup = everyGroup && reader->AvailableBlocks.size() == groups;
                            return reader;
                        }});
    if (!everyGroup)
        state.SkipWithError("not every group was listed");
}

constexpr int FewRepeats = 10000;
constexpr int SomeRepeats = 30000;
constexpr int ManyRepeats = 100000;

QString repeatsFile(int groups)
{
    return BenchWorkFolder().filePath(QStringLiteral("repeats-%1.ags").arg(groups));
}

// One location, then its strata as one GEOL group each, every group with
// its headings, units and types.
void generateRepeatsFile(int groups)
{
    PieceWriter out(repeatsFile(groups));
    out << row({"GROUP", "PROJ"}) << row({"HEADING", "PROJ_ID"}) << row({"UNIT", ""}) << row({"TYPE", "ID"})
        << row({"DATA", "P2026"}) << "\r\n";
    out << row({"GROUP", "LOCA"}) << row({"HEADING", "LOCA_ID", "LOCA_FDEP"}) << row({"UNIT", "", "m"})
        << row({"TYPE", "ID", "2DP"}) << row({"DATA", "BH1", fixed(groups * 0.01, 2)}) << "\r\n";
    for (int i = 0; i < groups; ++i)
        out << row({"GROUP", "GEOL"}) << row({"HEADING", "LOCA_ID", "GEOL_TOP", "GEOL_BASE", "GEOL_LEG"})
            << row({"UNIT", "", "m", "m", ""}) << row({"TYPE", "ID", "2DP", "2DP", "PA"})
            << row({"DATA", "BH1", fixed(i * 0.01, 2), fixed(i * 0.01 + 0.01, 2), i % 2 ? "CLAY" : "SAND"}) << "\r\n";
}

// The whole import of a file of repeats: opened and listed, its location,
// then its strata. False when not every stratum came in.
bool importRepeats(int groups)
{
    TImportControl control;
    control.FmtSettings = TFormatSettings::Invariant();
    control.Reader = OpenAgsFile(repeatsFile(groups), dictionaryFolder());
    control.Reader->GetAvailableBlocks();
    TImportLocTable locations;
    importGroup(control, locations, QStringLiteral("LOCA"), BhInfoTableName(), {{"End Depth", "LOCA_FDEP"}});
    TImportTable geology;
    importGroup(control, geology, QStringLiteral("GEOL"), QStringLiteral("Lithology"),
                {{"Top", "GEOL_TOP"}, {"Base", "GEOL_BASE"}, {"Lithology", "GEOL_LEG"}});
    if (control.QdDataList.size() != 1)
        return false;
    const TQDDataModule &module = *control.QdDataList.front();
    qint64 items = 0;
    for (int i = 0; i < module.Count(); ++i)
        if (module.Items(i)->TableType() != qdText)
            items += module.Items(i)->Count();
    return items == groups;
}

double systemSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6;
}

// One import of a size, with its wall and system time: the figures a user
// sees, where the kernel's share shows.
void BM_ImportRepeatedGroup(benchmark::State &state)
{
    const DictionaryInPlace dictionary;
    const int groups = int(state.range(0));
    double wall = 0;
    double system = 0;
    for (auto _ : state) {
        const double systemBefore = systemSeconds();
        QElapsedTimer timer;
        timer.start();
        if (!importRepeats(groups))
            state.SkipWithError("not every stratum was imported");
        wall += double(timer.nsecsElapsed()) * 1e-9;
        system += systemSeconds() - systemBefore;
    }
    const double runs = double(std::max<int64_t>(1, state.iterations()));
    state.counters["wall_s"] = wall / runs;
    state.counters["system_s"] = system / runs;
    state.counters["system_share"] = wall > 0 ? system / wall : 0;
}

// The import of the larger file against as many imports of the smallest as
// make up its groups, in turns.
void BM_ImportRepeatedGroupPerGroup(benchmark::State &state)
{
    const DictionaryInPlace dictionary;
    const TLinearScale scale{"group", FewRepeats, int(state.range(0)), kRepeatsLinearTarget, TBenchClock::ProcessCpu};
    bool everyGroup = true;
    MeasureLinearScale(state, scale, {{}, [&everyGroup](int groups, void *) -> std::shared_ptr<void> {
                                          everyGroup = importRepeats(groups) && everyGroup;
                                          return nullptr;
                                      }});
    if (!everyGroup)
        state.SkipWithError("not every stratum was imported");
}

// The listing first, then the groups, then the import: the peak memory only
// grows, so each figure covers that step and the ones before it.
BENCHMARK(BM_OpenAndList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ReadGroups)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ImportModules)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ListManyUserGroups)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportRepeatedGroup)
    ->Arg(FewRepeats)
    ->Arg(SomeRepeats)
    ->Arg(ManyRepeats)
    ->ArgName("groups")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ImportRepeatedGroupPerGroup)
    ->Arg(SomeRepeats)
    ->Arg(ManyRepeats)
    ->ArgName("groups")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    generateAgsFile();
    generateGroupsFile(FewGroups);
    generateGroupsFile(ManyGroups);
    for (const int groups : {FewRepeats, SomeRepeats, ManyRepeats})
        generateRepeatsFile(groups);
    writeDictionary();
    WarmPageCache(agsFile());
    PeakMegabytesBefore() = PeakMegabytes();
    std::printf("AGS file: %.1f MB, peak memory before reading: %.1f MB\n", fileMegabytes(), PeakMegabytesBefore());
    return RunBenchmarks(argc, argv);
}
