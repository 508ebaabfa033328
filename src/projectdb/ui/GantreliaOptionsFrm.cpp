/*
 * Builds and runs a tabbed dialog over one Options object, which holds the choices while the
 * widgets mirror it. Handlers write edits into Options at once; ShowOptions copies Options back
 * into the widgets with m_filling set, so that handlers ignore the signals this causes. The
 * constructor builds the pages, then reads the settings; the destructor writes them. Execute gives
 * Options a hook for opening the window, and RunOptionsWindow puts the modal run between
 * BeginEdit, which keeps a copy, and EndEdit, which restores it unless OK was pressed.
 */
#include "projectdb/ui/GantreliaOptionsFrm.h"

#include "shell/ui/DialogEdits.h"
#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "platform/UiServices.h"
#include "projectdb/Db_Dataf.h"
#include "projectdb/ui/UFieldSelector.h"
#include "resources/PatternXML.h"
#include "resources/SymFrm.h"
#include "resources/ui/PatPicker.h"
#include "resources/ui/SymFrm.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kWindowCaption = QStringLiteral("Gantrelia Transfer Options");
const QString kAddField = QStringLiteral("<add a new field>");
const QString kReverseCaption = QStringLiteral("Reverse depth signs (the top depth is below the base depth)");
const QString kTemplateFilter = QStringLiteral("XML files (*.xml)|*.xml|All files (*.*)|*.*");
const QString kPageText = QStringLiteral(
    "Quendal may contain multiple data sheets for these items where Gantrelia contains a single table for each "
    "item.  On this page choose which Quendal datasheet you wish to import.");
const QString kPatternsPageText = QStringLiteral(
    "Quendal may contain multiple data sheets for these items where Gantrelia contains a single table for each "
    "item.  On this page you may choose multiple Quendal datasheets you wish to import into the Gantrelia table.");

// The default symbol and pattern are drawn at the size of their labels, so these two sizes set
// both the label and the drawn image.
constexpr QSize kSymbolImageSize(64, 64);
constexpr QSize kPatternImageSize(91, 61);

// The "If the Borehole Exists" choices, in the order shown.
struct ExistsChoice {
    // Also the button's id in m_existsGroup, so the id of a toggled button casts straight back to
    // the option.
    TLocReplaceOpts Opt;
    const char *Name;
    const char *Caption;
    const char *Hint;
};
constexpr ExistsChoice kExistsChoices[] = {
    {lroReplace, "rbReplace", "Replace", "Replaces the entire borehole."},
    {lroCreate, "rbCreateNew", "Create New", "Creates a new borehole record with an incremented name."},
    {lroUpdate, "rbUpdate", "Update Data", "Replaces the data in the data tables."},
    {lroSkip, "rbSkip", "Skip", "Doesn't import the duplicate borehole."},
};

// The dip conventions of the Survey page.
struct DipChoice {
    // The button's id in m_tagGroup and, unchanged, the value stored in Options.NewInclination.
    int Tag;
    const char *Name;
    const char *Caption;
    const char *Explanation;
};
// A hole pointing 30 degrees below the horizontal reads -30 under tag 0, 60 under tag 90 and +30
// under tag 180.
constexpr DipChoice kDipChoices[] = {
    {0, "btnTag000", "Dip negatively from Horizontal", "(-90 = straight down, 0 = horizontal, +90 = straight up)"},
    {90, "btnTag090", "Dip positively from the Vertical", "(0 = straight down, +90 = horizontal, +180 = straight up)"},
    {180, "btnTag180", "Dip positively from the Horizontal",
     "(+90 = straight down, 0 = horizontal, -90 = straight up)"},
};

QLabel *WrappedText(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

QGroupBox *Group(QWidget *parent, const char *name, const QString &caption)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

// A clickable picture: the default symbol and pattern.
QLabel *Picture(QWidget *parent, const char *name, QSize size, const QString &hint)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setFixedSize(size);
    picture->setFrameShape(QFrame::Box);
    picture->setCursor(Qt::PointingHandCursor);
    picture->setToolTip(hint);
    picture->setAutoFillBackground(true);
    return picture;
}

// Lays the visible groups out in rows of `columns`, in their order, so hidden
// ones leave no gaps.
void FlowGroups(QGridLayout *layout, const std::vector<QGroupBox *> &groups, int columns)
{
    // All groups leave the layout first, or one that moves or is hidden would still hold its old
    // cell. Removing a group that was never added does nothing, so the first call works too.
    for (QGroupBox *group : groups)
        layout->removeWidget(group);
    int at = 0;
    // isHidden tells whether the group itself was hidden. isVisible would be false for every group
    // while its page or the dialog is not on screen, and nothing would be laid out.
    for (QGroupBox *group : groups)
        if (!group->isHidden()) {
            // Only shown groups advance the position. With two columns and the second of five
            // groups hidden, the third takes row 0, column 1, the fourth row 1, column 0 and the
            // fifth row 1, column 1.
            layout->addWidget(group, at / columns, at % columns);
            ++at;
        }
}

}  // namespace

TfrmGantreliaOptions::TfrmGantreliaOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGantreliaOptions"));
    setWindowTitle(kWindowCaption);
    NormalizeFormFonts(this);

    // The pg constants are used as tab indexes, so the order of the addTab calls has to match
    // them: four fixed pages at 0 to 3, the five track pages at 4 to 8 and the summary at 9.
    m_pcOptions = new QTabWidget(this);
    m_pcOptions->setObjectName(QStringLiteral("pcOptions"));
    m_pcOptions->addTab(BuildLocationPage(), QStringLiteral("Location"));
    m_pcOptions->addTab(BuildLithPage(), QStringLiteral("Lith/Strat/Well Const."));
    m_pcOptions->addTab(BuildPatternsPage(), QStringLiteral("Patterns/Symbols/Bitmaps"));
    m_pcOptions->addTab(BuildSurveyPage(), QStringLiteral("Survey"));
    const struct {
        TFieldSelectorModel TGantreliaOptions::*Member;
        const char *Name;
        const char *Caption;
    } trackPages[] = {
        {&TGantreliaOptions::PDGrd, "tsPData", "Point Data"}, {&TGantreliaOptions::IDGrd, "tsIData", "Interval Data"},
        {&TGantreliaOptions::TDGrd, "tsTData", "Time Data"},  {&TGantreliaOptions::ITGrd, "tsIText", "Interval Text"},
        {&TGantreliaOptions::PTGrd, "tsPText", "Point Text"},
    };
    for (const auto &track : trackPages) {
        auto *page = new QWidget(m_pcOptions);
        page->setObjectName(QString::fromLatin1(track.Name));
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(3, 3, 3, 3);
        // count() is read before addTab, so it is the index this page is about to get: 4 for Point
        // Data, 8 for Point Text. ShowPageVisibility later uses it to show or hide the tab.
        layout->addWidget(
            AddGrid(page, track.Member, m_pcOptions->count(), QStringLiteral("QD Entity"), QStringLiteral("HX Track")));
        m_pcOptions->addTab(page, QString::fromLatin1(track.Caption));
    }
    m_pcOptions->addTab(BuildSummaryPage(), QStringLiteral("Summary"));
    // The summary is a text made from Options at one moment, so it is built again on each arrival
    // at its page.
    connect(m_pcOptions, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == pgSummary)
            tsSummaryShow();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pcOptions, 1);
    layout->addWidget(BuildTemplatePanel());
    layout->addWidget(BuildButtonPanel());

    // Rows tall enough for the list shown over a target cell.
    const int rowHeight = QFontInfo(font()).pixelSize() * 3 / 2 + 5;
    // A 12 pixel font gives 12 * 3 / 2 + 5 = 23 pixels a row, in whole numbers.
    for (const GridControl &grid : m_grids)
        grid.Selector->Grd()->verticalHeader()->setDefaultSectionSize(rowHeight);

    // Execute passes this function on by reference, so it has to stay a member that is set once
    // and lives as long as the form.
    m_runWindow = [this] { RunOptionsWindow(); };
    // The grids already point at the models inside Options, so the settings are read into the same
    // objects the pages use. ShowOptions must follow to bring the widgets up to date.
    Options.ReadSettings(*DNA().QdINI);
    ShowOptions();
    // Wide enough for every page tab in one row.
    resize(980, 640);
}

TfrmGantreliaOptions::~TfrmGantreliaOptions()
{
    // The choices of the transfer dialog and of the template hold for later transfers.
    Options.WriteSettings(*DNA().QdINI);
}

// ---------------------------------------------------------------------------
// Building the pages
// ---------------------------------------------------------------------------
TFieldSelector *TfrmGantreliaOptions::AddGrid(QWidget *parent, TFieldSelectorModel TGantreliaOptions::*member, int page,
                                              const QString &entity, const QString &target)
{
    auto *selector = new TFieldSelector(parent);
    // The selector keeps working on the model inside Options. Restoring a saved copy assigns to
    // that same object, so the pointer stays valid for the life of the form.
    selector->SetModel(&(Options.*member));
    selector->SetCaptions(entity, target);
    const bool editText = member == &TGantreliaOptions::ETGrd;
    // The track grids are named by tab index, "Grd4" to "Grd8"; the Edit-Text grid has a fixed
    // name because it shares the Location page with other controls.
    selector->setObjectName(editText ? QStringLiteral("ETGrd") : QStringLiteral("Grd%1").arg(page));
    // The options decide what an added target means; the handlers stay with them.
    if (editText)
        selector->OnAddField = [this](TFieldSelectorModel &sender, QString &name, QString &description) {
            return Options.AddLocationField(sender, name, description);
        };
    else
        selector->OnAddField = [this](TFieldSelectorModel &sender, QString &name, QString &description) {
            return Options.AddNewTrack(sender, name, description);
        };
    // While another page is shown no rebuild is needed, since switching to the summary makes the
    // text afresh.
    connect(selector, &TFieldSelector::RowsEdited, this, [this] {
        if (m_pcOptions->currentIndex() == pgSummary)
            tsSummaryShow();
    });
    // Page -1 marks a grid that has no tab of its own, so ShowPageVisibility never hides the
    // Location page on its account.
    m_grids.push_back({member, editText ? -1 : page, selector});
    return selector;
}

QWidget *TfrmGantreliaOptions::BuildLocationPage()
{
    // Created without a parent; addTab makes the tab widget its owner. The other Build...Page
    // methods do the same.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsLocation"));

    QGroupBox *gbEditText = Group(page, "gbEditText", QStringLiteral("Edit-Text"));
    m_rbETIgnore = new QRadioButton(QStringLiteral("&Ignore"), gbEditText);
    m_rbETIgnore->setObjectName(QStringLiteral("rbETIgnore"));
    m_rbETIgnore->setToolTip(QStringLiteral("Do not save E-Text values"));
    m_rbETComments = new QRadioButton(QStringLiteral("&Add to Comments"), gbEditText);
    m_rbETComments->setObjectName(QStringLiteral("rbETComments"));
    m_rbETComments->setToolTip(QStringLiteral("E-Text values are saved to Comments"));
    m_rbETMap = new QRadioButton(QStringLiteral("&Map to Optional Fields"), gbEditText);
    m_rbETMap->setObjectName(QStringLiteral("rbETMap"));
    m_rbETMap->setToolTip(QStringLiteral("E-Text fields can be saved to Location fields"));
    auto *etLayout = new QVBoxLayout(gbEditText);
    for (QRadioButton *radio : {m_rbETIgnore, m_rbETComments, m_rbETMap}) {
        etLayout->addWidget(radio);
        // One change of choice toggles two buttons, the old one off and the new one on. Only the
        // second is acted on, when the new choice is already in place.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ETRbClick();
        });
    }
    etLayout->addSpacing(8);
    // The grid stands inside the group, so pgLocation serves only as an argument here; AddGrid
    // records -1 for this model.
    etLayout->addWidget(AddGrid(gbEditText, &TGantreliaOptions::ETGrd, pgLocation, QStringLiteral("Edit Text"),
                                QStringLiteral("Gantrelia Field")),
                        1);

    QGroupBox *gbSymbol = Group(page, "gbSymbol", QStringLiteral("Default Borehole Symbol"));
    gbSymbol->setToolTip(QStringLiteral("Select the symbol"));
    m_imgSymbol = Picture(gbSymbol, "imgSymbol", kSymbolImageSize, QStringLiteral("Select the symbol"));
    // QLabel has no clicked signal; eventFilter turns a left button release on the picture into
    // imgSymbolClick.
    m_imgSymbol->installEventFilter(this);
    auto *symbolLayout = new QHBoxLayout(gbSymbol);
    symbolLayout->addWidget(m_imgSymbol);
    symbolLayout->addStretch(1);

    QGroupBox *gbExists = Group(page, "gbExists", QStringLiteral("If the Borehole Exists"));
    gbExists->setToolTip(QStringLiteral("What doyou want to do if the borehole already exists?"));
    m_existsGroup = new QButtonGroup(this);
    auto *existsLayout = new QVBoxLayout(gbExists);
    for (const ExistsChoice &choice : kExistsChoices) {
        auto *radio = new QRadioButton(QString::fromLatin1(choice.Caption), gbExists);
        radio->setObjectName(QString::fromLatin1(choice.Name));
        radio->setToolTip(QString::fromLatin1(choice.Hint));
        m_existsGroup->addButton(radio, int(choice.Opt));
        existsLayout->addWidget(radio);
    }
    // The button being switched off reports too, and its id must not be stored, hence the test of
    // on.
    connect(m_existsGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !m_filling)
            Options.ReplaceOpts = TLocReplaceOpts(id);
    });

    m_gbMultDepths = Group(page, "gbMultDepths", QStringLiteral("Multiply Depths"));
    m_gbMultDepths->setToolTip(QStringLiteral("Multiply Depths by a Constant"));
    m_gbMultDepths->setCheckable(true);
    auto *label = new QLabel(QStringLiteral("Depth Multiplier:"), m_gbMultDepths);
    m_edtDepthMult = new TFloatEdit(QStringLiteral("edtDepthMult"), 8, m_gbMultDepths);
    m_edtDepthMult->setToolTip(QStringLiteral("Multiple all depths by this value."));
    m_edtDepthMult->setMaximumWidth(120);
    m_cbReverseDepthSign = new QCheckBox(kReverseCaption, page);
    m_cbReverseDepthSign->setObjectName(QStringLiteral("cbReverseDepthSign"));
    auto *multLayout = new QHBoxLayout(m_gbMultDepths);
    multLayout->addWidget(label);
    multLayout->addWidget(m_edtDepthMult);
    multLayout->addStretch(1);
    // The group's own check box enables what is inside it.
    connect(m_gbMultDepths, &QGroupBox::toggled, this, [this](bool on) {
        if (!m_filling)
            Options.MultiplyDepths = on;
    });
    // textEdited fires for the user's typing but not for text set by code, so this handler needs
    // no m_filling test.
    connect(m_edtDepthMult, &QLineEdit::textEdited, this,
            [this] { Options.DepthMultiplier = m_edtDepthMult->Value(); });
    connect(m_cbReverseDepthSign, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling)
            Options.ReverseDepthSign = on;
    });

    auto *right = new QVBoxLayout;
    right->addWidget(gbSymbol);
    right->addWidget(gbExists);
    right->addWidget(m_gbMultDepths);
    right->addWidget(m_cbReverseDepthSign);
    right->addStretch(1);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(gbEditText, 3);
    layout->addLayout(right, 2);
    return page;
}

QGroupBox *TfrmGantreliaOptions::AddChoice(QWidget *parent, TOptsChoice TGantreliaOptions::*member, const char *name,
                                           const QString &caption)
{
    // The first two letters of the name are replaced: "cbStrat" gives a group called "gbStrat".
    // The temporary byte array lives until Group has returned, by which time the name has been
    // copied. Names passed in therefore need a two-letter prefix.
    QGroupBox *group = Group(parent, (QByteArray("gb") + (name + 2)).constData(), caption);
    auto *box = new QComboBox(group);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(box);
    m_choices.push_back({member, group, box});
    // The handler keeps the index, not a reference, because later push_back calls can move the
    // elements of m_choices.
    const size_t at = m_choices.size() - 1;
    // activated is sent only when the user picks an entry, not when ShowOptions fills the box.
    connect(box, &QComboBox::activated, this, [this, at](int index) { ChoiceChanged(m_choices[at], index); });
    return group;
}

QWidget *TfrmGantreliaOptions::BuildLithPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsLith"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(WrappedText(page, kPageText));

    auto *frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("pnlLith"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto *frameLayout = new QVBoxLayout(frame);
    auto *layers = new QHBoxLayout;
    layers->addWidget(AddChoice(frame, &TGantreliaOptions::cbStrat, "cbStrat", QStringLiteral("Stratigraphy")));
    layers->addWidget(AddChoice(frame, &TGantreliaOptions::cbLith, "cbLith", QStringLiteral("Lithology")));
    frameLayout->addLayout(layers);
    m_bevel2 = new QFrame(frame);
    m_bevel2->setObjectName(QStringLiteral("Bevel2"));
    m_bevel2->setFrameShape(QFrame::HLine);
    m_bevel2->setFrameShadow(QFrame::Sunken);
    frameLayout->addWidget(m_bevel2);
    auto *flow = new QGridLayout;
    std::vector<QGroupBox *> groups = {
        AddChoice(frame, &TGantreliaOptions::cbFractures, "cbFractures", QStringLiteral("Fractures")),
        AddChoice(frame, &TGantreliaOptions::cbAquifer, "cbAquifer", QStringLiteral("Water Levels")),
        AddChoice(frame, &TGantreliaOptions::cbVectors, "cbVectors", QStringLiteral("Vectors")),
        AddChoice(frame, &TGantreliaOptions::cbWellConst, "cbWellConst", QStringLiteral("Well Construction")),
        AddChoice(frame, &TGantreliaOptions::cbOrientation, "cbOrientation", QStringLiteral("Orientation")),
    };
    FlowGroups(flow, groups, 2);
    frameLayout->addLayout(flow);
    frameLayout->addStretch(1);
    layout->addWidget(frame, 1);
    // Kept so that ShowPageVisibility can lay the groups out again whenever some of them are shown
    // or hidden.
    m_flows.push_back({flow, groups, 2});
    return page;
}

QGroupBox *TfrmGantreliaOptions::AddCheckList(QWidget *parent, TOptsCheckList TGantreliaOptions::*member,
                                              const char *name, const QString &caption)
{
    // Here the prefix has three letters: "clbPatterns" gives "gbPatterns".
    QGroupBox *group = Group(parent, (QByteArray("gb") + (name + 3)).constData(), caption);
    auto *list = new QListWidget(group);
    list->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(list);
    m_checkLists.push_back({member, group, list});
    // Rows and Items share one order, so the row number finds the item to change. The member
    // pointer is resolved when the signal comes, because Items may have been replaced since. The
    // range test covers a list that no longer matches its items.
    connect(list, &QListWidget::itemChanged, this, [this, member, list](QListWidgetItem *item) {
        const int row = list->row(item);
        std::vector<TOptsCheckItem> &items = (Options.*member).Items;
        if (!m_filling && row >= 0 && row < int(items.size()))
            items[size_t(row)].Checked = item->checkState() == Qt::Checked;
    });
    return group;
}

QWidget *TfrmGantreliaOptions::BuildPatternsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsPatterns"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(WrappedText(page, kPatternsPageText));

    m_gbDefaultPattern = Group(page, "gbDefaultPattern", QStringLiteral("Default Pattern"));
    m_imgPattern = Picture(m_gbDefaultPattern, "imgPattern", kPatternImageSize, QStringLiteral("Select the pattern"));
    // Clicks arrive through eventFilter, which calls imgPatternClick.
    m_imgPattern->installEventFilter(this);
    auto *patternLayout = new QHBoxLayout(m_gbDefaultPattern);
    patternLayout->addWidget(m_imgPattern);
    patternLayout->addStretch(1);
    layout->addWidget(m_gbDefaultPattern);

    auto *flow = new QGridLayout;
    std::vector<QGroupBox *> groups = {
        AddCheckList(page, &TGantreliaOptions::clbPatterns, "clbPatterns", QStringLiteral("Patterns")),
        AddCheckList(page, &TGantreliaOptions::clbSymbols, "clbSymbols", QStringLiteral("Symbols")),
        AddCheckList(page, &TGantreliaOptions::clbBitmaps, "clbBitmaps", QStringLiteral("Bitmaps")),
    };
    FlowGroups(flow, groups, 3);
    layout->addLayout(flow, 1);
    m_flows.push_back({flow, groups, 3});
    return page;
}

QWidget *TfrmGantreliaOptions::BuildSurveyPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsSurvey"));
    auto *layout = new QVBoxLayout(page);
    auto *question =
        WrappedText(page, QStringLiteral("How are degrees of Inclination/Dip are measured in your Quendal file?"));
    layout->addWidget(question);
    layout->addSpacing(8);

    // One choice of three: radio buttons named by the convention, each with
    // its meaning beneath, as the LAS import offers the same choice.
    m_tagGroup = new QButtonGroup(this);
    auto *choices = new QVBoxLayout;
    choices->setSpacing(0);
    for (const DipChoice &choice : kDipChoices) {
        auto *button = new QRadioButton(QString::fromLatin1(choice.Caption), page);
        button->setObjectName(QString::fromLatin1(choice.Name));
        m_tagGroup->addButton(button, choice.Tag);
        auto *explanation = new QLabel(QString::fromLatin1(choice.Explanation), page);
        explanation->setContentsMargins(22, 0, 0, 4);
        choices->addWidget(button);
        choices->addWidget(explanation);
    }
    // idClicked comes only from the user's clicks, so checking the buttons in ShowOptions does not
    // write to Options.
    connect(m_tagGroup, &QButtonGroup::idClicked, this, [this](int tag) { btnTagClick(tag); });
    layout->addLayout(choices);
    layout->addStretch(1);
    return page;
}

QWidget *TfrmGantreliaOptions::BuildSummaryPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsSummary"));
    auto *layout = new QVBoxLayout(page);
    auto *panel = new QLabel(QStringLiteral("Summary"), page);
    panel->setObjectName(QStringLiteral("pnlSummary"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumHeight(28);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    m_memStatus = new QPlainTextEdit(page);
    m_memStatus->setObjectName(QStringLiteral("memStatus"));
    m_memStatus->setReadOnly(true);
    m_memStatus->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(panel);
    layout->addWidget(m_memStatus, 1);
    return page;
}

QWidget *TfrmGantreliaOptions::BuildTemplatePanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlTemplate"));
    auto *label = new QLabel(QStringLiteral("Template:"), panel);
    m_edtFilename = new TFileNameEdit(QStringLiteral("edtFilename"), FileDialogMode::Open, panel);
    m_edtFilename->Filter = kTemplateFilter;
    m_edtFilename->DefaultExt = QStringLiteral("xml");
    m_edtFilename->MustExist = true;
    auto *btnSave = new QPushButton(QStringLiteral("Save"), panel);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    m_cbUseTemplate = new QCheckBox(QStringLiteral("Base options on XML template file"), panel);
    m_cbUseTemplate->setObjectName(QStringLiteral("cbUseTemplate"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(m_edtFilename, 1);
    layout->addWidget(btnSave);
    layout->addWidget(m_cbUseTemplate);

    // textChanged also fires when ShowOptions sets the text, hence the m_filling test. It only
    // records the name; loading the template is left to the handlers below.
    connect(m_edtFilename, &TFileNameEdit::textChanged, this, [this](const QString &text) {
        if (!m_filling)
            Options.OptionsFilename = text;
    });
    // A name the user typed or browsed to is loaded when the file exists.
    connect(m_edtFilename->lineEdit(), &QLineEdit::textEdited, this, [this] { edtFilenameDialogExecute(); });
    connect(m_edtFilename->browseButton(), &QToolButton::clicked, this, [this] { edtFilenameDialogExecute(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(m_cbUseTemplate, &QCheckBox::toggled, this, [this](bool on) { cbUseTemplateClick(on); });
    return panel;
}

QWidget *TfrmGantreliaOptions::BuildButtonPanel()
{
    auto *buttons = new QDialogButtonBox(this);
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    m_btnOK = buttons->addButton(QDialogButtonBox::Ok);
    m_btnCancel = buttons->addButton(QDialogButtonBox::Cancel);
    // A button with the help role sends neither accepted nor rejected, so the dialog stays open.
    QPushButton *help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("btnHelp"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    return buttons;
}

TFieldSelector *TfrmGantreliaOptions::Grid(TDataTrackType type) const
{
    // Grids without a model are passed over, and the first match wins. The result is null when no
    // model has the type, so callers have to test it.
    for (const GridControl &grid : m_grids)
        if (grid.Selector->Model() && grid.Selector->Model()->TrackType == type)
            return grid.Selector;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Showing the options
// ---------------------------------------------------------------------------
void TfrmGantreliaOptions::ShowOptions()
{
    // The old value comes back at the end of the scope, also when an exception leaves the method.
    const QScopedValueRollback<bool> filling(m_filling, true);

    // The order of these three calls does not matter: clearing the checked button of an exclusive
    // set is ignored, and checking the right one clears the others.
    m_rbETIgnore->setChecked(Options.FieldMap == ofmIgnore);
    m_rbETComments->setChecked(Options.FieldMap == ofmComment);
    m_rbETMap->setChecked(Options.FieldMap == ofmMap);
    // Called directly because a button that was already checked sends no toggled signal. With
    // m_filling set it changes no option and only enables or disables the target grid.
    ETRbClick();
    // A value that matches no button leaves the present choice standing.
    if (QAbstractButton *exists = m_existsGroup->button(int(Options.ReplaceOpts)))
        exists->setChecked(true);
    m_gbMultDepths->setChecked(Options.MultiplyDepths);
    m_edtDepthMult->SetValue(Options.DepthMultiplier);
    ShowDepthControls();

    for (const ChoiceControl &choice : m_choices) {
        const TOptsChoice &value = Options.*choice.Member;
        // Refilling the box selects its first entry, so the index is set last; an ItemIndex of -1
        // leaves the box without a selection.
        choice.Box->clear();
        choice.Box->addItems(value.Items);
        choice.Box->setCurrentIndex(value.ItemIndex);
        choice.Group->setVisible(value.GroupVisible);
    }
    // The line separates the layer choices from the groups below and goes away together with the
    // Stratigraphy group.
    m_bevel2->setVisible(Options.cbStrat.GroupVisible);
    for (const CheckListControl &check : m_checkLists) {
        const TOptsCheckList &value = Options.*check.Member;
        check.List->clear();
        for (const TOptsCheckItem &item : value.Items) {
            auto *row = new QListWidgetItem(item.Text, check.List);
            // Setting the flags already sends itemChanged while the row still counts as unchecked.
            // Without m_filling, the handler would store that in the very item being shown and the
            // next line would read a lost check mark.
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            row->setCheckState(item.Checked ? Qt::Checked : Qt::Unchecked);
        }
        check.Group->setVisible(value.GroupVisible);
    }
    m_gbDefaultPattern->setVisible(Options.DefaultPatternVisible);
    for (const GridControl &grid : m_grids)
        grid.Selector->Refresh();

    // A convention other than the three presses no button.
    m_tagGroup->setExclusive(false);
    // An exclusive group refuses to clear its checked button, so exclusiveness is off during this
    // loop. A NewInclination of 90 checks the second button; 45 would leave all three clear.
    for (QAbstractButton *button : m_tagGroup->buttons())
        button->setChecked(m_tagGroup->id(button) == Options.NewInclination);
    m_tagGroup->setExclusive(true);

    m_edtFilename->setText(Options.OptionsFilename);
    // Without a database the dialog keeps the start folder it had.
    if (Options.DB)
        m_edtFilename->InitialDir = Options.DB->Folder();
    m_cbUseTemplate->setChecked(Options.UseTemplate);

    DrawDefaultSymbol();
    DrawDefaultPattern();
    // Has to follow the setVisible calls on the groups above, because the flow layout leaves out
    // the hidden ones. It comes before the summary test because hiding the current tab can change
    // the page.
    ShowPageVisibility();
    if (m_pcOptions->currentIndex() == pgSummary)
        tsSummaryShow();
}

void TfrmGantreliaOptions::ShowPageVisibility()
{
    // Location and Summary are not touched here, so they stay available whatever the options say.
    m_pcOptions->setTabVisible(pgLith, Options.LithPageVisible);
    m_pcOptions->setTabVisible(pgPatterns, Options.PatternsPageVisible);
    m_pcOptions->setTabVisible(pgSurvey, Options.SurveyPageVisible);
    // The Edit-Text grid has page -1 and is skipped; the others follow the PageVisible flag of
    // their own model.
    for (const GridControl &grid : m_grids)
        if (grid.Page >= 0)
            m_pcOptions->setTabVisible(grid.Page, (Options.*grid.Member).PageVisible);
    for (const FlowControl &flow : m_flows)
        FlowGroups(flow.Layout, flow.Groups, flow.Columns);
}

// The reverse-sign choice is offered only where it can matter.
void TfrmGantreliaOptions::ShowDepthControls()
{
    // Hiding the box does not clear the option: ReverseDepthSign keeps its value and shows again
    // when the box returns.
    m_cbReverseDepthSign->setVisible(Options.TopBelowBase());
    m_cbReverseDepthSign->setChecked(Options.ReverseDepthSign);
}

// ---------------------------------------------------------------------------
// One showing of the window
// ---------------------------------------------------------------------------
bool TfrmGantreliaOptions::Execute(TQDDataModule &TheList, TDBBaseData &aDB, const QStringList &Fields)
{
    // Held by reference: putting a copy of the options back while the window
    // runs must not destroy the hook that is running.
    Options.ShowOptionsWindow = std::ref(m_runWindow);
    // The window is opened from inside this call, through the hook set above, if the options ask
    // for it. The returned value is passed on as it is.
    const bool transfer = Options.Execute(TheList, aDB, Fields);
    // The run may have changed the options after the window closed, so the widgets are brought
    // level once more.
    ShowOptions();
    return transfer;
}

void TfrmGantreliaOptions::RunOptionsWindow()
{
    BeginEdit();
    // The dialog runs inside the UI services' property dialog call, and the value that call
    // returns, not result(), decides whether the edits are kept.
    const ModalResult result = uiServices().runPropertyDialog(
        {kWindowCaption, [this] { return exec() == QDialog::Accepted ? mrOk : mrCancel; }});
    EndEdit(result == mrOk);
}

void TfrmGantreliaOptions::BeginEdit()
{
    // Taken before FormShow, so Cancel also takes back what PrepareOptions changes in Options.
    m_saved = Options;
    // Keeps the OK of an earlier showing from standing as the result of this one.
    setResult(QDialog::Rejected);
    FormShow();
}

void TfrmGantreliaOptions::EndEdit(bool accepted)
{
    // Edits went into Options as they were made, so Cancel has to put the whole copy back. The
    // grids and m_runWindow stay usable, since the assignment keeps the Options object in place.
    if (!accepted)
        Options = m_saved;
    // Needed after OK as well as Cancel, so that the widgets agree with whichever options were
    // kept.
    ShowOptions();
}

void TfrmGantreliaOptions::FormShow()
{
    // Preparation is left out once FirstTime is false, so choices from an earlier showing survive.
    // It runs before ShowOptions so that the widgets get the prepared lists.
    if (Options.FirstTime)
        Options.PrepareOptions();
    // Each showing starts on the first page, wherever the last one ended.
    m_pcOptions->setCurrentIndex(pgLocation);
    ShowOptions();
}

// ---------------------------------------------------------------------------
// Event handlers
// ---------------------------------------------------------------------------
void TfrmGantreliaOptions::ETRbClick()
{
    // While the widgets are being filled the buttons may be halfway between two states, so Options
    // is left alone then; the enabling below runs in either case.
    if (!m_filling) {
        if (m_rbETIgnore->isChecked())
            Options.FieldMap = ofmIgnore;
        else if (m_rbETComments->isChecked())
            Options.FieldMap = ofmComment;
        else
            Options.FieldMap = ofmMap;
    }
    // The targets matter only while the entries are mapped.
    if (TFieldSelector *grid = Grid(dttUnknown))
        grid->setEnabled(m_rbETMap->isChecked());
}

void TfrmGantreliaOptions::ChoiceChanged(const ChoiceControl &control, int index)
{
    if (m_filling)
        return;
    (Options.*control.Member).ItemIndex = index;
    // One sheet never serves both the Lithology and the Stratigraphy table.
    if (control.Member == &TGantreliaOptions::cbLith)
        Options.LithChanged();
    else if (control.Member == &TGantreliaOptions::cbStrat)
        Options.StratChanged();
    // LithChanged and StratChanged can alter a choice other than the one the user made, so all
    // boxes are set again from Options.
    const QScopedValueRollback<bool> filling(m_filling, true);
    for (const ChoiceControl &choice : m_choices)
        choice.Box->setCurrentIndex((Options.*choice.Member).ItemIndex);
}

void TfrmGantreliaOptions::btnTagClick(int tag)
{
    // The tag is the convention itself: 0, 90 or 180, as listed in kDipChoices.
    Options.NewInclination = tag;
}

void TfrmGantreliaOptions::imgSymbolClick()
{
    // The picker works on local copies, so a cancelled choice leaves the number and colour in
    // Options unchanged.
    QString symbolFile = DNA().QdSymbols();
    int number = Options.fSymbol_Number;
    TColor color = Options.fSymbol_Color;
    if (SelectVectorSymbol(symbolFile, number, color, true)) {
        Options.fSymbol_Number = number;
        Options.fSymbol_Color = color;
    }
    // The library name goes back whether or not a symbol was chosen. This has to happen before the
    // redraw, which reads DNA().QdSymbols().
    DNA().SetQdSymbols(symbolFile);
    DrawDefaultSymbol();
}

void TfrmGantreliaOptions::imgPatternClick()
{
    // The picker receives Options.Pattern itself, without a local copy. The picture is drawn again
    // afterwards whatever the user did.
    SelectPatternAndDraw(Options.Pattern, nullptr, 0, 0, m_imgPattern->height(), m_imgPattern->width());
    DrawDefaultPattern();
}

void TfrmGantreliaOptions::DrawDefaultSymbol()
{
    QImage image(m_imgSymbol->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill is also what makes the picture blank when
    // drawing fails.
    image.fill(Qt::white);
    TSymbolRec symbol;
    // Defaults supply the parts of the symbol that the options do not hold; number and colour are
    // then set over them.
    symbol.SetToDefault();
    symbol.SetNumber(Options.fSymbol_Number);
    symbol.SetColor(Options.fSymbol_Color);
    try {
        // The canvas lives only inside the try block, so painting has ended before the image is
        // turned into a pixmap.
        PainterCanvas canvas(image);
        TRect rect;
        rect.Right = image.width();
        rect.Bottom = image.height();
        DrawVectorSymbol(canvas, rect, symbol.AsString(u'/'), DNA().QdSymbols(), true);
    } catch (const Exception &) {
        // Without a symbol library the picture stays blank; a click still chooses.
    }
    m_imgSymbol->setPixmap(QPixmap::fromImage(image));
}

void TfrmGantreliaOptions::DrawDefaultPattern()
{
    QImage image(m_imgPattern->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    try {
        // As for the symbol, the canvas is gone before the pixmap is made, and a failure leaves
        // the white picture.
        PainterCanvas canvas(image);
        DrawPattern(canvas, Options.Pattern, 0, 0, image.width(), image.height(), true, true);
    } catch (const Exception &) {
        // Without a pattern library the picture stays blank; a click still chooses.
    }
    m_imgPattern->setPixmap(QPixmap::fromImage(image));
}

void TfrmGantreliaOptions::btnHelpClick()
{
    ShowHelpTopic(QStringLiteral("data_editor_save_gantrelia"));
}

void TfrmGantreliaOptions::ReportingFailure(const QString &caption, const std::function<void()> &work)
{
    // Only Exception is caught; anything else passes through. After the message the method returns
    // normally, so callers carry on and show whatever state the failed work left in Options.
    try {
        work();
    } catch (const Exception &e) {
        uiServices().message(MessageKind::Error, caption, e.Message());
    }
}

void TfrmGantreliaOptions::btnSaveClick()
{
    const QString fileName = m_edtFilename->text().trimmed();
    // A blank name does nothing and gives no message.
    if (fileName.isEmpty())
        return;
    ReportingFailure(QStringLiteral("Save Failure"), [&] { Options.SaveOptions(fileName); });
}

void TfrmGantreliaOptions::edtFilenameDialogExecute()
{
    // The handler runs at every keystroke, so a half-typed name is recorded without being loaded.
    // The load happens once the text, blanks around it removed, names something that exists.
    Options.OptionsFilename = m_edtFilename->text();
    if (!QFileInfo::exists(Options.OptionsFilename.trimmed()))
        return;
    ReportingFailure(QStringLiteral("Data Load Failure"), [&] { Options.LoadTemplateIfExists(); });
    // Runs after a failed load too, so the widgets match Options whatever part of the template was
    // taken in.
    ShowOptions();
}

void TfrmGantreliaOptions::cbUseTemplateClick(bool checked)
{
    // ShowOptions sets this box as well, and without the test that would load the template again
    // and call ShowOptions from within itself.
    if (m_filling)
        return;
    // Stored before the test for a module, so a tick made early is kept in Options even though
    // nothing is loaded yet.
    Options.UseTemplate = checked;
    // Before a module is attached there is nothing to base the options on.
    if (!Options.MstrList)
        return;
    ReportingFailure(QStringLiteral("Data Load Failure"), [&] { Options.UseTemplateChanged(checked); });
    ShowOptions();
}

void TfrmGantreliaOptions::tsSummaryShow()
{
    // Replaces the whole text, so repeated calls do not add up.
    m_memStatus->setPlainText(Options.SummaryLines().join(u'\n'));
}

bool TfrmGantreliaOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on release rather than press, so the modal picker does not open while the button is
    // still held down. The type is tested first because the cast is valid only for mouse events.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_imgSymbol) {
            imgSymbolClick();
            // True ends the handling of the event here; other events go on to QDialog.
            return true;
        }
        if (watched == m_imgPattern) {
            imgPatternClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
void RegisterGantreliaOptionsForm()
{
    // The factory makes a new form at each call. Choices carry over because the destructor of one
    // form writes the settings that the constructor of the next reads.
    SetTransferOptionsFactory([] {
        QWidget *parent = nullptr;
        // The first main window found becomes the parent. With none, the parent stays null and the
        // dialog stands alone.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<QMainWindow *>(window)) {
                parent = main;
                break;
            }
        // The caller owns the form through the pointer although it has a parent; deleting a child
        // widget also takes it off its parent's list.
        return std::unique_ptr<TTransferOptions>(std::make_unique<TfrmGantreliaOptions>(parent));
    });
}
