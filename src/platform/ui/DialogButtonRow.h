#pragma once
// The row of a dialog's standard buttons (OK, Cancel, Apply, Close, Help,
// Back, Next...): one button box, so that every dialog shows them in the
// desktop's order along its bottom edge.

#include <QDialogButtonBox>

#include <initializer_list>

class QAbstractButton;
class QWidget;

struct TRoledButton {
    QAbstractButton *Button;
    QDialogButtonBox::ButtonRole Role;
};

// A button box owned by parent holding the given buttons (made elsewhere,
// with their names and connections) in their roles.
QDialogButtonBox *NewDialogButtonRow(QWidget *parent, std::initializer_list<TRoledButton> buttons);
