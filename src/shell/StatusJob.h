#pragma once
// Long work started from a window (an export of many pages) runs beside the
// window rather than inside it: on a thread of its own, while the window's
// event loop goes on serving the user. Its progress and its end are told on
// the window's thread as events of its loop; nothing waits for the work
// inside a call that lets user input through. The window may close, change
// or reload its document meanwhile: the work holds everything it reads (a
// snapshot, copies of the choices), and the end is given only what the job
// holds, so a closed window simply is not told.
//
// A job belongs to a run (shell/StatusRuns.h): what its work reports through
// the status routines becomes that run's lines and progress, in order, and
// the run's own Cancel stops it after the page it was clicked at. Each
// progress waits for the window's thread to show it between two of its
// events, which answers whether the work goes on.

#include <QString>

#include <functional>
#include <memory>

class TStatusRun;

// How a job ended.
struct TStatusJobEnd {
    bool Done = false;       // the work returned
    bool Cancelled = false;  // its progress answered false
    QString Failure;         // what it raised, when it did
    int PagesDone = 0;       // its last progress
    int PagesTotal = 0;
};

class TStatusJob {
public:
    // Called on the job's thread with the pages done so far and the total;
    // false tells the work to stop.
    using Progress = std::function<bool(int done, int total)>;
    using Work = std::function<void(const Progress &progress)>;
    using End = std::function<void(const TStatusJobEnd &end)>;

    // A run of its own, listed as statusLine: starts work on a thread of its
    // own and returns. When the work has returned or raised, end is called on
    // this thread and the run finishes (its report stays listed when the
    // work told something). The calling thread runs an event loop. The
    // work's thread is marked as a worker: the services it looks up are to
    // be made before the job starts.
    static void Start(const QString &statusLine, Work work, End end);
    // One job of a longer run: as above, but the run goes on after end,
    // which its owner finishes.
    static void Start(std::shared_ptr<TStatusRun> run, Work work, End end);

    // How many jobs have started and not yet ended.
    static int Running();
    // Serves the calling thread's events until no job runs: for the
    // program's end, tools and tests.
    static void WaitForAll();
};
