#pragma once
// What a start of the program is for, and the settings part of the start-up:
// the settings object, the status window with its log, then the diagnostic
// report or the folder check. The single-instance check comes before all of
// this, so a second start never writes the log, the settings or the folders
// of the running instance.

#include <QStringList>

// The kinds of start that are decided before anything else runs.
enum class TStartKind {
    Unattended,     // "BATCH=<file>" first (unless it asks to show its log and there
                    // is a display), or without a display a "BATCH=" or ".btc8"
                    // argument anywhere: runs every one of them and ends
    Registering,    // "-RegServer": the desktop entry and document types are installed
    Unregistering,  // "-Unregserver": they are removed
    Diag,           // "-Diag": the diagnostic report is written, no window
    Window,         // everything else: the main window (or a hand-off to the running one)
};

// The kind of start for the arguments (without the program); hasDisplay tells
// whether a window could be shown. Switches start with '-' or '/' and ignore case.
TStartKind StartKindOf(const QStringList &arguments, bool hasDisplay);

// The settings part of the start-up, in its order: the settings object, the
// status window and its log started anew, then with the Diag switch the
// diagnostic report, else (unless registering) the folder check and samples.
void StartSettings();

// Starts program anew, detached, to open the documents this run was handed
// but did not open because it was ending. Nothing to open starts nothing.
// False (with the reason in error) when the new start failed.
bool StartAgainToOpen(const QString &program, const QStringList &documents, QString &error);
