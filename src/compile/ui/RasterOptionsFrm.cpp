/*
 * Edits the settings of a picture export for one of four file kinds, with one set of controls for
 * all kinds and a few that exist only for some. The page choice is the central state: it picks the
 * visible panel, the file name edit that counts and the fields that Store writes.
 * ExecuteRasterOptions calls Load, then PrepareShow, which replaces some of the loaded values with
 * remembered settings, then runs the dialog and calls Store after OK. The radio buttons, stacked
 * panels and name edits are matched by position through PanelIndex.
 */
#include "compile/ui/RasterOptionsFrm.h"
#include "shell/ui/DecimalEdit.h"

#include "resources/ui/DialogRunner.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// What differs between the picture kinds.
struct TRasterKindInfo {
    const char *Group;
    const char *Filter;
    const char *DefaultExt;
};

// The constructor indexes this table with the numeric value of the kind, so each row must stand at
// its kind's number and a new kind needs a row of its own.
constexpr std::array<TRasterKindInfo, 4> kKinds{{
    {"BMP Options", "Bitmap (*.bmp)|*.bmp", ".bmp"},                 // rkBmp
    {"JPEG Options", "JPEG (*.*.jpg,*.jpeg)|*.jpg;*.jpeg", ".jpg"},  // rkJpeg
    {"PNG Options", "PNG (*.png)|*.png", "png"},                     // rkPng
    {"Tiff Options", "Tiff (*.tif,*.tiff)|*.tif;*.tiff", ".tif"},    // rkTiff
}};

// The panels of the stack, in the order of the page choices' numbers.
int PanelIndex(TRasterPageChoice choice)
{
    // The choices count from 1 and the stack from 0, so rpCurrentPage is panel 0. The arrays in
    // ChoiceButton and NameOfChoice are laid out in this same order and must change together with
    // it.
    return int(choice) - 1;
}

QComboBox *NewList(QWidget *parent, const QStringList &items)
{
    auto *list = new QComboBox(parent);
    list->addItems(items);
    return list;
}

QSpinBox *NewPageEdit(QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    // Only page 1 can be entered until Load widens the range to the pages of the log.
    edit->setRange(1, 1);
    edit->setMinimumWidth(80);
    return edit;
}

}  // namespace

TRasterOptionsFrm::TRasterOptionsFrm(TRasterKind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    setWindowTitle(QStringLiteral("Export Options"));
    const TRasterKindInfo &info = kKinds[size_t(kind)];
    m_buttons = NewDialogButtons(*this, QStringLiteral("log_view_export"));

    auto *setup = new QGroupBox(QStringLiteral("Page Setup"), this);
    m_dpi = new QSpinBox(setup);
    m_dpi->setRange(1, 4800);
    m_xMargin = NewMarginEdit(setup);
    m_yMargin = NewMarginEdit(setup);
    m_xUnit = new QLabel(setup);
    m_yUnit = new QLabel(setup);
    auto *setupForm = new QFormLayout(setup);
    setupForm->addRow(QStringLiteral("Pixels Per Inch"), m_dpi);
    setupForm->addRow(QStringLiteral("Left/Right Margin"), MarginRow(m_xMargin, m_xUnit));
    setupForm->addRow(QStringLiteral("Top/Bottom Margin"), MarginRow(m_yMargin, m_yUnit));

    m_options = new QGroupBox(QString::fromLatin1(info.Group), this);
    m_depth = NewColorDepthList(m_options);
    auto *optionsForm = new QFormLayout(m_options);
    optionsForm->addRow(QStringLiteral("Color Depth"), m_depth);
    if (kind == rkJpeg) {
        // The quality edit is made for JPEG alone and the compression list for PNG and TIFF alone.
        // Load and Store test these pointers before using them, and code added later has to do the
        // same.
        m_quality = new QSpinBox(m_options);
        m_quality->setRange(0, 100);
        m_quality->setSingleStep(10);
        m_quality->setValue(100);
        optionsForm->addRow(QStringLiteral("Quality (0..100)"), m_quality);
    } else if (kind == rkPng) {
        // The item index is the PNG compression number: Load and Store cast between the two, so
        // the order of the items matters.
        m_compression = NewList(m_options, {QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")});
        optionsForm->addRow(QStringLiteral("Compression"), m_compression);
    } else if (kind == rkTiff) {
        // Item index = the TIFF compression kind.
        m_compression =
            NewList(m_options, {QStringLiteral("None"), QStringLiteral("Packbits"), QStringLiteral("Group 3 1d"),
                                QStringLiteral("Group 3 2d"), QStringLiteral("Group 4"), QStringLiteral("ZLib"),
                                QStringLiteral("JPEG"), QStringLiteral("LZW ")});
        optionsForm->addRow(QStringLiteral("Compression"), m_compression);
    }

    auto *choices = new QGroupBox(this);
    m_onePage = new QRadioButton(QStringLiteral("Entire Log on One Page"), choices);
    m_onePage->setToolTip(QStringLiteral("Export the entire log on 1 page (may not be possible with long logs)"));
    m_currentPage = new QRadioButton(QStringLiteral("Current Page"), choices);
    m_allPages = new QRadioButton(QStringLiteral("All Pages"), choices);
    m_allPages->setToolTip(QStringLiteral("Export all pages"));
    m_selectPages = new QRadioButton(QStringLiteral("Select Pages"), choices);
    m_selectPages->setToolTip(QStringLiteral("Export a selected range of pages"));
    auto *choiceLayout = new QVBoxLayout(choices);
    for (QRadioButton *button : {m_onePage, m_currentPage, m_allPages, m_selectPages})
        choiceLayout->addWidget(button);

    // One panel per page choice; only the chosen one takes room.
    m_panels = new QStackedWidget(this);
    // Each panel is put at the place of its choice first and added to the stack afterwards, so the
    // stack index equals PanelIndex whatever order the panels are built in. Building them also
    // creates the name edits and page edits that the connections below need.
    std::array<QWidget *, 4> panels{};
    panels[size_t(PanelIndex(rpCurrentPage))] = NewNamePanel(QStringLiteral("Filename"), m_currentName);
    panels[size_t(PanelIndex(rpAllPages))] = NewNamePanel(QStringLiteral("Root Filename "), m_allName);
    panels[size_t(PanelIndex(rpSelectPages))] = NewSelectPanel();
    panels[size_t(PanelIndex(rpOnePage))] = NewOnePagePanel();
    for (QWidget *panel : panels)
        m_panels->addWidget(panel);
    for (TSaveFileEdit *edit : {m_onePageName, m_currentName, m_allName, m_selectName}) {
        edit->Filter = QString::fromLatin1(info.Filter);
        edit->DefaultExt = QString::fromLatin1(info.DefaultExt);
        // A name the user chose under one page choice stays when another is
        // chosen: for numbered pages it is the root name.
        connect(edit, &TSaveFileEdit::FileNameChosen, this, [this, edit](const QString &name) {
            for (TSaveFileEdit *other : {m_onePageName, m_currentName, m_allName, m_selectName})
                if (other != edit)
                    other->SetFileName(name);
        });
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(setup);
    layout->addWidget(m_options);
    layout->addWidget(choices);
    layout->addWidget(m_panels);
    layout->addWidget(m_buttons.Row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QRadioButton *button : {m_onePage, m_currentPage, m_allPages, m_selectPages})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // A change of choice makes two buttons signal, the one going off and the one going on.
            // Only the second is acted on, so the panel is switched once.
            if (on)
                ShowPanelOf(Choice());
        });
    // Editing a page number means a range of pages.
    for (QSpinBox *edit : {m_startPage, m_endPage})
        connect(edit, &QSpinBox::valueChanged, this, [this] { m_selectPages->setChecked(true); });
    // Checked only after the connections are made, so that the signal runs ShowPanelOf and the
    // first panel gets its size.
    m_currentPage->setChecked(true);
}

TSaveFileEdit *TRasterOptionsFrm::NameEdit(QWidget *parent)
{
    return new TSaveFileEdit(parent);
}

// The edit is returned through the reference, which sets the caller's member. The constructor uses
// this for the two panels that hold nothing but a name.
QWidget *TRasterOptionsFrm::NewNamePanel(const QString &caption, TSaveFileEdit *&edit)
{
    auto *panel = new QWidget(this);
    edit = NameEdit(panel);
    auto *form = new QFormLayout(panel);
    form->addRow(caption, edit);
    return panel;
}

QWidget *TRasterOptionsFrm::NewSelectPanel()
{
    auto *panel = new QWidget(this);
    m_selectName = NameEdit(panel);
    m_startPage = NewPageEdit(panel);
    m_endPage = NewPageEdit(panel);
    auto *form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Root Filename "), m_selectName);
    form->addRow(QStringLiteral("Start Page"), m_startPage);
    form->addRow(QStringLiteral("End Page"), m_endPage);
    return panel;
}

QWidget *TRasterOptionsFrm::NewOnePagePanel()
{
    auto *panel = new QWidget(this);
    m_onePageName = NameEdit(panel);
    m_header = NewList(panel, {QStringLiteral("None"), QStringLiteral("Header 1"), QStringLiteral("Header 2")});
    m_footer = NewList(panel, {QStringLiteral("None"), QStringLiteral("Footer 1"), QStringLiteral("Footer 2")});
    m_scale = new TDecimalEdit(panel, 9);
    m_scale->setRange(0.0, 1e9);
    m_scale->setMinimumWidth(160);
    m_scaleUnit = new QLabel(panel);
    m_display = new QCheckBox(QStringLiteral("Display in Default Viewer"), panel);
    auto *scaleRow = new QHBoxLayout;
    scaleRow->addWidget(m_scale);
    scaleRow->addWidget(m_scaleUnit);
    scaleRow->addStretch(1);
    auto *form = new QFormLayout(panel);
    form->addRow(QStringLiteral("Filename"), m_onePageName);
    form->addRow(QStringLiteral("Header"), m_header);
    form->addRow(QStringLiteral("Footer"), m_footer);
    form->addRow(QStringLiteral("Scale"), scaleRow);
    form->addRow(m_display);
    return panel;
}

// A stacked widget takes its size hint from all its pages, but a page whose vertical policy is
// Ignored adds no height. Every page is therefore set again on each switch, and updateGeometry
// makes the dialog's fixed-size layout follow the new height.
void TRasterOptionsFrm::ShowPanelOf(TRasterPageChoice choice)
{
    m_panels->setCurrentIndex(PanelIndex(choice));
    // The stack is as tall as the chosen panel, not as the tallest one.
    for (int i = 0; i < m_panels->count(); ++i)
        m_panels->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == m_panels->currentIndex()
                                                                       ? QSizePolicy::Preferred
                                                                       : QSizePolicy::Ignored);
    m_panels->updateGeometry();
}

QRadioButton *TRasterOptionsFrm::ChoiceButton(TRasterPageChoice choice) const
{
    const std::array<QRadioButton *, 4> buttons{m_currentPage, m_allPages, m_selectPages, m_onePage};
    return buttons[size_t(PanelIndex(choice))];
}

// The one-page choice is the remainder: it is returned when none of the other three buttons is
// checked.
TRasterPageChoice TRasterOptionsFrm::Choice() const
{
    if (m_currentPage->isChecked())
        return rpCurrentPage;
    if (m_allPages->isChecked())
        return rpAllPages;
    if (m_selectPages->isChecked())
        return rpSelectPages;
    return rpOnePage;
}

// The four buttons share a parent, so checking one clears the others, and its signal brings up the
// matching panel. If the button is already checked, no signal is sent and the panel stays.
void TRasterOptionsFrm::SetChoice(TRasterPageChoice choice)
{
    ChoiceButton(choice)->setChecked(true);
}

TSaveFileEdit *TRasterOptionsFrm::NameOfChoice(TRasterPageChoice choice) const
{
    const std::array<TSaveFileEdit *, 4> names{m_currentName, m_allName, m_selectName, m_onePageName};
    return names[size_t(PanelIndex(choice))];
}

void TRasterOptionsFrm::Load(const TRasterExportChoice &choice, bool inches)
{
    m_unit = LengthUnit(inches);
    m_xUnit->setText(m_unit.Name);
    m_yUnit->setText(m_unit.Name);
    m_scaleUnit->setText(inches ? QStringLiteral("units/inch") : QStringLiteral("units/cm"));
    // The edit for the current page is left out here; PrepareShow fills it from the one-page edit.
    for (TSaveFileEdit *edit : {m_onePageName, m_allName, m_selectName})
        edit->SetFileName(choice.FileName);
    m_dpi->setValue(choice.Dpi);
    SetMargin(*m_xMargin, choice.XMargin, m_unit);
    SetMargin(*m_yMargin, choice.YMargin, m_unit);
    SetChoice(choice.OnePage ? rpOnePage : rpAllPages);
    // A changed page number checks "Select Pages", so without the blockers filling these edits
    // would undo the choice set just above. They last until the end of the function and also cover
    // setRange, which can change a value by cutting it to the new range.
    const QSignalBlocker startBlock(m_startPage), endBlock(m_endPage);
    // An end page of 12 allows 1 to 12, and an end page of 0 still allows page 1.
    for (QSpinBox *edit : {m_startPage, m_endPage})
        edit->setRange(1, std::max(1, choice.EndPage));
    m_startPage->setValue(choice.StartPage);
    m_endPage->setValue(choice.EndPage);
    m_scale->setValue(choice.OnePageScale);
    m_header->setCurrentIndex(choice.Header);
    m_footer->setCurrentIndex(choice.Footer);
    SetColorDepth(*m_depth, choice.Picture.ColorDepth);
    if (m_quality)
        m_quality->setValue(choice.Picture.JpegQuality);
    // The same list serves both kinds, so the kind decides which of the two compression fields its
    // index comes from.
    if (m_compression)
        m_compression->setCurrentIndex(m_kind == rkPng ? int(choice.Picture.PngCompression)
                                                       : int(choice.Picture.TiffCompression));
    SetDisplayOption(*m_display, choice.Display, choice.NoViewer);
}

// Must run after Load: it copies the name that Load put into the one-page edit, and it replaces
// the page choice and the scale that Load set with those from the settings.
void TRasterOptionsFrm::PrepareShow()
{
    const TDNA &settings = DNA();
    for (TSaveFileEdit *edit : {m_onePageName, m_currentName, m_allName, m_selectName})
        edit->InitialDir = settings.ProjectFolder;
    m_currentName->SetFileName(m_onePageName->FileName());
    const int remembered = settings.ExportType;
    // A stored number outside the known choices, such as 0, falls back to the current page.
    // Without the check it would lead PanelIndex outside the four-element arrays.
    SetChoice(remembered >= rpCurrentPage && remembered <= rpOnePage ? TRasterPageChoice(remembered) : rpCurrentPage);
    m_scale->setValue(settings.ScaleY);
}

// Only the name edit of the chosen panel is tested, and a name of blanks alone counts as empty.
// After the warning the dialog stays open with the focus in that edit.
void TRasterOptionsFrm::accept()
{
    const TRasterPageChoice choice = Choice();
    TSaveFileEdit *name = NameOfChoice(choice);
    if (name->FileName().trimmed().isEmpty()) {
        const bool single = choice == rpCurrentPage || choice == rpOnePage;
        ZardozWarning(single ? QStringLiteral("A filename is required.")
                             : QStringLiteral("A root filename is required."));
        name->Edit()->setFocus();
        return;
    }
    QDialog::accept();
}

// Both accept and reject of a QDialog end in done, so the page choice is remembered after Cancel
// as well as after OK.
void TRasterOptionsFrm::done(int result)
{
    DNA().ExportType = int(Choice());
    QDialog::done(result);
}

void TRasterOptionsFrm::Store(TRasterExportChoice &choice) const
{
    const TRasterPageChoice page = Choice();
    // For all pages and for selected pages both flags are false, and the two cases differ only in
    // the page range.
    choice.CurrentPage = page == rpCurrentPage;
    choice.OnePage = page == rpOnePage;
    choice.FileName = NameOfChoice(page)->FileName();
    // Fields that belong to another page choice are not written. With "All Pages", for example,
    // the start page, end page, header, footer and scale keep the values the caller passed in.
    if (page == rpOnePage) {
        choice.Header = m_header->currentIndex();
        choice.Footer = m_footer->currentIndex();
        choice.OnePageScale = m_scale->value();
    } else if (page == rpSelectPages) {
        choice.StartPage = m_startPage->value();
        choice.EndPage = m_endPage->value();
    }
    choice.Dpi = m_dpi->value();
    // The margins are converted back with the unit that Load chose, so Store relies on Load having
    // run with the right setting.
    choice.XMargin = MarginOf(*m_xMargin, m_unit);
    choice.YMargin = MarginOf(*m_yMargin, m_unit);
    choice.Picture.Kind = m_kind;
    choice.Picture.ColorDepth = ColorDepthOf(*m_depth);
    if (m_quality)
        choice.Picture.JpegQuality = m_quality->value();
    // A list without a selection has index -1, which is raised to 0 so that the cast gives the
    // first compression kind.
    if (m_compression && m_kind == rkPng)
        choice.Picture.PngCompression = TPngCompression(std::max(0, m_compression->currentIndex()));
    if (m_compression && m_kind == rkTiff)
        choice.Picture.TiffCompression = TTiffCompression(std::max(0, m_compression->currentIndex()));
    choice.Display = m_display->isChecked();
}

// The picture kind in the choice decides which controls the form is built with, so the caller has
// to set it beforehand. After Cancel the choice is unchanged, though the settings have already
// taken the page choice through done.
bool ExecuteRasterOptions(TRasterExportChoice &choice, bool inches, QWidget *parent)
{
    TRasterOptionsFrm form(choice.Picture.Kind, parent);
    form.Load(choice, inches);
    form.PrepareShow();
    if (RunPickerDialog(form) != QDialog::Accepted)
        return false;
    form.Store(choice);
    return true;
}
