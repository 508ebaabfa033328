#pragma once
// Where a compiled log goes after compiling. A log viewer page is one
// receiver; a headless caller (a batch run, a test) can be another, so the
// compiler never needs a window to hand its log over.
//
// The main window makes new viewer pages for the compiler through a page
// maker it installs in the application context (TLogViewPages); without one,
// as in a headless run, the compiler keeps its log and a caller saves it or
// hands it to a receiver of its own.

#include "shell/PageRegistry.h"

#include <QString>

#include <functional>
#include <memory>

class TQDBaseList;

class TLogReceiver {
public:
    virtual ~TLogReceiver() = default;
    // Takes the log and hands back in List the log it replaced (empty when
    // it had none, or when a page run still draws it: the run lets it go),
    // which nothing else holds then, so the caller may reuse its memory or
    // let it go. A receiver that cannot replace its log now tells the user
    // and leaves the given log in List. An empty List is ignored.
    virtual void LoadFromList(std::unique_ptr<TQDBaseList> &List) = 0;
};

// A log viewer page; the compiler hands its logs to it as a receiver.
class TLogViewerPage : public TDocumentPage, public TLogReceiver {
public:
    TPage PageKind() const override { return pLogview; }
    // Loads a compiled-log file; false with a notice when it cannot be read.
    virtual bool LoadFromFile(const QString &fileName) = 0;
};

// The application context's maker of new log viewer pages.
struct TLogViewPages {
    // A new viewer page, docked or floating (Undocked); null when none can be made.
    std::function<TLogReceiver *(bool Undocked)> CreatePage;
};

// A receiver that simply keeps the log, for headless callers.
class TLogHolder : public TLogReceiver {
public:
    void LoadFromList(std::unique_ptr<TQDBaseList> &List) override;
    std::unique_ptr<TQDBaseList> Log;
};
