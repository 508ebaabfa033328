// The check of a run's file names before it writes: a command file with a
// PDF and an HTML page of many pages, whose every picture is checked against
// the files the run reads (the data file, the design, the command file, the
// libraries, the settings) and against every other file it writes. The
// pictures of a run made before are there already, as when a log is
// compiled again. The check must stay linear in the pages: at 5,000 pages
// (a deep well at a large scale) the time per page is held to 1.5 times
// the time per page at 50.

#include "BenchHome.h"

#include "compile/HtmlExport.h"
#include "compile/OutputNames.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int FewPages = 50;
constexpr int ManyPages = 5000;

// The folder of a run of that many pages: its inputs and the pictures an
// earlier run of it left.
QString RunFolder(int pages)
{
    const QString folder = BenchWorkFolder().filePath(QStringLiteral("run%1").arg(pages));
    if (QDir(folder).exists())
        return folder;
    QDir().mkpath(folder + QStringLiteral("/lib"));
    const auto touch = [](const QString &path) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
    };
    for (const char *name : {"well.ldat8", "design.LDFX8", "commands.txt", "lib/keys.qdkey", "lib/patterns.HxPat",
                             "lib/symbols.Sym", "settings.ini", "log.txt", "well.html"})
        touch(folder + u'/' + QLatin1String(name));
    for (int page = 1; page <= pages; ++page)
        touch(HtmlPictureName(folder + QStringLiteral("/well.html"), page));
    return folder;
}

// The check of the run's files once its pages are known.
QStringList Refusals(int pages)
{
    const QString folder = RunFolder(pages);
    QStringList inputs;
    for (const char *name : {"well.ldat8", "design.LDFX8", "commands.txt", "lib/keys.qdkey", "lib/patterns.HxPat",
                             "lib/symbols.Sym", "settings.ini", "log.txt"})
        inputs << folder + u'/' + QLatin1String(name);
    const QString html = folder + QStringLiteral("/well.html");
    QStringList outputs{folder + QStringLiteral("/well.pdf")};
    outputs << HtmlFileNames(html, 1, pages);
    return PlannedOutputRefusals(outputs, inputs);
}

constexpr TLinearScale PerPage{"page", FewPages, ManyPages, 1.5, TBenchClock::ProcessCpu};

void BM_CheckOutputNames(benchmark::State &state)
{
    RunFolder(FewPages);
    RunFolder(ManyPages);
    bool allowed = true;
    MeasureLinearScale(state, PerPage, {{}, [&allowed](int pages, void *) -> std::shared_ptr<void> {
                                            auto refusals = std::make_shared<QStringList>(Refusals(pages));
                                            allowed = allowed && refusals->isEmpty();
                                            return refusals;
                                        }});
    if (!allowed)
        state.SkipWithError("the run was refused");
}

BENCHMARK(BM_CheckOutputNames)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
