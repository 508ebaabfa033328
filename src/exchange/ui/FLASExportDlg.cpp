/*
 * Runs the LAS export wizard, whose five pages settle the file and line ends, the depth unit and
 * range, the curves, the well information and the parameters, before Finish writes the LAS file.
 * The constructor just builds the controls; the data of TheList come in at the first show, when
 * FormShow fills the preset rows, then the settings, the data's own defaults and the curves.
 * Curves and grdCurves run in parallel, record i of the one being table row i of the other, and
 * RunExport pairs them by that number. RefreshDepthRows copies the depth page into the first four
 * well-information rows whenever the wizard arrives at a page before the last, and once more
 * before writing. Finish goes through checkEntries, SaveSettings and RunExport in that order, and
 * the dialog is accepted when the export has gone through.
 */
#include "exchange/ui/FLASExportDlg.h"

#include "exchange/LasElevations.h"

#include "shell/ui/DialogEdits.h"
#include "data/BoreholeUnits.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/QDDataModule.h"
#include "exchange/ui/HxWizardHeader.h"
#include "platform/ui/TableColumns.h"
#include "exchange/ui/UIRoutines.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QScreen>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString IniSection = QStringLiteral("LAS");
const QString MnemonicFilter = QStringLiteral("LAS Mnemonic File (*.csv)|*.csv|All Files |*.*");

// The preset well-information rows: mnemonic and description. The first four
// are filled by the wizard from the depth page.
struct TWellInfoPreset {
    const char *Mnemonic;
    const char *Description;
};
// RefreshDepthRows writes rows 1 to 4 by number and not by mnemonic, so STRT, STOP, STEP and NULL
// must stay first and in this order. The rows after them are looked up by name and may be
// reordered or extended.
constexpr TWellInfoPreset WellInfoPresets[] = {
    {"STRT", "Start Depth"},  {"STOP", "Stop Depth"},      {"STEP", "Step"},
    {"NULL", "NULL Value"},   {"COMP", "Company Name"},    {"WELL", "Well Name"},
    {"FLD", "Field Name"},    {"LOC", "Location / Lease"}, {"CNTY", "County"},
    {"STAT", "State Name"},   {"CTRY", "Country Name"},    {"SRVC", "Service Company"},
    {"DATE", "Service Date"}, {"UWI", "Unique Well Id"},   {"API", "API Serial Number"},
};
// Must match the leading rows of WellInfoPresets: cellSelectable locks this many rows, and
// FormShow puts the cursor on the row after them.
constexpr int DepthRows = 4;  // STRT, STOP, STEP, NULL

// The unit and step the user chose are remembered for each kind of data, the
// kind being the depth unit the data file keeps: a choice made while
// exporting a borehole logged in feet must not turn the next metric
// borehole's export into feet, nor its step into one that suits the other
// unit. Only a choice that differs from what the data gives is kept, so an
// export that took the data's own unit and step leaves the next borehole of
// the kind to its own. A borehole whose unit is not known starts with no
// unit chosen: the user is asked, never given a guess.
struct TUnitKind {
    TUnits Unit;
    const char *Key;      // "<Key>Units" and "<Key>Step" in the settings
    // Has to be spelled as unitText returns it: SaveSettings compares the two to tell whether the
    // user's choice differs from the data's own unit.
    const char *Default;  // the unit text this kind starts with
};
// The unknown kind stays last, because unitKindOf falls back on the last entry.
constexpr TUnitKind UnitKinds[] = {
    {tuFeet, "Feet", "FT"},
    {tuMeters, "Meters", "M"},
    {tuUnknown, "Unknown", ""},
};

// Entries of the borehole information that stand for a well-information
// line under another name.
struct TWellInfoAlias {
    // In capitals, since wellInfoAlias compares exactly with a mnemonic that its caller has
    // already put in capitals.
    const char *Entry;     // the entry's name as a mnemonic
    const char *Mnemonic;  // the line it fills
};
constexpr TWellInfoAlias WellInfoAliases[] = {{"CLIENT", "COMP"}, {"COMPANY", "COMP"}};

// Gives an empty text for a mnemonic without another name: "CLIENT" gives "COMP", "WELL" gives
// nothing.
QString wellInfoAlias(const QString &mnemonic)
{
    for (const TWellInfoAlias &alias : WellInfoAliases)
        if (mnemonic == QLatin1String(alias.Entry))
            return QString::fromLatin1(alias.Mnemonic);
    return {};
}

// Entries that the export writes in their own places (the depth unit beside
// the depths, a column's unit and description on its curve line), not as
// parameters.
bool isUnitEntry(const TEditData &entry)
{
    // The column group is left out whole, but of the depth unit's group just the unit entry, so
    // other entries of that group still reach the well information or the parameters.
    return SameText(entry.Group, kColumnInfoGroup) ||
           (SameText(entry.Group, kDepthUnitGroup) && SameText(entry.FieldName, kDepthUnitEntry));
}

// A unit missing from the table is treated as the last kind, the unknown one, so the caller gets a
// valid kind for any value.
const TUnitKind &unitKindOf(TUnits unit)
{
    for (const TUnitKind &kind : UnitKinds)
        if (kind.Unit == unit)
            return kind;
    return UnitKinds[std::size(UnitKinds) - 1];
}

QString unitsKey(const TUnitKind &kind)
{
    return QLatin1String(kind.Key) + QStringLiteral("Units");
}
QString stepKey(const TUnitKind &kind)
{
    return QLatin1String(kind.Key) + QStringLiteral("Step");
}

// Steps closer than this are the same step.
constexpr double StepTolerance = 1e-9;

// A step with two decimals, or as many more as it needs to be read back as
// it is (up to the nine it can be typed with).
QString stepText(double step)
{
    // Tries one decimal more until the text reads back within StepTolerance: 0.5 stays "0.50",
    // while 0.1524 passes "0.15" and "0.152" and ends as "0.1524". One third never comes close
    // enough before the ninth decimal and is cut there. The sign plays no part, so
    // RefreshDepthRows can pass a negative step.
    int decimals = 2;
    while (decimals < 9 && std::fabs(QString::number(step, 'f', decimals).toDouble() - step) > StepTolerance)
        ++decimals;
    return QString::number(step, 'f', decimals);
}

// Used for the well information and the parameters grid alike, and also the order of the values on
// a line of a mnemonic file. The titles given to makeGrid must follow it.
enum TWellInfoCol { wcMnemonic, wcUnits, wcData, wcDescription };
// Must follow the titles given to makeGrid in buildCurvesPage. The order counts as well:
// cellSelectable opens the columns after ccName for editing.
enum TCurveCol { ccSelect, ccName, ccUnits, ccAPI, ccDescription, ccWidth };

// Rows of the grids are counted as in a grid whose row 0 holds the titles:
// data row r is row r - 1 of the table.
QString cellText(const QTableWidget *grid, int col, int row)
{
    // Row 1 is table row 0. A cell without an item, or a row outside the table, reads as empty, so
    // callers need not check first.
    const QTableWidgetItem *item = grid->item(row - 1, col);
    return item ? item->text() : QString();
}

// The titles are in the header and take no table row, so this is also the number of the last data
// row when counted from 1.
int dataRows(const QTableWidget *grid)
{
    return grid->rowCount();
}

// Values of a line of a mnemonic file: separated by commas and, outside
// double quotes, by blanks; a quoted value may hold both, "" standing for ".
QStringList splitMnemonicLine(const QString &line)
{
    // Each pass of the main loop takes one value and the comma after it, if there is one. A, then
    // nothing, then "x ""y""" between commas gives three values: A, an empty one and x "y".
    QStringList values;
    const qsizetype n = line.size();
    // Tabs and other control characters count as blanks here too, as they sort below the space.
    auto blank = [&](qsizetype i) { return i < n && line.at(i) <= u' '; };
    qsizetype i = 0;
    while (blank(i))
        ++i;
    while (i < n) {
        QString value;
        if (line.at(i) == u'"') {
            ++i;
            // A doubled quote adds one quote and reading goes on; a single one closes the value.
            // Without a closing quote the value takes the rest of the line.
            while (i < n) {
                if (line.at(i) == u'"') {
                    if (i + 1 < n && line.at(i + 1) == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line.at(i++);
            }
        } else {
            // An unquoted value ends at a blank as well as at a comma, so Start Depth without
            // quotes becomes two values. A comma met at once gives an empty value, and the step
            // over it below keeps the loop moving.
            const qsizetype from = i;
            while (i < n && line.at(i) > u' ' && line.at(i) != u',')
                ++i;
            value = line.mid(from, i - from);
        }
        values << value;
        while (blank(i))
            ++i;
        if (i < n && line.at(i) == u',') {
            // A comma that ends the line stands before one more, empty value, which the loop would
            // not reach: "A," gives A and an empty text.
            if (i + 1 == n)
                values << QString();
            ++i;
            while (blank(i))
                ++i;
        }
    }
    return values;
}

// The counterpart of splitMnemonicLine: whatever that would split at or take for a quote is put in
// quotes, so the value comes back whole. An empty value needs none, as nothing between two commas
// reads back as empty.
QString quoteMnemonicValue(const QString &value)
{
    const bool needsQuotes = std::any_of(value.begin(), value.end(), [](QChar ch) {
        return ch <= u' ' || ch == u'"' || ch == u',' || ch.category() == QChar::Other_Control;
    });
    if (!needsQuotes)
        return value;
    // The copy is needed because replace changes the text it is called on. The value 5" pipe
    // becomes "5"" pipe".
    return u'"' + QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

// Reads numbers in the format of the local settings, with blanks around them dropped, and returns
// false for a text that is no number.
bool parseLocal(const QString &text, double &value)
{
    return TryStrToFloatFmt(text.trimmed(), value, LocalFormatSettings());
}

// What a curve's unit or description cell shows when the data gives none.
const QString kUnknownCurveText = QStringLiteral("unknown");

// The check box column of the curve grid, and the unknown units and
// descriptions named as such, in the grey of a text not typed.
class TCurveCheckDelegate : public QStyledItemDelegate {
public:
    // Keeps the form because the state of the check boxes is held in its Curves and not in the
    // grid's items.
    TCurveCheckDelegate(TLASExportFrm *form, QObject *parent) : QStyledItemDelegate(parent), m_form(form) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != ccSelect) {
            QStyleOptionViewItem shown = option;
            initStyleOption(&shown, index);
            if (shown.text.isEmpty() && !(shown.state & QStyle::State_Selected)) {
                shown.text = m_form->CurveCellText(index.row(), index.column());
                shown.palette.setColor(QPalette::Text, shown.palette.color(QPalette::PlaceholderText));
            }
            const QWidget *view = option.widget;
            QStyle *style = view ? view->style() : QApplication::style();
            // Drawn through the style directly, since the base class's paint would fill the option
            // from the index again and lose the text and colour set above.
            style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, view);
            return;
        }
        const size_t curve = size_t(index.row());
        // The grid keeps one row even without curves, so a row may have no record behind it; its
        // box is drawn unchecked.
        const bool checked = curve < m_form->Curves.size() && m_form->Curves[curve]->Enabled;
        DrawGridCheckBox(checked, m_form->grdCurves, *painter, option.rect);
    }

private:
    TLASExportFrm *m_form;
};

QTableWidget *makeGrid(QWidget *parent, const QString &name, const QStringList &titles)
{
    auto *grid = new QTableWidget(0, int(titles.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->setVisible(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // These gestures open an editor just where the item's flags allow editing, which fillItems
    // decides cell by cell.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    return grid;
}

QRadioButton *radio(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton *pushButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QSpinBox *spinEdit(QWidget *parent, const QString &name, int low, int high)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(name);
    // A spin box brings a value outside its range to the nearer bound, so LoadSettings can pass on
    // what the settings hold without testing it.
    edit->setRange(low, high);
    return edit;
}

QGroupBox *groupBox(QWidget *parent, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    return box;
}

}  // namespace

// Builds the controls and wires them up without touching the data, which are read at the first
// show. TheList therefore has to be set between the two.
TLASExportFrm::TLASExportFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LASExportFrm"));
    setWindowTitle(QStringLiteral("LAS Export"));

    WizardHeader = new THxWizardHeader(this);
    WizardHeader->setObjectName(QStringLiteral("WizardHeader"));
    // Captions and comments are picked by the tab index that UpdateCtrls hands over, so both lists
    // must keep the order in which the pages are built below.
    WizardHeader->SetCaptions({QStringLiteral("File Selection"), QStringLiteral("Depth Units"),
                               QStringLiteral("Curve Selection"), QStringLiteral("Well Information"),
                               QStringLiteral("Parameter Section")});
    WizardHeader->SetComments({QStringLiteral("Select the output LAS file and format"),
                               QStringLiteral("Enter the depth units"), QStringLiteral("Select which curves to export"),
                               QStringLiteral("Enter standard well information"),
                               QStringLiteral("Enter various parameters relating to this well")});
    ApplyWizardLook(*WizardHeader);

    pcWizard = new QTabWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));
    // The order of these calls is the order of the pages. UpdateCtrls and btnNextClick take the
    // last tab for the one with Finish, whichever page that is.
    buildFilePage();
    buildDepthPage();
    buildCurvesPage();
    buildWellInfoPage();
    buildParametersPage();

    btnHelp = pushButton(this, QStringLiteral("btnHelp"), QStringLiteral("&Help"));
    btnBack = pushButton(this, QStringLiteral("btnBack"), QStringLiteral("&Back"));
    btnNext = pushButton(this, QStringLiteral("btnNext"), QStringLiteral("&Next"));
    btnFinish = pushButton(this, QStringLiteral("btnFinish"), QStringLiteral("&Finish"));
    btnCancel = pushButton(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"));
    btnBack->setEnabled(false);
    btnFinish->setVisible(false);
    btnNext->setDefault(true);

    // The wizard's steps stand together where a dialog's OK stands.
    QDialogButtonBox *buttons = NewDialogButtonRow(this, {{btnBack, QDialogButtonBox::AcceptRole},
                                                          {btnNext, QDialogButtonBox::AcceptRole},
                                                          {btnFinish, QDialogButtonBox::AcceptRole},
                                                          {btnCancel, QDialogButtonBox::RejectRole},
                                                          {btnHelp, QDialogButtonBox::HelpRole}});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(WizardHeader);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(pcWizard, 1);
    body->addWidget(buttons);
    layout->addLayout(body, 1);

    // Connected after the pages and buttons exist: adding the first tab already changes the
    // current page, and UpdateCtrls needs the buttons, the header and the grids.
    connect(pcWizard, &QTabWidget::currentChanged, this, [this] { UpdateCtrls(); });
    connect(btnBack, &QPushButton::clicked, this, &TLASExportFrm::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TLASExportFrm::btnNextClick);
    // Next and Finish share one handler, which tells them apart by the current page.
    connect(btnFinish, &QPushButton::clicked, this, &TLASExportFrm::btnNextClick);
    // Cancel goes past SaveSettings, so the choices made in the wizard are not remembered.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TLASExportFrm::btnHelpClick);

    // FormCreate
    NormalizeFormFonts(this);
    SizeWizardFonts(*WizardHeader, font());
    // Rows tall enough for the editors placed over the cells.
    const QFontInfo info(grdWellInfo->font());
    // Kept at 1 or more because the next line divides by it.
    const int dpi = std::max(1, grdWellInfo->logicalDpiY());
    // One and a half times the font's pixel size at 96 dpi, plus 2: a 12 pixel font gives 12 * 144
    // / 96 + 2 = 20 pixels.
    const int rowHeight = info.pixelSize() * 144 / dpi + 2;
    grdWellInfo->verticalHeader()->setDefaultSectionSize(rowHeight);
    grdCurves->verticalHeader()->setDefaultSectionSize(rowHeight);
    grdParameters->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Resizes arrive at the viewport and not at the grid, so that is where eventFilter listens to
    // fit the columns. The curves grid gets its filter in buildCurvesPage.
    grdWellInfo->viewport()->installEventFilter(this);
    grdParameters->viewport()->installEventFilter(this);
    resize(800, 540);
}

TLASExportFrm::~TLASExportFrm() = default;

void TLASExportFrm::buildFilePage()
{
    tsFile = new QWidget;
    tsFile->setObjectName(QStringLiteral("tsFile"));
    auto *nameBox = groupBox(tsFile, QStringLiteral("LAS Filename"));
    edtLASName = new TFileNameEdit(QStringLiteral("edtLASName"), FileDialogMode::Save, nameBox);
    edtLASName->DefaultExt = QStringLiteral("Las");
    edtLASName->Filter = QStringLiteral("LAS Files (*.las)|*.las|All Files (*.*)|*.*");
    edtLASName->Title = QStringLiteral("Browse");
    (new QVBoxLayout(nameBox))->addWidget(edtLASName);
    // The tool tip follows the text, so a path longer than the field can still be read whole.
    connect(edtLASName, &TFileNameEdit::textChanged, this,
            [this](const QString &text) { edtLASName->setToolTip(text); });

    auto *formatBox = groupBox(tsFile, QStringLiteral("Format"));
    // Radio buttons with the same parent exclude each other, so each set of choices needs a box of
    // its own as parent.
    rbWindows = radio(formatBox, QStringLiteral("rbWindows"), QStringLiteral("Windows (CR + LF)"));
    rbUnix = radio(formatBox, QStringLiteral("rbUnix"), QStringLiteral("Unix + Mac (LF)"));
    auto *formatLayout = new QVBoxLayout(formatBox);
    formatLayout->addWidget(rbWindows);
    formatLayout->addWidget(rbUnix);

    auto *layout = new QVBoxLayout(tsFile);
    layout->addWidget(nameBox);
    layout->addWidget(formatBox);
    layout->addStretch(1);
    pcWizard->addTab(tsFile, QStringLiteral("Select File"));
}

void TLASExportFrm::buildDepthPage()
{
    tsDepth = new QWidget;
    tsDepth->setObjectName(QStringLiteral("tsDepth"));

    auto *unitsBox = groupBox(tsDepth, QStringLiteral("Depth Units"));
    rbFeet = radio(unitsBox, QStringLiteral("rbFeet"), QStringLiteral("&Feet (Ft)"));
    rbMeters = radio(unitsBox, QStringLiteral("rbMeters"), QStringLiteral("&Meters (M)"));
    rbOtherUnits = radio(unitsBox, QStringLiteral("rbOtherUnits"), QStringLiteral("Other Units"));
    edtOtherUnits = new QLineEdit(unitsBox);
    edtOtherUnits->setObjectName(QStringLiteral("edtOtherUnits"));
    auto *unitsLayout = new QGridLayout(unitsBox);
    unitsLayout->addWidget(rbFeet, 0, 0);
    unitsLayout->addWidget(rbMeters, 1, 0);
    unitsLayout->addWidget(rbOtherUnits, 2, 0);
    unitsLayout->addWidget(edtOtherUnits, 2, 1);

    auto *rangeBox = groupBox(tsDepth, QStringLiteral("Start, Stop, Step"));
    edtStartDepth = new TFloatEdit(QStringLiteral("edtStartDepth"), 9, rangeBox);
    edtStopDepth = new TFloatEdit(QStringLiteral("edtStopDepth"), 9, rangeBox);
    edtStepDepth = new TFloatEdit(QStringLiteral("edtStepDepth"), 9, rangeBox);
    auto *rangeLayout = new QFormLayout(rangeBox);
    rangeLayout->addRow(QStringLiteral("Starting Depth"), edtStartDepth);
    rangeLayout->addRow(QStringLiteral("Ending Depth"), edtStopDepth);
    rangeLayout->addRow(QStringLiteral("Step (Interval) "), edtStepDepth);

    auto *additionalBox = groupBox(tsDepth, QStringLiteral("Additional"));
    cbPositiveDepth = checkBox(additionalBox, QStringLiteral("cbPositiveDepth"), QStringLiteral("Positive Depth"));
    cbFixedColumnWidth =
        checkBox(additionalBox, QStringLiteral("cbFixedColumnWidth"), QStringLiteral("Use Fixed Column Widths"));
    cbFixedColumnWidth->setToolTip(QStringLiteral("Specify the number of characters per column\r\nfor each exported "
                                                  "column. The numbers will be \r\npadded so that they are right "
                                                  "justified."));
    edtNull = new QLineEdit(additionalBox);
    edtNull->setObjectName(QStringLiteral("edtNull"));
    edtDepthDec = spinEdit(additionalBox, QStringLiteral("edtDepthDec"), 0, 9);
    edtDataDec = spinEdit(additionalBox, QStringLiteral("edtDataDec"), 0, 9);
    edtDefColWidth = spinEdit(additionalBox, QStringLiteral("edtDefColWidth"), 1, 999999);
    // Matches the check box, which starts unchecked; the toggled connection below keeps the two in
    // step from then on.
    edtDefColWidth->setEnabled(false);
    // A LAS column is as wide as this many characters.
    edtDefColWidth->setSuffix(QStringLiteral(" characters"));
    auto *additionalLayout = new QFormLayout(additionalBox);
    additionalLayout->addRow(cbPositiveDepth);
    additionalLayout->addRow(cbFixedColumnWidth);
    additionalLayout->addRow(QStringLiteral("Null Value"), edtNull);
    additionalLayout->addRow(QStringLiteral("Depth Decimals"), edtDepthDec);
    additionalLayout->addRow(QStringLiteral("Data Decimals"), edtDataDec);
    additionalLayout->addRow(QStringLiteral("Depth + Default Column Width"), edtDefColWidth);
    connect(cbFixedColumnWidth, &QCheckBox::toggled, edtDefColWidth, &QWidget::setEnabled);

    auto *resampleBox = groupBox(tsDepth, QStringLiteral("Resampling Method"));
    resampleBox->setToolTip(QStringLiteral("How to resample data ro match the specified interval."));
    rbClosest = radio(resampleBox, QStringLiteral("rbClosest"), QStringLiteral("Closest Point"));
    rbWeighted = radio(resampleBox, QStringLiteral("rbWeighted"), QStringLiteral("Weighted Average"));
    auto *resampleLayout = new QVBoxLayout(resampleBox);
    resampleLayout->addWidget(rbClosest);
    resampleLayout->addWidget(rbWeighted);

    gbOrientation = groupBox(tsDepth, QStringLiteral("Orientation/Survey"));
    gbOrientation->setObjectName(QStringLiteral("gbOrientation"));
    // Stays empty here. LoadCurves adds one entry for each orientation table, and FormShow
    // disables the whole box when there is none.
    cmbOrientation = new QComboBox(gbOrientation);
    cmbOrientation->setObjectName(QStringLiteral("cmbOrientation"));
    cbOrientation = checkBox(gbOrientation, QStringLiteral("cbOrientation"), QStringLiteral("Include Orientation"));
    auto *orientationLayout = new QVBoxLayout(gbOrientation);
    orientationLayout->addWidget(cmbOrientation);
    orientationLayout->addWidget(cbOrientation);

    auto *left = new QVBoxLayout;
    left->addWidget(unitsBox);
    left->addWidget(rangeBox);
    left->addWidget(resampleBox);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(additionalBox);
    right->addWidget(gbOrientation);
    right->addStretch(1);
    auto *layout = new QHBoxLayout(tsDepth);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    pcWizard->addTab(tsDepth, QStringLiteral("Depth"));
}

void TLASExportFrm::buildCurvesPage()
{
    tsCurves = new QWidget;
    tsCurves->setObjectName(QStringLiteral("tsCurves"));
    grdCurves = makeGrid(tsCurves, QStringLiteral("grdCurves"),
                         {QStringLiteral("Select"), QStringLiteral("Name"), QStringLiteral("Units"),
                          QStringLiteral("API"), QStringLiteral("Description"), QStringLiteral("Fixed Column Width")});
    grdCurves->setItemDelegate(new TCurveCheckDelegate(this, grdCurves));
    // Clicks also arrive at the viewport; eventFilter turns those in the Select column into a
    // change of the curve's Enabled flag.
    grdCurves->viewport()->installEventFilter(this);
    btnSelectAll = pushButton(tsCurves, QStringLiteral("btnSelectAll"), QStringLiteral("&All"));
    btnSelectAll->setToolTip(QStringLiteral("Select All curves"));
    btnUnselectAll = pushButton(tsCurves, QStringLiteral("btnUnselectAll"), QStringLiteral("&None"));
    btnUnselectAll->setToolTip(QStringLiteral("Select none of the curves"));
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { SelectAll(false); });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnUnselectAll);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(tsCurves);
    layout->addWidget(grdCurves, 1);
    layout->addLayout(buttons);
    pcWizard->addTab(tsCurves, QStringLiteral("Select Curves"));
}

void TLASExportFrm::buildWellInfoPage()
{
    tsOptions = new QWidget;
    tsOptions->setObjectName(QStringLiteral("tsOptions"));
    grdWellInfo = makeGrid(tsOptions, QStringLiteral("grdWellInfo"),
                           {QStringLiteral("LAS Mnemonic"), QStringLiteral("Units"), QStringLiteral("Data"),
                            QStringLiteral("Description")});
    btnOpen = pushButton(tsOptions, QStringLiteral("btnOpen"), QStringLiteral("&Open"));
    btnSave = pushButton(tsOptions, QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnAddFields = new QToolButton(tsOptions);
    btnAddFields->setObjectName(QStringLiteral("btnAddFields"));
    btnAddFields->setText(QStringLiteral("Add Fields"));
    // The button has no action of its own, so a click opens the menu at once.
    btnAddFields->setPopupMode(QToolButton::InstantPopup);
    btnAddFields->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PopupMenu1 = new QMenu(btnAddFields);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    miAddCanada = PopupMenu1->addAction(QStringLiteral("Add Canadian fields"));
    miAddCanada->setObjectName(QStringLiteral("miAddCanada"));
    miAddLocationFields = PopupMenu1->addMenu(QStringLiteral("Add Location Fields"));
    miAddLocationFields->setObjectName(QStringLiteral("miAddLocationFields"));
    miAddLatLong = miAddLocationFields->addAction(QStringLiteral("Add Latitude/Longitude"));
    miAddLatLong->setObjectName(QStringLiteral("miAddLatLong"));
    miAddXY = miAddLocationFields->addAction(QStringLiteral("Add XY Coordinate fields"));
    miAddXY->setObjectName(QStringLiteral("miAddXY"));
    btnAddFields->setMenu(PopupMenu1);
    connect(miAddCanada, &QAction::triggered, this, &TLASExportFrm::miAddCanadaClick);
    connect(miAddLatLong, &QAction::triggered, this, &TLASExportFrm::miAddLatLongClick);
    connect(miAddXY, &QAction::triggered, this, &TLASExportFrm::miAddXYClick);
    connect(btnOpen, &QPushButton::clicked, this, &TLASExportFrm::btnOpenClick);
    connect(btnSave, &QPushButton::clicked, this, &TLASExportFrm::btnSaveClick);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnAddFields);
    buttons->addStretch(1);
    btnAddFields->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(tsOptions);
    layout->addWidget(grdWellInfo, 1);
    layout->addLayout(buttons);
    pcWizard->addTab(tsOptions, QStringLiteral("Well Information"));
}

void TLASExportFrm::buildParametersPage()
{
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    grdParameters = makeGrid(TabSheet1, QStringLiteral("grdParameters"),
                             {QStringLiteral("LAS Mnemonic"), QStringLiteral("Units"), QStringLiteral("Value"),
                              QStringLiteral("Description")});
    grdParameters->setRowCount(1);
    cbParameters =
        checkBox(TabSheet1, QStringLiteral("cbParameters"), QStringLiteral("Include Parameter Information Section"));
    // Not among the settings, so each new wizard starts with the section included.
    cbParameters->setChecked(true);
    auto *layout = new QVBoxLayout(TabSheet1);
    layout->addWidget(grdParameters, 1);
    layout->addWidget(cbParameters);
    pcWizard->addTab(TabSheet1, QStringLiteral("Parameter Section"));
}

// ---------------------------------------------------------------------------
// Cells
// ---------------------------------------------------------------------------

namespace {

// Which cells may be selected and edited: the curves' columns after the
// name, the well information after the depth rows, every parameter.
bool cellSelectable(const TLASExportFrm &form, const QTableWidget *grid, int col, int row)
{
    // The Select column is left out because a click toggles it, and the name because it comes from
    // the data. Rows are counted from 1, as in cellText.
    if (grid == form.grdCurves)
        return row > 0 && col > ccName;
    // The depth rows are locked since RefreshDepthRows writes over them, which would undo anything
    // typed there.
    if (grid == form.grdWellInfo)
        return row > DepthRows;
    return row > 0;
}

// Every cell holds an item, so cells never typed into follow the same rules.
void fillItems(const TLASExportFrm &form, QTableWidget *grid)
{
    // Has to run again after rows are added, because new rows come without items. Going over the
    // cells that already have one just sets the same flags again.
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            QTableWidgetItem *item = grid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid->setItem(r, c, item);
            }
            // The loop counts rows from 0 and cellSelectable from 1, hence the r + 1: table row 4
            // is row 5 and the first well-information row that can be edited.
            item->setFlags(cellSelectable(form, grid, c, r + 1)
                               ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                               : Qt::ItemIsEnabled);
        }
}

// Writes one cell, with row counted from 1, and lengthens the grid when the row lies past its end.
// Rows it has to skip over are added empty.
void setCell(const TLASExportFrm &form, QTableWidget *grid, int col, int row, const QString &text)
{
    if (grid->rowCount() < row)
        grid->setRowCount(row);
    // Without this a cell of a row just added would have no item, and the next line would go
    // through a null pointer.
    fillItems(form, grid);
    grid->item(row - 1, col)->setText(text);
}

}  // namespace

// Gives the first matching row, counted from 1 and ignoring case, or -1, which is why callers test
// for more than 0. On the preset rows "WELL" gives 6.
int TLASExportFrm::wellInfoRowOf(const QString &mnemonic) const
{
    for (int row = 1; row <= dataRows(grdWellInfo); ++row)
        if (SameText(cellText(grdWellInfo, wcMnemonic, row), mnemonic))
            return row;
    return -1;
}

// Leaves a mnemonic that is already listed alone, with the data typed beside it. Choosing a menu
// entry twice therefore adds nothing, and GDAT, shared by two of the menus, appears once.
void TLASExportFrm::AddWellInfoRow(const QString &Mnemonic, const QString &Description)
{
    if (wellInfoRowOf(Mnemonic) > 0)
        return;
    // Taken once for both cells: the first setCell adds the row, so counting again would put the
    // description one row too low.
    const int row = dataRows(grdWellInfo) + 1;
    setCell(*this, grdWellInfo, wcMnemonic, row, Mnemonic);
    setCell(*this, grdWellInfo, wcDescription, row, Description);
}

void TLASExportFrm::miAddCanadaClick()
{
    AddWellInfoRow(QStringLiteral("PROV"), QStringLiteral("Province"));
    AddWellInfoRow(QStringLiteral("LIC"), QStringLiteral("License Number"));
}

void TLASExportFrm::miAddLatLongClick()
{
    AddWellInfoRow(QStringLiteral("LATI"), QStringLiteral("Latitude"));
    AddWellInfoRow(QStringLiteral("LONG"), QStringLiteral("Longitude"));
    AddWellInfoRow(QStringLiteral("GDAT"), QStringLiteral("Geodetic Datum"));
}

void TLASExportFrm::miAddXYClick()
{
    AddWellInfoRow(QStringLiteral("X"), QStringLiteral("X or East-West coordinate"));
    AddWellInfoRow(QStringLiteral("Y"), QStringLiteral("Y or North South coordinate"));
    AddWellInfoRow(QStringLiteral("GDAT"), QStringLiteral("Geodetic Datum"));
    AddWellInfoRow(QStringLiteral("HZCS"), QStringLiteral("Horizontal Co-ordinate System"));
}

// ---------------------------------------------------------------------------
// Showing
// ---------------------------------------------------------------------------

void TLASExportFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden. Loading twice would append the curves to
    // Curves a second time and discard what the user has entered.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Fills the form in a fixed order: the preset rows first, since the later steps look them up by
// mnemonic, then the settings and the data, and the curves grid at the end, when the number of
// curves is known.
void TLASExportFrm::FormShow()
{
    // Gives the widgets their real sizes now, because sizeColumns below works from the width of
    // the viewports.
    if (layout())
        layout()->activate();
    pcWizard->setCurrentWidget(tsFile);

    grdCurves->setRowCount(1);
    sizeColumns(grdCurves);

    grdWellInfo->setRowCount(int(std::size(WellInfoPresets)));
    fillItems(*this, grdWellInfo);
    int row = 1;
    for (const TWellInfoPreset &preset : WellInfoPresets) {
        setCell(*this, grdWellInfo, wcMnemonic, row, QString::fromLatin1(preset.Mnemonic));
        setCell(*this, grdWellInfo, wcDescription, row, QString::fromLatin1(preset.Description));
        ++row;
    }
    // The edits are not loaded yet, so these values are provisional; UpdateCtrls writes them again
    // further down.
    RefreshDepthRows();
    sizeColumns(grdWellInfo);
    sizeColumns(grdParameters);
    // Here the row is counted from 0, so DepthRows is the first row after the locked ones, COMP.
    grdWellInfo->setCurrentCell(DepthRows, wcData);
    fillItems(*this, grdParameters);

    // The order counts: LoadDataDefaults puts in the borehole's well name, which LoadCurves may
    // replace by an entry of the data. UpdateCtrls follows both, as it copies the loaded depths,
    // unit and null value into the first four rows.
    LoadSettings();
    LoadDataDefaults();
    LoadCurves();
    if (cmbOrientation->count() == 0)
        EnableGroupBoxControls(gbOrientation, false);
    UpdateCtrls();

    // Table row i belongs to Curves[i] from here on. Without curves one blank row remains, which
    // is why other methods compare a row with the size of Curves.
    grdCurves->setRowCount(std::max<int>(1, int(Curves.size())));
    fillItems(*this, grdCurves);
    // Built once for all the curves, and left out when there is no list to take units and
    // descriptions from.
    const std::optional<TColumnInfoTable> known =
        TheList ? std::optional<TColumnInfoTable>(std::in_place, *TheList) : std::nullopt;
    for (size_t i = 0; i < Curves.size(); ++i) {
        grdCurves->item(int(i), ccName)->setText(Curves[i]->Name);
        if (known) {
            // A unit or description that is empty here stays empty in the cell and is shown as
            // unknown by CurveCellText.
            const TColumnInfo info = known->Find(Curves[i]->Name);
            grdCurves->item(int(i), ccUnits)->setText(info.Unit);
            grdCurves->item(int(i), ccDescription)->setText(info.Description);
        }
    }
    // The first cell that can be edited, since Select and Name are locked.
    grdCurves->setCurrentCell(0, ccUnits);
}

// The text to show for a cell, with row counted from 0 unlike in cellText. Just an empty unit or
// description of a listed curve is replaced: an empty API cell, or the blank row of a grid without
// curves, stays empty.
QString TLASExportFrm::CurveCellText(int row, int column) const
{
    const QTableWidgetItem *item = grdCurves->item(row, column);
    const QString text = item ? item->text() : QString();
    const bool known = row >= int(Curves.size()) || (column != ccUnits && column != ccDescription);
    return text.isEmpty() && !known ? kUnknownCurveText : text;
}

// Reads what holds for any borehole. The unit and the step depend on the data and are left to
// LoadDataDefaults.
void TLASExportFrm::LoadSettings()
{
    const TUSIniFile &ini = *DNA().QdINI;
    // The line ends of this system until the user asks for Windows ones.
    const bool windows = ini.ReadBool(IniSection, QStringLiteral("Windows"), false);
    rbWindows->setChecked(windows);
    rbUnix->setChecked(!windows);
    const bool closest = ini.ReadBool(IniSection, QStringLiteral("ClosestPt"), true);
    rbClosest->setChecked(closest);
    rbWeighted->setChecked(!closest);
    cbPositiveDepth->setChecked(ini.ReadBool(IniSection, QStringLiteral("PositiveDepth"), true));
    cbFixedColumnWidth->setChecked(ini.ReadBool(IniSection, QStringLiteral("FixedColumnWidth"), true));
    // The toggled signal is sent on a change alone, so a box that was already in the loaded state
    // would not set the width field by itself.
    edtDefColWidth->setEnabled(cbFixedColumnWidth->isChecked());
    edtDefColWidth->setValue(ini.ReadInteger(IniSection, QStringLiteral("ColumnWidth"), 10));
    edtNull->setText(ini.ReadString(IniSection, QStringLiteral("ExportNull"), QStringLiteral("-999.25")));
    edtDepthDec->setValue(ini.ReadInteger(IniSection, QStringLiteral("DepthDec"), 4));
    edtDataDec->setValue(ini.ReadInteger(IniSection, QStringLiteral("Decimals"), 4));
}

// Called once the entries have passed checkEntries and before the export, so the choices are kept
// even when writing the file then fails.
void TLASExportFrm::SaveSettings()
{
    TUSIniFile &ini = *DNA().QdINI;
    ini.WriteBool(IniSection, QStringLiteral("Windows"), rbWindows->isChecked());
    ini.WriteBool(IniSection, QStringLiteral("ClosestPt"), rbClosest->isChecked());
    ini.WriteBool(IniSection, QStringLiteral("PositiveDepth"), cbPositiveDepth->isChecked());
    ini.WriteInteger(IniSection, QStringLiteral("ColumnWidth"), edtDefColWidth->value());
    ini.WriteBool(IniSection, QStringLiteral("FixedColumnWidth"), cbFixedColumnWidth->isChecked());
    ini.WriteString(IniSection, QStringLiteral("ExportNull"), edtNull->text());
    ini.WriteInteger(IniSection, QStringLiteral("DepthDec"), edtDepthDec->value());
    ini.WriteInteger(IniSection, QStringLiteral("Decimals"), edtDataDec->value());
    // With metric data, M deletes the key "MetersUnits", and FT writes FT under it for the next
    // metric borehole. With an unknown data unit the choice is not stored, so the user is asked
    // again next time.
    const TUnitKind &kind = unitKindOf(m_dataUnit);
    const QString units = unitText();
    if (m_dataUnit == tuUnknown || units == QLatin1String(kind.Default) || units.isEmpty())
        ini.DeleteKey(IniSection, unitsKey(kind));
    else
        ini.WriteString(IniSection, unitsKey(kind), units);
    // The direction of the step is no choice to remember, since it follows from the depths, so the
    // size alone is compared and stored.
    const double step = std::fabs(edtStepDepth->Value());
    // Deleting the key also clears an older choice: with a data step of 0.5, typing 0.25 stores it
    // and typing 0.5 later removes it. The second test is written as not greater than 0 so that a
    // NaN is dropped as well.
    if (std::fabs(step - m_dataStep) <= StepTolerance || !(step > 0))
        ini.DeleteKey(IniSection, stepKey(kind));
    else
        ini.WriteFloat(IniSection, stepKey(kind), step);
    try {
        // Makes the settings file's folder, with any parents it lacks, as UpdateFile has to write
        // into it.
        QDir().mkpath(QFileInfo(ini.FileName()).absolutePath());
        ini.UpdateFile();
    } catch (const std::exception &) {
        // The settings reach the file when the program ends; the export goes on.
    }
}

// Sets m_dataUnit and m_dataStep, which serve here as the defaults and later in SaveSettings as
// the measure of whether the user chose something else.
void TLASExportFrm::LoadDataDefaults()
{
    if (TheList) {
        m_dataUnit = ModuleDepthUnit(*TheList);
        const double step = DataDepthStep(*TheList);
        // Data that give no usable step are exported at a step of 1 unless the user remembered or
        // types another.
        m_dataStep = step > 0 ? step : 1;
        // Before the edit texts, so an entry of the well's own name still wins.
        if (const int row = wellInfoRowOf(QStringLiteral("WELL")); row > 0)
            setCell(*this, grdWellInfo, wcData, row, BoreholeWellName(*TheList));
    }
    const TUSIniFile &ini = *DNA().QdINI;
    const TUnitKind &kind = unitKindOf(m_dataUnit);
    // With an unknown unit no button gets selected, and checkEntries holds Finish back until the
    // user chooses one.
    showUnitText(m_dataUnit == tuUnknown ? QString()
                                         : ini.ReadString(IniSection, unitsKey(kind), QLatin1String(kind.Default)));
    const double step = ini.ReadFloat(IniSection, stepKey(kind), m_dataStep);
    // A stored step that is zero, negative or not finite is passed over in favour of the data's
    // own.
    edtStepDepth->SetValue(step > 0 && std::isfinite(step) ? step : m_dataStep);
}

// Empty when no button is chosen or when Other Units has no text; checkEntries tells these two
// cases apart for its message.
QString TLASExportFrm::unitText() const
{
    if (rbFeet->isChecked())
        return QStringLiteral("FT");
    if (rbMeters->isChecked())
        return QStringLiteral("M");
    return rbOtherUnits->isChecked() ? edtOtherUnits->text() : QString();
}

void TLASExportFrm::showUnitText(const QString &units)
{
    // No unit is no choice: all three buttons clear.
    for (QRadioButton *button : {rbFeet, rbMeters, rbOtherUnits}) {
        // While buttons exclude each other, the checked one cannot be cleared by itself. The rule
        // is lifted for each button while it is cleared and then put back.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    if (units.isEmpty())
        return;
    // Compared with capitals and all, so "FT" and "M" select their own buttons, while any other
    // text, "ft" included, goes to Other Units as it stands.
    rbFeet->setChecked(units == u"FT");
    rbMeters->setChecked(units == u"M");
    rbOtherUnits->setChecked(units != u"FT" && units != u"M");
    if (rbOtherUnits->isChecked())
        edtOtherUnits->setText(units);
}

// Turns the tables of the list into curve records, orientation choices, well-information values
// and parameters, according to their type. It appends to Curves without clearing it, so it must
// run once for each form, which showEvent sees to.
void TLASExportFrm::LoadCurves()
{
    if (!TheList)
        return;
    edtStartDepth->SetValue(TheList->TopDepth);
    edtStopDepth->SetValue(TheList->BaseDepth);
    int parameterRows = 0;
    auto addCurve = [this](const QString &name, const QString &group, TQDData kind) {
        Curves.push_back(std::make_unique<TDataRec>(name, group, kind));
    };
    for (int i = 0; i < TheList->Count(); ++i) {
        const TBaseDataList *list = TheList->Items(i);
        switch (list->TableType()) {
        // A point or interval table is one curve with the table's own name.
        case qdPoint:
        case qdInterval:
            addCurve(list->TableName, list->GroupName, list->TableType());
            break;
        // Each field of a percentage table becomes a curve of its own, with the table's name as
        // its group.
        case qdPercentage:
            if (const auto *percent = dynamic_cast<const TPercentDataList *>(list))
                for (const QString &field : percent->Fields)
                    addCurve(field, list->TableName, qdPercentage);
            break;
        case qdTadpole:
            // One curve for each value of the tadpoles: a table named Dips gives Dips_Azimuth,
            // Dips_Dip, Dips_Color and Dips_Value, grouped under "Dips_" with the underscore.
            for (const char *value : {"Azimuth", "Dip", "Color", "Value"})
                addCurve(list->TableName + u'_' + QLatin1String(value), list->TableName + u'_', qdTadpole);
            break;
        case qdFracture:
            for (const char *value : {"Azimuth", "Dip", "Color", "Radius", "Aperture"})
                addCurve(list->TableName + u'_' + QLatin1String(value), list->TableName + u'_', qdFracture);
            break;
        case qdOrientation:
            // An orientation table gives no curve to the list. RunExport adds its azimuth and dip
            // from the entry chosen here, the first one unless the user picks another.
            cmbOrientation->addItem(list->TableName);
            cbOrientation->setChecked(true);
            cmbOrientation->setCurrentIndex(0);
            break;
        case qdText: {
            // The lines that an entry of their own mnemonic fills.
            QSet<QString> ownLines;
            // Gathered in a pass of its own, so that an entry under another name gives way even
            // when the line's own entry comes later in the table.
            for (const TBaseData *item : *list)
                if (const auto *entity = dynamic_cast<const TEditData *>(item))
                    ownLines.insert(MakeIdentifier(entity->FieldName).toUpper());
            for (const TBaseData *item : *list) {
                const auto *entity = dynamic_cast<const TEditData *>(item);
                if (!entity || isUnitEntry(*entity))
                    continue;
                const QString mnemonic = MakeIdentifier(entity->FieldName).toUpper();
                const int row = wellInfoRowOf(mnemonic);
                // When two entries share a mnemonic, the later one stays. An entry named STRT,
                // STOP, STEP or NULL lands in the depth rows, where the refresh at the end of
                // FormShow writes over it.
                if (row > 0) {
                    setCell(*this, grdWellInfo, wcData, row, entity->Text);
                    continue;
                }
                // An entry under another name ("Client" for COMP) fills its
                // line unless the line's own entry does.
                const QString alias = wellInfoAlias(mnemonic);
                // The line must also still be empty, so the first alias wins. With Client and
                // Company both present and no COMP entry, the first of them fills COMP and the
                // other goes on to the parameters.
                if (const int aliasRow = alias.isEmpty() ? -1 : wellInfoRowOf(alias);
                    aliasRow > 0 && !ownLines.contains(alias) &&
                    cellText(grdWellInfo, wcData, aliasRow).trimmed().isEmpty()) {
                    setCell(*this, grdWellInfo, wcData, aliasRow, entity->Text);
                    continue;
                }
                // Reached by entries that found no well-information line. The count starts at 0,
                // so the first goes to row 1, the blank row the grid was built with.
                ++parameterRows;
                setCell(*this, grdParameters, wcMnemonic, parameterRows, mnemonic);
                setCell(*this, grdParameters, wcUnits, parameterRows, QString());
                setCell(*this, grdParameters, wcData, parameterRows, entity->Text);
                setCell(*this, grdParameters, wcDescription, parameterRows, TitleCase(entity->FieldName));
            }
            break;
        }
        default:
            break;
        }
    }
    // A grid keeps one row to type into.
    grdParameters->setRowCount(std::max(1, parameterRows));
    // Gives the blank row its items and flags when no parameter was found, so that it can be typed
    // into.
    fillItems(*this, grdParameters);
    sizeColumns(grdWellInfo);
    sizeColumns(grdParameters);
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

void TLASExportFrm::UpdateCtrls()
{
    // Brings header, buttons and depth rows in line with the current tab. It runs on every page
    // change, through the tabs as well as through the buttons, and running it twice for one change
    // does no harm.
    const int page = pcWizard->currentIndex();
    WizardHeader->SetPageNo(page);
    const bool last = page == pcWizard->count() - 1;
    // Finish takes the place of Next on the last page, so one of the two is visible and is also
    // the default button.
    btnFinish->setVisible(last);
    btnNext->setVisible(!last);
    (last ? btnFinish : btnNext)->setDefault(true);
    // The last page does not show the depth rows, and RunExport refreshes them itself before they
    // are written.
    if (!last)
        RefreshDepthRows();
    btnBack->setEnabled(page > 0);
}

// Works out the four locked rows from the depth page and returns the unit, so that RunExport gives
// the depth column the same unit as these rows.
QString TLASExportFrm::RefreshDepthRows()
{
    const QString units = unitText();
    const bool positive = cbPositiveDepth->isChecked();
    // The zeros stand in for texts that cannot be read yet, since this also runs while the user is
    // still typing; checkEntries refuses such texts at Finish.
    double start = 0, stop = 0, step = 0;
    parseLocal(edtStartDepth->text(), start);
    parseLocal(edtStopDepth->text(), stop);
    const double sign = LasDepthSign(start, stop, !TheList || DepthsCountedNegative(*TheList, start, stop), positive);
    // A negative step is turned positive in the field as well, because the direction is worked out
    // below from the depths.
    if (parseLocal(edtStepDepth->text(), step) && step < 0)
        edtStepDepth->SetValue(std::fabs(step));
    step = std::fabs(step);
    const int decimals = LasDepthDecimals(start, step, edtDepthDec->value());
    auto depthText = [&](double value) { return QString::number(LasWrittenDepth(value, sign), 'f', decimals); };
    // The unit is returned even when there are no rows to fill, since the caller depends on it.
    if (dataRows(grdWellInfo) < DepthRows)
        return units;
    // STOP is the depth of the last row written, which falls short of the
    // stop depth typed when the step does not divide the range.
    const double last = step > 0 && std::isfinite(step) ? LasLastDepth(start, stop, step) : stop;
    setCell(*this, grdWellInfo, wcData, 1, depthText(start));
    setCell(*this, grdWellInfo, wcData, 2, depthText(last));
    // STEP goes the way the written depths go.
    const bool upwards = LasWrittenDepth(last, sign) < LasWrittenDepth(start, sign);
    // Depths written from 0 down to -100 end below their start, so a step of 0.5 is shown as
    // "-0.50". When first and last depth are equal the step stays positive.
    setCell(*this, grdWellInfo, wcData, 3, stepText(upwards ? -step : step));
    // Rows 1 to 3 are depths and carry the unit; the null value in row 4 has none.
    for (int row = 1; row <= 3; ++row)
        setCell(*this, grdWellInfo, wcUnits, row, units);
    setCell(*this, grdWellInfo, wcData, 4, edtNull->text());
    return units;
}

void TLASExportFrm::btnBackClick()
{
    if (pcWizard->currentIndex() > 0)
        pcWizard->setCurrentIndex(pcWizard->currentIndex() - 1);
    UpdateCtrls();
}

// Moves on by one page, and on the last page does the export. The dialog closes after a finished
// export alone; a refused entry or a failed write returns with the wizard open.
void TLASExportFrm::btnNextClick()
{
    if (pcWizard->currentIndex() < pcWizard->count() - 1) {
        pcWizard->setCurrentIndex(pcWizard->currentIndex() + 1);
        btnBack->setEnabled(true);
        UpdateCtrls();
        return;
    }
    double start = 0, stop = 0, step = 0;
    // A refusal has already switched to the page concerned and shown its message, so nothing more
    // is needed here.
    if (!checkEntries(start, stop, step))
        return;
    SaveSettings();
    try {
        RunExport(start, stop, step);
    } catch (const std::exception &e) {
        // The wizard stays open, so the user can mend the entries and try again.
        uiServices().message(MessageKind::Error, QString(), QString::fromUtf8(e.what()));
        return;
    }
    accept();
}

// Takes the user to the entry at fault: the page is switched first, so that the field is in view
// with the focus on it when the message appears.
void TLASExportFrm::refuse(QWidget *page, QWidget *focus, bool selectAll, const QString &message)
{
    pcWizard->setCurrentWidget(page);
    UpdateCtrls();
    focus->setFocus();
    // The focus may go to a button, as when no unit is chosen; text can be selected in a line edit
    // alone.
    if (auto *edit = qobject_cast<QLineEdit *>(focus); edit && selectAll)
        edit->selectAll();
    uiServices().message(MessageKind::Warning, QString(), message);
}

// Stops at the first entry that fails, so the user sees one message at a time. The three numbers
// are meant for use when the result is true.
bool TLASExportFrm::checkEntries(double &start, double &stop, double &step)
{
    if (!parseLocal(edtStartDepth->text(), start) || !parseLocal(edtStopDepth->text(), stop) ||
        !parseLocal(edtStepDepth->text(), step)) {
        refuse(tsDepth, edtStartDepth, true, QStringLiteral("Invalid Start or Stop depth."));
        return false;
    }
    if (edtLASName->text().isEmpty()) {
        refuse(tsFile, edtLASName->lineEdit(), false, QStringLiteral("Enter a name for your LAS file."));
        return false;
    }
    // Must come before the general test of the unit: an empty Other Units field makes unitText
    // empty too, and would otherwise get the message about a unit that was not chosen.
    if (rbOtherUnits->isChecked() && edtOtherUnits->text().isEmpty()) {
        refuse(tsDepth, edtOtherUnits, true, QStringLiteral("Enter your depth units."));
        return false;
    }
    if (unitText().isEmpty()) {
        refuse(tsDepth, rbFeet, false,
               QStringLiteral("The data file does not say the unit of its depths: choose Feet, Meters or "
                              "Other Units."));
        return false;
    }
    if (!IsLasNullValue(edtNull->text())) {
        refuse(tsDepth, edtNull, true,
               QStringLiteral("Enter a number without blanks as the Null Value (such as -999.25): every row "
                              "must hold one value for each curve."));
        return false;
    }
    // Written as not greater than, so that a NaN, for which every comparison fails, is refused
    // too. A start below or above the stop both pass, as does a negative step, which is turned
    // positive before the export.
    if (!(std::fabs(start - stop) > 1e-7) || !(std::fabs(step) > 1e-7)) {
        refuse(tsDepth, edtStartDepth, true,
               QStringLiteral("Enter a valid starting and stopping depth and step interval."));
        return false;
    }
    return true;
}

// Builds two lists side by side, the columns to write and the lines that describe them, and hands
// both to the writer. Failures leave as exceptions for btnNextClick to show, and the form's Curves
// stay unchanged.
void TLASExportFrm::RunExport(double start, double stop, double step)
{
    if (!TheList)
        throw Exception(QStringLiteral("There is no data to export."));
    // Brings STRT, STOP, STEP and NULL up to date, since the rows are read into the lines further
    // down.
    const QString units = RefreshDepthRows();

    // The columns are built afresh from the listed curves at every Finish, so
    // a second try after a failed write exports the same columns.
    TDataRecList columns;
    // Depth takes index 0, so from here until the disabled columns are removed, columns[i] is
    // Curves[i - 1] and also row i of the curves grid as cellText counts it.
    columns.push_back(std::make_unique<TDataRec>(QStringLiteral("Depth"), QString(), qdBase));
    for (const auto &curve : Curves)
        columns.push_back(std::make_unique<TDataRec>(*curve));

    TLASExport writer(edtLASName->text(), edtDepthDec->value(), edtDataDec->value());
    TMNEMRecList info;
    auto add = [&info](const QString &mnemonic, const QString &unitText, const QString &data,
                       const QString &description, const QString &section, bool unique) {
        // The record is built before the test, so that its mnemonic is compared in the form the
        // record holds. The test runs over all sections: the first line with a mnemonic wins,
        // which makes the order of the calls below matter.
        auto rec = std::make_unique<TMNEMRec>(mnemonic, unitText, data, description, section);
        if (unique && std::any_of(info.begin(), info.end(),
                                  [&](const auto &held) { return SameText(held->Mnemonic, rec->Mnemonic); }))
            return;
        info.push_back(std::move(rec));
    };

    add(QStringLiteral("Depth"), units, QString(), QStringLiteral("Depth"), QStringLiteral("C"), false);
    for (size_t i = 1; i < columns.size(); ++i) {
        // A curve that is switched off gets no line here and loses its column further down, so
        // lines and columns stay matched one to one.
        if (!columns[i]->Enabled)
            continue;
        const int row = int(i);
        add(cellText(grdCurves, ccName, row), cellText(grdCurves, ccUnits, row), cellText(grdCurves, ccAPI, row),
            cellText(grdCurves, ccDescription, row), QStringLiteral("C"), false);
    }
    // A survey is written once: one whose curves are already among the
    // columns (a LAS import keeps them beside the orientation table it
    // builds) is written as those curves, with the file's own values; nor
    // is a mnemonic written twice.
    const auto curveTaken = [&](const QString &name) {
        // The name is brought into the form of a mnemonic before it is compared, and with curve
        // lines alone, the others not having been added yet.
        const QString mnemonic = MakeIdentifier(name).toUpper();
        return std::any_of(info.begin(), info.end(),
                           [&](const auto &rec) { return rec->Section == u'C' && SameText(rec->Mnemonic, mnemonic); });
    };
    const auto enabledColumns = [&] {
        TDataRecList enabled;
        // The records are owned by their list, so the ones to pass on are copied and columns stays
        // whole.
        for (const auto &rec : columns)
            if (rec->Enabled)
                enabled.push_back(std::make_unique<TDataRec>(*rec));
        return enabled;
    };
    // The survey is added when the box is ticked, a table is chosen and neither of its names is
    // taken by a curve. SurveyAmongColumns is asked last, after the cheaper tests have passed.
    if (cbOrientation->isChecked() && cmbOrientation->isEnabled() && cmbOrientation->currentIndex() >= 0 &&
        !curveTaken(QStringLiteral("Azimuth")) && !curveTaken(QStringLiteral("Dip")) &&
        !SurveyAmongColumns(*TheList, enabledColumns(), cmbOrientation->currentText())) {
        const QString table = cmbOrientation->currentText();
        for (const QString &name : {QStringLiteral("Azimuth"), QStringLiteral("Dip")}) {
            // Column and line are added together and in the same order, which keeps the two lists
            // matched.
            columns.push_back(std::make_unique<TDataRec>(name, table, qdOrientation));
            add(name, QString(), QString(), name, QStringLiteral("C"), false);
        }
    }
    // The well's place from its header, ahead of entries of the same
    // mnemonics (a LAS import keeps the file's lines as entries, which the
    // header's values may since have been edited past).
    for (const TMNEMRec &line : LasWellPlaceLines(*TheList, units))
        add(line.Mnemonic, line.Units, line.Data, line.Description, QString(line.Section), true);
    // Rows without a mnemonic are left out. The text is trimmed first because LoadMnemonicFile
    // puts a single blank in cells that the file leaves empty.
    for (int row = 1; row <= dataRows(grdWellInfo); ++row)
        if (!cellText(grdWellInfo, wcMnemonic, row).trimmed().isEmpty())
            add(cellText(grdWellInfo, wcMnemonic, row), cellText(grdWellInfo, wcUnits, row),
                cellText(grdWellInfo, wcData, row), cellText(grdWellInfo, wcDescription, row), QStringLiteral("W"),
                true);
    // The parameters come last, so one whose mnemonic a curve or a well-information line already
    // has is dropped.
    if (cbParameters->isChecked())
        for (int row = 1; row <= dataRows(grdParameters); ++row)
            if (!cellText(grdParameters, wcMnemonic, row).trimmed().isEmpty())
                add(cellText(grdParameters, wcMnemonic, row), cellText(grdParameters, wcUnits, row),
                    cellText(grdParameters, wcData, row), cellText(grdParameters, wcDescription, row),
                    QStringLiteral("P"), true);

    if (cbFixedColumnWidth->isChecked()) {
        const int depthWidth = edtDefColWidth->value();
        columns[0]->ColWidth = depthWidth;
        // A width typed in the grid wins when it is a whole number above 0. With a default of 10,
        // "14" gives 14, while an empty cell, "abc" or "0" gives 10; a column past the grid's last
        // row gets the default too.
        for (size_t i = 1; i < columns.size(); ++i) {
            int width = 0;
            const bool inGrid = int(i) <= dataRows(grdCurves);
            if (inGrid && TryStrToInt(cellText(grdCurves, ccWidth, int(i)).trimmed(), width) && width > 0)
                columns[i]->ColWidth = width;
            else
                columns[i]->ColWidth = depthWidth;
        }
    }
    // Done after the widths, which are looked up by grid row: removing a column sooner would shift
    // the ones behind it. The search starts behind Depth, which must stay whatever its flag says.
    columns.erase(std::remove_if(columns.begin() + 1, columns.end(), [](const auto &rec) { return !rec->Enabled; }),
                  columns.end());

    // Comes after the removal, so that the count is that of the columns really written.
    writer.InitData(start, stop, step, edtNull->text(), cbPositiveDepth->isChecked(), rbWindows->isChecked(), units,
                    int(columns.size()));
    writer.ExportLas(*TheList, columns, info, rbClosest->isChecked());
    QString done = QStringLiteral("LAS export complete.");
    const QString crossing =
        LasCrossingNote(start, stop, DepthsCountedNegative(*TheList, start, stop), cbPositiveDepth->isChecked());
    if (!crossing.isEmpty())
        done += QStringLiteral("\n\n") + crossing;
    // Compared after the export, when the writer holds the number of decimals it used; the user is
    // told when that is more than was asked for.
    if (writer.DepthDecs > edtDepthDec->value())
        done += QStringLiteral("\n\nThe depths were written with %1 decimals, as many as the start and the step "
                               "need for every depth to differ.")
                    .arg(writer.DepthDecs);
    uiServices().message(MessageKind::Information, QString(), done);
}

// ---------------------------------------------------------------------------
// Curves grid
// ---------------------------------------------------------------------------

// The columns share the grid's width; the grids of pages not yet shown are
// sized again when their page first shows them at their real width.
void TLASExportFrm::sizeColumns(QTableWidget *grid)
{
    // The visible width without scroll bars and frame, which the columns have to fill.
    const int client = grid->viewport()->width();
    if (grid == grdCurves) {
        // Select, Units and Fixed Column Width take what their captions and
        // texts need; the three text columns share what is left of the
        // width, each at least its texts' width as far as that goes, the
        // rest shared evenly.
        const QFontMetrics metrics(grid->horizontalHeader()->font());
        // The caption's width and two fifths more for the space around it: 50 pixels become 70.
        const auto captionWidth = [&](const char *caption) {
            return metrics.horizontalAdvance(QString::fromLatin1(caption)) * 7 / 5;
        };
        const int selectWidth = captionWidth("Select");
        // A cell's text keeps the room a view gives beside it.
        constexpr int kCellPadding = 6;
        // The word for an unknown unit is painted by the delegate and not held in the items, so
        // its width is counted separately, with padding on both sides.
        const int unitsWidth = std::max({captionWidth("Units"), ColumnTextWidth(*grid, ccUnits, kCellPadding),
                                         grid->fontMetrics().horizontalAdvance(kUnknownCurveText) + 2 * kCellPadding});
        const int widthWidth = captionWidth("Fixed Column Width");
        grid->setColumnWidth(ccSelect, selectWidth);
        grid->setColumnWidth(ccUnits, unitsWidth);
        grid->setColumnWidth(ccWidth, widthWidth);
        const std::array<int, 3> textColumns{ccName, ccAPI, ccDescription};
        std::vector<int> content;
        std::vector<int> least;
        for (const int col : textColumns) {
            content.push_back(ColumnTextWidth(*grid, col, kCellPadding));
            least.push_back(captionWidth("Description"));
        }
        // May fall below zero in a narrow grid, which is why the spare width is cut off at 0 where
        // it is shared out.
        const int room = client - selectWidth - unitsWidth - widthWidth;
        const std::vector<int> widths = FittedColumnWidths(content, least, room);
        int spare = room;
        for (const int width : widths)
            spare -= width;
        // The division's remainder goes to the first columns one pixel at a time, so no gap is
        // left at the right edge: a spare 8 pixels are shared as 3, 3 and 2.
        for (size_t i = 0; i < textColumns.size(); ++i)
            grid->setColumnWidth(textColumns[i],
                                 widths[i] + std::max(0, spare) / 3 + (int(i) < std::max(0, spare) % 3 ? 1 : 0));
        return;
    }
    // The mnemonic and the unit take what their texts need, the value at
    // least a quarter of the width to type into and all its texts need; the
    // description has the rest, scrolled to when it is too little.
    constexpr int kPadding = 4;
    const int mnemonic = ColumnTextWidth(*grid, wcMnemonic, kPadding);
    const int units = ColumnTextWidth(*grid, wcUnits, kPadding);
    // In a grid 800 pixels wide the value gets at least 200. With 90 for the mnemonic and 40 for
    // the unit, that leaves 800 - 90 - 40 - 200 = 470 for the description.
    const int value = std::max(ColumnTextWidth(*grid, wcData, kPadding), client / 4);
    grid->setColumnWidth(wcMnemonic, mnemonic);
    grid->setColumnWidth(wcUnits, units);
    grid->setColumnWidth(wcData, value);
    grid->setColumnWidth(wcDescription,
                         std::max(ColumnTextWidth(*grid, wcDescription, kPadding), client - mnemonic - units - value));
}

bool TLASExportFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Covers the first layout of a page as well as later changes of size. The pointers are tested
    // because the curves grid is already being watched while the later pages are built.
    if (event->type() == QEvent::Resize)
        for (QTableWidget *grid : {grdCurves, grdWellInfo, grdParameters})
            if (grid && watched == grid->viewport())
                sizeColumns(grid);
    if (watched == grdCurves->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = grdCurves->indexAt(mouse->position().toPoint());
        // The last test keeps a click on the blank row of a grid without curves from reaching past
        // the end of Curves.
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.column() == ccSelect &&
            size_t(index.row()) < Curves.size()) {
            TDataRec &curve = *Curves[size_t(index.row())];
            curve.Enabled = !curve.Enabled;
            // No item changes with the flag, so the view has to be told to draw the box again.
            grdCurves->viewport()->update();
        }
    }
    // The click is passed on, so the table still handles it in its own way.
    return QDialog::eventFilter(watched, event);
}

void TLASExportFrm::SelectAll(bool enabled)
{
    for (const auto &curve : Curves)
        curve->Enabled = enabled;
    // As after a single click, the boxes are redrawn from Curves because the items themselves do
    // not change.
    grdCurves->viewport()->update();
}

void TLASExportFrm::btnHelpClick()
{
    ShowHelpTopic(QStringLiteral("data_editor_export_las"));
}

// ---------------------------------------------------------------------------
// Mnemonic files
// ---------------------------------------------------------------------------

void TLASExportFrm::SaveMnemonicFile(const QString &fileName) const
{
    // Writes the rows as lines that LoadMnemonicFile reads back, the depth rows included. A well
    // named North 1 gives WELL,,"North 1","Well Name", the empty unit standing between two commas.
    QString text;
    for (int row = 1; row <= dataRows(grdWellInfo); ++row) {
        QStringList cells;
        bool any = false;
        for (int col = wcMnemonic; col <= wcDescription; ++col) {
            const QString cell = cellText(grdWellInfo, col, row);
            // Tested on the cell's own text, so a row with nothing in any of its four cells is
            // left out.
            any = any || !cell.isEmpty();
            cells << quoteMnemonicValue(cell);
        }
        if (any)
            text += cells.join(u',') + QStringLiteral("\r\n");
    }
    // The whole text is put together before the file is touched, and encoded as Windows-1252. A
    // failure is left to the caller to show.
    SaveFileAtomic(fileName, EncodeWindows1252(text));
}

// Merges the file into the grid: a line whose mnemonic is listed replaces that row's unit, data
// and description, any other line is added at the end, and rows that the file does not name stay
// as they are.
void TLASExportFrm::LoadMnemonicFile(const QString &fileName)
{
    for (const QString &line : ReadTextFileLines(fileName)) {
        if (line.isEmpty())
            continue;
        QStringList values = splitMnemonicLine(line);
        // Short lines are filled up to the four columns, since values[col] is read up to
        // wcDescription below; values past the fourth are ignored.
        while (values.size() < 4)
            values << QString();
        const int row = wellInfoRowOf(values[0]);
        if (row > 0) {
            // Empty values are copied too, so a line with just a mnemonic clears the rest of its
            // row. What is read into the depth rows lasts until the next RefreshDepthRows.
            for (int col = wcUnits; col <= wcDescription; ++col)
                setCell(*this, grdWellInfo, col, row, values[col]);
            continue;
        }
        // Taken before the loop, because the first setCell adds the row and a fresh count would
        // move each further value one row down.
        const int added = dataRows(grdWellInfo) + 1;
        for (int col = wcMnemonic; col <= wcDescription; ++col)
            setCell(*this, grdWellInfo, col, added, values[col].isEmpty() ? QStringLiteral(" ") : values[col]);
    }
}

void TLASExportFrm::btnSaveClick()
{
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.filter = MnemonicFilter;
    request.defaultExt = QStringLiteral("csv");
    request.overwritePrompt = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    // A cancelled dialog ends here without a message.
    if (!answer.accepted || answer.path.isEmpty())
        return;
    try {
        SaveMnemonicFile(answer.path);
    } catch (const std::exception &e) {
        uiServices().message(MessageKind::Error, QString(), QString::fromUtf8(e.what()));
    }
}

void TLASExportFrm::btnOpenClick()
{
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.filter = MnemonicFilter;
    request.defaultExt = QStringLiteral("csv");
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    // The error is shown here and the wizard stays open, with the rows read up to then left in the
    // grid.
    try {
        LoadMnemonicFile(answer.path);
    } catch (const std::exception &e) {
        uiServices().message(MessageKind::Error, QString(), QString::fromUtf8(e.what()));
    }
}
