#pragma once
// Every window and dialog of the program, built on the shipped samples and
// shown offscreen one after another: the pictures of tools/Screens and the
// look checks of the tests walk the same list.

#include <QString>

#include <functional>

class QWidget;

// Called once for each window while it is shown and laid out; name is the
// file stem of its picture.
using ScreenVisitor = std::function<void(QWidget &window, const QString &name)>;

// Builds each window in turn and hands it to visit. home is the settings home
// of the run (the libraries are copied there first); files the windows write
// go beneath it. Returns the number of windows that could not be built.
int VisitScreens(const QString &home, const ScreenVisitor &visit);

// The design window on each sample design and its dialogs: the windows whose
// sections and tool bars must keep a usable size on a scaled screen, for a
// run with QT_SCALE_FACTOR set before the application started.
int VisitScaledScreens(const ScreenVisitor &visit);
