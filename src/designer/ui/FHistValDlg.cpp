/*
 * Builds the bargraph value dialog and moves an item's settings through it in both directions. The
 * constructor creates the controls and then calls LoadItem, which copies the item into them;
 * Validate checks the entries and SaveItem writes them back. The font is the one setting held
 * outside the controls: it lives in m_font, which the font dialog and the colour button both
 * change, so the two have to be kept in step.
 */
#include "designer/ui/FHistValDlg.h"

#include "design/ldBarColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/TypedNameCombo.h"
#include "designer/ui/fHistogramDlg.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

THistValueFrm::THistValueFrm(TldHistText &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Bargraph Value Setup"), QStringLiteral("log_designer_body_bargraph_values"),
                      parent),
      m_item(item)
{
    setObjectName(QStringLiteral("HistValueFrm"));

    auto *names = new QFormLayout;
    NameCmb = new TTypedNameCombo(this, QStringLiteral("NameCmb"), false);
    GroupCmb = MakeNameCombo(this, QStringLiteral("GroupCmb"), 60);
    names->addRow(QStringLiteral("Name"), NameCmb);
    names->addRow(QStringLiteral("Group"), GroupCmb);
    Body()->addLayout(names);

    auto *row = new QHBoxLayout;
    Position = new TPositionEdits(item, TPositionEdits::LeftRight, this, QStringLiteral("Position"));
    Position->LeftIe->setObjectName(QStringLiteral("LeftEd"));
    Position->RightIe->setObjectName(QStringLiteral("RightEd"));
    row->addWidget(Position, 0, Qt::AlignTop);

    auto *align = new QGroupBox(QStringLiteral("Text Alignment"), this);
    align->setObjectName(QStringLiteral("AlignGb"));
    auto *alignLayout = new QVBoxLayout(align);
    LeftRb = new QRadioButton(QStringLiteral("Left"), align);
    LeftRb->setObjectName(QStringLiteral("LeftRb"));
    RightRb = new QRadioButton(QStringLiteral("Right"), align);
    RightRb->setObjectName(QStringLiteral("RightRb"));
    alignLayout->addWidget(LeftRb);
    alignLayout->addWidget(RightRb);
    alignLayout->addStretch(1);
    row->addWidget(align, 0, Qt::AlignTop);
    row->addStretch(1);
    Body()->addLayout(row);

    auto *text = new QGridLayout;
    Button1 = new QPushButton(QStringLiteral("&Font"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Push buttons in a Qt dialog are auto-default, so without this Enter could open the font
    // dialog.
    Button1->setAutoDefault(false);
    ColorBtn = new ThxColorButton(this);
    ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
    OpaqueCb = new QCheckBox(QStringLiteral("Opaque Text background"), this);
    OpaqueCb->setObjectName(QStringLiteral("OpaqueCb"));
    BGColor = new ThxColorButton(this);
    BGColor->setObjectName(QStringLiteral("BGColor"));
    OutlineCb = new QCheckBox(QStringLiteral("Draw &Column Outline"), this);
    OutlineCb->setObjectName(QStringLiteral("OutlineCb"));
    // The column keeps whatever count is typed; the compiled text decides
    // what a count outside the usual range shows.
    DecimalEd = new QSpinBox(this);
    DecimalEd->setObjectName(QStringLiteral("DecimalEd"));
    // A QSpinBox starts with the range 0 to 99 and clamps what it is given: a stored count of 150
    // would load as 99, and the next Apply would write 99 back.
    DecimalEd->setRange(INT_MIN, INT_MAX);
    DecimalEd->setMaximumWidth(90);
    text->addWidget(Button1, 0, 0);
    text->addWidget(ColorBtn, 0, 1);
    text->addWidget(OpaqueCb, 1, 0);
    text->addWidget(BGColor, 1, 1);
    text->addWidget(OutlineCb, 2, 0, 1, 2);
    text->addWidget(new QLabel(QStringLiteral("Decimals"), this), 3, 0);
    text->addWidget(DecimalEd, 3, 1);
    text->setColumnStretch(2, 1);
    Body()->addLayout(text);
    Body()->addStretch(1);

    connect(Button1, &QPushButton::clicked, this, &THistValueFrm::ChooseFont);
    // The picked colour goes straight into the working font, so SaveItem can store m_font without
    // asking the button.
    connect(ColorBtn, &ThxColorButton::OnChange, this, [this] { m_font.Color = ColorBtn->Color(); });

    // Comes last because it writes into the controls made above. The call runs this class's own
    // LoadItem, which a call from the base constructor could not reach.
    LoadItem();
}

THistValueFrm::~THistValueFrm() = default;

// Gives the font dialog the button's colour to start from. The button takes the font's colour back
// only when PickFont reports true.
void THistValueFrm::ChooseFont()
{
    m_font.Color = ColorBtn->Color();
    if (PickFont(m_font, this))
        ColorBtn->SetColor(m_font.Color);
}

void THistValueFrm::LoadItem()
{
    const TldHistText &item = m_item;
    LoadBarNameCombo(*NameCmb, item);
    // The item's group when it is listed; else the first listed group, which
    // an Apply stores.
    LoadGroupCombo(*GroupCmb, item, qdInterval, QString());
    // MatchFixedString ignores case, so an item with group "gamma" selects a listed "Gamma", and
    // an Apply then stores the spelling of the list.
    const int listed = GroupCmb->findText(item.Group, Qt::MatchFixedString);
    GroupCmb->setCurrentIndex(listed >= 0 && !item.Group.isEmpty() ? listed : 0);
    Position->Load();
    m_font = item.Font;
    ColorBtn->SetColor(m_font.Color);
    ((item.Align & TA_RIGHT) ? RightRb : LeftRb)->setChecked(true);
    OpaqueCb->setChecked(item.OpaqueBG);
    BGColor->SetColor(item.Background);
    OutlineCb->setChecked(item.Border);
    DecimalEd->setValue(item.Decimals);
}

// Stops at the first failed check. The name is tested trimmed, just as SaveItem stores it, so a
// name of spaces counts as blank.
bool THistValueFrm::Validate()
{
    if (NameCmb->currentText().trimmed().isEmpty())
        return Refuse(NameCmb, QStringLiteral("The Entity Name can't be blank."));
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    return true;
}

void THistValueFrm::SaveItem()
{
    TldHistText &item = m_item;
    Position->Save();
    item.EntName = NameCmb->currentText().trimmed();
    item.Group = GroupCmb->currentText().trimmed();
    // Exactly one of the two flags is stored; LoadItem looks only at the TA_RIGHT bit.
    item.Align = RightRb->isChecked() ? TA_RIGHT : TA_LEFT;
    item.OpaqueBG = OpaqueCb->isChecked();
    // Stored even with the opaque background off, so the colour is still there when it is switched
    // on again.
    item.Background = BGColor->Color();
    item.Border = OutlineCb->isChecked();
    item.Font = m_font;
    RememberDefaultFont(m_font);
    item.Decimals = DecimalEd->value();
}

// The dialog keeps a reference to the item, which must therefore outlive this call.
bool ShowHistValueFrm(TldHistText &item)
{
    THistValueFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}
