#pragma once
// "HTML Export Options": the HTML page's name, which pages, and the colour
// depth, compression and resolution of its PNG page pictures.

#include "compile/RasterExport.h"
#include "compile/ui/ExportControls.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

// What the dialog proposes and answers.
struct THtmlExportChoice {
    QString FileName;
    int Dpi = 96;
    int StartPage = 1;
    int EndPage = 1;
    TColorDepth ColorDepth = cdTrue;
    TPngCompression Compression = pcHigh;
    bool Display = false;
    QString NoViewer;  // what is missing to show the page; empty when a browser is there
};

class THtmlOptionsFrm : public QDialog {
    Q_OBJECT
public:
    explicit THtmlOptionsFrm(QWidget *parent = nullptr);

    void Load(const THtmlExportChoice &choice);
    void Store(THtmlExportChoice &choice) const;

    TSaveFileEdit *FileNameEd() const { return m_fileName; }
    QCheckBox *DisplayCheck() const { return m_display; }
    QRadioButton *AllPagesButton() const { return m_allPages; }
    QSpinBox *StartPageEd() const { return m_startPage; }
    QSpinBox *EndPageEd() const { return m_endPage; }
    QComboBox *ColorDepthList() const { return m_depth; }
    QComboBox *CompressionList() const { return m_compression; }
    QSpinBox *DpiEd() const { return m_dpi; }
    QPushButton *OkButton() const { return m_buttons.Ok; }

private:
    TDialogButtons m_buttons;
    TSaveFileEdit *m_fileName = nullptr;
    QCheckBox *m_display = nullptr;
    QRadioButton *m_allPages = nullptr;
    QRadioButton *m_selectPages = nullptr;
    QSpinBox *m_startPage = nullptr;
    QSpinBox *m_endPage = nullptr;
    QComboBox *m_depth = nullptr;
    QComboBox *m_compression = nullptr;
    QSpinBox *m_dpi = nullptr;
};

// Runs the dialog modally, owned by parent; on OK the choice holds the
// user's values (the pages only when "Select Pages" is chosen) and the
// result is true.
bool ExecuteHtmlOptions(THtmlExportChoice &choice, QWidget *parent = nullptr);
