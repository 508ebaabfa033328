/*
 * Checks how the arguments of a start become one action with a kind, a path and a list of files.
 * The table of StartCase rows covers the choice of kind and the path that goes with it, near
 * misses included. The loop test at the end covers which arguments reach Files when switches and
 * empty strings stand between them.
 */
#include "shell/StartDispatch.h"

#include <gtest/gtest.h>

namespace {

// For a kind that carries no path the row gives {}, so the test also proves that Path stays empty
// there.
struct StartCase {
    QStringList arguments;
    TStartActionKind kind;
    QString path;
};

class StartDispatchTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartDispatchTest, FirstArgumentDecidesTheAction)
{
    // Runs once per row of the table below; the joined arguments in the failure message tell which
    // row it was.
    const StartCase &c = GetParam();
    const TStartAction action = StartActionFor(c.arguments);
    EXPECT_EQ(action.Kind, c.kind) << c.arguments.join(u' ').toStdString();
    EXPECT_EQ(action.Path, c.path);
}

// Matching ignores case but needs the whole switch: "-Embeddings" and "BATCHES.txt" are files. The
// command file is all that follows the first "=", so "BATCH=a b=c.txt" gives "a b=c.txt", and
// "Batch=" still counts, with an empty path. A "BATCH=x" in second place changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Arguments, StartDispatchTest,
    ::testing::Values(StartCase{{}, TStartActionKind::StartPages, {}},
                      StartCase{{QString()}, TStartActionKind::StartPages, {}},
                      StartCase{{"BATCH=/data/run.txt"}, TStartActionKind::CommandFile, "/data/run.txt"},
                      StartCase{{"batch=/data/run.txt"}, TStartActionKind::CommandFile, "/data/run.txt"},
                      StartCase{{"Batch="}, TStartActionKind::CommandFile, ""},
                      StartCase{{"BATCH=a b=c.txt", "ignored"}, TStartActionKind::CommandFile, "a b=c.txt"},
                      StartCase{{"-Embedding"}, TStartActionKind::Embedding, {}},
                      StartCase{{"-EMBEDDING"}, TStartActionKind::Embedding, {}},
                      StartCase{{"-Embeddings"}, TStartActionKind::OpenFile, "-Embeddings"},
                      StartCase{{"/home/u/Well.LDAT8"}, TStartActionKind::OpenFile, "/home/u/Well.LDAT8"},
                      StartCase{{"list.btc8", "BATCH=x"}, TStartActionKind::OpenFile, "list.btc8"},
                      StartCase{{"BATCHES.txt"}, TStartActionKind::OpenFile, "BATCHES.txt"},
                      // The settings switches are the settings object's; no file is opened for them.
                      StartCase{{"-Project", "/home/u/Wells"}, TStartActionKind::StartPages, {}},
                      StartCase{{"/project:/home/u/Wells"}, TStartActionKind::StartPages, {}},
                      StartCase{{"-diag"}, TStartActionKind::StartPages, {}},
                      StartCase{{"/RegServer"}, TStartActionKind::StartPages, {}},
                      StartCase{{"-unregserver"}, TStartActionKind::StartPages, {}},
                      StartCase{{"-Projects.ldat8"}, TStartActionKind::OpenFile, "-Projects.ldat8"}));

// Every file of a start is opened, whatever the switches among them; the
// folder after "-Project" is the settings object's, no file.
TEST(StartDispatch, EveryFileOfTheArgumentsIsOpened)
{
    // Serves as both the arguments and the expected files, so a limit below 31 or a changed order
    // would show.
    QStringList many;
    for (int i = 1; i <= 31; ++i)
        many << QStringLiteral("/w/W%1.ldat8").arg(i);
    // "-Project" takes the next argument as its folder, while "/project:/w" holds its own, so the
    // MW-3.ldat8 after it is still opened. A "-Project" at the very end has nothing to take and
    // leaves the files before it alone.
    const struct {
        QStringList arguments;
        QStringList files;
    } cases[] = {
        {{"GB-12.ldat8"}, {"GB-12.ldat8"}},
        {{"GB-12.ldat8", "MW-3.ldat8"}, {"GB-12.ldat8", "MW-3.ldat8"}},
        {{"GB-12.ldat8", "MW-3.ldat8", "Kestrel-1.ldat8"}, {"GB-12.ldat8", "MW-3.ldat8", "Kestrel-1.ldat8"}},
        {many, many},
        {{"-Project", "/home/u/Wells", "GB-12.ldat8", "MW-3.ldat8"}, {"GB-12.ldat8", "MW-3.ldat8"}},
        {{"GB-12.ldat8", "-diag", "", "/project:/w", "MW-3.ldat8"}, {"GB-12.ldat8", "MW-3.ldat8"}},
        {{"GB-12.ldat8", "-Project"}, {"GB-12.ldat8"}},
        {{"-Project", "-Diag", "Design.LDFX8"}, {"Design.LDFX8"}},
    };
    for (const auto &c : cases) {
        const TStartAction action = StartActionFor(c.arguments);
        EXPECT_EQ(action.Kind, TStartActionKind::OpenFile) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(action.Files, c.files) << c.arguments.join(u' ').toStdString();
        // Path repeats the first file, not the first argument: with "-Project" in front it is
        // "GB-12.ldat8". Calling first() needs a row with at least one file.
        EXPECT_EQ(action.Path, c.files.first());
    }
}

}  // namespace
