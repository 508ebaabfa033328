#pragma once
// The status window on screen: the status lines, a progress gauge and a Cancel
// button that sets the shared cancel flag; once the run has finished, the
// button closes the window. It only mirrors the core (TZardoz); closing it
// merely hides it. It opens over its owner, and the whole of it stays on the
// screen.

#include "shell/ZardozFrm.h"

#include <QWidget>

#include <vector>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TZardozWindow : public QWidget, public TZardozView {
    Q_OBJECT
public:
    // Attaches itself to the core as its view and detaches when destroyed.
    explicit TZardozWindow(TZardoz &core, QWidget *parent = nullptr);
    ~TZardozWindow() override;

    void ShowStatus() override;
    void AddLine(const QString &line) override;
    void SetProgress(int percent) override;
    void SetCaption(const QString &caption) override;
    void Clear() override;
    void HideStatus() override;
    void SetBusyCursor(bool busy) override;
    void ProcessEvents() override;
    void SetFinished(bool finished) override;
    // As ProcessEvents, the user's input reaching only this window and the
    // Cancels given.
    void ProcessEventsLetting(std::vector<QWidget *> cancels);

    // Shows lines that are no run's (the program's log) under the caption,
    // with Close; Close and Escape hide the window again, and the run that
    // shows a line or its progress next takes the window back.
    void ShowReport(const QString &caption, const QStringList &lines);
    bool ShowsReport() const { return m_report; }

    QPlainTextEdit *Memo() const { return m_memo; }
    QProgressBar *Gauge() const { return m_gauge; }
    QPushButton *CancelButton() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void PlaceOverOwner();
    // Back to what the core shows, after a report.
    void EndReport();

    TZardoz &m_core;
    QPlainTextEdit *m_memo;
    QProgressBar *m_gauge;
    QPushButton *m_cancel;
    bool m_busy = false;
    bool m_placed = false;
    bool m_report = false;
};
