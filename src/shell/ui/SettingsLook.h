#pragma once
// The settings that govern every window alike, applied in one place that all
// of them pass through: an application event filter. Each dialog takes the
// dialog look at the settings' base font size (MASTER_FONT_SIZE) when it is
// first shown, whether or not it restyled itself, no hint shows anywhere
// while "Show Hints" is off, and a number or date field entered other than
// by the mouse holds its whole value selected, ready to be typed over, instead
// of a caret standing on its first digit.

#include <QObject>

class QWidget;

// The filter; installed on the application it applies to every window.
class TSettingsLook : public QObject {
    Q_OBJECT
public:
    explicit TSettingsLook(QObject *parent = nullptr) : QObject(parent) {}
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installs the filter for the whole application (idempotent).
void InstallSettingsLook();

// True when the window had the dialog look applied already.
bool HasDialogLook(const QWidget &window);
// Marks a window as restyled, so the filter leaves it as it is.
void MarkDialogLook(QWidget &window);
