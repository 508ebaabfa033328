#include "shell/StartDispatch.h"

#include <gtest/gtest.h>

namespace {

struct StartCase {
    QStringList arguments;
    TStartActionKind kind;
    QString path;
};

class StartDispatchTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartDispatchTest, FirstArgumentDecidesTheAction)
{
    const StartCase &c = GetParam();
    const TStartAction action = StartActionFor(c.arguments);
    EXPECT_EQ(action.Kind, c.kind) << c.arguments.join(u' ').toStdString();
    EXPECT_EQ(action.Path, c.path);
}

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

}  // namespace
