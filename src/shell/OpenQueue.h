#pragma once
// Documents that reach the program from outside (files handed over by a
// second start or the desktop, files dropped on the main window, a finished
// download) open one after another, in the order they came.
//
// Opening a file lets pending events through (the status window stays
// responsive), so more files can arrive while one is still loading. They must
// not open inside that load: opening one closes the empty editor, which may be
// the very page being filled. So every arrival goes through this queue, and
// every open of the program holds a TOpening while it runs; what arrives
// meanwhile waits and opens when the last open has ended.
//
// Opening many documents at once costs a page each; above
// kMostDocumentsAtOnce waiting documents the user is asked first (unattended:
// nothing of them opens).
//
// Main thread only.

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

// The most documents opened at once without asking.
inline constexpr int kMostDocumentsAtOnce = 30;

class TOpenQueue {
public:
    // Opens one document; reports its own failures and does not throw.
    using TOpener = std::function<void(const QString &path)>;

    // Marks an open as running for its lifetime; opens may nest. When the
    // last one ends, what waits opens.
    class TOpening {
    public:
        explicit TOpening(TOpenQueue &queue);
        ~TOpening();
        TOpening(const TOpening &) = delete;
        TOpening &operator=(const TOpening &) = delete;

    private:
        TOpenQueue &m_queue;
    };

    // Appends the paths, in order, behind what already waits, each to be
    // opened by opener. They open at once unless an open is running.
    void Submit(const QStringList &paths, const TOpener &opener);

    bool Opening() const { return m_openings > 0; }
    // The documents waiting to open.
    qsizetype Waiting() const { return qsizetype(m_waiting.size()); }
    // Gives up what waits (the program is closing); gives the paths.
    QStringList TakeWaiting();

private:
    struct TEntry {
        QString Path;
        TOpener Open;
        bool Confirmed = false;
        bool Asked = false;  // in the question showing now
    };

    void Drain();
    // Asks before opening more than kMostDocumentsAtOnce documents that the
    // user has not yet agreed to; a refusal drops them. Documents arriving
    // while the question shows are not covered by its answer. False when the
    // user refused (what waits now has to be counted again).
    bool ConfirmMany();

    std::deque<TEntry> m_waiting;
    int m_openings = 0;
    bool m_draining = false;
};
