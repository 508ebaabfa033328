/*
 * Answers which open page holds a file, and builds the refusal of a save and the choice of a free
 * file name on that answer. Each question ends in OtherPageOfFile, which walks the registry's
 * pages and compares canonical names. FirstFreeName does the numbering for both name proposals and
 * differs only in the test it is handed.
 */
#include "shell/FilePage.h"

#include "platform/UiServices.h"
#include "shell/PageRegistry.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// A file by the name that stays the same through links, "..", and relative paths.
QString CanonicalName(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist, so a name not saved yet is
    // compared by its cleaned absolute path.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

TDocumentPage *PageOfFile(const TPageRegistry &pages, const QString &path)
{
    return OtherPageOfFile(pages, path, nullptr);
}

TDocumentPage *OtherPageOfFile(const TPageRegistry &pages, const QString &path, const TDocumentPage *self)
{
    if (path.isEmpty())
        return nullptr;
    const QString wanted = CanonicalName(path);
    for (TDocumentPage *page : pages.Pages()) {
        if (page == self)
            continue;
        // A page that is no TFilePage gives null here and counts as holding nothing, as does an
        // untitled one.
        const auto *file = dynamic_cast<const TFilePage *>(page);
        const QString held = file ? file->FileName() : QString();
        if (!held.isEmpty() && CanonicalName(held) == wanted)
            return page;
    }
    return nullptr;
}

QString HeldByOtherPageText(const TPageRegistry &pages, const QString &path, const TDocumentPage *self)
{
    const TDocumentPage *holder = OtherPageOfFile(pages, path, self);
    if (!holder)
        return QString();
    // Both values go in through one arg call, so a "%2" within the path is not taken for a place
    // marker.
    return QStringLiteral("The file %1 is open in the page \"%2\". Save it there, or close that page first and "
                          "save here again.")
        .arg(QDir::toNativeSeparators(path), holder->Caption());
}

bool RefusedAsHeldByOtherPage(const TPageRegistry &pages, const QString &path, const TDocumentPage *self)
{
    const QString refusal = HeldByOtherPageText(pages, path, self);
    if (refusal.isEmpty())
        return false;
    MessageRequest notice;
    notice.kind = MessageKind::Warning;
    notice.caption = QStringLiteral("File Open in Another Page");
    notice.text = refusal;
    notice.buttons = DialogButton::OK;
    uiServices().ask(notice);
    return true;
}

namespace {

// name, else the first of "name (2).ext", "name (3).ext"... of folder that is not taken.
QString FirstFreeName(const QString &folder, const QString &name, const std::function<bool(const QString &)> &taken)
{
    if (name.isEmpty())
        return name;
    const QDir dir(folder);
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    // "well.las" splits into "well" and "las", so the next name is "well (2).las"; "a.tar.gz"
    // gives "a.tar (2).gz", as only the last suffix is split off.
    const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    QString proposed = name;
    for (int n = 2; taken(dir.filePath(proposed)); ++n)
        proposed =
            QStringLiteral("%1 (%2)").arg(base).arg(n) + (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
    return proposed;
}

}  // namespace

QString NameNoOtherPageHolds(const TPageRegistry &pages, const QString &folder, const QString &name,
                             const TDocumentPage *self)
{
    return FirstFreeName(folder, name, [&](const QString &path) { return OtherPageOfFile(pages, path, self); });
}

QString NewFileNameNoPageHolds(const TPageRegistry &pages, const QString &folder, const QString &name)
{
    return FirstFreeName(folder, name, [&](const QString &path) {
        // exists() follows links and is false for a link whose target is gone, so the link itself
        // is tested as well.
        return QFileInfo::exists(path) || QFileInfo(path).isSymLink() || PageOfFile(pages, path);
    });
}
