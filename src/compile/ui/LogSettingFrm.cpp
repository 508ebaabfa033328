/*
 * Asks for the settings a log is compiled with: design file, depths, scale, page layout and date
 * filter. The constructor builds the controls, fills them from the stored settings and fits a
 * scale when none is remembered. While the dialog is open, ControlValues gathers the controls into
 * one TLogSettingValues, which the scale calculations and ProcessClick work from. The dialog works
 * on its own design, m_design, and only a successful ProcessClick writes the settings, the filter
 * and the caller's design. ExecuteLogSettings wraps all this and hands the depths back.
 */
#include "compile/ui/LogSettingFrm.h"

#include "shell/ui/DialogEdits.h"
#include "designer/ui/PageSetupDlg.h"
#include "editor/ui/RowDateDlgs.h"
#include "platform/ui/DialogButtonRow.h"
#include "shell/DateFilter.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"
#include "shell/LengthUnitText.h"
#include "shell/ZardozFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

QDateTimeEdit *DatePicker(QWidget *parent, const QString &name)
{
    auto *edit = new QDateTimeEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    // Dates show in the user's one format, as everywhere else.
    edit->setDisplayFormat(QtDateTimeFormat(LocalFormatSettings()));
    return edit;
}

// A check box with a clickable caption beside it that toggles it, as the
// "More" and "Date/Time Filter" switches are.
QCheckBox *PanelSwitch(QWidget *parent, const QString &name, QLabel *&label, const QString &caption)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(name);
    label = new QLabel(caption, parent);
    // The caption's name replaces the last two letters of the box's: "MoreCb" gives "MoreLbl".
    // eventFilter and MoreToggled look for exactly these names, so renaming a switch means
    // changing them too.
    label->setObjectName(name.left(name.size() - 2) + QStringLiteral("Lbl"));
    // A label has no click signal of its own, so the parent watches its events. The parent has to
    // be the dialog, whose eventFilter does the toggling.
    label->installEventFilter(parent);
    return box;
}

}  // namespace

// m_design starts from the caller's design and can be replaced by LoadDesign without touching the
// caller's. KB and TD start as the depths passed in and hold the answer that ExecuteLogSettings
// reads after the dialog closes.
TLogSettingFrm::TLogSettingFrm(double StartDepth, double EndDepth, double MinDepth, double MaxDepth,
                               TLogDesignChoice &LDFX, TTimeDateFilter &DateFilter, bool HideDepths, QWidget *parent)
    : QDialog(parent), KB(StartDepth), TD(EndDepth), m_callersDesign(LDFX), m_design(LDFX.Design(), LDFX.File()),
      m_filter(DateFilter), m_hideDepths(HideDepths), m_minDepth(MinDepth), m_maxDepth(MaxDepth)
{
    setObjectName(QStringLiteral("LogSettingFrm"));
    setWindowTitle(QStringLiteral("Log Settings"));

    // The Build functions create the controls that LoadControls and the lines after it use, so
    // they all run first. Their order here is the order down the dialog.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildDesignAndDepths());
    layout->addWidget(BuildScale());
    layout->addWidget(BuildPages());
    layout->addWidget(BuildMore());
    layout->addWidget(BuildFilter());

    auto *process = new QPushButton(QStringLiteral("Process"), this);
    process->setObjectName(QStringLiteral("BitBtn1"));
    process->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("BitBtn3"));
    layout->addWidget(NewDialogButtonRow(this, {{process, QDialogButtonBox::AcceptRole},
                                                {cancel, QDialogButtonBox::RejectRole},
                                                {help, QDialogButtonBox::HelpRole}}));
    // The window keeps to its layout's size hint and can't be resized by hand, so it grows and
    // shrinks with the "More" and filter panels.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Process goes through ProcessClick, not straight to accept, so that a bad entry or a design
    // that fails to load keeps the dialog open.
    connect(process, &QPushButton::clicked, this, &TLogSettingFrm::ProcessClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("compile_intro")); });

    const TLogSettingValues values = TLogSettingValues::From(DNA(), DateFilter, StartDepth, EndDepth);
    LoadControls(values);
    // The dialog opens on the design the settings name, which may be another
    // than the caller's (a design window showing another file): the scale is
    // fitted to, and the compile made with, the design named.
    if (!m_design.IsOf(values.DesignFile) && QFileInfo(values.DesignFile).isFile())
        LoadDesign(values.DesignFile);

    // Without depth fields there is no range to enter, so the scale buttons that go with it are
    // disabled as a group. The fit below still works, as DataSpan then uses the data's own depths.
    StartEndPnl->setVisible(!HideDepths);
    CalcScaleGb->setEnabled(!HideDepths);
    // A scale remembered for this design and span stays as loaded. This comes after the design was
    // loaded above, because the fit measures with m_design.
    if (!ScaleRememberedFor(DNA(), values.DesignFile, DataSpan(values)))
        FitScaleToData();
}

// The depth fields sit in a panel of their own, StartEndPnl, so the constructor can hide them
// together with their labels and "<<" buttons. Those buttons copy the data's lowest and highest
// depth into the fields.
QWidget *TLogSettingFrm::BuildDesignAndDepths()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *designRow = new QFormLayout;
    LdfxEd = new TFileNameEdit(QStringLiteral("LdfxEd"), FileDialogMode::Open, panel);
    LdfxEd->Filter = kDesignFileFilter;
    LdfxEd->DefaultExt = QStringLiteral(".LDFX8");
    LdfxEd->InitialDir = DNA().ProjectFolder;
    LdfxEd->MustExist = true;
    LdfxEd->setToolTip(QStringLiteral("Select a Log Design"));
    designRow->addRow(QStringLiteral("Log Template"), LdfxEd);
    layout->addLayout(designRow);
    // textChanged comes for text set by code as well as typed text, which is why LoadControls
    // raises m_loading around its setText.
    connect(LdfxEd, &TFileNameEdit::textChanged, this, &TLogSettingFrm::DesignFileChanged);

    StartEndPnl = new QWidget(panel);
    StartEndPnl->setObjectName(QStringLiteral("StartEndPnl"));
    auto *grid = new QGridLayout(StartEndPnl);
    grid->setContentsMargins(0, 0, 0, 0);
    StartDepthEd = new TFloatEdit(QStringLiteral("StartDepthEd"), 9, StartEndPnl);
    EndDepthEd = new TFloatEdit(QStringLiteral("EndDepthEd"), 9, StartEndPnl);
    MinDepthUpdateBtn = new QPushButton(QStringLiteral("<<"), StartEndPnl);
    MinDepthUpdateBtn->setObjectName(QStringLiteral("MinDepthUpdateBtn"));
    MaxDepthUpdateBtn = new QPushButton(QStringLiteral("<<"), StartEndPnl);
    MaxDepthUpdateBtn->setObjectName(QStringLiteral("MaxDepthUpdateBtn"));
    for (QPushButton *button : {MinDepthUpdateBtn, MaxDepthUpdateBtn}) {
        button->setToolTip(QStringLiteral("Based on actual depths in data."));
        button->setMaximumWidth(40);
    }
    MinDepthLbl = new QLabel(StartEndPnl);
    MinDepthLbl->setObjectName(QStringLiteral("MinDepthLbl"));
    MaxDepthLbl = new QLabel(StartEndPnl);
    MaxDepthLbl->setObjectName(QStringLiteral("MaxDepthLbl"));
    grid->addWidget(new QLabel(QStringLiteral("Start Depth"), StartEndPnl), 0, 0);
    grid->addWidget(StartDepthEd, 0, 1);
    grid->addWidget(MinDepthUpdateBtn, 0, 2);
    grid->addWidget(MinDepthLbl, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("End Depth"), StartEndPnl), 1, 0);
    grid->addWidget(EndDepthEd, 1, 1);
    grid->addWidget(MaxDepthUpdateBtn, 1, 2);
    grid->addWidget(MaxDepthLbl, 1, 3);
    grid->setColumnStretch(3, 1);
    layout->addWidget(StartEndPnl);
    connect(MinDepthUpdateBtn, &QPushButton::clicked, this, [this] { StartDepthEd->SetValue(m_minDepth); });
    connect(MaxDepthUpdateBtn, &QPushButton::clicked, this, [this] { EndDepthEd->SetValue(m_maxDepth); });
    return panel;
}

// m_scaleTyped is set from textEdited, which a QLineEdit sends for the user's edits but not for
// setText. A scale that is calculated therefore doesn't count as typed, and choosing another
// design may still replace it.
QWidget *TLogSettingFrm::BuildScale()
{
    auto *panel = new QWidget(this);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *left = new QFormLayout;
    ScaleEd = new TFloatEdit(QStringLiteral("ScaleEd"), 9, panel);
    // A scale the user typed is kept when another design is chosen afterwards.
    connect(ScaleEd, &QLineEdit::textEdited, this, [this] { m_scaleTyped = true; });
    ScaleEd->setToolTip(QStringLiteral("Depth units per output units"));
    // Index 0 stands for inches in LoadControls, ControlValues, PageDimensionsClick and the margin
    // label below, so the order of the two entries is fixed.
    UnitsCmb = ChoiceCombo(panel, QStringLiteral("UnitsCmb"),
                           {QStringLiteral("Units Per Inch"), QStringLiteral("Units Per Centimeter")});
    auto *pageDims = new QPushButton(QStringLiteral("Page Dimensions"), panel);
    pageDims->setObjectName(QStringLiteral("Button2"));
    MarginEd = new TFloatEdit(QStringLiteral("MarginEd"), 9, panel);
    MarginEd->setToolTip(QStringLiteral("Margin between the log body and the header and footer"));
    left->addRow(QStringLiteral("Scale"), ScaleEd);
    left->addRow(QString(), UnitsCmb);
    left->addRow(QString(), pageDims);
    // The margin is in the unit the scale is given per, and says so.
    auto *marginUnit = new QLabel(panel);
    marginUnit->setObjectName(QStringLiteral("MarginUnitLbl"));
    const auto showMarginUnit = [this, marginUnit] {
        marginUnit->setText(LengthUnitText(UnitsCmb->currentIndex() == 0));
    };
    connect(UnitsCmb, &QComboBox::currentIndexChanged, this, showMarginUnit);
    // The connection reports only later changes, so the label gets its first text here.
    showMarginUnit();
    auto *marginRow = new QHBoxLayout;
    marginRow->addWidget(MarginEd);
    marginRow->addWidget(marginUnit);
    left->addRow(QStringLiteral("Header/Footer to Body Margin"), marginRow);
    layout->addLayout(left);

    CalcScaleGb = new QGroupBox(QStringLiteral("Calculate the Scale"), panel);
    CalcScaleGb->setObjectName(QStringLiteral("CalcScaleGb"));
    auto *calc = new QGridLayout(CalcScaleGb);
    CalcUperPageBtn = new QPushButton(QStringLiteral("Units Per Page"), CalcScaleGb);
    CalcUperPageBtn->setObjectName(QStringLiteral("CalcUperPageBtn"));
    CalcUperPageBtn->setToolTip(QStringLiteral("Calculate a scale to fit a specified number of depth units per page"));
    UnitsPerPageEd = new TFloatEdit(QStringLiteral("UnitsPerPageEd"), 9, CalcScaleGb);
    UnitsPerPageEd->setToolTip(QStringLiteral("Depth Units per page"));
    FitToPageBtn = new QPushButton(QStringLiteral("Fit To Page"), CalcScaleGb);
    FitToPageBtn->setObjectName(QStringLiteral("FitToPageBtn"));
    FitToPageBtn->setToolTip(QStringLiteral("Calculate a scale to fit the log to 1 page"));
    calc->addWidget(CalcUperPageBtn, 0, 0);
    calc->addWidget(UnitsPerPageEd, 0, 1);
    calc->addWidget(FitToPageBtn, 1, 0);
    layout->addWidget(CalcScaleGb);

    connect(pageDims, &QPushButton::clicked, this, &TLogSettingFrm::PageDimensionsClick);
    // false fits the number in UnitsPerPageEd to a page, true fits the whole range from start to
    // end depth.
    connect(CalcUperPageBtn, &QPushButton::clicked, this, [this] { CalcScale(false); });
    connect(FitToPageBtn, &QPushButton::clicked, this, [this] { CalcScale(true); });
    return panel;
}

QWidget *TLogSettingFrm::BuildPages()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *row = new QHBoxLayout;
    // Index 0 is page breaks and 1 is continuous; LoadControls, ControlValues and PageStyleChanged
    // rely on that order.
    PageCmb =
        ChoiceCombo(panel, QStringLiteral("PageCmb"), {QStringLiteral("Page Breaks"), QStringLiteral("Continuous")});
    PageCmb->setToolTip(QStringLiteral("Break on pages or plot continuously"));
    TitleCb = new QCheckBox(QStringLiteral("Title Page"), panel);
    TitleCb->setObjectName(QStringLiteral("TitleCb"));
    TitleCb->setToolTip(QStringLiteral("Include a title page"));
    // Despite its ending CollarCb is a radio button. It and ElevationRb exclude each other by
    // sharing this panel as parent, so another radio button put directly on the panel would join
    // their choice.
    CollarCb = new QRadioButton(QStringLiteral("Use Collar Elevation"), panel);
    CollarCb->setObjectName(QStringLiteral("CollarCb"));
    ElevationRb = new QRadioButton(QStringLiteral("Use Elevation"), panel);
    ElevationRb->setObjectName(QStringLiteral("RadioButton1"));
    row->addWidget(PageCmb);
    row->addWidget(TitleCb);
    row->addStretch(1);
    row->addWidget(CollarCb);
    row->addWidget(ElevationRb);
    layout->addLayout(row);

    auto *groups = new QHBoxLayout;
    // Makes one group box with a header list and a footer list. The two list pointers are taken by
    // reference, so the call fills the dialog's members directly; the box is returned for the
    // caller that needs to keep it.
    auto group = [&](const QString &caption, const QString &name, QComboBox *&header, const QString &headerName,
                     QComboBox *&footer, const QString &footerName) {
        auto *box = new QGroupBox(caption, panel);
        box->setObjectName(name);
        auto *boxLayout = new QVBoxLayout(box);
        header = ChoiceCombo(box, headerName, HeaderChoices());
        footer = ChoiceCombo(box, footerName, FooterChoices());
        boxLayout->addWidget(header);
        boxLayout->addWidget(footer);
        groups->addWidget(box);
        return box;
    };
    group(QStringLiteral("First Page "), QStringLiteral("FirstPageGb"), FirstPageHeaderCmb,
          QStringLiteral("FirstPageHeaderCmb"), FirstPageFooterCmb, QStringLiteral("FirstPageFooterCmb"));
    // Only this box is kept, because PageStyleChanged enables or disables the middle pages as a
    // whole.
    MidPageGb = group(QStringLiteral("Middle Pages"), QStringLiteral("MidPageGb"), MidPageHeaderCmb,
                      QStringLiteral("MidPageHeaderCmb"), MidPageFooterCmb, QStringLiteral("MidPageFooterCmb"));
    group(QStringLiteral("Last Page "), QStringLiteral("LastPageGb"), LastPageHeaderCmb,
          QStringLiteral("LastPageHeaderCmb"), LastPageFooterCmb, QStringLiteral("LastPageFooterCmb"));
    layout->addLayout(groups);

    EmbedCb = new QCheckBox(QStringLiteral("Embed System Files"), panel);
    EmbedCb->setObjectName(QStringLiteral("EmbedCb"));
    EmbedCb->setToolTip(QStringLiteral("Embed system files (Pattern, Symbol and Keyword) in the compiled log."));
    EmbedCb->setWhatsThis(
        QStringLiteral("Embedding system files creates larger files but insures consistency when sent to clients."));
    layout->addWidget(EmbedCb);

    connect(PageCmb, &QComboBox::currentIndexChanged, this, &TLogSettingFrm::PageStyleChanged);
    return panel;
}

QWidget *TLogSettingFrm::BuildMore()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *label = nullptr;
    // The dialog is passed as parent, not the panel, because PanelSwitch also makes that parent
    // the caption's event filter. Adding the row to the panel's layout then moves box and caption
    // into the panel, and the filter stays in place.
    MoreCb = PanelSwitch(this, QStringLiteral("MoreCb"), label, QStringLiteral("More"));
    auto *row = new QHBoxLayout;
    row->addWidget(MoreCb);
    row->addWidget(label);
    row->addStretch(1);
    layout->addLayout(row);

    MorePnl = new QWidget(panel);
    MorePnl->setObjectName(QStringLiteral("MorePnl"));
    auto *form = new QFormLayout(MorePnl);
    StartPageEd = new QSpinBox(MorePnl);
    StartPageEd->setObjectName(QStringLiteral("StartPageEd"));
    StartPageEd->setRange(-99999, 99999);
    StartPageEd->setToolTip(QStringLiteral("Change the displayed page number"));
    SeparateCb = new QCheckBox(QStringLiteral("Display in Separate Window"), MorePnl);
    SeparateCb->setObjectName(QStringLiteral("SeparateCb"));
    SeparateCb->setToolTip(QStringLiteral("Open the compiled log in a non-docked window"));
    PatternFactorEd = new TFloatEdit(QStringLiteral("PatternFactorEd"), 9, MorePnl);
    form->addRow(QStringLiteral("Starting Page Number"), StartPageEd);
    form->addRow(QString(), SeparateCb);
    form->addRow(QStringLiteral("Pattern Density Factor"), PatternFactorEd);
    layout->addWidget(MorePnl);
    // Hidden to match the unchecked MoreCb; from here on MoreToggled keeps the two in step.
    MorePnl->setVisible(false);

    connect(MoreCb, &QCheckBox::toggled, this, &TLogSettingFrm::MoreToggled);
    return panel;
}

// FilterPageCb only folds the panel in and out. Whether dates are filtered is decided by
// DateFilterCb inside it, so folding the panel away leaves an active filter on.
QWidget *TLogSettingFrm::BuildFilter()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *label = nullptr;
    FilterPageCb = PanelSwitch(this, QStringLiteral("FilterPageCb"), label, QStringLiteral("Date/Time Filter"));
    auto *row = new QHBoxLayout;
    row->addWidget(FilterPageCb);
    row->addWidget(label);
    row->addStretch(1);
    layout->addLayout(row);

    FilterPnl = new QWidget(panel);
    FilterPnl->setObjectName(QStringLiteral("FilterPnl"));
    auto *grid = new QGridLayout(FilterPnl);
    DateFilterCb = new QCheckBox(QStringLiteral("Filter"), FilterPnl);
    DateFilterCb->setObjectName(QStringLiteral("DateFilterCb"));
    // These two radio buttons have FilterPnl as parent, so they exclude each other without
    // disturbing the elevation choice on the pages panel.
    ExactDateRb = new QRadioButton(QStringLiteral("Exact Date"), FilterPnl);
    ExactDateRb->setObjectName(QStringLiteral("ExactDateRb"));
    ExactDateRb->setToolTip(QStringLiteral("Data matching the exact date"));
    DateRangeRb = new QRadioButton(QStringLiteral("Date Range"), FilterPnl);
    DateRangeRb->setObjectName(QStringLiteral("DateRangeRb"));
    DateRangeRb->setToolTip(QStringLiteral("Data between a starting and ending date"));
    ExactDateEd = DatePicker(FilterPnl, QStringLiteral("ExactDateEd"));
    StartDateEd = DatePicker(FilterPnl, QStringLiteral("StartDateEd"));
    EndDateEd = DatePicker(FilterPnl, QStringLiteral("EndDateEd"));
    UseTimeCb = new QCheckBox(QStringLiteral("Use Time"), FilterPnl);
    UseTimeCb->setObjectName(QStringLiteral("UseTimeCb"));
    grid->addWidget(DateFilterCb, 0, 0);
    grid->addWidget(ExactDateRb, 1, 0);
    grid->addWidget(ExactDateEd, 1, 1);
    grid->addWidget(DateRangeRb, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Start Date"), FilterPnl), 2, 1);
    grid->addWidget(StartDateEd, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("End Date"), FilterPnl), 3, 1);
    grid->addWidget(EndDateEd, 3, 2);
    grid->addWidget(UseTimeCb, 4, 0);
    layout->addWidget(FilterPnl);
    // The panel starts folded. LoadControls ticks FilterPageCb when the stored filter is on, which
    // opens it, so an active filter is in view from the start.
    FilterPnl->setVisible(false);

    connect(FilterPageCb, &QCheckBox::toggled, this, &TLogSettingFrm::FilterToggled);
    return panel;
}

// Fills every control from values, along with the page size, which has no control here. Setting a
// control sends its change signals, so the order and the m_loading flag matter.
void TLogSettingFrm::LoadControls(const TLogSettingValues &values)
{
    // Keeps DesignFileChanged from loading the design and fitting a scale while the other controls
    // are still unfilled. The constructor does both itself once everything is in place.
    m_loading = true;
    LdfxEd->setText(values.DesignFile);
    // Set after the text, since DesignFileChanged writes the bare name into the tooltip even while
    // loading; an empty name gets its hint back this way.
    LdfxEd->setToolTip(values.DesignFile.isEmpty() ? QStringLiteral("Select a Log Design") : values.DesignFile);
    m_loading = false;

    // Equal or reversed extremes, such as 0 and 0, say nothing about the data, so their labels and
    // the "<<" buttons are hidden.
    const bool showExtremes = m_maxDepth > m_minDepth;
    MinDepthLbl->setText(QStringLiteral("Minimum Depth: ") + FloatToStrDec(m_minDepth, 9));
    MaxDepthLbl->setText(QStringLiteral("Maximum Depth: ") + FloatToStrDec(m_maxDepth, 9));
    for (QWidget *widget :
         std::initializer_list<QWidget *>{MinDepthLbl, MaxDepthLbl, MinDepthUpdateBtn, MaxDepthUpdateBtn})
        widget->setVisible(showExtremes);

    StartDepthEd->SetValue(values.StartDepth);
    EndDepthEd->SetValue(values.EndDepth);
    ScaleEd->SetValue(TrimmedScale(values.ScaleY));
    MarginEd->SetValue(values.HeaderMargin);
    EmbedCb->setChecked(values.EmbedSysFiles);
    StartPageEd->setValue(values.StartingPage);
    SeparateCb->setChecked(values.SeparateLogView);
    TitleCb->setChecked(values.PlotReport);
    PageCmb->setCurrentIndex(values.Continuous ? 1 : 0);
    UnitsCmb->setCurrentIndex(values.Inches ? 0 : 1);
    UnitsPerPageEd->SetValue(values.UnitsPerPage);
    ShowPageFrame(FrameBoxes(), values);
    (values.UseCollar ? CollarCb : ElevationRb)->setChecked(true);
    PatternFactorEd->SetValue(values.PatternFactor);
    // The page size lives only in these members. LoadDesign and the page setup dialog can change
    // it, and ControlValues puts it back among the values.
    m_pageWidth = values.PageWidth;
    m_pageHeight = values.PageHeight;

    DateFilterCb->setChecked(values.FilterOn);
    (values.ExactDate ? ExactDateRb : DateRangeRb)->setChecked(true);
    ExactDateEd->setDateTime(DateTimeToQDateTime(values.ExactDateTime));
    StartDateEd->setDateTime(DateTimeToQDateTime(values.StartDateTime));
    EndDateEd->setDateTime(DateTimeToQDateTime(values.EndDateTime));
    UseTimeCb->setChecked(values.UseTime);
    FilterPageCb->setChecked(values.FilterOn);
    // Called directly because setCurrentIndex sends no signal when the index stays the same: a
    // paged log leaves the list at 0, and the frame lists would not be updated.
    PageStyleChanged();
}

// Reads the controls as they stand, without checking them, so the result may hold a reversed depth
// range or a useless scale. ProcessClick runs CheckLogSettings on it before anything is stored.
TLogSettingValues TLogSettingFrm::ControlValues() const
{
    TLogSettingValues v;
    v.DesignFile = LdfxEd->text();
    v.StartDepth = StartDepthEd->Value();
    v.EndDepth = EndDepthEd->Value();
    v.ScaleY = ScaleEd->Value();
    v.Inches = UnitsCmb->currentIndex() == 0;
    v.HeaderMargin = MarginEd->Value();
    v.Continuous = PageCmb->currentIndex() == 1;
    v.PlotReport = TitleCb->isChecked();
    v.UnitsPerPage = UnitsPerPageEd->Value();
    // ReadPageFrame answers only the page frame part of the values. Assigning through the base
    // reference replaces that part and leaves the fields already read above as they are.
    static_cast<TPageFrameSettings &>(v) = ReadPageFrame(FrameBoxes());
    v.UseCollar = CollarCb->isChecked();
    v.EmbedSysFiles = EmbedCb->isChecked();
    v.StartingPage = StartPageEd->value();
    v.SeparateLogView = SeparateCb->isChecked();
    v.PatternFactor = PatternFactorEd->Value();
    v.PageWidth = m_pageWidth;
    v.PageHeight = m_pageHeight;
    v.FilterOn = DateFilterCb->isChecked();
    v.ExactDate = ExactDateRb->isChecked();
    v.UseTime = UseTimeCb->isChecked();
    v.ExactDateTime = QDateTimeToDateTime(ExactDateEd->dateTime());
    v.StartDateTime = QDateTimeToDateTime(StartDateEd->dateTime());
    v.EndDateTime = QDateTimeToDateTime(EndDateEd->dateTime());
    return v;
}

// Replaces m_design with the file's design and takes over the page size that comes out of the
// load. A failure is shown to the user and answered with false, so callers must not go on to fit
// or compile.
bool TLogSettingFrm::LoadDesign(const QString &fn)
{
    try {
        // The load works on copies, so one that throws halfway leaves the dialog's page size as it
        // was.
        int width = m_pageWidth;
        int height = m_pageHeight;
        m_design.Load(fn, width, height);
        m_pageWidth = width;
        m_pageHeight = height;
        return true;
    } catch (const std::exception &e) {
        // The file name is put in front of the exception's text with nothing between them.
        ZardozError(QFileInfo(fn).fileName() + QString::fromUtf8(e.what()), 0);
        return false;
    }
}

// Runs at every change of the text, so also at each key typed into a path.
void TLogSettingFrm::DesignFileChanged(const QString &fn)
{
    LdfxEd->setToolTip(fn);
    // An unfinished path is no file yet and is passed over without a message; a design already
    // loaded isn't read again.
    if (m_loading || m_design.IsOf(fn) || !QFileInfo(fn).isFile())
        return;
    // The load comes first in the condition, so it happens even when the scale is to stay. The fit
    // follows only if the load worked, the user typed no scale and none is remembered for this
    // file and span.
    if (LoadDesign(fn) && !m_scaleTyped && !ScaleRememberedFor(DNA(), fn, DataSpan(ControlValues())))
        FitScaleToData();
}

// Checks the entries, makes sure the right design is loaded, and only then stores and closes. Each
// early return leaves the dialog open with nothing stored.
void TLogSettingFrm::ProcessClick()
{
    TLogSettingValues values = ControlValues();
    const TLogSettingFault fault = CheckLogSettings(values, !m_hideDepths);
    if (fault != TLogSettingFault::None) {
        ZardozError(LogSettingFaultText(fault), 0);
        // Only a wrong depth order and a bad scale point to one field, which is then selected for
        // retyping; other faults just show their text.
        TFloatEdit *focus = fault == TLogSettingFault::DepthOrder ? EndDepthEd
                            : fault == TLogSettingFault::Scale    ? ScaleEd
                                                                  : nullptr;
        if (focus) {
            focus->setFocus();
            focus->selectAll();
        }
        return;
    }
    // The design compiled with must be the one named: the caller's only when
    // it is that file's, else the file loaded here.
    if (!m_design.IsOf(values.DesignFile)) {
        // Reached when the name is no file or its earlier load failed. The new attempt reports the
        // error again and keeps the dialog open.
        if (!LoadDesign(values.DesignFile))
            return;
        // values was read before this load, so it still has the old page size and would store that
        // with the new design.
        values.PageWidth = m_pageWidth;
        values.PageHeight = m_pageHeight;
    }
    // Writing to the shared settings starts here, after the last point where the user can be sent
    // back.
    values.StoreTo(DNA(), m_filter, !m_hideDepths);
    // The span is measured with DataSpan, as it is where ScaleRememberedFor is asked, so that both
    // compare the same length.
    RememberScaleSpan(DNA(), DataSpan(values));
    // The caller gets the dialog's design only now; on Cancel this line isn't reached and the
    // caller's design stays.
    m_callersDesign.TakeFrom(m_design);
    // With the depths hidden, KB and TD keep the depths passed in, so the caller gets its own
    // numbers back.
    if (!m_hideDepths) {
        KB = values.StartDepth;
        TD = values.EndDepth;
    }
    accept();
}

// Answers a button press, so unlike FitScaleToData it warns when no scale fits the page. The
// depths and page settings are taken from the controls as they are now, before any Process.
void TLogSettingFrm::CalcScale(bool FitToPage)
{
    const TLogSettingValues values = ControlValues();
    // The order of the depths doesn't matter here: 100 to 350 and 350 to 100 both give 250 units.
    const double units = FitToPage ? std::abs(values.EndDepth - values.StartDepth) : values.UnitsPerPage;
    if (const std::optional<double> scale = ScaleToFit(values, m_design.Design(), units))
        ScaleEd->SetValue(TrimmedScale(*scale));
    else
        ZardozWarning(kPageTooSmallText);
}

// Sets a scale unasked, on opening or after a design change, so when nothing fits it leaves the
// scale alone without a message.
void TLogSettingFrm::FitScaleToData()
{
    const TLogSettingValues values = ControlValues();
    const double units = DataSpan(values);
    // Written as a negated test so that NaN is turned away along with zero and negative spans.
    if (!(units > 0))
        return;
    if (const std::optional<double> scale = ScaleToFit(values, m_design.Design(), units))
        ScaleEd->SetValue(TrimmedScale(*scale));
}

// The length of log the scale has to cover. With hidden depths it is the data's range, so 20 to
// 520 gives 500, and it can come out zero or negative; otherwise it is the distance between the
// entered depths, never negative.
double TLogSettingFrm::DataSpan(const TLogSettingValues &values) const
{
    return m_hideDepths ? m_maxDepth - m_minDepth : std::abs(values.EndDepth - values.StartDepth);
}

void TLogSettingFrm::PageDimensionsClick()
{
    // When the page setup is confirmed, the unit is read back from the shared settings so that the
    // list here agrees with it. A changed index also renews the margin's unit label through the
    // connection made in BuildScale.
    if (ShowPageSetupDlg(m_pageWidth, m_pageHeight))
        UnitsCmb->setCurrentIndex(DNA().Inches ? 0 : 1);
}

// A continuous log leaves only the first page's header and the last page's footer to choose, so
// the lists for the page breaks between them are disabled.
void TLogSettingFrm::PageStyleChanged()
{
    const bool paged = PageCmb->currentIndex() == 0;
    FirstPageFooterCmb->setEnabled(paged);
    MidPageGb->setEnabled(paged);
    LastPageHeaderCmb->setEnabled(paged);
}

void TLogSettingFrm::MoreToggled(bool on)
{
    MorePnl->setVisible(on);
    // BuildMore keeps no pointer to the caption, so it is found by the name PanelSwitch gave it.
    // The search covers nested children, which it needs as the caption sits inside a panel.
    if (auto *label = findChild<QLabel *>(QStringLiteral("MoreLbl")))
        label->setText(on ? QStringLiteral("Less") : QStringLiteral("More"));
    FitDialogHeight();
}

void TLogSettingFrm::FilterToggled(bool on)
{
    FilterPnl->setVisible(on);
    FitDialogHeight();
}

// Called after a panel was shown or hidden, to bring the window to the size its layout now asks
// for.
void TLogSettingFrm::FitDialogHeight()
{
    adjustSize();
}

// Makes a click on a caption toggle its check box, whose toggled signal then opens or folds the
// panel. The event is passed on to the base class, so the caption still receives it.
bool TLogSettingFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched->objectName() == QLatin1String("MoreLbl"))
            MoreCb->toggle();
        else if (watched->objectName() == QLatin1String("FilterPageLbl"))
            FilterPageCb->toggle();
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// The window the dialog stands over: the one that asked, else (a run that
// asks again from the event loop while no window is active) the main window,
// so that the dialog never opens in a corner of the screen.
QWidget *LogSettingsOwner()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // The first visible main window is taken; if there is none, the dialog opens without an owner.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<QMainWindow *>(window))
            return window;
    return nullptr;
}

}  // namespace

// Runs the dialog modally. On true the depths hold the answer, while ProcessClick has already
// updated the settings, LDFX and DateFilter; on false the depths are left as passed in. With
// HideDepths the depths come back unchanged either way.
bool ExecuteLogSettings(double &StartDepth, double &EndDepth, double MinDepth, double MaxDepth, TLogDesignChoice &LDFX,
                        TTimeDateFilter &DateFilter, bool HideDepths)
{
    TLogSettingFrm dialog(StartDepth, EndDepth, MinDepth, MaxDepth, LDFX, DateFilter, HideDepths, LogSettingsOwner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    StartDepth = dialog.KB;
    EndDepth = dialog.TD;
    return true;
}
