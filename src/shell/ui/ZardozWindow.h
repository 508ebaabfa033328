#pragma once
// The status window on screen: the status lines, a progress gauge and a Cancel
// button that sets the shared cancel flag. It only mirrors the core
// (TZardoz); closing it merely hides it.

#include "shell/ZardozFrm.h"

#include <QWidget>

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

    QPlainTextEdit *Memo() const { return m_memo; }
    QProgressBar *Gauge() const { return m_gauge; }
    QPushButton *CancelButton() const { return m_cancel; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TZardoz &m_core;
    QPlainTextEdit *m_memo;
    QProgressBar *m_gauge;
    QPushButton *m_cancel;
    bool m_busy = false;
};
