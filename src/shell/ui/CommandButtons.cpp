/*
 * Makes push buttons with autoDefault off, since Qt turns it on for a button inside a QDialog and
 * Enter could then press it.
 */
#include "shell/ui/CommandButtons.h"

#include <QPushButton>

QPushButton *CommandButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

QPushButton *HintedButton(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}
