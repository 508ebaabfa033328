#pragma once
// The push buttons of the dialogs. None is pressed by Enter unless it is made
// the dialog's default: Enter in an edit or a list never runs a command by
// surprise.

class QPushButton;
class QString;
class QWidget;

// A push button named for tests (as `name`).
QPushButton *CommandButton(QWidget *parent, const char *name, const QString &caption);
// A push button without a name, its hint shown as its tool tip.
QPushButton *HintedButton(const QString &caption, const QString &hint, QWidget *parent);
