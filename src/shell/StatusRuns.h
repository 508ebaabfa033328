#pragma once
// The runs going on beside the window (an export, a print, a batch, Compile
// All Logs), each with its own status: its title, its progress, the lines
// its work told (its warnings) and its own Cancel. Two exports at once are
// two runs: the Cancel of one stops that one only, and holds until it has
// stopped, whatever other work clears meanwhile. A run that ends having
// told something stays listed, finished, as the report of what it told,
// until the user closes it; one that told nothing leaves the list.
//
// The list is a model without widgets: windows show it through its signals.
// Window's thread only.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TStatusRuns;

class TStatusRun {
public:
    explicit TStatusRun(QString title);

    const QString &Title() const { return m_title; }
    // What the run's work told, in order: the report it leaves at its end.
    const QStringList &Lines() const { return m_lines; }
    int Progress() const { return m_progress; }  // percent
    // "Processing n%" while it runs; what its end said once finished.
    const QString &Caption() const { return m_caption; }
    bool Cancelled() const { return m_cancelled; }
    bool Finished() const { return m_finished; }

    void SetTitle(const QString &title);
    void AddLine(const QString &line);
    // True when the line is one of those the run told.
    bool Told(const QString &line) const { return m_lines.contains(line); }
    void SetProgress(double current, double total);
    // The run's own Cancel: the run stops at its next step and the flag
    // stays set until the run has ended.
    void Cancel();
    // The run has ended: it stays listed under caption when it told
    // something, and leaves the list otherwise.
    void Finish(const QString &caption);
    // The user closed the finished run's report.
    void Close();

    // The flag itself, for the status routines of the run's steps.
    bool &CancelFlag() { return m_cancelled; }

private:
    void Changed();

    QString m_title;
    QStringList m_lines;
    int m_progress = 0;
    QString m_caption = QStringLiteral("Please stand by ...");
    bool m_cancelled = false;
    bool m_finished = false;
};

class TStatusRuns : public QObject {
    Q_OBJECT
public:
    // The program's list of runs.
    static TStatusRuns &Instance();

    // A new run, listed at the end. It does not take the keyboard focus:
    // windows show it where the user's typing is not disturbed.
    static std::shared_ptr<TStatusRun> Begin(const QString &title);

    const std::vector<std::shared_ptr<TStatusRun>> &Runs() const { return m_runs; }
    // The runs not yet finished.
    int Running() const;

signals:
    void RunAdded(TStatusRun *run);
    void RunChanged(TStatusRun *run);
    // Its progress moved (after RunChanged).
    void RunProgressed(TStatusRun *run);
    void RunRemoved(TStatusRun *run);

private:
    friend class TStatusRun;
    void Remove(TStatusRun *run);

    std::vector<std::shared_ptr<TStatusRun>> m_runs;
};

// While one lives on the window's thread, the status routines serve the
// run's steps there: ZardozCancelled() is the run's Cancel (the status
// window's Cancel clicked during the step cancels the run, and closing the
// status window does not clear it), and with Reports the work's status
// lines and progress are the run's own.
class TStatusRunScope {
public:
    enum TRouting { CancelOnly, Reports };
    TStatusRunScope(TStatusRun &run, TRouting routing);
    ~TStatusRunScope();
    TStatusRunScope(const TStatusRunScope &) = delete;
    TStatusRunScope &operator=(const TStatusRunScope &) = delete;

    // The run whose step the calling thread is in, or null.
    static TStatusRun *Current();
    // The run to which status lines and progress go, or null.
    static TStatusRun *Reporting();

private:
    TStatusRun *m_outerRun;
    TStatusRun *m_outerReporting;
};
