#include "shell/DownloadedFile.h"

#include "shell/OpenAnyFile.h"

#include <QDir>
#include <QFileInfo>

TDownloadPlan PlanDownloadedFile(const QString &path, const QString &userDataFolder)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return {};
    if (info.suffix().compare(QStringLiteral("zip"), Qt::CaseInsensitive) == 0) {
        // The help archive holds its own "WebHelp" folder, which belongs
        // beside the folder the archive was downloaded into.
        if (path.contains(QStringLiteral("QD8WebHelp"))) {
            QDir parent = info.absoluteDir();
            parent.cdUp();
            return {TDownloadAction::ExtractZip, parent.absolutePath()};
        }
        return {TDownloadAction::ExtractZip, userDataFolder};
    }
    if (FileTypeOfName(path) != ftFailed)
        return {TDownloadAction::OpenDocument, QString()};
    return {TDownloadAction::NameOnly, QString()};
}
