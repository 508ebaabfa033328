#pragma once
// Long work started from a window (an export of many pages) runs beside the
// window rather than inside it: on a thread of its own, while the window's
// event loop goes on serving the user. Its progress reaches the status
// window's gauge, and its end is told, on the window's thread as events of
// its loop; nothing waits for the work inside a call that lets user input
// through. The window may close, change or reload its document meanwhile:
// the work holds everything it reads (a snapshot, copies of the choices),
// and the end is given only what the job holds, so a closed window simply
// is not told.
//
// The work reports through the status window's routines as any code does:
// on its thread they are kept and shown on the window's thread in order,
// with the progress. Each progress waits for the window's thread to show it
// between two of its events, which answers whether the work goes on: the
// status window's Cancel stops it after the page it was clicked at.

#include <QString>

#include <functional>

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

    // Shows statusLine in the status window, clears the cancel flag, starts
    // work on a thread of its own and returns. When the work has returned or
    // raised, the status window closes (once no other job runs) and end is
    // called on this thread. The calling thread runs an event loop. The
    // work's thread is marked as a worker: the services it looks up are to
    // be made before the job starts.
    static void Start(const QString &statusLine, Work work, End end);

    // How many jobs have started and not yet ended.
    static int Running();
    // Serves the calling thread's events until no job runs: for the
    // program's end, tools and tests.
    static void WaitForAll();
};
