#pragma once
// "Backup File Description": the name, date and description of the backup
// about to be made, edited in the pending entry of the backup index
// (dlgRestore()).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TdlgBackupDesc : public QDialog {
    Q_OBJECT
public:
    explicit TdlgBackupDesc(QWidget *parent = nullptr);

    // Binds the dialog to the pending entry of dlgRestore(). False (a new
    // backup) makes the file name editable; True shows it as text.
    void SetDlgMode(bool mode);

    QLineEdit *edtFilename() const { return m_edtFilename; }
    QLabel *txtFilename() const { return m_txtFilename; }
    QLabel *txtFiledate() const { return m_txtFiledate; }
    QLineEdit *edtDesc() const { return m_edtDesc; }
    QPushButton *btnOk() const { return m_btnOk; }
    QPushButton *btnCancel() const { return m_btnCancel; }

    // Stores the edits in the entry, once the dialog was closed with OK
    // (after Cancel the entry is dropped unchanged).
    void StoreEntry();

private:
    QLineEdit *m_edtFilename = nullptr;
    QLabel *m_txtFilename = nullptr;
    QLabel *m_txtFiledate = nullptr;
    QLineEdit *m_edtDesc = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
};

// Makes the backup ask for its description with this dialog (run through
// the dialog runner).
void RegisterBackupDescDialog();
