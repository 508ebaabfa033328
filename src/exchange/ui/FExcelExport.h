#pragma once
// The data editor's two Excel commands and the "Excel Export" dialog.
//
// ExportToExcel asks what to export (the active data editor or every open
// one, with or without data rows, depths as depths or elevations), asks for
// the workbook's file and writes it through TXLExport. ImportExcelFile reads
// a workbook through TXLImport and opens every borehole found in a data
// editor page of its own.

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QWidget;
class TBoreList;
class TPageHost;

class TExcelExportFrm : public QDialog {
    Q_OBJECT
public:
    // The choices of "What to Export", in the order shown.
    enum TExportChoice { ecTemplate, ecMultiTemplate, ecCurrentLog, ecAllLogs };

    explicit TExcelExportFrm(QWidget *parent = nullptr);
    ~TExcelExportFrm() override;

    int ExportIndex() const;
    void SetExportIndex(int index);
    // 0 "&Depth", 1 "&Elevation".
    int DepthIndex() const;
    void SetDepthIndex(int index);

    // DepthRG is enabled exactly for the choices that export data.
    void ExportGrbClick();
    void HelpBtnClick();

    QGroupBox *ExportGrb() const { return m_exportGrb; }
    QGroupBox *DepthRG() const { return m_depthRG; }
    QButtonGroup *ExportButtons() const { return m_exportButtons; }
    QButtonGroup *DepthButtons() const { return m_depthButtons; }
    QWidget *Panel1() const { return m_panel; }
    QPushButton *OKBtn() const { return m_ok; }
    QPushButton *CancelBtn() const { return m_cancel; }
    QPushButton *HelpBtn() const { return m_help; }

protected:
    // FormShow: the form's fonts, then the depth choice's enabling.
    void showEvent(QShowEvent *event) override;

private:
    QGroupBox *m_exportGrb = nullptr;
    QGroupBox *m_depthRG = nullptr;
    QButtonGroup *m_exportButtons = nullptr;
    QButtonGroup *m_depthButtons = nullptr;
    QWidget *m_panel = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
};

// Runs the dialog on the three export options; true on OK with them updated.
bool ExecuteExcelExportDlg(bool &TemplateOnly, bool &MultipleLogs, bool &AsDepth, QWidget *owner = nullptr);

// A borehole name from a data file's name that no borehole of the list has:
// the name without folder and from its first "." on (an untitled page's empty
// name becomes "untitled"), else that name with "00" to "99" appended.
// Raises when all are taken.
QString UniqueBoreName(const QString &FileName, const TBoreList &List);

// The data editor's "Excel ..." export command.
void ExportToExcel(TPageHost &MainFrm);
// The data editor's "Excel (Multi-sheet) ..." open command, for the file chosen.
void ImportExcelFile(TPageHost &MainFrm, const QString &Filename);
