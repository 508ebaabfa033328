#pragma once
// The log settings, page setup and batch dialogs, each built on the samples,
// for the screenshot tool.

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// (file stem, widget) pairs; the widgets are built and filled, not shown.
// samples: the folder of the sample data files and designs.
std::vector<std::pair<QString, std::unique_ptr<QWidget>>> SettingsScreens(const QString &samples);
