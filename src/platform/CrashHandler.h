#pragma once
// The crash reporter: when the program dies of a fatal signal (a bad memory
// access, an illegal instruction, a division fault, an abort) it writes a
// report with the signal and a backtrace into the log folder, then dies of the
// same signal as it would have anyway.
//
// Everything the handler needs is prepared when it is installed, so the
// handler itself only uses calls that are safe inside a signal handler.

#include <QString>

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT.
// Reports go to folder as "Quendal8_crash_<seconds since 1970>_<process id>.txt";
// the folder is created now. programLine heads every report. Installing again
// replaces the folder and the heading.
void InstallCrashHandler(const QString &folder, const QString &programLine);

// The report file prefix, for finding the reports.
inline constexpr char CrashReportPrefix[] = "Quendal8_crash_";

// A write beyond the file-size limit (ulimit -f) fails with EFBIG from now
// on, which every writer reports like a full disk, instead of ending the
// process with SIGXFSZ and no message. Called first at every start.
void CatchFileSizeSignal();
