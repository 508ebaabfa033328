/*
 * Edits a curve column on four tabs, with the line, symbol, font and legend held in working copies
 * beside the widgets. The constructor builds the pages, connects the switches to UpdateFrm and
 * runs LoadItem under a loading flag, then draws the pictures and lets UpdateFrm set the enabling
 * once. From then on a change of a connected switch passes through UpdateFrm, which derives what
 * may be used from the scale, style, fill and legend choices. Validate gathers the legend and grid
 * into their working records before it checks them, and SaveItem copies those records to the
 * column, so Validate has to run before SaveItem.
 */
#include "designer/ui/fCurveDlg.h"

#include "design/ldBaseObj.h"
#include "designer/ui/CrvSymDlg.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/GridPage.h"
#include "designer/ui/ItemDialogs.h"
#include "designer/ui/LogScaleRules.h"
#include "platform/PainterCanvas.h"
#include "resources/DrawingTools.h"
#include "resources/HSVColorConversion.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/LineTypeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

const QString CurveHelpTopic = QStringLiteral("log_designer_body_curve");
// Bounds both scale edits, with the same size below zero as above it.
constexpr double ScaleValueLimit = 1e15;
constexpr double LegendDepthLimit = 1e9;
constexpr int SymbolSizeStored = 255;  // the item keeps the size in one byte
constexpr QSize SymbolPictureSize(24, 24);
constexpr QSize RampPictureSize(120, 16);
constexpr QSize LinePictureSize(96, 20);

// Reports a mouse release on any of the watched widgets, as one click.
class TClickWatcher : public QObject {
public:
    // The watcher is a child of the given parent and is destroyed with it, so what the callback
    // captures must live at least as long as that parent.
    TClickWatcher(std::function<void()> clicked, QObject *parent) : QObject(parent), m_clicked(std::move(clicked)) {}
    // A filter sees only the events sent to the widget it is installed on, so child labels have to
    // be watched along with their panel.
    void Watch(QWidget *widget) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *widget = qobject_cast<QWidget *>(watched);
            // An event filter is still called for a disabled widget, so the state has to be tested
            // here. UpdateFrm disables the symbol panel for styles without symbols, and this test
            // turns that into a dead click.
            if (widget && widget->isEnabled()) {
                m_clicked();
                // Consuming the release keeps it from travelling on from a label to its watched
                // panel, which would report the same click a second time.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_clicked;
};

// The name is set as the Qt object name, by which the button can be looked up in the widget tree.
QRadioButton *MakeRadio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox *MakeGroup(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Checks the button of the index; an index outside the buttons checks none.
void CheckIndex(std::initializer_list<QRadioButton *> buttons, int index)
{
    int i = 0;
    for (QRadioButton *button : buttons) {
        // The counter is compared first and advanced after, so i already stands for the next
        // button when the body runs. With three buttons and index 1, the first is cleared, the
        // second checked and the third cleared.
        if (i++ == index) {
            button->setChecked(true);
            continue;
        }
        // An exclusive button cannot be cleared while it is exclusive.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// The index of the checked button among all but the last; the last one's
// index when none of them is checked.
int CheckedIndex(std::initializer_list<QRadioButton *> buttons)
{
    int i = 0;
    for (QRadioButton *button : buttons) {
        // The last button is not asked, since its index is the fallback. With three buttons,
        // positions 0 and 1 are tested; if neither is checked the loop ends with i at 3 and the
        // result is 2. A group left without a checked button therefore reads as its last entry.
        if (i + 1 < int(buttons.size()) && button->isChecked())
            return i;
        ++i;
    }
    return i - 1;
}

void SetCaptionColor(QWidget *label, TColor color)
{
    // The palette is changed as a copy and set back. Setting a role without naming a colour group
    // changes it for the active, inactive and disabled states alike, so the label shows this
    // colour even when its panel is disabled.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    label->setPalette(palette);
}

}  // namespace

TCurveDlg::TCurveDlg(TldCurve &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Curve Column Setup"), CurveHelpTopic, parent), LD(item)
{
    setObjectName(QStringLiteral("CurveDlg"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    Pages->addTab(MakeMainPage(), QStringLiteral("Main"));
    Pages->addTab(MakeAppearancePage(), QStringLiteral("Appearance"));
    GridPage = new TGridPage(999999, Pages);
    Pages->addTab(GridPage, QStringLiteral("Grid"));
    Pages->addTab(MakeLegendPage(), QStringLiteral("Legend"));
    Body()->addWidget(Pages);

    // The scale rules work on the two value edits and the cycles button, so they can be created
    // only after MakeMainPage has filled those fields.
    m_logRules = new TLogScaleRules(MinValueRE, MaxValueRe, CyclesSb, this);
    // Held until LoadItem is done, so that the rules do not react to values that come from the
    // column and not from the user.
    m_logRules->SetLoading(true);

    // Every switch the enabling rules read runs them (programmatic changes too,
    // as a user's click would; the loading flag keeps LoadItem quiet).
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{LogarithmicCb, TrueDepthCb, stLineRb, stLineSymRb, stSymbolRb,
                                                  stBlockRb, stFilledRb, stFilledSymRb, SingleColorRb, ValueColorRb,
                                                  wrNoneRb, wrTruncRb, wrTwoXRb, wrTenXRb, LegendCb})
        connect(button, &QAbstractButton::toggled, this, &TCurveDlg::UpdateFrm);
    connect(GridPage, &TGridPage::Changed, this, &TCurveDlg::UpdateFrm);
    connect(MinColorBtn, &ThxColorButton::OnChange, this, &TCurveDlg::UpdateFrm);
    connect(MaxColorBtn, &ThxColorButton::OnChange, this, &TCurveDlg::UpdateFrm);
    connect(DecimalsEd, &QSpinBox::valueChanged, this, &TCurveDlg::UpdateFrm);
    // The font's colour has its own button, so each change of it is carried into the working font
    // that SaveLegend stores.
    connect(FontColorBtn, &ThxColorButton::OnChange, this, [this] { m_font.Color = FontColorBtn->Color(); });
    connect(NameEd->lineEdit(), &QLineEdit::editingFinished, this, &TCurveDlg::NameExit);
    connect(LineImg, &TClickableImage::clicked, this, &TCurveDlg::LineImgClick);
    connect(FontBtn, &QPushButton::clicked, this, &TCurveDlg::FontBtnClick);

    // The signals are already connected here, but UpdateFrm returns at once while m_loading is
    // set, so it does not act on half-filled controls.
    LoadItem();

    // LoadItem only fills the working line and symbol; their pictures are drawn from those values
    // here, once both are complete.
    DrawLineTypeImage(*LineImg, m_line);
    GridPage->PaintPens();
    PaintSymbol();
    Pages->setCurrentIndex(0);
    // Both flags must be down before the call below: UpdateFrm returns at once while m_loading is
    // set, and the enabling would then wait for the user's first click.
    m_loading = false;
    m_logRules->SetLoading(false);
    UpdateFrm();
}

TCurveDlg::~TCurveDlg() = default;

QWidget *TCurveDlg::MakeMainPage()
{
    // Created without a parent; addTab hands the page over to the tab widget, which then owns it
    // and its controls.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("MainPage"));

    NameEd = MakeNameCombo(page, QStringLiteral("NameEd"));
    GroupCmb = MakeNameCombo(page, QStringLiteral("GroupCmb"));
    GroupCmb->setEditText(QStringLiteral("Default"));
    auto *names = new QFormLayout;
    names->addRow(QStringLiteral("Name"), NameEd);
    names->addRow(QStringLiteral("Group"), GroupCmb);

    TrueDepthCb =
        MakeCheck(page, "TrueDepthCb", QStringLiteral("True Vertical Depth Curve (TVD uses Orientation data)"));
    // The dip buttons get a parent of their own, as Qt's automatic exclusion works among the
    // children of one parent. Placed straight on the page, they would share an exclusive group
    // with any other radio button there.
    auto *dips = new QWidget(page);
    VertDipRb = MakeRadio(dips, "VertDipRb", QStringLiteral("Dip from vertical"));
    HorzDipRb = MakeRadio(dips, "HorzDipRb", QStringLiteral("Dip from horizontal"));
    auto *dipLayout = new QVBoxLayout(dips);
    dipLayout->setContentsMargins(0, 0, 0, 0);
    dipLayout->addWidget(VertDipRb);
    dipLayout->addWidget(HorzDipRb);
    RoundingGb = MakeGroup(page, "RoundingGb", QStringLiteral("Rounding Interval"));
    Round1Rb = MakeRadio(RoundingGb, "Round1Rb", QStringLiteral("  1"));
    Round10Rb = MakeRadio(RoundingGb, "Round10Rb", QStringLiteral(" 10"));
    Round100Rb = MakeRadio(RoundingGb, "Round100Rb", QStringLiteral("100"));
    auto *roundLayout = new QHBoxLayout(RoundingGb);
    for (QRadioButton *button : {Round1Rb, Round10Rb, Round100Rb})
        roundLayout->addWidget(button);
    auto *tvd = new QHBoxLayout;
    tvd->addSpacing(20);
    tvd->addWidget(dips);
    tvd->addWidget(RoundingGb, 1);

    Position = new TPositionEdits(LD, TPositionEdits::LeftRight, page);
    // LeftIe and RightIe are shortcuts to edits that belong to Position; Validate uses LeftIe as
    // the control to point at when the edges are refused.
    LeftIe = Position->LeftIe;
    RightIe = Position->RightIe;

    auto *scale = MakeGroup(page, "ScaleGb", QStringLiteral("Scale"));
    LogarithmicCb = MakeCheck(scale, "LogarithmicCb", QStringLiteral("&Logarithmic"));
    auto *styles = new QWidget(scale);
    ManualRb = MakeRadio(styles, "ManualRb", QStringLiteral("&Manual"));
    AutomaticRb = MakeRadio(styles, "AutomaticRb", QStringLiteral("&Automatic"));
    TableRb = MakeRadio(styles, "TableRb", QStringLiteral("Scale &Table"));
    auto *styleLayout = new QHBoxLayout(styles);
    styleLayout->setContentsMargins(0, 0, 0, 0);
    for (QRadioButton *button : {ManualRb, AutomaticRb, TableRb})
        styleLayout->addWidget(button);
    MinValueRE = MakeNumberEdit(scale, QStringLiteral("MinValueRE"), 9, -ScaleValueLimit, ScaleValueLimit);
    MaxValueRe = MakeNumberEdit(scale, QStringLiteral("MaxValueRe"), 9, -ScaleValueLimit, ScaleValueLimit);
    CyclesSb = new TCyclesButton(scale);
    CyclesSb->setObjectName(QStringLiteral("CyclesSb"));
    auto *maxRow = new QHBoxLayout;
    maxRow->addWidget(MaxValueRe, 1);
    maxRow->addWidget(CyclesSb);
    auto *values = new QFormLayout;
    values->addRow(QStringLiteral("Min. Value"), MinValueRE);
    values->addRow(QStringLiteral("Max. Value"), maxRow);

    // The direction pair and the fill pair sit in separate parents, so a choice in one pair does
    // not release a button of the other.
    auto *directions = new QWidget(scale);
    LowHighBtn = MakeChoiceButton(directions, "LowHighBtn", QStringLiteral("Low to High Values"));
    HighLowBtn = MakeChoiceButton(directions, "HighLowBtn", QStringLiteral("High to Low Values"));
    auto *fills = new QWidget(scale);
    L2RBtn = MakeChoiceButton(fills, "L2RBtn", QStringLiteral("Fill Left To Right"));
    R2LBtn = MakeChoiceButton(fills, "R2LBtn", QStringLiteral("Fill Right To Left"));
    auto *directionLayout = new QHBoxLayout(directions);
    directionLayout->setContentsMargins(0, 0, 0, 0);
    directionLayout->addWidget(LowHighBtn);
    directionLayout->addWidget(HighLowBtn);
    directionLayout->addStretch(1);
    auto *fillLayout = new QHBoxLayout(fills);
    fillLayout->setContentsMargins(0, 0, 0, 0);
    fillLayout->addWidget(L2RBtn);
    fillLayout->addWidget(R2LBtn);
    fillLayout->addStretch(1);

    auto *scaleLayout = new QVBoxLayout(scale);
    scaleLayout->addWidget(LogarithmicCb);
    scaleLayout->addWidget(styles);
    scaleLayout->addLayout(values);
    scaleLayout->addWidget(directions);
    scaleLayout->addWidget(fills);

    auto *lower = new QHBoxLayout;
    lower->addWidget(Position, 0, Qt::AlignTop);
    lower->addWidget(scale, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(names);
    layout->addWidget(TrueDepthCb);
    layout->addLayout(tvd);
    layout->addLayout(lower);
    layout->addStretch(1);
    return page;
}

QWidget *TCurveDlg::MakeAppearancePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AppearancePage"));

    auto *styles = MakeGroup(page, "StyleGb", QStringLiteral("Style"));
    stLineRb = MakeRadio(styles, "stLineRb", QStringLiteral("&Line"));
    stLineSymRb = MakeRadio(styles, "stLineSymRb", QStringLiteral("Line and &Symbol"));
    stSymbolRb = MakeRadio(styles, "stSymbolRb", QStringLiteral("S&ymbol"));
    stBlockRb = MakeRadio(styles, "stBlockRb", QStringLiteral("&Block"));
    stFilledRb = MakeRadio(styles, "stFilledRb", QStringLiteral("&Filled"));
    stFilledSymRb = MakeRadio(styles, "stFilledSymRb", QStringLiteral("Filled and Symbol"));
    auto *styleLayout = new QGridLayout(styles);
    int cell = 0;
    for (QRadioButton *button : {stLineRb, stLineSymRb, stSymbolRb, stBlockRb, stFilledRb, stFilledSymRb}) {
        // Fills the grid by columns, three rows deep: Block is cell 3 and lands in row 0, column
        // 1, and Filled is cell 4 in row 1, column 1. The order of the buttons is also the stored
        // style number, as LoadItem and CheckedStyle list them the same way.
        styleLayout->addWidget(button, cell % 3, cell / 3);
        ++cell;
    }

    LineBtn = new TLinePanel(QStringLiteral("LineImg"), LinePictureSize, page);
    LineBtn->setObjectName(QStringLiteral("LineBtn"));
    LineImg = LineBtn->Image();
    LineImg->setToolTip(QStringLiteral("The curve's line"));
    auto *lineRow = new QHBoxLayout;
    lineRow->addWidget(new QLabel(QStringLiteral("  Line"), page));
    lineRow->addWidget(LineBtn);
    lineRow->addStretch(1);

    SymbolPnl = new QFrame(page);
    SymbolPnl->setObjectName(QStringLiteral("SymbolPnl"));
    SymbolPnl->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SymbolPnl->setCursor(Qt::PointingHandCursor);
    SymbolImg = new QLabel(SymbolPnl);
    SymbolImg->setObjectName(QStringLiteral("SymbolImg"));
    SymbolImg->setFixedSize(SymbolPictureSize);
    Label11 = new QLabel(QStringLiteral("Symbol"), SymbolPnl);
    Label11->setObjectName(QStringLiteral("Label11"));
    SymSizeLbl = new QLabel(SymbolPnl);
    SymSizeLbl->setObjectName(QStringLiteral("SymSizeLbl"));
    auto *symbolLayout = new QHBoxLayout(SymbolPnl);
    symbolLayout->addWidget(SymbolImg);
    symbolLayout->addWidget(Label11);
    symbolLayout->addWidget(SymSizeLbl, 1);
    // The panel and the three labels on it share one watcher, so a release anywhere on them opens
    // the symbol dialog.
    auto *symbolClicks = new TClickWatcher([this] { SymbolPnlClick(); }, this);
    for (QWidget *w : {static_cast<QWidget *>(SymbolPnl), static_cast<QWidget *>(SymbolImg),
                       static_cast<QWidget *>(Label11), static_cast<QWidget *>(SymSizeLbl)})
        symbolClicks->Watch(w);

    FillTypeGb = MakeGroup(page, "FillTypeGb", QStringLiteral("Fill Type"));
    SingleColorRb = MakeRadio(FillTypeGb, "SingleColorRb", QStringLiteral("Single Color"));
    FillColorBtn = MakeColorButton(FillTypeGb, "FillColorBtn");
    ValueColorRb = MakeRadio(FillTypeGb, "ValueColorRb", QStringLiteral("Value Based Color"));
    MinColorBtn = MakeColorButton(FillTypeGb, "MinColorBtn");
    MaxColorBtn = MakeColorButton(FillTypeGb, "MaxColorBtn");
    ColorImg = new QLabel(FillTypeGb);
    ColorImg->setObjectName(QStringLiteral("ColorImg"));
    ColorImg->setFixedSize(RampPictureSize);
    VertCb = MakeCheck(FillTypeGb, "VertCb", QStringLiteral("Vertical Gradient"));
    auto *fillLayout = new QGridLayout(FillTypeGb);
    fillLayout->addWidget(SingleColorRb, 0, 0, 1, 2);
    fillLayout->addWidget(FillColorBtn, 0, 2);
    fillLayout->addWidget(ValueColorRb, 1, 0, 1, 3);
    fillLayout->addWidget(new QLabel(QStringLiteral("Minimum Color"), FillTypeGb), 2, 1);
    fillLayout->addWidget(MinColorBtn, 2, 2);
    fillLayout->addWidget(new QLabel(QStringLiteral("Maximum Color"), FillTypeGb), 3, 1);
    fillLayout->addWidget(MaxColorBtn, 3, 2);
    fillLayout->addWidget(ColorImg, 4, 1, 1, 2);
    fillLayout->addWidget(VertCb, 5, 1, 1, 2);
    // The empty first column indents the rows that start in column 1, which sets the gradient's
    // settings under their radio button.
    fillLayout->setColumnMinimumWidth(0, 16);

    auto *wrap = MakeGroup(page, "WrapGb", QStringLiteral("&Wrap"));
    // The stored wrap style is the position in this group, from 0 for None to 3 for the 10x wrap.
    // LoadItem and SaveItem list the buttons in the same order, so a new choice has to be added to
    // all of these lists.
    wrNoneRb = MakeRadio(wrap, "wrNoneRb", QStringLiteral("&None"));
    wrTruncRb = MakeRadio(wrap, "wrTruncRb", QStringLiteral("&Truncate"));
    wrTwoXRb = MakeRadio(wrap, "wrTwoXRb", QStringLiteral("&Wrap"));
    wrTenXRb = MakeRadio(wrap, "wrTenXRb", QStringLiteral("Wrap - &10x"));
    auto *wrapLayout = new QVBoxLayout(wrap);
    for (QRadioButton *button : {wrNoneRb, wrTruncRb, wrTwoXRb, wrTenXRb})
        wrapLayout->addWidget(button);

    BreakCb = MakeCheck(page, "BreakCb", QStringLiteral("Break Curves on Empty Value"));
    FrameCb = MakeCheck(page, "FrameCb", QStringLiteral("&Frame"));

    auto *left = new QVBoxLayout;
    left->addWidget(styles);
    left->addLayout(lineRow);
    left->addWidget(SymbolPnl);
    left->addWidget(wrap);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(FillTypeGb);
    right->addWidget(BreakCb);
    right->addWidget(FrameCb);
    right->addStretch(1);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    return page;
}

QWidget *TCurveDlg::MakeLegendPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("LegendPage"));

    LegendCb = MakeCheck(page, "LegendCb", QStringLiteral("Plot &Legends"));

    // Labels stand at depths of the data: both numbers are in its depth units.
    IntervalGB = MakeGroup(page, "IntervalGB", QStringLiteral("Interval (depth units)"));
    // A negative interval read from a file is shown as it is; Apply stores it positive.
    DepthEd = MakeNumberEdit(IntervalGB, QStringLiteral("DepthEd"), 2, -LegendDepthLimit, LegendDepthLimit);
    OffsetEd = MakeNumberEdit(IntervalGB, QStringLiteral("OffsetEd"), 2, -LegendDepthLimit, LegendDepthLimit);
    auto *intervalLayout = new QFormLayout(IntervalGB);
    intervalLayout->addRow(QStringLiteral("Depth Between Labels"), DepthEd);
    intervalLayout->addRow(QStringLiteral("Offset From Depth"), OffsetEd);

    LabelGB = MakeGroup(page, "LabelGB", QStringLiteral("Labels"));
    LabelsEd = new QSpinBox(LabelGB);
    LabelsEd->setObjectName(QStringLiteral("LabelsEd"));
    // The range starts below what Validate accepts, so a stored count of 0 or 1 is shown as it is
    // and is refused only when legends are plotted.
    LabelsEd->setRange(0, 9999);
    ChangeCb = MakeCheck(LabelGB, "ChangeCb", QStringLiteral("Display With Scale &Change"));
    FontBtn = new QPushButton(QStringLiteral("&Font"), LabelGB);
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then open
    // the font choice.
    FontBtn->setAutoDefault(false);
    FontColorBtn = MakeColorButton(LabelGB, "FontColorBtn");
    auto *fontRow = new QHBoxLayout;
    fontRow->addWidget(FontBtn);
    fontRow->addWidget(FontColorBtn);
    fontRow->addStretch(1);
    FontAngleCmb = new QComboBox(LabelGB);
    FontAngleCmb->setObjectName(QStringLiteral("FontAngleCmb"));
    // Index 0 stands for an angle of 0 and index 1 for -90; LoadItem and SaveLegend convert
    // between the two.
    FontAngleCmb->addItems({QStringLiteral("Horizontal"), QStringLiteral("Vertical")});
    TransparentCb = MakeCheck(LabelGB, "TransparentCb", QStringLiteral("&Transparent"));
    DecimalsEd = new QSpinBox(LabelGB);
    DecimalsEd->setObjectName(QStringLiteral("DecimalsEd"));
    // The spin box clamps what it is given, so a stored count above 9 is shown as 9 and saved as
    // 9.
    DecimalsEd->setRange(0, 9);
    auto *labelLayout = new QFormLayout(LabelGB);
    labelLayout->addRow(QStringLiteral("Labels per Line"), LabelsEd);
    labelLayout->addRow(ChangeCb);
    labelLayout->addRow(fontRow);
    labelLayout->addRow(QStringLiteral("Orientation"), FontAngleCmb);
    labelLayout->addRow(TransparentCb);
    labelLayout->addRow(QStringLiteral("Decimal Places"), DecimalsEd);

    auto *groups = new QHBoxLayout;
    groups->addWidget(IntervalGB, 1, Qt::AlignTop);
    groups->addWidget(LabelGB, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(LegendCb);
    layout->addLayout(groups);
    layout->addStretch(1);
    return page;
}

// ---------------------------------------------------------------------------

void TCurveDlg::LoadItem()
{
    Position->Load();
    LoadNameCombo(*NameEd, LD, {ldCurve}, LD.EntName, qdPoint);
    LoadGroupCombo(*GroupCmb, LD, qdPoint, LD.Group);
    TrueDepthCb->setChecked(LD.TrueDepth);
    VertDipRb->setChecked(LD.VertDip);
    HorzDipRb->setChecked(!LD.VertDip);
    // Any interval other than 1 or 10 is shown as 100, and SaveItem then stores 100: a column read
    // with 50 comes back as 100.
    CheckIndex({Round1Rb, Round10Rb, Round100Rb}, LD.Rounding == 1 ? 0 : LD.Rounding == 10 ? 1 : 2);
    LowHighBtn->setChecked(LD.MinLeft);
    HighLowBtn->setChecked(!LD.MinLeft);
    MinValueRE->setValue(LD.MinVal);
    MaxValueRe->setValue(LD.MaxVal);
    L2RBtn->setChecked(LD.FillLeft2Right);
    R2LBtn->setChecked(!LD.FillLeft2Right);
    // The box is the inverse of the stored flag, here and in SaveItem.
    LogarithmicCb->setChecked(!LD.Linear);
    // The scale style is used as a button position, so the buttons must stay in the order of
    // TScaleStyle; SaveItem casts the position back.
    CheckIndex({ManualRb, AutomaticRb, TableRb}, int(LD.ScaleStyle));
    CheckIndex({stLineRb, stLineSymRb, stSymbolRb, stBlockRb, stFilledRb, stFilledSymRb}, LD.Style);
    CheckIndex({wrNoneRb, wrTruncRb, wrTwoXRb, wrTenXRb}, LD.WrapStyle);

    m_line = LType();
    // Starts from a fresh line, so that what the column's pen does not supply has its default
    // value and nothing is left over from before.
    m_line.Style = LD.ldPen.Style;
    m_line.Width = LD.ldPen.Width;
    m_line.Color = LD.ldPen.Color;

    SingleColorRb->setChecked(!LD.ValColor);
    FillColorBtn->SetColor(LD.Background);
    ValueColorRb->setChecked(LD.ValColor);
    MinColorBtn->SetColor(LD.MinColor);
    MaxColorBtn->SetColor(LD.MaxColor);
    VertCb->setChecked(LD.Vertical);
    BreakCb->setChecked(LD.BreakCurve);

    // A stored size of 0 is replaced by 2, and that is what the size label shows and what SaveItem
    // writes back unless the user picks another size.
    m_symSize = LD.Symbol_size == 0 ? 2 : LD.Symbol_size;
    m_symIndex = LD.Symbol_num;
    m_symColor = LD.Symbol_color;

    GridPage->GridOnTopCb->setChecked(LD.Grid_On_Top);
    GridPage->Load(LD.HorzGrid, LD.VertGrid);
    FrameCb->setChecked(LD.Border);

    // The legend is edited in a copy; the column's own legend stays as it was until SaveItem
    // copies the record back.
    m_legRec.CopyFrom(LD.Legend);
    LegendCb->setChecked(m_legRec.enabled);
    DepthEd->setValue(m_legRec.depth_interval);
    OffsetEd->setValue(m_legRec.offset);
    LabelsEd->setValue(m_legRec.labels);
    ChangeCb->setChecked(m_legRec.on_change);
    // Only -90 is shown as Vertical. Another angle, such as 90, is shown as Horizontal and saved
    // as 0.
    FontAngleCmb->setCurrentIndex(m_legRec.angle == -90 ? 1 : 0);
    TransparentCb->setChecked(m_legRec.Transparency);
    DecimalsEd->setValue(m_legRec.decimals);
    // The font is kept apart from the legend record because the font dialog and the colour button
    // both change it; SaveLegend puts it back.
    m_font = m_legRec.font;
    FontColorBtn->SetColor(m_font.Color);
}

void TCurveDlg::showEvent(QShowEvent *event)
{
    TPropertyDialog::showEvent(event);
    PaintColorRamp();
}

void TCurveDlg::UpdateFrm()
{
    // Two cases are turned away: a control changed while the column is being loaded, and a call
    // set off by this method's own change of a button.
    if (m_loading || m_updating)
        return;
    // Checking a button below clicks it again: one pass is enough.
    m_updating = true;
    // Lowers the flag when the method is left, by an exception too. A flag left up would switch
    // off the enabling rules for the rest of the dialog's life.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_updating};

    const bool tvd = TrueDepthCb->isChecked();
    VertDipRb->setEnabled(tvd);
    HorzDipRb->setEnabled(tvd);
    RoundingGb->setEnabled(tvd);

    const bool legends = LegendCb->isChecked();
    EnableGroupBox(IntervalGB, legends);
    EnableGroupBox(LabelGB, legends);
    // Brings the working font up to the button's colour, so that the two agree after any pass
    // through here.
    m_font.Color = FontColorBtn->Color();

    const bool logarithmic = LogarithmicCb->isChecked();
    GridPage->UpdateEnabling(logarithmic);

    const int style = CheckedStyle();
    // The numbers are positions in the list of CheckedStyle: 0 is Line and 3 is Block.
    const bool lineOrBlock = style == 0 || style == 3;
    // When the style changes from Line to Filled with the 10x wrap chosen, both wrapping buttons
    // are disabled and the choice falls back to None. Truncate is left alone, as it is open to
    // every style.
    wrTwoXRb->setEnabled(lineOrBlock);
    wrTenXRb->setEnabled(lineOrBlock);
    // Only a connected line can wrap round the column.
    if (!lineOrBlock && !wrTruncRb->isChecked())
        wrNoneRb->setChecked(true);
    // The three styles drawn with symbols: Line and Symbol, Symbol, and Filled and Symbol.
    const bool symbols = style == 1 || style == 2 || style == 5;
    SymbolPnl->setEnabled(symbols);
    SymbolImg->setEnabled(symbols);
    SetCaptionColor(Label11, symbols ? clBlack : clGray);

    // Hands the present scale kind to the rules for the value edits and the cycles button; the
    // grid page was given the same state above, so the two tabs follow one switch.
    m_logRules->Apply(logarithmic);

    // Filled and Filled and Symbol are the styles with an area to colour.
    const bool filled = style == 4 || style == 5;
    const bool valueColors = ValueColorRb->isChecked() && filled;
    // The group as a whole is switched before its single controls, so that the finer rules below
    // have the last word. With Filled and Single Color, the group is enabled and the gradient's
    // controls are then disabled again.
    EnableGroupBox(FillTypeGb, filled);
    FillColorBtn->setEnabled(SingleColorRb->isChecked() && filled);
    ColorImg->setEnabled(valueColors);
    MinColorBtn->setEnabled(valueColors);
    MaxColorBtn->setEnabled(valueColors);
    VertCb->setEnabled(valueColors);

    // The ramp is drawn from the two gradient colours, and a change of either colour button
    // arrives through this method.
    PaintColorRamp();
}

int TCurveDlg::CheckedStyle() const
{
    // The order must match the list given to CheckIndex in LoadItem, because the position is the
    // style number stored in the column. UpdateFrm also tests these positions as plain numbers.
    return CheckedIndex({stLineRb, stLineSymRb, stSymbolRb, stBlockRb, stFilledRb, stFilledSymRb});
}

void TCurveDlg::PaintColorRamp()
{
    QImage image(ColorImg->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the canvas before the image is turned into a pixmap; painting on
        // the image has to be finished by then.
        PainterCanvas canvas(image);
        TDrawHSV ramp(canvas, MinColorBtn->Color(), MaxColorBtn->Color(), image.width(), true);
        ramp.DrawRect(TRect(0, 0, image.width() - 1, image.height()));
    }
    ColorImg->setPixmap(QPixmap::fromImage(image));
}

void TCurveDlg::PaintSymbol()
{
    // Only %1 is a place marker; the closing percent sign has no digit after it and stays as text.
    // A size of 80 gives "Size = 80%".
    SymSizeLbl->setText(QStringLiteral("Size = %1%").arg(m_symSize));
    QImage image(SymbolImg->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // An index outside the known symbols leaves the picture white, so the cast below is made only
    // for a valid symbol.
    if (m_symIndex >= 0 && m_symIndex < CurveSymbolCount) {
        PainterCanvas canvas(image);
        DrawCurveSymbol(canvas, m_symColor, TRect(0, 0, image.width(), image.height()), TCurveSymbol(m_symIndex), true);
    }
    SymbolImg->setPixmap(QPixmap::fromImage(image));
}

void TCurveDlg::SymbolPnlClick()
{
    // The dialog is given the three working values themselves, and the picture is redrawn only
    // when it reports a choice. The column keeps its old symbol until SaveItem.
    if (ShowCurveSymbolFrm(m_symIndex, m_symColor, m_symSize, this))
        PaintSymbol();
}

void TCurveDlg::LineImgClick()
{
    // Works on m_line, so the picture follows the choice at once while the column's pen stays as
    // it was until SaveItem.
    if (SelectLineType(m_line, false, this))
        DrawLineTypeImage(*LineImg, m_line);
}

void TCurveDlg::FontBtnClick()
{
    // The button's colour is put into the font first, so the picker starts from what the user
    // sees; after a choice, the colour goes back the other way.
    m_font.Color = FontColorBtn->Color();
    if (PickFont(m_font, this))
        FontColorBtn->SetColor(m_font.Color);
}

void TCurveDlg::NameExit()
{
    // Tidies the name as shown when the user leaves the field. Validate and SaveItem trim the text
    // again and so do not depend on this having run.
    if (!m_loading)
        NameEd->setEditText(NameEd->currentText().trimmed());
}

// ---------------------------------------------------------------------------

void TCurveDlg::SaveLegend()
{
    // Writes to the working record and not to the column, so it may run before the checks have
    // passed.
    m_legRec.enabled = LegendCb->isChecked();
    // An entry of -5 is stored as 5. The zero test in Validate reads the edit itself, and a
    // negative entry passes it.
    m_legRec.depth_interval = std::abs(DepthEd->value());
    m_legRec.labels = LabelsEd->value();
    m_legRec.on_change = ChangeCb->isChecked();
    m_legRec.font = m_font;
    m_legRec.Transparency = TransparentCb->isChecked();
    m_legRec.decimals = std::abs(DecimalsEd->value());
    // Halves go to the even neighbour.
    m_legRec.offset = std::nearbyint(OffsetEd->value());
    // Anything but the first entry gives -90, the reverse of the test in LoadItem.
    m_legRec.angle = FontAngleCmb->currentIndex() != 0 ? -90 : 0;
}

bool TCurveDlg::Validate()
{
    // The working records are filled before any check. SaveItem copies them without reading the
    // legend controls again, so it relies on this call. If a check fails, only the working records
    // have changed.
    SaveLegend();
    GridPage->SaveToWorking(LogarithmicCb->isChecked());

    // A name of blanks alone counts as empty, since SaveItem would trim it to nothing.
    if (NameEd->currentText().trimmed().isEmpty())
        return Refuse(NameEd, QStringLiteral("The Entity Name can't be blank."));
    if (!Position->LeftBeforeRight())
        return Refuse(LeftIe, QStringLiteral("The left edge value cannot be greater than the right edge value."));
    // Equal values are refused as well: a scale from 0 to 0 has no range to place a value in.
    if (MinValueRE->value() >= MaxValueRe->value())
        return Refuse(MinValueRE, QStringLiteral("The maximum value must be greater than the minimum value."));
    // The legend's numbers matter only when legends are plotted, so an interval of 0 passes while
    // the box is clear.
    if (LegendCb->isChecked() && DepthEd->value() == 0)
        return Refuse(DepthEd, QStringLiteral("The Depth Interval must be greater than 0."));
    // Values the compiled column could not draw with.
    QString message;
    // The grid page returns the control at fault together with its message, and a null pointer
    // when there is nothing to refuse. The check comes after SaveToWorking, which has passed the
    // page's settings to its working grids.
    if (QWidget *interval = GridPage->UnusableInterval(message))
        return Refuse(interval, message);
    if (LegendCb->isChecked() && LabelsEd->value() < 2)
        return Refuse(LabelsEd, QStringLiteral("The number of labels per line must be at least 2."));
    return true;
}

void TCurveDlg::SaveItem()
{
    // LD is the column itself, so from here on the design's item changes directly; the checks have
    // to be over by now.
    Position->Save();
    LD.EntName = NameEd->currentText().trimmed();
    LD.Group = GroupCmb->currentText().trimmed();
    LD.TrueDepth = TrueDepthCb->isChecked();
    LD.VertDip = VertDipRb->isChecked();
    // The reverse of the choice in LoadItem, with 100 as the result when neither of the first two
    // buttons is checked.
    LD.Rounding = Round1Rb->isChecked() ? 1 : Round10Rb->isChecked() ? 10 : 100;
    LD.MinLeft = LowHighBtn->isChecked();
    LD.MinVal = MinValueRE->value();
    LD.MaxVal = MaxValueRe->value();
    LD.FillLeft2Right = L2RBtn->isChecked();
    LD.ldPen.Style = m_line.Style;
    LD.ldPen.Width = m_line.Width;
    LD.ldPen.Color = m_line.Color;
    // The clamp comes before the narrowing to a byte: 300 is stored as 255, where a bare cast
    // would wrap it round to 44.
    LD.Symbol_size = uint8_t(std::clamp(m_symSize, 0, SymbolSizeStored));
    LD.Symbol_num = uint8_t(m_symIndex);
    LD.Symbol_color = m_symColor;
    LD.Linear = !LogarithmicCb->isChecked();
    LD.ScaleStyle = TScaleStyle(CheckedIndex({ManualRb, AutomaticRb, TableRb}));
    LD.BreakCurve = BreakCb->isChecked();
    LD.Grid_On_Top = GridPage->GridOnTopCb->isChecked();
    // The depth grid goes to VertGrid and the value grid to HorzGrid. Keep this pairing in step
    // with GridPage->Load, which takes HorzGrid first.
    LD.VertGrid.CopyFrom(GridPage->DepthGrid());
    LD.HorzGrid.CopyFrom(GridPage->ValueGrid());
    // The record was completed by SaveLegend during Validate; the legend controls are not read
    // here.
    LD.Legend.CopyFrom(m_legRec);
    LD.WrapStyle = uint8_t(CheckedIndex({wrNoneRb, wrTruncRb, wrTwoXRb, wrTenXRb}));
    LD.Style = uint8_t(CheckedStyle());
    LD.Border = FrameCb->isChecked();
    LD.ValColor = ValueColorRb->isChecked();
    LD.Background = FillColorBtn->Color();
    LD.MinColor = MinColorBtn->Color();
    LD.MaxColor = MaxColorBtn->Color();
    LD.Vertical = VertCb->isChecked();
    // A column need not belong to a controller, so the pointer is tested first. The repaint comes
    // last, when every field has its new value.
    if (LD.Controller)
        LD.Controller->RepaintAll();
}

// ---------------------------------------------------------------------------

bool ShowCurveDlg(TldCurve &item)
{
    // The dialog lives for this call and holds a reference to the column, so the column must
    // outlast it.
    TCurveDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}

void RegisterCurveDialogs()
{
    // The cast relies on the kind given here: the factory is registered for ldCurve, so the items
    // it receives have to be TldCurve objects. Each call makes a new dialog and hands its
    // ownership to the caller.
    RegisterDesignDialog(ldCurve,
                         [](TldBase &item) { return std::make_unique<TCurveDlg>(static_cast<TldCurve &>(item)); });
}
