#pragma once
// The parts of the program that a lower folder reaches through an interface
// an upper one installs (the data editor's wizards and compiles, the project
// database) are installed when the main window starts. A page built alone, a
// tool or a test that forgot an installation would otherwise do nothing
// without a word: such a use is reported here instead. A debug build stops
// at it; a release build writes it on the error output, naming what the page
// lacks; the test runner turns it into a failure of the running test.

#include <QString>

#include <functional>

// Reports that lacking (what the page cannot do, in the user's words) is not
// installed.
void ReportMissingInstallation(const QString &lacking);

// Hands every report to handler instead (an empty one restores the default);
// answers the handler that was in place.
using TMissingInstallationHandler = std::function<void(const QString &lacking)>;
TMissingInstallationHandler SetMissingInstallationHandler(TMissingInstallationHandler handler);
