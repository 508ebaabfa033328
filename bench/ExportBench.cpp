// Exporting the deep-well sample (Kestrel-1, 19 pages of curves, lithology
// and dipmeter) at 300 dots per inch: the image-only PDF, and the pages as
// PNG pictures. Counters: pages per second, and the peak resident memory of
// the run (the high-water mark is reset before each benchmark where the
// system allows it), for the first 8 pages and for every page, so that a
// peak that grew with the page count would show.
//
// Run from the build: build/bin/ExportBench (the samples and libraries are
// staged beside it in share/quendal8).

#include "compile/BatchNotices.h"
#include "compile/CmdLineBatch.h"
#include "compile/LogDocument.h"
#include "compile/PdfExport.h"
#include "compile/RasterExport.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int Dpi = 300;

QString Shipped(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/") + name);
}

struct Fixture {
    QTemporaryDir home;
    std::unique_ptr<TCommands> commands;

    Fixture()
    {
        qputenv("QUENDAL_HOME", home.path().toUtf8());
        installUiServices(std::make_unique<TBatchUiServices>());
        DNA().SetQdKeyWords(Shipped(QStringLiteral("Quendal8.qdkey")));
        DNA().SetQdSymbols(Shipped(QStringLiteral("hx_sym.Sym")));
        DNA().SetQdPatterns(Shipped(QStringLiteral("Quendal8.HxPat")));
        DNA().PdfAutoDisplay = false;
        const QDir samples(Shipped(QStringLiteral("Samples")));
        for (const QString &name : samples.entryList(QDir::Files))
            QFile::copy(samples.filePath(name), home.filePath(name));
        // The sample's command file, compiling only.
        QFile in(home.filePath(QStringLiteral("Kestrel-1.txt")));
        in.open(QIODevice::ReadOnly);
        QStringList lines;
        for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n'))
            if (!line.startsWith(QStringLiteral("SAVEFILE=")) && !line.startsWith(QStringLiteral("PDF=")) &&
                !line.startsWith(QStringLiteral("HTMLFILE=")) && !line.startsWith(QStringLiteral("PNG=")))
                lines.append(line);
        lines.append(QStringLiteral("DISPLAY"));
        QFile out(home.filePath(QStringLiteral("bench.txt")));
        out.open(QIODevice::WriteOnly);
        out.write(lines.join(u'\n').toUtf8());
        out.close();
        commands = std::make_unique<TCommands>(home.filePath(QStringLiteral("bench.txt")));
        commands->ParseBatchFile();
        if (!commands->ProcessCommands() || !commands->Document())
            std::fprintf(stderr, "The sample did not compile:\n%s\n", qPrintable(commands->errors.join(u'\n')));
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

int PagesOf(benchmark::State &state, TLogDocument &document)
{
    const int count = document.GetPageCount();
    return state.range(0) > 0 ? std::min<int>(int(state.range(0)), count) : count;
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
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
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
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak MB"] = PeakMemoryMB();
    state.counters["peak reset"] = peak ? 1 : 0;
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

BENCHMARK(Pdf)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Png)->Arg(8)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Render)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AppContext::instance().reset();
    return 0;
}
