/*
 * Walks the user through four pages to bring a LAS file into the data module TheList. Entering a
 * file name makes the reader LasImp load it, and its header variables and curves then fill two
 * grids whose row numbers are the reader's indices. Ticks and table choices go straight into the
 * reader's variables, while typed cells and the options are collected when the user presses
 * Finish. Finish runs the checks, then SetReaderOptions, then RunImport, which hands the reader to
 * a TLASWriter. FormShow must fill the table chooser before a file is loaded, because the curve
 * grid matches curve names against it.
 */
#include "exchange/ui/FLASImportQd.h"

#include "shell/ui/DialogEdits.h"
#include "data/QDDataModule.h"
#include "exchange/ULASWriter.h"
#include "exchange/ui/HxWizardHeader.h"
#include "exchange/ui/UIRoutines.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "platform/ui/TableColumns.h"
#include "platform/ui/WaitCursor.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The grids' columns.
enum THeaderColumn { hcSelect, hcName, hcValue, hcUnits, hcDescription, hcSection, kHeaderColumns };
enum TCurveColumn { ccSelect, ccName, ccUnits, ccApi, ccDescription, ccCurveName, ccMin, ccMax, kCurveColumns };

// BuildGrid takes the number and order of a grid's columns from these lists, while the cells are
// addressed through the two enums above. A column added, removed or moved in one must change in
// the other in the same way, or the texts land under the wrong heading.
const QStringList kHeaderTitles = {"Select", "Name", "Value", "Units", "Description", "Section"};
const QStringList kCurveTitles = {"Select", "Name", "Units", "API", "Description", "Curve Name", "Min", "Max"};

struct TWizardPageText {
    const char *tab;
    const char *caption;
    const char *comment;
};
// The rows are in page order: the constructor uses the wp constants as indices here and adds the
// tabs in the same sequence, and the header takes its captions and comments by position. A new
// page needs its row at the matching place and a change to kWizardPages, which decides where Next
// turns into Finish.
const TWizardPageText kPageTexts[] = {
    {"Select File", "File Selection", "Select the LAS file to import and Edit-Text fields"},
    {"Select Curves", "Curve Selection", "Select which curves to import"},
    {"Orientation", "Orientation/Survey Information",
     "Select which two curves to use for orientation / borehole survey information (optional)"},
    {"Options", "Import Options ", "Finalize import options"},
};

const QString kNewTable = QStringLiteral("< new >");
// Both entries share the chooser with real table names and are recognised by their exact text. In
// the sorted list the leading space puts this one ahead of "< new >", since a space sorts before
// "<".
const QString kNoTable = QStringLiteral(" none");
const QString kDepthField = QStringLiteral("Depth");

// Every other data row, from the first, is banded in this colour.
const QColor kBandColour(217, 255, 255);

// The inclination conventions of the orientation page: the writer's number,
// the caption and the line under it.
struct TConventionText {
    int convention;
    const char *caption;
    const char *detail;
};
// The order matters: BuildOrientationPage creates the radio buttons by walking this table, and
// InclinationConvention walks it again to turn the checked button back into the writer's number.
// Both keep a list of the three buttons that must follow this sequence.
const TConventionText kConventions[] = {
    {0, "Dip negatively from Horizontal", "(-90 = straight down, 0 = horizontal, +90 = straight up)"},
    {90, "Dip positively from the Vertical", "(0 = straight down, +90 = horizontal, +180 = straight up)"},
    {180, "Dip positively from the Horizontal", "(+90 = straight down, 0 = horizontal, -90 = straight up)"},
};

const int kReportCellWidth = 18;
// Space on either side of a cell's text.
const int kCellPadding = 4;

// How a survey's curves are recognised: by their names, or by a word of
// their description ("Survey Inclination") that is not about a formation's dip.
const TLASQdImportDlg::TSurveyCurve kAzimuthCurve = {{"Azimuth", "AZIM", "AZI", "HAZI"}, "azimuth", "dip"};
const TLASQdImportDlg::TSurveyCurve kInclinationCurve = {{"Inclination", "INCL", "INC", "DEVI"},
                                                         "inclination",
                                                         nullptr};

// A cell that has never been given an item reads as empty text. This happens in the single blank
// row a grid shows while there is nothing to list.
QString CellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Draws the banded rows and the check boxes of column 0 over the grid's own cells.
class TLasGridDelegate : public QStyledItemDelegate {
public:
    // The tick state is asked for through a callback at paint time and is not stored in the cells.
    // Changing a variable's Include therefore needs a repaint of the viewport, but no change to
    // any item. The grid is the delegate's parent and deletes it.
    TLasGridDelegate(QTableWidget *grid, std::function<bool(int)> checked)
        : QStyledItemDelegate(grid), m_grid(grid), m_checked(std::move(checked))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Rows count from 0, so rows 0, 2 and 4 are banded and drawn here from the display text
        // alone. The odd rows go through the standard painting, which also shows selection and
        // focus.
        if (index.row() % 2 == 0) {
            DrawBandedCell(*painter, option.rect, index.data(Qt::DisplayRole).toString(), kBandColour, option.font,
                           m_grid->palette());
        } else {
            QStyledItemDelegate::paint(painter, option, index);
        }
        // The box is drawn last, since either branch above paints the whole cell and would cover
        // it.
        if (index.column() == 0)
            DrawGridCheckBox(m_checked(index.row()), m_grid, *painter, option.rect);
    }

protected:
    // Cells that cannot be selected still read as ordinary text.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state |= QStyle::State_Enabled;
    }

private:
    QTableWidget *m_grid;
    std::function<bool(int)> m_checked;
};

// The grid takes ownership of the new item and deletes the one it replaces, so a pointer to a
// cell's item must not be kept across a refill.
void SetCell(QTableWidget *grid, int row, int column, const QString &text, Qt::ItemFlags flags)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(flags);
    grid->setItem(row, column, item);
}

// Changes the text and keeps the cell's flags. A cell without an item stays as it is, so a row has
// to be set up with SetCell first.
void SetCellText(QTableWidget *grid, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = grid->item(row, column))
        item->setText(text);
}

// With no flags a cell can be neither selected nor edited. Qt would also paint it greyed out,
// which is why the delegate sets the enabled state again when it prepares the drawing.
const Qt::ItemFlags kFixed = Qt::NoItemFlags;
const Qt::ItemFlags kSelectable = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
const Qt::ItemFlags kEditable = kSelectable | Qt::ItemIsEditable;

QLabel *Label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    return label;
}

QPushButton *Button(const QString &name, const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

QCheckBox *CheckBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QGroupBox *GroupBox(const QString &name, const QString &title, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(name);
    return group;
}

QSpinBox *DecimateEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(name);
    // Every row is read at 1; 0 would make the reader fail, so it cannot be entered.
    edit->setRange(1, 1000000);
    edit->setValue(1);
    return edit;
}

QString DecimateHint()
{
    return QStringLiteral("1 = read every line, \n5 = read every 5th line");
}

// Case and surrounding blanks do not matter, so " null " counts as the word. The check at Finish
// and SetReaderOptions both ask here, so that they agree on which texts are the word and which
// have to be numbers.
bool IsNullWord(const QString &text)
{
    return text.trimmed().compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Building the form
// ---------------------------------------------------------------------------
TLASQdImportDlg::TLASQdImportDlg(QWidget *parent) : QDialog(parent), LasImp(std::make_unique<TLASReader>())
{
    setObjectName(QStringLiteral("LASQdImportDlg"));
    setWindowTitle(QStringLiteral("LAS File Import Wizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(547, 381);
    resize(733, 537);

    WizardHeader = new THxWizardHeader(this);
    WizardHeader->setObjectName(QStringLiteral("WizardHeader"));
    ApplyWizardLook(*WizardHeader);
    QStringList captions;
    QStringList comments;
    for (const TWizardPageText &page : kPageTexts) {
        captions << QString::fromLatin1(page.caption);
        comments << QString::fromLatin1(page.comment);
    }
    WizardHeader->SetCaptions(captions);
    WizardHeader->SetComments(comments);

    pcWizard = new QTabWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));
    pcWizard->addTab(BuildFilePage(), QString::fromLatin1(kPageTexts[wpFile].tab));
    pcWizard->addTab(BuildCurvePage(), QString::fromLatin1(kPageTexts[wpCurves].tab));
    pcWizard->addTab(BuildOrientationPage(), QString::fromLatin1(kPageTexts[wpOrientation].tab));
    pcWizard->addTab(BuildOptionsPage(), QString::fromLatin1(kPageTexts[wpOptions].tab));
    // Navigation is by the buttons only.
    pcWizard->tabBar()->hide();
    // Connected after the tabs are in, because adding the first tab already emits currentChanged.
    // UpdateCtrls would then run before BuildButtonPanel has created the Back, Next and Finish
    // buttons it uses.
    connect(pcWizard, &QTabWidget::currentChanged, this, [this] { UpdateCtrls(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(WizardHeader);
    // What reading the file found, seen from every page.
    gbWarnings = GroupBox(QStringLiteral("gbWarnings"), QStringLiteral("Warnings"), this);
    memWarnings = new QPlainTextEdit(gbWarnings);
    memWarnings->setObjectName(QStringLiteral("memWarnings"));
    memWarnings->setReadOnly(true);
    memWarnings->setToolTip(QStringLiteral("What reading the file found"));
    // Four lines of text plus 8 pixels for the frame and margins; longer lists of warnings scroll,
    // so that they do not take room from the pages.
    memWarnings->setMaximumHeight(memWarnings->fontMetrics().lineSpacing() * 4 + 8);
    auto *warnings = new QVBoxLayout(gbWarnings);
    warnings->setContentsMargins(4, 2, 4, 4);
    warnings->addWidget(memWarnings);
    gbWarnings->hide();
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(pcWizard, 1);
    body->addWidget(gbWarnings);
    layout->addLayout(body, 1);
    layout->addWidget(BuildButtonPanel());

    // The fonts are settled before the row heights are measured below, as those are computed from
    // the grids' final fonts.
    NormalizeFormFonts(this);
    SizeWizardFonts(*WizardHeader, font());

    lblVersion->clear();
    lblWrap->clear();
    // Rows as high as the font at twice its size in points, plus a little room.
    const QFontInfo info(grdHeader->font());
    // The pixel size becomes points by multiplying by 72 and dividing by the dots per inch, and
    // 144 doubles that. A 12 pixel font at 96 dpi gives 12 * 144 / 96 = 18, plus 2 makes 20. The
    // division is guarded against a resolution of 0, and the loop below raises the result where
    // the font's own height plus 4 is larger.
    const int rowHeight = info.pixelSize() * 144 / std::max(1, grdHeader->logicalDpiY()) + 2;
    for (QTableWidget *grid : {grdHeader, grdCurve})
        grid->verticalHeader()->setDefaultSectionSize(std::max(rowHeight, grid->fontMetrics().height() + 4));
}

TLASQdImportDlg::~TLASQdImportDlg() = default;

// Sets up what the header and curve grids have in common: ticks drawn in column 0, single cell
// selection and the event filters. The grid is returned without a parent, so the caller has to
// give it one. It starts with one blank row.
QTableWidget *TLASQdImportDlg::BuildGrid(const QString &name, const QStringList &titles)
{
    auto *grid = new QTableWidget(1, int(titles.size()));
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->setItemDelegate(new TLasGridDelegate(grid, [this, grid](int row) { return RowChecked(grid, row); }));
    // Keys arrive at the grid itself, while mouse clicks and the resizing of the visible area
    // arrive at its viewport. eventFilter handles both kinds, so both objects are watched.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    connect(grid, &QTableWidget::currentCellChanged, this,
            [this, grid](int row, int column) { GrdSelectCell(grid, row, column); });
    return grid;
}

QWidget *TLASQdImportDlg::BuildFilePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tbsFile"));
    edtLASName = new TFileNameEdit(QStringLiteral("edtLASName"), FileDialogMode::Open, page);
    edtLASName->Title = QStringLiteral("Browse");
    edtLASName->Filter = QStringLiteral("LAS Files (*.las)|*.las|All Files (*.*)|*.*");
    edtLASName->MustExist = true;
    edtLASName->setToolTip(QStringLiteral("Alt+Down"));
    edtLASName->lineEdit()->installEventFilter(this);
    connect(edtLASName, &TFileNameEdit::textChanged, this, &TLASQdImportDlg::edtLASNameChange);
    lblVersion = new QLabel(page);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblWrap = new QLabel(page);
    lblWrap->setObjectName(QStringLiteral("lblWrap"));
    cbxCodePage = new QComboBox(page);
    cbxCodePage->setObjectName(QStringLiteral("cbxCodePage"));
    cbxCodePage->setToolTip(QStringLiteral("The code page of a file that is not UTF-8 text"));
    // Filled before its signal is connected below, so that adding the entries does not count as a
    // choice of code page. The handler also skips an empty file name, because there is nothing to
    // read again.
    FillCodePageChooser(cbxCodePage);
    // The file is read again in the code page chosen.
    connect(cbxCodePage, &QComboBox::currentIndexChanged, this, [this] {
        if (!edtLASName->text().isEmpty())
            edtLASNameChange(edtLASName->text());
    });
    grdHeader = BuildGrid(QStringLiteral("grdHeader"), kHeaderTitles);
    grdHeader->setParent(page);
    btnSelectAll = Button(QStringLiteral("btnSelectAll"), QStringLiteral("&All"), QStringLiteral("Select All"), page);
    btnUnselectAll =
        Button(QStringLiteral("btnUnselectAll"), QStringLiteral("&None"), QStringLiteral("Select none"), page);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { SelectAllBtnClk(true); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { SelectAllBtnClk(false); });

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label(QStringLiteral("LAS Filename:"), page));
    layout->addWidget(edtLASName);
    auto *labels = new QHBoxLayout;
    labels->addWidget(lblVersion);
    labels->addSpacing(24);
    labels->addWidget(lblWrap, 1);
    auto *codePageLabel = Label(QStringLiteral("Code page:"), page);
    codePageLabel->setBuddy(cbxCodePage);
    labels->addWidget(codePageLabel);
    labels->addWidget(cbxCodePage);
    layout->addLayout(labels);
    layout->addWidget(grdHeader, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnUnselectAll);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

QWidget *TLASQdImportDlg::BuildCurvePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tbsCurve"));
    grdCurve = BuildGrid(QStringLiteral("grdCurve"), kCurveTitles);
    grdCurve->setParent(page);
    // The chooser is a child of the viewport, not of the page, so PlaceTableChooser can use the
    // rectangle of a cell as its geometry without converting coordinates.
    cbxCurFields = new QComboBox(grdCurve->viewport());
    cbxCurFields->setObjectName(QStringLiteral("cbxCurFields"));
    cbxCurFields->hide();
    cbxCurFields->installEventFilter(this);
    // The activated signal comes from the user's choice alone and not from setCurrentIndex.
    // PlaceTableChooser and AskNewTableName can therefore move the current entry without applying
    // a table again.
    connect(cbxCurFields, &QComboBox::activated, this, &TLASQdImportDlg::cbxCurFieldsCloseUp);

    btnSelectAll2 =
        Button(QStringLiteral("btnSelectAll2"), QStringLiteral("&All"), QStringLiteral("Select All curves"), page);
    btnUnselectAll2 = Button(QStringLiteral("btnUnselectAll2"), QStringLiteral("&None"),
                             QStringLiteral("Select none of the curves"), page);
    btnReport =
        Button(QStringLiteral("btnReport"), QStringLiteral("&Report"), QStringLiteral("Generate a report"), page);
    btnMinMax = Button(QStringLiteral("btnMinMax"), QStringLiteral("&Scan for Min/Max Values"),
                       QStringLiteral("Scan the curves for Min/Max values"), page);
    connect(btnSelectAll2, &QPushButton::clicked, this, [this] { btnSelectAll2Click(true); });
    connect(btnUnselectAll2, &QPushButton::clicked, this, [this] { btnSelectAll2Click(false); });
    connect(btnReport, &QPushButton::clicked, this, &TLASQdImportDlg::btnReportClick);
    connect(btnMinMax, &QPushButton::clicked, this, &TLASQdImportDlg::btnMinMaxClick);
    lblNull = new QLabel(page);
    lblNull->setObjectName(QStringLiteral("lblNull"));
    cbIgnoreNull = CheckBox(QStringLiteral("cbIgnoreNull"), QStringLiteral("Ignore Null values"), page);
    cbIgnoreNull->setChecked(true);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label(QStringLiteral("Curves"), page));
    layout->addWidget(grdCurve, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectAll2);
    buttons->addWidget(btnUnselectAll2);
    buttons->addSpacing(16);
    buttons->addWidget(btnReport);
    buttons->addWidget(btnMinMax);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto *nulls = new QHBoxLayout;
    nulls->addWidget(lblNull);
    nulls->addSpacing(24);
    nulls->addWidget(cbIgnoreNull);
    nulls->addStretch(1);
    layout->addLayout(nulls);
    return page;
}

QWidget *TLASQdImportDlg::BuildOrientationPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tbsOrientation"));
    cbOrientation = CheckBox(QStringLiteral("cbOrientation"), QStringLiteral("Import Orientation Data"), page);
    connect(cbOrientation, &QCheckBox::toggled, this, [this] { UpdateCtrls(); });
    gbOrientation = GroupBox(QStringLiteral("gbOrientation"), QStringLiteral("Orientation Data"), page);

    cbxAzimuth = new QComboBox(gbOrientation);
    cbxAzimuth->setObjectName(QStringLiteral("cbxAzimuth"));
    cbxAzimuth->setToolTip(QStringLiteral("Column to import into Azimuth"));
    cbxInclination = new QComboBox(gbOrientation);
    cbxInclination->setObjectName(QStringLiteral("cbxInclination"));
    cbxInclination->setToolTip(QStringLiteral("Column to import into Inclination"));
    for (QComboBox *list : {cbxAzimuth, cbxInclination})
        list->setMinimumWidth(180);

    // The inclination curve's own convention: the writer turns it into the
    // program's, so a vertical survey does not come in as horizontal.
    gbInclination = GroupBox(QStringLiteral("gbInclination"), QStringLiteral("Inclination convention"), gbOrientation);
    auto *conventions = new QVBoxLayout(gbInclination);
    conventions->setSpacing(0);
    // These are the addresses of the three members, in the order of kConventions, so that the loop
    // can store each new button in its own member.
    QRadioButton **buttons[] = {&rbDipNegHorizontal, &rbDipPosVertical, &rbDipPosHorizontal};
    for (std::size_t i = 0; i < std::size(kConventions); ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(kConventions[i].caption), gbInclination);
        radio->setObjectName(QStringLiteral("rbConvention%1").arg(kConventions[i].convention));
        *buttons[i] = radio;
        auto *detail = new QLabel(QString::fromLatin1(kConventions[i].detail), gbInclination);
        detail->setContentsMargins(22, 0, 0, 4);
        conventions->addWidget(radio);
        conventions->addWidget(detail);
    }
    // Matches the value InclinationConvention falls back to, 90.
    rbDipPosVertical->setChecked(true);

    cbDecimate2 = CheckBox(QStringLiteral("cbDecimate2"), QStringLiteral("Decimate Data"), gbOrientation);
    edtDecimate2 = DecimateEdit(QStringLiteral("edtDecimate2"), gbOrientation);

    auto *grid = new QGridLayout(gbOrientation);
    grid->addWidget(Label(QStringLiteral("Azimuth"), gbOrientation), 0, 0);
    grid->addWidget(cbxAzimuth, 0, 1);
    grid->addWidget(Label(QStringLiteral("Inclination"), gbOrientation), 1, 0);
    grid->addWidget(cbxInclination, 1, 1);
    grid->addWidget(Label(QStringLiteral("Quendal uses -90 degrees inclination for a vertical borehole."),
                          gbOrientation),
                    2, 0, 1, 3);
    grid->addWidget(gbInclination, 3, 0, 1, 3);
    auto *decimate = new QHBoxLayout;
    decimate->addWidget(cbDecimate2);
    decimate->addWidget(edtDecimate2);
    decimate->addWidget(Label(DecimateHint(), gbOrientation));
    decimate->addStretch(1);
    grid->addLayout(decimate, 4, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(cbOrientation);
    layout->addWidget(gbOrientation);
    layout->addStretch(1);
    return page;
}

QWidget *TLASQdImportDlg::BuildOptionsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tbsOptions"));
    cbUpdateBhInfo = CheckBox(QStringLiteral("cbUpdateBhInfo"), QStringLiteral("Update Borehole Information"), page);
    cbUpdateBhInfo->setChecked(true);
    cbUpdateBhInfo->setToolTip(QStringLiteral(
        "Use the 'Start' and 'Stop' values to update the 'Start Depth' and 'End Depth' fields in BH Info"));

    auto *curveData = GroupBox(QStringLiteral("gbCurveData"), QStringLiteral("Curve Data"), page);
    cbFilter = CheckBox(QStringLiteral("cbFilter"), QStringLiteral("Filter Depth"), curveData);
    gbTop = GroupBox(QStringLiteral("gbTop"), QStringLiteral("Maximum"), curveData);
    edtMax = new TFloatEdit(QStringLiteral("edtMax"), 9, gbTop);
    edtMax->SetValue(0);
    (new QVBoxLayout(gbTop))->addWidget(edtMax);
    gbBottom = GroupBox(QStringLiteral("gbBottom"), QStringLiteral("Minimum"), curveData);
    edtMin = new TFloatEdit(QStringLiteral("edtMin"), 9, gbBottom);
    edtMin->SetValue(0);
    (new QVBoxLayout(gbBottom))->addWidget(edtMin);

    cbConvert = CheckBox(QStringLiteral("cbConvert"), QStringLiteral("Convert Depth Units"), curveData);
    gbConvert = GroupBox(QStringLiteral("gbConvert"), QString(), curveData);
    rbFtMeters = new QRadioButton(QStringLiteral("Feet to Meters"), gbConvert);
    rbFtMeters->setObjectName(QStringLiteral("rbFtMeters"));
    rbMetersFt = new QRadioButton(QStringLiteral("Meters to Feet"), gbConvert);
    rbMetersFt->setObjectName(QStringLiteral("rbMetersFt"));
    rbCustom = new QRadioButton(QStringLiteral("Custom"), gbConvert);
    rbCustom->setObjectName(QStringLiteral("rbCustom"));
    // Checked before the toggled signals are connected further down. Otherwise UpdateCtrls would
    // run in the middle of construction, when the button panel it works on does not exist yet.
    rbCustom->setChecked(true);
    edtCustom = new TFloatEdit(QStringLiteral("edtCustom"), 9, gbConvert);
    edtCustom->SetValue(1.0);
    auto *convert = new QGridLayout(gbConvert);
    convert->addWidget(rbFtMeters, 0, 0);
    convert->addWidget(rbMetersFt, 1, 0);
    convert->addWidget(rbCustom, 2, 0);
    convert->addWidget(edtCustom, 2, 1);
    convert->setColumnStretch(2, 1);

    cbNullValues = CheckBox(QStringLiteral("cbNullValues"), QStringLiteral("Convert Null Values to"), curveData);
    edtNullReplace = new QLineEdit(QStringLiteral("NULL"), curveData);
    edtNullReplace->setObjectName(QStringLiteral("edtNullReplace"));
    edtNullReplace->setMaxLength(31);

    cbDecimate = CheckBox(QStringLiteral("cbDecimate"), QStringLiteral("Decimate Data"), curveData);
    gbDecimate = GroupBox(QStringLiteral("gbDecimate"), QString(), curveData);
    edtDecimate = DecimateEdit(QStringLiteral("edtDecimate"), gbDecimate);
    auto *decimate = new QHBoxLayout(gbDecimate);
    decimate->addWidget(edtDecimate);
    decimate->addWidget(Label(DecimateHint(), gbDecimate));
    decimate->addStretch(1);

    for (QCheckBox *box : {cbFilter, cbConvert, cbNullValues, cbDecimate})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateCtrls(); });
    for (QRadioButton *radio : {rbFtMeters, rbMetersFt, rbCustom})
        connect(radio, &QRadioButton::toggled, this, [this] { UpdateCtrls(); });

    auto *grid = new QGridLayout(curveData);
    grid->addWidget(cbFilter, 0, 0, 1, 2);
    grid->addWidget(gbTop, 1, 0);
    grid->addWidget(gbBottom, 1, 1);
    grid->addWidget(cbConvert, 2, 0, 1, 2);
    grid->addWidget(gbConvert, 3, 0, 1, 2);
    grid->addWidget(cbNullValues, 4, 0);
    grid->addWidget(edtNullReplace, 4, 1);
    grid->addWidget(cbDecimate, 5, 0, 1, 2);
    grid->addWidget(gbDecimate, 6, 0, 1, 2);
    grid->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(cbUpdateBhInfo);
    layout->addWidget(curveData);
    layout->addStretch(1);
    return page;
}

QWidget *TLASQdImportDlg::BuildButtonPanel()
{
    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    btnBack = Button(QStringLiteral("btnBack"), QStringLiteral("&Back"), QString(), pnlButtons);
    btnBack->setEnabled(false);
    btnNext = Button(QStringLiteral("btnNext"), QStringLiteral("&Next"), QString(), pnlButtons);
    btnFinish = Button(QStringLiteral("btnFinish"), QStringLiteral("&Finish"), QString(), pnlButtons);
    btnFinish->hide();
    btnCancel = Button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), QString(), pnlButtons);
    btnHelp = Button(QStringLiteral("btnHelp"), QStringLiteral("&Help"), QString(), pnlButtons);
    // Next and Finish run the same slot, and btnNextClick decides from the page number whether to
    // turn the page or to import. UpdateCtrls shows one of the two at a time.
    for (QPushButton *button : {btnNext, btnFinish}) {
        button->setDefault(true);
        connect(button, &QPushButton::clicked, this, &TLASQdImportDlg::btnNextClick);
    }
    connect(btnBack, &QPushButton::clicked, this, &TLASQdImportDlg::btnBackClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &TLASQdImportDlg::btnHelpClick);

    auto *layout = new QHBoxLayout(pnlButtons);
    layout->setContentsMargins(8, 4, 8, 8);
    // The wizard's steps stand together where a dialog's OK stands.
    layout->addWidget(NewDialogButtonRow(pnlButtons, {{btnBack, QDialogButtonBox::AcceptRole},
                                                      {btnNext, QDialogButtonBox::AcceptRole},
                                                      {btnFinish, QDialogButtonBox::AcceptRole},
                                                      {btnCancel, QDialogButtonBox::RejectRole},
                                                      {btnHelp, QDialogButtonBox::HelpRole}}));
    return pnlButtons;
}

// ---------------------------------------------------------------------------
// Showing, pages, controls
// ---------------------------------------------------------------------------
void TLASQdImportDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event also comes when the dialog is shown again after being hidden or minimised.
    // Running FormShow a second time would empty the grids and throw away what the user has
    // chosen.
    if (m_formShown)
        return;
    m_formShown = true;
    FormShow();
}

// Puts the wizard into its starting state. The order counts: the chooser has its tables and the
// grids are blank before the file name is set, because setting it loads the file at once through
// edtLASNameChange. Clearing afterwards would wipe the loaded rows, and an empty chooser would let
// no curve find its existing table.
void TLASQdImportDlg::FormShow()
{
    pcWizard->tabBar()->hide();
    cbxCurFields->clear();
    AddChooserItem(kNewTable);
    AddChooserItem(kNoTable);
    if (TheList)
        for (const TBaseDataList *list : TheList->FindDataLists({qdPoint}))
            AddChooserItem(list->TableName);
    for (QTableWidget *grid : {grdHeader, grdCurve}) {
        grid->clearContents();
        grid->setRowCount(1);
    }
    ShowPage(wpFile);
    if (!InputFile.isEmpty())
        edtLASName->setText(InputFile);
    else
        UpdateCtrls();
}

void TLASQdImportDlg::ShowPage(int page)
{
    HideTableChooser();
    pcWizard->setCurrentIndex(page);
    // Needed although currentChanged also leads to UpdateCtrls: the tab widget sends no signal
    // when the page asked for is already the current one, as when FormShow asks for the first
    // page.
    UpdateCtrls();
}

// Derives the state of the controls from the page, the file name and the check boxes, and keeps
// nothing itself. It can be called at any time once the form is built, and calling it twice does
// no harm. A new option that depends on a check box needs its line here and a connection of the
// box's toggled signal.
void TLASQdImportDlg::UpdateCtrls()
{
    const int page = pcWizard->currentIndex();
    WizardHeader->SetPageNo(page);
    const bool last = page == kWizardPages - 1;
    btnFinish->setVisible(last);
    btnNext->setVisible(!last);
    btnBack->setEnabled(page > 0);
    const bool haveFile = !edtLASName->text().isEmpty();
    btnMinMax->setEnabled(haveFile);
    btnSelectAll->setEnabled(haveFile);
    btnUnselectAll2->setEnabled(haveFile);
    lblNull->setText(QStringLiteral("Null = ") + FloatToStr(LasImp->NullVal, LocalFormatSettings()));
    EnableGroupBoxControls(gbOrientation, cbOrientation->isChecked());
    EnableGroupBoxControls(gbTop, cbFilter->isChecked());
    EnableGroupBoxControls(gbBottom, cbFilter->isChecked());
    EnableGroupBoxControls(gbDecimate, cbDecimate->isChecked());
    for (QRadioButton *radio : {rbFtMeters, rbMetersFt, rbCustom})
        radio->setEnabled(cbConvert->isChecked());
    // The custom factor can be typed when two things hold: conversion is switched on and the
    // custom button is the one checked.
    edtCustom->setEnabled(cbConvert->isChecked() && rbCustom->isChecked());
    edtNullReplace->setEnabled(cbNullValues->isChecked());
}

void TLASQdImportDlg::btnBackClick()
{
    if (pcWizard->currentIndex() > 0)
        ShowPage(pcWizard->currentIndex() - 1);
}

// Turns the page until the last one is reached. There the checks come first, because
// SetReaderOptions relies on texts that have passed them, and the import comes last, because it
// hides the wizard. A failed check leaves the wizard open for correction.
void TLASQdImportDlg::btnNextClick()
{
    if (pcWizard->currentIndex() < kWizardPages - 1) {
        ShowPage(pcWizard->currentIndex() + 1);
        return;
    }
    if (!FinishChecksPass())
        return;
    SetReaderOptions();
    RunImport();
}

void TLASQdImportDlg::btnHelpClick()
{
    ShowHelpTopic(QStringLiteral("data_editor_import_las"));
}

void TLASQdImportDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The chooser was placed over a cell with a fixed rectangle, which no longer fits once the
    // layout changes. It comes back when the user selects a table cell again.
    HideTableChooser();
}

// Gives the writer's number for the checked button: with "Dip negatively from Horizontal" checked
// the first entry matches and the result is 0. The result is 90 when no button is checked.
int TLASQdImportDlg::InclinationConvention() const
{
    const QRadioButton *buttons[] = {rbDipNegHorizontal, rbDipPosVertical, rbDipPosHorizontal};
    for (std::size_t i = 0; i < std::size(kConventions); ++i)
        if (buttons[i]->isChecked())
            return kConventions[i].convention;
    return 90;
}

// ---------------------------------------------------------------------------
// Loading a file
// ---------------------------------------------------------------------------
void TLASQdImportDlg::edtLASNameChange(const QString &text)
{
    // Runs on each change of the text, so while a path is being typed it is usually not yet a
    // file. The red background says so without a message box, and the return keeps the reader from
    // being asked to open an incomplete name.
    QPalette palette = edtLASName->lineEdit()->palette();
    if (!QFileInfo(text).isFile()) {
        palette.setColor(QPalette::Base, Qt::red);
        edtLASName->lineEdit()->setPalette(palette);
        return;
    }
    // A default palette removes the red override, and the field inherits its colours from its
    // parent again.
    edtLASName->lineEdit()->setPalette(QPalette());

    try {
        LasImp->SetFilename(text, ChosenCodePage(cbxCodePage));
    } catch (const std::exception &error) {
        MessageRequest request;
        request.kind = MessageKind::Error;
        request.text = QStringLiteral("The file '") + text + QStringLiteral("' is not a valid LAS file.\r\n") +
                       QString::fromUtf8(error.what());
        uiServices().ask(request);
    }

    lblVersion->setText(QStringLiteral("LAS Version: ") + FloatToStr(LasImp->Version, LocalFormatSettings()));
    lblWrap->setText(LasImp->Wrapped() ? QStringLiteral("Multiple lines per depth step.")
                                       : QStringLiteral("One line per depth step."));
    FillHeaderGrid();
    FillCurveGrid();
    ShowWarnings();
    // Proposes the conversion out of the file's own unit: a file in feet gets "Feet to Meters" and
    // one in metres the reverse. This merely preselects a button; depths are converted only if the
    // user also ticks cbConvert.
    switch (LasImp->DepthUnit) {
    case tuFeet:
        rbFtMeters->setChecked(true);
        break;
    case tuMeters:
        rbMetersFt->setChecked(true);
        break;
    case tuUnknown:
        rbCustom->setChecked(true);
        break;
    }
    UpdateCtrls();
}

// Shows the well information with row n standing for WellIdent[n]. RowVar and SetReaderOptions
// find the variable by that number, so the rows must not be sorted or filtered. A file without
// variables leaves one blank row, for which RowVar gives no variable.
void TLASQdImportDlg::FillHeaderGrid()
{
    const auto &vars = LasImp->WellIdent;
    grdHeader->clearContents();
    grdHeader->setRowCount(std::max<int>(1, int(vars.size())));
    for (int row = 0; row < int(vars.size()); ++row) {
        TLASVar &var = *vars[row];
        // What the file holds comes in unless the user says otherwise.
        var.Include = !var.Value.isEmpty();
        SetCell(grdHeader, row, hcSelect, QString(), kSelectable);
        SetCell(grdHeader, row, hcName, var.Name, kFixed);
        SetCell(grdHeader, row, hcValue, var.Value, kEditable);
        SetCell(grdHeader, row, hcUnits, var.Units, kEditable);
        SetCell(grdHeader, row, hcDescription, var.Desc, kEditable);
        SetCell(grdHeader, row, hcSection, var.Section, kFixed);
    }
    SizeColumns(grdHeader);
}

// Fills the curve grid with row n standing for DataCols[n], and assigns a table to each curve as
// it goes. Row 0 is the depth curve: it is fixed, has no table of its own to choose and is left
// out of the two survey lists. The survey lists are filled at the end, since the search for
// azimuth and inclination gives positions in them.
void TLASQdImportDlg::FillCurveGrid()
{
    HideTableChooser();
    cbxAzimuth->clear();
    cbxInclination->clear();
    cbOrientation->setChecked(false);
    const auto &curves = LasImp->DataCols;
    // The names met so far, folded for case, looked up in constant time so
    // that a file of many curves fills the grid in time linear in them.
    QHash<QString, QString> existingTables;  // folded -> as the chooser shows it
    // Walks backwards so that of two entries differing only in case the one higher up in the
    // chooser is inserted last and stays in the map.
    for (int i = cbxCurFields->count() - 1; i >= 0; --i)
        existingTables.insert(cbxCurFields->itemText(i).toCaseFolded(), cbxCurFields->itemText(i));
    QSet<QString> tables;  // chosen so far, one curve a table
    QStringList curveNames;
    grdCurve->clearContents();
    // A file without curves shows none, rather than those of the file before.
    grdCurve->setRowCount(std::max<int>(1, int(curves.size())));
    if (curves.empty())
        return;
    for (int row = 0; row < int(curves.size()); ++row) {
        TLASColVar &curve = *curves[row];
        const bool depth = row == 0;
        const Qt::ItemFlags editable = depth ? kFixed : kEditable;
        SetCell(grdCurve, row, ccSelect, QString(), depth ? kFixed : kSelectable);
        SetCell(grdCurve, row, ccName, curve.Name, editable);
        SetCell(grdCurve, row, ccUnits, curve.Units, editable);
        SetCell(grdCurve, row, ccApi, curve.Value, editable);
        SetCell(grdCurve, row, ccDescription, curve.Desc, editable);
        SetCell(grdCurve, row, ccMin, QString(), editable);
        SetCell(grdCurve, row, ccMax, QString(), editable);
        if (depth) {
            SetCell(grdCurve, row, ccCurveName, kDepthField, kFixed);
            continue;
        }
        // A curve named like an existing point table goes into it; any other
        // into a new table of its own name. Every curve comes in, each into
        // a table of its own.
        QString table = existingTables.value(curve.Name.toCaseFolded(), curve.Name);
        // The lookup gives an existing table in the chooser's own spelling, or else the curve's
        // name. A second curve that leads to the same table, or a curve without a name, needs a
        // made-up one: two curves named GR get GR and GR_2, provided that GR_2 is not in the
        // chooser.
        if (table.isEmpty() || tables.contains(table.toCaseFolded()))
            table = FreeTableName(curve.Name, tables, existingTables);
        tables.insert(table.toCaseFolded());
        // The table and the tick are stored in the reader's curve right away. SetReaderOptions
        // does not read this column back from the grid.
        curve.FieldName = table;
        curve.Include = true;
        SetCell(grdCurve, row, ccCurveName, curve.FieldName, kSelectable);
        // The depth row has left the loop pass by now, so entry i of the azimuth and inclination
        // lists is DataCols[i + 1]. SurveyCurve takes off that 1 and RunImport adds it again.
        curveNames << curve.Name;
    }
    cbxAzimuth->addItems(curveNames);
    cbxInclination->addItems(curveNames);
    SizeColumns(grdCurve);
    if (curves.size() > 1)
        grdCurve->setCurrentCell(1, ccName);
    const int azimuth = SurveyCurve(kAzimuthCurve);
    const int inclination = SurveyCurve(kInclinationCurve);
    cbxAzimuth->setCurrentIndex(azimuth);
    cbxInclination->setCurrentIndex(inclination);
    // A file that holds a survey brings it in as one.
    cbOrientation->setChecked(azimuth >= 0 && inclination >= 0 && azimuth != inclination);
}

QString TLASQdImportDlg::FreeTableName(const QString &curveName, const QSet<QString> &taken,
                                       const QHash<QString, QString> &existing)
{
    const QString base = curveName.isEmpty() ? QStringLiteral("Curve") : MakeIdentifier(curveName);
    // Counting starts at 2 because the plain name stands for the first table. For the base GR it
    // tries GR_2, GR_3 and so on, folded for case, until neither the tables given out in this file
    // nor those in the chooser hold the name. Both sets are finite, so the loop ends.
    for (int number = 2;; ++number) {
        const QString name = QStringLiteral("%1_%2").arg(base).arg(number);
        const QString folded = name.toCaseFolded();
        if (!taken.contains(folded) && !existing.contains(folded))
            return name;
    }
}

// Finds the curve that looks like the given kind and returns its position in the survey lists, or
// -1 if there is none. With the curves Depth, GR and AZI, the azimuth matches at k = 2 and gives
// 1. The file's order decides between candidates: the first curve bearing one of the names wins,
// whatever that name's place in the list. Empty slots among the names are skipped.
int TLASQdImportDlg::SurveyCurve(const TSurveyCurve &kind) const
{
    const auto &curves = LasImp->DataCols;
    // A name says it first; a description only where no name does.
    for (std::size_t k = 1; k < curves.size(); ++k)
        for (const char *name : kind.Names)
            if (name && SameText(curves[k]->Name, QLatin1String(name)))
                return int(k) - 1;
    for (std::size_t k = 1; k < curves.size(); ++k) {
        const QString &desc = curves[k]->Desc;
        if (desc.contains(QLatin1String(kind.Word), Qt::CaseInsensitive) &&
            !(kind.NotWith && desc.contains(QLatin1String(kind.NotWith), Qt::CaseInsensitive)))
            return int(k) - 1;
    }
    return -1;
}

// Called after loading and again after a Min/Max scan, as the reader's list may have changed by
// then. With no warnings the whole box disappears and the pages get its room.
void TLASQdImportDlg::ShowWarnings()
{
    const QStringList warnings = LasImp->Warnings();
    memWarnings->setPlainText(warnings.join(u'\n'));
    gbWarnings->setVisible(!warnings.isEmpty());
}

void TLASQdImportDlg::SizeColumns(QTableWidget *grid)
{
    FitColumnsToTexts(*grid, kCellPadding);
}

// ---------------------------------------------------------------------------
// Choosing rows and tables
// ---------------------------------------------------------------------------
TLASVar *TLASQdImportDlg::RowVar(const QTableWidget *grid, int row) const
{
    // Maps a grid row to the reader's variable, or to null when there is none: no current row
    // (-1), the blank row of an empty grid, or the depth curve. The pointer is borrowed from the
    // reader, so it must not be kept after another file is loaded.
    if (row < 0)
        return nullptr;
    if (grid == grdHeader)
        return row < int(LasImp->WellIdent.size()) ? LasImp->WellIdent[row].get() : nullptr;
    // Row 0 is left out on purpose. Toggling, choosing a table and typing on the check box column
    // all go through this method, so the depth curve cannot be switched off or given a table.
    if (grid == grdCurve && row > 0 && row < int(LasImp->DataCols.size()))
        return LasImp->DataCols[row].get();
    return nullptr;
}

bool TLASQdImportDlg::RowChecked(const QTableWidget *grid, int row) const
{
    // RowVar hides the depth curve, so its tick is read directly here and can be shown although
    // the user cannot change it.
    if (grid == grdCurve && row == 0 && !LasImp->DataCols.empty())
        return LasImp->DataCols[0]->Include;
    const TLASVar *var = RowVar(grid, row);
    return var && var->Include;
}

void TLASQdImportDlg::ToggleRow(QTableWidget *grid, int row)
{
    if (TLASVar *var = RowVar(grid, row)) {
        var->Include = !var->Include;
        grid->viewport()->update();
    }
}

void TLASQdImportDlg::SelectAllBtnClk(bool select)
{
    // Takes in rows with an empty value too, unlike the first filling of the grid, which leaves
    // those unticked.
    for (auto &var : LasImp->WellIdent)
        var->Include = select;
    grdHeader->viewport()->update();
}

void TLASQdImportDlg::btnSelectAll2Click(bool select)
{
    // Starts at 1, so the depth curve keeps its setting whichever button is pressed.
    for (std::size_t i = 1; i < LasImp->DataCols.size(); ++i)
        LasImp->DataCols[i]->Include = select;
    grdCurve->viewport()->update();
}

// Handles the clicks, keys and resizing of both grids and the chooser's loss of focus. A single
// key press is swallowed, the one that ticks a row; the other events are acted on and then passed
// on, so the grid still moves its current cell on a click.
bool TLASQdImportDlg::eventFilter(QObject *watched, QEvent *event)
{
    for (QTableWidget *grid : {grdHeader, grdCurve}) {
        // The curve grid is created after the header grid, whose filter is already installed by
        // then, so an event can arrive while there is no second grid.
        if (!grid)
            continue;
        // The columns follow the width the grid shows, which a page not yet
        // shown learns only when it is.
        if (watched == grid->viewport() && event->type() == QEvent::Resize)
            SizeColumns(grid);
        if (watched == grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = grid->indexAt(mouse->position().toPoint());
            if (index.isValid() && index.column() == 0)
                ToggleRow(grid, index.row());
            if (grid == grdCurve && (!index.isValid() || index.column() != ccCurveName))
                HideTableChooser();
        }
        // A typed character on the check-box column ticks or unticks the row;
        // Tab moves on as usual.
        if (watched == grid && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Keys without text, such as the arrows, stay with the grid for moving about. So do
            // keys on a row without a variable, like the depth row. Any other key, the space bar
            // for instance, toggles the row and goes no further, so that the grid does not act on
            // it as well.
            if (grid->currentColumn() == 0 && RowVar(grid, grid->currentRow()) && !key->text().isEmpty() &&
                key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
                ToggleRow(grid, grid->currentRow());
                return true;
            }
        }
    }
    // Opening the chooser's own drop-down list also takes the focus from it, with the popup
    // reason. Without that exception the chooser would vanish at the moment the user opens it.
    if (cbxCurFields && watched == cbxCurFields && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        HideTableChooser();
    return QDialog::eventFilter(watched, event);
}

void TLASQdImportDlg::GrdSelectCell(QTableWidget *grid, int row, int column)
{
    if (grid != grdCurve)
        return;
    // The chooser appears over the table cell of a curve and disappears when any other cell
    // becomes current. Row 0 has no chooser, as the depth field is fixed.
    if (row > 0 && column == ccCurveName)
        PlaceTableChooser(row);
    else
        HideTableChooser();
}

void TLASQdImportDlg::PlaceTableChooser(int row)
{
    const QModelIndex index = grdCurve->model()->index(row, ccCurveName);
    cbxCurFields->setGeometry(grdCurve->visualRect(index));
    // A table proposed for a new curve is not yet in the list, so the search gives -1 and the
    // chooser opens with nothing chosen. The proposed name stays in the cell beneath until an
    // entry is picked.
    cbxCurFields->setCurrentIndex(cbxCurFields->findText(CellText(grdCurve, row, ccCurveName)));
    cbxCurFields->show();
    cbxCurFields->raise();
    cbxCurFields->setFocus();
}

void TLASQdImportDlg::HideTableChooser()
{
    if (cbxCurFields)
        cbxCurFields->hide();
}

// Inserts the name in alphabetical order without regard to case and returns its position, which
// the caller needs to select it. A name equal to one already there goes behind it; no check for
// duplicates is made here.
int TLASQdImportDlg::AddChooserItem(const QString &name)
{
    int at = 0;
    while (at < cbxCurFields->count() && QString::compare(cbxCurFields->itemText(at), name, Qt::CaseInsensitive) <= 0)
        ++at;
    cbxCurFields->insertItem(at, name);
    return at;
}

void TLASQdImportDlg::cbxCurFieldsCloseUp(int index)
{
    const int row = grdCurve->currentRow();
    TLASVar *curve = RowVar(grdCurve, row);
    if (!curve || index < 0)
        return;
    if (cbxCurFields->itemText(index) == kNewTable && !AskNewTableName(row))
        return;
    // Read again instead of using the index passed in: AskNewTableName may have added an entry and
    // selected it, or gone back to the curve's former table.
    const int chosen = cbxCurFields->currentIndex();
    // A cancelled name for a curve whose table the list does not hold leaves
    // nothing chosen; an empty table name must never be applied.
    if (chosen < 0)
        return;
    ApplyTable(row, cbxCurFields->itemText(chosen));
}

// Asks for the name of a new table; false when nothing further may happen.
bool TLASQdImportDlg::AskNewTableName(int row)
{
    TLASVar *curve = RowVar(grdCurve, row);
    // The proposal has a capital first letter and the rest in lower case, so GAMMA becomes Gamma.
    // The check for emptiness comes first, because an empty text has no first character to look
    // at.
    QString proposal = MakeIdentifier(CellText(grdCurve, row, ccName)).toLower();
    if (!proposal.isEmpty() && proposal.at(0).isLetter())
        proposal[0] = proposal.at(0).toUpper();
    const TextAnswer answer =
        uiServices().inputQuery({QStringLiteral("New Field"), QStringLiteral("Name for the field"), proposal});
    if (!answer.accepted) {
        // A cancelled question still returns true: the chooser goes back to the curve's present
        // table, and the caller applies that one again. If the list does not hold it, the index
        // becomes -1 and the caller stops.
        cbxCurFields->setCurrentIndex(cbxCurFields->findText(curve->FieldName, Qt::MatchFixedString));
        return true;
    }
    const QString name = MakeIdentifier(answer.text);
    // Compared without regard to case, so "gamma" is refused when Gamma is listed. Returning false
    // leaves the curve's table as it was and the focus on the chooser for another choice.
    if (cbxCurFields->findText(name, Qt::MatchFixedString) >= 0) {
        uiServices().message(MessageKind::Information, QString(),
                             QStringLiteral("The field '") + name + QStringLiteral("' already exists."));
        cbxCurFields->setFocus();
        return false;
    }
    cbxCurFields->setCurrentIndex(AddChooserItem(name));
    return true;
}

// Gives the curve in this row its table and keeps the rule of one curve per table. The row must
// belong to a curve other than depth, since the pointer is used unchecked; cbxCurFieldsCloseUp has
// made sure of that. Choosing a table also ticks the curve, and choosing none unticks it.
void TLASQdImportDlg::ApplyTable(int row, const QString &table)
{
    TLASVar *curve = RowVar(grdCurve, row);
    if (table == kNoTable) {
        SetCellText(grdCurve, row, ccCurveName, QString());
        // With no table chosen the curve falls back on its own name while its cell is blank. The
        // cleared tick is what marks it as not wanted, not the field name.
        curve->FieldName = curve->Name;
        curve->Include = false;
    } else {
        // One curve a table: a curve that had it loses it.
        for (int other = 1; other < int(LasImp->DataCols.size()); ++other) {
            TLASColVar &var = *LasImp->DataCols[other];
            if (other == row || var.FieldName.compare(table, Qt::CaseInsensitive) != 0)
                continue;
            // If curve GR holds the table Gamma and the user gives "gamma" to another row, GR goes
            // back to the field name GR, loses its tick and shows an empty cell. The comparison
            // ignores case, as in the first filling of the grid.
            var.FieldName = var.Name;
            var.Include = false;
            SetCellText(grdCurve, other, ccCurveName, QString());
        }
        SetCellText(grdCurve, row, ccCurveName, table);
        curve->FieldName = table;
        curve->Include = true;
    }
    grdCurve->viewport()->update();
}

// ---------------------------------------------------------------------------
// Min/Max and the report
// ---------------------------------------------------------------------------
void TLASQdImportDlg::btnMinMaxClick()
{
    TWaitCursor wait;
    try {
        if (LasImp->GetMinMaxVals(cbIgnoreNull->isChecked())) {
            // Bounded by both counts, because the grid has one blank row even when the reader has
            // no curves.
            for (int row = 0; row < int(LasImp->DataCols.size()) && row < grdCurve->rowCount(); ++row) {
                SetCellText(grdCurve, row, ccMin, FloatToStr(LasImp->DataCols[row]->Min, LocalFormatSettings()));
                SetCellText(grdCurve, row, ccMax, FloatToStr(LasImp->DataCols[row]->Max, LocalFormatSettings()));
            }
            SizeColumns(grdCurve);
        }
    } catch (const std::exception &error) {
        // The file may have gone or changed since it was loaded.
        uiServices().message(MessageKind::Error, QString(), QString::fromUtf8(error.what()));
    }
    if (!LasImp->DataCols.empty()) {
        // Curve 0 holds the depths, so its range becomes the proposal for the depth filter on the
        // last page. A limit typed there before the scan is replaced.
        edtMax->SetValue(LasImp->DataCols[0]->Max);
        edtMin->SetValue(LasImp->DataCols[0]->Min);
    }
    ShowWarnings();
}

void TLASQdImportDlg::btnReportClick()
{
    // Pads each cell to 18 characters and joins them with tabs: "GR" gets 16 blanks behind it. A
    // longer text is not cut, so it pushes the following columns of its line to the right.
    const auto line = [](const QStringList &cells) {
        QStringList padded;
        for (const QString &cell : cells)
            padded << cell.leftJustified(kReportCellWidth, QLatin1Char(' '));
        return padded.join(QLatin1Char('\t'));
    };
    QStringList lines{QStringLiteral("LAS File Name: ") + edtLASName->text(), QString()};
    const int columns[] = {ccName, ccUnits, ccMin, ccMax};
    QStringList titles;
    QStringList rule;
    for (int column : columns) {
        titles << kCurveTitles.at(column);
        rule << QStringLiteral("------");
    }
    lines << line(titles) << line(rule);
    // Takes the texts from the grid and not from the reader, so names and units appear as the user
    // has edited them. The Min and Max columns stay blank until a scan has filled them.
    for (int row = 0; row < int(LasImp->DataCols.size()) && row < grdCurve->rowCount(); ++row) {
        QStringList cells;
        for (int column : columns)
            cells << CellText(grdCurve, row, column);
        lines << line(cells);
    }
    const QStringList warnings = LasImp->Warnings();
    if (!warnings.isEmpty())
        lines << QString() << QStringLiteral("Warnings:") << warnings;

    m_reportFile = TempFileNameExt(QStringLiteral("untitled"), QStringLiteral(".txt"));
    QString report;
    for (const QString &text : lines)
        report += text + u'\n';
    // An empty name means that no temporary file could be named. It leads to the same message as a
    // failed write, and nothing is opened.
    bool written = !m_reportFile.isEmpty();
    try {
        if (written)
            SaveFileAtomic(m_reportFile, report.toUtf8());
    } catch (const Exception &) {
        written = false;
    }
    if (!written) {
        uiServices().message(MessageKind::Error, QString(), QStringLiteral("The report file could not be written."));
        return;
    }
    OpenHyperlink(m_reportFile);
}

// ---------------------------------------------------------------------------
// Finish
// ---------------------------------------------------------------------------
bool TLASQdImportDlg::FinishChecksPass()
{
    const auto warn = [](MessageKind kind, const QString &text) { uiServices().message(kind, QString(), text); };
    // A count of 1 is taken as the depth curve alone, because the user cannot untick that one. The
    // first two checks turn to the page where the choice is made; the later ones just set the
    // focus, as their controls are on the last page, where Finish is pressed.
    if (LasImp->InclColCount() == 1) {
        warn(MessageKind::Warning, QStringLiteral("No data columns have been selected."));
        ShowPage(wpCurves);
        return false;
    }
    // Both curves must be chosen and must differ. An index of -1, nothing chosen, would become 0
    // in RunImport and thereby point at the depth curve.
    if (cbOrientation->isChecked() && (cbxAzimuth->currentIndex() < 0 || cbxInclination->currentIndex() < 0 ||
                                       cbxAzimuth->currentIndex() == cbxInclination->currentIndex())) {
        warn(MessageKind::Information,
             QStringLiteral("To import orientation data you must choose curves to use for azimuth and inclination."));
        ShowPage(wpOrientation);
        return false;
    }
    // Equal limits are refused too. Both fields start at 0, so ticking the filter without entering
    // a range or scanning for one is caught here.
    if (cbFilter->isChecked() && edtMax->Value() <= edtMin->Value()) {
        warn(MessageKind::Warning, QStringLiteral("The filter setting will remove all data."));
        cbFilter->setFocus();
        return false;
    }
    if (cbConvert->isChecked() && rbCustom->isChecked() && edtCustom->Value() == 0) {
        warn(MessageKind::Warning, QStringLiteral("The custom conversion setting cannot be 0."));
        edtCustom->setFocus();
        edtCustom->selectAll();
        return false;
    }
    double replacement = 0;
    // Checked even while cbNullValues is unticked, because SetReaderOptions parses the text in
    // either case and does not look at whether the parsing succeeded.
    if (!IsNullWord(edtNullReplace->text()) &&
        !TryStrToFloatFmt(edtNullReplace->text().trimmed(), replacement, LocalFormatSettings())) {
        warn(MessageKind::Warning, QStringLiteral("The Null replacement must be a number or NULL."));
        edtNullReplace->setFocus();
        edtNullReplace->selectAll();
        return false;
    }
    return true;
}

// Copies the options and the edited cells into the reader, after FinishChecksPass has accepted
// them. The ticks and the table names are not copied here: ToggleRow, the select buttons and
// ApplyTable have already written them to the reader's variables.
void TLASQdImportDlg::SetReaderOptions()
{
    TLASReader &reader = *LasImp;
    reader.FilterDepths = cbFilter->isChecked();
    reader.FilterMax = edtMax->Value();
    reader.FilterMin = edtMin->Value();
    reader.ConvertDepths = cbConvert->isChecked();
    // The factor leads from feet to metres or back, and 3.280839895 is the rounded reciprocal of
    // 0.3048. As a length, 1000 feet are 304.8 metres. The factor is set even when conversion is
    // off, and ConvertDepths tells the reader whether it counts.
    reader.DepthConversion = rbFtMeters->isChecked()   ? 0.3048
                             : rbMetersFt->isChecked() ? 3.280839895
                                                       : edtCustom->Value();
    // The rows stand for the variables in order, so an edit reaches its own
    // variable even where two sections repeat a name.
    for (int row = 0; row < int(reader.WellIdent.size()) && row < grdHeader->rowCount(); ++row) {
        reader.WellIdent[row]->Value = CellText(grdHeader, row, hcValue);
        reader.WellIdent[row]->Units = CellText(grdHeader, row, hcUnits);
    }
    // Starts at 1, since the cells of the depth row cannot be edited and hold what the reader
    // gave.
    for (int row = 1; row < int(reader.DataCols.size()) && row < grdCurve->rowCount(); ++row) {
        TLASColVar &curve = *reader.DataCols[row];
        curve.Name = CellText(grdCurve, row, ccName);
        curve.Units = CellText(grdCurve, row, ccUnits);
        curve.Value = CellText(grdCurve, row, ccApi);
        curve.Desc = CellText(grdCurve, row, ccDescription);
    }
    reader.ConvertNullVals = cbNullValues->isChecked();
    // The word NULL keeps the file's own null value as the replacement. With a null value of
    // -999.25, the text NULL gives -999.25 and the text 0 gives 0.
    double replacement = reader.NullVal;
    if (!IsNullWord(edtNullReplace->text()))
        TryStrToFloatFmt(edtNullReplace->text().trimmed(), replacement, LocalFormatSettings());
    reader.NullConversion = replacement;
    // An interval of 1 means that every row is read, so an unticked box overrides whatever number
    // still stands in the field.
    reader.DecimateInterval = cbDecimate->isChecked() ? edtDecimate->value() : 1;
}

// Hides the wizard and lets a writer take the data from the reader into TheList. The buttons are
// disabled first, so that no second import can be started from them while this one runs.
void TLASQdImportDlg::RunImport()
{
    pnlButtons->setEnabled(false);
    hide();
    ZardozStatus(QStringLiteral("LAS Import"));
    {
        TWaitCursor wait(Qt::BusyCursor);
        TLASWriter writer;
        writer.ImportOrientation = cbOrientation->isChecked();
        // Turns a position in the survey lists into an index of DataCols, where the depth curve
        // comes first: entry 1 of the list is curve 2.
        writer.AzimuthIndex = cbxAzimuth->currentIndex() + 1;
        writer.InclinationIndex = cbxInclination->currentIndex() + 1;
        writer.InclinationConvention = InclinationConvention();
        writer.UpdateBhInfo = cbUpdateBhInfo->isChecked();
        writer.IgnoreNullVals = cbIgnoreNull->isChecked();
        if (cbDecimate2->isChecked())
            writer.OrientationDecimateInterval = edtDecimate2->value();
        // The writer gets plain pointers to the reader and the data module and is a local of this
        // block. The dialog keeps the reader for the whole import, and the writer and the wait
        // cursor are gone before the dialog is closed below.
        writer.LasImp_Ref = LasImp.get();
        writer.TheList_Ref = TheList;
        // The writer itself says when it was cancelled or imported nothing.
        try {
            writer.Import();
        } catch (const std::exception &error) {
            uiServices().message(MessageKind::Error, QString(), QString::fromUtf8(error.what()));
        }
        // Counted after an error as well, so items added before the failure still make this true.
        m_imported = writer.ItemsAdded() > 0;
    }
    ZardozClose();
    // The dialog closes as accepted whatever the outcome, so the result code does not tell whether
    // data came in; m_imported does.
    done(QDialog::Accepted);
}
