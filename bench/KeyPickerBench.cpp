// Opening the keyword picker as a keyword cell does the first time in a run:
// a new picker window on the shipped keyword table and pattern library, shown
// with a keyword selected and painted once (the visible rows with their
// pattern swatches). Every iteration starts cold: a fresh application
// context, so neither the keyword table nor the pattern library is loaded
// yet. The target is under 0.3 s.
#include "BenchHome.h"

#include "editor/ui/KeyPickr.h"
#include "platform/AppContext.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>

#include <memory>

namespace {

QString Shipped(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/") + name);
}

void UseShippedLibraries()
{
    DNA().SetQdKeyWords(Shipped(QStringLiteral("Quendal8.qdkey")));
    DNA().SetQdPatterns(Shipped(QStringLiteral("Quendal8.HxPat")));
    DNA().SetQdSymbols(Shipped(QStringLiteral("hx_sym.Sym")));
}

void OpenPickerCold(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AppContext::instance().reset();
        UseShippedLibraries();
        state.ResumeTiming();

        auto picker = std::make_unique<TfrmKeySelect>();
        picker->Display(QStringLiteral("Sandstone"));
        QImage image(picker->size(), QImage::Format_RGB32);
        picker->render(&image);
        rows = picker->lbKeywords()->count();
        benchmark::DoNotOptimize(image.constBits());

        state.PauseTiming();
        picker.reset();
        state.ResumeTiming();
    }
    state.counters["keywords"] = double(rows);
}

}  // namespace

BENCHMARK(OpenPickerCold)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { ScreenMetrics::setScreenPpi(96); });
}
