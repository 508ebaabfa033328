/*
 * Edits a lithology pattern column on two tabs and registers the dialogs of three column kinds.
 * The constructor builds the controls and then LoadItem copies the item into them; Validate judges
 * what the controls hold and SaveItem writes it back. The item stores the profile as one value for
 * each edge, while the page shows a minimum, a maximum and a direction, so LoadItem and SaveItem
 * have to stay exact inverses of each other. DialogFor chooses by the item's class at run time and
 * gives an item of another class the generic dialog.
 */
#include "designer/ui/fLithColDlg.h"
#include "shell/ui/DecimalEdit.h"

#include "design/ldFillColumns.h"
#include "design/ldLithColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/GenericItemDlg.h"
#include "designer/ui/ItemDialogs.h"
#include "designer/ui/TypedNameCombo.h"
#include "designer/ui/fDescDlg.h"
#include "designer/ui/fFillColDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

const QString BlankName = QStringLiteral("The Entity Name can't be blank.");
const QString LeftBeforeRight = QStringLiteral("The left edge value cannot be greater than the right edge value.");

// A value edit of nine decimals over the widest range a lithology edge takes.
class TValueEdit final : public TDecimalEdit {
public:
    TValueEdit(QWidget *parent, const QString &name) : TDecimalEdit(parent, 9)
    {
        setObjectName(name);
        // setValue clamps to this range, so a stored value beyond 1e12 is shown as the limit and
        // saved as the limit.
        setRange(-1e12, 1e12);
        // Without tracking, valueChanged waits until the number is finished instead of following
        // each key.
        setKeyboardTracking(false);
    }
};

// Two exclusive buttons in a row; the first is down unless the second is set.
std::pair<QRadioButton *, QRadioButton *> ButtonPair(QWidget *parent, QBoxLayout *layout, const char *firstName,
                                                     const QString &firstCaption, const char *secondName,
                                                     const QString &secondCaption)
{
    // Each pair needs a group of its own. Both pairs of the profile page have the same parent, and
    // radio buttons with a common parent and no group exclude one another, so picking "Right To
    // Left" would release "High to Low".
    auto *group = new QButtonGroup(parent);
    QRadioButton *first = MakeChoiceButton(parent, firstName, firstCaption, group);
    QRadioButton *second = MakeChoiceButton(parent, secondName, secondCaption, group);
    auto *row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
    layout->addLayout(row);
    return {first, second};
}

}  // namespace

TLithSetupDlg::TLithSetupDlg(TldLithology &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Lith Column Setup"), QStringLiteral("log_designer_body_lith_pattern"),
                      parent)
{
    setObjectName(QStringLiteral("LithSetupDlg"));
    ApplyBtn->setObjectName(QStringLiteral("BitBtn1"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl1"));
    Pages->addTab(MakeMainPage(), QStringLiteral("Main"));
    Pages->addTab(MakeProfilePage(), QStringLiteral("Profile Curve"));
    Body()->addWidget(Pages);
    // Every opening starts on "Main" (each entry builds a new dialog).
    Pages->setCurrentIndex(0);
    // The controls of both pages must exist by now, because LoadItem uses them without null
    // checks. The virtual call reaches this class's version since the base part is already
    // constructed.
    LoadItem();
}

TLithSetupDlg::~TLithSetupDlg() = default;

TldLithology &TLithSetupDlg::Column()
{
    // The downcast is unchecked. It rests on the constructor, which accepts only a TldLithology to
    // hand to the base class.
    return static_cast<TldLithology &>(Item());
}

QWidget *TLithSetupDlg::MakeMainPage()
{
    // Created without a parent; addTab in the constructor takes the page over, and the page then
    // owns its controls.
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *nameRow = new QFormLayout;
    EntNamesCmb = new TTypedNameCombo(page, QStringLiteral("EntNamesCmb"), true);
    auto *nameLabel = new QLabel(QStringLiteral("&Name"), page);
    nameLabel->setBuddy(EntNamesCmb);
    nameRow->addRow(nameLabel, EntNamesCmb);
    layout->addLayout(nameRow);

    Position = new TPositionEdits(Item(), TPositionEdits::LeftRight, page);
    // These are second names for the edits inside Position, not extra controls: Validate reads
    // LeftEd, while Position->Load and Position->Save work on the same widgets.
    LeftEd = Position->LeftIe;
    RightEd = Position->RightIe;
    LeftEd->setObjectName(QStringLiteral("LeftEd"));
    RightEd->setObjectName(QStringLiteral("RightEd"));
    // A left edge read from a file may lie left of the page; show it as it is
    // so that Apply can say what is wrong with it.
    LeftEd->setMinimum(-LeftEd->maximum());
    layout->addWidget(Position);

    FrameCb = new QCheckBox(QStringLiteral("&Frame Column"), page);
    FrameCb->setObjectName(QStringLiteral("FrameCb"));
    layout->addWidget(FrameCb);
    layout->addStretch(1);
    return page;
}

QWidget *TLithSetupDlg::MakeProfilePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    ProfileCb = new QCheckBox(QStringLiteral("Use a curve to create a profile."), page);
    ProfileCb->setObjectName(QStringLiteral("ProfileCb"));
    layout->addWidget(ProfileCb);

    ProfileGB = new QGroupBox(page);
    ProfileGB->setObjectName(QStringLiteral("ProfileGB"));
    auto *box = new QVBoxLayout(ProfileGB);
    auto *form = new QFormLayout;
    CurveNameEd = new QLineEdit(ProfileGB);
    CurveNameEd->setObjectName(QStringLiteral("CurveNameEd"));
    // The limit holds for setText as well as for typing, so LoadItem shows no more than the first
    // 60 characters of a stored name.
    CurveNameEd->setMaxLength(60);
    form->addRow(QStringLiteral("Curve Name"), CurveNameEd);
    MinValueRE = new TValueEdit(ProfileGB, QStringLiteral("MinValueRE"));
    form->addRow(QStringLiteral("Min. Value"), MinValueRE);
    MaxValueRe = new TValueEdit(ProfileGB, QStringLiteral("MaxValueRe"));
    form->addRow(QStringLiteral("Max. Value"), MaxValueRe);
    box->addLayout(form);
    std::tie(Lo2HiBtn, Hi2LoBtn) = ButtonPair(ProfileGB, box, "Lo2HiBtn", QStringLiteral("Low to High"), "Hi2LoBtn",
                                              QStringLiteral("High to Low"));
    std::tie(L2RBtn, R2LBtn) = ButtonPair(ProfileGB, box, "L2RBtn", QStringLiteral("Left To Right"), "R2LBtn",
                                          QStringLiteral("Right To Left"));
    layout->addWidget(ProfileGB);
    layout->addStretch(1);

    // clicked fires for the user only, not for setChecked, so code that sets the box must call
    // ProfileCbClick itself, as LoadItem does.
    connect(ProfileCb, &QCheckBox::clicked, this, &TLithSetupDlg::ProfileCbClick);
    return page;
}

void TLithSetupDlg::ProfileCbClick()
{
    EnableGroupBox(ProfileGB, ProfileCb->isChecked());
}

void TLithSetupDlg::LoadItem()
{
    const TldLithology &item = Column();
    LoadNameCombo(*EntNamesCmb, item, TDesignTypes{ldLith, ldLithDesc}, item.EntName);
    AddMissingStrings({item.EntName}, EntNamesCmb);
    // Set after the list is filled, because the first entry added to an empty combo becomes its
    // current text.
    EntNamesCmb->setCurrentText(item.EntName);
    Position->Load();
    FrameCb->setChecked(item.Border);

    ProfileCb->setChecked(item.Profile);
    // setChecked sends no clicked signal; without this call the group box would not follow the
    // stored state when the dialog opens.
    ProfileCbClick();
    CurveNameEd->setText(item.ProfileName);
    // The edits show the lower value as the minimum; the direction button
    // tells which edge it belongs to.
    const bool highToLow = item.ProfileLeftVal > item.ProfileRightVal;
    // With 150 stored for the left edge and 0 for the right, highToLow is true and the edits show
    // minimum 0 and maximum 150 with "High to Low" down. Equal values count as low to high.
    MinValueRE->setValue(highToLow ? item.ProfileRightVal : item.ProfileLeftVal);
    MaxValueRe->setValue(highToLow ? item.ProfileLeftVal : item.ProfileRightVal);
    // Both buttons are set because an exclusive group ignores false on the button that is down; it
    // is the true on its partner that releases it.
    Hi2LoBtn->setChecked(highToLow);
    Lo2HiBtn->setChecked(!highToLow);
    L2RBtn->setChecked(item.ProfileLeft2Right);
    R2LBtn->setChecked(!item.ProfileLeft2Right);
}

bool TLithSetupDlg::Validate()
{
    // Comes before the first look at currentText, so that the check below and SaveItem both use
    // the text it leaves in the combo.
    EntNamesCmb->KeepTypedName();
    if (EntNamesCmb->currentText().trimmed().isEmpty())
        return Refuse(EntNamesCmb, BlankName);
    // A negative value can be present here because MakeMainPage lowered the minimum of this edit:
    // a stored -0.5 is shown as -0.5 and refused at this point.
    if (LeftEd->value() < 0)
        return Refuse(LeftEd, QStringLiteral("The left edge must be greater than 0."));
    if (!Position->LeftBeforeRight())
        return Refuse(LeftEd, LeftBeforeRight);
    // The profile fields are checked only while the profile is on. With it off, a blank curve name
    // or a minimum above the maximum passes and is stored as it stands.
    if (ProfileCb->isChecked()) {
        if (CurveNameEd->text().trimmed().isEmpty())
            return Refuse(CurveNameEd, QStringLiteral("The Curve Entity Name can't be blank."));
        // The compiled column scales the curve by the span of the two values.
        if (MinValueRE->value() >= MaxValueRe->value())
            return Refuse(MinValueRE, QStringLiteral("The maximum value be greater then the minimum value."));
    }
    return true;
}

void TLithSetupDlg::SaveItem()
{
    // Relies on Validate having passed: nothing is checked again here, and a name of blanks would
    // be trimmed to an empty one.
    TldLithology &item = Column();
    Position->Save();
    item.EntName = EntNamesCmb->currentText().trimmed();
    item.Border = FrameCb->isChecked();
    item.Profile = ProfileCb->isChecked();
    item.ProfileName = CurveNameEd->text();
    const bool highToLow = Hi2LoBtn->isChecked();
    // Reverses the mapping of LoadItem: minimum 0 and maximum 150 with "High to Low" down give 150
    // for the left edge and 0 for the right.
    item.ProfileLeftVal = highToLow ? MaxValueRe->value() : MinValueRE->value();
    item.ProfileRightVal = highToLow ? MinValueRE->value() : MaxValueRe->value();
    item.ProfileLeft2Right = L2RBtn->isChecked();
}

bool ShowLithSetupDlg(TldLithology &item)
{
    TLithSetupDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}

namespace {

// The dialog of an item of the class T, or the generic one for another class
// that reports the same kind.
template <class T, class D>
std::unique_ptr<TPropertyDialog> DialogFor(TldBase &item)
{
    // A failed cast yields null and falls through to the generic dialog, so the constructor of D
    // is reached only with an item that really is a T.
    if (auto *column = dynamic_cast<T *>(&item))
        return std::make_unique<D>(*column);
    return MakeGenericItemDlg(item);
}

}  // namespace

void RegisterLithologyDialogs()
{
    // The kind given here selects the function, and the class test inside it runs later, when a
    // dialog is requested for an actual item. T must be the class that D's constructor takes.
    RegisterDesignDialog(ldLith, &DialogFor<TldLithology, TLithSetupDlg>);
    RegisterDesignDialog(ldLithDesc, &DialogFor<TldDescription, TDescSetupDlg>);
    RegisterDesignDialog(ldFillCol, &DialogFor<TldFillColumn, TFillColDlg>);
}
