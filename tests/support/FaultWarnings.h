#pragma once
// Qt warnings that always mean a fault of ours, whatever the test: a key two
// actions claim (neither runs), a signal/slot connection that was not made,
// a layout set on a widget that already has one. The test runner installs one
// message handler that turns each into a failure of the running test.

#include <QString>

// True for a warning text of those kinds.
bool IsFaultWarning(const QString &message);

// Installs the handler; Qt's messages are still printed as before.
void InstallFaultWarningHandler();
