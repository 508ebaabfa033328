#pragma once
// The design window on each sample design, and the Shift and Snap Margin
// dialogs opened from it, for the screenshot tool.

#include <QString>

#include <functional>

class QWidget;

// Builds each window and dialog, shows it and hands it to save with its file
// stem; everything is closed again before the next one.
void DesignerScreens(const QString &samplesFolder, const std::function<void(QWidget &, const QString &)> &save);
