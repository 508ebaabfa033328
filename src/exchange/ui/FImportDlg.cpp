/*
 * Drives a two-page wizard that copies columns of a text, dBase or Excel file into the grid on the
 * current page of a data editor. SetReader picks the reader and the matching file page, and
 * SetEditor supplies the page control, so both belong before the dialog is shown. A new file name
 * makes the reader load a block, whose column titles fill the pairing table, where equal names are
 * paired at once. The pairings live only as text in the second column of that table: the floating
 * chooser edits them and ImportBlock reads them back on Finish. Loading steps run through Guarded,
 * which turns exceptions into a message.
 */
#include "exchange/ui/FImportDlg.h"

#include "shell/ui/DialogEdits.h"
#include "editor/DataEditorDoc.h"
#include "editor/StringGrid.h"
#include "editor/ui/BaseGrid.h"
#include "editor/ui/DataEditor.h"
#include "exchange/ImportReaders.h"
#include "exchange/ui/DBFFileViewDlg.h"
#include "exchange/ui/HxWizardHeader.h"
#include "exchange/ui/UIRoutines.h"
#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ErrorUnit.h"
#include "shell/HXFiles_OS.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/CommandButtons.h"
#include "shell/ui/EditText.h"
#include "shell/ui/Font_Crud.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// The leading blank keeps this entry apart from a page column that is really titled "none",
// because cbxCurFieldsCloseUp recognises it by comparing text.
const QString kNoneEntry = QStringLiteral(" none");
const QString kSkipLinesHint =
    QStringLiteral("The first line is assumed to be column titles. This is additional lines to skip.");

// The delimiter entries in list order; the file dialog's filter positions
// 1..3 (Tab, Comma, Space Delimited) name them in the same order.
struct TDelimiterEntry {
    const char *caption;
    QChar delimiter;
};
// SetReader's list of extensions (tab, csv, txt) follows this order as well. Comma is index 1
// here, index 1 among the extensions and filter position 2 in the file dialog, so reordering one
// list means reordering the others.
constexpr TDelimiterEntry kDelimiters[] = {{"Tab", u'\t'}, {"Comma", u','}, {"Space", u' '}};

// A space cannot be told apart from the blanks around cells, so the detection
// is asked for a character files never hold: when it is absent, the first
// candidate the file does hold wins.
QChar DetectionProposal(QChar delimiter)
{
    return delimiter == u' ' ? QChar(u'\\') : delimiter;
}

// The item belongs to nobody until setItem hands it to a table, which then also deletes the item
// it replaces. The flags replace the defaults entirely, so a cell can be selected only when the
// caller asks for it.
QTableWidgetItem *TextItem(const QString &text, Qt::ItemFlags flags)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(flags);
    return item;
}

// The value starts at 0, the lower bound, and ImportBlock later subtracts it from the line count
// of the block.
QSpinBox *SkipLinesEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(0, 10000);
    edit->setToolTip(kSkipLinesHint);
    return edit;
}

// The layout reparents the content to the group box, whatever parent it was created with. The box
// itself has no parent yet and gets one when the caller adds it to a layout.
QGroupBox *Group(const QString &caption, QWidget *content)
{
    auto *group = new QGroupBox(caption);
    auto *layout = new QHBoxLayout(group);
    layout->addWidget(content, 1);
    return group;
}

// A page of a page control whose tabs are never shown.
QTabWidget *TablessPages(const QString &name)
{
    auto *pages = new QTabWidget;
    pages->setObjectName(name);
    pages->tabBar()->hide();
    pages->setDocumentMode(true);
    return pages;
}

}  // namespace

// ---------------------------------------------------------------------------
// FormCreate
// ---------------------------------------------------------------------------

TdlgImport::TdlgImport(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgImport"));
    setWindowTitle(QStringLiteral("Import"));
    // This comes before everything that touches m_header, m_grdCurve, m_grdDBFStruct or
    // m_edtFilename, since those widgets are created here.
    BuildForm();
    NormalizeFormFonts(this);
    Help_Page = QStringLiteral("data_editor_import");

    SizeWizardFonts(*m_header, font());

    // Rows tall enough for the grid's font at any screen density.
    const int pixelHeight = QFontInfo(m_grdCurve->font()).pixelSize();
    // One and a half times the font height at 96 dpi, plus 2 pixels: a 12 pixel font gives 12 *
    // 144 / 96 + 2 = 20. The lower bound of 1 keeps a reported density of 0 from becoming a
    // division by zero.
    const int rowHeight = MulDiv(pixelHeight, 144, std::max(1, m_grdCurve->logicalDpiY())) + 2;
    m_grdCurve->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_grdDBFStruct->verticalHeader()->setDefaultSectionSize(rowHeight);

    m_edtFilename->InitialDir = DNA().ProjectFolder;

    // The readers report into the project's import log and on screen.
    auto reporter = std::make_unique<TErrorObj>(ZardozGlobal().Error_File_Path,
                                                QDir(DNA().ProjectFolder).filePath(QStringLiteral("ImportError.log")));
    // The reporter is set up completely before the move, because the local pointer is empty once
    // SetErrorObj has taken it.
    reporter->ShowDisableMsgCbx = true;
    reporter->SetSuppressDlg(false);
    reporter->SetMode(elmScreenAndFile);
    SetErrorObj(std::move(reporter));
}

// FormDestroy: the reader goes first, then the run's reporter.
TdlgImport::~TdlgImport()
{
    // Members are destroyed only after the destructor body has run, so without this explicit reset
    // the reader would outlive the reporter freed on the next line.
    Reader.reset();
    FreeErrorObj();
}

void TdlgImport::BuildForm()
{
    m_header = new THxWizardHeader(this);
    m_header->setObjectName(QStringLiteral("WizardHeader"));
    // Captions and comments stand in the order of the tabs added to m_pcWizard below, because
    // UpdateCtrls passes the tab index straight to the header as its page number.
    m_header->SetCaptions({QStringLiteral("File Selection"), QStringLiteral("Field Selection")});
    m_header->SetComments({QStringLiteral("Select the file to import and destination datasheet"),
                           QStringLiteral("Select which fields to import")});
    ApplyWizardLook(*m_header);
    m_header->SetPageNo(0);

    m_pcWizard = TablessPages(QStringLiteral("pcWizard"));
    m_pcWizard->addTab(BuildFilePage(), QStringLiteral("Select"));
    m_pcWizard->addTab(BuildFieldsPage(), QStringLiteral("Fields"));

    auto *pnlButtons = new QWidget;
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    auto *buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(8, 4, 8, 8);
    m_btnHelp = CommandButton(pnlButtons, "btnHelp", QStringLiteral("&Help"));
    m_btnBack = CommandButton(pnlButtons, "btnBack", QStringLiteral("&Back"));
    m_btnNext = CommandButton(pnlButtons, "btnNext", QStringLiteral("&Next"));
    m_btnFinish = CommandButton(pnlButtons, "btnFinish", QStringLiteral("&Finish"));
    m_btnCancel = CommandButton(pnlButtons, "btnCancel", QStringLiteral("Cancel"));
    m_btnNext->setDefault(true);
    m_btnFinish->setDefault(true);
    m_btnFinish->hide();
    m_btnBack->setEnabled(false);
    // The wizard's steps stand together where a dialog's OK stands.
    buttons->addWidget(NewDialogButtonRow(pnlButtons, {{m_btnBack, QDialogButtonBox::AcceptRole},
                                                       {m_btnNext, QDialogButtonBox::AcceptRole},
                                                       {m_btnFinish, QDialogButtonBox::AcceptRole},
                                                       {m_btnCancel, QDialogButtonBox::RejectRole},
                                                       {m_btnHelp, QDialogButtonBox::HelpRole}}));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addWidget(m_pcWizard, 1);
    layout->addLayout(body, 1);
    layout->addWidget(pnlButtons);

    connect(m_btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(m_btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    // Finish shares the handler of Next. btnNextClick tells the two apart by the current page, not
    // by the button pressed.
    connect(m_btnFinish, &QPushButton::clicked, this, [this] { btnNextClick(); });
    // QDialog::reject ends in done(), which is overridden here, so cancelling also offers the log
    // file when errors were counted.
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    resize(470, 470);
}

QWidget *TdlgImport::BuildFilePage()
{
    m_tsFile = new QWidget;
    m_tsFile->setObjectName(QStringLiteral("tsFile"));

    auto *importTo = new QGroupBox(QStringLiteral("&Import to"));
    importTo->setObjectName(QStringLiteral("gbImportTo"));
    m_backBtn = new QToolButton(importTo);
    m_backBtn->setObjectName(QStringLiteral("BackBtn"));
    m_backBtn->setArrowType(Qt::LeftArrow);
    m_backBtn->setToolTip(QStringLiteral("Back"));
    m_nextBtn = new QToolButton(importTo);
    m_nextBtn->setObjectName(QStringLiteral("NextBtn"));
    m_nextBtn->setArrowType(Qt::RightArrow);
    m_nextBtn->setToolTip(QStringLiteral("Next"));
    m_pnlPage = new QLabel(importTo);
    m_pnlPage->setObjectName(QStringLiteral("pnlPage"));
    m_pnlPage->setToolTip(QStringLiteral("Page Name"));
    m_pnlPage->setFrameShape(QFrame::Panel);
    m_pnlPage->setFrameShadow(QFrame::Sunken);
    m_pnlPage->setAlignment(Qt::AlignCenter);
    m_pnlPage->setMinimumWidth(140);
    m_edtStartRow = new QSpinBox(importTo);
    m_edtStartRow->setObjectName(QStringLiteral("edtStartRow"));
    // The first row offered is 1 because row 0 of the page's grid holds the column titles, which
    // an import must not overwrite.
    m_edtStartRow->setRange(1, 99999999);
    m_edtStartRow->setValue(1);
    auto *importLayout = new QHBoxLayout(importTo);
    importLayout->addWidget(new QLabel(QStringLiteral("Page"), importTo));
    importLayout->addWidget(m_backBtn);
    importLayout->addWidget(m_pnlPage, 1);
    importLayout->addWidget(m_nextBtn);
    importLayout->addSpacing(12);
    importLayout->addWidget(new QLabel(QStringLiteral("Starting At Row"), importTo));
    importLayout->addWidget(m_edtStartRow);

    m_edtFilename = new TFileNameEdit(QStringLiteral("edtFilename"), FileDialogMode::Open);
    m_edtFilename->Title = QStringLiteral("Select a file to open");
    m_edtFilename->MustExist = true;
    auto *fileGroup = Group(QStringLiteral("&File Name"), m_edtFilename);
    fileGroup->setObjectName(QStringLiteral("gbFileName"));

    m_pcImportType = TablessPages(QStringLiteral("pcImportType"));
    m_pcImportType->addTab(BuildTextPage(), QStringLiteral("Text"));
    m_pcImportType->addTab(BuildDbfPage(), QStringLiteral("DBF"));
    m_pcImportType->addTab(BuildExcelPage(), QStringLiteral("Excel"));

    auto *layout = new QVBoxLayout(m_tsFile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(importTo);
    layout->addWidget(fileGroup);
    layout->addWidget(m_pcImportType, 1);

    connect(m_backBtn, &QToolButton::clicked, this, [this] { BackBtnClick(false); });
    connect(m_nextBtn, &QToolButton::clicked, this, [this] { BackBtnClick(true); });
    // The signal comes with each change of the text, not only after the file dialog, so the
    // handler itself has to sort out names that are incomplete or already loaded.
    connect(m_edtFilename, &TFileNameEdit::textChanged, this,
            [this](const QString &name) { edtFileNameAfterDialog(name); });
    return m_tsFile;
}

QWidget *TdlgImport::BuildTextPage()
{
    m_tsText = new QWidget;
    m_tsText->setObjectName(QStringLiteral("tsText"));
    m_edtSkipLinestxt = SkipLinesEdit(m_tsText, QStringLiteral("edtSkipLinestxt"));
    m_cbxDelimiter = new QComboBox(m_tsText);
    m_cbxDelimiter->setObjectName(QStringLiteral("cbxDelimiter"));
    m_cbxCodePage = new QComboBox(m_tsText);
    m_cbxCodePage->setObjectName(QStringLiteral("cbxCodePage"));
    m_cbxCodePage->setToolTip(QStringLiteral("The code page of a file that is not UTF-8 text"));
    // The chooser is filled before its currentIndexChanged signal is connected below, so filling
    // it does not start cbxCodePageChange.
    FillCodePageChooser(m_cbxCodePage);
    m_btnViewText = new QPushButton(QStringLiteral("View File"), m_tsText);
    m_btnViewText->setObjectName(QStringLiteral("btnViewText"));
    // Push buttons in a QDialog are auto-default. Left so, this one would become the default
    // button when focused, and Enter would open the viewer instead of moving the wizard on.
    m_btnViewText->setAutoDefault(false);

    auto *row = new QHBoxLayout;
    row->addWidget(Group(QStringLiteral("&Skip Lines"), m_edtSkipLinestxt));
    row->addWidget(Group(QStringLiteral("&Delimiter"), m_cbxDelimiter));
    row->addWidget(Group(QStringLiteral("&Code Page"), m_cbxCodePage));
    auto *layout = new QVBoxLayout(m_tsText);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(row);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_btnViewText);
    layout->addLayout(buttonRow);
    layout->addStretch(1);

    // QComboBox::activated is sent only for a choice by the user. The setCurrentIndex calls in
    // SetReader, SettleDelimiter and edtFileNameAfterDialog therefore do not come back through
    // cbxDelimiterChange and load the block again.
    connect(m_cbxDelimiter, &QComboBox::activated, this, [this] { cbxDelimiterChange(); });
    connect(m_cbxCodePage, &QComboBox::currentIndexChanged, this, [this] { cbxCodePageChange(); });
    connect(m_btnViewText, &QPushButton::clicked, this, [this] { btnViewTextClick(); });
    return m_tsText;
}

QWidget *TdlgImport::BuildDbfPage()
{
    m_tsDBF = new QWidget;
    m_tsDBF->setObjectName(QStringLiteral("tsDBF"));
    m_grdDBFStruct = new QTableWidget(1, 4, m_tsDBF);
    m_grdDBFStruct->setObjectName(QStringLiteral("grdDBFStruct"));
    m_grdDBFStruct->verticalHeader()->hide();
    m_grdDBFStruct->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdDBFStruct->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdDBFStruct->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdDBFStruct->horizontalHeader()->setStretchLastSection(true);
    m_btnViewDBF = new QPushButton(QStringLiteral("View File"), m_tsDBF);
    m_btnViewDBF->setObjectName(QStringLiteral("btnViewDBF"));
    m_btnViewDBF->setAutoDefault(false);

    auto *layout = new QVBoxLayout(m_tsDBF);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Database Structure"), m_tsDBF));
    layout->addWidget(m_grdDBFStruct, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_btnViewDBF);
    layout->addLayout(buttonRow);

    connect(m_btnViewDBF, &QPushButton::clicked, this, [this] { btnViewDBFClick(); });
    return m_tsDBF;
}

QWidget *TdlgImport::BuildExcelPage()
{
    m_tsExcel = new QWidget;
    m_tsExcel->setObjectName(QStringLiteral("tsExcel"));
    m_cbxWorksheet = new QComboBox(m_tsExcel);
    m_cbxWorksheet->setObjectName(QStringLiteral("cbxWorksheet"));
    m_cbxWorksheet->setMinimumWidth(160);
    m_edtSkipLinesxls = SkipLinesEdit(m_tsExcel, QStringLiteral("edtSkipLinesxls"));
    m_btnViewExcel = new QPushButton(QStringLiteral("View File"), m_tsExcel);
    m_btnViewExcel->setObjectName(QStringLiteral("btnViewExcel"));
    m_btnViewExcel->setAutoDefault(false);
    m_btnViewExcel->setVisible(false);

    auto *row = new QHBoxLayout;
    row->addWidget(Group(QStringLiteral("Worksheet"), m_cbxWorksheet), 2);
    row->addWidget(Group(QStringLiteral("&Skip Lines"), m_edtSkipLinesxls), 1);
    auto *layout = new QVBoxLayout(m_tsExcel);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(row);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_btnViewExcel);
    layout->addLayout(buttonRow);
    layout->addStretch(1);

    // As with the delimiter, activated leaves out changes made in code: selecting the first sheet
    // while a file loads must not load that sheet a second time.
    connect(m_cbxWorksheet, &QComboBox::activated, this, [this] { cbxWorksheetChange(); });
    connect(m_btnViewExcel, &QPushButton::clicked, this, [this] { btnViewExcelClick(); });
    return m_tsExcel;
}

QWidget *TdlgImport::BuildFieldsPage()
{
    m_tsFields = new QWidget;
    m_tsFields->setObjectName(QStringLiteral("tsFields"));
    auto *caption = new QLabel(QStringLiteral("Select the Fields to Import"), m_tsFields);
    caption->setObjectName(QStringLiteral("pnlFieldsCaption"));
    caption->setFrameShape(QFrame::Panel);
    caption->setFrameShadow(QFrame::Raised);
    caption->setAlignment(Qt::AlignCenter);
    caption->setMinimumHeight(24);

    // Row 0 of the pairing table is the header; the rows below are the file's columns.
    m_grdCurve = new QTableWidget(1, 2, m_tsFields);
    m_grdCurve->setObjectName(QStringLiteral("grdCurve"));
    m_grdCurve->verticalHeader()->hide();
    m_grdCurve->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdCurve->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grdCurve->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdCurve->setTabKeyNavigation(true);
    m_grdCurve->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Mouse events of an item view arrive at its viewport, so a filter on the table itself would
    // miss the button releases that eventFilter waits for.
    m_grdCurve->viewport()->installEventFilter(this);

    // The chooser is a child of the page and is in no layout. It floats over the table, and
    // PlaceCurFields gives it the position and size of the current pairing cell.
    m_cbxCurFields = new QComboBox(m_tsFields);
    m_cbxCurFields->setObjectName(QStringLiteral("cbxCurFields"));
    m_cbxCurFields->hide();
    m_cbxCurFields->installEventFilter(this);

    auto *layout = new QVBoxLayout(m_tsFields);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(m_grdCurve, 1);

    // Qt counts data rows from 0 while grdCurveSelectCell counts the header as row 0, hence row +
    // 1. A refused cell, such as one in the Field column, sends the selection back to the previous
    // cell. Signals are blocked meanwhile, or going back would enter this handler again. For the
    // first selection the previous indexes are -1 and there is nothing to go back to.
    connect(m_grdCurve, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int previousRow, int previousCol) {
                if (m_selectingCell || row < 0 || col < 0)
                    return;
                if (!grdCurveSelectCell(col, row + 1) && previousRow >= 0 && previousCol >= 0) {
                    const QSignalBlocker blocker(m_grdCurve);
                    m_grdCurve->setCurrentCell(previousRow, previousCol);
                }
            });
    // The chooser follows its cell when the table scrolls.
    connect(m_grdCurve->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceCurFields(); });
    connect(m_grdCurve->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceCurFields(); });
    connect(m_cbxCurFields, &QComboBox::activated, this, [this] { cbxCurFieldsCloseUp(); });
    return m_tsFields;
}

// ---------------------------------------------------------------------------
// The caller's settings
// ---------------------------------------------------------------------------

void TdlgImport::SetEditor(TDataEditorFrm &editor)
{
    PC = editor.PageControl();
}

// Starts from no reader and TImportKind::None, so an unknown type leaves the dialog without a
// reader: file names are then accepted but not loaded, and ImportBlock returns false. The type is
// compared with SameText, so its letter case does not matter.
void TdlgImport::SetReader(const QString &ReaderType)
{
    Reader.reset();
    m_kind = TImportKind::None;
    if (SameText(ReaderType, QStringLiteral("dbf"))) {
        m_kind = TImportKind::Dbf;
        m_edtFilename->DefaultExt = QStringLiteral("dbf");
        m_edtFilename->Filter = QStringLiteral("dBase Files (*.dbf)|*.dbf|All Files (*.*)|*.*");
        m_edtFilename->FilterIndex = 0;
        m_pcImportType->setCurrentWidget(m_tsDBF);
        Reader = std::make_unique<TDBFReadr>();
        Help_Page = QStringLiteral("data_editor_import_dbf");
    } else if (SameText(ReaderType, QStringLiteral("excel"))) {
        m_kind = TImportKind::Excel;
        m_edtFilename->DefaultExt = QStringLiteral("xlsx");
        m_edtFilename->Filter = QStringLiteral("Excel Files (*.xls,*.xlsx)|*.xls;*.xlsx|All Files (*.*)|*.*");
        m_pcImportType->setCurrentWidget(m_tsExcel);
        Reader = std::make_unique<TExcelReader>();
        Help_Page = QStringLiteral("data_editor_import_excel_single");
    } else if (SameText(ReaderType, QStringLiteral("text"))) {
        m_kind = TImportKind::Text;
        m_edtFilename->Filter = QStringLiteral("Tab Files (*.tab)|*.tab|Comma Separated Files (*.csv)|*.csv|"
                                               "Space Delimited (*.txt)|*.txt|All Files (*.*)|*.*");
        m_edtFilename->FilterIndex = 1;
        m_pcImportType->setCurrentWidget(m_tsText);
        m_cbxDelimiter->clear();
        // Each entry carries its character as item data. cbxDelimiterChange reads the character
        // from there, and SettleDelimiter finds the entry by it, so the captions can change
        // freely.
        for (const TDelimiterEntry &entry : kDelimiters)
            m_cbxDelimiter->addItem(QString::fromLatin1(entry.caption), QVariant::fromValue(entry.delimiter));
        m_cbxDelimiter->setCurrentIndex(0);
        Help_Page = QStringLiteral("data_editor_import_text");
        Reader = std::make_unique<TASCIIReader>();
        // A name entered before the reader existed sets the delimiter entry by its extension:
        // "data.csv" has the suffix "csv", found at index 1, which selects Comma. Other extensions
        // leave Tab selected.
        if (!m_edtFilename->text().isEmpty()) {
            const QString ext = QFileInfo(m_edtFilename->text()).suffix();
            const QString byExtension[] = {QStringLiteral("tab"), QStringLiteral("csv"), QStringLiteral("txt")};
            for (int i = 0; i < 3; ++i)
                if (SameText(ext, byExtension[i]))
                    m_cbxDelimiter->setCurrentIndex(i);
        }
    }
}

// ---------------------------------------------------------------------------
// Showing and closing
// ---------------------------------------------------------------------------

void TdlgImport::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Below the centre of the main window, so the data page stays in sight.
    move(x(), y() + 250);
    FormShow();
}

void TdlgImport::FormShow()
{
    m_grdCurve->setHorizontalHeaderLabels({QStringLiteral("Field"), QStringLiteral("QD Column")});
    m_grdDBFStruct->setHorizontalHeaderLabels(
        {QStringLiteral("Field"), QStringLiteral("Type"), QStringLiteral("Size"), QStringLiteral("Decimals")});
    m_pcWizard->setCurrentWidget(m_tsFile);
    // Leaves the info page before FillCurFields runs, since that lists the columns of whichever
    // page is current. With a single page there is nowhere else to go.
    if (PC && PC->count() > 1 && SameText(PC->tabText(PC->currentIndex()), kBhInfoCaption))
        PC->setCurrentIndex(SkipBhInfo(PC->currentIndex()));
    FillCurFields();
    UpdateCtrls();
}

// Both accept() and reject() end here. The question comes before the base call, which closes the
// dialog, and while the reporter still exists, since only the destructor frees it.
void TdlgImport::done(int result)
{
    if (ErrorObj().ErrorCount > 0 && uiServices().message(MessageKind::Confirmation, QString(),
                                                          QStringLiteral("Do you wish to review the log file?"),
                                                          DialogButton::Yes | DialogButton::No) == mrYes)
        ShellOpen(ErrorObj().ErrFilename());
    QDialog::done(result);
}

// ---------------------------------------------------------------------------
// The data editor's pages
// ---------------------------------------------------------------------------

int TdlgImport::SkipBhInfo(int index) const
{
    if (!PC || PC->count() < 2 || !SameText(PC->tabText(index), kBhInfoCaption))
        return index;
    // Pages can be dragged: when "BH Info" is the second page, the first is the other one.
    return SameText(PC->tabText(1), kBhInfoCaption) ? 0 : 1;
}

// Looks the grid up afresh on each call, so switching pages needs no bookkeeping here. The result
// is null without a page control or when the current page is not a TBaseGrid, and callers must
// test for that. The grid belongs to its page.
TStringGrid *TdlgImport::ActiveGrid() const
{
    auto *grid = PC ? qobject_cast<TBaseGrid *>(PC->currentWidget()) : nullptr;
    return grid ? &grid->Grid() : nullptr;
}

// Row 0 of the page's grid holds the titles. The "none" entry is added even without a grid and
// stays at index 0, where grdCurveSelectCell falls back to it, so page column c is entry c + 1.
void TdlgImport::FillCurFields()
{
    m_cbxCurFields->clear();
    m_cbxCurFields->addItem(kNoneEntry);
    if (const TStringGrid *grid = ActiveGrid())
        for (int c = 0; c < grid->ColCount(); ++c)
            m_cbxCurFields->addItem(grid->Cell(c, 0));
}

// Steps through the pages in a ring and lets SkipBhInfo correct a landing on the info page. With
// four pages and the info page first, forward from 3 gives target 0, which becomes 1, and back
// from 1 gives 3. The chooser is refilled after the switch because its entries are the titles of
// the current page.
void TdlgImport::BackBtnClick(bool forward)
{
    if (!PC || PC->count() == 0)
        return;
    const int count = PC->count();
    const int current = PC->currentIndex();
    int target;
    if (forward)
        target = current + 1 < count ? current + 1 : 0;
    else
        target = current > 1 ? current - 1 : count - 1;
    PC->setCurrentIndex(SkipBhInfo(target));
    PC->update();
    FillCurFields();
    UpdateCtrls();
}

// ---------------------------------------------------------------------------
// Wizard pages and buttons
// ---------------------------------------------------------------------------

bool TdlgImport::FileChosen() const
{
    const QString name = m_edtFilename->text();
    return !name.isEmpty() && QFileInfo(name).isFile();
}

// Derives the buttons, the header and the page name from the current state alone, so it can be
// called repeatedly. No signal of m_pcWizard leads here, so code that changes the wizard page, the
// data page or the file name must call it afterwards.
void TdlgImport::UpdateCtrls()
{
    const int page = m_pcWizard->currentIndex();
    m_header->SetPageNo(page);
    m_pnlPage->setText(PC && PC->currentIndex() >= 0 ? PC->tabText(PC->currentIndex()) : QString());
    const bool last = page == m_pcWizard->count() - 1;
    m_btnFinish->setVisible(last);
    m_btnNext->setVisible(!last);
    m_btnNext->setEnabled(FileChosen());
    m_btnBack->setEnabled(page > 0);
}

// The loaded block and the pairings stay as they are; only the floating chooser is hidden, since
// its cell goes out of sight.
void TdlgImport::btnBackClick()
{
    if (m_pcWizard->currentIndex() > 0)
        m_pcWizard->setCurrentIndex(m_pcWizard->currentIndex() - 1);
    m_cbxCurFields->hide();
    UpdateCtrls();
}

void TdlgImport::btnNextClick()
{
    if (m_pcWizard->currentIndex() < m_pcWizard->count() - 1) {
        if (FileChosen()) {
            m_pcWizard->setCurrentIndex(m_pcWizard->currentIndex() + 1);
            UpdateCtrls();
        }
        return;
    }
    // When ImportBlock returns false the dialog stays open on the pairing page, so the user can
    // correct the pairings and press Finish again.
    if (ImportBlock())
        accept();
}

void TdlgImport::btnHelpClick()
{
    ShowHelpTopic(Help_Page);
}

// Runs a step and keeps its exceptions from reaching Qt's event loop. EAbort is caught first, so
// an abort never gets as far as the message box. After an exception the rest of the handler is
// skipped and what it had already changed stays changed. ZardozClose is called before the error
// message; the loading handlers call it again afterwards, which covers success and abort.
template <class Handler>
void TdlgImport::Guarded(Handler &&handler)
{
    try {
        handler();
    } catch (const EAbort &) {
        // Already reported where it arose.
    } catch (const std::exception &error) {
        ZardozClose();
        uiServices().message(MessageKind::Error, QString(), QString::fromUtf8(error.what()));
    }
}

void TdlgImport::btnViewTextClick()
{
    if (FileChosen())
        Guarded([this] { ShowTextFile(m_edtFilename->text()); });
}

void TdlgImport::btnViewDBFClick()
{
    if (!FileChosen())
        return;
    Guarded([this] {
        // The viewer lives on the stack although it has a parent: it is destroyed at the end of
        // the lambda and leaves the parent's child list then, so it is not deleted twice.
        TdlgDBFView viewer(this);
        viewer.SetFilename(m_edtFilename->text());
        RunPickerDialog(viewer);
    });
}

void TdlgImport::btnViewExcelClick()
{
    // The cast gives null both for another kind of reader and for no reader at all, so one test
    // below covers both.
    auto *excel = dynamic_cast<TExcelReader *>(Reader.get());
    if (!FileChosen() || !excel)
        return;
    uiServices().message(MessageKind::Warning, QString(),
                         QStringLiteral("When you are done, minimize Excel, do not close it.  Quendal will take "
                                        "care of closing it."));
    Guarded([excel] { excel->ShowExcel(); });
}

// ---------------------------------------------------------------------------
// Loading the file
// ---------------------------------------------------------------------------

void TdlgImport::edtFileNameAfterDialog(const QString &name)
{
    // While a name is being typed this holds only once the text names an existing file, and a file
    // the reader already has is not loaded again.
    if (Reader && !name.isEmpty() && QFileInfo(name).isFile() && !SameText(name, Reader->Filename())) {
        Guarded([this, &name] {
            Reader->CloseFile();
            Reader->SetFilename(name);
            // The code page is set after the file name and before FirstBlock, the same order that
            // cbxCodePageChange keeps when it opens the file anew.
            if (auto *text = dynamic_cast<TASCIIReader *>(Reader.get()))
                text->CodePage = ChosenCodePage(m_cbxCodePage);
            Reader->FirstBlock();
            switch (m_kind) {
            case TImportKind::Excel: {
                Reader->GetAvailableBlocks();
                m_cbxWorksheet->clear();
                m_cbxWorksheet->addItems(Reader->AvailableBlocks);
                if (!Reader->AvailableBlocks.isEmpty()) {
                    m_cbxWorksheet->setCurrentIndex(0);
                    const QString first = Reader->AvailableBlocks.constFirst();
                    // Entries have the form name=name, so a sheet "Sheet1" is asked for as
                    // "Sheet1=Sheet1". The list has to be in place before LoadBlock calls
                    // NextBlock.
                    Reader->ExpectedBlocks = {first + u'=' + first};
                    LoadBlock();
                }
                break;
            }
            case TImportKind::Text: {
                // The file dialog's filter position proposes the delimiter.
                const int position = m_edtFilename->FilterIndex;
                QChar proposal = u'\t';
                // Filter positions count from 1 and entries from 0: position 2 selects entry 1,
                // Comma. For other positions, such as 4 for "All Files", the selected entry is
                // left alone and a tab is proposed.
                if (position >= 1 && position <= 3) {
                    m_cbxDelimiter->setCurrentIndex(position - 1);
                    proposal = kDelimiters[position - 1].delimiter;
                }
                SettleDelimiter(proposal);
                LoadBlock();
                break;
            }
            case TImportKind::Dbf:
                // For dBase the titles come from the field list and not from the block, so
                // NextBlock is called directly; LoadBlock would set the titles a second time from
                // Block().ColTitles.
                LoadDbfStructure();
                Reader->NextBlock();
                break;
            case TImportKind::None:
                break;
            }
        });
        ZardozClose();
    }
    // Stands outside the condition so that Next is enabled or disabled for names that load nothing
    // too, for example when the text is cleared.
    UpdateCtrls();
}

// Asks the reader to test the proposed delimiter and puts the result into Delim, which must happen
// before the caller loads the block. When the test fails, the chooser is moved to the delimiter in
// use; findData gives -1 for a character that is not in the list, and the chooser then stays where
// it was. Readers other than the text reader are left alone.
void TdlgImport::SettleDelimiter(QChar proposal)
{
    auto *text = dynamic_cast<TASCIIReader *>(Reader.get());
    if (!text)
        return;
    QChar delimiter = DetectionProposal(proposal);
    if (text->TestDelimiter(delimiter)) {
        text->Delim = delimiter;
        return;
    }
    text->Delim = delimiter;
    const int entry = m_cbxDelimiter->findData(QVariant::fromValue(delimiter));
    if (entry >= 0)
        m_cbxDelimiter->setCurrentIndex(entry);
}

// Needs a reader, which the callers have checked. Passing false keeps the pairings already made,
// row by row, so a new delimiter or code page does not discard the user's choices.
void TdlgImport::LoadBlock()
{
    Reader->NextBlock();
    SetCurveTitles(Reader->Block().ColTitles, false);
}

void TdlgImport::LoadDbfStructure()
{
    auto *dbf = dynamic_cast<TDBFReadr *>(Reader.get());
    if (!dbf)
        return;
    const std::vector<TDbfField> &fields = dbf->DbfReader().Fields;
    // The smaller of the announced count and the real length of the list is used, so the index
    // below stays inside Fields even when the two differ.
    const int count = std::min(dbf->DbfReader().FieldCount, int(fields.size()));
    QStringList names;
    m_grdDBFStruct->clearContents();
    // At least one row remains, so a file without fields shows an empty line and not a bare
    // header.
    m_grdDBFStruct->setRowCount(std::max(count, 1));
    for (int i = 0; i < count; ++i) {
        const TDbfField &field = fields[size_t(i)];
        names << DecodeAnsi(field.FieldName);
        const QString cells[] = {names.last(), field.FieldTypeDesc(), QString::number(field.FieldLen),
                                 QString::number(field.FieldDec)};
        for (int c = 0; c < 4; ++c)
            m_grdDBFStruct->setItem(i, c, TextItem(cells[c], Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    SetCurveTitles(names, false);
}

// Leaves an item in both columns of each row, which PairSameNames and cbxCurFieldsCloseUp rely on
// when they use item(r, 1) without a test. Going from three titles to five, rows 3 and 4 get blank
// pairings while rows 0 to 2 keep theirs, unless clearPairings is set. With no titles one row
// stays, and titles.value(r) gives it an empty text.
void TdlgImport::SetCurveTitles(const QStringList &titles, bool clearPairings)
{
    // The chooser is hidden first because the row it covers may disappear with the new row count.
    m_cbxCurFields->hide();
    m_grdCurve->setRowCount(std::max(int(titles.size()), 1));
    for (int r = 0; r < m_grdCurve->rowCount(); ++r) {
        // The file's columns are shown, never chosen.
        m_grdCurve->setItem(r, 0, TextItem(titles.value(r), Qt::ItemIsEnabled));
        if (clearPairings || !m_grdCurve->item(r, 1))
            m_grdCurve->setItem(r, 1, TextItem(QString(), Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    PairSameNames();
}

// Fills only blank pairings, so choices already made win over equal names. If the file has "Date"
// and "date" and the page has one column "Date", the first takes it and the second finds it taken
// and stays blank.
void TdlgImport::PairSameNames()
{
    const TStringGrid *grid = ActiveGrid();
    if (!grid)
        return;
    auto paired = [this](const QString &column) {
        for (int r = 0; r < m_grdCurve->rowCount(); ++r)
            if (SameText(m_grdCurve->item(r, 1)->text(), column))
                return true;
        return false;
    };
    // A file column without a pairing goes to the page column of its name,
    // unless another file column has that page column already.
    for (int r = 0; r < m_grdCurve->rowCount(); ++r) {
        QTableWidgetItem *pairing = m_grdCurve->item(r, 1);
        const QString title = m_grdCurve->item(r, 0)->text().trimmed();
        if (!pairing->text().isEmpty() || title.isEmpty())
            continue;
        for (int c = 0; c < grid->ColCount(); ++c) {
            const QString column = grid->Cell(c, 0);
            if (SameText(column.trimmed(), title) && !paired(column)) {
                // Blanks at the ends are ignored for the match, but the page's title is stored
                // exactly as it stands, because ImportBlock compares the pairing with the
                // untrimmed title.
                pairing->setText(column);
                break;
            }
        }
    }
}

void TdlgImport::cbxDelimiterChange()
{
    const int entry = m_cbxDelimiter->currentIndex();
    if (entry < 0)
        return;
    if (!FileChosen()) {
        // Without a file there is nothing to load, so the choice is passed to the file dialog:
        // entry 1, Comma, becomes filter position 2. edtFileNameAfterDialog turns the position
        // back into a delimiter once a file is picked.
        m_edtFilename->FilterIndex = entry + 1;
        return;
    }
    if (!Reader)
        return;
    Guarded([this, entry] {
        SettleDelimiter(m_cbxDelimiter->itemData(entry).value<QChar>());
        LoadBlock();
    });
    ZardozClose();
}

void TdlgImport::cbxCodePageChange()
{
    auto *text = dynamic_cast<TASCIIReader *>(Reader.get());
    // Leaves when the reader is not a text reader or has not been given a file yet; the first load
    // picks up the chosen code page by itself.
    if (!text || !FileChosen() || text->Filename().isEmpty())
        return;
    Guarded([this, text] {
        text->CloseFile();
        text->CodePage = ChosenCodePage(m_cbxCodePage);
        text->FirstBlock();
        // The delimiter in use is tested again, because the file has just been reopened with
        // another code page.
        SettleDelimiter(text->Delim);
        LoadBlock();
    });
    ZardozClose();
}

void TdlgImport::cbxWorksheetChange()
{
    if (!Reader || m_cbxWorksheet->currentIndex() < 0)
        return;
    const QString sheet = m_cbxWorksheet->currentText();
    Guarded([this, &sheet] {
        Reader->FirstBlock();
        Reader->ExpectedBlocks = {sheet + u'=' + sheet};
        Reader->NextBlock();
        // Another sheet has columns of its own, so the old pairings are cleared here, unlike in
        // LoadBlock. Equal names are then paired afresh.
        SetCurveTitles(Reader->Block().ColTitles, true);
    });
    ZardozClose();
}

// ---------------------------------------------------------------------------
// Pairing the columns
// ---------------------------------------------------------------------------

int TdlgImport::CurveRowCount() const
{
    return m_grdCurve->rowCount() + 1;
}

QString TdlgImport::CurveCell(int col, int row) const
{
    if (row == 0)
        return m_grdCurve->horizontalHeaderItem(col) ? m_grdCurve->horizontalHeaderItem(col)->text() : QString();
    const QTableWidgetItem *item = m_grdCurve->item(row - 1, col);
    return item ? item->text() : QString();
}

// Accepts only pairing cells: the header row and the Field column give false, and the caller then
// restores the previous cell. For a pairing cell the chooser is opened over it with the current
// pairing selected.
bool TdlgImport::grdCurveSelectCell(int col, int row)
{
    if (row < 1 || col < 1)
        return false;
    if (col == 1) {
        const int entry = m_cbxCurFields->findText(CurveCell(1, row), Qt::MatchFixedString);
        // findText gives -1 for a text that is not in the list, and the lower bound turns that
        // into entry 0, "none".
        m_cbxCurFields->setCurrentIndex(std::max(entry, 0));
        // Shown before it is placed, because PlaceCurFields returns at once while the chooser is
        // hidden.
        m_cbxCurFields->show();
        m_cbxCurFields->raise();
        PlaceCurFields();
    }
    return true;
}

void TdlgImport::PlaceCurFields()
{
    if (m_cbxCurFields->isHidden() || m_grdCurve->currentColumn() != 1 || m_grdCurve->currentRow() < 0)
        return;
    const QModelIndex cell = m_grdCurve->model()->index(m_grdCurve->currentRow(), 1);
    const QRect rect = m_grdCurve->visualRect(cell);
    // visualRect is relative to the viewport while the chooser is a child of m_tsFields, so the
    // corner has to be converted. Without that the chooser would sit off its cell by the table's
    // offset and header height.
    const QPoint topLeft = m_grdCurve->viewport()->mapTo(m_tsFields, rect.topLeft());
    m_cbxCurFields->setGeometry(QRect(topLeft, rect.size()));
}

// Writes the choice into the current row, with an empty text standing for no pairing. If "Qty" is
// chosen in row 2 while row 0 has it, row 0 is emptied; otherwise ImportBlock, which stops at the
// first match, would go on using row 0.
void TdlgImport::cbxCurFieldsCloseUp()
{
    const int row = m_grdCurve->currentRow();
    if (row < 0)
        return;
    const QString chosen = m_cbxCurFields->currentText();
    if (SameText(chosen, kNoneEntry)) {
        m_grdCurve->item(row, 1)->setText(QString());
    } else {
        // A page column receives one file column at most.
        for (int r = 0; r < m_grdCurve->rowCount(); ++r)
            if (r != row && m_grdCurve->item(r, 1) && SameText(m_grdCurve->item(r, 1)->text(), chosen))
                m_grdCurve->item(r, 1)->setText(QString());
        m_grdCurve->item(row, 1)->setText(chosen);
    }
    m_grdCurve->viewport()->update();
}

// Only watches: the result comes from the base class, so the chooser and the table still receive
// their events.
bool TdlgImport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cbxCurFields && event->type() == QEvent::FocusOut) {
        // Leaving the chooser for its own drop-down list is no exit.
        if (!m_cbxCurFields->view()->isVisible())
            m_cbxCurFields->hide();
    } else if (watched == m_grdCurve->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // columnAt gives -1 beyond the last column, so a click in empty space hides the chooser
        // just as a click in the Field column does.
        if (m_grdCurve->columnAt(int(mouse->position().x())) != 1 && m_cbxCurFields->isVisible())
            m_cbxCurFields->hide();
        m_grdCurve->viewport()->update();
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The import
// ---------------------------------------------------------------------------

bool TdlgImport::ImportBlock()
{
    TStringGrid *grid = ActiveGrid();
    if (!grid || !Reader || grid->ColCount() == 0)
        return false;
    const TInputBlock &block = Reader->Block();

    // Each page column takes the file column paired with its title (or none).
    std::vector<int> source(size_t(grid->ColCount()), -1);
    for (int c = 0; c < grid->ColCount(); ++c) {
        const QString title = grid->Cell(c, 0);
        // Unpaired rows hold an empty text, so an untitled page column would otherwise match the
        // first of them and receive its data.
        if (title.isEmpty())
            continue;
        for (int k = 1; k < CurveRowCount(); ++k)
            if (SameText(CurveCell(1, k), title)) {
                source[size_t(c)] = k - 1;
                break;
            }
    }
    if (source[0] < 0) {
        uiServices().message(MessageKind::Custom, QString(),
                             QStringLiteral("You must map a field for the first column \"") + grid->Cell(0, 0) +
                                 QStringLiteral("\"."));
        return false;
    }

    const int startRow = m_edtStartRow->value();
    const int skip = m_kind == TImportKind::Text    ? m_edtSkipLinestxt->value()
                     : m_kind == TImportKind::Excel ? m_edtSkipLinesxls->value()
                                                    : 0;
    // With 100 lines in the block and 3 to skip, 97 are imported. Skipping more lines than there
    // are gives 0 and not a negative count.
    const int imported = std::max(block.LineCount() - skip, 0);
    // Rows below the imported ones stay; the page keeps its title row and a data row at least.
    const int needed = imported > 0 ? startRow + imported : 0;
    const int rows = std::max({grid->RowCount(), needed, grid->FixedRows() + 1});
    {
        // The inner block limits the life of this object to the grid changes, so it is destroyed
        // before the function returns and the dialog closes.
        TGridUpdate update(*grid);
        if (rows != grid->RowCount())
            grid->SetRowCount(rows);
        for (int i = 0; i < imported; ++i)
            for (int c = 0; c < grid->ColCount(); ++c) {
                const int k = source[size_t(c)];
                // Page columns without a pairing get an empty text in the imported rows, so what
                // stood there before is overwritten. Rows above startRow are not touched.
                grid->SetEditText(c, startRow + i, k >= 0 ? block.Cell(skip + i, k) : QString());
            }
    }
    return true;
}
