#pragma once
// A stand-in for the program's status window: while it lives, runs report
// to it; it shows nothing and lets no input through. A test's own user
// derives from it and overrides only what that user does (press Cancel as
// the gauge moves, act as a page is shown done, let events through). The
// progress of every run beside the window reaches its SetProgress too.

#include "shell/StatusJob.h"
#include "shell/StatusRuns.h"
#include "shell/ZardozFrm.h"

#include <QObject>

#include <QString>

#include <functional>
#include <utility>

class TStatusViewStandIn : public TZardozView {
public:
    TStatusViewStandIn()
    {
        ZardozGlobal().SetView(this);
        m_runs = QObject::connect(&TStatusRuns::Instance(), &TStatusRuns::RunProgressed,
                                  [this](TStatusRun *run) { SetProgress(run->Progress()); });
    }
    ~TStatusViewStandIn() override
    {
        QObject::disconnect(m_runs);
        ZardozGlobal().SetView(nullptr);
    }
    TStatusViewStandIn(const TStatusViewStandIn &) = delete;
    TStatusViewStandIn &operator=(const TStatusViewStandIn &) = delete;

    void ShowStatus() override {}
    void AddLine(const QString &) override {}
    void SetProgress(int) override {}
    void SetCaption(const QString &) override {}
    void Clear() override {}
    void HideStatus() override {}
    void SetBusyCursor(bool) override {}
    void ProcessEvents() override {}

private:
    QMetaObject::Connection m_runs;
};

// The user clicks the Cancel of every run going on.
inline void CancelEveryRun()
{
    for (const std::shared_ptr<TStatusRun> &run : TStatusRuns::Instance().Runs())
        run->Cancel();
}

// The status window of a run of many files: the user's action is given as
// the first file's compile is shown done, while its job still runs.
class ActionAtTheFirstFile : public TStatusViewStandIn {
public:
    explicit ActionAtTheFirstFile(std::function<void()> action) : m_action(std::move(action)) {}
    void SetProgress(int percent) override
    {
        if (m_action && percent > 0) {
            Given = TStatusJob::Running() > 0;
            std::exchange(m_action, nullptr)();
        }
    }

    bool Given = false;

private:
    std::function<void()> m_action;
};
