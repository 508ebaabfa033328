#pragma once
// The program's pictures: the main icon, the icons of the document page kinds
// and of the project tree's sections. They are drawn as SVG (share/quendal8/icons
// beside the executable), so they stay sharp at every pixel density.

#include <QIcon>
#include <QStyle>
#include <QString>

class QAction;

enum class TQuendalIcon {
    Program,
    LogViewerPage,
    DesignPage,
    DataEditorPage,
    NewEmptyEditor,
    SectionDataFiles,
    SectionBoreholes,
    SectionDataTemplates,
    SectionPreviousData,
    SectionBatchFiles,
    SectionDesigns,
    SectionCompiledLogs,
    SectionSystemFiles,
};

// The folder of the icon files, with a trailing '/'.
QString IconFolder();
// The file of an icon.
QString QuendalIconFile(TQuendalIcon icon);
// The icon; a null icon when its file is missing.
QIcon QuendalIcon(TQuendalIcon icon);

// The main window's image list by place: 84 the design window page, 85 the data
// editor page, 86 the log viewer page, 64 the "New Empty Editor" command; a
// null icon for any other place.
inline constexpr int ImageDesignPage = 84;
inline constexpr int ImageDataEditorPage = 85;
inline constexpr int ImageLogViewerPage = 86;
inline constexpr int ImageNewEmptyEditor = 64;
QIcon ImageListIcon(int index);

// The picture of a common command by its desktop theme name ("edit-cut",
// "edit-paste", "help-contents"...): the theme's own where the desktop has
// one, else our picture of that name, else the style's picture given.
QIcon CommandIcon(const QString &themeName, QStyle::StandardPixmap styleFallback = QStyle::SP_CustomBase);
// Gives the action that picture and remembers its theme name on the action
// (property kCommandIconProperty), so what a command shows can be asked.
void SetCommandIcon(QAction &action, const QString &themeName,
                    QStyle::StandardPixmap styleFallback = QStyle::SP_CustomBase);
inline constexpr const char *kCommandIconProperty = "commandIcon";
