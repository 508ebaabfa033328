#include "designer/ui/PropertyDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

TPropertyDialog::TPropertyDialog(TldBase &item, const QString &caption, const QString &helpTopic, QWidget *parent)
    : QDialog(parent), m_item(item)
{
    (void)helpTopic;
    setWindowTitle(caption);
}

TPropertyDialog::~TPropertyDialog() = default;

bool TPropertyDialog::Apply()
{
    if (!Validate())
        return false;
    SaveItem();
    m_applied = true;
    return true;
}

bool TPropertyDialog::Refuse(QWidget *control, const QString &message)
{
    (void)control;
    (void)message;
    return false;
}

void PositionDialog(const TldBase &item, QWidget &dialog)
{
    (void)item;
    (void)dialog;
}

void FocusEdit(QLineEdit *edit)
{
    (void)edit;
}

void FocusCombo(QComboBox *combo)
{
    (void)combo;
}

void EnableGroupBox(QGroupBox *box, bool enabled)
{
    (void)box;
    (void)enabled;
}

void AddMissingStrings(const QStringList &source, QComboBox *target)
{
    (void)source;
    (void)target;
}

bool RunPropertyDialogFor(TPropertyDialog &dialog)
{
    return dialog.Applied();
}

void RegisterDesignDialog(DesignType kind, TPropertyDialogFactory factory)
{
    (void)kind;
    (void)factory;
}

void RegisterPropertyDialogs() {}
