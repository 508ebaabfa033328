/*
 * Lets the user edit a proposed PDF export and hands the answers back through the same struct.
 * ExecutePdfOptions drives it: Load fills the controls, the dialog runs, and Store copies them
 * back only after OK. Load also sets the length unit that Store needs to convert the margins, so
 * it has to come first. On OK, accept resolves the name against the project folder and checks that
 * the target can be written before it lets the dialog close.
 */
#include "compile/ui/PdfExportFrm.h"

#include "platform/Paths.h"
#include "resources/ui/DialogRunner.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

#include <unistd.h>

namespace {

// The resolutions of the list, in its order.
constexpr std::array<int, 5> kPdfDpis{96, 120, 300, 600, 1200};
// Used by Store when the list has no current item, while the constant below is used by Load for a
// resolution that is not in the list.
constexpr int kDpiWithoutChoice = 600;
constexpr int kDpiOfAnyOtherValue = 300;

}  // namespace

TPDFExportFrm::TPDFExportFrm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PDF Export Options"));
    m_buttons = NewDialogButtons(*this, QStringLiteral("log_view_export_pdf"));

    m_fileName = new TSaveFileEdit(this);
    m_fileName->Filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    m_fileName->DefaultExt = QStringLiteral("Pdf");
    m_fileName->OverwritePrompt = true;
    m_fileName->Edit()->setMinimumWidth(340);

    m_dpi = new QComboBox(this);
    for (int dpi : kPdfDpis)
        m_dpi->addItem(QString::number(dpi));
    m_xMargin = NewMarginEdit(this);
    m_yMargin = NewMarginEdit(this);
    m_xUnit = new QLabel(this);
    m_yUnit = new QLabel(this);

    auto *pages = new QGroupBox(this);
    m_allPages = new QRadioButton(QStringLiteral("All Pages"), pages);
    m_selectedPages = new QRadioButton(QStringLiteral("Selected Pages"), pages);
    m_startPage = new QSpinBox(pages);
    m_endPage = new QSpinBox(pages);
    auto *pageForm = new QFormLayout(pages);
    pageForm->addRow(m_allPages);
    pageForm->addRow(m_selectedPages);
    pageForm->addRow(QStringLiteral("Starting Page"), m_startPage);
    pageForm->addRow(QStringLiteral("Ending Page"), m_endPage);
    m_allPages->setChecked(true);

    m_display = new QCheckBox(QStringLiteral("Display Pdf"), this);
    m_display->setToolTip(QStringLiteral("Display the Pdf in the default viewer"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Output Filename"), m_fileName);
    form->addRow(QStringLiteral("Output Resolution (dpi)"), m_dpi);
    form->addRow(QStringLiteral("Left/Right Margin"), MarginRow(m_xMargin, m_xUnit));
    form->addRow(QStringLiteral("Top/Bottom Margin"), MarginRow(m_yMargin, m_yUnit));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(pages);
    layout->addWidget(m_display);
    layout->addWidget(m_buttons.Row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_fileName, &TSaveFileEdit::FileNameChanged, this, &TPDFExportFrm::UpdateControls);
    connect(m_selectedPages, &QRadioButton::toggled, this, &TPDFExportFrm::UpdateControls);
    UpdateControls();
}

// Runs at the end of the constructor and of Load as well as on the two signals, so the enabled
// states match the controls before the user touches anything.
void TPDFExportFrm::UpdateControls()
{
    m_buttons.Ok->setEnabled(!m_fileName->FileName().isEmpty());
    m_startPage->setEnabled(m_selectedPages->isChecked());
    m_endPage->setEnabled(m_selectedPages->isChecked());
}

void TPDFExportFrm::Load(const TPdfExportChoice &choice, bool inches)
{
    m_unit = LengthUnit(inches);
    m_xUnit->setText(m_unit.Name);
    m_yUnit->setText(m_unit.Name);
    m_fileName->SetFileName(choice.FileName);
    // For a name without a folder, path() gives ".", so the file dialog then starts from the
    // current directory.
    m_fileName->InitialDir = QFileInfo(choice.FileName).path();
    const auto listed = std::find(kPdfDpis.begin(), kPdfDpis.end(), choice.Dpi);
    // A proposed 150 is not listed and becomes 300, which is item 2. The second search always
    // succeeds, because the fallback is itself in the list.
    const int shown = listed != kPdfDpis.end() ? choice.Dpi : kDpiOfAnyOtherValue;
    m_dpi->setCurrentIndex(int(std::find(kPdfDpis.begin(), kPdfDpis.end(), shown) - kPdfDpis.begin()));
    SetMargin(*m_xMargin, choice.XMargin, m_unit);
    SetMargin(*m_yMargin, choice.YMargin, m_unit);
    // The range has to be set before the values, since a spin box cuts a value to its range and
    // starts with 0 to 99: page 120 would become 99. A proposal of 3 to 1 gives the range 3 to 3.
    for (QSpinBox *edit : {m_startPage, m_endPage})
        edit->setRange(choice.StartPage, std::max(choice.StartPage, choice.EndPage));
    m_startPage->setValue(choice.StartPage);
    m_endPage->setValue(choice.EndPage);
    SetDisplayOption(*m_display, choice.Display, choice.NoViewer);
    UpdateControls();
}

void TPDFExportFrm::Store(TPdfExportChoice &choice) const
{
    choice.FileName = m_fileName->FileName();
    const int item = m_dpi->currentIndex();
    choice.Dpi = item >= 0 && item < int(kPdfDpis.size()) ? kPdfDpis[size_t(item)] : kDpiWithoutChoice;
    choice.XMargin = MarginOf(*m_xMargin, m_unit);
    choice.YMargin = MarginOf(*m_yMargin, m_unit);
    // With "All Pages" the page numbers in the choice stay as the caller passed them, so the
    // proposed range is the whole export.
    if (m_selectedPages->isChecked()) {
        choice.StartPage = m_startPage->value();
        choice.EndPage = m_endPage->value();
    }
    choice.Display = m_display->isChecked();
}

// With the project folder "/wells", "log.pdf" becomes "/wells/log.pdf", while "out/log.pdf" has a
// folder part and is returned unchanged.
QString PdfOutputPath(const QString &fileName)
{
    if (!ExtractFilePath(fileName).isEmpty() || DNA().ProjectFolder.isEmpty())
        return fileName;
    return IncludeTrailingPathDelimiter(DNA().ProjectFolder) + fileName;
}

bool CanWriteFile(const QString &fileName)
{
    // What a save needs: a folder that takes the new file and, for a file
    // already there, the right to replace it.
    const QFileInfo info(fileName);
    if (info.isDir())
        return false;
    // Creating an entry in a folder takes both write and search permission on it. A folder that
    // does not exist fails here too.
    if (::access(QFile::encodeName(info.absolutePath()).constData(), W_OK | X_OK) != 0)
        return false;
    return !info.exists() || info.isSymLink() || ::access(QFile::encodeName(fileName).constData(), W_OK) == 0;
}

// Returning without calling the base class keeps the dialog open with its entries. The resolved
// path serves only the check: Store hands back the name from the edit, so the project folder is
// not yet part of it.
void TPDFExportFrm::accept()
{
    if (m_fileName->FileName().isEmpty())
        return;
    // Checked where the file will be written, so nothing is made elsewhere.
    if (!CanWriteFile(PdfOutputPath(m_fileName->FileName()))) {
        ZardozError(QStringLiteral("The output file in use by another program."), 0);
        return;
    }
    QDialog::accept();
}

// On Cancel the choice is left untouched, because Store is the only step that writes to it.
bool ExecutePdfOptions(TPdfExportChoice &choice, bool inches, QWidget *parent)
{
    TPDFExportFrm form(parent);
    form.Load(choice, inches);
    if (RunPickerDialog(form) != QDialog::Accepted)
        return false;
    form.Store(choice);
    return true;
}
