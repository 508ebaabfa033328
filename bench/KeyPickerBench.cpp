// Opening the keyword picker: first as a user does it the first time in a
// run (a double click on a keyword cell of a grid shown a moment before:
// the shared picker opens beside the cell, painted once with its pattern
// swatches), then new pickers each on a fresh application context, so
// neither the keyword table nor the pattern library is loaded yet. The
// target is held against the floor of loading the two libraries alone, the
// two taken in turns: what the picker adds to the reading it cannot do
// without. QT_QPA_PLATFORM=xcb under an X server (xvfb-run) includes the
// window system's part.
#include "BenchHome.h"
#include "Targets.h"

#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/BaseGridModel.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/ui/KeyPickr.h"
#include "platform/AppContext.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>

#include <memory>

namespace {

// One open: a new picker shown on a keyword and painted; answers the rows listed.
int OpenAndPaint()
{
    auto picker = std::make_unique<TfrmKeySelect>();
    picker->Display(QStringLiteral("Sandstone"));
    QImage image(picker->size(), QImage::Format_RGB32);
    picker->render(&image);
    QApplication::processEvents();
    benchmark::DoNotOptimize(image.constBits());
    return picker->lbKeywords()->count();
}

// A fresh application context: nothing of the libraries loaded yet.
void FreshContext()
{
    AppContext::instance().reset();
    InstallCountedUiServices(std::make_unique<HeadlessUiServices>());
    UseShippedLibraries();
}

void OpenPickerCold(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshContext();
        state.ResumeTiming();
        rows = OpenAndPaint();
    }
    state.counters["keywords"] = double(rows);
}

// The floor: the keyword table and the pattern library read from their files.
void LoadLibrariesOnly()
{
    TKeyList keywords;
    keywords.LoadKeysFromFile(DNA().QdKeyWords());
    TPatternList patterns;
    patterns.LoadFromFile(DNA().QdPatterns());
    benchmark::DoNotOptimize(keywords.Count() + patterns.Count());
}

constexpr double kOpenTarget = 2.5;

void OpenAgainstLoadingLibraries(benchmark::State &state)
{
    FreshContext();
    int rows = 0;
    MeasureAgainstFloor(
        state, {"Opening a new keyword picker", "loading its two libraries", kOpenTarget},
        [&rows] { rows = OpenAndPaint(); }, LoadLibrariesOnly, FreshContext);
    state.counters["keywords"] = double(rows);
}

// Lets the event loop run, as a user reads the grid before clicking.
void Idle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The first picker of the run, as a user opens it: a grid with a keyword
// column is shown and looked at, then a double click on a keyword cell opens
// the shared picker beside it (timed: the open and its first paint).
void FirstOpenFromAGrid(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        UseShippedLibraries();
        TBaseGrid grid;
        TStringGrid &cells = grid.Grid();
        cells.SetColCount(3);
        cells.SetRowCount(6);
        cells.SetColTypes(1, ctKeyword);
        cells.SetCell(1, 2, QStringLiteral("Sandstone"));
        grid.resize(400, 240);
        grid.show();
        Idle(500);
        grid.setCurrentIndex(grid.Model().index(2, 1));
        state.ResumeTiming();

        grid.EditCell();
        TfrmKeySelect &picker = SharedKeywordPicker();
        QImage image(picker.size(), QImage::Format_RGB32);
        picker.render(&image);
        QApplication::processEvents();
        benchmark::DoNotOptimize(image.constBits());

        state.PauseTiming();
        state.counters["keywords"] = double(picker.lbKeywords()->count());
        picker.hide();
        state.ResumeTiming();
    }
}

}  // namespace

// The first picker of the run first (the window system's first window of
// its kind, fonts, the libraries), then new pickers on fresh libraries.
BENCHMARK(FirstOpenFromAGrid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenPickerCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenAgainstLoadingLibraries)->Unit(benchmark::kMillisecond)->Iterations(11);

int main(int argc, char **argv)
{
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb under a real
    // or virtual X server measures the window system's part too).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    ScreenMetrics::setScreenPpi(96);
    const int status = RunBenchmarks(argc, argv);
    AppContext::instance().reset();
    return status;
}
