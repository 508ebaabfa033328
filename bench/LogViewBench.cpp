// The log viewer on the deep-well sample (Kestrel-1 on the DeepWell1 design)
// at 1280 x 800 pixels and 96 pixels per inch, offscreen:
//   FirstPage   opening the ".QDT8" file until the first page is painted;
//   NextPage    paging on by one page after the viewer was idle (the page that
//               comes into view was drawn in advance while the user read);
//   ApplyScale  a scale change applied and painted;
//   PagingMemory  every page in turn, several times over: the resident memory
//               before and after, which must not grow with the pages paged.
//
// Run from the build: build/bin/LogViewBench (the samples and libraries are
// staged beside it in share/quendal8).

#include "BenchHome.h"
#include "SampleCommands.h"

#include "compile/BatchNotices.h"
#include "compile/CmdLineBatch.h"
#include "compile/ui/LogView.h"
#include "compile/ui/LogViewOptions.h"
#include "platform/AppContext.h"
#include "platform/UiServices.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The deep-well sample compiled once into a ".QDT8" file of the run's home.
struct Fixture {
    const QDir home{qEnvironmentVariable("QUENDAL_HOME")};
    QString log;

    Fixture()
    {
        UseShippedSamples(home);
        DNA().ShowViewOptions = true;
        const auto commands =
            TrimmedSampleCommands(home, QStringLiteral("Kestrel-1.txt"),
                                  {QStringLiteral("PDF="), QStringLiteral("HTMLFILE="), QStringLiteral("PNG=")}, {});
        log = home.filePath(QStringLiteral("Kestrel-1.QDT8"));
        if (!commands->ProcessCommands() || !QFile::exists(log))
            std::fprintf(stderr, "The sample did not compile:\n%s\n", qPrintable(commands->errors.join(u'\n')));
    }
};

Fixture &Shared()
{
    static Fixture fixture;
    return fixture;
}

std::unique_ptr<TLogViewerFrm> NewView()
{
    auto view = std::make_unique<TLogViewerFrm>();
    view->resize(1280, 800);
    view->show();
    QApplication::processEvents();
    return view;
}

void Paint(TLogViewerFrm &view)
{
    view.PaintBox()->repaint();
}

double ResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

void FirstPage(benchmark::State &state)
{
    const QString log = Shared().log;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = NewView();
        state.ResumeTiming();
        view->LoadFromFile(log);
        Paint(*view);
        state.PauseTiming();
        state.counters["pages"] = view->PageCount();
        view.reset();
        state.ResumeTiming();
    }
}

void NextPage(benchmark::State &state)
{
    auto view = NewView();
    view->LoadFromFile(Shared().log);
    Paint(*view);
    const int pages = view->PageCount();
    for (auto _ : state) {
        if (view->ShownPageIndex() >= pages - 1) {
            state.PauseTiming();
            view->Redraw();
            view->FirstPage();
            Paint(*view);
            state.ResumeTiming();
        }
        view->NextPage();
        Paint(*view);
        // The user reads the page before paging on: the viewer is idle.
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["pictures drawn"] = view->PageCache().Renderings();
}

void ApplyScale(benchmark::State &state)
{
    auto view = NewView();
    view->LoadFromFile(Shared().log);
    Paint(*view);
    QLineEdit *scale = view->ViewOptions()->ScaleEd();
    const QString scales[2] = {QStringLiteral("15"), scale->text()};
    int turn = 0;
    for (auto _ : state) {
        scale->setText(scales[turn++ % 2]);
        view->ApplyExecute();
        Paint(*view);
    }
    state.counters["pages"] = view->PageCount();
}

void PagingMemory(benchmark::State &state)
{
    auto view = NewView();
    view->LoadFromFile(Shared().log);
    Paint(*view);
    const int pages = view->PageCount();
    // One pass first, so the pictures kept are all there.
    for (int page = 1; page < pages; ++page) {
        view->NextPage();
        Paint(*view);
    }
    const double before = ResidentMB();
    for (auto _ : state) {
        view->FirstPage();
        Paint(*view);
        for (int page = 1; page < pages; ++page) {
            view->NextPage();
            Paint(*view);
        }
    }
    const double after = ResidentMB();
    state.counters["pages"] = pages;
    state.counters["MB before"] = before;
    state.counters["MB after"] = after;
    state.counters["MB growth"] = after - before;
    state.counters["pictures kept"] = view->PageCache().Count();
}

BENCHMARK(FirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(NextPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ApplyScale)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PagingMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv);
}
