/*
 * Adds the buttons in list order, while their roles decide where QDialogButtonBox places them.
 */
#include "platform/ui/DialogButtonRow.h"

QDialogButtonBox *NewDialogButtonRow(QWidget *parent, std::initializer_list<TRoledButton> buttons)
{
    auto *row = new QDialogButtonBox(Qt::Horizontal, parent);
    for (const TRoledButton &roled : buttons)
        row->addButton(roled.Button, roled.Role);
    return row;
}
