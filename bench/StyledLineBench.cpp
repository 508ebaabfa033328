// Dashed lines are walked point by point: the cost of one long dashed line on
// a page picture, and of a vertical column line that is mostly off the page
// (clipped before it is walked).
#include "platform/PainterCanvas.h"
#include "resources/DrawingTools.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdlib>

namespace {

void DashedLineAcrossAPage(benchmark::State &state)
{
    QImage page(2550, 3300, QImage::Format_RGB32);  // letter at 300 pixels per inch
    page.fill(Qt::white);
    PainterCanvas canvas(page);
    const int width = int(state.range(0));
    for (auto _ : state) {
        int phase = 0;
        DrawStyledLine(0, 100, 2549, 3200, 3300, phase, canvas, psDash, clBlack, width);
        benchmark::DoNotOptimize(phase);
    }
}
BENCHMARK(DashedLineAcrossAPage)->Arg(1)->Arg(3);

void ClippedVerticalColumnLine(benchmark::State &state)
{
    QImage page(2550, 3300, QImage::Format_RGB32);
    page.fill(Qt::white);
    PainterCanvas canvas(page);
    for (auto _ : state) {
        int phase = 0;
        DrawStyledLine(500, -1000000, 500, 1000000, 3300, phase, canvas, psDot, clBlack, 1);
        benchmark::DoNotOptimize(phase);
    }
}
BENCHMARK(ClippedVerticalColumnLine);

}  // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
