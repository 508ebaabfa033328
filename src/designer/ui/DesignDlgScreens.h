#pragma once
// The design window's small controls and dialogs, each built with sample
// content, for the screenshot tool: the rulers at both units and zooms, the
// snap margin and Shift dialogs, the horizontal designer and the generic
// property dialog on a body column and a header item.

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// (file stem, widget) pairs; the widgets are built and filled, not shown.
std::vector<std::pair<QString, std::unique_ptr<QWidget>>> DesignDialogScreens();
