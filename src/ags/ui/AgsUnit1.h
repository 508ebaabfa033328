#pragma once
// The AGS import wizard ("Import from AGS Data File") and the command that
// runs it and opens every imported borehole in a data editor page.

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TImportControl;
class TQDDataModule;
class TdmAGS;
class TfrAGSFieldMap;
class TfrmAGSDataViewer;

class TdlgImportAGS : public QDialog {
public:
    explicit TdlgImportAGS(QWidget *parent = nullptr);
    ~TdlgImportAGS() override;

    void OpenFromTemplate(const QString &aFileName);
    void SaveAsTemplate(const QString &aFileName);
    void UpdateButtons();
    // Loads the file named in edtFilename (nothing when it is the one loaded).
    void edtFilenameDialogExecute();

    TImportControl &ImportControl() { return *m_importControl; }
    // The boreholes the import made, taken from the dialog (after OK).
    std::vector<std::unique_ptr<TQDDataModule>> TakeBoreholes();
    // The project notes (RTF), empty while there are none.
    QString NoteText() const;

    QTabWidget *pcWizard() const { return m_pcWizard; }
    QLineEdit *edtFilename() const { return m_edtFilename; }
    QLineEdit *edtDecimalSeparator() const { return m_edtDecimalSeparator; }
    QLineEdit *edtTemplateFile() const { return m_edtTemplateFile; }
    QCheckBox *cbxIncludeSource() const { return m_cbxIncludeSource; }
    QPlainTextEdit *memSummary() const { return m_memSummary; }
    QPushButton *btnImport() const { return m_btnImport; }
    QPushButton *btnNext() const { return m_btnNext; }
    QPushButton *btnClose() const { return m_btnClose; }
    QPushButton *btnViewPROJ() const { return m_btnViewPROJ; }
    QPushButton *btnViewFILE() const { return m_btnViewFILE; }
    QPushButton *btnViewTRAN() const { return m_btnViewTRAN; }
    QPushButton *btnSaveTemplate() const { return m_btnSaveTemplate; }
    std::vector<TfrAGSFieldMap *> FieldMaps() const;

private:
    std::unique_ptr<TdmAGS> m_dictionary;
    std::unique_ptr<TImportControl> m_importControl;
    QTabWidget *m_pcWizard = nullptr;
    QLineEdit *m_edtFilename = nullptr;
    QLineEdit *m_edtDecimalSeparator = nullptr;
    QLineEdit *m_edtTemplateFile = nullptr;
    QCheckBox *m_cbxIncludeSource = nullptr;
    QPlainTextEdit *m_memSummary = nullptr;
    QPushButton *m_btnImport = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnViewPROJ = nullptr;
    QPushButton *m_btnViewFILE = nullptr;
    QPushButton *m_btnViewTRAN = nullptr;
    QPushButton *m_btnSaveTemplate = nullptr;
    TfrmAGSDataViewer *m_agsViewer = nullptr;  // child; null until first used
};

// The AGS import command: runs the wizard and opens every borehole it made in
// a new data editor page.
void ExecuteAGSImport();
