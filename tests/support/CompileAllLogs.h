#pragma once
// Compile All Logs of the data editor, to its end: the documents are
// compiled beside the window, so the window's event loop runs until the run
// tells its end (at once when none started).

#include "compile/ui/CompileAllJob.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

#include <functional>

// Runs start (which gives the command) and serves the window's loop until
// the run it started has ended.
inline void CompileAllLogsToTheEnd(const std::function<void()> &start)
{
    start();
    TCompileAllJob *run = TCompileAllJob::Running();
    if (!run)
        return;
    QEventLoop loop;
    QObject::connect(run, &TCompileAllJob::Finished, &loop, &QEventLoop::quit);
    loop.exec();
    // The run deletes itself once its end is told: gone before the test's
    // program-wide objects are.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
