#pragma once
// A run of several pieces of work one after the other (the entries of a
// batch, the files of Compile All Logs or of Compile Selected), all in one
// shape: on the window's thread, within the run's step, the owner takes the
// next piece (reads its data, asks the user what only the user can answer);
// the piece's work runs as a job of the run (shell/StatusJob.h); its end is
// told back on the window's thread, within the run's step; then the next
// piece is taken. The run's own Cancel, clicked at any of these steps (the
// next piece's data read included), holds: no further piece is taken or
// started, and the owner's end is told, once, that the run was cancelled.

#include "shell/StatusJob.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TStatusRun;

class TJobChain {
public:
    struct TStep {
        QString Status;              // the run's title while the piece runs
        TStatusJob::Work Work;       // on the job's thread
        TStatusJob::End PieceEnded;  // on the window's thread
    };
    // The next piece, or nothing when no piece is left.
    using Next = std::function<std::optional<TStep>()>;
    using End = std::function<void(bool cancelled)>;

    // Takes the first piece from the window's loop (so the caller may
    // connect to what it made first) and returns.
    static void Start(std::shared_ptr<TStatusRun> run, Next next, End end);
};
