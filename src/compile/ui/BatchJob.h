#pragma once
// The entries of the "Batch Compile" dialog compiled beside the window. Each
// entry is taken apart at the threads: on the window's thread everything
// that may ask the user or touches what the program shares (the files
// checked, the data and the design read, the entry's choices written into
// the settings and taken from them); as a job beside the window the compile
// and the outputs, from what was taken; back on the window's thread, as the
// job's end reaches its event loop, the print, the recent logs and the
// viewer page. Then the next entry. The window's loop goes on serving the
// user throughout: the dialog may be closed, or its list edited or loaded
// over, and the run goes on with the entries it was given.
//
// The batch is a run of its own (shell/StatusRuns.h): progress of each
// page is its progress, and its Cancel stops it after the page (the entry's
// PDF and HTML page are then not written), after the entry, or before the
// entry whose data is being read when it was clicked; the run says how far
// it came. What the entries warned of (design items left out, a design
// that finds no data, what a page cannot place) is the run's report at the
// end.

#include "compile/Btc8Batch.h"
#include "compile/CompileBuffers.h"
#include "shell/JobChain.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TStatusRun;

class TBatchJob : public QObject {
    Q_OBJECT
public:
    // Starts compiling the entries, one after the other, and returns. The
    // run deletes itself once it has told Finished. Before the first entry
    // every file of every entry is checked against every other (and against
    // batchFile, the list's file, when it has one): a batch one of whose
    // outputs meets another file of it runs no entry and says why.
    static TBatchJob *Start(std::vector<TBtc8Rec> entries, const QString &batchFile = QString());

    int Entries() const { return int(m_entries.size()); }
    // The entries whose every output was written.
    int EntriesDone() const { return m_done; }
    bool Cancelled() const { return m_cancelled; }

signals:
    void Finished();

private:
    TBatchJob(std::vector<TBtc8Rec> entries, const QString &batchFile);
    // True (after saying why) when an output of the batch meets another of its files.
    bool Refused() const;
    // Takes the next entry that can run; nothing when none is left.
    std::optional<TJobChain::TStep> NextEntry();
    void EntryEnded(int index, bool done, const QString &failure);
    // Keeps what the entry being run warned of.
    void KeepWarnings(int index);
    void Finish(bool cancelled);
    // What the run says of its Cancel: how far it came.
    QString CancelledWords() const;

    std::shared_ptr<TStatusRun> m_status;
    std::vector<TBtc8Rec> m_entries;
    QString m_batchFile;
    // The entries' logs are compiled one after the other, each into the memory of the one before.
    TCompileBuffers m_buffers;
    int m_next = 0;
    int m_current = 0;
    int m_done = 0;
    bool m_cancelled = false;
    // What the entries warned of, each line with its entry: the status window
    // shows them at the end of the run as its report.
    QStringList m_warnings;

    // The entry being run: made on the window's thread, handed to the job's
    // thread while it runs and read back here once it has ended.
    std::unique_ptr<TBtc8EntryRun> m_taken;
    TBtc8Rec::TRun m_run;
    bool m_written = false;
    bool m_started = false;  // the current entry's job was started
    int m_pagesDone = 0;
    int m_pagesTotal = 0;
};
