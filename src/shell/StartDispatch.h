#pragma once
// What the main window does with the program's first argument when it opens:
// run a command-line batch file ("BATCH=<path>", any case), take the start of
// the drop object ("-Embedding", any case), leave a settings switch to the
// settings object, or open a file by its kind. Without an argument the window
// shows its start pages.

#include <QString>
#include <QStringList>

enum class TStartActionKind {
    StartPages,   // no argument, or a switch the settings object has taken
    CommandFile,  // "BATCH=" and a path
    Embedding,    // started to serve the drop object
    OpenFile,     // any other argument: a file to open by its kind
};

struct TStartAction {
    TStartActionKind Kind = TStartActionKind::StartPages;
    QString Path;  // the command file or the file to open
    friend bool operator==(const TStartAction &, const TStartAction &) = default;
};

// Looks at the first argument only (arguments without the program itself).
// The settings switches "RegServer", "Unregserver", "Diag" and "Project"
// ('-' or '/' and any case; "Project" also with its folder joined by ':')
// are no file to open: they give the start pages.
TStartAction StartActionFor(const QStringList &arguments);
