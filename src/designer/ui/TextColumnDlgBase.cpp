/*
 * Builds the controls that text column dialogs share and carries their values between the item and
 * the controls. The constructor lays out name, group, edges, frame and font, and leaves an options
 * box that a derived dialog fills through OptionsLayout. A derived dialog calls LoadCommon when it
 * loads, ValidateCommon before it accepts and SaveCommon when it saves. Border and font travel as
 * parameters, because the item is known here only as a TldBase.
 */
#include "designer/ui/TextColumnDlgBase.h"

#include "design/ldBaseObj.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FontColorRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TTextColumnDlgBase::TTextColumnDlgBase(TldBase &item, const QString &caption, const QString &helpTopic,
                                       const QString &nameBoxName, QWidget *parent)
    : TPropertyDialog(item, caption, helpTopic, parent)
{
    auto *names = new QFormLayout;
    NameBox = MakeNameCombo(this, nameBoxName);
    names->addRow(QStringLiteral("Name"), NameBox);
    GroupCmb = MakeNameCombo(this, QStringLiteral("GroupCmb"));
    names->addRow(QStringLiteral("Group"), GroupCmb);
    Body()->addLayout(names);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    Position = new TPositionEdits(item, TPositionEdits::LeftRight, this);
    left->addWidget(Position);
    FrameCb = new QCheckBox(QStringLiteral("F&rame Column"), this);
    FrameCb->setObjectName(QStringLiteral("FrameCb"));
    left->addWidget(FrameCb);
    FontRow = new TFontColorRow(QStringLiteral("Button1"), this);
    left->addWidget(FontRow);
    left->addStretch(1);
    columns->addLayout(left);

    Options = new QGroupBox(QStringLiteral("&Options"), this);
    Options->setObjectName(QStringLiteral("OptionsGb"));
    // The parent argument installs the layout on Options, which then owns it; OptionsLayout casts
    // it back, so it has to stay a QVBoxLayout.
    new QVBoxLayout(Options);
    columns->addWidget(Options, 1);
    Body()->addLayout(columns);
}

QVBoxLayout *TTextColumnDlgBase::OptionsLayout() const
{
    return static_cast<QVBoxLayout *>(Options->layout());
}

void TTextColumnDlgBase::LoadCommon(TQDData groupKind, bool border, const TFont &font)
{
    const TldBase &item = Item();
    Position->Load();
    NameBox->setCurrentText(item.EntName);
    LoadGroupCombo(*GroupCmb, item, groupKind, item.Group);
    FrameCb->setChecked(border);
    FontRow->SetFont(font);
}

bool TTextColumnDlgBase::ValidateCommon(const QString &blankNameMessage)
{
    // A name of blanks is stored trimmed, empty: it would name no table.
    if (NameBox->currentText().trimmed().isEmpty())
        return Refuse(NameBox, blankNameMessage);
    // The edges are looked at only after the name has passed, so a dialog with both wrong reports
    // the name first.
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    return true;
}

void TTextColumnDlgBase::SaveCommon(bool &border, TFont &font)
{
    TldBase &item = Item();
    Position->Save();
    // Trimmed in the same way as in ValidateCommon, so the name stored is the one that was
    // checked.
    item.EntName = NameBox->currentText().trimmed();
    item.Group = GroupCmb->currentText().trimmed();
    border = FrameCb->isChecked();
    font = FontRow->Font();
}
