#pragma once
// The LAS import wizard: pick a LAS file, choose the header variables and the
// curves to import and the point tables they go into, optionally two curves
// for an orientation table, set the import options, and import into a data
// module with the LAS writer.
//
// The data editor's LAS import command saves its grids into its module,
// clears its page, sets TheList to that module, shows the wizard modally and
// reloads its page afterwards. It should mark the page changed only when
// Imported() says the import added data: a cancelled wizard, an import that
// found no rows or a cancelled import leaves the module as it was or nearly.

#include "exchange/ULASReader.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;
class TFileNameEdit;
class TFloatEdit;
class THxWizardHeader;
class TQDDataModule;

class TLASQdImportDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLASQdImportDlg(QWidget *parent = nullptr);
    ~TLASQdImportDlg() override;

    // The data module to import into; set before showing, not owned.
    TQDDataModule *TheList = nullptr;
    // The reader of the file chosen; lives as long as the wizard.
    std::unique_ptr<TLASReader> LasImp;
    // A file to load when the wizard is shown.
    QString InputFile;

    // True once Finish ran the writer and it added data to TheList.
    bool Imported() const { return m_imported; }

    // The wizard's pages, in order.
    enum TWizardPage { wpFile, wpCurves, wpOrientation, wpOptions, kWizardPages };

    // The inclination conventions offered on the orientation page, as the
    // writer counts them (0, 90, 180).
    int InclinationConvention() const;

    // How the curves of a survey are recognised.
    struct TSurveyCurve {
        const char *Names[4];
        const char *Word;     // in the description
        const char *NotWith;  // a description with this word is not one
    };

    // Handlers, public so tests and the screens can drive the wizard as a user would.
    void UpdateCtrls();
    void SelectAllBtnClk(bool select);
    void btnSelectAll2Click(bool select);
    void btnBackClick();
    void btnNextClick();
    void btnHelpClick();
    void btnMinMaxClick();
    void btnReportClick();
    void cbxCurFieldsCloseUp(int index);
    // The report written by the last btnReportClick (empty before).
    const QString &ReportFile() const { return m_reportFile; }

    // ---- controls ------------------------------------------------------------
    THxWizardHeader *WizardHeader = nullptr;
    QTabWidget *pcWizard = nullptr;
    QWidget *pnlButtons = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnFinish = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;
    // What reading the file found (hidden while nothing)
    QGroupBox *gbWarnings = nullptr;
    QPlainTextEdit *memWarnings = nullptr;
    // File page
    TFileNameEdit *edtLASName = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblWrap = nullptr;
    // The code page of a file that is not UTF-8
    QComboBox *cbxCodePage = nullptr;
    QTableWidget *grdHeader = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnUnselectAll = nullptr;
    // Curves page
    QTableWidget *grdCurve = nullptr;
    QComboBox *cbxCurFields = nullptr;
    QPushButton *btnSelectAll2 = nullptr;
    QPushButton *btnUnselectAll2 = nullptr;
    QPushButton *btnReport = nullptr;
    QPushButton *btnMinMax = nullptr;
    QLabel *lblNull = nullptr;
    QCheckBox *cbIgnoreNull = nullptr;
    // Orientation page
    QCheckBox *cbOrientation = nullptr;
    QGroupBox *gbOrientation = nullptr;
    QComboBox *cbxAzimuth = nullptr;
    QComboBox *cbxInclination = nullptr;
    QGroupBox *gbInclination = nullptr;
    QRadioButton *rbDipNegHorizontal = nullptr;
    QRadioButton *rbDipPosVertical = nullptr;
    QRadioButton *rbDipPosHorizontal = nullptr;
    QCheckBox *cbDecimate2 = nullptr;
    QSpinBox *edtDecimate2 = nullptr;
    // Options page
    QCheckBox *cbUpdateBhInfo = nullptr;
    QCheckBox *cbFilter = nullptr;
    QGroupBox *gbTop = nullptr;
    QGroupBox *gbBottom = nullptr;
    TFloatEdit *edtMax = nullptr;
    TFloatEdit *edtMin = nullptr;
    QCheckBox *cbConvert = nullptr;
    QGroupBox *gbConvert = nullptr;
    QRadioButton *rbFtMeters = nullptr;
    QRadioButton *rbMetersFt = nullptr;
    QRadioButton *rbCustom = nullptr;
    TFloatEdit *edtCustom = nullptr;
    QCheckBox *cbNullValues = nullptr;
    QLineEdit *edtNullReplace = nullptr;
    QCheckBox *cbDecimate = nullptr;
    QGroupBox *gbDecimate = nullptr;
    QSpinBox *edtDecimate = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildFilePage();
    QWidget *BuildCurvePage();
    QWidget *BuildOrientationPage();
    QWidget *BuildOptionsPage();
    QWidget *BuildButtonPanel();
    QTableWidget *BuildGrid(const QString &name, const QStringList &titles);

    void FormShow();
    void edtLASNameChange(const QString &text);
    void FillHeaderGrid();
    void FillCurveGrid();
    // "<curve>_<n>" with the smallest n from 2 that neither a table of the
    // data file (existing, by its name folded for case) nor one chosen so far
    // (taken, folded) has.
    static QString FreeTableName(const QString &curveName, const QSet<QString> &taken,
                                 const QHash<QString, QString> &existing);
    // The position in the orientation lists of the first curve of the kind; -1 for none.
    int SurveyCurve(const TSurveyCurve &kind) const;
    void ShowWarnings();
    // Each column as wide as its texts, all within the width the grid shows.
    void SizeColumns(QTableWidget *grid);
    void ShowPage(int page);

    // The variable or curve a check-box row stands for; nullptr for the
    // depth curve, an empty header row and rows past the file's lines.
    TLASVar *RowVar(const QTableWidget *grid, int row) const;
    bool RowChecked(const QTableWidget *grid, int row) const;
    void ToggleRow(QTableWidget *grid, int row);
    void GrdSelectCell(QTableWidget *grid, int row, int column);
    void PlaceTableChooser(int row);
    void HideTableChooser();
    // Adds a table name to the chooser in its sorted place.
    int AddChooserItem(const QString &name);
    bool AskNewTableName(int row);
    void ApplyTable(int row, const QString &table);
    // The checks of Finish, in order; false after showing the first that fails.
    bool FinishChecksPass();
    void SetReaderOptions();
    void RunImport();

    bool m_formShown = false;
    bool m_imported = false;
    QString m_reportFile;
};
