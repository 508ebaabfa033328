/*
 * Keeps one row of widgets per status run in step with the shared run list. The list's signals
 * drive it: an added run gets a row, a change refreshes that row, and a removal deletes it. Clicks
 * go the other way, to the run itself, and the row goes only when the list reports the removal.
 * Rows are keyed by the run's address, and the panel hides when none are left.
 */
#include "shell/ui/StatusRunsPanel.h"

#include "shell/StatusRuns.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

TStatusRunsPanel::TStatusRunsPanel(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    TStatusRuns &runs = TStatusRuns::Instance();
    connect(&runs, &TStatusRuns::RunAdded, this, &TStatusRunsPanel::Add);
    connect(&runs, &TStatusRuns::RunChanged, this, &TStatusRunsPanel::Update);
    connect(&runs, &TStatusRuns::RunRemoved, this, &TStatusRunsPanel::Remove);
    // Runs already listed send no RunAdded to a panel created later, so their rows are made here.
    for (const std::shared_ptr<TStatusRun> &run : runs.Runs())
        Add(run.get());
    setVisible(!m_rows.empty());
}

const TStatusRunsPanel::TRow *TStatusRunsPanel::RowOf(const TStatusRun *run) const
{
    const auto it = m_rows.find(run);
    return it == m_rows.end() ? nullptr : &it->second;
}

void TStatusRunsPanel::Add(TStatusRun *run)
{
    TRow row;
    row.Box = new QWidget(this);
    row.Text = new QLabel(row.Box);
    row.Gauge = new QProgressBar(row.Box);
    row.Gauge->setRange(0, 100);
    row.Gauge->setMaximumWidth(160);
    row.Gauge->setTextVisible(false);
    row.Report = new QToolButton(row.Box);
    row.Report->setText(QStringLiteral("Messages..."));
    row.Report->setToolTip(QStringLiteral("Show what this run told."));
    row.Button = new QToolButton(row.Box);
    for (QWidget *widget : {static_cast<QWidget *>(row.Report), static_cast<QWidget *>(row.Button)})
        widget->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(row.Box);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(row.Text, 1);
    layout->addWidget(row.Gauge);
    layout->addWidget(row.Report);
    layout->addWidget(row.Button);
    // The row holds the run only by its address: the list says when it goes.
    connect(row.Button, &QToolButton::clicked, this, [run] {
        // Asked at the click, because the same button serves as Cancel and later as Close.
        if (run->Finished())
            run->Close();
        else
            run->Cancel();
    });
    connect(row.Report, &QToolButton::clicked, this, [this, run] { ShowReport(*run); });
    m_layout->addWidget(row.Box);
    m_rows[run] = row;
    // Must follow the insertion: Update finds the row through the map and returns at once if it is
    // missing.
    Update(run);
    show();
}

void TStatusRunsPanel::Update(TStatusRun *run)
{
    const TRow *row = RowOf(run);
    if (!row)
        return;
    const bool finished = run->Finished();
    row->Text->setText(run->Title() + QStringLiteral(" - ") + run->Caption());
    row->Gauge->setValue(run->Progress());
    row->Gauge->setVisible(!finished);
    row->Report->setVisible(!run->Lines().isEmpty());
    row->Button->setText(finished ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    row->Button->setToolTip(finished ? QStringLiteral("Remove this run's report.")
                                     : QStringLiteral("Cancel this run."));
    // A run cancelled but not yet finished leaves the button greyed, so Cancel is not pressed
    // twice; finishing enables it again as Close.
    row->Button->setEnabled(finished || !run->Cancelled());
}

void TStatusRunsPanel::Remove(TStatusRun *run)
{
    const auto it = m_rows.find(run);
    if (it == m_rows.end())
        return;
    // Takes the label, gauge and buttons with it, as they are children of the box, and ends their
    // click connections, which hold the run's address.
    delete it->second.Box;
    m_rows.erase(it);
    setVisible(!m_rows.empty());
}

void TStatusRunsPanel::ShowReport(const TStatusRun &run)
{
    // Asked for by a click: this window may take the focus.
    auto *report = new QPlainTextEdit(this);
    report->setWindowFlag(Qt::Window);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->setWindowTitle(run.Title() + QStringLiteral(" - ") + run.Caption());
    report->setReadOnly(true);
    // A copy of the lines so far; later ones do not appear in an open report.
    report->setPlainText(run.Lines().join(u'\n'));
    report->resize(640, 320);
    report->show();
}
