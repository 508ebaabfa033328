/*
 * Asks how a grid page is to be resampled and, after OK, carries it out. ShowResampleDlg builds
 * the dialog, lets Load fill in the proposal and runs it; btnOkClick keeps it open until the input
 * passes the checks. Choice reads the controls afresh each time, for the check as well as for the
 * final resampling. The dialog itself only reads the grid, which must outlive it because it is
 * held by reference.
 */
#include "editor/ui/ResampleDlg.h"

#include "shell/ui/DialogEdits.h"
#include "editor/StringGrid.h"
#include "editor/ui/ColumnToolDlgs.h"
#include "editor/ui/ColumnToolFields.h"
#include "resources/ui/DialogRunner.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TdlgResample::TdlgResample(const TStringGrid &grid, bool isInterval, QWidget *parent)
    : QDialog(parent), m_grid(grid), m_isInterval(isInterval)
{
    setObjectName(QStringLiteral("dlgResample"));
    setWindowTitle(QStringLiteral("Resample Data"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_start = new TFloatEdit(QStringLiteral("edtStart"), 9, this);
    m_interval = new TFloatEdit(QStringLiteral("edtInterval"), 9, this);
    m_decimals = DecimalsSpin(this, QStringLiteral("edtDecimals"));
    form->addRow(QStringLiteral("Start:"), m_start);
    // The grid's depths carry no unit of their own: the interval is in theirs.
    form->addRow(QStringLiteral("Interval (depth units):"), m_interval);
    form->addRow(QStringLiteral("Decimal Places:"), m_decimals);
    layout->addLayout(form);

    QButtonGroup *methods = nullptr;
    // RadioGroup hands the button group back through the methods argument. The buttons are then
    // fetched by id with rmInterpolate and rmClosest, so the captions must stay in the order of
    // those values.
    QGroupBox *method =
        RadioGroup(this, QStringLiteral("rgMethod"), QStringLiteral("Method"),
                   {QStringLiteral("&Interpolation - Weighted Averages"), QStringLiteral("&Closest Point")}, methods,
                   false);
    m_interpolate = qobject_cast<QRadioButton *>(methods->button(rmInterpolate));
    m_interpolate->setObjectName(QStringLiteral("rbInterpolate"));
    m_closest = qobject_cast<QRadioButton *>(methods->button(rmClosest));
    m_closest->setObjectName(QStringLiteral("rbClosest"));
    layout->addWidget(method);

    const TToolButtons buttons = AddToolButtons(*this, *layout, QStringLiteral("data_editor_resample"));
    connect(buttons.Ok, &QPushButton::clicked, this, &TdlgResample::btnOkClick);
}

TdlgResample::~TdlgResample() = default;

void TdlgResample::Load()
{
    // Has to run before the dialog is shown; the constructor leaves the fields without a proposal.
    const TResampleChoice proposed = ResampleDefaults(m_grid);
    m_start->SetValue(proposed.Start);
    m_interval->SetValue(proposed.Interval);
    m_decimals->setValue(proposed.Decimals);
    (proposed.Method == rmClosest ? m_closest : m_interpolate)->setChecked(true);
    // The interval is what a user comes to change: it opens selected, to be typed over.
    m_interval->setFocus();
    m_interval->selectAll();
}

void TdlgResample::btnOkClick()
{
    // The two numbers serve only to test the fields, in order, so a bad start is reported before a
    // bad interval. The values that count come from Choice().
    double start = 0;
    double interval = 0;
    if (!ReadNumberField(*m_start, start) || !ReadNumberField(*m_interval, interval))
        return;
    if (const QString problem = ResampleProblem(m_grid, m_isInterval, Choice()); !problem.isEmpty()) {
        // Whatever the problem, the refusal is tied to the interval field.
        RefuseInput(problem, m_interval);
        return;
    }
    accept();
}

TResampleChoice TdlgResample::Choice() const
{
    TResampleChoice choice;
    choice.Start = m_start->Value();
    choice.Interval = m_interval->Value();
    choice.Decimals = m_decimals->value();
    // Interpolation is the fallback: it is the answer whenever the closest-point button is not
    // checked.
    choice.Method = m_closest->isChecked() ? rmClosest : rmInterpolate;
    return choice;
}

// Cancel returns false with the grid unchanged; after OK the result is that of ResampleData. The
// dialog and the resampling get the same interval test for the kind, so input is checked under the
// rule it is then applied with.
bool ShowResampleDlg(TStringGrid &grid, TQDData kind)
{
    TdlgResample dialog(grid, IntervalDataTypes.Contains(kind), ToolDialogOwner());
    dialog.Load();
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return false;
    return ResampleData(grid, IntervalDataTypes.Contains(kind), dialog.Choice());
}
