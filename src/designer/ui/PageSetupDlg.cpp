/*
 * Lets the user edit a page size in inches or centimeters, or fill it from the selected printer's
 * printable area. PgWidth and PgHeight hold thousandths of an inch; LoadPageSize shows them
 * through Convf, the number of shown units in an inch, and OkBtnClick converts back. Printer sizes
 * travel in inches from PrinterPage through ShowPrinter into the read-only edits. ShowPageSetupDlg
 * sets the size, runs the dialog and copies the result out after OK, so a cancelled dialog changes
 * neither the caller's size nor the unit setting.
 */
#include "designer/ui/PageSetupDlg.h"
#include "shell/ui/DecimalEdit.h"

#include "platform/Compat.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox *SizeEdit(QWidget *parent, const QString &name, bool readOnly)
{
    auto *edit = new TDecimalEdit(parent, 3);
    edit->setObjectName(name);
    // The limits apply to the number as shown, in either unit. The editable minimum rules out zero
    // and negative sizes, and since the spin box clamps setValue too, a stored size of 0 shows as
    // 0.001.
    edit->setRange(readOnly ? 0.0 : 0.001, 10000.0);
    edit->setReadOnly(readOnly);
    if (readOnly) {
        edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        edit->setToolTip(QStringLiteral("Printable page size"));
    }
    return edit;
}

}  // namespace

TPageSetupDlg::TPageSetupDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PageSetupDlg"));
    setWindowTitle(QStringLiteral("Page Setup"));

    auto *pageBox = new QGroupBox(QStringLiteral("Page Settings"), this);
    auto *pageForm = new QFormLayout(pageBox);
    PageWidthEd = SizeEdit(pageBox, QStringLiteral("PageWidthEd"), false);
    PageHeightEd = SizeEdit(pageBox, QStringLiteral("PageHeightEd"), false);
    pageForm->addRow(QStringLiteral("Width"), PageWidthEd);
    pageForm->addRow(QStringLiteral("Height"), PageHeightEd);

    auto *printerBox = new QGroupBox(QStringLiteral("Current Printer Settings"), this);
    auto *printerLayout = new QVBoxLayout(printerBox);
    PrinterLbl = new QLabel(printerBox);
    PrinterLbl->setObjectName(QStringLiteral("PrinterLbl"));
    printerLayout->addWidget(PrinterLbl);
    // Without a printer the sizes below are a stand-in page, not a printer's:
    // the note says so, beside the label's "No Printer Selected".
    DefaultPageLbl = new QLabel(QStringLiteral("Sizes of a default 8 x 10 in page"), printerBox);
    DefaultPageLbl->setObjectName(QStringLiteral("DefaultPageLbl"));
    printerLayout->addWidget(DefaultPageLbl);
    auto *printerForm = new QFormLayout;
    PrintWidthEd = SizeEdit(printerBox, QStringLiteral("PrintWidthEd"), true);
    PrintHeightEd = SizeEdit(printerBox, QStringLiteral("PrintHeightEd"), true);
    printerForm->addRow(QStringLiteral("Width"), PrintWidthEd);
    printerForm->addRow(QStringLiteral("Height"), PrintHeightEd);
    printerLayout->addLayout(printerForm);
    auto *changePrinter = new QPushButton(QStringLiteral("Change Printer Settings"), printerBox);
    changePrinter->setObjectName(QStringLiteral("ChangePrinterBtn"));
    auto *usePrinter = new QPushButton(QStringLiteral("<< Use Printer Dimensions"), printerBox);
    usePrinter->setObjectName(QStringLiteral("UsePrinterBtn"));
    printerLayout->addWidget(changePrinter);
    printerLayout->addWidget(usePrinter);

    auto *unitsBox = new QGroupBox(QStringLiteral("Units"), this);
    auto *unitsLayout = new QHBoxLayout(unitsBox);
    InRb = new QRadioButton(QStringLiteral("Inches"), unitsBox);
    InRb->setObjectName(QStringLiteral("InRb"));
    CmRb = new QRadioButton(QStringLiteral("Centimeters"), unitsBox);
    CmRb->setObjectName(QStringLiteral("CmRb"));
    unitsLayout->addWidget(InRb);
    unitsLayout->addWidget(CmRb);

    auto *buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(pageBox);
    left->addWidget(unitsBox);
    left->addStretch(1);
    top->addLayout(left);
    top->addWidget(printerBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    // One handler serves both buttons because it looks at InRb alone. The clicked signal comes
    // from a user's click and not from setChecked, so selecting the initial unit below does not
    // run it.
    connect(InRb, &QRadioButton::clicked, this, &TPageSetupDlg::InRbClick);
    connect(CmRb, &QRadioButton::clicked, this, &TPageSetupDlg::InRbClick);
    connect(usePrinter, &QPushButton::clicked, this, &TPageSetupDlg::UsePrinterBtnClick);
    connect(changePrinter, &QPushButton::clicked, this, &TPageSetupDlg::ChangePrinterBtnClick);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPageSetupDlg::OkBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [] { ShowHelpTopic(QStringLiteral("log_designer_pagesize")); });

    // Without a default printer m_printer stays null until ChangePrinterBtnClick makes one.
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull())
        m_printer = std::make_unique<QPrinter>(printer, QPrinter::HighResolution);
    // Has to be set before ShowPrinter runs below, which falls back to the default page when this
    // function is empty.
    PrinterPage = [this] { return SelectedPrinterPage(); };

    // FormCreate: the unit of the settings.
    const bool inches = DNA().Inches;
    // Set ahead of LoadPageSize and ShowPrinter, since both multiply by it.
    Convf = inches ? 1.0 : 2.54;
    (inches ? InRb : CmRb)->setChecked(true);
    LoadPageSize();
    ShowPrinter();
}

// Defined here because deleting the QPrinter held by the unique_ptr needs the complete type, which
// the header only forward-declares.
TPageSetupDlg::~TPageSetupDlg() = default;

void TPageSetupDlg::SetPageSize(int width, int height)
{
    PgWidth = width;
    PgHeight = height;
    LoadPageSize();
}

void TPageSetupDlg::LoadPageSize()
{
    // 8500 thousandths show as 8.5 in inches and as 8500 * 2.54 / 1000 = 21.59 in centimeters.
    PageWidthEd->setValue(PgWidth * Convf / 1000.0);
    PageHeightEd->setValue(PgHeight * Convf / 1000.0);
}

TPrintablePage TPageSetupDlg::SelectedPrinterPage() const
{
    TPrintablePage page;
    // Each early return hands back the untouched default page with Selected false, which
    // ShowPrinter reads as having no printer.
    if (!m_printer || !m_printer->isValid())
        return page;
    const int resolution = m_printer->resolution();
    const QRect printable = m_printer->pageLayout().paintRectPixels(resolution);
    if (resolution <= 0 || printable.isEmpty())
        return page;
    page.Selected = true;
    page.Name = m_printer->printerName();
    // Pixels divided by pixels per inch give inches: 4800 x 6300 at a resolution of 600 is 8.0 x
    // 10.5. The cast keeps this from being an integer division.
    page.Width = double(printable.width()) / resolution;
    page.Height = double(printable.height()) / resolution;
    return page;
}

void TPageSetupDlg::ShowPrinter()
{
    TPrintablePage page = PrinterPage ? PrinterPage() : TPrintablePage();
    // Replaces the whole page, so the sizes agree with the text of DefaultPageLbl whatever
    // PrinterPage filled in: 8 x 10, or 20.32 x 25.4 in centimeters.
    if (!page.Selected)
        page = TPrintablePage();
    PrinterLbl->setText(page.Selected ? page.Name : QStringLiteral("No Printer Selected"));
    DefaultPageLbl->setVisible(!page.Selected);
    PrintWidthEd->setValue(page.Width * Convf);
    PrintHeightEd->setValue(page.Height * Convf);
}

void TPageSetupDlg::InRbClick()
{
    // The edits are refilled from values kept in inches rather than by converting the shown
    // numbers, so repeated switching adds up no rounding.
    Convf = InRb->isChecked() ? 1.0 : 2.54;
    LoadPageSize();
    ShowPrinter();
}

void TPageSetupDlg::UsePrinterBtnClick()
{
    // Both pairs of edits show the same unit, so the numbers are copied without conversion.
    // PgWidth and PgHeight follow only on OK.
    PageWidthEd->setValue(PrintWidthEd->value());
    PageHeightEd->setValue(PrintHeightEd->value());
}

void TPageSetupDlg::ChangePrinterBtnClick()
{
    // The dialog works on a local owner, made new if there was no printer. It is moved back
    // whatever the answer, since m_printer would otherwise stay empty after a cancel.
    auto printer = m_printer ? std::move(m_printer) : std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    m_printer = std::move(printer);
    if (accepted)
        ShowPrinter();
}

void TPageSetupDlg::OkBtnClick()
{
    DNA().Inches = InRb->isChecked();
    // The reverse of LoadPageSize: 21.59 cm gives 21.59 * 1000 / 2.54 = 8500. Rounding comes
    // before the cast because int() cuts off the fraction and would turn 8499.9999 into 8499.
    PgWidth = int(Round(PageWidthEd->value() * 1000.0 / Convf));
    PgHeight = int(Round(PageHeightEd->value() * 1000.0 / Convf));
    accept();
}

bool ShowPageSetupDlg(int &PageWidth, int &PageHeight)
{
    TPageSetupDlg dialog(QApplication::activeWindow());
    dialog.SetPageSize(PageWidth, PageHeight);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    PageWidth = dialog.PgWidth;
    PageHeight = dialog.PgHeight;
    return true;
}
