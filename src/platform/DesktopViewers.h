#pragma once
// Whether the desktop has a program to show a file or an address, and handing
// it over. A file's kind is its MIME type by its extension, an address's kind
// its scheme ("x-scheme-handler/https"); the programs are the desktop entries
// (".desktop" files) of the XDG application folders that name that type, in
// the user's and the system's "mimeapps.list" choices or in their own
// MimeType lines, and whose program can be found.

#include <QString>
#include <QStringList>

#include <functional>

// The folders the lookup reads; by default the XDG ones of the environment.
struct TDesktopFolders {
    QStringList ConfigDirs;  // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
    QStringList DataDirs;    // $XDG_DATA_HOME, then $XDG_DATA_DIRS
    QStringList Path;        // $PATH
    static TDesktopFolders FromEnvironment();
};

// The MIME type the lookup uses for a file name or an address; empty when
// the kind is unknown.
QString ViewerTypeOf(const QString &target);

// What a user is told when no program shows the target's kind: "No program
// on this computer is set up to open .xlsx files." (or "... to show
// https addresses.", or "... files of this kind." without an extension).
QString NoProgramOpens(const QString &target);

// True when an installed program is set up to show the target's kind.
bool HasViewerFor(const QString &target);
bool HasViewerFor(const QString &target, const TDesktopFolders &folders);

enum class TShowResult {
    Shown,       // handed to the program
    NoViewer,    // no program for the kind is installed
    NotStarted,  // a program is there but could not be started
};

// Told on the main thread when a program handed a target ended with a
// failure; reason is what it wrote on its error output (may be empty).
using TLaunchFailed = std::function<void(const QString &reason)>;

// Hands the target (a file or an address) to the desktop's program for its
// kind, after checking that there is one. A program that starts and then
// fails (the desktop's opener finds nothing that starts) is told through
// failedLater, or by TellLaunchFailed when none is given.
TShowResult ShowWithDesktop(const QString &target, const TLaunchFailed &failedLater = {});

// Starts program with the arguments, its output discarded and its error
// output kept; when it ends with a failure status, failedLater (else
// TellLaunchFailed for target) is called on the main thread. The program
// is not waited for here and outlives this one. False when it cannot start.
bool LaunchWatched(const QString &program, const QStringList &arguments, const QString &target,
                   const TLaunchFailed &failedLater);

// The warning that the program to show target could not be started, with
// the reason it gave.
void TellLaunchFailed(const QString &target, const QString &reason);

// Replaces ShowWithDesktop while it lives (tests catch what would be shown).
class ScopedDesktopShow {
public:
    explicit ScopedDesktopShow(std::function<TShowResult(const QString &target)> show);
    ~ScopedDesktopShow();
    ScopedDesktopShow(const ScopedDesktopShow &) = delete;
    ScopedDesktopShow &operator=(const ScopedDesktopShow &) = delete;

private:
    std::function<TShowResult(const QString &)> m_previous;
};
