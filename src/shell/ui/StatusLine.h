#pragma once
// The main window's status-bar line for long work: the latest status text, a
// progress bar and Cancel. It is the status window's view and passes every
// call on to the status window itself, so the full log stays a click away.

#include "shell/ZardozFrm.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;
class TZardozWindow;

class TStatusLine : public QWidget, public TZardozView {
    Q_OBJECT
public:
    // Becomes the view of the core; the status window (owned by this line)
    // shows the whole log.
    explicit TStatusLine(TZardoz &core, QWidget *parent = nullptr);
    ~TStatusLine() override;

    void ShowStatus() override;
    void AddLine(const QString &line) override;
    void SetProgress(int percent) override;
    void SetCaption(const QString &caption) override;
    void Clear() override;
    void HideStatus() override;
    void SetBusyCursor(bool busy) override;
    void ProcessEvents() override;
    void SetFinished(bool finished) override;

    // "Log...": a run going on is followed in the status window, with its
    // Cancel; else the window shows what this run of the program logged, to
    // be read and closed.
    void ShowLog();

    TZardozWindow *StatusWindow() const;
    QLabel *Text() const { return m_text; }
    QProgressBar *Gauge() const { return m_gauge; }
    QToolButton *CancelButton() const { return m_cancel; }
    QToolButton *LogButton() const { return m_log; }

private:
    TZardoz &m_core;
    QPointer<TZardozWindow> m_window;  // a window of its own, owned by the line's parent
    QLabel *m_text;
    QProgressBar *m_gauge;
    QToolButton *m_cancel;
    QToolButton *m_log = nullptr;
};
