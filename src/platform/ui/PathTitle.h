#pragma once
// A window title naming a file: "<caption> - <path>", with the path shortened
// in the middle ("/home/…/Quendal8.qdkey") whenever the whole title would not
// fit the window's width, and lengthened again when the window grows.

#include <QString>

class QWidget;

void SetTitleWithPath(QWidget &window, const QString &caption, const QString &path);

// Widens window, whenever it is shown or renamed, to what its title needs
// beside the title bar's buttons, so that a small dialog does not cut its own
// name.
void WidenToTitle(QWidget &window);
