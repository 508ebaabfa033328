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
#include "PaintedWindow.h"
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
#include <QListWidget>

#include <memory>
#include <string>

namespace {

// The events a shown window is painted by, handled as the event loop would.
void PaintShownWindow()
{
    QApplication::processEvents();
}

// One open: a new picker shown on a keyword and painted by the window
// system's expose, as on the screen; answers the rows listed. A picker that
// did not paint fails the benchmark.
int OpenAndPaint(int &paints)
{
    auto picker = std::make_unique<TfrmKeySelect>();
    const TPaintCount count(*picker);
    picker->Display(QStringLiteral("Sandstone"));
    PaintShownWindow();
    paints = count.Paints();
    return picker->lbKeywords()->count();
}

// A picker painted other than once measured something else: it fails the benchmark.
void RequirePaintedOnce(benchmark::State &state, int paints)
{
    if (paints != 1)
        state.SkipWithError(("the picker was painted " + std::to_string(paints) + " times, not once").c_str());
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
    int rows = 0, paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshContext();
        state.ResumeTiming();
        rows = OpenAndPaint(paints);
    }
    RequirePaintedOnce(state, paints);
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

constexpr double kOpenTarget = 3.6;

void OpenAgainstLoadingLibraries(benchmark::State &state)
{
    FreshContext();
    int rows = 0, paints = 0;
    MeasureAgainstFloor(
        state, {"Opening a new keyword picker", "loading its two libraries", kOpenTarget},
        [&] { rows = OpenAndPaint(paints); }, LoadLibrariesOnly, FreshContext);
    RequirePaintedOnce(state, paints);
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
        // Made ready by the grid while it was looked at.
        TfrmKeySelect &picker = SharedKeywordPicker();
        const TPaintCount count(picker);
        state.ResumeTiming();

        grid.EditCell();
        PaintShownWindow();

        state.PauseTiming();
        state.counters["keywords"] = double(picker.lbKeywords()->count());
        RequirePaintedOnce(state, count.Paints());
        picker.hide();
        state.ResumeTiming();
    }
}

}  // namespace

// The first picker of the run first (the window system's first window of
// its kind, fonts, the libraries), then new pickers on fresh libraries.
BENCHMARK(FirstOpenFromAGrid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(OpenPickerCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(OpenAgainstLoadingLibraries)->Unit(benchmark::kMillisecond)->Iterations(61);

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
