#pragma once
// The main window's side of the update check: the checker takes its site and
// proxy from the settings, runs silently at start-up only when the user wants
// it and a site is set, and a downloaded installer handed back is shown, not run.

#include <QString>

class TDNA;
class TUrlGrabber;

// The query text sent with both requests.
QString UpdateQueryText();

// The update site ([SYS] UPDATE_SITE) and the proxy ([SYS] USE_PROXY and its
// keys; the password from the keyring, only for manual settings).
void ApplyUpdateSettings(TUrlGrabber &grabber, TDNA &dna);

// True when the start-up check should run: [SYS] CHECK_VERSION is on and an
// update site is set.
bool StartupCheckWanted(TDNA &dna);

// Moves a clear-text proxy password of an older settings file into the
// keyring (or memory); runs at every start, check or not.
void MoveClearTextProxyPassword(TDNA &dna);

// The check, as the menu command (loud) or at start-up (silent, and only
// when StartupCheckWanted). The remembered installer is read first. Either
// way a clear-text proxy password is first moved out of the settings file.
void RunUpdateCheck(TUrlGrabber &grabber, TDNA &dna, bool silent);

// A file the checker handed back: when it is the current installer, the user
// is told where it is and the install values are saved; true then. Other
// files are the caller's (help archives are extracted, the rest opened).
bool HandleInstallerHandOff(TUrlGrabber &grabber, TDNA &dna, const QString &path);
