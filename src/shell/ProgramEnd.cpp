/*
 * Ends the process on request, either at once through the halt handler or by leaving the event
 * loop through the quit handler. Both paths record the exit code first, run the close queries
 * where the path calls for them and call the handler last. The handlers, the queries and the flag
 * that limits them to one run share one state object in the application context.
 */
#include "shell/ProgramEnd.h"

#include "platform/AppContext.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstdlib>
#include <exception>

namespace {

struct ProgramEndState {
    std::function<void(int)> halt = [](int code) { std::exit(code); };
    // Queued because QCoreApplication::exit does nothing while no loop runs; the posted call waits
    // until the loop takes it up. Without an application object the request is only recorded.
    std::function<void(int)> quit = [](int code) {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
    };
    std::function<void()> closeQueries;
    bool closeQueriesRan = false;
    int requestedExitCode = -1;
};

ProgramEndState &state()
{
    return AppContext::instance().service<ProgramEndState>();
}

}  // namespace

void HaltProgram(int exitCode)
{
    // Recorded before the queries run, so code they call can already see the request through
    // RequestedExitCode().
    state().requestedExitCode = exitCode;
    RunCloseQueries();
    const auto handler = state().halt;  // a copy: the handler may reset the context
    handler(exitCode);
}

void QuitApplication(int exitCode)
{
    state().requestedExitCode = exitCode;
    if (exitCode != 0)
        RunCloseQueries();
    const auto handler = state().quit;
    handler(exitCode);
}

int RequestedExitCode()
{
    return state().requestedExitCode;
}

void SetHaltHandler(std::function<void(int)> handler)
{
    state().halt = std::move(handler);
}

void SetQuitHandler(std::function<void(int)> handler)
{
    state().quit = std::move(handler);
}

void SetCloseQueries(std::function<void()> queries)
{
    state().closeQueries = std::move(queries);
}

void RunCloseQueries()
{
    ProgramEndState &s = state();
    if (s.closeQueriesRan || !s.closeQueries)
        return;
    s.closeQueriesRan = true;
    const auto queries = s.closeQueries;  // a copy: a query may replace the hook
    try {
        queries();
    } catch (const std::exception &) {
        // The program ends anyway; a failed save was reported by the page.
    }
}
