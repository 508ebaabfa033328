#pragma once
// The runs going on beside the window, one row each: the run's title and
// caption, its own gauge and its own Cancel; a finished run that told
// something keeps its row, with its report a click away and Close in place
// of Cancel. The panel lives inside the main window and takes no keyboard
// focus: a run that starts, progresses or ends never takes the user's typing
// away from where it goes.

#include <QWidget>

#include <map>

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;
class TStatusRun;

class TStatusRunsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TStatusRunsPanel(QWidget *parent = nullptr);

    struct TRow {
        QWidget *Box = nullptr;
        QLabel *Text = nullptr;
        QProgressBar *Gauge = nullptr;
        QToolButton *Report = nullptr;  // shows what the run told
        QToolButton *Button = nullptr;  // Cancel, or Close once finished
    };
    // The row of a run listed, or null.
    const TRow *RowOf(const TStatusRun *run) const;
    int Rows() const { return int(m_rows.size()); }

private:
    void Add(TStatusRun *run);
    void Update(TStatusRun *run);
    void Remove(TStatusRun *run);
    void ShowReport(const TStatusRun &run);

    QVBoxLayout *m_layout;
    std::map<const TStatusRun *, TRow> m_rows;
};
