/*
 * Builds the widgets the column tool dialogs have in common and handles bad input in one way. A
 * dialog makes its fields here, then adds the button row and connects its OK button to its own
 * checks. Those checks read numbers through ReadNumberField, which on failure goes through
 * RefuseInput, so the user sees the warning and is back in the offending field.
 */
#include "editor/ui/ColumnToolFields.h"

#include "shell/ui/DialogEdits.h"
#include "editor/ColumnTools.h"
#include "editor/StringGrid.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"

#include <QDialogButtonBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

QWidget *ToolDialogOwner()
{
    // Null while none of the application's windows is active, so a dialog given this owner then
    // has no parent.
    return QApplication::activeWindow();
}

QComboBox *ColumnCombo(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumContentsLength(16);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

void ListColumns(QComboBox &box, const TStringGrid &grid, int selected)
{
    box.clear();
    box.addItems(ColumnTitles(grid));
    // Adding titles to an empty list makes the first one current, so an index outside the list
    // must be turned into -1 to leave nothing chosen. With 3 titles, 0 to 2 are accepted.
    box.setCurrentIndex(selected >= 0 && selected < box.count() ? selected : -1);
}

QSpinBox *DecimalsSpin(QWidget *parent, const QString &name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, 18);
    return spin;
}

TToolButtons AddToolButtons(QDialog &dialog, QBoxLayout &layout, const QString &helpTopic)
{
    TToolButtons buttons;
    auto *row = new QDialogButtonBox(&dialog);
    buttons.Ok = new QPushButton(QStringLiteral("OK"), &dialog);
    buttons.Ok->setObjectName(QStringLiteral("btnOk"));
    buttons.Ok->setDefault(true);
    buttons.Cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    buttons.Cancel->setObjectName(QStringLiteral("btnCancel"));
    QObject::connect(buttons.Cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addButton(buttons.Ok, QDialogButtonBox::AcceptRole);
    row->addButton(buttons.Cancel, QDialogButtonBox::RejectRole);
    if (!helpTopic.isEmpty()) {
        buttons.Help = new QPushButton(QStringLiteral("&Help"), &dialog);
        buttons.Help->setObjectName(QStringLiteral("btnHelp"));
        // The topic is captured by value because the click comes long after the caller's string
        // may have gone.
        QObject::connect(buttons.Help, &QPushButton::clicked, &dialog, [helpTopic] { ShowHelpTopic(helpTopic); });
        row->addButton(buttons.Help, QDialogButtonBox::HelpRole);
    }
    layout.addWidget(row);
    return buttons;
}

void RefuseInput(const QString &message, QWidget *control)
{
    uiServices().message(MessageKind::Warning, QString(), message, DialogButton::OK);
    control->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
}

bool ReadNumberField(TFloatEdit &edit, double &value)
{
    // Blanks around the number are ignored for reading, but the warning quotes the text as it was
    // typed.
    if (TryStrToFloatFmt(edit.text().trimmed(), value, LocalFormatSettings()))
        return true;
    RefuseInput(Format(QStringLiteral("'%s' is not a valid floating point value."), {edit.text()}), &edit);
    return false;
}
