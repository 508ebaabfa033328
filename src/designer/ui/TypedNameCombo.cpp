#include "designer/ui/TypedNameCombo.h"

#include <QLineEdit>

TTypedNameCombo::TTypedNameCombo(QWidget *parent, const QString &name, bool keepOnExit, int maxLength)
    : QComboBox(parent), m_keepOnExit(keepOnExit)
{
    setObjectName(name);
    setEditable(true);
    // The list grows only through KeepTypedName, never by Return.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(maxLength);
}

void TTypedNameCombo::KeepTypedName()
{
    const QString typed = currentText();
    if (typed.isEmpty() || findText(typed, Qt::MatchFixedString) >= 0)
        return;
    addItem(typed);
    // Adding to an empty list selects the entry; the text stays as typed.
    setEditText(typed);
}

void TTypedNameCombo::showPopup()
{
    KeepTypedName();
    QComboBox::showPopup();
}

void TTypedNameCombo::focusOutEvent(QFocusEvent *event)
{
    if (m_keepOnExit)
        KeepTypedName();
    QComboBox::focusOutEvent(event);
}
