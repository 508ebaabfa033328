#pragma once
// What the main window does with the program's arguments when it opens: run
// a command-line batch file (a first argument "BATCH=<path>", any case), take
// the start of the drop object (a first argument "-Embedding", any case), or
// open every file the arguments name, each by its kind, leaving the settings
// switches to the settings object. Without a file to open the window shows
// its start pages.

#include <QString>
#include <QStringList>

enum class TStartActionKind {
    StartPages,   // no argument, or a switch the settings object has taken
    CommandFile,  // "BATCH=" and a path
    Embedding,    // started to serve the drop object
    OpenFile,     // files to open by their kinds
};

struct TStartAction {
    TStartActionKind Kind = TStartActionKind::StartPages;
    QString Path;       // the command file, or the first file to open
    QStringList Files;  // every file to open, in the order given
    friend bool operator==(const TStartAction &, const TStartAction &) = default;
};

// The action for the arguments (without the program itself). The first
// argument decides a command file and the drop object's start; else every
// argument is a file to open, but for the settings switches "RegServer",
// "Unregserver", "Diag" and "Project" ('-' or '/' and any case) and the
// folder that follows "Project" alone (it may also be joined to it by ':').
TStartAction StartActionFor(const QStringList &arguments);
