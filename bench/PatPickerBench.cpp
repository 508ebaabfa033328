// Painting the pattern picker's whole grid of swatches at 96 dots per inch:
// every cell of the default library drawn into the cell bitmap and copied,
// the grid lines and the choice's mark, into a QImage through the grid
// widget's own paint event. The target is held against the floor of the
// same swatches drawn by the library into one cell's picture, nothing
// copied and no grid, the two taken in turns: what the picker adds to the
// drawing it cannot do without. Run with the default library staged beside
// the build (share/quendal8), or name a library as the first argument.
#include "BenchHome.h"
#include "Targets.h"

#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"
#include "resources/PatternXML.h"
#include "resources/ui/PatPicker.h"
#include "resources/ui/PatPickerScreens.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QString DefaultLibraryPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/Quendal8.HxPat"));
}

// A picker whose grid shows every row of the library at once.
std::unique_ptr<TPatPickerFrm> WholeGridPicker(TPatternList &library)
{
    auto picker = std::make_unique<TPatPickerFrm>(library);
    picker->resize(620, 470);
    picker->SetPatternNumber(7);
    picker->show();
    const TPatternGrid &grid = *picker->Grid();
    const int missing = grid.Layout().Rows * PatCellPitch - grid.viewport()->height();
    if (missing > 0)
        picker->resize(picker->width(), picker->height() + missing);
    return picker;
}

constexpr double kSwatchDensity = 3.0;  // the picker's swatches

// The floor: every swatch of the grid drawn by the library into a cell's
// picture, as the grid draws it before copying it to its place.
void DrawSwatchesOnly(TPatternList &library, const TPatternGrid &grid, QImage &cell)
{
    const int cells = std::min(library.Count(), grid.Layout().Rows * grid.Layout().Columns);
    for (int number = 0; number < cells; ++number) {
        PainterCanvas canvas(cell);
        library.Draw_Pattern(canvas, MakePatternRec(number, kSwatchDensity, clWhite, clBlack, 1),
                             Rect(0, 0, PatCellSize, PatCellSize), true, false);
    }
}

// The whole grid against its swatches drawn alone: measured 1.19-1.34 (the
// highest with other programs running beside it); a grid painted 1.3x
// slower (1.55 and up) fails.
constexpr double kGridTarget = 1.45;

void PaintAgainstSwatchesOnly(benchmark::State &state, TPatPickerFrm *picker)
{
    TPatternGrid &grid = *picker->Grid();
    QImage image(grid.size(), QImage::Format_RGB32);
    QImage cell(PatCellSize, PatCellSize, QImage::Format_RGB32);
    MeasureAgainstFloor(
        state, {"Painting the pattern picker's whole grid", "the swatches drawn alone", kGridTarget},
        [&] { grid.render(&image); }, [&] { DrawSwatchesOnly(picker->Library(), grid, cell); });
}

void PaintWholeGrid(benchmark::State &state, TPatPickerFrm *picker)
{
    TPatternGrid &grid = *picker->Grid();
    QImage image(grid.size(), QImage::Format_RGB32);
    grid.render(&image);  // warm the paint engine up
    for (auto _ : state) {
        grid.render(&image);
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = double(grid.Layout().Rows * grid.Layout().Columns);
    state.counters["patterns"] = double(picker->Library().Count());
    state.counters["rows_shown"] = double(grid.VisibleRows());
}

}  // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    BenchHome home;
    const std::unique_ptr<QCoreApplication> app = CreateWidgetApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    ScreenMetrics::setScreenPpi(96);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : DefaultLibraryPath();
    DNA().SetQdPatterns(path);
    TPatternList library;
    library.LoadFromFile(path);
    if (library.NonEmptyCount() == 0) {
        std::fprintf(stderr, "no patterns in %s\n", qPrintable(path));
        return 1;
    }
    const std::unique_ptr<TPatPickerFrm> picker = WholeGridPicker(library);
    benchmark::RegisterBenchmark("PaintWholeGrid", PaintWholeGrid, picker.get())->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaintAgainstSwatchesOnly", PaintAgainstSwatchesOnly, picker.get())
        ->Unit(benchmark::kMillisecond)
        ->Iterations(21);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
