// Compiling a large borehole against a design that uses every item kind: 10
// point tables of 100,000 rows (one curve each), 2,000 lithology intervals of
// which 500 carry descriptions, and small tables for every other column.
// A compile is what a user waits for: making the compiler (page header and
// the three libraries) and both passes. It is timed twice: into fresh memory,
// as an owner's first compile, and as the data editor's update of the log it
// shows, whose replaced log goes back to the buffers the editor keeps;
// faults_per_compile counts the fresh pages each compile touches.
//
// Memory: the data module's own size is the growth of the peak resident size
// while it is built; the compile's cost is how far the peak rises above that
// afterwards. Both come from getrusage, so run the benchmark in its own process.

#include "BenchHome.h"
#include "Targets.h"

#include "compile/CompileBuffers.h"
#include "compile/DataCompile.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "design/ldBarColumns.h"
#include "design/ldBaseList.h"
#include "design/ldBodyLines.h"
#include "design/ldBodyText.h"
#include "design/ldCurveColumns.h"
#include "design/ldFillColumns.h"
#include "design/ldHeaderObjs.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldLegends.h"
#include "design/ldLithColumns.h"
#include "design/ldPatternSymbolColumns.h"
#include "design/ldStructureColumns.h"
#include "log/QDBaseList.h"
#include "log/QDBody.h"
#include "log/QDBodyCross.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int PointTables = 10;
constexpr int PointRows = 100000;
constexpr int LithologyRows = 2000;
constexpr int DescribedRows = 500;
constexpr int SmallRows = 500;

struct Inputs {
    TQDDataModule data;
    TldBaseList design{true};
    double dataMegabytes = 0;
};

Inputs &TheInputs()
{
    static Inputs inputs;
    return inputs;
}

template <class Item>
Item &AddRow(TBaseDataList &table)
{
    auto item = std::make_unique<Item>();
    Item &row = *item;
    table.AddData(std::move(item));
    return row;
}

void Interval(TLineData &row, double top, double base)
{
    row.Top.SetValue(top, fkReal);
    row.Base.SetValue(base, fkReal);
}

void BuildData(TQDDataModule &m)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> reading(20, 150);
    for (int t = 0; t < PointTables; ++t) {
        TBaseDataList *table = m.AddNewList(QStringLiteral("Curve %1").arg(t + 1), QStringLiteral("Logs"), qdPoint);
        table->SetCapacity(PointRows);
        for (int row = 0; row < PointRows; ++row) {
            auto &p = AddRow<TPointData>(*table);
            p.Depth.SetValue((row + 1000) / 10.0, fkReal);
            p.Value.SetValue(std::round(reading(random) * 10000) / 10000, fkReal);
        }
    }
    const char *keys[] = {"SAND", "CLAY", "SILT", "GRAVEL", "LIMESTONE"};
    TBaseDataList *lithology = m.AddNewList(QStringLiteral("Lithology"), QString(), qdLithology);
    for (int row = 0; row < LithologyRows; ++row) {
        auto &l = AddRow<TLithologyData>(*lithology);
        Interval(l, row * 5.0, row * 5.0 + 5);
        l.Key = QString::fromLatin1(keys[row % 5]);
        l.Contact = QStringLiteral("SOLID/1/0/0.00");
        if (row % (LithologyRows / DescribedRows) == 0)
            l.Description = QStringLiteral("Medium grained <i>%1</i>, grey to brown, with thin silt layers").arg(l.Key);
    }
    TBaseDataList *beds = m.AddNewList(QStringLiteral("Lithology"), QString(), qdInterbed);
    for (int row = 0; row < 50; ++row) {
        auto &bed = AddRow<TInterbedData>(*beds);
        Interval(bed, row * 200 + 1, row * 200 + 2);
        bed.Key = QStringLiteral("COAL");
    }

    TBaseDataList *intervals = m.AddNewList(QStringLiteral("Moisture"), QString(), qdInterval);
    TBaseDataList *texts = m.AddNewList(QStringLiteral("Units"), QString(), qdIntervalText);
    TBaseDataList *vertical = m.AddNewList(QStringLiteral("Zones"), QString(), qdVerticalText);
    TBaseDataList *fills = m.AddNewList(QStringLiteral("Fill"), QString(), qdFill);
    TBaseDataList *lines = m.AddNewList(QStringLiteral("Tops"), QString(), qdHorzLine);
    TBaseDataList *well = m.AddNewList(QStringLiteral("Well"), QString(), qdWellConstruction);
    TBaseDataList *water = m.AddNewList(QStringLiteral("Water"), QString(), qdWaterLevel);
    TBaseDataList *symbols = m.AddNewList(QStringLiteral("Marks"), QString(), qdSymbol);
    TBaseDataList *notes = m.AddNewList(QStringLiteral("Notes"), QString(), qdPointText);
    TBaseDataList *survey = m.AddNewList(QStringLiteral("Survey"), QString(), qdOrientation);
    TBaseDataList *tadpoles = m.AddNewList(QStringLiteral("Dips"), QString(), qdTadpole);
    TBaseDataList *fractures = m.AddNewList(QStringLiteral("Fractures"), QString(), qdFracture);
    auto *percent = static_cast<TPercentDataList *>(m.AddNewList(QStringLiteral("Grain"), QString(), qdPercentage));
    for (const char *name : {"SAND", "CLAY", "SILT"})
        percent->AddCol(QString::fromLatin1(name));
    for (int row = 0; row < SmallRows; ++row) {
        const double top = row * 20.0;
        auto &iv = AddRow<TIntervalData>(*intervals);
        Interval(iv, top, top + 10);
        iv.Value.SetValue(reading(random), fkReal);
        auto &it = AddRow<TIntervalTextData>(*texts);
        Interval(it, top, top + 10);
        it.Text = QStringLiteral("Unit %1").arg(row);
        auto &vt = AddRow<TIntervalTextData>(*vertical);
        Interval(vt, top, top + 15);
        vt.Text = QStringLiteral("Zone %1").arg(row);
        auto &f = AddRow<TFillData>(*fills);
        Interval(f, top, top + 5);
        f.Key = QStringLiteral("SAND");
        auto &h = AddRow<THorizLineData>(*lines);
        Interval(h, top, top + 1);
        auto &w = AddRow<TWellConstructionData>(*well);
        Interval(w, top, top + 20);
        w.InnerDiam.SetValue(2, fkReal);
        w.OuterDiam.SetValue(6, fkReal);
        w.Key = QStringLiteral("GROUT");
        auto &wl = AddRow<TWaterLevelData>(*water);
        Interval(wl, top, top + 3);
        wl.Key = QStringLiteral("Aquifer");
        auto &s = AddRow<TSymbolData>(*symbols);
        Interval(s, top, top + 2);
        s.Size.SetValue(0.2, fkReal);
        auto &n = AddRow<TPointTextData>(*notes);
        n.Depth.SetValue(top + 4, fkReal);
        n.Text = QStringLiteral("Sample %1").arg(row);
        auto &o = AddRow<TOrientationData>(*survey);
        o.Depth.SetValue(top, fkReal);
        o.Azimuth.SetValue(45, fkReal);
        o.Dip.SetValue(-90 + row * 0.01, fkReal);
        auto &tp = AddRow<TTadpoleData>(*tadpoles);
        tp.Depth.SetValue(top + 2, fkReal);
        tp.Azimuth.SetValue(row % 360, fkReal);
        tp.Dip.SetValue(30, fkReal);
        tp.Value.SetValue(row, fkReal);
        auto &fr = AddRow<TFractureData>(*fractures);
        fr.Depth.SetValue(top + 3, fkReal);
        fr.Azimuth.SetValue(row % 360, fkReal);
        fr.Dip.SetValue(60, fkReal);
        fr.Radius.SetValue(1, fkReal);
        auto &pc = AddRow<TPercentData>(*percent);
        pc.Values = TRow(3);
        Interval(pc, top, top + 10);
        for (int c = 0; c < 3; ++c)
            pc.Values[c].SetValue(100.0 / 3, fkReal);
    }
}

template <class T>
T &AddItem(TldBaseList &design, TLocId section, int left = 0)
{
    auto *item = new T(&design, nullptr, section);
    item->Location = {left, 0, left + 800, 0};
    design.Add(item);
    return *item;
}

template <class T>
void Column(TldBaseList &design, const char *name, int &left)
{
    AddItem<T>(design, liBody, left).EntName = QString::fromLatin1(name);
    left += 800;
}

void BuildDesign(TldBaseList &d)
{
    AddItem<TldStaticText>(d, liHeader1).Text = QStringLiteral("Borehole log");
    AddItem<TldEditText>(d, liHeader1).EntName = QStringLiteral("Name");
    AddItem<TldLine>(d, liHeader1);
    AddItem<TldRectangle>(d, liHeader1);
    AddItem<TldPicture>(d, liHeaderR);
    AddItem<TldSymbol>(d, liHeader2);
    AddItem<TldPattern>(d, liHeader2);
    AddItem<TldEditNote>(d, liFooter1).EntName = QStringLiteral("Remarks");
    AddItem<TldStaticNote>(d, liFooter1);
    AddItem<TldLegend>(d, liHeader1).EntName = QStringLiteral("Curve 1");
    AddItem<TldLegend>(d, liHeader1).EntName = QStringLiteral("Moisture");
    AddItem<TldPatternLegend>(d, liFooter2);
    AddItem<TldSymbolLegend>(d, liFooter2);

    int left = 0;
    for (int t = 0; t < PointTables; ++t) {
        auto &curve = AddItem<TldCurve>(d, liBody, left);
        curve.EntName = QStringLiteral("Curve %1").arg(t + 1);
        curve.ScaleStyle = ssAutomatic;
        left += 800;
    }
    auto &trueDepth = AddItem<TldCurve>(d, liBody, left);
    trueDepth.EntName = QStringLiteral("Survey");
    trueDepth.TrueDepth = true;
    auto &cross = AddItem<TldCrossFill>(d, liBody, left);
    cross.EntName_1 = QStringLiteral("Curve 1");
    cross.EntName_2 = QStringLiteral("Curve 2");
    Column<TldLithology>(d, "Lithology", left);
    Column<TldDescription>(d, "Lithology", left);
    Column<TldHistogram>(d, "Moisture", left);
    Column<TldHistText>(d, "Moisture", left);
    Column<TldScalebar>(d, "Survey", left);
    Column<TldTadpole>(d, "Dips", left);
    Column<TldFracture>(d, "Fractures", left);
    Column<TldFillColumn>(d, "Fill", left);
    Column<TldPatternPercent>(d, "Grain", left);
    Column<TldSymbolColumn>(d, "Marks", left);
    Column<TldTextColumn>(d, "Notes", left);
    Column<TldIntervalText>(d, "Units", left);
    Column<TldVerticalText>(d, "Zones", left);
    Column<TldHorzLine>(d, "Tops", left);
    Column<TldWellColumn>(d, "Well", left);
    Column<TldAquifer>(d, "Water", left);
    Column<TldRasterColumn>(d, "Pictures", left);
    Column<TldVertLine>(d, "", left);
}

// Minor page faults of the process so far: each is a fresh page the process
// touched for the first time.
long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The pages the log's record streams fill.
double RecordPages(const TQDBaseList &log)
{
    qsizetype bytes = 0;
    for (int i = 0; i < log.Count(); ++i) {
        if (const auto *column = dynamic_cast<const TQDBodyRect *>(log.Items(i)))
            bytes += column->Data.size();
        if (const auto *cross = dynamic_cast<const TQDCrossFill *>(log.Items(i)))
            bytes += cross->Data1.size() + cross->Data2.size();
    }
    return double(bytes) / double(sysconf(_SC_PAGESIZE));
}

// One compile of the log, handed over whole, into fresh memory.
std::unique_ptr<TQDBaseList> CompileFreshly()
{
    Inputs &in = TheInputs();
    TQDCompiler compiler(in.data, in.design, LogCompileSettingsOf(DNA()), QStringLiteral("bench"), nullptr);
    compiler.Process();
    return compiler.TakeLog();
}

// The data editor's update of the log it shows: the receiver replaces its
// log, and the replaced one goes back to the owner's buffers.
void UpdateShownLog(TLogHolder &shown, TCompileBuffers &buffers)
{
    Inputs &in = TheInputs();
    CompileIntoReceiver(shown, buffers, in.data, in.design, LogCompileSettingsOf(DNA()), QStringLiteral("bench"),
                        nullptr);
}

// Compiles the log once per iteration through compile, which answers the
// log it made. Answers the fresh pages one compile touched.
double CompileRepeatedly(benchmark::State &state, const std::function<const TQDBaseList &()> &compile)
{
    Inputs &in = TheInputs();
    int objects = 0;
    double recordPages = 0;
    const long faultsBefore = PageFaults();
    for (auto _ : state) {
        const TQDBaseList &log = compile();
        objects = log.Count();
        recordPages = RecordPages(log);
        benchmark::DoNotOptimize(&log);
    }
    const double faults =
        double(PageFaults() - faultsBefore) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    KeepFigure("the pages its records fill", recordPages);
    state.counters["objects"] = objects;
    state.counters["data_MB"] = in.dataMegabytes;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["faults_per_compile"] = faults;
    return faults;
}

// A compile whose record streams are all fresh memory: the first compile of
// an owner, or one whose owner keeps nothing; the previous log is destroyed
// first. Whether the allocator hands back the previous compile's pages or
// fresh ones is its own choice, so this figure comes in two modes from run
// to run.
void BM_CompileFresh(benchmark::State &state)
{
    std::unique_ptr<TQDBaseList> log;
    CompileRepeatedly(state, [&log]() -> const TQDBaseList & {
        log.reset();
        log = CompileFreshly();
        return *log;
    });
}

// A compile after the previous one may touch at most a hundredth as many
// fresh pages as its records fill. It reuses the log two updates back, and
// touches only a few pages not its records' (measured 0.0002-0.0009, one to
// five pages of some thousands, from run to run): a record stream that no
// longer goes where the old one was, even one in a hundred, fails it. A
// count this near nothing cannot show a slowdown factor, only such a loss.
constexpr double kFreshPagesTarget = 0.01;

// While it lives, the top of the heap is not given back to the system. The
// compile's temporaries (the parsed libraries, curve paths, description
// layouts) come from the heap; once a block the previous compile kept is let
// go (after two seconds), every free at the top trims it, and the next
// compile faults those pages in again. That is the allocator's business, not
// where the records go: the record streams are large blocks of their own
// mapping either way, so one that is not written where an old one was still
// shows in full (a compile without the kept buffers measures about 1.0).
class THeapTopKept {
public:
    THeapTopKept() { mallopt(M_TRIM_THRESHOLD, -1); }
    ~THeapTopKept()
    {
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);  // glibc's default
        malloc_trim(0);
    }
    THeapTopKept(const THeapTopKept &) = delete;
    THeapTopKept &operator=(const THeapTopKept &) = delete;
};

// The data editor's repeated update of the log it shows: each compile is
// written where the log two updates back was, whatever the allocator does.
void BM_Compile(benchmark::State &state)
{
    const THeapTopKept heapTopKept;
    TLogHolder shown;
    TCompileBuffers buffers;
    // The first update has nothing to reuse, the second replaces a log
    // whose memory the third takes; the heap reaches what the temporaries
    // need within about a dozen more (a few fresh pages each until then).
    for (int update = 0; update < 16; ++update)
        UpdateShownLog(shown, buffers);
    const double faults = CompileRepeatedly(state, [&]() -> const TQDBaseList & {
        UpdateShownLog(shown, buffers);
        return *shown.Log;
    });
    ReportRatio(state, "The fresh pages of a compile after the previous one", faults, "the pages its records fill",
                kFreshPagesTarget);
}

BENCHMARK(BM_CompileFresh)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const BenchHome home;
    QGuiApplication app(argc, argv);

    UseShippedLibraries();
    DNA().StartDepth = 0;
    DNA().EndDepth = PointRows / 10.0 + 100;

    Inputs &in = TheInputs();
    BuildDesign(in.design);
    // A first compile of an empty module loads what every compile needs once
    // (fonts, the class tables), so that it does not count as the data's memory.
    {
        TQDDataModule empty;
        TQDCompiler warmUp(empty, in.design, LogCompileSettingsOf(DNA()), QString(), nullptr);
        warmUp.Process();
    }
    const double baseline = PeakMegabytes();
    BuildData(in.data);
    in.dataMegabytes = PeakMegabytes() - baseline;
    std::printf("peak before the data: %.1f MB, data module: %.1f MB\n", baseline, in.dataMegabytes);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double extra = PeakMegabytes() - baseline - in.dataMegabytes;
    std::printf("compile peak above the data: %.1f MB (%.2f x the data module)\n", extra, extra / in.dataMegabytes);
    return 0;
}
