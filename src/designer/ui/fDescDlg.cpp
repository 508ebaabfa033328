/*
 * Runs the setup dialog of a description column: the constructor builds the controls, fills them
 * from the column, and later the edits are checked and written back. One table, OptionNodes,
 * drives the option tree in every direction, so building the tree, loading the flags and saving
 * them are loops over the same rows. Three style entries have no flag in that table and go through
 * StyleNodes to the keyword's font style instead. The font is edited in m_font, which the font
 * button and the colour button share, and it reaches the column only in SaveItem. Validate only
 * reads the controls, so a refused entry leaves the column as it was.
 */
#include "designer/ui/fDescDlg.h"

#include "design/ldLithColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/TypedNameCombo.h"
#include "shell/LengthUnitText.h"
#include "resources/ui/HXColorButton.h"
#include "shell/ZardozFrm.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// One entry of the option tree: its caption, its parent entry (or none) and
// the column's flag it shows; the keyword's style entries and the grouping
// entries carry no flag.
struct TOptionNode {
    const char *Caption;
    // Index of the parent row in OptionNodes, or -1 for a top-level entry. It must be smaller than
    // the row's own index, because the tree is built in one forward pass.
    int Parent;
    // A pointer to member, so one loop can load or save any of the flags; null where the entry has
    // no flag of its own.
    bool TldDescription::*Flag;
};

// Row order must match the TDescOption values, since code casts freely between an option and its
// row index. Bold, for example, is row 10 and hangs under doKeyword, row 9. A new option needs its
// row at the same position as its enum value; too few rows would still compile and leave the last
// ones with null captions.
constexpr std::array<TOptionNode, DescOptionCount> OptionNodes{{
    {"Interval", -1, nullptr},
    {"Top", doInterval, &TldDescription::IntTop},
    {"Base", doInterval, &TldDescription::IntBase},
    {"Thickness", doInterval, &TldDescription::Thickness},
    {"Appearance", doInterval, nullptr},
    {"Elevation", doAppearance, &TldDescription::Elevation},
    {"Prefix/Separator/Postfix", doAppearance, &TldDescription::PlotParens},
    {"Thickness Prefix", doAppearance, &TldDescription::UseThickPrefix},
    {"New Line", doAppearance, &TldDescription::NewLine},
    {"Keyword", -1, &TldDescription::PlotKeyword},
    {"Bold", doKeyword, nullptr},
    {"Italic", doKeyword, nullptr},
    {"Underline", doKeyword, nullptr},
    {"Colon (eg. SAND:)", doKeyword, &TldDescription::PlotKeywordColon},
    {"Description", -1, &TldDescription::PlotDescription},
    {"Offset Descriptions", -1, &TldDescription::AutoOffset},
    {"Move Up", doOffset, &TldDescription::MoveUp},
    {"Lines", -1, nullptr},
    {"Column Outline", doLines, &TldDescription::Border},
    {"Interval Dividers", doLines, &TldDescription::DrawLines},
}};

// The keyword's style entries; these three are all the keyword style keeps.
struct TStyleNode {
    TDescOption Option;
    TFontStyle Style;
};
constexpr std::array<TStyleNode, 3> StyleNodes{{{doBold, fsBold}, {doItalic, fsItalic}, {doUnderline, fsUnderline}}};

// An entry has a check box when it stands for a flag or a keyword style. Bold has a null flag but
// is found in StyleNodes, so it qualifies; Interval, Appearance and Lines are in neither and stay
// plain headings.
bool IsCheckable(int option)
{
    return OptionNodes[size_t(option)].Flag ||
           std::any_of(StyleNodes.begin(), StyleNodes.end(),
                       [option](const TStyleNode &s) { return s.Option == option; });
}

QLineEdit *TextEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

TDescSetupDlg::TDescSetupDlg(TldDescription &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Description Column Setup"),
                      QStringLiteral("log_designer_body_lith_description"), parent)
{
    setObjectName(QStringLiteral("DescSetupDlg"));
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(MakeTextBox());
    left->addWidget(MakeIntervalBox());
    left->addStretch(1);
    columns->addLayout(left);
    columns->addWidget(MakeOptionsBox(), 1);
    Body()->addLayout(columns);
    // Must come last: loading writes into the controls that the three Make functions create.
    LoadItem();
}

TDescSetupDlg::~TDescSetupDlg() = default;

TldDescription &TDescSetupDlg::Column()
{
    // The cast holds because the constructor takes only a TldDescription and hands that same
    // object to the base.
    return static_cast<TldDescription &>(Item());
}

QWidget *TDescSetupDlg::MakeTextBox()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *nameForm = new QFormLayout;
    NameCmb = new TTypedNameCombo(box, QStringLiteral("NameCmb"), false);
    auto *nameLabel = new QLabel(QStringLiteral("&Name"), box);
    nameLabel->setBuddy(NameCmb);
    nameForm->addRow(nameLabel, NameCmb);
    layout->addLayout(nameForm);

    // Works on the column directly and has its own Load and Save, which LoadItem and SaveItem have
    // to call.
    Position = new TPositionEdits(Item(), TPositionEdits::LeftRight, box);
    layout->addWidget(Position);

    auto *fontRow = new QHBoxLayout;
    FontBtn = new QPushButton(QStringLiteral("&Font"), box);
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    ColorBtn = new ThxColorButton(box);
    ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
    fontRow->addWidget(FontBtn);
    fontRow->addWidget(ColorBtn);
    fontRow->addStretch(1);
    layout->addLayout(fontRow);
    connect(FontBtn, &QPushButton::clicked, this, &TDescSetupDlg::FontBtnClick);
    connect(ColorBtn, &ThxColorButton::OnChange, this, &TDescSetupDlg::ColorChange);

    auto *align = new QGroupBox(QStringLiteral("Horizontal Alignment"), box);
    align->setObjectName(QStringLiteral("AlignGB"));
    auto *alignRow = new QHBoxLayout(align);
    // The buttons are children of the group box, and Qt makes radio buttons with the same parent
    // exclude one another, so exactly one alignment stays chosen once LoadItem has set it.
    auto radio = [align, alignRow](const char *name, const QString &caption) {
        auto *button = new QRadioButton(caption, align);
        button->setObjectName(QString::fromLatin1(name));
        alignRow->addWidget(button);
        return button;
    };
    HLeftRB = radio("HLeftRB", QStringLiteral("Left"));
    HCenterRb = radio("HCenterRb", QStringLiteral("Center"));
    HRightRb = radio("HRightRb", QStringLiteral("Right"));
    layout->addWidget(align);

    auto *marginForm = new QFormLayout;
    MarginEd = MakeNumberEdit(box, QStringLiteral("MarginEd"), 4, 0.0, 10.0);
    MarginEd->setSingleStep(0.01);
    // The margin is kept and drawn in inches whatever unit the design shows.
    marginForm->addRow(QStringLiteral("Margin (%1)").arg(LengthUnitText(true)), MarginEd);
    layout->addLayout(marginForm);
    return box;
}

QWidget *TDescSetupDlg::MakeIntervalBox()
{
    auto *box = new QGroupBox(QStringLiteral("Interval Options"), this);
    box->setObjectName(QStringLiteral("IntervalGB"));
    auto *form = new QFormLayout(box);
    IncludeDecsEd = new QSpinBox(box);
    IncludeDecsEd->setObjectName(QStringLiteral("IncludeDecsEd"));
    // The spin box clamps to this range, so a column holding 12 decimals would show 9 and be saved
    // as 9.
    IncludeDecsEd->setRange(0, 9);
    form->addRow(QStringLiteral("Decimal Places"), IncludeDecsEd);
    TrailingZerosCb = new QCheckBox(QStringLiteral("Include Trailing Zeros"), box);
    TrailingZerosCb->setObjectName(QStringLiteral("TrailingZerosCb"));
    form->addRow(TrailingZerosCb);
    LeftParenEd = TextEdit(box, "LeftParenEd");
    form->addRow(QStringLiteral("Prefix"), LeftParenEd);
    SeperatorEd = TextEdit(box, "SeperatorEd");
    form->addRow(QStringLiteral("Separator"), SeperatorEd);
    RightParenEd = TextEdit(box, "RightParenEd");
    form->addRow(QStringLiteral("Postfix"), RightParenEd);
    ThicknessPreFixEd = TextEdit(box, "ThicknessPreFixEd");
    form->addRow(QStringLiteral("Thickness Prefix"), ThicknessPreFixEd);
    return box;
}

QWidget *TDescSetupDlg::MakeOptionsBox()
{
    auto *box = new QGroupBox(QStringLiteral("Options"), this);
    box->setObjectName(QStringLiteral("OptionsGB"));
    auto *layout = new QVBoxLayout(box);
    TextOpsTree = new QTreeWidget(box);
    TextOpsTree->setObjectName(QStringLiteral("TextOpsTree"));
    TextOpsTree->setHeaderHidden(true);
    TextOpsTree->setColumnCount(1);
    TextOpsTree->setMinimumWidth(220);
    // Entries made so far, by option index, so that a child can find its parent without searching
    // the tree.
    std::array<QTreeWidgetItem *, DescOptionCount> made{};
    for (int i = 0; i < DescOptionCount; ++i) {
        const TOptionNode &node = OptionNodes[size_t(i)];
        QTreeWidgetItem *entry =
            node.Parent < 0 ? new QTreeWidgetItem(TextOpsTree) : new QTreeWidgetItem(made[size_t(node.Parent)]);
        entry->setText(0, QString::fromLatin1(node.Caption));
        // The option index is stored in the entry itself; Option finds entries by it, so captions
        // can change freely.
        entry->setData(0, Qt::UserRole, i);
        if (IsCheckable(i)) {
            // No automatic tristate is set, so parents and children are checked independently:
            // clearing Keyword leaves Bold as it was, and both states are saved.
            entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
            entry->setCheckState(0, Qt::Unchecked);
        }
        made[size_t(i)] = entry;
    }
    layout->addWidget(TextOpsTree);
    return box;
}

// Walks the whole tree and compares the stored index. Null means no entry carries that option,
// which cannot happen for a row of OptionNodes once the tree is built; LoadItem relies on this and
// uses the result unchecked.
QTreeWidgetItem *TDescSetupDlg::Option(TDescOption option) const
{
    QTreeWidgetItemIterator it(TextOpsTree);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == option)
            return *it;
    return nullptr;
}

// A heading has no check state, which Qt reports as unchecked, so asking about one gives false.
bool TDescSetupDlg::IsChecked(TDescOption option) const
{
    const QTreeWidgetItem *entry = Option(option);
    return entry && entry->checkState(0) == Qt::Checked;
}

void TDescSetupDlg::SetChecked(TDescOption option, bool checked)
{
    // Headings are skipped because giving an entry a check state is what makes Qt draw a box for
    // it.
    if (QTreeWidgetItem *entry = Option(option); entry && IsCheckable(option))
        entry->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TDescSetupDlg::FontBtnClick()
{
    // Only an accepted font updates the button, which keeps the colour it shows equal to the one
    // in m_font.
    if (PickFont(m_font, this))
        ColorBtn->SetColor(m_font.Color);
}

void TDescSetupDlg::ColorChange()
{
    m_font.Color = ColorBtn->Color();
}

void TDescSetupDlg::LoadItem()
{
    const TldDescription &item = Column();
    LoadNameCombo(*NameCmb, item, TDesignTypes{ldLith, ldLithDesc}, item.EntName);
    // Covers a name that the loaded list lacks, so the column's present name is in the list before
    // it is made current.
    AddMissingStrings({item.EntName}, NameCmb);
    NameCmb->setCurrentText(item.EntName);
    Position->Load();

    // The flags go in first, because the expansion choices below read the check boxes and not the
    // column.
    for (int i = 0; i < DescOptionCount; ++i)
        if (const auto flag = OptionNodes[size_t(i)].Flag)
            SetChecked(TDescOption(i), item.*flag);
    for (const TStyleNode &s : StyleNodes)
        SetChecked(s.Option, item.KeyFontStyle.Contains(s.Style));
    const bool appearance = IsChecked(doTop) || IsChecked(doBase);
    Option(doAppearance)->setExpanded(appearance);
    Option(doInterval)->setExpanded(appearance);
    Option(doKeyword)->setExpanded(IsChecked(doKeyword));
    Option(doOffset)->setExpanded(IsChecked(doOffset));
    Option(doLines)->setExpanded(true);
    TextOpsTree->setCurrentItem(Option(doInterval));

    LeftParenEd->setText(item.IntPrefix);
    SeperatorEd->setText(item.IntSeparator);
    RightParenEd->setText(item.IntPostfix);
    ThicknessPreFixEd->setText(item.ThickPrefix);
    IncludeDecsEd->setValue(item.IntDecimals);
    TrailingZerosCb->setChecked(item.TrailingZeros);

    m_font = item.Font;
    ColorBtn->SetColor(item.Font.Color);
    MarginEd->setValue(item.Margin);
    // Centre wins over right when a file sets both flags.
    if (item.Alignment & 1)
        HCenterRb->setChecked(true);
    else if (item.Alignment & 2)
        HRightRb->setChecked(true);
    else
        HLeftRB->setChecked(true);
}

bool TDescSetupDlg::Validate()
{
    if (NameCmb->currentText().trimmed().isEmpty())
        return Refuse(NameCmb, QStringLiteral("The Entity Name can't be blank."));
    // Thickness does not count as output here: with only Thickness checked the question is still
    // asked. Answering yes goes on to the edge check.
    const bool printsNothing =
        !IsChecked(doDescription) && !IsChecked(doKeyword) && !IsChecked(doTop) && !IsChecked(doBase);
    if (printsNothing && !ZardozConfirm(QStringLiteral("Neither the keyword or the description will be displayed.\r\n"
                                                       "Do you want to continue?"))) {
        TextOpsTree->setFocus(Qt::OtherFocusReason);
        TextOpsTree->setCurrentItem(Option(doTop));
        return false;
    }
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    return true;
}

void TDescSetupDlg::SaveItem()
{
    TldDescription &item = Column();
    Position->Save();
    item.EntName = NameCmb->currentText().trimmed();
    for (int i = 0; i < DescOptionCount; ++i)
        if (const auto flag = OptionNodes[size_t(i)].Flag)
            item.*flag = IsChecked(TDescOption(i));
    // A new line only separates the depths from a description.
    item.NewLine = IsChecked(doNewLine) && IsChecked(doDescription);
    TFontStyles keyStyle;
    for (const TStyleNode &s : StyleNodes)
        if (IsChecked(s.Option))
            keyStyle.Include(s.Style);
    // The set is built from the three boxes and replaces the old one, so a style cleared in the
    // tree is also removed from the column.
    item.KeyFontStyle = keyStyle;

    item.IntPrefix = LeftParenEd->text();
    item.IntSeparator = SeperatorEd->text();
    item.IntPostfix = RightParenEd->text();
    item.ThickPrefix = ThicknessPreFixEd->text();
    item.IntDecimals = IncludeDecsEd->value();
    item.TrailingZeros = TrailingZerosCb->isChecked();
    item.Font = m_font;
    RememberDefaultFont(m_font);
    item.Margin = MarginEd->value();
    // Writes one plain value instead of changing bits: a column loaded with 3 shows Center and is
    // saved as 1.
    item.Alignment = HCenterRb->isChecked() ? 1u : HRightRb->isChecked() ? 2u : 0u;
}

void TDescSetupDlg::showEvent(QShowEvent *event)
{
    TPropertyDialog::showEvent(event);
    // On the first show the whole Interval branch, row 0 of the tree, is opened whatever LoadItem
    // chose for it. The flag keeps later shows from reopening what the user has collapsed.
    if (!m_shown) {
        m_shown = true;
        TextOpsTree->expandRecursively(TextOpsTree->model()->index(0, 0));
    }
}

bool ShowDescSetupDlg(TldDescription &item)
{
    TDescSetupDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
