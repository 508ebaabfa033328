// Exporting the deep-well sample (Kestrel-1, 19 pages of curves, lithology
// and dipmeter) at 300 dots per inch: the image-only PDF, and the pages as
// PNG pictures. Counters: pages per second, and the peak resident memory of
// the run (the high-water mark is reset before each benchmark where the
// system allows it), for the first 8 pages and for every page, so that a
// peak that grew with the page count would show.
//
// Side by side in one run: one page encoded as PNG at the same level by
// libpng with its default filters, by our encoder, by the picture library and
// by Qt's writer (counters: milliseconds a page, its processor time and the
// file's size; ours against libpng as ratios held to their targets); the
// whole job (the PDF and the HTML page's pictures fed by one page run, as
// the batch runs write them) with 1, 2, 4 and 8 page workers (the ratio of
// 8 held to its target, and whether the files are the same); and a PDF with
// the HTML page's pictures of the same pages written one export after the
// other (each renders every page) and fed by one page run (each page
// rendered once). And the whole run as a user starts it, the program on the
// sample's command file pinned to 1, 2, 4 and 8 cores in turns (start-up,
// reading and compiling included), against one core.
//
// Run from the build: build/bin/ExportBench (the samples and libraries are
// staged beside it in share/quendal8).

#include "BenchHome.h"
#include "PagedJob.h"
#include "SampleCommands.h"
#include "Targets.h"

#include "compile/BatchNotices.h"
#include "compile/CmdLineBatch.h"
#include "compile/HtmlExport.h"
#include "compile/LogDocument.h"
#include "compile/PageRun.h"
#include "compile/PdfExport.h"
#include "compile/PngWriter.h"
#include "compile/RasterExport.h"
#include "resources/FreeImageBridge.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <FreeImage.h>
#include <png.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int Dpi = 300;

struct Fixture {
    const QDir home{qEnvironmentVariable("QUENDAL_HOME")};  // the run's home, owned by main
    std::unique_ptr<TCommands> commands;

    Fixture()
    {
        UseShippedSamples(home);
        DNA().PdfAutoDisplay = false;
        // The sample's command file with the compiled log as its only
        // output: the exports are what is measured. (Showing the log instead
        // is refused where there is no display, as here.)
        commands =
            TrimmedSampleCommands(home, QStringLiteral("Kestrel-1.txt"),
                                  {QStringLiteral("PDF="), QStringLiteral("HTMLFILE="), QStringLiteral("PNG=")}, {});
        if (!commands->ProcessCommands() || !commands->Document()) {
            // Every figure needs the log: none is measured without it.
            std::fprintf(stderr, "The sample did not compile:\n%s\n", qPrintable(commands->errors.join(u'\n')));
            std::exit(1);
        }
    }

    TLogDocument &Document() { return *commands->Document(); }
};

Fixture &Shared()
{
    static Fixture fixture;
    return fixture;
}

// Resets the high-water mark of the resident memory (Linux); false when the
// system does not allow it.
bool ResetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear);
}

double PeakMemoryMB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

// Processor time of every thread of the process so far.
double ProcessCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int PagesOf(benchmark::State &state, TLogDocument &document)
{
    const int count = document.GetPageCount();
    return state.range(0) > 0 ? std::min<int>(int(state.range(0)), count) : count;
}

// The pages written, their rate, and what a peer drawing the same pages
// needs to know of them (scripts/bench-peers): their size and resolution.
void CountPages(benchmark::State &state, TLogDocument &document, int pages)
{
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["dpi"] = Dpi;
    state.counters["page width in"] = document.ScreenDraw().fPageWidth / 1000.0;
    state.counters["page height in"] = document.ScreenDraw().fPageHeight / 1000.0;
}

void Pdf(benchmark::State &state)
{
    TLogDocument &document = Shared().Document();
    const int pages = PagesOf(state, document);
    const QString file = Shared().home.filePath(QStringLiteral("bench.pdf"));
    const bool peak = ResetPeakMemory();
    for (auto _ : state) {
        document.PdfStartPage = 1;
        document.PdfEndPage = pages;
        WritePdf(document, file, Dpi, 250, 250);
    }
    CountPages(state, document, pages);
    state.counters["peak MB"] = PeakMemoryMB();
    state.counters["peak reset"] = peak ? 1 : 0;
    state.counters["file MB"] = double(QFile(file).size()) / (1024.0 * 1024.0);
}

void Png(benchmark::State &state)
{
    TLogDocument &document = Shared().Document();
    const int pages = PagesOf(state, document);
    TRasterOptions options;
    options.Kind = rkPng;
    options.PngCompression = pcMedium;
    const QString root = Shared().home.filePath(QStringLiteral("page.png"));
    const bool peak = ResetPeakMemory();
    for (auto _ : state)
        ExportRasterPages(document, root, 1, pages, Dpi, 0, 0, options);
    CountPages(state, document, pages);
    state.counters["peak MB"] = PeakMemoryMB();
    state.counters["peak reset"] = peak ? 1 : 0;
}

// The deep-well job: every page of the sample at 300 dots per inch as the
// image-only PDF and as the HTML page's PNG pictures, written together as
// the batch runs write them, with 1, 2, 4 and 8 page workers (pin
// the process with taskset to compare core counts). Each run prints its wall
// time against one worker's, the processor time of every thread and the
// machine's load, which a shared machine makes worth reading beside the
// ratio. Target: with 8 workers on 8 cores the job in at most 0.2x its time
// with one worker, with the very same files.
constexpr int kTargetWorkers = 8;
constexpr double kAllCoresTarget = 0.2;

// The load average of the last minute (Linux), or -1.
double LoadAverage()
{
    std::ifstream load("/proc/loadavg");
    double minute = -1;
    load >> minute;
    return minute;
}

QByteArray DigestOfFiles(const QStringList &files)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString &name : files) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            digest.addData(&file);
    }
    return digest.result();
}

// The job once, as the batch runs write it (see PagedJob.h); answers the
// files written.
QStringList RunDeepWellJob(TLogDocument &document, const QString &pdf)
{
    return RunPagedJob(document, pdf, Shared().home.filePath(QStringLiteral("job.html")), Dpi);
}

// One timed run of the job on this many workers.
struct TDeepWellRun {
    double Wall = 0;         // seconds
    double Cpu = 0;          // seconds of every thread
    bool SameFiles = false;  // the very files of the warm-up on one worker
};

TDeepWellRun TimedDeepWellJob(int workers)
{
    TLogDocument &document = Shared().Document();
    const QString pdf = Shared().home.filePath(QStringLiteral("job.pdf"));
    // The first export of the process loads the fonts, patterns and symbols
    // and grows the heap; the run measured first would pay for it alone.
    // Its files are those every run is compared with.
    static const QByteArray oneWorkerDigest = [&] {
        SetPageWorkers(1);
        const double cpu = ProcessCpuSeconds();
        const auto wall = std::chrono::steady_clock::now();
        QByteArray digest = DigestOfFiles(RunDeepWellJob(document, pdf));
        std::printf("The deep-well job as a warm-up on 1 worker, not counted: %.3f s wall, %.3f s processor\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
                    ProcessCpuSeconds() - cpu);
        return digest;
    }();
    SetPageWorkers(workers);
    const double cpuBefore = ProcessCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const QStringList written = RunDeepWellJob(document, pdf);
    TDeepWellRun run;
    run.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    run.Cpu = ProcessCpuSeconds() - cpuBefore;
    run.SameFiles = DigestOfFiles(written) == oneWorkerDigest;
    SetPageWorkers(0);
    return run;
}

// The first run on this many workers maps the memory of their pictures and
// rows fresh from the system (which clears every page of it, slowly on a
// virtual machine); a batch pays that once, for its first entry. It is
// shown, not counted: the runs counted use memory already mapped.
void WarmUpWorkers(int workers)
{
    const TDeepWellRun run = TimedDeepWellJob(workers);
    std::printf("The deep-well job's first run on %d workers, not counted: %.3f s wall, %.3f s processor\n", workers,
                run.Wall, run.Cpu);
}

// The memory the pictures of a run use is kept a few seconds after it (see
// AllocateMappedBlock) and then given back. One worker's run outlasts that:
// the many workers' run after it would map its pictures fresh while the one
// worker's reuses its own, and the ratio would weigh the system's clearing
// of fresh pages, on one side only. An untimed run right before maps them,
// so both sides reuse what they draw into.
void RemapWorkersPictures(int workers)
{
    TimedDeepWellJob(workers);
}

void PrintSameFiles(const std::string &what, bool same)
{
    std::printf("%s: %s files as the warm-up on one worker\n", what.c_str(), same ? "the same" : "NOT the same");
    std::fflush(stdout);
}

// The job on 1, 2 and 4 workers, each against the one-worker run: how the
// time falls with the workers.
void DeepWellJob(benchmark::State &state)
{
    const int workers = int(state.range(0));
    WarmUpWorkers(workers);
    TDeepWellRun run;
    for (auto _ : state)
        run = TimedDeepWellJob(workers);
    state.counters["workers"] = workers;
    state.counters["pages"] = Shared().Document().GetPageCount();
    state.counters["process CPU s"] = run.Cpu;
    state.counters["same files"] = run.SameFiles ? 1 : 0;
    std::printf("The deep-well job on %d workers: %.3f s wall, %.3f s processor, load %.1f\n", workers, run.Wall,
                run.Cpu, LoadAverage());
    const std::string what = "The deep-well job on " + std::to_string(workers) + " workers";
    if (workers == 1)
        KeepFigure("one worker", run.Wall);
    else if (const auto one = KeptFigures().find("one worker"); one != KeptFigures().end())
        std::printf("%s: %.3fx one worker (a perfect share: %.3fx)\n", what.c_str(), run.Wall / one->second,
                    1.0 / workers);
    PrintSameFiles(what, run.SameFiles);
}

// The target: the job on 8 workers against one worker. The machine's speed
// drifts by up to half for seconds at a time, so the one-worker time of
// another moment would make the ratio a matter of luck: each iteration runs
// the job on one worker and then on 8, one right after the other, and the
// ratio reported is the median of the pairs' ratios.
void DeepWellJobInTurns(benchmark::State &state)
{
    WarmUpWorkers(kTargetWorkers);
    std::vector<double> one, all, cpu, ratios;
    bool same = true;
    for (auto _ : state) {
        const TDeepWellRun single = TimedDeepWellJob(1);
        RemapWorkersPictures(kTargetWorkers);
        const TDeepWellRun every = TimedDeepWellJob(kTargetWorkers);
        one.push_back(single.Wall);
        all.push_back(every.Wall);
        cpu.push_back(every.Cpu);
        ratios.push_back(every.Wall / single.Wall);
        same = same && single.SameFiles && every.SameFiles;
        std::printf("  1 worker %.3f s, then %d workers %.3f s wall (%.3f s processor): %.3fx\n", single.Wall,
                    kTargetWorkers, every.Wall, every.Cpu, ratios.back());
    }
    state.counters["workers"] = kTargetWorkers;
    state.counters["one worker s"] = MedianOf(one);
    state.counters["all workers s"] = MedianOf(all);
    state.counters["all workers CPU s"] = MedianOf(cpu);
    state.counters["same files"] = same ? 1 : 0;
    const std::string what = "The deep-well job on " + std::to_string(kTargetWorkers) + " workers";
    std::printf("%s, load %.1f:\n", what.c_str(), LoadAverage());
    KeepFigure("one worker right before", 1.0);
    ReportRatio(state, what + " (wall time, median of pairs)", MedianOf(ratios), "one worker right before",
                kAllCoresTarget);
    PrintSameFiles(what, same);
}

// Pages drawn into one picture, nothing encoded: the share of drawing in the above.
void Render(benchmark::State &state)
{
    TLogDocument &document = Shared().Document();
    document.RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = document.CalculatePages();
    const int w = MulDiv(document.ScreenDraw().fPageWidth, Dpi, 1000);
    const int h = MulDiv(document.ScreenDraw().fPageHeight, Dpi, 1000);
    int index = 0;
    QImage picture;
    for (auto _ : state) {
        picture = document.RenderPage(*pages, index, w, h, Dpi, 0, 0, std::move(picture));
        benchmark::DoNotOptimize(picture.constBits());
        index = (index + 1) % pages->Count();
    }
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// --- PNG encoders, side by side ----------------------------------------------------------------

// The second page of the log at 300 dots per inch, rendered once.
const QImage &PageForEncoding()
{
    static const QImage page = [] {
        TLogDocument &document = Shared().Document();
        return document.PageToRaster(1, MulDiv(document.ScreenDraw().fPageWidth, Dpi, 1000),
                                     MulDiv(document.ScreenDraw().fPageHeight, Dpi, 1000), Dpi, 0, 0);
    }();
    return page;
}

// libpng as it encodes by default (every filter tried on every row) at the
// given zlib level, straight from the page's rows: the floor our encoder is
// held to.
QByteArray LibpngEncode(const QImage &page, int level)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t size) {
            static_cast<QByteArray *>(png_get_io_ptr(p))->append(reinterpret_cast<const char *>(data), qsizetype(size));
        },
        [](png_structp) {});
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, png_uint_32(page.width()), png_uint_32(page.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_bgr(png);
    for (int y = 0; y < page.height(); ++y)
        png_write_row(png, page.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Processor time of the calling thread: an encoder runs on one thread, and
// this is what a busy machine disturbs least.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

enum PngEncoder { peLibpng, peOurs, peLibrary, peQt };

// Target: our encoding of a page in at most 0.58x the time libpng takes by
// default at the same level, and a file no larger.
constexpr double kPngTimeTarget = 0.58;
constexpr double kPngSizeTarget = 1.0;

// One page encoded by the encoder.
QByteArray EncodeWith(PngEncoder encoder, const QImage &page, int level)
{
    QByteArray png;
    switch (encoder) {
    case peLibrary:
        png = FreeImageBridge::Encode(page, FreeImageBridge::Codec::Png, FreeImageBridge::Depth::Rgb24,
                                      {PNG_Z_DEFAULT_COMPRESSION, std::nullopt});
        break;
    case peQt: {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        // Qt's writer takes a quality and uses zlib level (100 - quality) * 9 / 91.
        writer.setQuality(100 - (level * 91 + 8) / 9);
        writer.write(page);
        break;
    }
    case peLibpng:
        png = LibpngEncode(page, level);
        break;
    case peOurs:
        png = EncodePng(page, level, kRasterFileDpi);
        break;
    }
    return png;
}

// Each encoder encodes the page twice before it is timed: the allocator
// hands the first large buffers of a process back to the system when they
// are freed, and only then keeps such buffers for reuse; the memory mapped
// in fresh for them (slow on a virtual machine) is a cost of the process,
// as it is of each page worker's first pages, not of every page.
constexpr int kWarmUpEncodings = 2;

void PngEncode(benchmark::State &state)
{
    const QImage &page = PageForEncoding();
    const auto encoder = PngEncoder(state.range(0));
    const int level = PngLevel(pcMedium);
    for (int i = 0; i < kWarmUpEncodings; ++i)
        benchmark::DoNotOptimize(EncodeWith(encoder, page, level).constData());
    qsizetype bytes = 0;
    const double cpuBefore = ThreadCpuSeconds();
    for (auto _ : state) {
        const QByteArray png = EncodeWith(encoder, page, level);
        bytes = png.size();
        benchmark::DoNotOptimize(png.constData());
    }
    const double cpu = (ThreadCpuSeconds() - cpuBefore) / double(state.iterations());
    static const char *const names[] = {"libpng default", "ours", "picture library", "Qt writer"};
    state.SetLabel(names[encoder]);
    state.counters["file KB"] = double(bytes) / 1024.0;
    state.counters["CPU ms"] = cpu * 1000.0;
}

// The target: our encoding of the page against libpng's, in turns, and the
// sizes of the two files.
void PngEncodeAgainstLibpng(benchmark::State &state)
{
    const QImage &page = PageForEncoding();
    const int level = PngLevel(pcMedium);
    qsizetype ours = 0, libpng = 0;
    MeasureAgainstFloor(
        state, {"PNG encoding of a page, CPU time", "libpng CPU", kPngTimeTarget},
        [&] { ours = EncodeWith(peOurs, page, level).size(); },
        [&] { libpng = EncodeWith(peLibpng, page, level).size(); });
    if (libpng > 0) {
        KeepFigure("libpng size", double(libpng));
        ReportRatio(state, "PNG encoding of a page, size", double(ours), "libpng size", kPngSizeTarget, "size ratio");
    }
}

// --- a PDF and the HTML page's pictures of the same pages ---------------------------------------

void PdfAndHtml(benchmark::State &state)
{
    TLogDocument &document = Shared().Document();
    const bool oneRun = state.range(0) != 0;
    TPageOptions options;
    options.Last = std::min(8, document.GetPageCount());
    options.Dpi = Dpi;
    TPageOptions pdfOptions = options;
    pdfOptions.XMargin = pdfOptions.YMargin = 250;
    const QString pdf = Shared().home.filePath(QStringLiteral("both.pdf"));
    const QString html = Shared().home.filePath(QStringLiteral("both.html"));
    int renderings = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        if (oneRun) {
            TPdfPages pdfPages(document, pdf, pdfOptions);
            THtmlPages htmlPages(document, html, options, cdTrue, pcMedium);
            RunPages(document, {&pdfPages, &htmlPages},
                     [&renderings](int done, int) { return (renderings = done) > 0; });
            pdfPages.Finish();
            htmlPages.Finish();
        } else {
            pdfOptions.Progress = [&renderings](int done, int) { return (renderings = done) > 0; };
            WritePdf(document, pdf, pdfOptions);
            const int pdfRenderings = renderings;
            THtmlPages htmlPages(document, html, options, cdTrue, pcMedium);
            RunPages(document, {&htmlPages}, [&](int done, int) { return (renderings = pdfRenderings + done) > 0; });
            htmlPages.Finish();
        }
    }
    state.SetLabel(oneRun ? "one page run" : "one export after the other");
    // Every thread's processor time: on a busy machine the work saved shows
    // here before it shows in the wall time.
    state.counters["process CPU s"] = (ProcessCpuSeconds() - cpuBefore) / double(state.iterations());
    state.counters["pages"] = options.Last;
    state.counters["renderings"] = renderings;
    state.counters["pages/s"] =
        benchmark::Counter(double(options.Last) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// --- the whole run as a user starts it, on 1, 2, 4 and 8 cores ---------------------------------

// The program itself on the sample's command file at 300 dots per inch: its
// start, the data read, the log compiled, the PDF and the HTML page's
// pictures written, its end. Pinned to the first 1, 2, 4 and 8 of the cores
// this process may use, it takes as many page workers. Each iteration runs
// every core count once, the order turning round from one iteration to the
// next, so that the machine's drift weighs on all alike. Reported for each
// count: the median wall time, processor time and peak memory of the
// process; and the median of the iterations' ratios of the most cores' wall
// time to one core's, held to the target of the page run alone
// (kAllCoresTarget), with whether every run wrote the same pictures.
const int kWholeRunCores[] = {1, 2, 4, 8};

struct TWholeRun {
    double Wall = 0;  // seconds
    double Cpu = 0;   // seconds of every thread
    double PeakMB = 0;
    bool Ended = false;  // with status 0
};

// The first `count` cores of those this process may use; empty when it may
// use fewer.
std::vector<int> FirstCores(int count)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return cores;
    for (int cpu = 0; cpu < CPU_SETSIZE && int(cores.size()) < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            cores.push_back(cpu);
    if (int(cores.size()) < count)
        cores.clear();
    return cores;
}

// The program run once on the command file, pinned to `cores`, its output
// into `log`. Everything the child needs is made before it is forked: after
// the fork it only pins itself, redirects and starts the program.
TWholeRun RunWholeProgram(const QString &program, const QString &commands, const std::vector<int> &cores,
                          const QString &log)
{
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (const int cpu : cores)
        CPU_SET(cpu, &pinned);
    const QByteArray path = QFile::encodeName(program);
    const QByteArray batch = "BATCH=" + QFile::encodeName(commands);
    const QByteArray logName = QFile::encodeName(log);
    TWholeRun run;
    const auto wallBefore = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        sched_setaffinity(0, sizeof pinned, &pinned);
        const int out = open(logName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execl(path.constData(), path.constData(), batch.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    run.Cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.PeakMB = double(usage.ru_maxrss) / 1024.0;
    run.Ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The sample's command file at 300 dots per inch, its outputs the PDF and
// the HTML page's pictures as shipped, in a folder of its own beside the
// samples it reads.
QString WholeRunCommands(const QDir &folder)
{
    Shared();  // the samples copied into the home
    const QDir home = Shared().home;
    folder.mkpath(QStringLiteral("."));
    for (const QString &name : home.entryList({QStringLiteral("Kestrel-1.*"), QStringLiteral("*.LDFX8")}, QDir::Files))
        QFile::copy(home.filePath(name), folder.filePath(name));
    QFile in(home.filePath(QStringLiteral("Kestrel-1.txt")));
    in.open(QIODevice::ReadOnly);
    QStringList lines;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n'))
        if (!line.startsWith(QStringLiteral("DPI=")) && !line.startsWith(QStringLiteral("SAVEFILE=")))
            lines.append(line);
    lines.append(QStringLiteral("DPI=%1").arg(Dpi));
    const QString commands = folder.filePath(QStringLiteral("whole.txt"));
    QFile out(commands);
    out.open(QIODevice::WriteOnly);
    out.write(lines.join(u'\n').toUtf8());
    return commands;
}

// The pictures a run wrote, by their names' order.
QByteArray DigestOfPictures(const QDir &folder)
{
    QStringList files;
    for (const QString &name : folder.entryList({QStringLiteral("Kestrel-1*.png")}, QDir::Files, QDir::Name))
        files.append(folder.filePath(name));
    return files.isEmpty() ? QByteArray() : DigestOfFiles(files);
}

void WholeRunOnCores(benchmark::State &state)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quendal");
    if (!QFileInfo(program).isExecutable()) {
        state.SkipWithError("the program quendal is not built beside the benchmarks");
        return;
    }
    std::vector<int> counts;
    for (const int count : kWholeRunCores)
        if (!FirstCores(count).empty())
            counts.push_back(count);
    const QDir folder(Shared().home.filePath(QStringLiteral("whole")));
    const QString commands = WholeRunCommands(folder);
    const QString log = Shared().home.filePath(QStringLiteral("whole.log"));
    // The first run reads the program and its libraries from disk into the
    // page cache; a user's second run does not. Not counted.
    const TWholeRun warm = RunWholeProgram(program, commands, FirstCores(counts.back()), log);
    const QByteArray pictures = DigestOfPictures(folder);
    if (!warm.Ended || pictures.isEmpty()) {
        state.SkipWithError("the program did not run the sample's command file (see whole.log)");
        return;
    }
    std::map<int, std::vector<double>> wall, cpu, peak;
    std::vector<double> ratios;
    bool same = true, ended = true;
    size_t turn = 0;
    for (auto _ : state) {
        std::map<int, double> thisTurn;
        for (size_t i = 0; i < counts.size(); ++i) {
            const int count = counts[(i + turn) % counts.size()];
            const TWholeRun run = RunWholeProgram(program, commands, FirstCores(count), log);
            ended = ended && run.Ended;
            same = same && DigestOfPictures(folder) == pictures;
            wall[count].push_back(run.Wall);
            cpu[count].push_back(run.Cpu);
            peak[count].push_back(run.PeakMB);
            thisTurn[count] = run.Wall;
        }
        ++turn;
        if (counts.size() > 1 && thisTurn[counts.front()] > 0)
            ratios.push_back(thisTurn[counts.back()] / thisTurn[counts.front()]);
        std::printf(" ");
        for (const int count : counts)
            std::printf(" %d cores %.3f s (%.3f s processor, %.0f MB)", count, wall[count].back(), cpu[count].back(),
                        peak[count].back());
        std::printf("\n");
    }
    if (!ended) {
        state.SkipWithError("a run of the program failed (see whole.log)");
        return;
    }
    for (const int count : counts) {
        const std::string cores = std::to_string(count) + " cores";
        state.counters[cores + " s"] = MedianOf(wall[count]);
        state.counters[cores + " CPU s"] = MedianOf(cpu[count]);
        state.counters[cores + " peak MB"] = MedianOf(peak[count]);
    }
    state.counters["same files"] = same ? 1 : 0;
    const std::string what = "The whole deep-well run on " + std::to_string(counts.back()) + " cores";
    std::printf("%s, load %.1f:\n", what.c_str(), LoadAverage());
    KeepFigure("one core in the same turn", 1.0);
    if (!ratios.empty())
        ReportRatio(state, what + " (wall time, median of turns)", MedianOf(ratios), "one core in the same turn",
                    kAllCoresTarget);
    PrintSameFiles(what, same);
}

BENCHMARK(PngEncode)
    ->Arg(peLibpng)
    ->Arg(peOurs)
    ->Arg(peLibrary)
    ->Arg(peQt)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(PngEncodeAgainstLibpng)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(PdfAndHtml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Pdf)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Png)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Render)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DeepWellJob)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(DeepWellJobInTurns)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(WholeRunOnCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AppContext::instance().reset();
    return 0;
}
