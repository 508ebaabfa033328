#pragma once
// While one lives, the user's input (clicks, keys, the wheel, shortcuts, a
// window's close) reaches only the widgets it lets through (a running
// command's status window and its Cancel): a command that lets pending
// events through to show its progress is window-modal to everything else,
// so nothing the command works on is closed, edited or started again under
// it. What the program itself sends, timers and the reports of work beside
// the window go on as before.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class TOnlyCancelReaches : public QObject {
public:
    explicit TOnlyCancelReaches(std::vector<QWidget *> open);
    ~TOnlyCancelReaches() override;
    TOnlyCancelReaches(const TOnlyCancelReaches &) = delete;
    TOnlyCancelReaches &operator=(const TOnlyCancelReaches &) = delete;

    // How many inputs were kept from the rest of the program.
    int Refused() const { return m_refused; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool LetThrough(QObject *receiver) const;

    std::vector<QPointer<QWidget>> m_open;
    int m_refused = 0;
};
