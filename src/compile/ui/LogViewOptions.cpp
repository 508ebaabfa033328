/*
 * Builds a side panel of log view options and moves their values to and from a log header.
 * ShowHeaderOptions fills the controls from a TLVHeader, the user edits them, and WriteHeader
 * checks the edits and stores them in a header. In between, the widgets hold the state, apart from
 * the page width and height, which are kept in members and changed through the page setup dialog.
 * Scale and margin are shown in the user's units and converted by the header's UnitScalar in both
 * directions. FitScale calculates a scale from the page and puts it in the Scale edit, so it
 * reaches a header through a later WriteHeader.
 */
#include "compile/ui/LogViewOptions.h"

#include "designer/ui/PageSetupDlg.h"
#include "log/LVHeader.h"
#include "platform/Compat.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kUnitTolerance = 1e-7;

// Formats with the same local settings ReadReal parses with, so a number shown in an edit can be
// read back under the user's decimal separator.
QString Real(double value)
{
    return FloatToStr(value, LocalFormatSettings());
}

QLineEdit *RealEdit(const QString &hint = QString())
{
    auto *edit = new QLineEdit;
    edit->setToolTip(hint);
    return edit;
}

// Callers work with the index of the chosen item, so the order of the strings passed in carries
// meaning.
QComboBox *Choices(const QStringList &items)
{
    auto *box = new QComboBox;
    box->addItems(items);
    // The panel is narrow: the lists take the width they are given.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    return box;
}

// The number in an edit; a warning naming the field, and the focus on the
// edit, when it holds none (or not a positive one where one is needed).
bool ReadReal(QLineEdit *edit, const QString &field, bool positive, double &value)
{
    // The sign is tested after the text has parsed, so a 0 in a field that must be positive
    // reaches the warning although it is a number. In that case value has already been
    // overwritten; callers must not use it after a false.
    if (TryStrToFloat(edit->text(), value, LocalFormatSettings()) && (!positive || value > 0.0))
        return true;
    ZardozWarning(positive ? Format(QStringLiteral("%s: \"%s\" is not a number greater than 0."), {field, edit->text()})
                           : Format(QStringLiteral("%s: \"%s\" is not a valid number."), {field, edit->text()}));
    // With the whole text selected, the user can type the correction straight over the rejected
    // entry.
    edit->setFocus();
    edit->selectAll();
    return false;
}

}  // namespace

TLogViewOptions::TLogViewOptions(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("ViewOptionsSb"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is fixed and there is no horizontal scroll bar, so a control wider than the panel
    // would be cut off with no way to scroll to it.
    setFixedWidth(kShownWidth);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(6, 4, 6, 6);

    m_hide = new QLabel(QStringLiteral("Hide"));
    m_hide->setObjectName(QStringLiteral("HidePnl"));
    m_hide->setToolTip(QStringLiteral("Hide the view options"));
    m_hide->setAlignment(Qt::AlignCenter);
    m_hide->setFrameShape(QFrame::StyledPanel);
    m_hide->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the panel watches the label's mouse events in
    // eventFilter.
    m_hide->installEventFilter(this);
    column->addWidget(m_hide);

    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_startDepth = RealEdit();
    m_endDepth = RealEdit();
    form->addRow(QStringLiteral("Start Depth"), m_startDepth);
    form->addRow(QStringLiteral("End Depth"), m_endDepth);
    m_scale = RealEdit(QStringLiteral("Vertical scale"));
    form->addRow(QStringLiteral("Scale"), m_scale);
    m_units = new QLabel(QStringLiteral("units per inch"));
    form->addRow(QString(), m_units);
    column->addLayout(form);

    m_pageDimensions = new QPushButton(QStringLiteral("Page Dimensions"));
    column->addWidget(m_pageDimensions);
    m_fitToPage = new QPushButton(QStringLiteral("Fit To Page"));
    column->addWidget(m_fitToPage);
    auto *perPage = new QHBoxLayout;
    m_unitsPerPageBtn = new QPushButton(QStringLiteral("Units Per Page"));
    m_unitsPerPage = RealEdit(QStringLiteral("Number of depth units per page"));
    perPage->addWidget(m_unitsPerPageBtn);
    perPage->addWidget(m_unitsPerPage);
    column->addLayout(perPage);

    // Captions above their controls, so every control has the panel's width.
    auto *pages = new QFormLayout;
    pages->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    pages->setRowWrapPolicy(QFormLayout::WrapAllRows);
    // The positions matter: index 0 is paged and index 1 continuous in PaginationChanged,
    // ShowHeaderOptions, WriteHeader and FitScale.
    m_pagination = Choices({QStringLiteral("Page Breaks"), QStringLiteral("Continuous")});
    m_pagination->setToolTip(QStringLiteral("Pagination"));
    pages->addRow(QStringLiteral("Pages"), m_pagination);
    m_title = new QCheckBox(QStringLiteral("Title Page"));
    pages->addRow(m_title);
    // FitScale compares the box indexes with hHeader1, hHeader2, fFooter1 and fFooter2, so these
    // lists must keep the order of those constants.
    const QStringList headers{QStringLiteral("No Header"), QStringLiteral("Header 1"), QStringLiteral("Header 2")};
    const QStringList footers{QStringLiteral("No Footer"), QStringLiteral("Footer 1"), QStringLiteral("Footer 2")};
    const QString rows[3] = {QStringLiteral("First Page"), QStringLiteral("Middle Pages"), QStringLiteral("Last Page")};
    for (int i = 0; i < 3; ++i) {
        m_headers[i] = Choices(headers);
        m_footers[i] = Choices(footers);
        auto *pair = new QHBoxLayout;
        pair->setSpacing(4);
        pair->addWidget(m_headers[i]);
        pair->addWidget(m_footers[i]);
        pages->addRow(rows[i], pair);
    }
    m_margin = RealEdit(QStringLiteral("Set the margin between the header/footer and the log body"));
    m_margin->setText(Real(0.125));
    pages->addRow(QStringLiteral("Margin"), m_margin);
    m_startPage = new QSpinBox;
    // QSpinBox clamps to this range, so a StartPage outside it would be shown, and then written
    // back, as the nearest limit.
    m_startPage->setRange(-99999, 99999);
    pages->addRow(QStringLiteral("Starting Page Number"), m_startPage);
    m_patternFactor = RealEdit();
    pages->addRow(QStringLiteral("Pattern Density Factor"), m_patternFactor);
    column->addLayout(pages);

    m_apply = new QPushButton(QStringLiteral("Apply"));
    m_apply->setDefault(true);
    m_apply->setAutoDefault(true);
    column->addWidget(m_apply);
    m_hideOnNew = new QCheckBox(QStringLiteral("Hide Options on New LogView"));
    column->addWidget(m_hideOnNew);
    column->addStretch(1);
    setWidget(body);

    connect(m_apply, &QPushButton::clicked, this, &TLogViewOptions::ApplyClicked);
    connect(m_pagination, &QComboBox::activated, this, [this] { PaginationChanged(); });
    connect(m_pageDimensions, &QPushButton::clicked, this, [this] { RunPageSetup(); });
    // The setting is the inverse of the box: ticking it stores false in ShowViewOptions.
    connect(m_hideOnNew, &QCheckBox::clicked, this, [](bool ticked) { DNA().ShowViewOptions = !ticked; });
    // Enter in any edit applies, as the default button of the panel.
    for (QLineEdit *edit : {m_startDepth, m_endDepth, m_scale, m_unitsPerPage, m_margin, m_patternFactor})
        connect(edit, &QLineEdit::returnPressed, this, &TLogViewOptions::ApplyClicked);
}

// The event type is tested before the cast, which is valid for mouse events. A left release on the
// label is consumed here; everything else takes the scroll area's normal path.
bool TLogViewOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hide && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit HideClicked();
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

// Disabling a box leaves its choice in place, so going back to page breaks brings the earlier
// headers and footers back.
void TLogViewOptions::PaginationChanged()
{
    // A continuous log has only the first page's header and the last page's footer.
    const bool paged = m_pagination->currentIndex() == 0;
    for (QComboBox *box : {FirstPageFooterCmb(), MidPageHeaderCmb(), MidPageFooterCmb(), LastPageHeaderCmb()})
        box->setEnabled(paged);
}

// The dialog works on copies, so cancelling leaves the page size as it was. An accepted size is
// used by the next FitScale at once, but enters a header through WriteHeader.
void TLogViewOptions::RunPageSetup()
{
    int width = m_pageWidth;
    int height = m_pageHeight;
    if (ShowPageSetupDlg(width, height)) {
        m_pageWidth = width;
        m_pageHeight = height;
    }
}

void TLogViewOptions::ShowHeaderOptions(const TLVHeader &header)
{
    m_unitScalar = header.UnitScalar;
    m_startDepth->setText(Real(header.TopDepth));
    m_endDepth->setText(Real(header.BaseDepth));
    // Scale is multiplied by UnitScalar while the margin below is divided by it; WriteHeader does
    // the reverse of each. With a UnitScalar of 0.5, a YScale of 20 shows as 10 and a HeaderMargin
    // of 0.25 shows as 0.5.
    m_scale->setText(Real(header.YScale * header.UnitScalar));
    m_units->setText(std::fabs(header.UnitScalar - 1.0) <= kUnitTolerance ? QStringLiteral("units per inch")
                                                                          : QStringLiteral("units per cm"));
    m_pagination->setCurrentIndex(header.PageStyle == psContinuous ? 1 : 0);
    m_title->setChecked(header.Report);
    ShowPageFrame(FrameBoxes(), header);
    // Avoids dividing by zero: without a positive UnitScalar the margin is shown as stored,
    // matching WriteHeader, which then takes 1.0 as the scalar.
    m_margin->setText(header.UnitScalar > 0.0 ? Real(header.HeaderMargin / header.UnitScalar)
                                              : Real(header.HeaderMargin));
    // This value lives in the shared settings rather than in the header, so it is the same for
    // whichever log is shown.
    m_unitsPerPage->setText(Real(DNA().UnitsPerPage));
    m_startPage->setValue(header.StartPage);
    // The edit holds two decimals and WriteHeader reads the edit, so a factor of 1.234 is written
    // back as 1.23.
    m_patternFactor->setText(FloatToStrF(header.PatternFactor, TFloatFormat::ffFixed, 15, 2, LocalFormatSettings()));
    m_pageWidth = header.PageWidth;
    m_pageHeight = header.PageHeight;
}

// All edits are read before anything is assigned, so a false leaves both the header and the
// settings untouched. Reading stops at the first bad field, which gives the user one warning at a
// time. Although const, a successful call also updates UnitsPerPage in the shared settings.
bool TLogViewOptions::WriteHeader(TLVHeader &header) const
{
    double top = 0, base = 0, scale = 0, margin = 0, unitsPerPage = 0, patternFactor = 0;
    if (!ReadReal(m_startDepth, QStringLiteral("Start Depth"), false, top) ||
        !ReadReal(m_endDepth, QStringLiteral("End Depth"), false, base) ||
        !ReadReal(m_scale, QStringLiteral("Scale"), false, scale) ||
        !ReadReal(m_unitsPerPage, QStringLiteral("Units Per Page"), true, unitsPerPage) ||
        !ReadReal(m_margin, QStringLiteral("Margin"), true, margin) ||
        !ReadReal(m_patternFactor, QStringLiteral("Pattern Density Factor"), true, patternFactor))
        return false;
    const double unitScalar = header.UnitScalar > 0.0 ? header.UnitScalar : 1.0;
    const TDNA &settings = DNA();
    header.TopDepth = top;
    header.BaseDepth = base;
    header.YScale = scale / unitScalar;
    if (m_pagination->currentIndex() == 1) {
        header.PageStyle = psContinuous;
        header.marginY = 0;
    } else {
        header.PageStyle = psPaged;
        // Taken from the settings because the header's own value may have been zeroed by an
        // earlier continuous choice.
        header.marginY = settings.MarginY;
    }
    header.marginX = settings.MarginX;
    header.Report = m_title->isChecked();
    // Assigns through the base class, so just the page frame part of the header is replaced and
    // its other fields stay.
    static_cast<TPageFrameSettings &>(header) = ReadPageFrame(FrameBoxes());
    header.HeaderMargin = margin * unitScalar;
    header.StartPage = m_startPage->value();
    header.PatternFactor = patternFactor;
    // Until both sizes are known the header keeps its own.
    if (m_pageWidth > 0 && m_pageHeight > 0) {
        header.PageWidth = m_pageWidth;
        header.PageHeight = m_pageHeight;
    }
    DNA().UnitsPerPage = unitsPerPage;
    return true;
}

// Scale is depth divided by the height left for the log body, plus a tiny amount that makes the
// log slightly shorter rather than longer than the body. For example, a PageHeight of 11000 gives
// 11; a first header of 1.5 with a margin of 0.25 leaves 9.25, and depths 1000 to 1925 then give a
// scale just over 100.
bool TLogViewOptions::FitScale(const TLVHeader &header, bool unitsPerPage)
{
    const double unitScalar = header.UnitScalar > 0.0 ? header.UnitScalar : 1.0;
    double margin = 0;
    if (!ReadReal(m_margin, QStringLiteral("Margin"), true, margin))
        return false;
    margin *= unitScalar;
    const double pageHeight = (m_pageHeight > 0 ? m_pageHeight : header.PageHeight) / 1000.0;
    // A chosen header or footer costs its height plus one margin; choosing none costs nothing, not
    // even the margin.
    auto headerPart = [&](int choice) {
        return choice == hHeader1 ? header.Header1Ht + margin : choice == hHeader2 ? header.Header2Ht + margin : 0.0;
    };
    auto footerPart = [&](int choice) {
        return choice == fFooter1 ? header.Footer1Ht + margin : choice == fFooter2 ? header.Footer2Ht + margin : 0.0;
    };
    const bool continuous = m_pagination->currentIndex() == 1;
    // A continuous log ends with the last page's footer, whereas a paged one has the first page's
    // footer on the page being fitted.
    const double body = pageHeight - headerPart(FirstPageHeaderCmb()->currentIndex()) -
                        footerPart((continuous ? LastPageFooterCmb() : FirstPageFooterCmb())->currentIndex());
    double depth = 0;
    if (unitsPerPage) {
        if (!ReadReal(m_unitsPerPage, QStringLiteral("Units Per Page"), true, depth))
            return false;
    } else {
        double top = 0, base = 0;
        if (!ReadReal(m_startDepth, QStringLiteral("Start Depth"), false, top) ||
            !ReadReal(m_endDepth, QStringLiteral("End Depth"), false, base))
            return false;
        // The absolute value lets the depths be entered in either order.
        depth = std::fabs(base - top);
    }
    // A body of no height (or less) leaves no room for any depth: it is too
    // small, whatever the depth.
    const double scale = body > 0.0 ? depth / body + 1e-9 : 0.0;
    // Written as a negated comparison so that a NaN is refused as well as zero and negative
    // scales.
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        ZardozWarning(QStringLiteral("The page isn't large enough for this log.\rCheck your page dimensions."));
        return false;
    }
    m_scale->setText(Real(scale * unitScalar));
    return true;
}
