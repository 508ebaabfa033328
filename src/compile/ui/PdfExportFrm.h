#pragma once
// "PDF Export Options": the file, the resolution of the page pictures, the
// margins, all pages or a range, and whether the PDF is opened afterwards.

#include "compile/ui/ExportControls.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// What the dialog proposes and answers.
struct TPdfExportChoice {
    QString FileName;
    int Dpi = 300;      // PdfDpi
    int XMargin = 250;  // thousandths of an inch
    int YMargin = 250;
    bool Display = false;  // PdfAutoDisplay
    QString NoViewer;      // what is missing to show a PDF; empty when a program is there
    int StartPage = 1;
    int EndPage = 1;
};

class TPDFExportFrm : public QDialog {
    Q_OBJECT
public:
    explicit TPDFExportFrm(QWidget *parent = nullptr);

    // Fills the controls; the page edits are limited to the proposed range.
    void Load(const TPdfExportChoice &choice, bool inches);
    void Store(TPdfExportChoice &choice) const;

    // Refuses a file that cannot be written ("The output file in use by
    // another program."), without changing a file that exists.
    void accept() override;

    TSaveFileEdit *FileNameEd() const { return m_fileName; }
    QComboBox *DpiList() const { return m_dpi; }
    QDoubleSpinBox *XMarginEd() const { return m_xMargin; }
    QDoubleSpinBox *YMarginEd() const { return m_yMargin; }
    QRadioButton *AllPagesButton() const { return m_allPages; }
    QRadioButton *SelectedPagesButton() const { return m_selectedPages; }
    QSpinBox *StartPageEd() const { return m_startPage; }
    QSpinBox *EndPageEd() const { return m_endPage; }
    QCheckBox *DisplayCheck() const { return m_display; }
    QPushButton *OkButton() const { return m_buttons.Ok; }

private:
    void UpdateControls();

    TLengthUnit m_unit = LengthUnit(true);
    TDialogButtons m_buttons;
    TSaveFileEdit *m_fileName = nullptr;
    QComboBox *m_dpi = nullptr;
    QDoubleSpinBox *m_xMargin = nullptr;
    QDoubleSpinBox *m_yMargin = nullptr;
    QLabel *m_xUnit = nullptr;
    QLabel *m_yUnit = nullptr;
    QRadioButton *m_allPages = nullptr;
    QRadioButton *m_selectedPages = nullptr;
    QSpinBox *m_startPage = nullptr;
    QSpinBox *m_endPage = nullptr;
    QCheckBox *m_display = nullptr;
};

// Runs the dialog modally, owned by parent; on OK the choice holds the
// user's values and the result is true. inches: the setting Inches.
bool ExecutePdfOptions(TPdfExportChoice &choice, bool inches, QWidget *parent = nullptr);

// A name without a folder placed in the project folder (setting
// ProjectFolder); other names as they are.
QString PdfOutputPath(const QString &fileName);

// True when fileName can be saved: its folder takes new files and an existing
// file may be replaced. Nothing is written.
bool CanWriteFile(const QString &fileName);
