// scripts/bench-pairs run again (--no-build) on stand-in benchmark programs:
// the benchmarks taken in turns, and every way a run can go wrong named in
// the report and in the script's status.

#include "support/TestPaths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A benchmark program as the script sees one: like the real ones it prints a
// line of its own before anything else, lists two benchmarks (those its
// filter matches; a file "listed" beside it gives others), and runs the one
// its filter names, writing its figures as JSON. A file
// "behaviour" beside it ("crash NAME", "hang NAME", "stubborn NAME" (a hang
// that does not end when told to), "error NAME", "silent NAME") makes it
// misbehave on that benchmark, "crash listing" on listing them. Like the
// real ones it holds its side of each target slower by QUENDAL_BENCH_SLOWER.
// Every run is written down in order.txt of the pairs folder as "SIDE NAME".
const char *const kStandIn = R"sh(#!/bin/bash
here="$(cd "$(dirname "$0")" && pwd)"
side="$(basename "$(dirname "$(dirname "$here")")")"
out="" filter="" list=no
for a in "$@"; do
  case "$a" in
    --benchmark_out=*) out="${a#*=}" ;;
    --benchmark_filter=*) filter="${a#*=}" ;;
    --benchmark_list_tests=true) list=yes ;;
  esac
done
echo "peak before the data: 1.0 MB, data module: 2.0 MB"
read -r what which <"$here/behaviour" 2>/dev/null || true
listed='BM_One/10\nBM_Two\n'
[ -f "$here/listed" ] && listed="$(cat "$here/listed")"
if [ $list = yes ]; then
  [ "$what $which" = "crash listing" ] && kill -SEGV $$
  printf "$listed\n" | grep -E -- "${filter:-.}"; exit 0
fi
name="$(printf '%s' "$filter" | sed 's/^\^//; s/\$$//; s/\\//g')"
echo "$side $name" >>"$here/../../../order.txt"
if [ "$which" = "$name" ]; then
  case "$what" in
    crash) kill -SEGV $$ ;;
    hang) exec sleep 60 ;;
    stubborn) trap '' TERM; sleep 60; exit 0 ;;
    silent) exit 0 ;;
    error) printf '{"benchmarks":[{"name":"%s","run_type":"iteration","error_occurred":true,"error_message":"no input file"}]}\n' "$name" >"$out"; exit 0 ;;
  esac
fi
time=100; [ "$side" = B ] && time=80
ratio="$(awk -v f="${QUENDAL_BENCH_SLOWER:-1}" 'BEGIN { printf "%.3f", 1.2 * f }')"
printf '{"benchmarks":[{"name":"%s","run_type":"iteration","iterations":1,"real_time":%d,"cpu_time":%d,"time_unit":"ms","ratio":%s,"ratio target":1.5}]}\n' "$name" $time $time "$ratio" >"$out"
)sh";

const QString kBaseCommit = QStringLiteral("aaaa1111aaaa1111aaaa1111aaaa1111aaaa1111");
const QString kTodayCommit = QStringLiteral("bbbb2222bbbb2222bbbb2222bbbb2222bbbb2222");

struct ScriptRun {
    int Status = -1;
    QString Report;  // what it printed, the report included
    QString Errors;
};

class BenchPairsScriptTest : public ::testing::Test {
protected:
    QTemporaryDir Folder;

    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        WriteSide(QStringLiteral("A"), kBaseCommit);
        WriteSide(QStringLiteral("B"), kTodayCommit);
    }

    void WriteSide(const QString &side, const QString &commit)
    {
        QDir().mkpath(Folder.filePath(side + QStringLiteral("/build/bin")));
        WriteFile(side + QStringLiteral("/.commit"), commit + QLatin1Char('\n'));
        WriteFile(side + QStringLiteral("/build/bin/StandInBench"), QString::fromUtf8(kStandIn));
        QFile::setPermissions(Folder.filePath(side + QStringLiteral("/build/bin/StandInBench")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void WriteFile(const QString &relative, const QString &text)
    {
        QFile file(Folder.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    void Misbehave(const QString &side, const QString &behaviour)
    {
        WriteFile(side + QStringLiteral("/build/bin/behaviour"), behaviour + QLatin1Char('\n'));
    }

    ScriptRun Run(QStringList arguments)
    {
        arguments = QStringList{QStringLiteral("--no-build"), QStringLiteral("--out"), Folder.path(),
                                QStringLiteral("--pairs"), QStringLiteral("2")} +
                    arguments;
        QProcess script;
        script.setWorkingDirectory(TestPaths::SourceDir());
        script.start(TestPaths::SourceDir() + QStringLiteral("/scripts/bench-pairs"), arguments);
        EXPECT_TRUE(script.waitForFinished(120000));
        ScriptRun run;
        run.Status = script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
        run.Report = QString::fromUtf8(script.readAllStandardOutput());
        run.Errors = QString::fromUtf8(script.readAllStandardError());
        return run;
    }

    QString Order()
    {
        QFile file(Folder.filePath(QStringLiteral("order.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(BenchPairsScriptTest, TakesEachBenchmarkInTurnsBeforeTheNext)
{
    const ScriptRun run = Run({});
    EXPECT_EQ(run.Status, 0) << run.Report.toStdString() << run.Errors.toStdString();
    // The side that goes first alternates from pair to pair.
    EXPECT_EQ(Order(), QStringLiteral("A BM_One/10\nB BM_One/10\nB BM_One/10\nA BM_One/10\n"
                                      "A BM_Two\nB BM_Two\nB BM_Two\nA BM_Two\n"));
    EXPECT_TRUE(
        run.Report.contains(QStringLiteral("| StandInBench | BM_One/10 | 100 ms | 80 ms | 0.800 (0.800-0.800)")))
        << run.Report.toStdString();
    EXPECT_TRUE(run.Report.contains(QStringLiteral("| StandInBench | BM_Two | ratio | 1.50 | 1.200 (1.200-1.200)")))
        << run.Report.toStdString();
    EXPECT_FALSE(run.Report.contains(QStringLiteral("## Failures")));
}

TEST_F(BenchPairsScriptTest, AnAToARoundRunsTodaysProgramsOnBothSides)
{
    const ScriptRun run = Run({QStringLiteral("--same")});
    EXPECT_EQ(run.Status, 0) << run.Report.toStdString() << run.Errors.toStdString();
    EXPECT_FALSE(Order().contains(QStringLiteral("A ")));
    EXPECT_TRUE(run.Report.contains(QStringLiteral("A/A round: bbbb2222bb against itself")));
    EXPECT_TRUE(run.Report.contains(QStringLiteral("| StandInBench | BM_Two | 80 ms | 80 ms | 1.000 (1.000-1.000)")))
        << run.Report.toStdString();
}

// A benchmark whose run length changed between the commits is the same
// benchmark, each side run under its own name; one that only one side has
// is named in the report rather than left out unseen.
TEST_F(BenchPairsScriptTest, PairsABenchmarkWhoseRunLengthChangedAndNamesTheUnpaired)
{
    WriteFile(QStringLiteral("A/build/bin/listed"),
              QStringLiteral("BM_One/iterations:5/real_time\nBM_Old/min_time:2.000"));
    WriteFile(QStringLiteral("B/build/bin/listed"), QStringLiteral("BM_One/iterations:9\nBM_New"));
    const ScriptRun run = Run({});
    EXPECT_EQ(run.Status, 0) << run.Report.toStdString() << run.Errors.toStdString();
    // Today's own benchmark is measured on its side alone, so that its
    // targets show.
    EXPECT_EQ(Order(), QStringLiteral("A BM_One/iterations:5/real_time\nB BM_One/iterations:9\n"
                                      "B BM_One/iterations:9\nA BM_One/iterations:5/real_time\n"
                                      "B BM_New\nB BM_New\n"));
    EXPECT_TRUE(run.Report.contains(QStringLiteral("| StandInBench | BM_One/iterations:9 | 100 ms | 80 ms | 0.800")))
        << run.Report.toStdString();
    EXPECT_TRUE(
        run.Report.contains(QStringLiteral("| StandInBench | BM_New | ratio | 1.50 | - | 1.200 (1.200-1.200) | yes")))
        << run.Report.toStdString();
    const QString unpaired =
        run.Report.section(QStringLiteral("## Benchmarks only one side has"), 1).section(QStringLiteral("## "), 0, 0);
    EXPECT_TRUE(unpaired.contains(QStringLiteral("StandInBench BM_Old/min_time:2.000: only the base")))
        << run.Report.toStdString();
    EXPECT_TRUE(unpaired.contains(QStringLiteral("StandInBench BM_New: only today"))) << run.Report.toStdString();
}

// A program only today's commit has is measured on its side and named, not
// left out; a program named that neither side has is a failure.
TEST_F(BenchPairsScriptTest, AProgramOnlyOneSideHasIsNamedAndOneNeitherHasFails)
{
    WriteFile(QStringLiteral("B/build/bin/NewBench"), QString::fromUtf8(kStandIn));
    QFile::setPermissions(Folder.filePath(QStringLiteral("B/build/bin/NewBench")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ScriptRun run = Run({});
    EXPECT_EQ(run.Status, 0) << run.Report.toStdString() << run.Errors.toStdString();
    const QString unpaired =
        run.Report.section(QStringLiteral("## Benchmarks only one side has"), 1).section(QStringLiteral("## "), 0, 0);
    EXPECT_TRUE(unpaired.contains(QStringLiteral("NewBench BM_Two: only today"))) << run.Report.toStdString();
    EXPECT_TRUE(run.Report.contains(QStringLiteral("| NewBench | BM_Two | ratio | 1.50 | - | 1.200")))
        << run.Report.toStdString();

    // On its own it is measured, not "nothing ran".
    const ScriptRun alone = Run({QStringLiteral("NewBench")});
    EXPECT_EQ(alone.Status, 0) << alone.Report.toStdString();
    EXPECT_TRUE(alone.Report.contains(QStringLiteral("| NewBench | BM_One/10 | ratio | 1.50 | - | 1.200")))
        << alone.Report.toStdString();

    const ScriptRun named = Run({QStringLiteral("StandInBench"), QStringLiteral("NoSuchBench")});
    EXPECT_EQ(named.Status, 1) << named.Report.toStdString();
    EXPECT_TRUE(
        named.Report.section(QStringLiteral("## Failures"), 1)
            .contains(QStringLiteral("NoSuchBench (listing its benchmarks) on A: no such program on either side")))
        << named.Report.toStdString();
}

// A run that goes wrong on either side ends the script with status 1 and is
// named in the report.
struct FailingRun {
    const char *Name;
    const char *Side;
    const char *Behaviour;
    const char *Named;
};

class BenchPairsFailureTest : public BenchPairsScriptTest, public ::testing::WithParamInterface<FailingRun> {};

TEST_P(BenchPairsFailureTest, EndsWithStatusOneAndNamesTheRun)
{
    const FailingRun failing = GetParam();
    Misbehave(QString::fromUtf8(failing.Side), QString::fromUtf8(failing.Behaviour));
    const ScriptRun run = Run({QStringLiteral("--timeout"), QStringLiteral("2")});
    EXPECT_EQ(run.Status, 1) << run.Report.toStdString();
    const QString failures = run.Report.section(QStringLiteral("## Failures"), 1).section(QStringLiteral("## "), 0, 0);
    EXPECT_TRUE(failures.contains(QString::fromUtf8(failing.Named))) << run.Report.toStdString();
    // The other benchmark is still measured.
    EXPECT_TRUE(run.Report.contains(QStringLiteral("| StandInBench | BM_")));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BenchPairsFailureTest,
    ::testing::Values(
        FailingRun{"Crash", "B", "crash BM_Two", "StandInBench BM_Two (pair 1) on B: crashed: SIGSEGV"},
        FailingRun{"Hang", "A", "hang BM_One/10", "StandInBench BM_One/10 (pair 1) on A: hung: stopped after 2 s"},
        FailingRun{"ErrorInItsFigures", "B", "error BM_Two", "StandInBench BM_Two (pair 1) on B: no input file"},
        FailingRun{"NoFigures", "A", "silent BM_Two",
                   "StandInBench BM_Two (pair 1) on A: the run wrote no figures file"}),
    [](const ::testing::TestParamInfo<FailingRun> &info) { return std::string(info.param.Name); });

// A program's name becomes a folder the script empties: one that holds a
// path is refused before anything is removed.
TEST_F(BenchPairsScriptTest, AProgramNameWithAPathIsRefusedBeforeAnythingIsRemoved)
{
    ASSERT_TRUE(QDir().mkpath(Folder.filePath(QStringLiteral("keep"))));
    WriteFile(QStringLiteral("keep/notes.txt"), QStringLiteral("kept"));
    for (const QString &name : {QStringLiteral("../keep"), QStringLiteral("../../etc"), QStringLiteral("Bench/x")}) {
        QProcess script;
        script.start(TestPaths::SourceDir() + QStringLiteral("/scripts/bench-pairs"),
                     {QStringLiteral("--no-build"), QStringLiteral("--out"), Folder.filePath(QStringLiteral("A")),
                      name});
        ASSERT_TRUE(script.waitForFinished(60000));
        EXPECT_EQ(script.exitCode(), 2) << name.toStdString();
        EXPECT_TRUE(QString::fromUtf8(script.readAllStandardError()).contains(QStringLiteral("is not the name of")))
            << name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(Folder.filePath(QStringLiteral("keep/notes.txt"))));
    EXPECT_TRUE(Order().isEmpty());

    // A name neither side has is a failure of the report, not of the script.
    const ScriptRun named = Run({QStringLiteral("NoSuchBench")});
    EXPECT_EQ(named.Status, 1) << named.Report.toStdString();
    EXPECT_FALSE(named.Errors.contains(QStringLiteral("unbound variable"))) << named.Errors.toStdString();
}

// A benchmark that hung once on a side is not run again in the pairs after:
// they are skipped and named. A run that did not end when told to is named
// with the time it really ran.
TEST_F(BenchPairsScriptTest, AHungBenchmarkSkipsItsLaterPairsAndTheStopTimeIsMeasured)
{
    Misbehave(QStringLiteral("A"), QStringLiteral("hang BM_One/10"));
    const ScriptRun run =
        Run({QStringLiteral("--pairs"), QStringLiteral("3"), QStringLiteral("--timeout"), QStringLiteral("2")});
    EXPECT_EQ(run.Status, 1) << run.Report.toStdString();
    EXPECT_EQ(Order(), QStringLiteral("A BM_One/10\nB BM_One/10\n"
                                      "A BM_Two\nB BM_Two\nB BM_Two\nA BM_Two\nA BM_Two\nB BM_Two\n"));
    const QString failures = run.Report.section(QStringLiteral("## Failures"), 1).section(QStringLiteral("## "), 0, 0);
    EXPECT_TRUE(failures.contains(
        QStringLiteral("StandInBench BM_One/10 (pairs 2-3) on A and B: skipped: it hung on A in pair 1")))
        << run.Report.toStdString();

    Misbehave(QStringLiteral("B"), QStringLiteral("stubborn BM_Two"));
    QFile::remove(Folder.filePath(QStringLiteral("A/build/bin/behaviour")));
    const ScriptRun stubborn =
        Run({QStringLiteral("--timeout"), QStringLiteral("2"), QStringLiteral("--filter"), QStringLiteral("BM_Two")});
    EXPECT_EQ(stubborn.Status, 1) << stubborn.Report.toStdString();
    // Told to end after 2 s, killed 10 s later.
    EXPECT_TRUE(stubborn.Report.contains(
        QRegularExpression(QStringLiteral("BM_Two \\(pair 1\\) on B: hung: stopped after 1[2-5] s \\(its bound 2 s"))))
        << stubborn.Report.toStdString();
}

// When a side cannot list its benchmarks, what it holds is not known: they
// are not named as missing on that side, and the listing is the failure.
TEST_F(BenchPairsScriptTest, AListingThatCrashesIsTheFailureNotEveryBenchmarkMissing)
{
    Misbehave(QStringLiteral("B"), QStringLiteral("crash listing"));
    const ScriptRun run = Run({});
    EXPECT_EQ(run.Status, 1) << run.Report.toStdString();
    EXPECT_TRUE(run.Report.contains(QStringLiteral("StandInBench (listing its benchmarks) on B: crashed: SIGSEGV")))
        << run.Report.toStdString();
    EXPECT_FALSE(run.Report.contains(QStringLiteral("only the base"))) << run.Report.toStdString();
    EXPECT_TRUE(Order().isEmpty());
}

// A round whose today's side runs 1.3x slower fails every benchmark it
// measures in pairs, and its targets show today's side slowed; the base's
// side is never slowed, nor is either side by a factor the caller has set.
TEST_F(BenchPairsScriptTest, ASlowerTodayFailsEveryBenchmarkAndSlowsOnlyItsSide)
{
    const ScriptRun slowed = Run({QStringLiteral("--same"), QStringLiteral("--slower"), QStringLiteral("1.3")});
    EXPECT_EQ(slowed.Status, 1) << slowed.Report.toStdString();
    const QString failures =
        slowed.Report.section(QStringLiteral("## Failures"), 1).section(QStringLiteral("## "), 0, 0);
    for (const char *benchmark : {"BM_One/10", "BM_Two"})
        EXPECT_TRUE(failures.contains(
            QStringLiteral("StandInBench %1: slower today, its wall time 1.300").arg(QString::fromUtf8(benchmark))))
            << slowed.Report.toStdString();
    EXPECT_TRUE(slowed.Report.contains(QStringLiteral("| StandInBench | BM_Two | ratio | 1.50 | 1.200 (1.200-1.200) "
                                                      "| 1.560 (1.560-1.560) | NO in 2 of 2 |")))
        << slowed.Report.toStdString();

    qputenv("QUENDAL_BENCH_SLOWER", "1.3");
    const ScriptRun inherited = Run({QStringLiteral("--same")});
    qunsetenv("QUENDAL_BENCH_SLOWER");
    EXPECT_EQ(inherited.Status, 0) << inherited.Report.toStdString();
    EXPECT_TRUE(inherited.Report.contains(QStringLiteral("| StandInBench | BM_Two | ratio | 1.50 | 1.200 (1.200-1.200) "
                                                         "| 1.200 (1.200-1.200) | yes |")))
        << inherited.Report.toStdString();

    const ScriptRun wrong = Run({QStringLiteral("--slower"), QStringLiteral("fast")});
    EXPECT_EQ(wrong.Status, 2);
}

TEST_F(BenchPairsScriptTest, NothingToRunIsAFailure)
{
    QFile::remove(Folder.filePath(QStringLiteral("A/build/bin/StandInBench")));
    QFile::remove(Folder.filePath(QStringLiteral("B/build/bin/StandInBench")));
    const ScriptRun run = Run({});
    EXPECT_EQ(run.Status, 1) << run.Report.toStdString();
    EXPECT_TRUE(run.Report.contains(QStringLiteral("no benchmark ran"))) << run.Report.toStdString();
    EXPECT_TRUE(Order().isEmpty());

    // Nor does a filter that matches no benchmark measure anything.
    WriteSide(QStringLiteral("A"), kBaseCommit);
    WriteSide(QStringLiteral("B"), kTodayCommit);
    const ScriptRun filtered = Run({QStringLiteral("--filter"), QStringLiteral("NoSuchBenchmark")});
    EXPECT_EQ(filtered.Status, 1);
}

// Run again without a build, the report names the commits the programs were
// built from, never the checkout's own.
TEST_F(BenchPairsScriptTest, WithoutABuildTheReportNamesTheCommitsTheProgramsCameFrom)
{
    const ScriptRun run = Run({});
    EXPECT_TRUE(run.Report.contains(QStringLiteral("today bbbb2222bb against the base aaaa1111aa")))
        << run.Report.toStdString();

    QProcess git;
    git.setWorkingDirectory(TestPaths::SourceDir());
    git.start(QStringLiteral("git"), {QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
    if (!git.waitForFinished() || git.exitCode() != 0)
        GTEST_SKIP() << "the source tree is not a git checkout";
    const QString head = QString::fromUtf8(git.readAllStandardOutput()).trimmed();
    EXPECT_FALSE(run.Report.contains(head.left(10)));

    // A commit named that the programs were not built from is refused.
    const ScriptRun named = Run({QStringLiteral("--today"), QStringLiteral("HEAD")});
    EXPECT_EQ(named.Status, 2);
    EXPECT_TRUE(
        named.Errors.contains(QStringLiteral("were built from ") + kTodayCommit + QStringLiteral(", not from HEAD")))
        << named.Errors.toStdString();

    // Programs whose commit is not known are not run.
    QFile::remove(Folder.filePath(QStringLiteral("A/.commit")));
    const ScriptRun unknown = Run({});
    EXPECT_EQ(unknown.Status, 2);
    EXPECT_TRUE(unknown.Errors.contains(QStringLiteral("A/.commit is missing"))) << unknown.Errors.toStdString();
}

}  // namespace
