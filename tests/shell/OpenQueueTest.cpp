/*
 * Checks the order in which submitted documents open and when the user is asked about a large
 * number of them. A TOpening object marks an open in progress: while one lives, Submit only
 * collects paths, and the end of the outermost one lets them open. More than kMostDocumentsAtOnce
 * waiting documents need a yes from the user, which the scripted UI services supply. Replies must
 * therefore be set before the Submit call or the scope end that raises the question. The openers
 * here record paths in a list, so the tests can compare both order and number.
 */
#include "shell/OpenQueue.h"

#include "support/ScriptedUiServices.h"
#include "support/ScriptedWhileShown.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Names("doc", 3) gives doc0, doc1, doc2; the numbers start at 0.
QStringList Names(const QString &stem, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << stem + QString::number(i);
    return names;
}

class OpenQueueTest : public ::testing::Test {
protected:
    // Takes the scripted services out again, so that the next test does not inherit their replies.
    ~OpenQueueTest() override { installUiServices(nullptr); }
    ScriptedUiServices &script()
    {
        // Each call installs a new object with no replies or messages. The cast relies on
        // uiServices() returning the object installed one line earlier.
        installUiServices(std::make_unique<ScriptedUiServices>());
        return static_cast<ScriptedUiServices &>(uiServices());
    }
    // The returned opener holds this and starts no TOpening of its own, unlike the program's open
    // imitated in a later test.
    TOpenQueue::TOpener recorder()
    {
        return [this](const QString &path) { opened << path; };
    }

    TestHome home;
    TOpenQueue queue;
    QStringList opened;
};

TEST_F(OpenQueueTest, ArrivalsOpenAtOnceWhenNothingOpens)
{
    queue.Submit({"a", "b"}, recorder());
    EXPECT_EQ(opened, (QStringList{"a", "b"}));
    EXPECT_EQ(queue.Waiting(), 0);
}

TEST_F(OpenQueueTest, ArrivalsDuringAnOpenWaitUntilTheLastOpenEndsAndKeepTheirOrder)
{
    {
        const TOpenQueue::TOpening outer(queue);
        queue.Submit({"a"}, recorder());
        {
            // Openings nest: the end of the inner one must not release anything while the outer
            // one lives, so a, b and c are all still waiting after this block.
            const TOpenQueue::TOpening inner(queue);
            queue.Submit({"b", "c"}, recorder());
        }
        EXPECT_TRUE(opened.isEmpty());  // the outer open still runs
        EXPECT_EQ(queue.Waiting(), 3);
    }
    EXPECT_EQ(opened, (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(queue.Opening());
}

TEST_F(OpenQueueTest, WhatArrivesWhileAWaitingDocumentOpensFollowsTheOthers)
{
    // Each open lets events through; the first one brings two more arrivals.
    bool first = true;
    const TOpenQueue::TOpener opener = [&](const QString &path) {
        // This opening ends while the queue is still working through its list. Its end must not
        // let the late arrivals overtake "b": they are submitted during "a" but open after "b".
        const TOpenQueue::TOpening opening(queue);  // the program's own open
        opened << path;
        if (first) {
            first = false;
            queue.Submit({"late 1"}, recorder());
            queue.Submit({"late 2"}, recorder());
        }
    };
    queue.Submit({"a", "b"}, opener);
    EXPECT_EQ(opened, (QStringList{"a", "b", "late 1", "late 2"}));
}

struct ManyCase {
    const char *name;
    int count;
    std::optional<ModalResult> answer;  // nullopt: nobody can be asked
    int opened;
    bool asked;
};

class OpenQueueManyTest : public OpenQueueTest, public ::testing::WithParamInterface<ManyCase> {};

TEST_P(OpenQueueManyTest, MoreThanAFewDozenDocumentsOpenOnlyWhenTheUserAgrees)
{
    const ManyCase &c = GetParam();
    ScriptedUiServices *scripted = nullptr;
    // Without an answer no scripted services are installed, which is the unattended case: too many
    // documents are then dropped, not left waiting.
    if (c.answer) {
        scripted = &script();
        scripted->reply(*c.answer);
    }
    queue.Submit(Names(QStringLiteral("doc"), c.count), recorder());
    EXPECT_EQ(opened.size(), c.opened);
    EXPECT_EQ(queue.Waiting(), 0);
    if (scripted) {
        ASSERT_EQ(scripted->messages().size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(scripted->messages()[0].contains(QStringLiteral("Open all %1 documents?").arg(c.count)))
                << scripted->messages()[0].toStdString();
        }
    }
}

// The limit itself is still allowed: kMostDocumentsAtOnce documents open without a question, and
// one more raises it. The mrYes of the first row is never used, as the expected message count of 0
// shows.
INSTANTIATE_TEST_SUITE_P(
    Answers, OpenQueueManyTest,
    ::testing::Values(ManyCase{"AtTheLimitNothingIsAsked", kMostDocumentsAtOnce, mrYes, kMostDocumentsAtOnce, false},
                      ManyCase{"AboveItYesOpensAll", kMostDocumentsAtOnce + 1, mrYes, kMostDocumentsAtOnce + 1, true},
                      ManyCase{"AboveItNoOpensNone", kMostDocumentsAtOnce + 1, mrNo, 0, true},
                      ManyCase{"UnattendedOpensNone", 1000, std::nullopt, 0, false}),
    [](const ::testing::TestParamInfo<ManyCase> &info) { return std::string(info.param.name); });

TEST_F(OpenQueueTest, SeparateArrivalsWhileAnOpenRunsAreCountedTogether)
{
    ScriptedUiServices &scripted = script();
    scripted.reply(mrNo);
    {
        const TOpenQueue::TOpening running(queue);
        // Each call brings a single path, far below the limit. Only the total reaches
        // kMostDocumentsAtOnce + 1, and the one question comes when running ends.
        for (const QString &path : Names(QStringLiteral("start "), kMostDocumentsAtOnce + 1))
            queue.Submit({path}, recorder());
    }
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(scripted.messages().size(), 1);

    // What the user agreed to is not asked about again.
    scripted.reply(mrYes);
    {
        const TOpenQueue::TOpening running(queue);
        // The opener adds one more document during the first open. That makes kMostDocumentsAtOnce
        // + 2 opened in all, and the message count of 2 is one per block, so the late document
        // raised no question.
        queue.Submit(Names(QStringLiteral("agreed "), kMostDocumentsAtOnce + 1), [&](const QString &path) {
            opened << path;
            if (opened.size() == 1)
                queue.Submit({QStringLiteral("one more")}, recorder());
        });
    }
    EXPECT_EQ(opened.size(), kMostDocumentsAtOnce + 2);
    EXPECT_EQ(opened.last(), QStringLiteral("one more"));
    EXPECT_EQ(scripted.messages().size(), 2);
}

// The question lets events through: a file handed over while it shows was
// not part of what the user answered, whatever the answer.
TEST_F(OpenQueueTest, AnAnswerCoversOnlyTheDocumentsItAskedAbout)
{
    for (const ModalResult answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer == mrNo ? "declined" : "agreed");
        opened.clear();
        auto &scripted = static_cast<ScriptedWhileShown &>(installUiServices(std::make_unique<ScriptedWhileShown>()));
        // The callback submits from inside the question, when the first batch has been counted but
        // not yet answered.
        scripted.whileShown([&] { queue.Submit({QStringLiteral("handed over")}, recorder()); });
        scripted.reply(answer);
        queue.Submit(Names(QStringLiteral("doc"), kMostDocumentsAtOnce + 1), recorder());
        EXPECT_EQ(scripted.messages().size(), 1);
        // A no drops the batch but not the late file, leaving 1. A yes opens kMostDocumentsAtOnce
        // + 1 documents and then the late file.
        EXPECT_EQ(opened.size(), answer == mrNo ? 1 : kMostDocumentsAtOnce + 2);
        // value() gives an empty string for an index out of range, so an empty list fails the
        // check instead of crashing the test.
        EXPECT_EQ(opened.value(opened.size() - 1), QStringLiteral("handed over"));
        EXPECT_EQ(queue.Waiting(), 0);
    }
}

// A second batch of too many, handed over while the question about the
// first shows, is asked about in its turn, before any of it opens.
TEST_F(OpenQueueTest, ABatchHandedOverWhileTheQuestionShowsIsAskedAboutBeforeItOpens)
{
    // One above the limit, so each batch needs a question of its own. The first answer belongs to
    // the "doc" batch and the second to the "late " batch: no then yes opens only the late ones.
    const int many = kMostDocumentsAtOnce + 1;
    const struct {
        ModalResult first, second;
        int opened;
    } cases[] = {{mrNo, mrNo, 0}, {mrNo, mrYes, many}, {mrYes, mrNo, many}, {mrYes, mrYes, 2 * many}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "answers " << c.first << ", " << c.second);
        opened.clear();
        auto &scripted = static_cast<ScriptedWhileShown &>(installUiServices(std::make_unique<ScriptedWhileShown>()));
        scripted.whileShown([&] { queue.Submit(Names(QStringLiteral("late "), many), recorder()); });
        scripted.reply(c.first).reply(c.second);
        queue.Submit(Names(QStringLiteral("doc"), many), recorder());
        EXPECT_EQ(scripted.messages().size(), 2);
        EXPECT_EQ(opened.size(), c.opened);
        // The total is the same for no/yes and yes/no, so this count tells which of the two
        // batches opened.
        EXPECT_EQ(opened.filter(QStringLiteral("late ")).size(), c.second == mrYes ? many : 0);
        EXPECT_EQ(queue.Waiting(), 0);
    }
}

}  // namespace
