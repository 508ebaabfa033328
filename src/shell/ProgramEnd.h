#pragma once
// How the program ends before its time: a halt chosen by the user on an error
// notice, or a catastrophic error. Either way the process ends with a non-zero
// exit status, so scripts and batch callers see the failure.
//
// Tests replace the handlers so that nothing really ends.

#include <functional>

inline constexpr int HaltExitCode = 1;
inline constexpr int CatastrophicExitCode = 1;

// Ends the program now; the program-end steps (settings saved, logs closed)
// still run. Default: std::exit.
void HaltProgram(int exitCode);
// Ends the main loop after the current message (also when the loop only
// starts later). Headless code that runs without a loop checks
// RequestedExitCode(). Default: a queued QCoreApplication::exit.
void QuitApplication(int exitCode);
// The exit status asked for by QuitApplication or HaltProgram; -1 when none.
int RequestedExitCode();

void SetHaltHandler(std::function<void(int exitCode)> handler);
void SetQuitHandler(std::function<void(int exitCode)> handler);
