/*
 * Adds the sample frame, automatic offset, alignments and margin to the shared text column dialog.
 * The base class supplies the name box, the options area and the common settings, and LoadItem,
 * Validate and SaveItem each call its matching helper: LoadCommon, ValidateCommon or SaveCommon.
 * The alignment groups hand their values to the item as button ids from 0 to 2.
 */
#include "designer/ui/IntTextFrm.h"

#include "shell/ui/DialogEdits.h"
#include "design/ldBodyText.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/LengthEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TIntTextFrm::TIntTextFrm(TldIntervalText &item, QWidget *parent)
    : TTextColumnDlgBase(item, QStringLiteral("Interval Text Options"),
                         QStringLiteral("log_designer_body_interval_text"), QStringLiteral("NameCmb"), parent)
{
    setObjectName(QStringLiteral("IntTextFrm"));
    FrameSampleCb = new QCheckBox(QStringLiteral("Frame &Sample"), Options);
    FrameSampleCb->setObjectName(QStringLiteral("FrameSampleCb"));
    OptionsLayout()->addWidget(FrameSampleCb);
    AutoOffsetCb = new QCheckBox(QStringLiteral("Offset Automatically"), Options);
    AutoOffsetCb->setObjectName(QStringLiteral("AutoOffsetCb"));
    OptionsLayout()->addWidget(AutoOffsetCb);
    auto *groups = new QHBoxLayout;
    // The order of the captions matters, because a button's id is the alignment value stored in
    // the item. Reordering or inserting one would change the meaning of designs already saved.
    VertGrp = RadioGroup(Options, QStringLiteral("VertGrp"), QStringLiteral("&Vertical Alignment"),
                         {QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")}, m_vert, false);
    HorzGrp = RadioGroup(Options, QStringLiteral("HorzGrp"), QStringLiteral("&Horizontal Alignment"),
                         {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}, m_horz, false);
    groups->addWidget(VertGrp);
    groups->addWidget(HorzGrp);
    OptionsLayout()->addLayout(groups);
    auto *form = new QFormLayout;
    MarginEd = new TLengthEdit(Options, QStringLiteral("MarginEd"), UnitsToReal(item, 1000));
    form->addRow(LengthCaption(item, QStringLiteral("Margin")), MarginEd);
    OptionsLayout()->addLayout(form);
    OptionsLayout()->addStretch(1);
    // Comes after all controls and both button groups exist, since loading writes to each of them.
    LoadItem();
}

// The cast holds because the constructor accepts nothing but a TldIntervalText and passes that
// same item to the base.
TldIntervalText &TIntTextFrm::Column()
{
    return static_cast<TldIntervalText &>(Item());
}

// QButtonGroup gives null for an id it does not have, and the cast passes that on, so callers must
// keep the index within 0 to 2 or check the result.
QRadioButton *TIntTextFrm::VertButton(int index) const
{
    return static_cast<QRadioButton *>(m_vert->button(index));
}

QRadioButton *TIntTextFrm::HorzButton(int index) const
{
    return static_cast<QRadioButton *>(m_horz->button(index));
}

void TIntTextFrm::LoadItem()
{
    TldIntervalText &item = Column();
    LoadNameCombo(*NameBox, item, TDesignTypes{ldHistogram, ldHistValues, ldIntervalText}, item.EntName);
    LoadCommon(qdIntervalText, item.Border, item.Font);
    FrameSampleCb->setChecked(item.SampleBox);
    AutoOffsetCb->setChecked(item.AutoOffset);
    // A stored value above 2 has no button, so it falls back to 1, the centre. A VAlign of 7, for
    // instance, checks Center, and saving then writes 1. Without the fallback setChecked would be
    // called on a null pointer. The horizontal group works the same way.
    VertButton(item.VAlign <= 2 ? item.VAlign : 1)->setChecked(true);
    HorzButton(item.HAlign <= 2 ? item.HAlign : 1)->setChecked(true);
    MarginEd->SetStored(item.Margin);
}

bool TIntTextFrm::Validate()
{
    return ValidateCommon(QStringLiteral("The Entity Name can't be blank."));
}

void TIntTextFrm::SaveItem()
{
    TldIntervalText &item = Column();
    SaveCommon(item.Border, item.Font);
    item.SampleBox = FrameSampleCb->isChecked();
    item.AutoOffset = AutoOffsetCb->isChecked();
    // checkedId returns -1 when no button is checked, which would be stored as 255. LoadItem
    // prevents that by checking one button in each group.
    item.VAlign = uint8_t(m_vert->checkedId());
    item.HAlign = uint8_t(m_horz->checkedId());
    // Stored is the counterpart of SetStored in LoadItem, so the margin needs no unit conversion
    // here.
    item.Margin = MarginEd->Stored();
}

bool ShowIntTextFrm(TldIntervalText &item)
{
    TIntTextFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}
