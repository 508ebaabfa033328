/*
 * Builds the options dialog of the HTML export and carries one THtmlExportChoice through it.
 * ExecuteHtmlOptions loads the caller's choice into the controls, runs the dialog and stores the
 * controls back only when it was accepted. The connections made in the constructor keep OK in step
 * with the file name and turn on "Select Pages" when a page number changes, so Load has to fill in
 * the page numbers without setting those off.
 */
#include "compile/ui/HtmlOptionsFrm.h"

#include "resources/ui/DialogRunner.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both page edits stop at 100. For a log of 250 pages Load shows 100 as the end, yet "All Pages"
// still answers 250, because Store then leaves the caller's range alone.
constexpr int kLastPageOfEdits = 100;

QSpinBox *NewPageEdit(QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setRange(1, kLastPageOfEdits);
    edit->setMinimumWidth(80);
    return edit;
}

}  // namespace

THtmlOptionsFrm::THtmlOptionsFrm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("HTML Export Options"));
    m_buttons = NewDialogButtons(*this, QStringLiteral("log_view_export_html"));

    auto *output = new QGroupBox(QStringLiteral("Output Name"), this);
    m_fileName = new TSaveFileEdit(output);
    m_fileName->Filter = QStringLiteral("HTML (*.htm,*.html)|*.html;*.htm|All Files|*.*");
    m_fileName->DefaultExt = QStringLiteral("html");
    m_fileName->Edit()->setMinimumWidth(340);
    m_display = new QCheckBox(QStringLiteral("Display"), output);
    m_display->setToolTip(QStringLiteral("Display in the default browser"));
    auto *outputLayout = new QVBoxLayout(output);
    outputLayout->addWidget(m_fileName);
    outputLayout->addWidget(m_display);

    auto *pages = new QGroupBox(QStringLiteral("Pages"), this);
    // The two buttons exclude each other because they share the parent pages; checking one clears
    // the other.
    m_allPages = new QRadioButton(QStringLiteral("All Pages"), pages);
    m_selectPages = new QRadioButton(QStringLiteral("Select Pages"), pages);
    m_startPage = NewPageEdit(pages);
    m_endPage = NewPageEdit(pages);
    auto *pageForm = new QFormLayout(pages);
    pageForm->addRow(m_allPages);
    pageForm->addRow(m_selectPages);
    pageForm->addRow(QStringLiteral("Start Page"), m_startPage);
    pageForm->addRow(QStringLiteral("End Page"), m_endPage);
    m_allPages->setChecked(true);

    auto *png = new QGroupBox(QStringLiteral("PNG Options"), this);
    m_depth = NewColorDepthList(png);
    m_compression = new QComboBox(png);
    // Load and Store cast between the list index and TPngCompression, so these entries have to
    // stay in the order of its values.
    m_compression->addItems({QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")});
    m_dpi = new QSpinBox(png);
    m_dpi->setRange(1, 4800);
    auto *pngForm = new QFormLayout(png);
    pngForm->addRow(QStringLiteral("Color Depth"), m_depth);
    pngForm->addRow(QStringLiteral("Compression"), m_compression);
    pngForm->addRow(QStringLiteral("Pixels Per Inch "), m_dpi);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(output);
    layout->addWidget(pages);
    layout->addWidget(png);
    layout->addWidget(m_buttons.Row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // As in the PDF dialog, there is nothing to confirm without a name.
    connect(m_fileName, &TSaveFileEdit::FileNameChanged, this,
            [this](const QString &name) { m_buttons.Ok->setEnabled(!name.isEmpty()); });
    // No name is loaded yet; the connection above turns OK on with the first name that is not
    // empty.
    m_buttons.Ok->setEnabled(false);

    // Editing a page number means a range of pages.
    for (QSpinBox *edit : {m_startPage, m_endPage})
        connect(edit, &QSpinBox::valueChanged, this, [this] { m_selectPages->setChecked(true); });
}

void THtmlOptionsFrm::Load(const THtmlExportChoice &choice)
{
    m_fileName->SetFileName(choice.FileName);
    m_fileName->InitialDir = QFileInfo(choice.FileName).path();
    SetDisplayOption(*m_display, choice.Display, choice.NoViewer);
    {
        // setValue sends valueChanged when the number differs. Unblocked, loading an end page of
        // 12 over the initial 1 would check "Select Pages" before the user touched anything.
        const QSignalBlocker startBlock(m_startPage), endBlock(m_endPage);
        m_startPage->setValue(choice.StartPage);
        m_endPage->setValue(choice.EndPage);
    }
    SetColorDepth(*m_depth, choice.ColorDepth);
    m_compression->setCurrentIndex(int(choice.Compression));
    m_dpi->setValue(choice.Dpi);
}

void THtmlOptionsFrm::Store(THtmlExportChoice &choice) const
{
    choice.FileName = m_fileName->FileName();
    if (m_selectPages->isChecked()) {
        choice.StartPage = m_startPage->value();
        choice.EndPage = m_endPage->value();
    }
    choice.ColorDepth = ColorDepthOf(*m_depth);
    // A list with nothing selected answers -1, which becomes 0, the first entry.
    choice.Compression = TPngCompression(std::max(0, m_compression->currentIndex()));
    choice.Display = m_display->isChecked();
    choice.Dpi = m_dpi->value();
}

bool ExecuteHtmlOptions(THtmlExportChoice &choice, QWidget *parent)
{
    THtmlOptionsFrm form(parent);
    form.Load(choice);
    if (RunPickerDialog(form) != QDialog::Accepted)
        return false;
    form.Store(choice);
    return true;
}
