#pragma once
// Finds what makes a dialog look unfinished to its user, beyond its texts:
// no way out of it but the title bar (no Cancel or Close, or OK beside Close
// where OK's sibling is Cancel), a length field that names no unit, and a
// window whose controls leave more than half of it empty (a read-only text
// counting only as far as its lines reach).

#include <QStringList>

class QWidget;

// Each finding about window, one line each; empty for a finished window.
// Only dialogs are looked at: main windows, menus and pop-ups are no pages.
QStringList FindUnfinishedLooks(QWidget &window);

// The share of window (0..1) that no control, text or picture covers.
double EmptyShare(QWidget &window);
