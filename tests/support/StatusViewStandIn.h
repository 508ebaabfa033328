#pragma once
// A stand-in for the program's status window: while it lives, runs report
// to it; it shows nothing and lets no input through. A test's own user
// derives from it and overrides only what that user does (press Cancel as
// the gauge moves, act as a page is shown done, let events through).

#include "shell/ZardozFrm.h"

#include <QString>

class TStatusViewStandIn : public TZardozView {
public:
    TStatusViewStandIn() { ZardozGlobal().SetView(this); }
    ~TStatusViewStandIn() override { ZardozGlobal().SetView(nullptr); }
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
};
