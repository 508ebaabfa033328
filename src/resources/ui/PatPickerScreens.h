#pragma once
// The pattern picker and the pattern import window, built on the program-wide
// pattern library, for the screenshot tool.

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// (file stem, widget) pairs; the widgets are built and filled, not shown.
std::vector<std::pair<QString, std::unique_ptr<QWidget>>> PatPickerScreens();

// The application object the windows need, for programs outside the window
// layer that build a picker without a screen (the picker's benchmark).
std::unique_ptr<QCoreApplication> CreateWidgetApplication(int &argc, char **argv);
