#pragma once
// Work done on another thread (a page drawn beside others) reports through
// the status window's routines (ZardozStatus, ZardozLog, ZardozError...)
// like any other code. While a capture lives on a thread, what that thread
// reports is kept instead of shown, and questions get the answer of a batch
// run (mrNone); the owner of the work gives the kept notices out with
// ReplayZardozNotices on the main thread, in the order of the work, so they
// read as if the work had been done there.

#include <functional>
#include <vector>

class TZardozCapture {
public:
    using Notices = std::vector<std::function<void()>>;

    TZardozCapture();
    ~TZardozCapture();
    TZardozCapture(const TZardozCapture &) = delete;
    TZardozCapture &operator=(const TZardozCapture &) = delete;

    // The notices kept so far, in order; the capture keeps on.
    Notices Take() { return std::move(m_kept); }
    // The capture of the calling thread, or nullptr.
    static TZardozCapture *Active();
    void Keep(std::function<void()> notice) { m_kept.push_back(std::move(notice)); }

private:
    TZardozCapture *m_outer;
    Notices m_kept;
};

void ReplayZardozNotices(const TZardozCapture::Notices &notices);

// While one lives, the status routines called on its thread neither let
// pending events through nor show the wait cursor: they are called from the
// window's own event loop (what a job beside the window reports reaching
// it), which goes on serving the user as soon as they return.
class TZardozOnTheLoop {
public:
    TZardozOnTheLoop();
    ~TZardozOnTheLoop();
    TZardozOnTheLoop(const TZardozOnTheLoop &) = delete;
    TZardozOnTheLoop &operator=(const TZardozOnTheLoop &) = delete;
};
