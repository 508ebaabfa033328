/*
 * Keeps the list of runs and announces their changes by signals. Begin creates and lists a run,
 * its own methods change it, and Finish either leaves it listed as a report or has Close remove
 * it. Runs reach the list through the AppContext service. Apart from the list, TStatusRunScope
 * sets two pointers that name the run being served and the run that receives reports.
 */
#include "shell/StatusRuns.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"

#include <algorithm>
#include <cmath>

namespace {

// Each thread has its own pair of pointers, so a scope opened on one thread does not show on
// another.
thread_local TStatusRun *t_current = nullptr;
thread_local TStatusRun *t_reporting = nullptr;

}  // namespace

TStatusRun::TStatusRun(QString title) : m_title(std::move(title))
{
}

void TStatusRun::Changed()
{
    if (AppContext::instance().has<TStatusRuns>())
        emit TStatusRuns::Instance().RunChanged(this);
}

void TStatusRun::SetTitle(const QString &title)
{
    m_title = title;
    Changed();
}

void TStatusRun::AddLine(const QString &line)
{
    m_lines.append(line);
    Changed();
}

void TStatusRun::SetProgress(double current, double total)
{
    // A total of zero gives no percentage, so the last progress and caption stay.
    if (total == 0)
        return;
    const double percent = current * 100.0 / total;
    // 1 of 3 gives 33; 5 of 4 gives 125, which is held to 100. A result that is not finite counts
    // as 0.
    m_progress = std::isfinite(percent) ? int(std::clamp<int64_t>(Round(percent), 0, 100)) : 0;
    m_caption = QStringLiteral("Processing ") + QString::number(m_progress) + u'%';
    Changed();
    if (AppContext::instance().has<TStatusRuns>())
        emit TStatusRuns::Instance().RunProgressed(this);
}

void TStatusRun::Cancel()
{
    if (m_finished || m_cancelled)
        return;
    m_cancelled = true;
    m_caption = QStringLiteral("Cancelling ...");
    Changed();
}

void TStatusRun::Finish(const QString &caption)
{
    if (m_finished)
        return;
    m_finished = true;
    m_caption = caption;
    if (m_lines.isEmpty())
        return Close();
    Changed();
}

void TStatusRun::Close()
{
    if (AppContext::instance().has<TStatusRuns>())
        TStatusRuns::Instance().Remove(this);
}

TStatusRuns &TStatusRuns::Instance()
{
    return AppContext::instance().service<TStatusRuns>();
}

std::shared_ptr<TStatusRun> TStatusRuns::Begin(const QString &title)
{
    TStatusRuns &runs = Instance();
    auto run = std::make_shared<TStatusRun>(title);
    runs.m_runs.push_back(run);
    emit runs.RunAdded(run.get());
    return run;
}

int TStatusRuns::Running() const
{
    return int(std::count_if(m_runs.begin(), m_runs.end(), [](const auto &run) { return !run->Finished(); }));
}

void TStatusRuns::Remove(TStatusRun *run)
{
    const auto it = std::find_if(m_runs.begin(), m_runs.end(), [run](const auto &held) { return held.get() == run; });
    if (it == m_runs.end())
        return;
    // Held until the windows have let it go.
    const std::shared_ptr<TStatusRun> removed = *it;
    // Erased before the signal, so a slot that reads Runs() no longer finds the run.
    m_runs.erase(it);
    emit RunRemoved(run);
}

TStatusRunScope::TStatusRunScope(TStatusRun &run, TRouting routing)
    : m_outerRun(t_current), m_outerReporting(t_reporting)
{
    t_current = &run;
    // CancelOnly clears the reporting run even inside an outer Reports scope; the destructor
    // brings the outer one back, so scopes have to end in reverse order.
    t_reporting = routing == Reports ? &run : nullptr;
}

TStatusRunScope::~TStatusRunScope()
{
    t_current = m_outerRun;
    t_reporting = m_outerReporting;
}

TStatusRun *TStatusRunScope::Current()
{
    return t_current;
}

TStatusRun *TStatusRunScope::Reporting()
{
    return t_reporting;
}
