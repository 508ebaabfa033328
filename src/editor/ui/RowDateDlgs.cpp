/*
 * Holds two small input dialogs: one asks for grid rows, the other for a date and time. The row
 * dialog serves several grid operations; ShowGetRowsCntDlg fills its fields, dresses it for the
 * operation with SetPersonality, runs it and writes the answers back only after OK. The date
 * dialog converts between TDateTime and Qt's type at its edges, and shows values in the pattern of
 * the local format settings.
 */
#include "editor/ui/RowDateDlgs.h"

#include "platform/ui/PathTitle.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <climits>

namespace {

struct TPersonality {
    const char *caption;
    bool startShown;
    const char *startLabel;
    const char *countLabel;
};

// Indexed by the numeric value of TGridOp, so the rows must stay in the order of that enumeration.
// "Go To" uses the count field for the row number and hides the start field, so its start label is
// not seen.
constexpr std::array<TPersonality, 4> Personalities = {{
    {"Append Rows to Grid", false, "Starting at Row:", "Number of Rows:"},
    {"Insert Rows to Grid", true, "Before Row:", "Number of Rows:"},
    {"Delete Rows from Grid", true, "Starting at Row:", "Number of Rows:"},
    {"Go To Grid Row", false, "Starting at Row:", "Go To Row"},
}};

QDialogButtonBox *OkCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// Null when no window of the application is active; the dialog then opens without a parent.
QWidget *MainWindow()
{
    return QApplication::activeWindow();
}

// Qt's display pattern for one run of a Delphi pattern letter.
}  // namespace

// ===========================================================================
// Rows dialog
// ===========================================================================
TdlgGetRowsCnt::TdlgGetRowsCnt(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Append Rows To Grid"));
    m_startLabel = new QLabel(QStringLiteral("Starting at Row:"), this);
    m_start = new QSpinBox(this);
    // Rows count from 1 here. The spin box pulls a smaller value up, so a start row of 0 passed in
    // shows as 1.
    m_start->setRange(1, INT_MAX);
    m_startLabel->setBuddy(m_start);
    m_countLabel = new QLabel(QStringLiteral("Number of Rows:"), this);
    m_count = new QSpinBox(this);
    m_count->setRange(1, INT_MAX);
    m_countLabel->setBuddy(m_count);

    // One column: a hidden start row takes no room, so the count moves up.
    auto *layout = new QVBoxLayout(this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_startLabel, m_start, m_countLabel, m_count})
        layout->addWidget(w);
    layout->addStretch(1);
    layout->addWidget(OkCancel(this));
    setMinimumWidth(240);
}

TdlgGetRowsCnt::~TdlgGetRowsCnt() = default;

// Changes wording and visibility only, not the values. The size is adjusted last, once it is
// settled which fields are shown.
void TdlgGetRowsCnt::SetPersonality(TGridOp op)
{
    const TPersonality &p = Personalities[size_t(op)];
    setWindowTitle(QString::fromLatin1(p.caption));
    WidenToTitle(*this);
    m_startLabel->setText(QString::fromLatin1(p.startLabel));
    m_countLabel->setText(QString::fromLatin1(p.countLabel));
    m_startLabel->setVisible(p.startShown);
    m_start->setVisible(p.startShown);
    adjustSize();
}

bool ShowGetRowsCntDlg(TGridOp op, int &StartRow, int &RowCnt)
{
    TdlgGetRowsCnt dialog(MainWindow());
    // For "Go To", RowCnt comes in as the highest row allowed and also as the first value shown:
    // with 120 the field runs from 1 to 120 and opens at 120. qMax keeps the range valid for an
    // empty grid, where 0 becomes 1.
    if (op == goGoTo)
        dialog.edtRowCnt()->setMaximum(qMax(1, RowCnt));
    dialog.edtStartRow()->setValue(StartRow);
    dialog.edtRowCnt()->setValue(RowCnt);
    dialog.SetPersonality(op);
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return false;
    // The start row is written back even when its field was hidden; it is then the caller's own
    // value, raised to 1 if it was lower.
    RowCnt = dialog.edtRowCnt()->value();
    StartRow = dialog.edtStartRow()->value();
    return true;
}

// ===========================================================================
// Date dialog
// ===========================================================================
QString QtDateTimeFormat(const TFormatSettings &settings)
{
    return QtDatePattern(settings.ShortDateFormat, settings) + u' ' + QtDatePattern(settings.LongTimeFormat, settings);
}

// CustomizeWindowHint with only the title hint leaves out the system menu and close button, so the
// dialog is left through its buttons or the keyboard.
TdlgDate::TdlgDate(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(QStringLiteral("Select Date"));
    auto *label = new QLabel(QStringLiteral("Date:"), this);
    m_date = new QDateTimeEdit(this);
    m_date->setCalendarPopup(true);
    // The pattern is read once, at construction; later changes to the settings do not reach an
    // open dialog.
    m_date->setDisplayFormat(QtDateTimeFormat(LocalFormatSettings()));
    m_date->setMinimumWidth(200);
    label->setBuddy(m_date);

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_date, 1);
    layout->addLayout(row);
    layout->addWidget(OkCancel(this));
}

TdlgDate::~TdlgDate() = default;

TDateTime TdlgDate::Date() const
{
    return QDateTimeToDateTime(m_date->dateTime());
}

void TdlgDate::SetDate(TDateTime value)
{
    // QDateTimeEdit ignores an invalid date and time, so a value that converts to one leaves the
    // field as it was.
    m_date->setDateTime(DateTimeToQDateTime(value));
}
