#pragma once
// A test home (TestHome) with scripted UI answers installed: for tests of code
// that asks the user something.

#include "support/ScriptedUiServices.h"
#include "support/TestHome.h"

#include <memory>

class ScriptedHome : public TestHome {
public:
    ScriptedUiServices &ui =
        static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
};
