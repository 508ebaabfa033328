/*
 * Builds the tadpole column's dialog, loads the item into its two pages and writes it back on a
 * valid Apply. The main page's values live in its controls, while the grids are edited in the grid
 * page's own copies, which Validate brings up to date and SaveItem then copies to the item.
 * Validate therefore has to run before SaveItem. UpdateForm greys the size group not in use and
 * refreshes the grid page; m_loading holds it back while LoadItem is filling the controls.
 */
#include "designer/ui/FTadpoleDlg.h"

#include "design/ldStructureColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/GridPage.h"
#include "designer/ui/LengthEdit.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include <array>

namespace {

// Three decimals, so that a centimetre entry such as 0.254 keeps its exact
// inch value.
constexpr int SizeDecimals = 3;
constexpr double SizeLimit = 100.0;

// The box becomes the button's parent, which both owns it and makes it exclusive with the other
// radio buttons directly in that box.
QRadioButton *AddRadio(QGroupBox *box, QLayout *layout, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, box);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

}  // namespace

TTadpoleOpsFrm::TTadpoleOpsFrm(TldTadpole &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Tadpole Options"), QStringLiteral("log_designer_body_tadpole"), parent)
{
    setObjectName(QStringLiteral("TadpoleOpsFrm"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    Pages->addTab(MakeMainPage(), QStringLiteral("Main"));
    Grid = new TGridPage(99999);
    Grid->setObjectName(QStringLiteral("GridPage"));
    // The tadpoles' grids are always drawn beneath them.
    Grid->GridOnTopCb->hide();
    Pages->addTab(Grid, QStringLiteral("Grid"));
    Body()->addWidget(Pages);
    connect(Grid, &TGridPage::Changed, this, &TTadpoleOpsFrm::UpdateForm);
    LoadItem();
    Pages->setCurrentIndex(0);
    // Needed after LoadItem, since UpdateForm returns at once while loading and the groups would
    // otherwise not match the loaded choice.
    UpdateForm();
}

TTadpoleOpsFrm::~TTadpoleOpsFrm() = default;

// The cast is unchecked but holds: the constructor accepts nothing but a TldTadpole and hands that
// item to the base class.
TldTadpole &TTadpoleOpsFrm::Tadpole()
{
    return static_cast<TldTadpole &>(Item());
}

// The page is made without a parent; adding it to the tab widget gives it one. It runs before
// LoadItem, which needs these controls.
QWidget *TTadpoleOpsFrm::MakeMainPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("MainPage"));
    auto *layout = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    layout->addLayout(left);
    layout->addLayout(right);

    auto *nameForm = new QFormLayout;
    NameEd = new QLineEdit(page);
    NameEd->setObjectName(QStringLiteral("NameEd"));
    NameEd->setMaxLength(60);
    nameForm->addRow(QStringLiteral("&Name"), NameEd);
    left->addLayout(nameForm);
    Position = new TPositionEdits(Item(), TPositionEdits::LeftRight, page);
    left->addWidget(Position);
    FrameCb = new QCheckBox(QStringLiteral("Frame Column"), page);
    FrameCb->setObjectName(QStringLiteral("FrameCb"));
    left->addWidget(FrameCb);

    TadStyleRgb = new QGroupBox(QStringLiteral("Style"), page);
    TadStyleRgb->setObjectName(QStringLiteral("TadStyleRgb"));
    auto *styleLayout = new QVBoxLayout(TadStyleRgb);
    SolidRb = AddRadio(TadStyleRgb, styleLayout, "SolidRb", QStringLiteral("Solid"));
    CircleRb = AddRadio(TadStyleRgb, styleLayout, "CircleRb", QStringLiteral("Circle"));
    CrossedCircleRb = AddRadio(TadStyleRgb, styleLayout, "CrossedCircleRb", QStringLiteral("Crossed Circle"));
    left->addWidget(TadStyleRgb);
    left->addStretch(1);

    ColorRgp = new QGroupBox(QStringLiteral("Color"), page);
    ColorRgp->setObjectName(QStringLiteral("ColorRgp"));
    auto *colorLayout = new QVBoxLayout(ColorRgp);
    ColumnBasedRb = AddRadio(ColorRgp, colorLayout, "ColumnBasedRb", QStringLiteral("Column Based"));
    FixedColorRb = AddRadio(ColorRgp, colorLayout, "FixedColorRb", QStringLiteral("Fixed"));
    // The colour button stays enabled for both choices, as its colour is stored as Foreground
    // either way.
    auto *defaultBox = new QGroupBox(QStringLiteral("Fixed or Default"), ColorRgp);
    auto *defaultLayout = new QHBoxLayout(defaultBox);
    ColorBtn = new ThxColorButton(defaultBox);
    ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
    defaultLayout->addWidget(ColorBtn);
    defaultLayout->addStretch(1);
    colorLayout->addWidget(defaultBox);
    right->addWidget(ColorRgp);
    connect(ColumnBasedRb, &QRadioButton::clicked, this, &TTadpoleOpsFrm::UpdateForm);
    connect(FixedColorRb, &QRadioButton::clicked, this, &TTadpoleOpsFrm::UpdateForm);

    auto *size = new QGroupBox(QStringLiteral("Size"), page);
    size->setObjectName(QStringLiteral("SizeGb"));
    auto *sizeLayout = new QVBoxLayout(size);
    // Both size radio buttons are children of the outer box, not of the groups they govern. That
    // makes them exclusive with each other, and the unchosen one stays clickable while its group
    // is disabled.
    FixedSizeRb = new QRadioButton(QStringLiteral("Fixed"), size);
    FixedSizeRb->setObjectName(QStringLiteral("FixedSizeRb"));
    FixedGp = new QGroupBox(size);
    FixedGp->setObjectName(QStringLiteral("FixedGp"));
    auto *fixedForm = new QFormLayout(FixedGp);
    FixedSizeEd = new TLengthEdit(FixedGp, QStringLiteral("FixedSizeEd"), UnitFactor(), SizeDecimals, SizeLimit);
    FixedSizeEd->setSingleStep(0.05);
    fixedForm->addRow(LengthCaption(Item(), QStringLiteral("Size")), FixedSizeEd);
    ValueBasedRb = new QRadioButton(QStringLiteral("Value Based"), size);
    ValueBasedRb->setObjectName(QStringLiteral("ValueBasedRb"));
    ValueGp = new QGroupBox(size);
    ValueGp->setObjectName(QStringLiteral("ValueGp"));
    auto *valueForm = new QFormLayout(ValueGp);
    MinSizeEd = new TLengthEdit(ValueGp, QStringLiteral("MinSizeEd"), UnitFactor(), SizeDecimals, SizeLimit);
    MaxSizeEd = new TLengthEdit(ValueGp, QStringLiteral("MaxSizeEd"), UnitFactor(), SizeDecimals, SizeLimit);
    MinSizeEd->setSingleStep(0.05);
    MaxSizeEd->setSingleStep(0.05);
    valueForm->addRow(LengthCaption(Item(), QStringLiteral("Minimum Size")), MinSizeEd);
    valueForm->addRow(LengthCaption(Item(), QStringLiteral("Maximum Size")), MaxSizeEd);
    sizeLayout->addWidget(FixedSizeRb);
    sizeLayout->addWidget(FixedGp);
    sizeLayout->addWidget(ValueBasedRb);
    sizeLayout->addWidget(ValueGp);
    right->addWidget(size);
    right->addStretch(1);
    // clicked comes from the user's clicks and not from setChecked, so loading the item does not
    // trigger it.
    connect(FixedSizeRb, &QRadioButton::clicked, this, &TTadpoleOpsFrm::UpdateForm);
    connect(ValueBasedRb, &QRadioButton::clicked, this, &TTadpoleOpsFrm::UpdateForm);
    return page;
}

// Takes 1000 as one inch and returns how many current units that is. A stored size of 0.1 inch
// thus appears as 0.1 or, in centimetres, as 0.254.
double TTadpoleOpsFrm::UnitFactor() const
{
    // 1 in inches, 2.54 in centimetres.
    return UnitsToReal(Item(), 1000);
}

void TTadpoleOpsFrm::LoadItem()
{
    // Set until every control is filled, so that a change signal from the grid page cannot run the
    // enabling rules on a half-loaded form.
    m_loading = true;
    TldTadpole &item = Tadpole();
    Position->Load();
    // A longer name from a file is shown and kept whole.
    NameEd->setMaxLength(std::max(60, int(item.EntName.size())));
    // Has to follow the raised limit: QLineEdit cuts text to its maximum length, so a name of 75
    // characters would lose its last 15 at a limit of 60.
    NameEd->setText(item.EntName);
    FrameCb->setChecked(item.Border);
    const std::array<QRadioButton *, 3> styles{SolidRb, CircleRb, CrossedCircleRb};
    for (size_t i = 0; i < styles.size(); ++i) {
        // An exclusive group does not let its checked button be unchecked. Lifting the rule for a
        // moment allows a style without a button, such as 5, to leave all three unchecked instead
        // of showing an earlier choice.
        styles[i]->setAutoExclusive(false);
        styles[i]->setChecked(item.Style == i);
        styles[i]->setAutoExclusive(true);
    }
    (item.ValueColor ? ColumnBasedRb : FixedColorRb)->setChecked(true);
    ColorBtn->SetColor(item.Foreground);
    (item.Scale ? ValueBasedRb : FixedSizeRb)->setChecked(true);
    FixedSizeEd->SetStored(item.Size);
    MinSizeEd->SetStored(item.MinSize);
    MaxSizeEd->SetStored(item.MaxSize);
    Grid->Load(item.HorzGrid, item.VertGrid);
    m_loading = false;
}

// The two size radio buttons exclude each other, so at most one of the groups is enabled.
void TTadpoleOpsFrm::UpdateForm()
{
    if (m_loading)
        return;
    EnableGroupBox(FixedGp, FixedSizeRb->isChecked());
    EnableGroupBox(ValueGp, ValueBasedRb->isChecked());
    // The value grid of a tadpole column is always linear.
    Grid->UpdateEnabling(false);
}

bool TTadpoleOpsFrm::Validate()
{
    // Done before any check, so that the grid page's entries are in its working grids. SaveItem
    // copies those grids without repeating this step.
    Grid->SaveToWorking(false);
    if (NameEd->text().trimmed().isEmpty())
        return Refuse(NameEd, QStringLiteral("The Entity Name can't be blank."));
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    // A fixed size of nothing would leave the column empty without a word.
    if (FixedSizeRb->isChecked() && FixedSizeEd->Stored() <= 0.0)
        return Refuse(FixedSizeEd, QStringLiteral("The tadpole size must be greater than 0."));
    QString message;
    // A returned widget is the entry to correct, with the reason in message; null means that both
    // grids can be used.
    if (QWidget *interval = Grid->UnusableInterval(message))
        return Refuse(interval, message);
    return true;
}

// Expects Validate to have passed, as it checks nothing itself. The name is trimmed here in the
// same way as in the blank test.
void TTadpoleOpsFrm::SaveItem()
{
    TldTadpole &item = Tadpole();
    Position->Save();
    item.EntName = NameEd->text().trimmed();
    item.Border = FrameCb->isChecked();
    // The position in this array is the stored style number, so the order must match the one in
    // LoadItem. With no button checked the loop writes nothing, and a style unknown to the dialog
    // survives an Apply.
    const std::array<QRadioButton *, 3> styles{SolidRb, CircleRb, CrossedCircleRb};
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i]->isChecked())
            item.Style = uint8_t(i);
    item.ValueColor = ColumnBasedRb->isChecked();
    item.Foreground = ColorBtn->Color();
    item.Scale = ValueBasedRb->isChecked();
    // All three sizes are stored whichever mode is chosen, so switching between fixed and value
    // based loses neither setting. The fixed size is required to be above 0 only when it is in
    // use.
    item.Size = FixedSizeEd->Stored();
    item.MinSize = MinSizeEd->Stored();
    item.MaxSize = MaxSizeEd->Stored();
    // The value grid belongs to HorzGrid and the depth grid to VertGrid, the order in which
    // LoadItem passes them to the page.
    item.HorzGrid.CopyFrom(Grid->ValueGrid());
    item.VertGrid.CopyFrom(Grid->DepthGrid());
}

// The dialog works on the item itself, not on a copy, so the item must stay alive until this
// returns.
bool ShowTadpoleOpsFrm(TldTadpole &item)
{
    TTadpoleOpsFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}
