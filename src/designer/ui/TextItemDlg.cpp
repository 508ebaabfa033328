/*
 * Builds and serves the controls that dialogs for a placed text have in common: anchor, font,
 * angle, alignment and background. They stand on one widget, m_shared, which a derived dialog
 * places below its own text controls. LoadShared copies the item into the controls and SaveShared
 * copies them back. In between, the font lives in the working copy m_font, so the item keeps its
 * old font until the save. The two alignments are button numbers on screen and one flag value in
 * the item, and the static functions convert between them.
 */
#include "designer/ui/TextItemDlg.h"

#include "shell/ui/DialogEdits.h"
#include "design/ldHeaderTextObjs.h"
#include "designer/ui/DialogControls.h"
#include "resources/ui/HXColorButton.h"

#include <QButtonGroup>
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

TTextItemDlg::TTextItemDlg(TldStaticText &item, const QString &caption, const QString &helpTopic,
                           const QString &fontButton, const QString &colorButton, int maxAngle)
    : TPropertyDialog(item, caption, helpTopic)
{
    m_shared = new QWidget(this);
    auto *grid = new QGridLayout(m_shared);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *position = new QGroupBox(LengthCaption(item, QStringLiteral("&Position")), m_shared);
    position->setObjectName(QStringLiteral("PositionGb"));
    auto *positionForm = new QFormLayout(position);
    XEd = MakeNumberEdit(position, QStringLiteral("XEd"), 4, 0.0, 1000.0);
    YEd = MakeNumberEdit(position, QStringLiteral("YEd"), 4, 0.0, 1000.0);
    XEd->setSingleStep(0.1);
    YEd->setSingleStep(0.1);
    positionForm->addRow(QStringLiteral("X"), XEd);
    positionForm->addRow(QStringLiteral("Y"), YEd);
    grid->addWidget(position, 0, 0);

    auto *looks = new QGroupBox(QStringLiteral("Font and Angle"), m_shared);
    auto *looksForm = new QFormLayout(looks);
    FontBtn = new QPushButton(QStringLiteral("&Font"), looks);
    FontBtn->setObjectName(fontButton);
    FontColorBtn = MakeColorButton(looks, colorButton);
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(FontBtn);
    fontRow->addWidget(FontColorBtn);
    fontRow->addStretch(1);
    looksForm->addRow(fontRow);
    AngleIe = new QSpinBox(looks);
    AngleIe->setObjectName(QStringLiteral("AngleIe"));
    // The range is symmetric, so a maxAngle of 90 lets the user enter -90 to 90.
    AngleIe->setRange(-maxAngle, maxAngle);
    AngleIe->setSingleStep(15);
    looksForm->addRow(QStringLiteral("Angle"), AngleIe);
    grid->addWidget(looks, 0, 1);

    HorzGRb = RadioGroup(m_shared, QStringLiteral("HorzGRb"), QStringLiteral("Horizontal Alignment"),
                         {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}, m_horz);
    VertGRb = RadioGroup(m_shared, QStringLiteral("VertGRb"), QStringLiteral("Vertical Alignment"),
                         {QStringLiteral("Top"), QStringLiteral("Bottom")}, m_vert);
    grid->addWidget(HorzGRb, 1, 0);
    grid->addWidget(VertGRb, 1, 1);

    auto *background = new QGroupBox(QStringLiteral("Background"), m_shared);
    background->setObjectName(QStringLiteral("BackgroundGb"));
    auto *backgroundRow = new QHBoxLayout(background);
    TransparentRb = new QRadioButton(QStringLiteral("Transparent"), background);
    TransparentRb->setObjectName(QStringLiteral("TransparentRb"));
    OpaqueRb = new QRadioButton(QStringLiteral("Opaque"), background);
    OpaqueRb->setObjectName(QStringLiteral("OpaqueRb"));
    FillColorBtn = MakeColorButton(background, QStringLiteral("FillColorBtn"));
    backgroundRow->addWidget(TransparentRb);
    backgroundRow->addWidget(OpaqueRb);
    backgroundRow->addWidget(FillColorBtn);
    backgroundRow->addStretch(1);
    grid->addWidget(background, 2, 0, 1, 2);

    connect(FontBtn, &QPushButton::clicked, this, &TTextItemDlg::ChooseFont);
    // The colour is copied to the working font as soon as the button changes, so WorkingFont shows
    // the new colour before anything is saved.
    connect(FontColorBtn, &ThxColorButton::OnChange, this, [this] { m_font.Color = FontColorBtn->Color(); });
}

TldStaticText &TTextItemDlg::Text()
{
    // The cast holds because the constructor accepts nothing but a TldStaticText as the item.
    return static_cast<TldStaticText &>(Item());
}

int TTextItemDlg::HorzIndex() const
{
    // A button group answers -1 when no button is checked; that becomes 0, which is Left.
    return std::max(0, m_horz->checkedId());
}

void TTextItemDlg::SetHorzIndex(int index)
{
    // An index without a button leaves the present choice as it is.
    if (QAbstractButton *button = m_horz->button(index))
        button->setChecked(true);
}

int TTextItemDlg::VertIndex() const
{
    // As for the horizontal group, -1 for no checked button becomes 0, which is Top.
    return std::max(0, m_vert->checkedId());
}

void TTextItemDlg::SetVertIndex(int index)
{
    if (QAbstractButton *button = m_vert->button(index))
        button->setChecked(true);
}

int TTextItemDlg::AlignFlags(int horz, int vert)
{
    // Right with Bottom gives 2 + 8 = 10, and the two functions below take 10 apart again into 2
    // and 1. Left with Top is 0.
    return horz + (vert == 1 ? 8 : 0);
}

int TTextItemDlg::HorzIndexOf(int flags)
{
    // Right wins over centred when a stored value holds both.
    if (flags & 2)
        return 2;
    return (flags & 1) ? 1 : 0;
}

int TTextItemDlg::VertIndexOf(int flags)
{
    return (flags & 8) ? 1 : 0;
}

void TTextItemDlg::ChooseFont()
{
    // The button's colour goes into the font first, so the font dialog opens with the colour that
    // is on display.
    m_font.Color = FontColorBtn->Color();
    if (PickFont(m_font, this))
        FontColorBtn->SetColor(m_font.Color);
    FontColorBtn->SetColor(m_font.Color);
}

void TTextItemDlg::LoadShared()
{
    TldStaticText &item = Text();
    XEd->setValue(UnitsToReal(item, item.Location.Left));
    YEd->setValue(UnitsToReal(item, item.Location.Top));
    AngleIe->setValue(item.Angle);
    // One of these two calls passes true, and checking that button clears the other, since radio
    // buttons under one parent exclude each other.
    OpaqueRb->setChecked(item.FillBG);
    TransparentRb->setChecked(!item.FillBG);
    FillColorBtn->SetColor(item.Background);
    SetHorzIndex(HorzIndexOf(item.TextAlign));
    SetVertIndex(VertIndexOf(item.TextAlign));
    // The font is copied, not referred to: ChooseFont changes the copy, and closing the dialog
    // without a save leaves the item's font alone.
    m_font = item.Font;
    FontColorBtn->SetColor(m_font.Color);
}

void TTextItemDlg::SaveShared()
{
    TldStaticText &item = Text();
    item.Angle = AngleIe->value();
    item.FillBG = OpaqueRb->isChecked();
    item.Background = FillColorBtn->Color();
    m_font.Color = FontColorBtn->Color();
    item.Font = m_font;
    item.TextAlign = AlignFlags(HorzIndex(), VertIndex());
    // The anchor is kept in design units as typed: a round trip through
    // screen pixels would move a text that was not moved.
    item.Location = TRect{RealToUnits(item, XEd->value()), RealToUnits(item, YEd->value()),
                          RealToUnits(item, XEd->value()), RealToUnits(item, YEd->value())};
    // The bounds are updated last, when font, angle, alignment and anchor already hold their new
    // values. The anchor itself is a point, with left equal to right and top equal to bottom, so
    // it gives the text no size.
    item.UpdateBounds();
    RememberDefaultFont(m_font);
}
