#pragma once
// Scripted answers (ScriptedUiServices) whose next message first runs an
// action, as events delivered inside a dialog's own loop run (a hand-off, a
// timer) while the question shows.

#include "support/ScriptedUiServices.h"

#include <functional>
#include <utility>

class ScriptedWhileShown : public ScriptedUiServices {
public:
    // Runs action when the next message is asked, before it is answered.
    void whileShown(std::function<void()> action) { m_action = std::move(action); }

    MessageAnswer ask(const MessageRequest &request) override
    {
        if (const std::function<void()> action = std::exchange(m_action, nullptr))
            action();
        return ScriptedUiServices::ask(request);
    }

private:
    std::function<void()> m_action;
};
