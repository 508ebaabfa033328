/*
 * Turns icon enumerators, image list places and command names into QIcon objects, mostly from the
 * installed SVG folder. An image list place resolves through an enumerator to a file, and a
 * missing file gives a null icon so that callers can pick a substitute. Command pictures prefer
 * the desktop theme over that folder.
 */
#include "shell/ui/Quendal_Icons.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>
#include <utility>

namespace {

constexpr std::array<const char *, 13> IconFiles = {
    "quendal.svg",         "page-log.svg",         "page-design.svg",       "page-data.svg",        "new-editor.svg",
    "section-data.svg",    "section-database.svg", "section-templates.svg", "section-previous.svg", "section-batch.svg",
    "section-designs.svg", "section-logs.svg",     "section-system.svg",
};
// SectionSystemFiles is 12, so 13 names are needed; the check covers the count, not the order,
// which must follow TQuendalIcon.
static_assert(IconFiles.size() == size_t(TQuendalIcon::SectionSystemFiles) + 1);

constexpr std::array<std::pair<int, TQuendalIcon>, 4> ImageListPlaces = {{
    {ImageDesignPage, TQuendalIcon::DesignPage},
    {ImageDataEditorPage, TQuendalIcon::DataEditorPage},
    {ImageLogViewerPage, TQuendalIcon::LogViewerPage},
    {ImageNewEmptyEditor, TQuendalIcon::NewEmptyEditor},
}};

}  // namespace

QString IconFolder()
{
    // cleanPath folds the ".." and drops a trailing slash, so the slash is added afterwards:
    // /opt/q/bin gives /opt/q/share/quendal8/icons/.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/quendal8/icons")) +
           QLatin1Char('/');
}

QString QuendalIconFile(TQuendalIcon icon)
{
    return IconFolder() + QLatin1String(IconFiles[size_t(icon)]);
}

QIcon QuendalIcon(TQuendalIcon icon)
{
    const QString file = QuendalIconFile(icon);
    return QFileInfo::exists(file) ? QIcon(file) : QIcon();
}

QIcon ImageListIcon(int index)
{
    for (const auto &[place, icon] : ImageListPlaces)
        if (place == index)
            return QuendalIcon(icon);
    return QIcon();
}

QIcon CommandIcon(const QString &themeName, QStyle::StandardPixmap styleFallback)
{
    const QString ours = IconFolder() + themeName + QStringLiteral(".svg");
    // Stays null when there is neither a file of ours nor a style picture; SP_CustomBase means
    // none was given.
    QIcon fallback;
    if (QFileInfo::exists(ours))
        fallback = QIcon(ours);
    else if (styleFallback != QStyle::SP_CustomBase)
        fallback = QApplication::style()->standardIcon(styleFallback);
    return QIcon::fromTheme(themeName, fallback);
}

void SetCommandIcon(QAction &action, const QString &themeName, QStyle::StandardPixmap styleFallback)
{
    action.setIcon(CommandIcon(themeName, styleFallback));
    action.setProperty(kCommandIconProperty, themeName);
}
