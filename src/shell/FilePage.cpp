#include "shell/FilePage.h"

#include "shell/PageRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A file by the name that stays the same through links, "..", and relative paths.
QString CanonicalName(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

TDocumentPage *PageOfFile(const TPageRegistry &pages, const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    const QString wanted = CanonicalName(path);
    for (TDocumentPage *page : pages.Pages()) {
        const auto *file = dynamic_cast<const TFilePage *>(page);
        const QString held = file ? file->FileName() : QString();
        if (!held.isEmpty() && CanonicalName(held) == wanted)
            return page;
    }
    return nullptr;
}
