/*
 * Passes the caption, start folder and new-folder permission to the UI services, and touches the
 * caller's folder only after an accepted, non-empty answer.
 */
#include "shell/DirPick.h"

#include "platform/UiServices.h"

bool SelectFolder(const QString &caption, bool allowNewFolder, QString &folder)
{
    FolderRequest request;
    request.title = caption.trimmed().isEmpty() ? QStringLiteral("Select Project Data Folder ...") : caption;
    request.folder = folder;
    request.allowNewFolder = allowNewFolder;
    const FileAnswer answer = uiServices().chooseFolder(request);
    if (!answer.accepted || answer.path.isEmpty())
        return false;
    // Added only where missing, so the root folder stays "/".
    folder = answer.path.endsWith(QLatin1Char('/')) ? answer.path : answer.path + QLatin1Char('/');
    return true;
}
