#pragma once
// The log viewer on each shipped sample, for the screenshot tool: every
// sample is compiled headless into a ".QDT8" file in a work folder and opened
// in a viewer page of 1280 x 800 pixels.

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// (file stem, widget) pairs; the widgets are built and filled, not shown. A
// sample that does not compile is reported on the error output and left out.
std::vector<std::pair<QString, std::unique_ptr<QWidget>>> LogViewScreens(const QString &samplesFolder,
                                                                         const QString &workFolder);
