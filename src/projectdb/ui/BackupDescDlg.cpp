/*
 * Shows and edits the pending entry of the backup index in a small modal dialog. SetDlgMode copies
 * the entry into the widgets, RunPickerDialog lets the user edit them, and StoreEntry writes them
 * back only after OK, so Cancel leaves the entry as it was. Both methods look the entry up through
 * dlgRestore() rather than keep a pointer to it.
 */
#include "projectdb/ui/BackupDescDlg.h"

#include "projectdb/BackupProjectDatabase.h"
#include "projectdb/RestoreDlg.h"
#include "resources/ui/DialogRunner.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TdlgBackupDesc::TdlgBackupDesc(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Backup File Description"));
    m_edtFilename = new QLineEdit(this);
    // QLineEdit cuts longer text, whether typed or set by code, so a stored name never exceeds
    // FilenameSize.
    m_edtFilename->setMaxLength(TdlgRestore::FilenameSize);
    m_edtFilename->setMinimumWidth(320);
    m_txtFilename = new QLabel(this);
    m_txtFiledate = new QLabel(this);
    m_edtDesc = new QLineEdit(this);
    m_edtDesc->setMaxLength(TdlgRestore::DescriptionSize);

    auto *name = new QVBoxLayout;
    name->setContentsMargins(0, 0, 0, 0);
    name->addWidget(m_edtFilename);
    name->addWidget(m_txtFilename);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("File Name:"), name);
    form->addRow(QStringLiteral("File Date:"), m_txtFiledate);
    form->addRow(QStringLiteral("Description:"), m_edtDesc);

    auto *buttons = new QDialogButtonBox(this);
    m_btnOk = buttons->addButton(QDialogButtonBox::Ok);
    m_btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgBackupDesc::SetDlgMode(bool mode)
{
    // Visibility is set before the entry is checked, so the mode takes effect even without an
    // index or pending entry; the texts then stay as they are.
    TdlgRestore *index = dlgRestore();
    const TBackupEntry *entry = index ? index->Pending() : nullptr;
    m_txtFilename->setVisible(mode);
    m_edtFilename->setVisible(!mode);
    if (!entry)
        return;
    m_edtFilename->setText(entry->Filename);
    m_txtFilename->setText(entry->Filename);
    m_txtFiledate->setText(QLocale().toString(entry->FileDate, QLocale::ShortFormat));
    m_edtDesc->setText(entry->Description);
}

void TdlgBackupDesc::StoreEntry()
{
    TdlgRestore *index = dlgRestore();
    if (TBackupEntry *entry = index ? index->Pending() : nullptr) {
        // By now the dialog is closed and isVisible() would be false for its children.
        // isVisibleTo(this) asks whether the edit would show with the dialog, which is true only
        // in the editable mode, so a name shown as text is not written back.
        if (m_edtFilename->isVisibleTo(this))
            entry->Filename = m_edtFilename->text();
        entry->Description = m_edtDesc->text();
    }
}

void RegisterBackupDescDialog()
{
    // The result tells the caller whether to go on: false after anything but OK, true once the
    // entry holds the edits.
    SetBackupDescDialog([](TdlgRestore &) {
        TdlgBackupDesc dialog(QApplication::activeWindow());
        dialog.SetDlgMode(false);
        if (RunPickerDialog(dialog) != QDialog::Accepted)
            return false;
        dialog.StoreEntry();
        return true;
    });
}
