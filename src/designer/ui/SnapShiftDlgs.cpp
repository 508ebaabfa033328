/*
 * Builds two small dialogs for distances in the design window. The margin dialog is modal and
 * hands back one number. The shift dialog stays open beside the design window: its Apply and dead
 * space buttons each work out an offset and pass it to Shift, which moves either the selection or
 * a whole section through the controller and then calls OnApplied.
 */
#include "designer/ui/SnapShiftDlgs.h"
#include "shell/ui/DecimalEdit.h"

#include "design/ldBaseObj.h"
#include "designer/ShiftOffsets.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/PathTitle.h"
#include "shell/LengthUnitText.h"
#include "shell/QdDna.h"

#include <QApplication>
#include <algorithm>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both dialogs share the upper limit of 1000. The minimum sets the direction: 0 for a margin,
// -1000 for a shift, which may go either way.
QDoubleSpinBox *DistanceEdit(QWidget *parent, const QString &name, double minimum)
{
    auto *edit = new TDecimalEdit(parent, 3);
    edit->setObjectName(name);
    edit->setRange(minimum, 1000.0);
    edit->setSingleStep(0.1);
    return edit;
}

}  // namespace

// ---------------------------------------------------------------------------

TSnapMarginFrm::TSnapMarginFrm(double margin, const QString &unitLabel, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SnapMarginFrm"));
    setWindowTitle(QStringLiteral("Alignment Snap Margin"));
    SnapMarginEd = DistanceEdit(this, QStringLiteral("SnapMarginEd"), 0.0);
    // The range is already set, so the spin box clamps the given margin: 1200 would show, and be
    // returned on OK, as 1000.
    SnapMarginEd->setValue(margin);
    UnitsLbl = new QLabel(unitLabel, this);
    UnitsLbl->setObjectName(QStringLiteral("UnitsLbl"));

    auto *row = new QHBoxLayout;
    row->addWidget(SnapMarginEd, 1);
    row->addWidget(UnitsLbl);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkBtn = buttons->button(QDialogButtonBox::Ok);
    CancelBtn = buttons->button(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    WidenToTitle(*this);
}

TSnapMarginFrm::~TSnapMarginFrm() = default;

double TSnapMarginFrm::Margin() const
{
    return SnapMarginEd->value();
}

// Runs modally and returns the margin passed in when the user cancels, so the caller can store the
// result without asking how the dialog ended.
double ShowSnapMarginFrm(double margin, const QString &unitLabel)
{
    TSnapMarginFrm dialog(margin, unitLabel, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted ? dialog.Margin() : margin;
}

// ---------------------------------------------------------------------------

TShiftDesignFrm::TShiftDesignFrm(TLocId section, bool selected, TldController &controller, QWidget *designWindow)
    : QDialog(designWindow, Qt::Tool), cntr(controller), pane(section), Selected(selected)
{
    setObjectName(QStringLiteral("ShiftDesignFrm"));
    setWindowTitle(QStringLiteral("Shift"));
    // The dialog deletes itself when closed, so it must be created with new, and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *horzRow = new QFormLayout;
    HorzEd = DistanceEdit(this, QStringLiteral("HorzEd"), -1000.0);
    horzRow->addRow(QStringLiteral("Shift Horizontally:"), HorzEd);

    // The vertical distance and the dead space button share one panel, so a single setVisible
    // hides both.
    VertPnl = new QWidget(this);
    VertPnl->setObjectName(QStringLiteral("VertPnl"));
    auto *vertLayout = new QVBoxLayout(VertPnl);
    vertLayout->setContentsMargins(0, 0, 0, 0);
    auto *vertRow = new QFormLayout;
    VertEd = DistanceEdit(VertPnl, QStringLiteral("VertEd"), -1000.0);
    vertRow->addRow(QStringLiteral("Shift Vertically:"), VertEd);
    vertLayout->addLayout(vertRow);
    DeadSpaceBtn = new QPushButton(QStringLiteral("Eliminate Dead Space at Top"), VertPnl);
    DeadSpaceBtn->setObjectName(QStringLiteral("DeadSpaceBtn"));
    vertLayout->addWidget(DeadSpaceBtn);
    // The body's items are columns that only move sideways.
    VertPnl->setVisible(section != liBody);
    // The distances are in the unit the design window measures in.
    for (QDoubleSpinBox *edit : {HorzEd, VertEd})
        edit->setSuffix(QLatin1Char(' ') + LengthUnitText(DNA().Inches));

    ApplyBtn = new QPushButton(QStringLiteral("&Apply"), this);
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    // Enter in the dialog applies the shift and leaves the dialog open for another.
    ApplyBtn->setDefault(true);
    CloseBtn = new QPushButton(QStringLiteral("&Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ApplyBtn);
    buttons->addWidget(CloseBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(horzRow);
    layout->addWidget(VertPnl);
    layout->addLayout(buttons);
    // The dialog ends at its buttons, so it shrinks when the vertical part is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ApplyBtn, &QPushButton::clicked, this, &TShiftDesignFrm::ApplyBtnClick);
    connect(DeadSpaceBtn, &QPushButton::clicked, this, &TShiftDesignFrm::DeadSpaceBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TShiftDesignFrm::CloseBtnClick);
}

TShiftDesignFrm::~TShiftDesignFrm() = default;

// Common end of both buttons. A zero offset, an empty selection or a section without items returns
// early, so OnApplied runs only after the controller has been told to shift something.
void TShiftDesignFrm::Shift(TPoint offset)
{
    if (offset == TPoint{0, 0})
        return;
    if (Selected) {
        if (!cntr.Selected || cntr.Selected->Count() == 0)
            return;
        cntr.ShiftSelected(offset);
    } else {
        if (!cntr.OList)
            return;
        // The list holds items of other sections too, so it is searched for at least one whose
        // LocID is this pane.
        const bool any = std::any_of(cntr.OList->begin(), cntr.OList->end(),
                                     [this](const TldBase *item) { return item->LocID == pane; });
        if (!any)
            return;
        cntr.ShiftAllInPanel(offset, pane);
    }
    if (OnApplied)
        OnApplied();
}

void TShiftDesignFrm::ApplyBtnClick()
{
    // isHidden reports only the panel's own hidden state, whereas isVisible would also depend on
    // the dialog being shown. For the body it makes this flag false, so the vertical field is
    // marked as not in use.
    Shift(
        ShiftOffset(HorzEd->value(), VertEd->value(), !VertPnl->isHidden(), DNA().Inches, ScreenMetrics::screenPpi()));
}

void TShiftDesignFrm::DeadSpaceBtnClick()
{
    // The offset comes from the section's minimum Y coordinate instead of the typed distances. It
    // still passes through Shift, so the choice between selection and whole section holds here as
    // well.
    Shift(DeadSpaceOffset(cntr.MinimumHeaderFooterYCoord(pane), ScreenMetrics::screenPpi()));
}

void TShiftDesignFrm::CloseBtnClick()
{
    close();
}

TShiftDesignFrm *ShowShiftDesignFrm(TLocId section, bool selected, TldController &controller, QWidget *designWindow,
                                    std::function<void()> onApplied)
{
    auto *dialog = new TShiftDesignFrm(section, selected, controller, designWindow);
    // The callback is set before the dialog is shown, so it is in place for the first click.
    dialog->OnApplied = std::move(onApplied);
    // show does not wait: the caller gets the pointer back while the dialog is open. The design
    // window is its parent and deletes it if it is still open when that window is destroyed.
    dialog->show();
    return dialog;
}
