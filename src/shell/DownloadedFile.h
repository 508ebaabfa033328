#pragma once
// What the main window does with a file that a download has finished: a zip
// archive is unpacked (the help archive beside its own folder, anything else
// into the user's data folder), a document of a known kind is opened, and
// anything else (a program above all) is never started: it is only named.

#include <QString>

enum class TDownloadAction { Ignore, ExtractZip, OpenDocument, NameOnly };

struct TDownloadPlan {
    TDownloadAction Action = TDownloadAction::Ignore;
    QString TargetFolder;  // where a zip archive is unpacked
};

// userDataFolder: the settings' UsrData. A path that names no existing file
// is ignored.
TDownloadPlan PlanDownloadedFile(const QString &path, const QString &userDataFolder);
