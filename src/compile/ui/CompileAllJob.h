#pragma once
// "Compile All Logs" beside the window. What each open data editor holds is
// taken on the window's thread as the command starts (a copy of its data,
// the run's own copy of the design, the filter and settings as the dialog
// answered them), so an editor closed or edited meanwhile does not change
// the run. The documents are then compiled one after the other, each as a
// job beside the window; back on the window's thread, as the job's end
// reaches its event loop, the log goes to a new viewer page. The window's
// loop goes on serving the user throughout, and the run touches no editor.
//
// The run is a run of its own (shell/StatusRuns.h): its Cancel stops it
// after the document it was clicked at, and the run says how far it came.
// The compiles' warnings are its report at the end. The documents that gave
// no log are listed in the project folder's error file.

#include "compile/LogCompileSettings.h"
#include "shell/JobChain.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TStatusRun;

class TLogDesignChoice;
class TQDBaseList;
class TQDDataModule;
class TTimeDateFilter;
class TldBaseList;

class TCompileAllJob : public QObject {
    Q_OBJECT
public:
    // One document as it was taken: its source's panel text and its data.
    struct TTaken {
        QString Source;
        std::unique_ptr<TQDDataModule> Data;
    };
    // The compile of one document, on the job's thread, from the run's own
    // copies; null when it made no log, raises when it failed.
    using TCompile =
        std::function<std::unique_ptr<TQDBaseList>(TQDDataModule &data, const QString &source,
                                                   const TldBaseList &design, const TLogCompileSettings &settings,
                                                   const TTimeDateFilter &filter)>;
    // The log settings asked again on the window's thread (a design finds no
    // data in a document); false when the user cancelled.
    using TAskAgain = std::function<bool(TLogDesignChoice &design, TTimeDateFilter &filter)>;

    struct TChoices {
        std::unique_ptr<TldBaseList> Design;
        std::unique_ptr<TLogDesignChoice> Chosen;  // over Design
        // Writes its values back into the settings, on the window's thread.
        std::unique_ptr<TTimeDateFilter> Filter;
        TAskAgain AskAgain;
    };

    // Starts the run and returns; the first document is compiled from the
    // window's loop, so the caller connects to the run first. failed lists
    // the documents that could not even be taken. The run deletes itself
    // once it has told Finished.
    static TCompileAllJob *Start(std::vector<TTaken> taken, QStringList failed, TChoices choices, TCompile compile);
    // The run going on, or null: one at a time.
    static TCompileAllJob *Running();

    ~TCompileAllJob() override;

    int Documents() const { return int(m_taken.size()); }
    int LogsShown() const { return m_shown; }
    bool Cancelled() const { return m_cancelled; }

signals:
    void Finished();

private:
    TCompileAllJob(std::vector<TTaken> taken, QStringList failed, TChoices choices, TCompile compile);
    std::optional<TJobChain::TStep> NextDocument();
    void DocumentEnded(bool done, const QString &failure);
    void Finish(bool cancelled);

    std::shared_ptr<TStatusRun> m_status;
    std::vector<TTaken> m_taken;
    QStringList m_failed;
    TChoices m_choices;
    TCompile m_compile;
    size_t m_next = 0;
    int m_shown = 0;
    bool m_cancelled = false;

    // The document being compiled: set here, read by the job's thread while
    // it runs and here once it has ended.
    size_t m_current = 0;
    TLogCompileSettings m_settings;
    std::unique_ptr<TQDBaseList> m_log;
};
