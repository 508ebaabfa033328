#pragma once
// The typed grid on sample pages, for the screenshot tool: a page with a
// column of every kind holding values (a formatted-text row among them), in
// selection mode with a range selected and in edit mode with the in-place
// editor open.

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// (file stem, widget) pairs; the widgets are built and filled, not shown.
std::vector<std::pair<QString, std::unique_ptr<QWidget>>> GridScreens();
// Work a screen needs once it is shown (opening the in-place editor).
void FinishGridScreen(QWidget &widget);
