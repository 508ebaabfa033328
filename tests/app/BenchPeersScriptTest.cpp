// scripts/bench-peers on a stand-in benchmark program: a benchmark it cannot
// find, figures it cannot read and a wrong call are named, never a
// traceback, and the table is printed whatever failed. (The real programs'
// benchmarks are looked up by the suite's own run of `bench-peers --check`.)

#include "support/TestPaths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// ExportBench as the script sees it: it lists its benchmarks (those its
// filter matches; a file "listed" beside it gives others) and runs the one
// its filter names, writing its figures as JSON. A file "behaviour" beside
// it holding "empty" makes it write an empty figures file and end well, as
// a program whose filter matched nothing does.
const char *const kStandIn = R"sh(#!/bin/bash
here="$(cd "$(dirname "$0")" && pwd)"
out="" filter="" list=no
for a in "$@"; do
  case "$a" in
    --benchmark_out=*) out="${a#*=}" ;;
    --benchmark_filter=*) filter="${a#*=}" ;;
    --benchmark_list_tests=true) list=yes ;;
  esac
done
listed='PngEncodeAgainstLibpng\nPng/8\nPng/0\n'
[ -f "$here/listed" ] && listed="$(cat "$here/listed")"
if [ $list = yes ]; then printf "$listed\n" | grep -E -- "${filter:-.}"; exit 0; fi
if [ "$(cat "$here/behaviour" 2>/dev/null)" = empty ]; then : >"$out"; exit 0; fi
printf '{"benchmarks":[{"name":"PngEncodeAgainstLibpng","run_type":"iteration","real_time":9,"cpu_time":9,"time_unit":"ms","ratio":0.4},{"name":"Png/0","run_type":"iteration","real_time":100,"cpu_time":100,"time_unit":"ms","pages":1,"dpi":20,"page width in":2,"page height in":3,"peak MB":20}]}\n' >"$out"
)sh";

struct ScriptRun {
    int Status = -1;
    QString Output;
    QString Errors;
};

class BenchPeersScriptTest : public ::testing::Test {
protected:
    QTemporaryDir Bin;

    void SetUp() override
    {
        ASSERT_TRUE(Bin.isValid());
        WriteFile(QStringLiteral("ExportBench"), QString::fromUtf8(kStandIn));
        QFile::setPermissions(Bin.filePath(QStringLiteral("ExportBench")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void WriteFile(const QString &name, const QString &text)
    {
        QFile file(Bin.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    ScriptRun Run(const QStringList &arguments)
    {
        QProcess script;
        script.start(TestPaths::SourceDir() + QStringLiteral("/scripts/bench-peers"),
                     QStringList{QStringLiteral("--bin"), Bin.path()} + arguments);
        EXPECT_TRUE(script.waitForFinished(300000));
        ScriptRun run;
        run.Status = script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
        run.Output = QString::fromUtf8(script.readAllStandardOutput());
        run.Errors = QString::fromUtf8(script.readAllStandardError());
        EXPECT_FALSE(run.Errors.contains(QStringLiteral("Traceback"))) << run.Errors.toStdString();
        return run;
    }
};

TEST_F(BenchPeersScriptTest, TakesTheRatioABenchmarkHoldsRoundAfterRound)
{
    const ScriptRun run =
        Run({QStringLiteral("--only"), QStringLiteral("libpng"), QStringLiteral("--rounds"), QStringLiteral("2")});
    EXPECT_EQ(run.Status, 0) << run.Output.toStdString() << run.Errors.toStdString();
    EXPECT_TRUE(run.Output.contains(QStringLiteral("| libpng | a page encoded as PNG | - | - | 0.400 (0.400-0.400) |")))
        << run.Output.toStdString();

    const ScriptRun checked = Run({QStringLiteral("--check"), QStringLiteral("--only"), QStringLiteral("libpng")});
    EXPECT_EQ(checked.Status, 0) << checked.Output.toStdString() << checked.Errors.toStdString();
}

// A benchmark renamed in its program, and a program that leaves no figures
// it can read: each a failure named under the table, the table printed.
TEST_F(BenchPeersScriptTest, ABenchmarkNotFoundOrFiguresNotReadAreNamedFailures)
{
    WriteFile(QStringLiteral("listed"), QStringLiteral("PngEncodeAgainstLibpngAtLevel6\n"));
    for (const QString &check : {QString(), QStringLiteral("--check")}) {
        QStringList arguments{QStringLiteral("--only"), QStringLiteral("libpng"), QStringLiteral("--rounds"),
                              QStringLiteral("1")};
        if (!check.isEmpty())
            arguments << check;
        const ScriptRun renamed = Run(arguments);
        EXPECT_EQ(renamed.Status, 1) << renamed.Output.toStdString();
        EXPECT_TRUE(renamed.Output.section(QStringLiteral("## Failures"), 1)
                        .contains(QStringLiteral("libpng: ExportBench has no benchmark PngEncodeAgainstLibpng")))
            << renamed.Output.toStdString() << renamed.Errors.toStdString();
    }

    QFile::remove(Bin.filePath(QStringLiteral("listed")));
    WriteFile(QStringLiteral("behaviour"), QStringLiteral("empty"));
    const ScriptRun empty =
        Run({QStringLiteral("--only"), QStringLiteral("libpng"), QStringLiteral("--rounds"), QStringLiteral("1")});
    EXPECT_EQ(empty.Status, 1) << empty.Output.toStdString();
    EXPECT_TRUE(empty.Output.contains(QStringLiteral("| peer | work |"))) << empty.Output.toStdString();
    EXPECT_TRUE(empty.Output.section(QStringLiteral("## Failures"), 1)
                    .contains(QStringLiteral("libpng: ExportBench PngEncodeAgainstLibpng left no figures")))
        << empty.Output.toStdString() << empty.Errors.toStdString();
}

TEST_F(BenchPeersScriptTest, AWrongCallEndsWithStatusTwoAndSaysWhy)
{
    const struct {
        QStringList Arguments;
        const char *Says;
    } calls[] = {
        {{QStringLiteral("--rounds"), QStringLiteral("0")}, "at least one round"},
        {{QStringLiteral("--rounds"), QStringLiteral("-3")}, "at least one round"},
        {{QStringLiteral("--only"), QStringLiteral("libpgn")}, "no comparison named libpgn"},
    };
    for (const auto &call : calls) {
        const ScriptRun run = Run(call.Arguments);
        EXPECT_EQ(run.Status, 2) << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(call.Says))) << run.Errors.toStdString();
    }
}

// The pages drawn by matplotlib, where it is installed: its time and peak
// against those our export reports, on pages as small as ours were.
TEST_F(BenchPeersScriptTest, DrawsThePagesThroughMatplotlibsScript)
{
    QProcess probe;
    // The interpreter the script names in its first line.
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import matplotlib")});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        GTEST_SKIP() << "matplotlib is not installed (scripts/deps --peers)";
    const ScriptRun run = Run({QStringLiteral("--only"), QStringLiteral("matplotlib raster"),
                               QStringLiteral("--rounds"), QStringLiteral("1")});
    EXPECT_EQ(run.Status, 0) << run.Output.toStdString() << run.Errors.toStdString();
    const QString row = run.Output.section(QStringLiteral("| matplotlib raster |"), 1).section(u'\n', 0, 0);
    EXPECT_TRUE(row.contains(QStringLiteral("| 100 ms |"))) << run.Output.toStdString();
    // A peak ratio measured, not left out.
    EXPECT_FALSE(row.trimmed().endsWith(QStringLiteral("| - |"))) << run.Output.toStdString();
}

}  // namespace
