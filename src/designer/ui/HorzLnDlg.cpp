/*
 * Edits a column of horizontal lines: its name, left and right edges, pen and depth interval. The
 * interval edit follows the automatic check box, both when the user toggles it and when an item is
 * loaded. Validate demands an interval only in automatic mode, while SaveItem stores it in either
 * mode.
 */
#include "designer/ui/HorzLnDlg.h"

#include "design/ldBodyLines.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/LineSampleButton.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

THorzLnDlg::THorzLnDlg(TldHorzLine &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Horizontal Body Line"), QStringLiteral("log_designer_body_horizontal_line"),
                      parent),
      LD(item)
{
    setObjectName(QStringLiteral("HorzLnDlg"));
    auto *grid = new QGridLayout;
    auto *name = new QGroupBox(QStringLiteral("&Name"), this);
    auto *nameBox = new QVBoxLayout(name);
    NameEd = new QLineEdit(name);
    NameEd->setObjectName(QStringLiteral("NameEd"));
    // The limit also applies to setText, so a longer stored name is loaded cut to its first 60
    // characters.
    NameEd->setMaxLength(60);
    nameBox->addWidget(NameEd);
    grid->addWidget(name, 0, 0);
    Position = new TPositionEdits(item, TPositionEdits::LeftRight, this);
    grid->addWidget(Position, 1, 0);
    LineBtn = new TLineSampleButton(true, this);
    grid->addWidget(LineBtn, 0, 1);
    auto *interval = new QWidget(this);
    auto *intervalBox = new QVBoxLayout(interval);
    intervalBox->setContentsMargins(0, 0, 0, 0);
    AutoIntervalCb = new QCheckBox(QStringLiteral("&Automatic intervals."), interval);
    AutoIntervalCb->setObjectName(QStringLiteral("AutoIntervalCb"));
    // A negative interval cannot be typed.
    IntervalEd = MakeNumberEdit(interval, QStringLiteral("IntervalEd"), 2, 0.0, 1.0e9);
    intervalBox->addWidget(AutoIntervalCb);
    intervalBox->addWidget(IntervalEd);
    intervalBox->addStretch(1);
    grid->addWidget(interval, 1, 1);
    Body()->addLayout(grid);
    Body()->addStretch(1);

    connect(AutoIntervalCb, &QCheckBox::toggled, IntervalEd, &QWidget::setEnabled);
    LoadItem();
}

void THorzLnDlg::LoadItem()
{
    NameEd->setText(LD.EntName);
    Position->Load();
    AutoIntervalCb->setChecked(LD.AutoInterval);
    // The edit's range starts at 0, so a stored -5 would be clamped to 0 if set directly; fabs
    // shows it as 5 instead.
    IntervalEd->setValue(std::fabs(LD.Interval));
    // The toggled connection is not enough here. The box starts unchecked, so loading an item with
    // automatic intervals off emits no signal and the edit would stay enabled.
    IntervalEd->setEnabled(LD.AutoInterval);
    LineBtn->LoadPen(LD.ldPen);
}

bool THorzLnDlg::Validate()
{
    // With automatic intervals off the edit is disabled, so a 0 in it is let through; refusing it
    // would point the user at a control they cannot change.
    if (AutoIntervalCb->isChecked() && IntervalEd->value() == 0)
        return Refuse(IntervalEd, QStringLiteral("The interval must be greater than 0."));
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    return true;
}

void THorzLnDlg::SaveItem()
{
    Position->Save();
    // Strips surrounding spaces. Validate does not look at the name, so one made only of spaces is
    // stored as empty.
    LD.EntName = NameEd->text().trimmed();
    LD.AutoInterval = AutoIntervalCb->isChecked();
    // Stored even when automatic intervals are off, so the value is there again if they are
    // switched on later.
    LD.Interval = std::fabs(IntervalEd->value());
    LineBtn->SavePen(LD.ldPen);
}

bool ShowHorzLnDlg(TldHorzLine &item)
{
    THorzLnDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
