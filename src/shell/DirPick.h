#pragma once
// The folder picker: asks the user for a folder through the UI services.

#include <QString>

// Shows the folder chooser captioned `caption` ("Select Project Data Folder ..."
// when blank), starting at `folder`, offering to make a new folder only when
// allowed. On OK `folder` becomes the chosen folder with a trailing '/' and the
// result is true; on cancel `folder` stays and the result is false.
bool SelectFolder(const QString &caption, bool allowNewFolder, QString &folder);
