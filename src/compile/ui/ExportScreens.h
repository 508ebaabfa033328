#pragma once
// The export option dialogs, each filled with sample values, for the
// screenshot tool.

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// (file stem, widget) pairs; the widgets are built and filled, not shown.
std::vector<std::pair<QString, std::unique_ptr<QWidget>>> ExportDialogScreens();
