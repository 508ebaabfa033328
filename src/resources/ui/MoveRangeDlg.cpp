/*
 * Lets the user enter a span of symbol numbers, a first destination number and, in import mode, a
 * source file. ShowMoveRangeFrm drives it: it picks the mode, presets the numbers, runs the form
 * modally and reads the controls back only on OK. The controls themselves hold the entered values,
 * so the form keeps no second copy of the range.
 */
#include "resources/ui/MoveRangeDlg.h"

#include "platform/UiServices.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The range is set here so that later setValue calls are clamped to 0..999999; a preset of -5
// would show as 0.
QSpinBox *NumberEdit(QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setRange(0, 999999);
    edit->setMinimumWidth(90);
    return edit;
}

}  // namespace

TMoveRangeFrm::TMoveRangeFrm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Move"));
    m_source = new QGroupBox(QStringLiteral("&Source"), this);
    m_fromStart = NumberEdit(m_source);
    m_fromEnd = NumberEdit(m_source);
    m_srcName = new QLineEdit(m_source);
    m_srcName->setMinimumWidth(260);
    m_browse = new QToolButton(m_source);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Browse"));
    auto *file = new QHBoxLayout;
    file->setContentsMargins(0, 0, 0, 0);
    file->addWidget(m_srcName, 1);
    file->addWidget(m_browse);
    auto *source = new QFormLayout(m_source);
    source->addRow(QStringLiteral("Start:"), m_fromStart);
    source->addRow(QStringLiteral("End:"), m_fromEnd);
    // A row without a label, so the name and its button span both columns; SetMode hides the two
    // widgets together.
    source->addRow(file);

    auto *destinationBox = new QGroupBox(QStringLiteral("&Destination"), this);
    m_toStart = NumberEdit(destinationBox);
    auto *destination = new QFormLayout(destinationBox);
    destination->addRow(QStringLiteral("Starting At:"), m_toStart);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_source);
    layout->addWidget(destinationBox);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browse, &QToolButton::clicked, this, &TMoveRangeFrm::Browse);
    // The edit shows its whole text as its hint, however narrow it is.
    connect(m_srcName, &QLineEdit::textChanged, m_srcName, &QLineEdit::setToolTip);
}

// Meant to run before the form is shown. The filter and extension are only stored here; Browse
// uses them when it builds its request.
void TMoveRangeFrm::SetMode(TMoveRangeMode mode)
{
    const bool import = mode == mrmImport;
    setWindowTitle(import ? QStringLiteral("Import Symbols") : QStringLiteral("Move Symbols"));
    m_srcName->setVisible(import);
    m_browse->setVisible(import);
    m_filter = import ? QStringLiteral("Symbol File (*.sym)|*.sym|All Files (*.*)|*.*")
                      : QStringLiteral("All files (*.*)|*.*");
    m_defaultExt = import ? QStringLiteral("sym") : QString();
    if (import)
        m_helpContext = 84;
    // Hiding or showing the file row changes the height needed, so the window is fitted again.
    adjustSize();
}

// The file name in the range is not put into the edit.
void TMoveRangeFrm::SetRange(const TSymbolRange &range)
{
    m_fromStart->setValue(range.first);
    m_fromEnd->setValue(range.last);
    m_toStart->setValue(range.destination);
}

TSymbolRange TMoveRangeFrm::Range() const
{
    return TSymbolRange{m_srcName->text(), m_fromStart->value(), m_fromEnd->value(), m_toStart->value()};
}

void TMoveRangeFrm::Browse()
{
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.title = QStringLiteral("Browse");
    request.filter = m_filter;
    request.defaultExt = m_defaultExt;
    request.fileName = m_srcName->text();
    const FileAnswer answer = uiServices().chooseFile(request);
    if (answer.accepted && !answer.path.isEmpty())
        m_srcName->setText(answer.path);
    // Puts the cursor at the end, after a cancelled choice too, so that the tail of a long path is
    // in view.
    m_srcName->setCursorPosition(int(m_srcName->text().size()));
}

// On Cancel the caller's range stays exactly as it was.
bool ShowMoveRangeFrm(TMoveRangeMode mode, TSymbolRange &range)
{
    TMoveRangeFrm form(QApplication::activeWindow());
    form.SetMode(mode);
    form.SetRange(range);
    if (form.exec() != QDialog::Accepted)
        return false;
    range = form.Range();
    return true;
}
