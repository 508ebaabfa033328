/*
 * Runs the AGS import wizard and opens the boreholes it makes as editor pages. Choosing a file
 * starts a new import run, adds one tab and one menu item per group between "Source" and
 * "Summary/Import", and fills in a proposed mapping, which a template may replace. The import then
 * goes through the group pages in order, and the caller takes the boreholes from the run. The
 * frames and viewers point into the current run, so they must be deleted before it is replaced.
 * The tabs and menu items share their indexes, and the wizard lends its error log, keyword table
 * and dictionary to global accessors while it lives.
 */
#include "ags/ui/AgsUnit1.h"

#include "ags/AGSImportTableUnit.h"
#include "ags/AgsDm.h"
#include "ags/DataSaver.h"
#include "ags/ImportAGSReader.h"
#include "ags/ImportTemplate.h"
#include "ags/ui/AGSDataViewer.h"
#include "ags/ui/FieldMapAGSFrame.h"
#include "shell/FilePage.h"
#include "shell/ui/DialogEdits.h"
#include "data/ClassDefs.h"
#include "data/QDDataModule.h"
#include "editor/ui/DataEditor.h"
#include "exchange/ui/HxWizardHeader.h"
#include "platform/PathComponent.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/Key99.h"
#include "resources/RtfReadr.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/CommandButtons.h"
#include "shell/ui/DocumentWindow.h"
#include "shell/ui/Font_Crud.h"
#include "shell/ui/PageHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSourceCaption = QStringLiteral("Source");
const QString kSummaryCaption = QStringLiteral("Summary/Import");
const QString kTemplateFilter = QStringLiteral("Template files (*.xml)|*.xml|All files (*.*)|*.*");

// One level of surrounding double quotes removed (doubled inner quotes
// undoubled), then trimmed.
QString Unquoted(const QString &text)
{
    QString s = text.trimmed();
    // The length test keeps a lone quote from counting as a pair. The text "a ""b"".ags" with its
    // outer quotes becomes a "b".ags.
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"')) {
        s = s.mid(1, s.size() - 2);
        s.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return s.trimmed();
}

// The value of "title=value" in a reader's expected blocks; empty when none.
QString ExpectedBlock(const QStringList &expected, const QString &title)
{
    for (const QString &line : expected) {
        // Splits at the first equals sign, so "Location=LOCA" asked for "Location" gives "LOCA".
        // Lines without the sign are passed over.
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && SameText(line.left(eq).trimmed(), title))
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// The user's samples folder, where the shipped samples are copied.
QString SamplesFolder()
{
    return IncludeTrailingPathDelimiter(DNA().UsrData) + QStringLiteral("Samples");
}

// The first entry equal to the text without regard to case, or -1 when there is none.
int IndexOfText(const QStringList &list, const QString &text)
{
    for (int i = 0; i < list.size(); ++i)
        if (SameText(list[i], text))
            return i;
    return -1;
}

// An ampersand shown as itself in a menu item or tab.
QString Literal(const QString &caption)
{
    QString s = caption;
    // Qt takes a single ampersand as the mark of a shortcut key: "Sand & Gravel" has to be given
    // as "Sand && Gravel". UpdateHeader turns it back.
    return s.replace(u'&', QStringLiteral("&&"));
}

QString ExceptionText(const std::exception &e)
{
    // The program's own exceptions carry their text as a QString; for others the bytes of what()
    // are read as UTF-8.
    if (const auto *exception = dynamic_cast<const Exception *>(&e))
        return exception->Message();
    return QString::fromUtf8(e.what());
}

}  // namespace

// ---------------------------------------------------------------------------
// FormCreate / FormDestroy
// ---------------------------------------------------------------------------

TdlgImportAGS::TdlgImportAGS(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgImportAGS"));
    setWindowTitle(QStringLiteral("Import from AGS Data File"));

    // The program data kinds in the order of the "New Data Page" list. A
    // Percent table takes its value columns from its list's field names,
    // which a field map cannot give it, so that kind is not offered.
    for (TQDData kind : NewDataPageOrder) {
        if (kind == qdBase || kind == qdPercentage)
            continue;
        // Names and kinds are parallel lists: the same index is used for both when the combo boxes
        // of the group pages are filled.
        m_qdDataNames << DataTypeName(kind);
        m_qdDataKinds.push_back(int(kind));
    }

    m_header = new THxWizardHeader(this);
    m_header->setObjectName(QStringLiteral("WizardHeader"));
    ApplyWizardLook(*m_header);

    m_pcWizard = new QTabWidget(this);
    m_pcWizard->setObjectName(QStringLiteral("pcWizard"));
    m_pcWizard->setUsesScrollButtons(true);
    // "Source" stays at index 0 and "Summary/Import" at the last index. The page loops rely on
    // this and treat the tabs between them as group pages.
    m_pcWizard->addTab(BuildSourcePage(), kSourceCaption);
    m_pcWizard->addTab(BuildSummaryPage(), kSummaryCaption);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 0);
    body->addWidget(m_pcWizard, 1);
    layout->addLayout(body, 1);
    // Built after the tabs, because the button bar hangs its page menu on their tab bar.
    layout->addWidget(BuildButtonBar());

    NormalizeFormFonts(this);
    SizeWizardFonts(*m_header, font());
    QPalette summary = m_memSummary->palette();
    summary.setColor(QPalette::Base, ToQColor(clGradientInactiveCaption));
    m_memSummary->setPalette(summary);
    resize(760, 560);

    // The import run and its number format.
    NewImportControl();
    // Changing this text runs edtDecimalSeparatorChange, which writes into the run's format, so
    // the run has to exist first.
    m_edtDecimalSeparator->setText(QString(ImportControl().FmtSettings.DecimalSeparator));
    m_edtTemplateFile->setText(QString());

    // The keyword table the converters extend. Only a table read whole is
    // written back, so a file that could not be read is never replaced by
    // the few keywords an import adds.
    m_keyWords = std::make_unique<TKeyList>();
    // A table that cannot be read is logged and does not stop the wizard; the destructor checks
    // m_keyWordsLoaded before it writes the file.
    try {
        m_keyWordsLoaded = m_keyWords->LoadKeysFromFile(DNA().QdKeyWords());
    } catch (const std::exception &e) {
        ZardozLog(ExceptionText(e));
    }
    // A plain pointer to the wizard's own table is shared here, so the destructor has to withdraw
    // it before the table is freed.
    SetImportKeyWords(m_keyWords.get());

    // The readers, tables and dictionary report into the project's log, on screen too.
    auto reporter =
        std::make_unique<TErrorObj>(ZardozGlobal().Error_File_Path, IncludeTrailingPathDelimiter(DNA().ProjectFolder) +
                                                                        QStringLiteral("ImportError.log"));
    reporter->ShowDisableMsgCbx = true;
    reporter->SetSuppressDlg(false);
    reporter->SetMode(elmScreenAndFile);
    // The reporter is handed over, and just its address is kept, so the destructor can tell
    // whether the shared one is still this wizard's.
    m_errorObj = &SetErrorObj(std::move(reporter));

    m_dictionary = std::make_unique<TdmAGS>();
    // The data viewer and ViewGroup reach the dictionary through dmAGS(), so it is set before a
    // file can be opened.
    SetDmAGS(m_dictionary.get());

    m_pcWizard->setCurrentWidget(m_tsSource);
    // Connected once the pages, buttons and run exist, since UpdateButtons reads them; the call
    // below does the first update.
    connect(m_pcWizard, &QTabWidget::currentChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

TdlgImportAGS::~TdlgImportAGS()
{
    // The frames and viewers go before the run they are bound to.
    delete m_agsViewer;
    m_agsViewer = nullptr;
    // The group frames were given a raw pointer to the run, so they are removed while it still
    // exists.
    RemoveGroupPages();
    m_importControl.reset();
    // The shared objects are cleared only while they are this wizard's own.
    if (&ErrorObj() == m_errorObj)
        FreeErrorObj();
    if (m_keyWords && m_keyWords->Modified && m_keyWordsLoaded) {
        // An exception must not leave a destructor, so a failed save goes to the log instead.
        try {
            m_keyWords->SaveKeysToFile(DNA().QdKeyWords());
        } catch (const std::exception &e) {
            ZardozLog(ExceptionText(e));
        }
    }
    // The shared pointer is cleared before the object behind it is freed, so no dangling pointer
    // is left. Another owner's pointer stays untouched; the dictionary below is handled alike.
    if (ImportKeyWords() == m_keyWords.get())
        SetImportKeyWords(nullptr);
    m_keyWords.reset();
    if (dmAGS() == m_dictionary.get())
        SetDmAGS(nullptr);
    m_dictionary.reset();
}

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

QWidget *TdlgImportAGS::BuildSourcePage()
{
    // Created without a parent; adding it to the tab widget gives it one.
    m_tsSource = new QWidget;
    m_tsSource->setObjectName(QStringLiteral("tsSource"));

    auto *lblImportFile = new QLabel(QStringLiteral("Import Filename:"), m_tsSource);
    lblImportFile->setObjectName(QStringLiteral("lblImportFile"));
    m_edtFilename = new TFileNameEdit(QStringLiteral("edtFilename"), FileDialogMode::Open, m_tsSource);
    m_edtFilename->Title = QStringLiteral("Choose AGS file");
    m_edtFilename->Filter = QStringLiteral("AGS Files (*.ags)|*.ags|All Files (*.*)|*.*");
    m_edtFilename->InitialDir = DNA().ProjectFolder;
    m_edtFilename->MustExist = true;
    m_edtFilename->setToolTip(QStringLiteral("Alt+Down"));
    lblImportFile->setBuddy(m_edtFilename);
    // After the chooser has put its file into the edit (its own handler runs first).
    connect(m_edtFilename->browseButton(), &QToolButton::clicked, this, [this] { edtFilenameDialogExecute(); });
    // Enter reads the typed file just as the chooser does; a file that is already loaded is not
    // read again.
    connect(m_edtFilename->lineEdit(), &QLineEdit::returnPressed, this, [this] { edtFilenameDialogExecute(); });
    connect(m_edtFilename->lineEdit(), &QLineEdit::textChanged, this, [this] {
        // This page is built before the button bar, so the button may not exist yet. Testing it
        // first also keeps the handler from asking for a run too early.
        if (m_btnNext && m_pcWizard->currentIndex() == 0)
            m_btnNext->setEnabled(ImportControl().Reader || !m_edtFilename->text().trimmed().isEmpty());
    });

    auto *pnlProjectTables = new QWidget(m_tsSource);
    pnlProjectTables->setObjectName(QStringLiteral("pnlProjectTables"));
    m_btnViewPROJ = CommandButton(pnlProjectTables, "btnViewPROJ", QStringLiteral("View Project Details"));
    m_btnViewFILE = CommandButton(pnlProjectTables, "btnViewFILE", QStringLiteral("View Associated Files"));
    m_btnViewTRAN = CommandButton(pnlProjectTables, "btnViewTRAN", QStringLiteral("View Transmission Details"));
    // UpdateButtons shows it when the file's reader is a TAGS4Reader.
    m_btnViewTRAN->hide();
    auto *views = new QHBoxLayout(pnlProjectTables);
    views->setContentsMargins(0, 0, 0, 0);
    views->addWidget(m_btnViewPROJ);
    views->addWidget(m_btnViewFILE);
    views->addWidget(m_btnViewTRAN);
    views->addStretch(1);
    // The second argument chooses the transposed layout, which is also the one that offers to add
    // the values to the notes.
    connect(m_btnViewPROJ, &QPushButton::clicked, this, [this] { ViewGroup(QStringLiteral("PROJ"), true); });
    connect(m_btnViewFILE, &QPushButton::clicked, this, [this] { ViewGroup(QStringLiteral("FILE"), false); });
    connect(m_btnViewTRAN, &QPushButton::clicked, this, [this] { ViewGroup(QStringLiteral("TRAN"), true); });

    auto *grpNumericFormat = new QGroupBox(QStringLiteral("Numeric Format"), m_tsSource);
    grpNumericFormat->setObjectName(QStringLiteral("grpNumericFormat"));
    auto *lblDecimalSeparator = new QLabel(QStringLiteral("Decimal Separator: "), grpNumericFormat);
    lblDecimalSeparator->setObjectName(QStringLiteral("lblDecimalSeparator"));
    m_edtDecimalSeparator = new QLineEdit(QStringLiteral("."), grpNumericFormat);
    m_edtDecimalSeparator->setObjectName(QStringLiteral("edtDecimalSeparator"));
    // The separator is stored as a single character, so the edit takes no more than one.
    m_edtDecimalSeparator->setMaxLength(1);
    m_edtDecimalSeparator->setFixedWidth(m_edtDecimalSeparator->fontMetrics().horizontalAdvance(u'W') * 3);
    lblDecimalSeparator->setBuddy(m_edtDecimalSeparator);
    auto *numeric = new QHBoxLayout(grpNumericFormat);
    numeric->addWidget(lblDecimalSeparator);
    numeric->addWidget(m_edtDecimalSeparator);
    numeric->addStretch(1);
    connect(m_edtDecimalSeparator, &QLineEdit::textChanged, this, [this] { edtDecimalSeparatorChange(); });

    auto *pnlTemplate = new QGroupBox(QStringLiteral("Template"), m_tsSource);
    pnlTemplate->setObjectName(QStringLiteral("pnlTemplate"));
    auto *Label22 =
        new QLabel(QStringLiteral(
                       "For repeated imports of similar files, you may set up a template of how the data is imported."),
                   pnlTemplate);
    Label22->setObjectName(QStringLiteral("Label22"));
    Label22->setWordWrap(true);
    auto *Label2 = new QLabel(QStringLiteral("Template File:"), pnlTemplate);
    Label2->setObjectName(QStringLiteral("Label2"));
    m_edtTemplateFile = new TFileNameEdit(QStringLiteral("edtTemplateFile"), FileDialogMode::Open, pnlTemplate);
    m_edtTemplateFile->Title = QStringLiteral("Browse");
    m_edtTemplateFile->Filter = kTemplateFilter;
    m_edtTemplateFile->InitialDir = DNA().ProjectFolder;
    m_edtTemplateFile->MustExist = true;
    Label2->setBuddy(m_edtTemplateFile);
    // The browse button is what opens a template here; code that puts a name into the edit, such
    // as OfferSampleTemplate, does not start a second load.
    connect(m_edtTemplateFile->browseButton(), &QToolButton::clicked, this, [this] {
        if (!m_edtTemplateFile->text().isEmpty())
            OpenFromTemplate(m_edtTemplateFile->text());
    });
    m_cbxIncludeSource = new QCheckBox(QStringLiteral("Include the Data file name in the template"), pnlTemplate);
    m_cbxIncludeSource->setObjectName(QStringLiteral("cbxIncludeSource"));
    m_btnSaveTemplate = new QPushButton(QStringLiteral("Save as Template"), pnlTemplate);
    m_btnSaveTemplate->setObjectName(QStringLiteral("btnSaveTemplate"));
    m_btnSaveTemplate->setAutoDefault(false);
    connect(m_btnSaveTemplate, &QPushButton::clicked, this, [this] { btnSaveTemplateClick(); });
    auto *templateLayout = new QGridLayout(pnlTemplate);
    templateLayout->addWidget(Label22, 0, 0, 1, 2);
    templateLayout->addWidget(Label2, 1, 0);
    templateLayout->addWidget(m_edtTemplateFile, 1, 1);
    templateLayout->addWidget(m_cbxIncludeSource, 2, 1);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(m_btnSaveTemplate);
    templateLayout->addLayout(saveRow, 3, 0, 1, 2);
    templateLayout->setColumnStretch(1, 1);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(lblImportFile);
    fileRow->addWidget(m_edtFilename, 1);

    auto *layout = new QVBoxLayout(m_tsSource);
    layout->addLayout(fileRow);
    layout->addWidget(pnlProjectTables);
    layout->addWidget(grpNumericFormat);
    layout->addWidget(pnlTemplate);
    layout->addStretch(1);
    return m_tsSource;
}

QWidget *TdlgImportAGS::BuildSummaryPage()
{
    m_tsSummary = new QWidget;
    m_tsSummary->setObjectName(QStringLiteral("tsSummary"));
    m_memSummary = new QPlainTextEdit(m_tsSummary);
    m_memSummary->setObjectName(QStringLiteral("memSummary"));
    m_memSummary->setReadOnly(true);
    m_memSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memSummary->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(m_tsSummary);
    layout->addWidget(m_memSummary);
    return m_tsSummary;
}

QWidget *TdlgImportAGS::BuildButtonBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlButtons"));
    m_btnHelp = CommandButton(bar, "btnHelp", QStringLiteral("&Help"));
    m_btnClose = CommandButton(bar, "btnClose", QStringLiteral("&Close"));
    m_btnImport = CommandButton(bar, "btnImport", QStringLiteral("Import"));
    // Import stays hidden and disabled until FillSummary finds a file name on the last page.
    m_btnImport->setEnabled(false);
    m_btnImport->hide();

    // Next pages on; the page menu, on the page tabs, goes to any page.
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu's actions stand in the order of the tabs, so an action's index is its page number.
    // AddGroupPage and RemoveGroupPages change both together to keep it so.
    QAction *pmSource = m_popupMenu->addAction(kSourceCaption);
    pmSource->setObjectName(QStringLiteral("pmSource"));
    QAction *pmSummary = m_popupMenu->addAction(kSummaryCaption);
    pmSummary->setObjectName(QStringLiteral("pmSummary"));
    connect(pmSource, &QAction::triggered, this,
            [this, pmSource] { PopupClick(int(m_popupMenu->actions().indexOf(pmSource))); });
    // The summary's index moves as groups come and go, so its handler goes to the last page
    // instead of a stored number.
    connect(pmSummary, &QAction::triggered, this, [this] { pmSummaryClick(); });

    m_btnNext = CommandButton(bar, "btnNext", QStringLiteral("&Next"));
    QTabBar *tabs = m_pcWizard->tabBar();
    tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs, &QWidget::customContextMenuRequested, this,
            [this, tabs](const QPoint &at) { m_popupMenu->popup(tabs->mapToGlobal(at)); });

    // The steps in one row with Close and Help, as the other wizards show them.
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(NewDialogButtonRow(bar, {{m_btnImport, QDialogButtonBox::AcceptRole},
                                               {m_btnNext, QDialogButtonBox::AcceptRole},
                                               {m_btnClose, QDialogButtonBox::RejectRole},
                                               {m_btnHelp, QDialogButtonBox::HelpRole}}));

    connect(m_btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    // Goes to the overridden reject, which asks before an import that was not run is given up.
    connect(m_btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(m_btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    return bar;
}

void TdlgImportAGS::NewImportControl()
{
    // Replaces the whole run, its reader and boreholes included, so pages bound to the old one
    // must be gone by now. The format starts from the local settings; a separator the user typed
    // has to be applied again.
    m_importControl = std::make_unique<TImportControl>();
    m_importControl->FmtSettings = LocalFormatSettings();
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

std::vector<TfrAGSFieldMap *> TdlgImportAGS::FieldMaps() const
{
    std::vector<TfrAGSFieldMap *> frames;
    // Leaves out the first and last tabs: with five tabs, pages 1, 2 and 3 are looked at.
    for (int i = 1; i < m_pcWizard->count() - 1; ++i)
        if (auto *frame = m_pcWizard->widget(i)->findChild<TfrAGSFieldMap *>())
            frames.push_back(frame);
    return frames;
}

void TdlgImportAGS::ForEachFieldMap(const std::function<void(TfrAGSFieldMap &frame, int page)> &Action)
{
    int index = 1;
    // The count is read again at each turn because Action may remove its page. With pages A and B,
    // removing A at 1 puts B at 1, so the index stays; removing B ends the loop.
    while (index < m_pcWizard->count() - 1) {
        QWidget *page = m_pcWizard->widget(index);
        if (auto *frame = page->findChild<TfrAGSFieldMap *>())
            Action(*frame, index);
        // A page that removed itself leaves the next one at its index.
        if (index < m_pcWizard->count() - 1 && m_pcWizard->widget(index) == page)
            ++index;
    }
}

void TdlgImportAGS::AddGroupPage(const QString &name)
{
    // The run must have a reader here; the caller has tested for it.
    TAGSReader &reader = *ImportControl().Reader;
    const int position = IndexOfText(reader.AvailableBlocks, name);
    // The caller asks for the location group first, so a file without that group gets no group
    // page at all. The exception is reported there.
    if (position < 0)
        throw Exception(Format(QStringLiteral("The group \"%s\" is not in the file."), {name}));
    // The descriptions may be fewer than the groups; the group's name then serves as its own
    // description.
    const QString description =
        position < reader.AvailableDescription.size() ? reader.AvailableDescription[position] : name;

    // Before "Summary/Import" in the menu and among the pages.
    const int at = m_pcWizard->count() - 1;
    auto *item = new QAction(Literal(description), m_popupMenu);
    item->setObjectName(QStringLiteral("pm") + name);
    connect(item, &QAction::triggered, this, [this, item] { PopupClick(int(m_popupMenu->actions().indexOf(item))); });
    // Index at is where "Summary/Import" stands in both lists. With the pages Source, LOCA,
    // Summary it is 2: the new item takes 2 and the summary moves to 3.
    m_popupMenu->insertAction(m_popupMenu->actions().value(at), item);

    auto *page = new QWidget;
    // UpdateHeader gets the group's name back by cutting off this two-letter prefix.
    page->setObjectName(QStringLiteral("ts") + name);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new TfrAGSFieldMap(page);
    frame->setObjectName(QStringLiteral("fmp") + name);
    layout->addWidget(frame);
    m_pcWizard->insertTab(at, page, Literal(name));
    // The frames share the wizard's one floating viewer instead of opening their own.
    frame->OnViewAGSData = [this](const QString &Title, TInputBlockAgs *ImportBlock) {
        ShowGroupData(Title, ImportBlock);
    };
    // The frame gets a raw pointer to the run, the reason why group pages are removed before
    // NewImportControl is called again.
    frame->ConnectFrame(m_importControl.get(), name, description, QString());
}

void TdlgImportAGS::RemoveGroupPages()
{
    // Removing the current tab would signal a page change and run UpdateButtons while tabs and
    // menu items are out of step.
    const QSignalBlocker quiet(m_pcWizard);
    ForEachFieldMap([this](TfrAGSFieldMap &, int page) {
        // The menu item is fetched by page number while both lists still match, and then the tab
        // goes from the same index.
        if (QAction *item = m_popupMenu->actions().value(page)) {
            m_popupMenu->removeAction(item);
            delete item;
        }
        QWidget *tab = m_pcWizard->widget(page);
        // removeTab takes the page out of the tabs without deleting it, so the widget is deleted
        // here, and the frame on it goes too.
        m_pcWizard->removeTab(page);
        delete tab;
    });
}

void TdlgImportAGS::ShowPage(int index)
{
    // An index outside the tabs is ignored, such as the -1 of an action that is no longer in the
    // menu.
    if (index >= 0 && index < m_pcWizard->count())
        m_pcWizard->setCurrentIndex(index);
}

void TdlgImportAGS::btnNextClick()
{
    // A path typed on the first page is read as Enter reads it; reading it
    // shows the first group's page.
    const QString typed = m_edtFilename->text().trimmed();
    const TAGSReader *reader = ImportControl().Reader.get();
    // The file is read when the name on the first page differs from the loaded one, without regard
    // to case. The same name falls through to the plain step to the next page.
    if (m_pcWizard->currentIndex() == 0 && !typed.isEmpty() && !(reader && SameText(reader->Filename(), typed))) {
        if (!QFileInfo(typed).isFile()) {
            uiServices().message(MessageKind::Error, QString(),
                                 QStringLiteral("The file [%1] cannot be found.").arg(typed));
            return;
        }
        edtFilenameDialogExecute();
        return;
    }
    if (m_pcWizard->currentIndex() < m_pcWizard->count() - 1) {
        // The page change signal is held back, so UpdateButtons runs once, from the call below,
        // which is also reached when there is no further page.
        const QSignalBlocker quiet(m_pcWizard);
        ShowPage(m_pcWizard->currentIndex() + 1);
    }
    UpdateButtons();
}

void TdlgImportAGS::pmSummaryClick()
{
    {
        const QSignalBlocker quiet(m_pcWizard);
        ShowPage(m_pcWizard->count() - 1);
    }
    UpdateButtons();
}

void TdlgImportAGS::PopupClick(int index)
{
    // The signal is not blocked here: the page change itself runs UpdateButtons.
    ShowPage(index);
}

void TdlgImportAGS::btnHelpClick()
{
    ShowHelpTopic(QStringLiteral("data_editor_import_ags"));
}

// ---------------------------------------------------------------------------
// The file
// ---------------------------------------------------------------------------

void TdlgImportAGS::edtFilenameDialogExecute()
{
    const QString fileName = m_edtFilename->text().trimmed();
    // Reading the loaded file again would throw away the mapping made so far, so the same name
    // does nothing.
    if (ImportControl().Reader && SameText(ImportControl().Reader->Filename(), fileName))
        return;
    // Returns without a word, since the edit may hold a half-typed name; btnNextClick gives its
    // own message before it calls here.
    if (!QFileInfo(fileName).isFile())
        return;

    // A new run: the pages of the old file go with the run they belong to.
    delete m_agsViewer;
    // The viewer holds a pointer to a block of the old reader, so it goes too, and ShowGroupData
    // makes a new one when needed.
    m_agsViewer = nullptr;
    RemoveGroupPages();
    NewImportControl();
    // The new run has the local format again; this puts back the separator shown on the first
    // page.
    edtDecimalSeparatorChange();

    try {
        ImportControl().Reader = OpenAgsFile(fileName, DNA().PrgData);
        if (TAGSReader *reader = ImportControl().Reader.get()) {
            // Fills the list of groups in which AddGroupPage looks up every name, so it comes
            // first.
            reader->GetAvailableBlocks();
            const QString location = ExpectedBlock(reader->ExpectedBlocks, QStringLiteral("Location"));
            // The location group takes page 1, ahead of the file's own order. The import goes by
            // page order, and the other groups need the boreholes this one makes.
            AddGroupPage(location);
            // A copy, so the loop does not depend on the reader's own list while pages are being
            // connected to the same run.
            const QStringList groups = reader->AvailableBlocks;
            for (const QString &group : groups)
                if (!SameText(group, location))
                    AddGroupPage(group);
        }
    } catch (const std::exception &e) {
        // Pages added before the failure stay, and the steps below work on those.
        ErrorObj().ReportError(esError, QStringLiteral("Error assigning table"), ExceptionText(e), -1);
    }
    for (TfrAGSFieldMap *frame : FieldMaps()) {
        QComboBox *kinds = frame->cbQdDataType();
        // Filling and clearing the list would otherwise signal choices that the user has not made.
        const QSignalBlocker quiet(kinds);
        kinds->clear();
        for (size_t i = 0; i < m_qdDataKinds.size(); ++i)
            kinds->addItem(m_qdDataNames[qsizetype(i)], m_qdDataKinds[i]);
        // No table is chosen yet; the proposal that follows starts from an empty choice.
        kinds->setCurrentIndex(-1);
    }
    ProposeTables();
    {
        const QSignalBlocker quiet(m_pcWizard);
        // Fewer than three tabs means no group page was added, so the first page stays in view;
        // otherwise the location group is shown.
        ShowPage(m_pcWizard->count() < 3 ? 0 : 1);
    }
    UpdateButtons();
    // No sample is offered while OpenFromTemplate is loading its own file, or when a template is
    // already named.
    if (!m_openingTemplate && m_edtTemplateFile->text().isEmpty())
        OfferSampleTemplate();
}

void TdlgImportAGS::ProposeTables()
{
    // The tables of the open design come in through SetDesignTables, which has to be called before
    // the dialog runs.
    for (TfrAGSFieldMap *frame : FieldMaps())
        frame->ApplyProposal(ProposeAgsTable(frame->ImportTable(), frame->RowHeadings(), m_designTables));
}

QString TdlgImportAGS::MatchingSampleTemplate() const
{
    const TAGSReader *reader = m_importControl ? m_importControl->Reader.get() : nullptr;
    if (!reader)
        return {};
    const QStringList groups = reader->AvailableBlocks;
    const QString location = ExpectedBlock(reader->ExpectedBlocks, QStringLiteral("Location"));
    const QDir samples(SamplesFolder());
    QString best;
    int bestTables = 0;
    for (const QString &name : samples.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        std::unique_ptr<IXMLImportTemplateType> candidate;
        try {
            candidate = LoadImportTemplate(samples.filePath(name));
        } catch (const std::exception &) {
            continue;  // another kind of XML file
        }
        // A template matches when every table it maps is a group of the
        // file, the location group among them.
        const IXMLTableTypeList &tables = candidate->Table();
        // A template without tables would pass the loop unchallenged, so it is ruled out at the
        // start.
        bool matches = tables.Count() > 0;
        bool hasLocation = false;
        for (int t = 0; t < tables.Count() && matches; ++t) {
            // The first table that is not a group of the file ends the loop, and the template is
            // dropped.
            matches = IndexOfText(groups, tables.Items(t).TableName()) >= 0;
            hasLocation = hasLocation || SameText(tables.Items(t).TableName(), location);
        }
        // The template mapping the larger number of groups wins. With 3, 5 and 5 tables in name
        // order the second is kept, as an equal count does not replace it.
        if (matches && hasLocation && tables.Count() > bestTables) {
            best = samples.filePath(name);
            bestTables = tables.Count();
        }
    }
    return best;
}

void TdlgImportAGS::OfferSampleTemplate()
{
    const QString sample = MatchingSampleTemplate();
    if (sample.isEmpty() ||
        !uiServices().confirm(QString(), Format(QStringLiteral("The samples folder holds the import template \"%s\", "
                                                               "which maps the groups of this file.\r\n"
                                                               "Use it instead of the proposed mapping?"),
                                                {QFileInfo(sample).fileName()})))
        return;
    try {
        // The template is loaded afresh, as the search returned just its path. An error leaves the
        // template edit empty, so the summary does not name a template that was not applied.
        ApplyTemplate(*LoadImportTemplate(sample));
    } catch (const std::exception &e) {
        uiServices().message(MessageKind::Error, QString(), ExceptionText(e));
        return;
    }
    m_edtTemplateFile->setText(sample);
    UpdateButtons();
}

void TdlgImportAGS::edtDecimalSeparatorChange()
{
    // A reference into the run, so the change takes effect there at once.
    TFormatSettings &format = ImportControl().FmtSettings;
    const QString text = m_edtDecimalSeparator->text();
    if (!text.isEmpty()) {
        format.DecimalSeparator = text.at(0);
    } else {
        // An emptied edit gets the former separator back; the signal is blocked so that this does
        // not call the method again.
        const QSignalBlocker quiet(m_edtDecimalSeparator);
        m_edtDecimalSeparator->setText(QString(format.DecimalSeparator));
    }
    // Numbers must not read a decimal separator as digit grouping.
    if (format.DecimalSeparator == format.ThousandSeparator) {
        // With the local format 1,234.5 a typed comma would serve both purposes, so the grouping
        // becomes a full stop. Where numbers are written 1.234,5, a typed full stop makes it a
        // comma.
        if (format.DecimalSeparator == u' ' || format.DecimalSeparator == u',')
            format.ThousandSeparator = u'.';
        else if (format.DecimalSeparator == u'.')
            format.ThousandSeparator = u',';
    }
}

// ---------------------------------------------------------------------------
// Buttons and summary
// ---------------------------------------------------------------------------

void TdlgImportAGS::UpdateButtons()
{
    const TAGSReader *reader = ImportControl().Reader.get();
    const bool loaded = reader != nullptr;
    for (QPushButton *button : {m_btnViewPROJ, m_btnViewFILE, m_btnViewTRAN, m_btnSaveTemplate})
        button->setEnabled(loaded);
    // A cast of a null reader gives null, so the button is also hidden while no file is loaded.
    m_btnViewTRAN->setVisible(dynamic_cast<const TAGS4Reader *>(reader) != nullptr);
    // The floating viewer shows data of the page being left, so it is put away; ShowGroupData
    // brings it back with another group.
    if (m_agsViewer && m_agsViewer->isVisible())
        m_agsViewer->hide();

    const int page = m_pcWizard->currentIndex();
    const int last = m_pcWizard->count() - 1;
    if (page == 0) {
        // A typed name is enough to enable Next, because btnNextClick then reads that file.
        m_btnNext->setEnabled(loaded || !m_edtFilename->text().trimmed().isEmpty());
        m_btnImport->hide();
        m_btnImport->setEnabled(false);
    } else if (page < last) {
        m_btnNext->setEnabled(true);
        m_btnImport->hide();
        m_btnImport->setEnabled(false);
    } else {
        // On the last page the summary decides whether Import appears.
        FillSummary();
    }
    UpdateHeader();
}

void TdlgImportAGS::FillSummary()
{
    QStringList lines;
    const QString fileName = m_edtFilename->text();
    if (fileName.isEmpty()) {
        // The Import button is not touched in this case and keeps the hidden state it got on the
        // earlier pages.
        lines << QStringLiteral("No Input file assigned");
    } else {
        lines << QStringLiteral("Input file name: ") + DoubleQuotedText(fileName);
        if (!m_edtTemplateFile->text().isEmpty())
            lines << QStringLiteral("Template file name: ") + DoubleQuotedText(m_edtTemplateFile->text());
        for (TfrAGSFieldMap *frame : FieldMaps()) {
            QString summary = frame->GetSummary();
            // Line ends are made uniform and trailing ones cut, so joining the groups leaves no
            // empty lines between them. A frame without a summary adds nothing.
            summary.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            while (summary.endsWith(u'\n'))
                summary.chop(1);
            if (!summary.isEmpty())
                lines << summary;
        }
        m_btnImport->show();
        m_btnImport->setEnabled(true);
    }
    m_memSummary->setPlainText(lines.join(u'\n'));
}

void TdlgImportAGS::UpdateHeader()
{
    const int page = m_pcWizard->currentIndex();
    QString caption;
    QString comment;
    if (page == 0) {
        caption = QStringLiteral("Source");
        comment = QStringLiteral("Choose the AGS file to import; a template repeats an earlier mapping.");
    } else if (page == m_pcWizard->count() - 1) {
        caption = kSummaryCaption;
        comment = QStringLiteral("Check what will be imported, then click Import.");
    } else {
        // Cuts the prefix that AddGroupPage put before the name: "tsGEOL" gives "GEOL".
        const QString group = m_pcWizard->widget(page)->objectName().mid(2);
        const QAction *item = m_popupMenu->actions().value(page);
        // The menu item holds the group's description with doubled ampersands, which are made
        // single for the header, as in "Geology (GEOL)".
        caption =
            item ? item->text().replace(QStringLiteral("&&"), QStringLiteral("&")) + QStringLiteral(" (") + group + u')'
                 : group;
        // Page 1 is the location group, which makes the boreholes and so has a hint of its own.
        comment = page == 1 ? QStringLiteral("Each row becomes one borehole; map the headings onto its information.")
                            : QStringLiteral("Choose the Quendal table for this group and map its headings.");
    }
    m_header->SetCaptions({caption});
    m_header->SetComments({comment});
    // The header is given a single caption and comment at a time, so its page number stays 0
    // whatever tab is shown.
    m_header->SetPageNo(0);
    m_header->update();
}

// ---------------------------------------------------------------------------
// Closing and importing
// ---------------------------------------------------------------------------

bool TdlgImportAGS::FormCloseQuery()
{
    // Nothing is lost after an import, or with two tabs or fewer, when no group page exists, so no
    // question is asked.
    if (result() == QDialog::Accepted || m_pcWizard->count() <= 2)
        return true;
    return uiServices().message(MessageKind::Warning, QString(),
                                QStringLiteral("You have not clicked on \"Import\" on the Summary page. \r\n\r\n"
                                               "Are you sure you want to exit without importing?"),
                                DialogButton::Yes | DialogButton::No) == mrYes;
}

void TdlgImportAGS::reject()
{
    // QDialog sends Escape and the window's close box through reject as well, so the question
    // covers them along with the Close button.
    if (FormCloseQuery())
        QDialog::reject();
}

void TdlgImportAGS::btnImportClick()
{
    m_failedGroups.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Keeps clicks off the wizard while the groups are imported, as the pages and the run must not
    // change under the loop.
    setEnabled(false);
    try {
        // In page order: the location group first makes the boreholes the others fill.
        ForEachFieldMap([this](TfrAGSFieldMap &frame, int) {
            // The error count runs on over the groups, so a group has failed when the count grew
            // during its own import: from 2 to 5, for example.
            const int errorsBefore = ErrorObj().ErrorCount;
            frame.ImportData();
            if (ErrorObj().ErrorCount > errorsBefore)
                m_failedGroups << frame.ImportTable();
        });
    } catch (const std::exception &e) {
        // An exception ends the loop, so the groups after it are not imported; what was made
        // before it is kept.
        ZardozWarning(ExceptionText(e));
    }
    // Placed after the handler, so that the cursor and the window come back on both ways out.
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    ZardozClose();
    // A partial import says where it went wrong, in the import's log too.
    if (!m_failedGroups.isEmpty()) {
        const QString line = QStringLiteral("Imported with errors in: ") + m_failedGroups.join(QStringLiteral(", "));
        ErrorObj().LogError(esWarning, QStringLiteral("Import"), line);
        ZardozLog(line);
        ZardozWarning(line);
    }
    // The boreholes made so far are opened, also after a failure.
    done(QDialog::Accepted);
}

std::vector<std::unique_ptr<TQDDataModule>> TdlgImportAGS::TakeBoreholes()
{
    // Hands the boreholes over and leaves an empty list, so a second call gives none and the run
    // no longer owns them.
    return std::exchange(ImportControl().QdDataList, {});
}

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

void TdlgImportAGS::OpenFromTemplate(const QString &aFileName)
{
    std::unique_ptr<IXMLImportTemplateType> importTemplate;
    try {
        // The template is read completely before anything changes, so a bad file leaves the
        // present mapping as it was.
        importTemplate = LoadImportTemplate(aFileName);
    } catch (const EImportTemplateRoot &) {
        // This handler stands before the general one, which would otherwise take this exception
        // too and show its plain text.
        uiServices().message(MessageKind::Error, QString(),
                             QStringLiteral("The Template file is invalid (XML root should be \"ImportTemplate\".)"));
        return;
    } catch (const std::exception &e) {
        uiServices().message(MessageKind::Error, QString(), ExceptionText(e));
        return;
    }

    const QString named = Unquoted(importTemplate->ConnectionString());
    const TAGSReader *reader = ImportControl().Reader.get();
    // A file that is already loaded needs no question, and reading it again returns at once, so
    // its pages stay.
    const bool isLoaded = reader && SameText(reader->Filename(), named);
    // Three cases: a named file that exists may be opened; without one the template goes to the
    // loaded file; with neither the user is asked for a file first.
    if (!named.isEmpty() && (isLoaded || QFileInfo(named).isFile())) {
        // A template may come from anyone: the file it names opens only when
        // the user agrees; otherwise its tables go to the file already loaded.
        if (isLoaded ||
            uiServices().confirm(QString(),
                                 Format(QStringLiteral("The template names the AGS file \"%s\". Open it?"), {named}))) {
            // edtFilenameDialogExecute takes the path from the edit, so the name goes in before
            // the call.
            m_edtFilename->setText(named);
            // This template maps the file: no other is offered for it.
            m_openingTemplate = true;
            edtFilenameDialogExecute();
            m_openingTemplate = false;
            // A template saved later then names its data file again, as this one did.
            m_cbxIncludeSource->setChecked(true);
        }
    } else if (!reader) {
        uiServices().message(MessageKind::Warning, QString(),
                             QStringLiteral("The template does not contain the AGS filename and none has been "
                                            "defined.\r\nPlease set the AGS filename then open the template."));
        m_edtFilename->setFocus();
        return;
    }
    // There may still be no reader, when the user declined with no file loaded or when opening
    // failed.
    if (!ImportControl().Reader)
        return;
    ApplyTemplate(*importTemplate);
    UpdateButtons();
}

void TdlgImportAGS::ApplyTemplate(const IXMLImportTemplateType &importTemplate)
{
    const IXMLTableTypeList &tables = importTemplate.Table();
    ForEachFieldMap([&tables](TfrAGSFieldMap &frame, int) {
        // The first table with the frame's group name is used, and later ones of that name are
        // ignored. A group the template lacks keeps its mapping, and a table without a page is
        // passed over.
        for (int t = 0; t < tables.Count(); ++t)
            if (SameText(tables.Items(t).TableName(), frame.ImportTable())) {
                frame.SetFromTemplate(tables.Items(t));
                break;
            }
    });
}

void TdlgImportAGS::SaveAsTemplate(const QString &aFileName)
{
    std::unique_ptr<IXMLImportTemplateType> importTemplate = NewImportTemplate();
    // The name is stored as it stands in the edit; OpenFromTemplate accepts it with or without
    // quotes.
    if (m_cbxIncludeSource->isChecked())
        importTemplate->SetConnectionString(m_edtFilename->text());
    // Every group frame writes into the same table list, in page order.
    ForEachFieldMap([&importTemplate](TfrAGSFieldMap &frame, int) { frame.SaveToTemplate(importTemplate->Table()); });
    importTemplate->SaveToFile(aFileName);
}

void TdlgImportAGS::btnSaveTemplateClick()
{
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.title = QStringLiteral("Select Filename for Template");
    request.filter = kTemplateFilter;
    request.defaultExt = QStringLiteral("xml");
    // Proposes the name of the template in use, so changes can be saved over it after the
    // overwrite prompt.
    request.fileName =
        m_edtTemplateFile->text().isEmpty() ? QStringLiteral("ImportTemplate.xml") : m_edtTemplateFile->text();
    request.initialDir = DNA().ProjectFolder;
    request.overwritePrompt = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    try {
        SaveAsTemplate(answer.path);
    } catch (const std::exception &e) {
        uiServices().message(MessageKind::Error, QString(), ExceptionText(e));
        return;
    }
    // Set after a successful save. The summary then names this template, and no sample is offered
    // for the next file.
    m_edtTemplateFile->setText(answer.path);
}

// ---------------------------------------------------------------------------
// Viewing groups and collecting notes
// ---------------------------------------------------------------------------

void TdlgImportAGS::ConnectNotes(TfrmAGSDataViewer &viewer)
{
    // The notes live in the wizard, not in a viewer, so what one viewer adds is there for the
    // next. Before the first addition they read as empty.
    viewer.OnReadNoteText = [this](QString &text) { text = m_noteText.value_or(QString()); };
    viewer.OnSaveNoteText = [this](const QString &text) {
        // A blank text is not stored, so it cannot wipe out notes already collected.
        if (!text.trimmed().isEmpty())
            m_noteText = text;
    };
}

void TdlgImportAGS::ShowGroupData(const QString &Title, TInputBlockAgs *ImportBlock)
{
    // One viewer is reused for the group pages and lasts until another file is read.
    if (!m_agsViewer) {
        m_agsViewer = new TfrmAGSDataViewer(this);
        // The frames' viewer may also add to the notes.
        ConnectNotes(*m_agsViewer);
    }
    m_agsViewer->SetBlock(Title, ImportBlock);
    // Not modal, so the data can stay in view while the headings are mapped.
    m_agsViewer->setModal(false);
    m_agsViewer->show();
    m_agsViewer->raise();
}

void TdlgImportAGS::ViewGroup(const QString &name, bool vertical)
{
    TAGSReader *reader = ImportControl().Reader.get();
    if (!reader) {
        uiServices().message(MessageKind::Information, QString(), QStringLiteral("No file has been read in."));
        return;
    }
    // A viewer of its own for this one call; it is gone before the reader can be replaced, so its
    // block pointer stays valid.
    TfrmAGSDataViewer viewer(this);
    ConnectNotes(viewer);
    try {
        // The reader holds one current block. If that is the wanted group it is shown as it is;
        // otherwise the group is looked up and its block read first.
        if (SameText(reader->AgsBlock().Name, name) || (reader->FindBlock(name) && reader->NextBlock())) {
            QString title;
            // The description is optional: without it the title stays empty and the caption shows
            // the group's name alone.
            if (TdmAGS *dictionary = dmAGS(); dictionary && dictionary->qTable) {
                TdmAGS::EnsureOpen(*dictionary->qTable);
                if (dictionary->qTable->Locate(QStringLiteral("DICT_GRP"), name))
                    title = dictionary->qTable->Field(QStringLiteral("DICT_DESC")).AsString();
            }
            if (vertical)
                viewer.SetBlockVert(title, &reader->AgsBlock());
            else
                viewer.SetBlock(title, &reader->AgsBlock());
            RunPickerDialog(viewer);
        } else {
            uiServices().message(MessageKind::Information, QString(),
                                 QStringLiteral("Block '") + name + QStringLiteral("' was not found."));
        }
    } catch (const std::exception &e) {
        uiServices().message(MessageKind::Error, QString(), ExceptionText(e));
    }
    ZardozClose();
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

QString AgsBoreholeFileName(const QString &name)
{
    QString kept;
    for (const QChar c : name)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            kept += c;
    // Stays true for an empty name too, so "", ".." and ". ." become "Borehole" and do not name a
    // folder.
    bool onlyDots = true;
    for (const QChar c : kept)
        onlyDots = onlyDots && (c == u'.' || c.isSpace());
    return onlyDots ? QStringLiteral("Borehole") : OnePathComponent(kept);
}

void OpenAgsBoreholes(TPageHost &MainFrm, std::vector<std::unique_ptr<TQDDataModule>> boreholes,
                      const QString &comments)
{
    const QString folder = IncludeTrailingPathDelimiter(DNA().ProjectFolder);
    for (std::unique_ptr<TQDDataModule> &module : boreholes) {
        TDocumentWindow *window = MainFrm.CreatePage(pEditor, false);
        auto *editor = window ? dynamic_cast<TDataEditorFrm *>(&window->Document()) : nullptr;
        // Without an editor page there is nowhere to put the data, so the loop ends; boreholes not
        // handed over are freed with the vector.
        if (!editor)
            break;
        if (!comments.isEmpty())
            module->Comments = comments;
        // The name comes from the file: it may only name one file of the
        // project folder, and one that no page holds and no file has taken,
        // so the import of a borehole already open or saved gets a name of
        // its own. The extension is given so that a dot inside the name is
        // not taken for one.
        const QString source =
            folder + NewFileNameNoPageHolds(MainFrm.Pages(), folder,
                                            AgsBoreholeFileName(module->Name) + QStringLiteral(".ldat8"));
        // The document takes over the borehole, so module is empty from here on, and the editor is
        // loaded once the data is in place.
        editor->Doc().SetQdData(std::move(module));
        editor->LoadEditor();
        // Nothing here has written the borehole to disk, so the page is marked as changed.
        editor->SetModified(true);
        editor->Doc().SetNewFile(source);
    }
}

void ExecuteAGSImport(TPageHost &MainFrm)
{
    TdlgImportAGS dialog;
    // Given before the dialog runs, as the tables are proposed as soon as a file is read. Without
    // an open designer page the proposals do without them.
    if (const auto *designer = dynamic_cast<const TDesignerPage *>(MainFrm.FindForm(pVertDesigner)))
        dialog.SetDesignTables(AgsDesignTables(designer->DesignList()));
    // Accepted also stands for an import that failed part of the way, so the boreholes made until
    // then are opened.
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return;
    QString comments;
    if (!dialog.NoteText().isEmpty()) {
        // The wizard collects the notes as RTF, while the comments given to the boreholes are
        // HTML.
        TRtfToHtml converter;
        converter.SetRtf(dialog.NoteText());
        comments = converter.Html();
    }
    // The boreholes are moved out while the dialog still exists; every one of them gets the same
    // comments.
    OpenAgsBoreholes(MainFrm, dialog.TakeBoreholes(), comments);
}

void ExecuteAGSImport()
{
    // Uses the first top-level window that is a page host, and does nothing when there is none.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *main = dynamic_cast<TPageHost *>(widget)) {
            ExecuteAGSImport(*main);
            return;
        }
}
