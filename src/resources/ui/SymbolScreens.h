#pragma once
// The symbol windows built on the program's symbol library, for the
// screenshot tool.

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// (file stem, widget) pairs; the widgets are built and filled, not shown.
std::vector<std::pair<QString, std::unique_ptr<QWidget>>> SymbolScreens(const QString &symbolFile);
