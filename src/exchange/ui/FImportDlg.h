#pragma once
// The table import wizard: the rows of one table of a delimited text file, a
// dBASE table or one worksheet of a workbook, copied as texts into the grid
// of an existing data page of a data editor.
//
// Page one chooses the data editor page that receives the rows (the editor's
// own page control is moved), the first grid row written, the file and what
// the kind needs (delimiter and skipped lines, the table's structure, the
// worksheet). Page two pairs the file's columns with the page's columns. On
// Finish the block read while choosing is written into the page grid through
// its string grid, so the page shows the change and counts as modified. The
// wizard converts nothing: the cells get the texts the reader delivered.
//
// Use: create it, SetEditor (or set PC to the editor's page control), then
// SetReader("text" / "dbf" / "excel"), show it modally. The result is the
// changed page grid; the dialog is accepted after an import.

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;
class TCustomReader;
class TDataEditorFrm;
class TFileNameEdit;
class THxWizardHeader;
class TStringGrid;

class TdlgImport : public QDialog {
    Q_OBJECT
public:
    explicit TdlgImport(QWidget *parent = nullptr);
    ~TdlgImport() override;

    // The editor whose active data page receives the rows: PC becomes its page
    // control.
    void SetEditor(TDataEditorFrm &editor);
    // "text", "dbf" or "excel" (ASCII case ignored): the reader, the file
    // filter, the kind's page and the help topic. Any other kind: no reader.
    void SetReader(const QString &ReaderType);

    // The data editor's page control: "BH Info" and one page per data table,
    // each data page being its grid.
    QTabWidget *PC = nullptr;
    std::unique_ptr<TCustomReader> Reader;
    QString Help_Page;

    // ---- controls, for the screens and tests ----------------------------------
    THxWizardHeader *WizardHeader() const { return m_header; }
    QTabWidget *pcWizard() const { return m_pcWizard; }
    QWidget *tsFile() const { return m_tsFile; }
    QWidget *tsFields() const { return m_tsFields; }
    QTabWidget *pcImportType() const { return m_pcImportType; }
    QWidget *tsText() const { return m_tsText; }
    QWidget *tsDBF() const { return m_tsDBF; }
    QWidget *tsExcel() const { return m_tsExcel; }
    QToolButton *BackBtn() const { return m_backBtn; }
    QToolButton *NextBtn() const { return m_nextBtn; }
    QLabel *pnlPage() const { return m_pnlPage; }
    QSpinBox *edtStartRow() const { return m_edtStartRow; }
    TFileNameEdit *edtFilename() const { return m_edtFilename; }
    QSpinBox *edtSkipLinestxt() const { return m_edtSkipLinestxt; }
    QComboBox *cbxDelimiter() const { return m_cbxDelimiter; }
    QComboBox *cbxCodePage() const { return m_cbxCodePage; }
    QPushButton *btnViewText() const { return m_btnViewText; }
    QTableWidget *grdDBFStruct() const { return m_grdDBFStruct; }
    QPushButton *btnViewDBF() const { return m_btnViewDBF; }
    QComboBox *cbxWorksheet() const { return m_cbxWorksheet; }
    QSpinBox *edtSkipLinesxls() const { return m_edtSkipLinesxls; }
    QPushButton *btnViewExcel() const { return m_btnViewExcel; }
    QTableWidget *grdCurve() const { return m_grdCurve; }
    QComboBox *cbxCurFields() const { return m_cbxCurFields; }
    QPushButton *btnBack() const { return m_btnBack; }
    QPushButton *btnNext() const { return m_btnNext; }
    QPushButton *btnFinish() const { return m_btnFinish; }
    QPushButton *btnCancel() const { return m_btnCancel; }
    QPushButton *btnHelp() const { return m_btnHelp; }

    // The pairing table in the wizard's row numbers: row 0 is the title row
    // ("Field", "QD Column"), row r the file's column r - 1.
    int CurveRowCount() const;
    QString CurveCell(int col, int row) const;

    // ---- event handlers -----------------------------------------------------------
    void BackBtnClick(bool forward);
    void btnBackClick();
    void btnNextClick();
    void btnHelpClick();
    void btnViewTextClick();
    void btnViewDBFClick();
    void btnViewExcelClick();
    void edtFileNameAfterDialog(const QString &name);
    void cbxDelimiterChange();
    // Reads the text file again in the code page chosen.
    void cbxCodePageChange();
    void cbxWorksheetChange();
    // Selecting cell (col, row) of the pairing table (wizard row numbers);
    // false when the cell cannot be selected.
    bool grdCurveSelectCell(int col, int row);
    void cbxCurFieldsCloseUp();
    void UpdateCtrls();
    // The import into the grid of the editor's active page; false when the
    // page's first column is unpaired or there is no data page.
    bool ImportBlock();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    // FormClose runs on every way of closing.
    void done(int result) override;

private:
    enum class TImportKind { None, Text, Dbf, Excel };

    void BuildForm();
    QWidget *BuildFilePage();
    QWidget *BuildTextPage();
    QWidget *BuildDbfPage();
    QWidget *BuildExcelPage();
    QWidget *BuildFieldsPage();
    void FormShow();

    // The editor's page that index reaches, "BH Info" replaced by the second page.
    int SkipBhInfo(int index) const;
    TStringGrid *ActiveGrid() const;
    void FillCurFields();
    // The delimiter proposal tried on the file, the entry selected as found.
    void SettleDelimiter(QChar proposal);
    void LoadBlock();
    void LoadDbfStructure();
    void SetCurveTitles(const QStringList &titles, bool clearPairings);
    // Pairs each unpaired file column with the page column of the same name.
    void PairSameNames();
    void PlaceCurFields();
    bool FileChosen() const;
    // Runs a handler, showing what it raises as the command level would (a
    // silent abort shows nothing).
    template <class Handler>
    void Guarded(Handler &&handler);

    TImportKind m_kind = TImportKind::None;
    bool m_shownOnce = false;

    THxWizardHeader *m_header = nullptr;
    QTabWidget *m_pcWizard = nullptr;
    QWidget *m_tsFile = nullptr;
    QWidget *m_tsFields = nullptr;
    QTabWidget *m_pcImportType = nullptr;
    QWidget *m_tsText = nullptr;
    QWidget *m_tsDBF = nullptr;
    QWidget *m_tsExcel = nullptr;
    QToolButton *m_backBtn = nullptr;
    QToolButton *m_nextBtn = nullptr;
    QLabel *m_pnlPage = nullptr;
    QSpinBox *m_edtStartRow = nullptr;
    TFileNameEdit *m_edtFilename = nullptr;
    QSpinBox *m_edtSkipLinestxt = nullptr;
    QComboBox *m_cbxDelimiter = nullptr;
    // The code page of a text file that is not UTF-8.
    QComboBox *m_cbxCodePage = nullptr;
    QPushButton *m_btnViewText = nullptr;
    QTableWidget *m_grdDBFStruct = nullptr;
    QPushButton *m_btnViewDBF = nullptr;
    QComboBox *m_cbxWorksheet = nullptr;
    QSpinBox *m_edtSkipLinesxls = nullptr;
    QPushButton *m_btnViewExcel = nullptr;
    QTableWidget *m_grdCurve = nullptr;
    QComboBox *m_cbxCurFields = nullptr;
    QPushButton *m_btnBack = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnFinish = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnHelp = nullptr;
    bool m_selectingCell = false;
};
