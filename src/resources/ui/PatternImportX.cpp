/*
 * Asks for a pattern file, a range of pattern numbers and an insert position, and hands the
 * answers back through references. ShowImportPatterns presets the window, runs it modally and
 * copies the values out only when it was accepted. Inside the window every change of the file
 * edit, typed, cleared or chosen by browsing, passes through FileNameChanged, which decides
 * whether OK can be pressed.
 */
#include "resources/ui/PatternImportX.h"

#include "platform/UiServices.h"
#include "resources/ui/DialogRunner.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pattern numbers; the top keeps a slip of the finger from padding the
// library with a million empty patterns.
constexpr int MaxPatternNumber = 9999;

// The range also clamps values set by the program: a preset of 0 becomes 1 and one of 12000
// becomes 9999, so Range() can return other numbers than SetRange was given.
QSpinBox *NumberEdit(QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setRange(1, MaxPatternNumber);
    edit->setMinimumWidth(90);
    return edit;
}

}  // namespace

TImportPatternsXFrm::TImportPatternsXFrm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import Patterns"));

    m_fileName = new QLineEdit(this);
    m_fileName->setMinimumWidth(300);
    m_browse = new QToolButton(this);
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Browse"));
    auto *file = new QHBoxLayout;
    file->addWidget(m_fileName, 1);
    file->addWidget(m_browse);

    auto *range = new QGroupBox(QStringLiteral("Patterns to Import"), this);
    m_from = NumberEdit(range);
    m_to = NumberEdit(range);
    auto *rangeLayout = new QFormLayout(range);
    rangeLayout->addRow(QStringLiteral("From:"), m_from);
    rangeLayout->addRow(QStringLiteral("To:"), m_to);

    auto *insert = new QGroupBox(QStringLiteral("Insert Starting At"), this);
    m_insert = NumberEdit(insert);
    auto *insertLayout = new QHBoxLayout(insert);
    insertLayout->addWidget(m_insert);
    insertLayout->addStretch(1);

    auto *numbers = new QHBoxLayout;
    numbers->addWidget(range, 1);
    numbers->addWidget(insert, 1, Qt::AlignTop);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button box owns this button. The pointer must be set before FileNameChanged first runs,
    // since that method uses it unchecked.
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addLayout(numbers);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_browse, &QToolButton::clicked, this, &TImportPatternsXFrm::Browse);
    connect(m_fileName, &QLineEdit::textChanged, this, &TImportPatternsXFrm::FileNameChanged);
    // The new edit is already empty, so no textChanged signal has arrived yet; this direct call
    // gives OK its disabled starting state.
    FileNameChanged(QString());
}

void TImportPatternsXFrm::SetRange(const TPatternImportRange &range)
{
    m_from->setValue(range.From);
    m_to->setValue(range.To);
    m_insert->setValue(range.Insert);
    // range.FileName is not used. Clearing a filled edit emits textChanged, which disables OK
    // again until an existing file is named.
    m_fileName->clear();
}

TPatternImportRange TImportPatternsXFrm::Range() const
{
    return TPatternImportRange{m_from->value(), m_to->value(), m_insert->value(), m_fileName->text()};
}

void TImportPatternsXFrm::FileNameChanged(const QString &name)
{
    // The edit shows its whole text as its hint, however narrow it is.
    m_fileName->setToolTip(name);
    // A path given by the program or the chooser shows from its start, where
    // the folders tell where it is; one being typed keeps its cursor.
    if (!m_fileName->hasFocus())
        m_fileName->setCursorPosition(0);
    // A folder or a missing path keeps OK disabled. The disk is looked at only when the text
    // changes, so a file deleted afterwards leaves OK enabled.
    m_ok->setEnabled(!name.isEmpty() && QFileInfo(name).isFile());
}

void TImportPatternsXFrm::Browse()
{
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.title = QStringLiteral("Import Patterns");
    request.filter = QStringLiteral("Patterns (*.HxPat)|*.hxpat|Old Patterns (*.pat)|*.pat|All Files (*.*)|*.*");
    request.fileName = m_fileName->text();
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (answer.accepted && !answer.path.isEmpty())
        m_fileName->setText(answer.path);
}

bool ShowImportPatterns(int &From, int &To, int &Insert, QString &FileName)
{
    TImportPatternsXFrm form(QApplication::activeWindow());
    form.SetRange(TPatternImportRange{From, To, Insert, QString()});
    // On cancel this returns before any assignment, so all four of the caller's variables keep
    // their values.
    if (RunPickerDialog(form) != QDialog::Accepted)
        return false;
    const TPatternImportRange range = form.Range();
    From = range.From;
    To = range.To;
    Insert = range.Insert;
    FileName = range.FileName;
    return true;
}
