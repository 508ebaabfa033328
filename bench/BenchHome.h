#pragma once
// The temporary home folder of one benchmark run. main() owns it, before any
// benchmark object exists: QUENDAL_HOME points at it while it lives, and when
// main returns it is removed with everything the run wrote into it, even when
// objects built once for all benchmarks are never freed.

#include "Targets.h"

#include "platform/AppContext.h"
#include "platform/HeadlessUiServices.h"
#include "shell/QdDna.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QByteArray>
#include <QString>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <sys/resource.h>

// Installs `services` as the program's user interface, counting every notice
// and question it is asked to put to the user (see BenchNoticeCount).
inline void InstallCountedUiServices(std::unique_ptr<HeadlessUiServices> services)
{
    services->addLogSink([](const QString &line) {
        ++BenchNoticeCount();
        LastBenchNotice() = line.toStdString();
    });
    installUiServices(std::move(services));
}

class BenchHome {
public:
    BenchHome()
    {
        m_folder.setAutoRemove(true);
        qputenv("QUENDAL_HOME", m_folder.path().toUtf8());
        InstallCountedUiServices(std::make_unique<HeadlessUiServices>());
    }
    ~BenchHome()
    {
        // The program's services write their settings and logs when they go:
        // they go first, so nothing lands in the folder after it is removed.
        AppContext::instance().reset();
        m_folder.remove();
        qunsetenv("QUENDAL_HOME");
    }
    BenchHome(const BenchHome &) = delete;
    BenchHome &operator=(const BenchHome &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder{QDir::tempPath() + QStringLiteral("/quendal-bench-XXXXXX")};
};

// The folder of the big input files a benchmark program generates once.
inline QTemporaryDir &BenchWorkFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// Whether the program is only asked to list its benchmarks
// (--benchmark_list_tests): the big inputs they read need not be made for
// that, and the scripts that look benchmarks up list every program.
inline bool OnlyListing(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--benchmark_list_tests" || argument == "--benchmark_list_tests=true" ||
            argument == "--benchmark_list_tests=1")
            return true;
    }
    return false;
}

// Runs the registered benchmarks (main's last step); 1 on an unknown argument.
inline int RunBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The process's peak resident memory so far, in megabytes.
inline double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in kilobytes
}

// The process's peak resident memory before the measured work begins (main
// sets it once the inputs are ready).
inline double &PeakMegabytesBefore()
{
    static double start = 0;
    return start;
}

// Counters of how far the work so far raised the process's peak memory over
// PeakMegabytesBefore, in megabytes and against the size of the input.
inline void ReportPeakGrowth(benchmark::State &state, double inputMegabytes)
{
    const double growth = PeakMegabytes() - PeakMegabytesBefore();
    state.counters["file_MB"] = inputMegabytes;
    state.counters["growth_MB"] = growth;
    state.counters["growth_per_file_size"] = growth / inputMegabytes;
}

// Where a benchmark writes the big input file `name` it generates: in the
// folder QUENDAL_BENCH_INPUTS names, where it is kept for a peer to read the
// same file (scripts/bench-peers), else in `folder`, removed with it.
inline QString KeptInputPath(const QString &folder, const QString &name)
{
    const QString kept = qEnvironmentVariable("QUENDAL_BENCH_INPUTS");
    if (kept.isEmpty())
        return QDir(folder).filePath(name);
    QDir().mkpath(kept);
    return QDir(kept).filePath(name);
}

inline QString BenchInputPath(const BenchHome &home, const QString &name)
{
    return KeptInputPath(home.path(), name);
}

// A file of share/quendal8 as staged beside the benchmark.
inline QString Shipped(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/quendal8/") + name);
}

// The program's own libraries as the settings' libraries, as a first start
// installs them: work that needs a library then finds it without asking.
inline void UseShippedLibraries()
{
    DNA().SetQdKeyWords(Shipped(QStringLiteral("Quendal8.qdkey")));
    DNA().SetQdPatterns(Shipped(QStringLiteral("Quendal8.HxPat")));
    DNA().SetQdSymbols(Shipped(QStringLiteral("hx_sym.Sym")));
}

// Reads a file once, so that it is in the page cache: a benchmark then
// measures the parse, not the disk.
inline void WarmPageCache(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        while (!file.read(1 << 20).isEmpty()) {
        }
}

// main() of a benchmark program that shows windows: offscreen, in its own
// home folder, with an application object; `prepare` runs before the
// benchmarks (after the application exists).
inline int RunWidgetBenchmarks(int argc, char **argv, const std::function<void()> &prepare = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    AppContext::instance().reset();
    return 0;
}
