#pragma once
// The editable name box of the lithology and description columns: a name the
// user typed that is neither empty nor listed joins the list when the list
// drops down (and, where asked, when the box is left), so it can be picked
// again later in the same dialog.

#include <QComboBox>

class TTypedNameCombo : public QComboBox {
    Q_OBJECT
public:
    TTypedNameCombo(QWidget *parent, const QString &name, bool keepOnExit, int maxLength = 60);

    // Appends the typed text to the list when it is neither empty nor listed
    // (found without regard to case, as the box finds its texts).
    void KeepTypedName();

    void showPopup() override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_keepOnExit;
};
