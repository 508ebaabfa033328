// Filling an 8 x 10 inch area at 300 dots per inch with each default pattern:
// the background, the border and every tile, clipped to the area, on a QImage
// through the painter canvas. Run with the default library staged beside the
// build (share/quendal8), or name a library as the first argument.
//
// For comparison, "ElementsOnce" draws a pattern's elements as often as the
// visible tiles need them, without the tiling loop and clipping, so the cost
// of the tiling itself shows as the difference.
#include "platform/PainterCanvas.h"
#include "resources/PatternXML.h"
#include "shell/TypeDefs.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdlib>
#include <string>

namespace {

constexpr int Dpi = 300;
const TRect Area = Rect(0, 0, 8 * Dpi, 10 * Dpi);

TPatternList &Library()
{
    static TPatternList library;
    return library;
}

QImage &Page()
{
    static QImage page(Area.Width(), Area.Height(), QImage::Format_RGB32);
    return page;
}

void FillArea(benchmark::State &state, int number, double density)
{
    PainterCanvas canvas(Page());
    canvas.SetDpi(Dpi, Dpi);
    const Pattern_Rec rec = MakePatternRec(number, density, RGB(255, 236, 150), clBlack, 1);
    Library().Draw_Pattern(canvas, rec, Area, true, true, Dpi, Dpi);  // warm the paint engine up
    for (auto _ : state) {
        Library().Draw_Pattern(canvas, rec, Area, true, true, Dpi, Dpi);
        benchmark::ClobberMemory();
    }
    const TSize tile = PatternTileSize(*Library().Items(number), density, Dpi, Dpi);
    state.counters["tiles"] =
        double((Area.Width() + tile.cx - 1) / tile.cx) * ((Area.Height() + tile.cy - 1) / tile.cy);
    state.counters["elements"] = Library().Items(number)->Count();
}

// The same elements drawn as many times as the visible tiles need them, each
// into its own tile box, without clipping: the floor the tiling is measured by.
void ElementsOnce(benchmark::State &state, int number, double density)
{
    PainterCanvas canvas(Page());
    canvas.SetDpi(Dpi, Dpi);
    TPattern &pattern = *Library().Items(number);
    const TSize tile = PatternTileSize(pattern, density, Dpi, Dpi);
    pattern.canvas = &canvas;
    pattern.Foreground = clBlack;
    pattern.LineFactor = 1;
    for (auto _ : state) {
        for (int top = 0; top < Area.Bottom; top += tile.cy)
            for (int left = 0; left < Area.Right; left += tile.cx)
                pattern.Draw(TRect{left, top, tile.cx, top + tile.cy}, false);
        benchmark::ClobberMemory();
    }
}

QString DefaultLibraryPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/Quendal8.HxPat"));
}

}  // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : DefaultLibraryPath();
    Library().LoadFromFile(path);
    if (Library().NonEmptyCount() == 0) {
        std::fprintf(stderr, "no patterns in %s\n", qPrintable(path));
        return 1;
    }
    for (int n = 1; n < Library().Count(); ++n) {
        if (Library().Items(n)->Empty())
            continue;
        for (double density : {3.0, 1.0}) {
            const std::string suffix = "/" + std::to_string(n) + "/density:" + std::to_string(int(density));
            benchmark::RegisterBenchmark(("FillArea" + suffix).c_str(), FillArea, n, density)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("ElementsOnce" + suffix).c_str(), ElementsOnce, n, density)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
