/*
 * Prints the numbered symbols or patterns of one library file through a QPrinter that lives as
 * long as the window. The caller sets Filename and calls SetSymbolMode before the window runs.
 * Print reads the library from the file on each press, turns it into sheet items and passes them
 * to PrintIndexSheet. Printer Setup works on the same QPrinter, so its settings hold for the next
 * print.
 */
#include "resources/ui/FPatIndex.h"

#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/PatIndexSheet.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/ZardozFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The error-table entry that says no printer is installed.
constexpr int kNoPrinterError = 1108;

bool PrinterAvailable(const QPrinter &printer)
{
    // Printing into a PDF file needs no installed printer.
    return printer.outputFormat() == QPrinter::PdfFormat || !QPrinterInfo::availablePrinters().isEmpty();
}

}  // namespace

TPatIndexFrm::TPatIndexFrm(QWidget *parent)
    : QDialog(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_rowsColumns = new QGroupBox(QStringLiteral("Appearance"), this);
    m_perRowLabel = new QLabel(m_rowsColumns);
    m_perRow = new QSpinBox(m_rowsColumns);
    // The lower bound keeps a row count of zero from ever reaching PrintIndexSheet.
    m_perRow->setRange(1, 200);
    m_perRowLabel->setBuddy(m_perRow);
    m_skipEmpty = new QCheckBox(m_rowsColumns);
    m_skipEmpty->setChecked(true);
    auto *row = new QHBoxLayout;
    row->addWidget(m_perRowLabel);
    row->addWidget(m_perRow);
    row->addStretch(1);
    auto *group = new QVBoxLayout(m_rowsColumns);
    group->addLayout(row);
    group->addWidget(m_skipEmpty);

    m_ok = new QPushButton(QStringLiteral("Print"), this);
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_printSetup = new QPushButton(QStringLiteral("Printer &Setup"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_printSetup);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(NewDialogButtonRow(nullptr, {{cancel, QDialogButtonBox::RejectRole}}));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_rowsColumns);
    layout->addLayout(buttons);

    // The window closes only after a successful print. After a failure it stays open, so the user
    // can change the printer or the options and try again.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (Print())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_printSetup, &QPushButton::clicked, this, &TPatIndexFrm::PrintSetup);
    // The label and the check box have no text until this call, which starts the window in pattern
    // mode.
    SetSymbolMode(false);
}

TPatIndexFrm::~TPatIndexFrm() = default;

// Besides the captions this resets the count per row to 20 or 10, so a number the user or a caller
// has set is lost when the mode is set again. The skip-empty choice is kept.
void TPatIndexFrm::SetSymbolMode(bool symbols)
{
    SymbolIndex = symbols;
    if (symbols) {
        m_helpContext = 1013;
        setWindowTitle(QStringLiteral("Create a Symbol Index"));
        m_perRowLabel->setText(QStringLiteral("Symbols per Row"));
        m_skipEmpty->setText(QStringLiteral("Skip Empty Symbols ( recommended)"));
        m_perRow->setValue(20);
    } else {
        m_helpContext = 2520;
        setWindowTitle(QStringLiteral("Create a Pattern Index"));
        m_perRowLabel->setText(QStringLiteral("Patterns Per Row:"));
        m_skipEmpty->setText(QStringLiteral("Skip Empty Patterns (recommended)"));
        m_perRow->setValue(10);
    }
}

bool TPatIndexFrm::Print()
{
    // Reset first, and assigned again only once PrintIndexSheet has returned, so a failed run
    // reports 0 pages and not the count of an earlier one.
    m_pagesPrinted = 0;
    if (!PrinterAvailable(*m_printer)) {
        ZardozNotice(ntError, QString(), kNoPrinterError);
        return false;
    }
    // Qt stacks override cursors, so this call needs exactly one restore on each way out. Loading
    // the library lies inside the try block too, so an unreadable file ends in the message below.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_printer->setDocName(SymbolIndex ? QStringLiteral("Quendal Symbol Index")
                                          : QStringLiteral("Quendal Pattern Index"));
        const bool skipEmpty = m_skipEmpty->isChecked();
        if (SymbolIndex) {
            TSymbolList library;
            library.LoadFromFile(Filename);
            m_pagesPrinted = PrintIndexSheet(*m_printer, SymbolIndexItems(library, skipEmpty), m_perRow->value());
        } else {
            TPatternList library;
            library.LoadFromFile(Filename);
            m_pagesPrinted = PrintIndexSheet(*m_printer, PatternIndexItems(library, skipEmpty), m_perRow->value());
        }
    } catch (const Exception &error) {
        // Restored before the message, so the user does not answer it under a wait cursor.
        QGuiApplication::restoreOverrideCursor();
        uiServices().message(MessageKind::Error, windowTitle(), error.Message());
        return false;
    }
    QGuiApplication::restoreOverrideCursor();
    return true;
}

void TPatIndexFrm::PrintSetup()
{
    // The dialog writes accepted settings straight into m_printer, so the result of exec() needs
    // no handling.
    QPrintDialog setup(m_printer.get(), this);
    setup.setWindowTitle(QStringLiteral("Printer Setup"));
    // setOptions replaces the whole set: printing to a file is offered, a page range is not.
    setup.setOptions(QAbstractPrintDialog::PrintToFile);
    setup.exec();
}

void ShowPatIndexFrm(const QString &fileName, bool symbolMode)
{
    // With no active window the parent is null and the form opens as a window of its own.
    TPatIndexFrm form(QApplication::activeWindow());
    form.Filename = fileName;
    form.SetSymbolMode(symbolMode);
    form.exec();
}
