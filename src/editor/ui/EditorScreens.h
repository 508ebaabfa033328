#pragma once
// The data editor on each shipped sample data file and its name dialog, for
// the screenshot tool: a page per sample on "BH Info" and on a page of each
// data kind the sample holds (the first one the user fills, not one of the
// entry groups the program keeps for the units).

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// (file stem, widget) pairs; the widgets are built and filled, not shown.
std::vector<std::pair<QString, std::unique_ptr<QWidget>>> EditorScreens(const QString &samplesFolder);
