#pragma once
// How the program ends before its time: a halt chosen by the user on an error
// notice, or a catastrophic error. Either way the process ends with a non-zero
// exit status, so scripts and batch callers see the failure.
//
// Tests replace the handlers so that nothing really ends.

#include <functional>

inline constexpr int HaltExitCode = 1;
inline constexpr int CatastrophicExitCode = 1;

// Ends the program now, after the close queries; the program-end steps
// (settings saved, logs closed) still run. Default: std::exit.
void HaltProgram(int exitCode);
// Ends the main loop after the current message (also when the loop only
// starts later); a non-zero status (a catastrophic error) runs the close
// queries first. Headless code that runs without a loop checks
// RequestedExitCode(). Default: a queued QCoreApplication::exit.
void QuitApplication(int exitCode);

// The close queries of the open document pages: each page with changes
// offers to save them. The main window registers them; an early end runs them
// once, so no work is lost without being offered. The answers cannot stop
// the end.
void SetCloseQueries(std::function<void()> queries);
// Runs the registered queries; a second call (an error while they run) does nothing.
void RunCloseQueries();
// The exit status asked for by QuitApplication or HaltProgram; -1 when none.
int RequestedExitCode();

void SetHaltHandler(std::function<void(int exitCode)> handler);
void SetQuitHandler(std::function<void(int exitCode)> handler);
