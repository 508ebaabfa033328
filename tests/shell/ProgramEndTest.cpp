/*
 * Checks what happens when the program is told to end, and in which order. A halt, or a quit with
 * a non-zero code, runs the close queries before the end handler, while a quit with code 0 goes
 * straight to its handler. EndRecorder installs handlers that only note the call, so the test
 * process goes on and the order can be compared. The handlers and the requested exit code are
 * shared state, which is why each recorder starts and finishes with a reset of the application
 * context.
 */
#include "platform/AppContext.h"
#include "shell/ProgramEnd.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

namespace {

// Records the close queries and the end in the order they happen.
struct EndRecorder {
    QStringList events;
    // The handlers capture this, so the recorder must stay alive, and in place, during every call
    // that ends the program.
    EndRecorder()
    {
        AppContext::instance().reset();
        SetHaltHandler([this](int code) { events << QStringLiteral("halt %1").arg(code); });
        SetQuitHandler([this](int code) { events << QStringLiteral("quit %1").arg(code); });
        SetCloseQueries([this] { events << QStringLiteral("close queries"); });
    }
    ~EndRecorder() { AppContext::instance().reset(); }
};

}  // namespace

TEST(ProgramEnd, AnEarlyEndOffersToSaveFirstAndFailsTheRun)
{
    struct Case {
        const char *what;
        void (*end)();
        QStringList events;
        int status;
    };
    const Case cases[] = {
        {"halt", [] { HaltProgram(HaltExitCode); }, {"close queries", "halt 1"}, HaltExitCode},
        {"catastrophic error",
         [] { QuitApplication(CatastrophicExitCode); },
         {"close queries", "quit 1"},
         CatastrophicExitCode},
        {"ordinary quit", [] { QuitApplication(0); }, {"quit 0"}, 0},
    };
    for (const Case &c : cases) {
        // A new recorder for each case gives an empty event list and a reset context, so the close
        // queries of one case cannot use up those of the next.
        EndRecorder recorder;
        c.end();
        EXPECT_EQ(recorder.events, c.events) << c.what;
        EXPECT_EQ(RequestedExitCode(), c.status) << c.what;
        EXPECT_NE(HaltExitCode, 0);
        EXPECT_NE(CatastrophicExitCode, 0);
    }
}

TEST(ProgramEnd, CloseQueriesRunOnceEvenWhenTheyFail)
{
    EndRecorder recorder;
    // Replaces the query installed by the recorder with one that fails in two ways.
    SetCloseQueries([&recorder] {
        recorder.events << QStringLiteral("close queries");
        // This nested quit has a non-zero code but does not start the queries again; it adds only
        // "quit 1". The exception that follows does not stop the outer halt, which still adds
        // "halt 1".
        QuitApplication(CatastrophicExitCode);  // an error while saving
        throw std::runtime_error("save failed");
    });
    HaltProgram(HaltExitCode);
    // The queries have already run, so the second halt adds just another "halt 1".
    HaltProgram(HaltExitCode);
    EXPECT_EQ(recorder.events, (QStringList{QStringLiteral("close queries"), QStringLiteral("quit 1"),
                                            QStringLiteral("halt 1"), QStringLiteral("halt 1")}));
}

TEST(ProgramEnd, WithoutAWindowThereIsNothingToAsk)
{
    EndRecorder recorder;
    SetCloseQueries(nullptr);
    HaltProgram(HaltExitCode);
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("halt 1")});
}
