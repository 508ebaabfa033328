#pragma once
// "LAS Export": the five-page wizard that writes the data of one data editor
// as a LAS file. It lists the exportable curves of the data module, lets the
// user choose and describe them, collects the depth grid, units, null value,
// number formats and the well-information and parameter lines, keeps its
// options in the settings' "LAS" section and hands everything to TLASExport.

#include "exchange/ULASExport.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QWidget;
class TFileNameEdit;
class TFloatEdit;
class THxWizardHeader;
class TQDDataModule;

class TLASExportFrm : public QDialog {
    Q_OBJECT
public:
    explicit TLASExportFrm(QWidget *parent = nullptr);
    ~TLASExportFrm() override;

    // The data module to export; set by the caller before the wizard is shown.
    TQDDataModule *TheList = nullptr;
    // The curves of the module as listed: entry r - 1 is row r of grdCurves.
    TDataRecList Curves;

    // The text a cell of the curve list shows: its own, or for a unit or a
    // description the data does not give, the word saying it is unknown
    // (the cell itself stays empty, and so does the file's field).
    QString CurveCellText(int row, int column) const;

    // The wizard's page change: header page, Next or Finish, Back.
    void UpdateCtrls();
    // The depth rows of the well information from the depth controls; the
    // depth unit text.
    QString RefreshDepthRows();
    // Reads and writes the mnemonic file of the well information.
    void SaveMnemonicFile(const QString &fileName) const;
    void LoadMnemonicFile(const QString &fileName);

    // The buttons' actions.
    void btnBackClick();
    void btnNextClick();
    void btnHelpClick();
    void btnSaveClick();
    void btnOpenClick();
    void SelectAll(bool enabled);
    void miAddCanadaClick();
    void miAddLatLongClick();
    void miAddXYClick();

    // Controls, by the names the wizard's parts go by.
    THxWizardHeader *WizardHeader = nullptr;
    QTabWidget *pcWizard = nullptr;
    QWidget *tsFile = nullptr;
    QWidget *tsDepth = nullptr;
    QWidget *tsCurves = nullptr;
    QWidget *tsOptions = nullptr;
    QWidget *TabSheet1 = nullptr;

    TFileNameEdit *edtLASName = nullptr;
    QRadioButton *rbWindows = nullptr;
    QRadioButton *rbUnix = nullptr;

    QRadioButton *rbFeet = nullptr;
    QRadioButton *rbMeters = nullptr;
    QRadioButton *rbOtherUnits = nullptr;
    QLineEdit *edtOtherUnits = nullptr;
    TFloatEdit *edtStartDepth = nullptr;
    TFloatEdit *edtStopDepth = nullptr;
    TFloatEdit *edtStepDepth = nullptr;
    QCheckBox *cbPositiveDepth = nullptr;
    QCheckBox *cbFixedColumnWidth = nullptr;
    QLineEdit *edtNull = nullptr;
    QSpinBox *edtDepthDec = nullptr;
    QSpinBox *edtDataDec = nullptr;
    QSpinBox *edtDefColWidth = nullptr;
    QRadioButton *rbClosest = nullptr;
    QRadioButton *rbWeighted = nullptr;
    QGroupBox *gbOrientation = nullptr;
    QComboBox *cmbOrientation = nullptr;
    QCheckBox *cbOrientation = nullptr;

    QTableWidget *grdCurves = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnUnselectAll = nullptr;

    QTableWidget *grdWellInfo = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnSave = nullptr;
    QToolButton *btnAddFields = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *miAddCanada = nullptr;
    QMenu *miAddLocationFields = nullptr;
    QAction *miAddLatLong = nullptr;
    QAction *miAddXY = nullptr;

    QTableWidget *grdParameters = nullptr;
    QCheckBox *cbParameters = nullptr;

    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnFinish = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFilePage();
    void buildDepthPage();
    void buildCurvesPage();
    void buildWellInfoPage();
    void buildParametersPage();
    void FormShow();
    void LoadSettings();
    void SaveSettings();
    // The depth unit, step and well name the data itself gives, unless the
    // user chose another unit or step for data of its kind before.
    void LoadDataDefaults();
    void LoadCurves();
    // The depth unit text of the unit buttons, and the buttons set from one.
    QString unitText() const;
    void showUnitText(const QString &units);
    void AddWellInfoRow(const QString &Mnemonic, const QString &Description);
    int wellInfoRowOf(const QString &mnemonic) const;
    void sizeColumns(QTableWidget *grid);
    bool checkEntries(double &start, double &stop, double &step);
    void RunExport(double start, double stop, double step);
    void refuse(QWidget *page, QWidget *focus, bool selectAll, const QString &message);

    bool m_shown = false;
    // What the data says of itself: the unit of its depths and the step it
    // was sampled at (1 when it does not tell).
    TUnits m_dataUnit = tuUnknown;
    double m_dataStep = 1;
};
