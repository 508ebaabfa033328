/*
 * Edits a vertical body line: its x position, its pen and whether it ignores the margins. LoadItem
 * turns stored units into the displayed unit, and SaveItem turns them back.
 */
#include "designer/ui/LogLineDlg.h"

#include "design/ldBodyLines.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/LineSampleButton.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TLogLineDlg::TLogLineDlg(TldVertLine &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Log Body Line Setup"), QStringLiteral("log_designer_body_vertical_line"),
                      parent),
      LD(item)
{
    setObjectName(QStringLiteral("LogLineDlg"));
    auto *row = new QHBoxLayout;
    auto *position = new QGroupBox(LengthCaption(item, QStringLiteral("&Position")), this);
    auto *form = new QFormLayout(position);
    // A body item may stand at most one and a half page widths to the right.
    const double limit = item.Controller ? item.Controller->RightGutter() * 1.5 : 1000.0;
    XEd = MakeNumberEdit(position, QStringLiteral("XEd"), 3, 0.0, limit);
    XEd->setSingleStep(0.1);
    form->addRow(QStringLiteral("X"), XEd);
    row->addWidget(position);
    // False leaves out the wavy-line box, so SavePen does not touch the wave the pen already has.
    LineBtn = new TLineSampleButton(false, this);
    row->addWidget(LineBtn, 1);
    Body()->addLayout(row);
    IgnoreHMrgnCb = new QCheckBox(QStringLiteral("&Extend line to Header/Footer"), this);
    IgnoreHMrgnCb->setObjectName(QStringLiteral("IgnoreHMrgnCb"));
    Body()->addWidget(IgnoreHMrgnCb);
    Body()->addStretch(1);
    // Loading needs the edit's range set first, as a value beyond the limit would be cut to it.
    LoadItem();
}

void TLogLineDlg::LoadItem()
{
    XEd->setValue(UnitsToReal(LD, LD.Location.Left));
    LineBtn->LoadPen(LD.ldPen);
    IgnoreHMrgnCb->setChecked(LD.IgnoreMargins);
}

void TLogLineDlg::SaveItem()
{
    LineBtn->SavePen(LD.ldPen);
    LD.IgnoreMargins = IgnoreHMrgnCb->isChecked();
    LD.Location.Left = RealToUnits(LD, XEd->value());
    // Both sides get the same x, which keeps the line vertical: an x stored as 2500 gives Left
    // 2500 and Right 2500.
    LD.Location.Right = LD.Location.Left;
}

bool ShowLogLineDlg(TldVertLine &item)
{
    TLogLineDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
