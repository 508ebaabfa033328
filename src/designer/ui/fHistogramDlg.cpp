/*
 * Builds the bar graph dialog from a main, an appearance and a grid page, and moves a histogram
 * column's settings between the item and those controls. LoadItem fills the controls with change
 * handling held back, then calls UpdateFrm once to bring the enabling, the log scale rules and the
 * colour preview into line; later user changes reach UpdateFrm through signals. Validate passes
 * the grid edits to the grid page's working grids, which SaveItem then copies into the item, so it
 * has to run before SaveItem. The last function registers the dialogs for two design item types.
 */
#include "designer/ui/fHistogramDlg.h"

#include "design/ldBarColumns.h"
#include "design/ldBaseObj.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FHistValDlg.h"
#include "designer/ui/FillPatternStrip.h"
#include "designer/ui/GridPage.h"
#include "designer/ui/ItemDialogs.h"
#include "designer/ui/LogScaleRules.h"
#include "designer/ui/TypedNameCombo.h"
#include "platform/PainterCanvas.h"
#include "platform/UiServices.h"
#include "resources/HSVColorConversion.h"
#include "resources/ui/HXColorButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The value edits take 9 decimals; their range stays wide enough for any
// bar value a table holds while keeping the edits a sensible width.
constexpr double ValueLimit = 1e12;

QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QRadioButton *MakeRadio(QWidget *parent, const char *name, const QString &caption)
{
    return MakeChoiceButton(parent, name, caption);
}

// Nine decimals and the shared limit apply to both scale ends; the spin box rounds and clamps
// values to fit them.
QDoubleSpinBox *MakeValueEdit(QWidget *parent, const char *name)
{
    QDoubleSpinBox *edit = MakeNumberEdit(parent, QString::fromLatin1(name), 9, -ValueLimit, ValueLimit);
    edit->setMinimumWidth(150);
    return edit;
}

// Checks one button of an exclusive pair, or neither.
void CheckOneOf(QButtonGroup &group, QAbstractButton *button)
{
    if (button) {
        button->setChecked(true);
        return;
    }
    // Qt refuses to uncheck the checked button of an exclusive group, so clearing both needs
    // exclusivity lifted for a moment. It must be switched back on, or the user could later check
    // both buttons.
    group.setExclusive(false);
    for (QAbstractButton *b : group.buttons())
        b->setChecked(false);
    group.setExclusive(true);
}

}  // namespace

// ---------------------------------------------------------------------------

void LoadBarNameCombo(QComboBox &combo, const TldBase &item)
{
    // The list offers names of three item types. The item's own name is added if it is not blank
    // and not yet listed, and this comes before setCurrentText because a combo box that is not
    // editable can only select an entry it already has.
    LoadNameCombo(combo, item, TDesignTypes{ldHistogram, ldHistValues, ldIntervalText}, item.EntName);
    if (!item.EntName.isEmpty())
        AddMissingStrings({item.EntName}, &combo);
    combo.setCurrentText(item.EntName);
}

// ---------------------------------------------------------------------------

TColorRampPreview::TColorRampPreview(QWidget *parent, const QString &name) : QWidget(parent)
{
    setObjectName(name);
    setMinimumSize(60, 16);
}

// Only stores the colours and asks for a repaint; the drawing happens later in paintEvent, so
// several calls in a row are cheap.
void TColorRampPreview::SetColors(TColor minimum, TColor maximum)
{
    m_min = minimum;
    m_max = maximum;
    update();
}

QSize TColorRampPreview::sizeHint() const
{
    return {200, 22};
}

void TColorRampPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PainterCanvas canvas(painter);
    // The ramp is built anew from the current width on each paint, so it still spans the whole
    // preview after a resize.
    TDrawHSV ramp(canvas, m_min, m_max, width(), true);
    ramp.DrawRect({0, 0, width() - 1, height()});
}

// ---------------------------------------------------------------------------

THistoDlg::THistoDlg(TldHistogram &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Bargraph Setup"), QStringLiteral("log_designer_body_bargraph"), parent),
      m_item(item)
{
    setObjectName(QStringLiteral("HistoDlg"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    // The page is remembered because RefuseWithError has to bring it to the front.
    m_mainPage = MakeMainPage();
    Pages->addTab(m_mainPage, QStringLiteral("Main"));
    Pages->addTab(MakeAppearancePage(), QStringLiteral("Appearance"));
    GridPage = new TGridPage(99999, this);
    GridPage->setObjectName(QStringLiteral("GridsPage"));
    Pages->addTab(GridPage, QStringLiteral("Grids"));
    Body()->addWidget(Pages);

    // Needs the two value edits and the cycles button, so it can only be made after MakeMainPage
    // has created them. UpdateFrm and LoadItem use it, so it must also exist before the load
    // below.
    m_logRules = new TLogScaleRules(MinValueRe, MaxValueRe, CyclesSb, this);

    // Unlike clicked, toggled also fires when code changes the box, so LoadItem can reach
    // UpdateFrm halfway through. The m_loading flag makes such calls return at once.
    connect(LogarithmicCb, &QCheckBox::toggled, this, &THistoDlg::UpdateFrm);
    for (QRadioButton *button : {SingleColorRb, ValueColorRb})
        connect(button, &QRadioButton::clicked, this, &THistoDlg::UpdateFrm);
    connect(GridPage, &TGridPage::Changed, this, &THistoDlg::UpdateFrm);
    // Keeps the preview in step while the user picks colours. UpdateFrm sets the same colours,
    // which covers the state right after loading.
    for (ThxColorButton *button : {MinColorBtn, MaxColorBtn})
        connect(button, &ThxColorButton::OnChange, this,
                [this] { ColorImg->SetColors(MinColorBtn->Color(), MaxColorBtn->Color()); });

    // Runs after the pages, the log rules and the connections, all of which it depends on.
    LoadItem();
    Pages->setCurrentIndex(0);
}

THistoDlg::~THistoDlg() = default;

QWidget *THistoDlg::MakeMainPage()
{
    // Created without a parent; the tab widget takes ownership when the constructor adds the page.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("MainPage"));
    auto *layout = new QVBoxLayout(page);

    auto *names = new QFormLayout;
    NameCmb = new TTypedNameCombo(page, QStringLiteral("NameCmb"), false);
    GroupCmb = MakeNameCombo(page, QStringLiteral("GroupCmb"), 60);
    names->addRow(QStringLiteral("Name"), NameCmb);
    names->addRow(QStringLiteral("Group"), GroupCmb);
    layout->addLayout(names);

    auto *row = new QHBoxLayout;
    Position = new TPositionEdits(m_item, TPositionEdits::LeftRight, page);
    row->addWidget(Position, 0, Qt::AlignTop);

    auto *scale = new QGroupBox(QStringLiteral("Scale"), page);
    scale->setObjectName(QStringLiteral("ScaleGb"));
    auto *scaleLayout = new QGridLayout(scale);
    LogarithmicCb = MakeCheck(scale, "LogarithmicCb", QStringLiteral("Logarithmic"));
    ManualRb = MakeRadio(scale, "ManualRb", QStringLiteral("Manual"));
    AutomaticRb = MakeRadio(scale, "AutomaticRb", QStringLiteral("Automatic"));
    // An explicit group is kept here, where radio buttons in one box would exclude each other
    // anyway, because CheckOneOf needs a group whose exclusivity it can lift to show neither
    // choice.
    m_scaleGroup = new QButtonGroup(this);
    m_scaleGroup->addButton(ManualRb);
    m_scaleGroup->addButton(AutomaticRb);
    MinValueRe = MakeValueEdit(scale, "MinValueRe");
    MaxValueRe = MakeValueEdit(scale, "MaxValueRe");
    CyclesSb = new TCyclesButton(scale);
    CyclesSb->setObjectName(QStringLiteral("CyclesSb"));
    scaleLayout->addWidget(LogarithmicCb, 0, 0, 1, 3);
    scaleLayout->addWidget(ManualRb, 1, 0);
    scaleLayout->addWidget(AutomaticRb, 1, 1, 1, 2);
    scaleLayout->addWidget(new QLabel(QStringLiteral("Min. Value"), scale), 2, 0);
    scaleLayout->addWidget(MinValueRe, 2, 1);
    scaleLayout->addWidget(new QLabel(QStringLiteral("Max. Value"), scale), 3, 0);
    scaleLayout->addWidget(MaxValueRe, 3, 1);
    scaleLayout->addWidget(CyclesSb, 3, 2);
    scaleLayout->setColumnStretch(1, 1);
    row->addWidget(scale, 1);
    layout->addLayout(row);

    auto *direction = new QHBoxLayout;
    LowHighBtn = MakeChoiceButton(page, "LowHighBtn", QStringLiteral("Low to High Values"));
    HighLowBtn = MakeChoiceButton(page, "HighLowBtn", QStringLiteral("High to Low Values"));
    // A group of their own makes the two direction buttons exclude each other, so LoadItem checks
    // one and SaveItem needs to read only LowHighBtn.
    auto *directionGroup = new QButtonGroup(this);
    directionGroup->addButton(LowHighBtn);
    directionGroup->addButton(HighLowBtn);
    direction->addWidget(LowHighBtn);
    direction->addWidget(HighLowBtn);
    direction->addStretch(1);
    layout->addLayout(direction);

    TruncateCb = MakeCheck(page, "TruncateCb", QStringLiteral("Truncate Values Outside the Range"));
    layout->addWidget(TruncateCb);
    layout->addStretch(1);
    return page;
}

QWidget *THistoDlg::MakeAppearancePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AppearancePage"));
    auto *layout = new QVBoxLayout(page);

    auto *column = new QGridLayout;
    FrameCb = MakeCheck(page, "FrameCb", QStringLiteral("Column &Border"));
    FillBGCb = MakeCheck(page, "FillBGCb", QStringLiteral("&Background Color"));
    BGColorBtn = MakeColorButton(page, "BGColorBtn");
    OutlineColorBtn = MakeColorButton(page, "OutlineColorBtn");
    column->addWidget(FrameCb, 0, 0);
    column->addWidget(FillBGCb, 1, 0);
    column->addWidget(BGColorBtn, 1, 1);
    column->addWidget(new QLabel(QStringLiteral("Bar Outline Color"), page), 2, 0);
    column->addWidget(OutlineColorBtn, 2, 1);
    column->setColumnStretch(2, 1);
    layout->addLayout(column);

    auto *fill = new QGroupBox(QStringLiteral("Fill Type"), page);
    fill->setObjectName(QStringLiteral("FillTypeGb"));
    auto *fillLayout = new QGridLayout(fill);
    // This pair has no button group: the shared parent box makes the two radio buttons exclude
    // each other.
    SingleColorRb = MakeRadio(fill, "SingleColorRb", QStringLiteral("Single Color"));
    ValueColorRb = MakeRadio(fill, "ValueColorRb", QStringLiteral("Value Based Color"));
    PatternColorBtn = MakeColorButton(fill, "PatternColorBtn");
    HistFillPb = new TFillPatternStrip(fill);
    MinColorBtn = MakeColorButton(fill, "MinColorBtn");
    MaxColorBtn = MakeColorButton(fill, "MaxColorBtn");
    ColorImg = new TColorRampPreview(fill, QStringLiteral("ColorImg"));
    OneColorCb = MakeCheck(fill, "OneColorCb", QStringLiteral("Vertical Gradient"));

    fillLayout->addWidget(SingleColorRb, 0, 0);
    fillLayout->addWidget(PatternColorBtn, 0, 1);
    fillLayout->addWidget(HistFillPb, 1, 0, 1, 3);
    fillLayout->addWidget(ValueColorRb, 2, 0);
    fillLayout->addWidget(new QLabel(QStringLiteral("Minimum Value Color"), fill), 3, 0);
    fillLayout->addWidget(MinColorBtn, 3, 1);
    fillLayout->addWidget(new QLabel(QStringLiteral("Maximum Value Color"), fill), 4, 0);
    fillLayout->addWidget(MaxColorBtn, 4, 1);
    fillLayout->addWidget(ColorImg, 5, 0, 1, 3);
    fillLayout->addWidget(OneColorCb, 6, 0, 1, 3);
    fillLayout->setColumnStretch(2, 1);
    layout->addWidget(fill);
    layout->addStretch(1);
    return page;
}

// Recomputes everything that depends on the logarithmic switch and the fill type from the
// controls' present state, so it can be repeated freely. It does not touch the item.
void THistoDlg::UpdateFrm()
{
    if (m_loading)
        return;
    const bool logarithmic = LogarithmicCb->isChecked();
    m_logRules->Apply(logarithmic);
    GridPage->UpdateEnabling(logarithmic);
    ColorImg->SetColors(MinColorBtn->Color(), MaxColorBtn->Color());
    const bool ramp = ValueColorRb->isChecked();
    // The list type is spelled out because the controls belong to different classes and are
    // handled here as plain widgets.
    for (QWidget *w : std::initializer_list<QWidget *>{MinColorBtn, MaxColorBtn, OneColorCb, ColorImg})
        w->setEnabled(ramp);
    const bool single = SingleColorRb->isChecked();
    // The single colour and the pattern are enabled just when the ramp controls are not. Disabling
    // does not clear them, and SaveItem stores both sets, so the settings of the unused fill type
    // are kept.
    PatternColorBtn->setEnabled(single);
    HistFillPb->setEnabled(single);
}

void THistoDlg::LoadItem()
{
    const TldHistogram &item = m_item;
    // Both flags must be set before the first control changes. The scale values go in before the
    // logarithmic switch, so handlers acting in between would see a mix of old and new settings.
    m_loading = true;
    m_logRules->SetLoading(true);

    LoadBarNameCombo(*NameCmb, item);
    LoadGroupCombo(*GroupCmb, item, qdInterval, item.Group);
    Position->Load();
    (item.minLeft ? LowHighBtn : HighLowBtn)->setChecked(true);
    MinValueRe->setValue(item.minVal);
    MaxValueRe->setValue(item.maxVal);
    // The item stores the opposite sense, linear, so the flag is inverted here and again in
    // SaveItem.
    LogarithmicCb->setChecked(!item.linear);
    // A scale style that is neither manual nor automatic leaves both buttons off, so the dialog
    // does not claim a choice the item does not have.
    CheckOneOf(*m_scaleGroup, item.ScaleStyle == ssManual      ? ManualRb
                              : item.ScaleStyle == ssAutomatic ? AutomaticRb
                                                               : nullptr);
    TruncateCb->setChecked(item.Truncate);
    // The order of this call and the one for ValueColorRb does not matter: Qt ignores unchecking
    // the active button of an exclusive pair, and checking the other one then switches it off.
    SingleColorRb->setChecked(!item.ValueColor);
    PatternColorBtn->SetColor(item.ldBrush.Color);
    HistFillPb->SetSelectedPat(StripCellOf(item.ldBrush.Style));
    ValueColorRb->setChecked(item.ValueColor);
    MinColorBtn->SetColor(item.minColor);
    MaxColorBtn->SetColor(item.maxColor);
    OneColorCb->setChecked(item.OneColor);
    OutlineColorBtn->SetColor(item.ldPen.Color);
    FrameCb->setChecked(item.Border);
    BGColorBtn->SetColor(item.Background);
    FillBGCb->setChecked(item.FillBG);
    GridPage->GridOnTopCb->setChecked(item.Grid_On_Top);
    GridPage->Load(item.HorzGrid, item.VertGrid);

    m_logRules->SetLoading(false);
    m_loading = false;
    // The flags are cleared first, since UpdateFrm returns at once while m_loading is set. This
    // single call replaces the ones held back during the load.
    UpdateFrm();
}

// Returns false in every case so that Validate can return its result directly. The control must
// lie on the main page, as that is the page brought up.
bool THistoDlg::RefuseWithError(QDoubleSpinBox *control, const QString &message)
{
    uiServices().message(MessageKind::Error, QString(), message);
    // The page is switched before the focus is set, because a control on a hidden tab cannot take
    // the keyboard focus. The selected text lets the user type a new number straight away.
    Pages->setCurrentWidget(m_mainPage);
    control->selectAll();
    control->setFocus(Qt::OtherFocusReason);
    return false;
}

bool THistoDlg::Validate()
{
    const bool logarithmic = LogarithmicCb->isChecked();
    // Done before any check, so that the interval test below sees the latest grid edits. SaveItem
    // does not repeat this call and relies on it having been made.
    GridPage->SaveToWorking(logarithmic);
    if (NameCmb->currentText().trimmed().isEmpty())
        return Refuse(NameCmb, QStringLiteral("The Entity Name can't be blank."));
    // A logarithm exists only for positive numbers. A scale from 0 to 100 is refused here when
    // logarithmic but passes when linear; 0.1 to 1000 passes either way.
    if (logarithmic && MinValueRe->value() <= 0)
        return RefuseWithError(MinValueRe,
                               QStringLiteral("The Minimum Value must be greater than 0 with Logarithmic Scaling"));
    if (logarithmic && MaxValueRe->value() <= 0)
        return RefuseWithError(MaxValueRe,
                               QStringLiteral("The Maximum Value must be greater than 0 with Logarithmic Scaling"));
    // Equal ends are refused too: 10 to 10 fails. This comes after the logarithmic checks, so a
    // logarithmic scale from 5 to 0 is reported as a maximum that is not positive.
    if (MinValueRe->value() >= MaxValueRe->value())
        return Refuse(MinValueRe, QStringLiteral("The maximum value must be greater than the minimum value."));
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    // A switched-on grid step of 0 or less would leave the compiled column
    // drawing lines without end.
    QString message;
    // The call yields the edit at fault and fills in the message, or gives null when the intervals
    // are usable.
    if (QWidget *interval = GridPage->UnusableInterval(message))
        return Refuse(interval, message);
    return true;
}

// Expects Validate to have passed and writes all settings without checking them again.
void THistoDlg::SaveItem()
{
    TldHistogram &item = m_item;
    Position->Save();
    item.EntName = NameCmb->currentText().trimmed();
    item.Group = GroupCmb->currentText().trimmed();
    item.minLeft = LowHighBtn->isChecked();
    item.minVal = MinValueRe->value();
    item.maxVal = MaxValueRe->value();
    item.linear = !LogarithmicCb->isChecked();
    // A scale table is no choice of this dialog: anything but Manual is automatic.
    item.ScaleStyle = ManualRb->isChecked() ? ssManual : ssAutomatic;
    item.Truncate = TruncateCb->isChecked();
    item.ValueColor = ValueColorRb->isChecked();
    StripCellStyle(HistFillPb->SelectedPat(), item.ldBrush.Style);
    item.ldBrush.Color = PatternColorBtn->Color();
    item.minColor = MinColorBtn->Color();
    item.maxColor = MaxColorBtn->Color();
    item.OneColor = OneColorCb->isChecked();
    item.ldPen.Color = OutlineColorBtn->Color();
    // The item's HorzGrid is the page's value grid and its VertGrid the depth grid. LoadItem
    // passes them in that same order, so both places must change together.
    item.HorzGrid.CopyFrom(GridPage->ValueGrid());
    item.VertGrid.CopyFrom(GridPage->DepthGrid());
    item.Border = FrameCb->isChecked();
    item.Background = BGColorBtn->Color();
    item.FillBG = FillBGCb->isChecked();
    item.Grid_On_Top = GridPage->GridOnTopCb->isChecked();
    // The controller may be null, in which case nothing is repainted. The call stands last so that
    // the repaint finds all the new settings in place.
    if (item.Controller)
        item.Controller->RepaintAll();
}

bool ShowHistoDlg(TldHistogram &item)
{
    THistoDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}

void RegisterBargraphDialogs()
{
    // Each factory casts the base item to the class of its type without a check, so the type given
    // here and the class in the cast must match.
    RegisterDesignDialog(ldHistogram,
                         [](TldBase &item) { return std::make_unique<THistoDlg>(static_cast<TldHistogram &>(item)); });
    // Items of this second type get THistValueFrm, a dialog of its own, instead of THistoDlg.
    RegisterDesignDialog(ldHistValues, [](TldBase &item) {
        return std::make_unique<THistValueFrm>(static_cast<TldHistText &>(item));
    });
}
