/*
 * Runs the column tools of a grid: arithmetic, depth filling, filtering and smoothing, each with
 * its own dialog. A Show function builds the dialog, loads it, runs it and reads the choices back
 * once it is accepted; a cancelled dialog leaves the grid as it was. The dialogs only collect and
 * check input, and the work on cells is handed to functions such as ColumnMath and FilterColumn.
 * Column math and the filter also keep their last choices in the shared DNA settings, which fill
 * the dialog next time.
 */
#include "editor/ui/ColumnToolDlgs.h"

#include "shell/ui/DialogEdits.h"
#include "editor/StringGrid.h"
#include "editor/ui/ColumnToolFields.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "resources/ui/DialogRunner.h"
#include "shell/QdDna.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <exception>

namespace {

// One operator: its list item and the question that confirms it. `operandFirst`
// puts the operand before the first column in the question ("Add 2 to ...").
struct TOperator {
    const char *item;
    // Has three places, filled by Question. Those for the first and result columns carry their
    // quotes here; the operand's place has none, because a constant is shown bare and Question
    // quotes a column name itself.
    const char *question;
    bool operandFirst;
};

// The position in this table is also the combo box index, the value Choice casts to TMathOp and
// the OperatorIndex kept in the settings. Reordering the entries without the enum would run a
// different operation from the one shown, and would change the meaning of a stored index.
constexpr std::array<TOperator, 4> Operators = {{
    {"+", "Add %s to the column '%s' and place the result in column '%s'?", true},
    {"-", "Subtract %s from the column '%s' and place the result in column '%s'?", true},
    {"*", "Multiply the column '%s' by %s and place the result in column '%s'?", false},
    {"/", "Divide the column '%s' by %s and place the result in column '%s'?", false},
}};

QFormLayout *NewForm(QVBoxLayout &layout)
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout.addLayout(form);
    return form;
}

void ShowToolError(const QString &text)
{
    uiServices().message(MessageKind::Error, QString(), text, DialogButton::OK);
}

}  // namespace

// ===========================================================================
// Column math
// ===========================================================================
TdlgColMath::TdlgColMath(bool useConstant, QWidget *parent) : QDialog(parent), m_useConstant(useConstant)
{
    setObjectName(QStringLiteral("dlgColMath"));
    setWindowTitle(QStringLiteral("Column Math"));
    auto *layout = new QVBoxLayout(this);
    QFormLayout *form = NewForm(*layout);

    m_op = new QComboBox(this);
    m_op->setObjectName(QStringLiteral("cmbOp"));
    for (const TOperator &op : Operators)
        m_op->addItem(QString::fromLatin1(op.item));
    // Both operand fields are made in either mode, so that Load and Choice can use them without
    // testing for null. The one not needed is hidden below: as a child of the dialog outside the
    // form, it would otherwise appear on top of the other fields.
    m_constant = new TFloatEdit(QStringLiteral("edtConstant"), 9, this);
    m_decimals = DecimalsSpin(this, QStringLiteral("edtDecimals"));
    m_col1 = ColumnCombo(this, QStringLiteral("cmbCol1"));
    m_col2 = ColumnCombo(this, QStringLiteral("cmbCol2"));
    m_colOut = ColumnCombo(this, QStringLiteral("cmbColOut"));

    form->addRow(QStringLiteral("First Column:"), m_col1);
    form->addRow(QStringLiteral("Operator:"), m_op);
    if (useConstant) {
        form->addRow(QStringLiteral("Constant:"), m_constant);
        m_col2->hide();
    } else {
        form->addRow(QStringLiteral("Second Column:"), m_col2);
        m_constant->hide();
    }
    form->addRow(QStringLiteral("Result Column:"), m_colOut);
    form->addRow(QStringLiteral("Decimals"), m_decimals);
    const TToolButtons buttons = AddToolButtons(*this, *layout);
    connect(buttons.Ok, &QPushButton::clicked, this, &TdlgColMath::btnOkClick);
}

TdlgColMath::~TdlgColMath() = default;

// Must run before the dialog is shown, since the constructor leaves the column lists empty. The
// first and result columns both start at the grid's current column, so accepting the defaults
// writes the result over the input.
void TdlgColMath::Load(const TStringGrid &grid)
{
    const int current = grid.Col();
    ListColumns(*m_col1, grid, current);
    // No column to the right of the last one: the user must choose.
    ListColumns(*m_col2, grid, current + 1 < grid.ColCount() ? current + 1 : -1);
    ListColumns(*m_colOut, grid, current);

    const TDNA &dna = DNA();
    // A stored index outside the table is brought to its nearest end: 7 becomes 3 (divide) and -2
    // becomes 0 (add).
    m_op->setCurrentIndex(qBound(0, dna.OperatorIndex, int(Operators.size()) - 1));
    m_decimals->setValue(dna.MathDecimals);
    m_constant->SetValue(dna.Constant);
}

// Builds the confirmation from the current fields. Adding the constant 2 to column A with the
// result in B gives "Add 2 to the column 'A' and place the result in column 'B'?"; with column C
// as the operand, "2" becomes "column 'C'".
QString TdlgColMath::Question() const
{
    const TOperator &op = Operators[size_t(qMax(0, m_op->currentIndex()))];
    const QString operand =
        m_useConstant ? m_constant->text() : QStringLiteral("column '") + m_col2->currentText() + u'\'';
    const QString first = m_col1->currentText();
    const QString result = m_colOut->currentText();
    // The texts for add and subtract name the operand first, those for multiply and divide the
    // column first. The arguments must follow, or the question would describe the reverse
    // calculation.
    if (op.operandFirst)
        return Format(QString::fromLatin1(op.question), {operand, first, result});
    return Format(QString::fromLatin1(op.question), {first, operand, result});
}

void TdlgColMath::btnOkClick()
{
    // Serves only to test the field; Choice reads the value from the edit again after acceptance.
    double constant = 0;
    if (m_useConstant && !ReadNumberField(*m_constant, constant))
        return;
    if (!m_useConstant && m_col2->currentIndex() < 0) {
        RefuseInput(QStringLiteral("Please select the second column."), m_col2);
        return;
    }
    // Asked last, when the input has passed the checks above. Cancel returns to the open dialog
    // with its entries kept.
    if (uiServices().message(MessageKind::Warning, QString(), Question(), DialogButton::OK | DialogButton::Cancel) ==
        mrOk)
        accept();
}

TColumnMath TdlgColMath::Choice() const
{
    TColumnMath math;
    math.Col1 = m_col1->currentIndex();
    math.Op = TMathOp(qMax(0, m_op->currentIndex()));
    // With a constant there is no second column, and -1 says so, whatever the hidden list has
    // selected.
    math.Col2 = m_useConstant ? -1 : m_col2->currentIndex();
    math.Constant = m_constant->Value();
    math.ColOut = m_colOut->currentIndex();
    math.Decimals = m_decimals->value();
    return math;
}

// Returns what ColumnMath reports, so false can mean a cancelled dialog as well as an accepted one
// that changed nothing.
bool ShowColMathDlg(TStringGrid &grid, bool useConstant)
{
    TdlgColMath dialog(useConstant, ToolDialogOwner());
    dialog.Load(grid);
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return false;
    const TColumnMath math = dialog.Choice();
    DNA().OperatorIndex = int(math.Op);
    DNA().MathDecimals = math.Decimals;
    const bool changed = ColumnMath(grid, math);
    // In two-column mode the constant field was hidden and not checked, so its value is not
    // written to the settings.
    if (useConstant)
        DNA().Constant = math.Constant;
    return changed;
}

// ===========================================================================
// Filling the depth column(s)
// ===========================================================================
TdlgFillDepth::TdlgFillDepth(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFillDepth"));
    setWindowTitle(QStringLiteral("Fill The Depth Column(s)"));
    auto *layout = new QVBoxLayout(this);
    QFormLayout *form = NewForm(*layout);
    m_start = new TFloatEdit(QStringLiteral("edtStart"), 9, this);
    m_end = new TFloatEdit(QStringLiteral("edtEnd"), 9, this);
    m_interval = new TFloatEdit(QStringLiteral("edtInterval"), 9, this);
    m_decimals = DecimalsSpin(this, QStringLiteral("edtDecimal"));
    form->addRow(QStringLiteral("Starting Value"), m_start);
    form->addRow(QStringLiteral("Ending Value"), m_end);
    // The grid's depths carry no unit of their own: the interval is in theirs.
    form->addRow(QStringLiteral("Interval (depth units)"), m_interval);
    form->addRow(QStringLiteral("Decimals"), m_decimals);
    const TToolButtons buttons = AddToolButtons(*this, *layout);
    connect(buttons.Ok, &QPushButton::clicked, this, &TdlgFillDepth::btnOkClick);
}

TdlgFillDepth::~TdlgFillDepth() = default;

void TdlgFillDepth::Load(const TDepthFill &fill, const QString &columnName)
{
    // Replaces the general title from the constructor: the name "Depth" gives "Fill Depth Column".
    setWindowTitle(QStringLiteral("Fill ") + columnName + QStringLiteral(" Column"));
    m_helpContext = SameText(columnName, QStringLiteral("Depth")) ? 112 : 113;
    m_start->SetValue(fill.Start);
    m_end->SetValue(fill.End);
    m_interval->SetValue(fill.Interval);
    m_decimals->setValue(fill.Decimals);
}

void TdlgFillDepth::btnOkClick()
{
    double start = 0;
    double end = 0;
    double interval = 0;
    // Stops at the first field that can't be read, so the later ones are not looked at until it is
    // put right. The dialog stays open.
    if (!ReadNumberField(*m_start, start) || !ReadNumberField(*m_end, end) || !ReadNumberField(*m_interval, interval))
        return;
    // Comes before the interval check, so IntervalProblem is not handed a span of zero.
    if (start == end) {
        RefuseInput(QStringLiteral("The starting and ending values can't be equal."), m_start);
        return;
    }
    // The span keeps its sign: from 100 to 50 it is -50. An empty answer means the interval is
    // acceptable.
    if (const QString problem = IntervalProblem(end - start, interval); !problem.isEmpty()) {
        RefuseInput(problem, m_interval);
        return;
    }
    accept();
}

TDepthFill TdlgFillDepth::Fill() const
{
    // The interval is handed on without its sign, so an accepted -0.5 becomes 0.5; the direction
    // of the fill can be told only from the start and end.
    return {m_start->Value(), m_end->Value(), qAbs(m_interval->Value()), m_decimals->value()};
}

// Start and End are read and written, while Interval and Decimals are only written: the dialog
// opens with 5 and 0 whatever the caller holds in them. On cancel or an exception all four keep
// their values, because they are assigned only after acceptance.
bool ShowFillDepthDlg(double &Start, double &End, double &Interval, int &Decimals, const QString &columnName)
{
    try {
        TdlgFillDepth dialog(ToolDialogOwner());
        dialog.Load({Start, End, 5, 0}, columnName);
        if (RunPickerDialog(dialog) != QDialog::Accepted)
            return false;
        const TDepthFill fill = dialog.Fill();
        Start = fill.Start;
        End = fill.End;
        Interval = fill.Interval;
        Decimals = fill.Decimals;
        return true;
    } catch (const std::exception &) {
        ShowToolError(QStringLiteral("Error in Fill Depth Column dialog."));
        return false;
    }
}

// Takes start and end by value as suggestions for the dialog, so the caller doesn't learn what the
// user entered. The result is false on cancel, otherwise what FillDepth returns.
bool FillDepthColumns(TStringGrid &grid, TQDData kind, double start, double end)
{
    TDepthFill fill{start, end, 5, 0};
    if (!ShowFillDepthDlg(fill.Start, fill.End, fill.Interval, fill.Decimals, FillColumnName(kind)))
        return false;
    return FillDepth(grid, !IsPointKeyedKind(kind), fill);
}

// ===========================================================================
// Filter
// ===========================================================================
TdlgFilter::TdlgFilter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFilter"));
    setWindowTitle(QStringLiteral("Filter Values"));
    auto *layout = new QVBoxLayout(this);
    QFormLayout *form = NewForm(*layout);
    m_col = ColumnCombo(this, QStringLiteral("cmbCol"));
    m_useLow = new QCheckBox(QStringLiteral("High-Pass/Low-Stop"), this);
    m_useLow->setObjectName(QStringLiteral("cbxLow"));
    m_useLow->setToolTip(QStringLiteral("Change values below the minimum."));
    m_low = new TFloatEdit(QStringLiteral("edtLow"), 6, this);
    m_useHigh = new QCheckBox(QStringLiteral("Low-Pass/High-Stop"), this);
    m_useHigh->setObjectName(QStringLiteral("cbxHigh"));
    m_useHigh->setToolTip(QStringLiteral("Change values above the maximum."));
    m_high = new TFloatEdit(QStringLiteral("edtHigh"), 6, this);
    form->addRow(QStringLiteral("Column"), m_col);
    form->addRow(m_useLow, m_low);
    form->addRow(m_useHigh, m_high);
    const TToolButtons buttons = AddToolButtons(*this, *layout, QStringLiteral("data_editor_filter"));
    connect(buttons.Ok, &QPushButton::clicked, this, &TdlgFilter::btnOkClick);
    // The clicked signal comes from the user's clicks but not from setChecked, which is why Load
    // has to call EnableLimits itself after setting the boxes.
    for (QCheckBox *box : {m_useLow, m_useHigh})
        connect(box, &QCheckBox::clicked, this, &TdlgFilter::EnableLimits);
}

TdlgFilter::~TdlgFilter() = default;

void TdlgFilter::Load(const TStringGrid &grid)
{
    ListColumns(*m_col, grid, grid.Col());

    const TDNA &dna = DNA();
    m_useLow->setChecked(dna.FilterLow);
    m_low->SetValue(dna.FilterLowValue);
    m_useHigh->setChecked(dna.FilterHigh);
    m_high->SetValue(dna.FilterHighValue);
    EnableLimits();
}

// Keeps a limit's field open for typing only while its box is ticked. The text of a disabled field
// stays, so ticking the box again brings the old limit back.
void TdlgFilter::EnableLimits()
{
    m_low->setEnabled(m_useLow->isChecked());
    m_high->setEnabled(m_useHigh->isChecked());
}

void TdlgFilter::btnOkClick()
{
    if (!m_useLow->isChecked() && !m_useHigh->isChecked()) {
        RefuseInput(QStringLiteral("No filtering has been selected."), m_useLow);
        return;
    }
    double low = 0;
    double high = 0;
    // Only ticked limits are read, so unreadable text in a disabled field can't block OK.
    if ((m_useLow->isChecked() && !ReadNumberField(*m_low, low)) ||
        (m_useHigh->isChecked() && !ReadNumberField(*m_high, high)))
        return;
    // Equal limits are refused too: 5 and 5 fail, 5 and 6 pass. The order matters only when both
    // limits are in use.
    if (m_useLow->isChecked() && m_useHigh->isChecked() && low >= high) {
        RefuseInput(QStringLiteral(
                        "The High-Pass/Low-Stop filter is greater or equal to the Low-Pass/High-Stop filter."),
                    m_low);
        return;
    }
    accept();
}

int TdlgFilter::Column() const
{
    return m_col->currentIndex();
}

// Gives the limit both as a number and as the text typed, so FilterColumn receives the user's own
// spelling along with the value. Used must be looked at first, since the other two are filled in
// even for an unticked limit.
TFilterLimit TdlgFilter::Low() const
{
    return {m_useLow->isChecked(), m_low->Value(), m_low->text()};
}

TFilterLimit TdlgFilter::High() const
{
    return {m_useHigh->isChecked(), m_high->Value(), m_high->text()};
}

bool ShowFilterDlg(TStringGrid &grid)
{
    try {
        TdlgFilter dialog(ToolDialogOwner());
        dialog.Load(grid);
        if (RunPickerDialog(dialog) != QDialog::Accepted)
            return false;
        const TFilterLimit low = dialog.Low();
        const TFilterLimit high = dialog.High();
        // Stored before the filter runs, and for unticked limits too, so the next dialog shows the
        // same numbers and boxes.
        TDNA &dna = DNA();
        dna.FilterLow = low.Used;
        dna.FilterLowValue = low.Value;
        dna.FilterHigh = high.Used;
        dna.FilterHighValue = high.Value;
        // The hour-glass while a long column is worked through.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FilterColumn(grid, dialog.Column(), low, high);
        QApplication::restoreOverrideCursor();
        // Means the dialog was accepted and the filter ran, not that a cell changed.
        return true;
    } catch (const std::exception &error) {
        ShowToolError(QString::fromUtf8(error.what()) + QStringLiteral(" - Unable to create the Filter Dialog."));
        return false;
    }
}

// ===========================================================================
// Smoothing
// ===========================================================================
TdlgSmooth::TdlgSmooth(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSmooth"));
    setWindowTitle(QStringLiteral("Smooth Curve Data"));
    auto *layout = new QVBoxLayout(this);
    QFormLayout *form = NewForm(*layout);
    m_col = ColumnCombo(this, QStringLiteral("cmbCol"));
    m_col->setToolTip(QStringLiteral("Input column"));
    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("cmbFilter"));
    m_filter->addItems(SmoothFilterSizes());
    m_out = ColumnCombo(this, QStringLiteral("cmbOut"));
    m_decimals = DecimalsSpin(this, QStringLiteral("edtDecimals"));
    form->addRow(QStringLiteral("Column:"), m_col);
    form->addRow(QStringLiteral("Filter Size:"), m_filter);
    form->addRow(QStringLiteral("Output:"), m_out);
    form->addRow(QStringLiteral("Decimals:"), m_decimals);
    const TToolButtons buttons = AddToolButtons(*this, *layout, QStringLiteral("data_editor_smooth"));
    // Goes straight to accept: this dialog has no number fields to check and asks no confirmation.
    connect(buttons.Ok, &QPushButton::clicked, this, &QDialog::accept);
}

TdlgSmooth::~TdlgSmooth() = default;

void TdlgSmooth::Load(const TStringGrid &grid)
{
    ListColumns(*m_col, grid, grid.Col());
    // Output starts at the input column, so the smoothed values replace the originals unless
    // another column is chosen.
    ListColumns(*m_out, grid, grid.Col());
    // The filter size and decimals start afresh each time; unlike column math and the filter,
    // smoothing stores nothing in the settings.
    m_filter->setCurrentIndex(0);
    m_decimals->setValue(0);
}

bool TdlgSmooth::Smooth(TStringGrid &grid) const
{
    // SmoothColumn gets the filter's place in the list counted from 1, not the size text: the
    // first entry, index 0, is passed as 1.
    return SmoothColumn(grid, m_col->currentIndex(), m_out->currentIndex(), m_filter->currentIndex() + 1,
                        m_decimals->value());
}

// The dialog object is still alive after it closes, so Smooth can read its fields here; the grid
// is changed only at this point.
bool ShowSmoothDlg(TStringGrid &grid)
{
    TdlgSmooth dialog(ToolDialogOwner());
    dialog.Load(grid);
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return false;
    return dialog.Smooth(grid);
}
