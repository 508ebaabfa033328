#pragma once
// The program's presence on the desktop for the current user: the menu entry
// (a .desktop file that opens the program's documents), the document types
// (shared-mime-info XML for ".ldat8", ".ldat8x", ".LDFX8", ".QDT8", ".btc8" and
// ".dat") and the icon. Installing copies the files shipped in the program's
// share folder into the user's data folder, with the menu entry pointing at
// the running executable; removing deletes them again. The desktop's caches
// are refreshed afterwards when its tools are there.

#include <QString>
#include <QStringList>

// The shipped files, relative to the share folder and to the user's data folder alike.
inline const QString DesktopEntryFile = QStringLiteral("applications/quendal8.desktop");
inline const QString MimeTypesFile = QStringLiteral("mime/packages/quendal8.xml");
inline const QString IconFile = QStringLiteral("icons/hicolor/scalable/apps/quendal8.svg");

// The shipped menu entry with its Exec and TryExec lines pointing at executable.
QString DesktopEntryFor(const QString &shippedEntry, const QString &executable);

// Copies the three files from shareFolder into dataHome (the user's
// $XDG_DATA_HOME). Raises Exception, naming the file, when one cannot be read
// or written. The returned lines say what could not be refreshed.
QStringList InstallDesktopIntegration(const QString &shareFolder, const QString &executable, const QString &dataHome);
// Deletes the three files from dataHome; files already gone are fine.
// Raises Exception when one cannot be deleted.
QStringList RemoveDesktopIntegration(const QString &dataHome);
