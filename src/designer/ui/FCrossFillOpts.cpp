/*
 * Edits a crossplot column: its position and frame, two curves with their scale, line and fill,
 * the fill where they overlap, and the grid. Both curves share one page builder and one set of
 * loops, with CurveFields mapping a curve number to the item's matching members. LoadItem copies
 * the item into widgets and working values, the pickers change only those working values, and
 * SaveItem writes them back after Validate. FormUpdate keeps the scale edits and the grid page in
 * step with the logarithmic boxes. At the end the dialogs for crossplot, tadpole and fracture
 * items are registered by item kind.
 */
#include "designer/ui/FCrossFillOpts.h"

#include "design/ldCurveColumns.h"
#include "design/ldStructureColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FSysPatOpt.h"
#include "designer/ui/FTadpoleDlg.h"
#include "designer/ui/GridPage.h"
#include "designer/ui/ItemDialogs.h"
#include "designer/ui/LogScaleRules.h"
#include "designer/ui/fFractureDlg.h"
#include "resources/ui/LineTypeDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The object names of one curve's controls.
struct TCurveNames {
    // CurveNames fills these by position, so a member added or moved here must be added or moved
    // in both of its rows.
    const char *CrvName, *GroupsCmb, *LogCb, *ManualRb, *AutomaticRb, *MinValueRE, *MaxValueRE, *CyclesSb, *LoHiBtn,
        *HiLoBtn, *LineCb, *LineBtn, *LineImg, *PatternBtn, *PatternImg, *LRBtn, *RLBtn;
};
// Row 0 belongs to curve 1 and row 1 to curve 2. Object name lookups are case-sensitive, so the
// spelling matters, as with MaxValueRe1 beside MaxValueRE2.
constexpr std::array<TCurveNames, 2> CurveNames{{
    {"CrvName1", "Groups1Cmb", "Log1Cb", "Manual1Rb", "Automatic1Rb", "MinValueRE1", "MaxValueRe1", "CyclesSb1",
     "Crv1LoHiBtn", "Crv1HiLoBtn", "LineCb1", "LineBtn1", "LineImg1", "PatternBtn1", "PatternImg1", "Crv1LRBtn",
     "Crv1RLBtn"},
    {"CrvName2", "Groups2Cmb", "Log2Cb", "Manual2Rb", "Automatic2Rb", "MinValueRE2", "MaxValueRE2", "CyclesSb2",
     "Crv2LoHiBtn", "Crv2HiLoBtn", "LineCb2", "LineBtn2", "LineImg2", "PatternBtn2", "PatternImg2", "Crv2LRBtn",
     "Crv2RLBtn"},
}};

// The item's settings of one curve.
struct TCrossCurveFields {
    // The members are references into the item: reading one reads the item and assigning to one
    // changes it at once. The struct must not outlive the item it was made from.
    QString &EntName;
    QString &Group;
    bool &MinLeft;
    double &MinVal;
    double &MaxVal;
    bool &Linear;
    bool &PlotLine;
    TldPen &Pen;
    TldBrush &Brush;
    bool &FillLeft2Right;
    TScaleStyle &ScaleStyle;
};

// Number 1 selects the first set and any other number the second. The initialisers follow the
// member order of TCrossCurveFields; neighbours of the same type, such as MinVal and MaxVal, could
// be swapped without a compile error.
TCrossCurveFields CurveFields(TldCrossFill &c, int number)
{
    if (number == 1)
        return {c.EntName_1,  c.Group1,  c.MinLeft1,  c.MinVal1,          c.MaxVal1,     c.Linear_1,
                c.PlotLine_1, c.ldPen_1, c.ldBrush_1, c.FillLeft2Right_1, c.ScaleStyle_1};
    return {c.EntName_2,  c.Group2,  c.MinLeft2,  c.MinVal2,          c.MaxVal2,     c.Linear_2,
            c.PlotLine_2, c.ldPen_2, c.ldBrush_2, c.FillLeft2Right_2, c.ScaleStyle_2};
}

// Wide enough for nine decimals and a large scale.
constexpr double ScaleLimit = 1e12;

// A picture in a panel that sinks while pressed, as a button does.
TClickableImage *MakePicture(QWidget *parent, const char *panelName, const char *imageName, QSize size,
                             QFrame **panelOut)
{
    // Two widgets come out of this: the panel, through panelOut, which goes into the layout, and
    // the image inside it, which is returned for drawing and for its clicked signal.
    auto *panel = new TLinePanel(QString::fromLatin1(imageName), size, parent);
    panel->setObjectName(QString::fromLatin1(panelName));
    *panelOut = panel;
    return panel->Image();
}

// Normal typing limits in characters. KeepWhole raises them for an item whose stored name is
// longer.
constexpr int CurveNameLength = 20;
constexpr int GroupNameLength = 60;

// A name longer than the box takes (from a file) is shown and kept whole.
void KeepWhole(QComboBox &combo, int designedLength, const QString &name)
{
    // Has to run before the name is set, because a line edit cuts its text to the maximum length.
    // A 27-character curve name raises the limit of 20 to 27, while a 5-character one leaves it at
    // 20.
    combo.lineEdit()->setMaxLength(std::max(designedLength, int(name.size())));
}

// Checks the button of that index, or none of them.
void CheckOnly(std::initializer_list<QRadioButton *> buttons, int index)
{
    // Qt doesn't let the checked button of an exclusive set be unchecked, so exclusivity is
    // switched off around each change. Index 1 of {Manual, Automatic} checks Automatic, and -1
    // matches no button and leaves both clear.
    int i = 0;
    for (QRadioButton *button : buttons) {
        button->setAutoExclusive(false);
        button->setChecked(i++ == index);
        button->setAutoExclusive(true);
    }
}

}  // namespace

TCrossFillFrm::TCrossFillFrm(TldCrossFill &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Crossplot Curves Options"), QStringLiteral("log_designer_body_crossplot"),
                      parent)
{
    setObjectName(QStringLiteral("CrossFillFrm"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    Pages->addTab(MakeMainPage(), QStringLiteral("Main"));
    Pages->addTab(MakeCurvePage(1), QStringLiteral("Curve 1"));
    Pages->addTab(MakeCurvePage(2), QStringLiteral("Curve 2"));
    // Created without a parent; adding it as a tab gives it to the tab widget, which then owns it.
    Grid = new TGridPage(999999);
    Grid->setObjectName(QStringLiteral("GridPage"));
    Pages->addTab(Grid, QStringLiteral("Grid"));
    Body()->addWidget(Pages);
    connect(Grid, &TGridPage::Changed, this, &TCrossFillFrm::FormUpdate);
    // Runs after all four pages exist, because it writes to widgets on each of them.
    LoadItem();
    Pages->setCurrentIndex(0);
}

TCrossFillFrm::~TCrossFillFrm() = default;

TldCrossFill &TCrossFillFrm::Cross()
{
    // The cast holds because the constructor accepts nothing but a TldCrossFill.
    return static_cast<TldCrossFill &>(Item());
}

QWidget *TCrossFillFrm::MakeMainPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("MainPage"));
    auto *layout = new QVBoxLayout(page);
    Position = new TPositionEdits(Item(), TPositionEdits::LeftRight, page);
    layout->addWidget(Position);

    auto *overplot = new QGroupBox(QStringLiteral("Overplot Fill"), page);
    overplot->setObjectName(QStringLiteral("OverplotGb"));
    auto *overplotLayout = new QHBoxLayout(overplot);
    FillMidImg = MakePicture(overplot, "FillMidBtn", "FillMidImg", QSize(120, 36), &FillMidBtn);
    FillMidImg->setToolTip(QStringLiteral("Fill where the two curve fills overlap."));
    overplotLayout->addWidget(FillMidBtn);
    overplotLayout->addStretch(1);
    layout->addWidget(overplot);
    // ColorMid and StyleMid go to the picker by reference. They are the dialog's own copies, so a
    // new fill reaches the item only through SaveItem.
    connect(FillMidImg, &TClickableImage::clicked, this, [this] { PickFill(ColorMid, StyleMid); });

    FrameCb = new QCheckBox(QStringLiteral("&Frame"), page);
    FrameCb->setObjectName(QStringLiteral("FrameCb"));
    layout->addWidget(FrameCb);
    layout->addStretch(1);
    return page;
}

QWidget *TCrossFillFrm::MakeCurvePage(int number)
{
    // The number must be 1 or 2, as it indexes the two-row name table from zero.
    const TCurveNames &names = CurveNames[size_t(number - 1)];
    TCurvePage &c = Curve(number);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Curve%1Page").arg(number));
    auto *layout = new QVBoxLayout(page);

    auto *nameForm = new QFormLayout;
    c.CrvName = MakeNameCombo(page, QString::fromLatin1(names.CrvName), CurveNameLength);
    c.GroupsCmb = MakeNameCombo(page, QString::fromLatin1(names.GroupsCmb), GroupNameLength);
    nameForm->addRow(QStringLiteral("Name"), c.CrvName);
    nameForm->addRow(QStringLiteral("Group"), c.GroupsCmb);
    layout->addLayout(nameForm);

    auto *scale = new QGroupBox(QStringLiteral("Scale"), page);
    auto *scaleLayout = new QGridLayout(scale);
    c.LogCb = new QCheckBox(QStringLiteral("Logarithmic"), scale);
    c.LogCb->setObjectName(QString::fromLatin1(names.LogCb));
    // Manual and Automatic are left out of any button group and exclude each other as siblings.
    // CheckOnly depends on this: setAutoExclusive has no effect on buttons in a group, so it
    // couldn't clear both.
    c.ManualRb = new QRadioButton(QStringLiteral("&Manual"), scale);
    c.ManualRb->setObjectName(QString::fromLatin1(names.ManualRb));
    c.AutomaticRb = new QRadioButton(QStringLiteral("&Automatic"), scale);
    c.AutomaticRb->setObjectName(QString::fromLatin1(names.AutomaticRb));
    c.MinValueRE = MakeNumberEdit(scale, QString::fromLatin1(names.MinValueRE), 9, -ScaleLimit, ScaleLimit);
    c.MaxValueRE = MakeNumberEdit(scale, QString::fromLatin1(names.MaxValueRE), 9, -ScaleLimit, ScaleLimit);
    c.CyclesSb = new TCyclesButton(scale);
    c.CyclesSb->setObjectName(QString::fromLatin1(names.CyclesSb));
    // Low to High and High to Low share a parent with Manual and Automatic. Their own group keeps
    // the two choices independent; without it, picking a direction would clear the scale mode.
    auto *direction = new QButtonGroup(scale);
    c.LoHiBtn = MakeChoiceButton(scale, names.LoHiBtn, QStringLiteral("Low to High"), direction);
    c.HiLoBtn = MakeChoiceButton(scale, names.HiLoBtn, QStringLiteral("High to Low"), direction);
    scaleLayout->addWidget(c.LogCb, 0, 0);
    scaleLayout->addWidget(c.ManualRb, 0, 1);
    scaleLayout->addWidget(c.AutomaticRb, 0, 2);
    scaleLayout->addWidget(new QLabel(QStringLiteral("Min. Value"), scale), 1, 0);
    scaleLayout->addWidget(c.MinValueRE, 1, 1, 1, 2);
    scaleLayout->addWidget(new QLabel(QStringLiteral("Max. Value"), scale), 2, 0);
    scaleLayout->addWidget(c.MaxValueRE, 2, 1, 1, 2);
    scaleLayout->addWidget(c.CyclesSb, 2, 3);
    auto *directions = new QHBoxLayout;
    directions->addWidget(c.LoHiBtn);
    directions->addWidget(c.HiLoBtn);
    directions->addStretch(1);
    scaleLayout->addLayout(directions, 3, 0, 1, 4);
    layout->addWidget(scale);
    // The rules object receives the minimum, maximum and cycles controls it works on. FormUpdate
    // later tells it whether the scale is logarithmic.
    c.Rules = new TLogScaleRules(c.MinValueRE, c.MaxValueRE, c.CyclesSb, this);
    // clicked comes only from the user, not from setChecked, so loading doesn't trigger it and
    // LoadItem calls FormUpdate itself.
    connect(c.LogCb, &QCheckBox::clicked, this, &TCrossFillFrm::FormUpdate);

    auto *looks = new QHBoxLayout;
    auto *line = new QGroupBox(QStringLiteral("Line"), page);
    auto *lineLayout = new QVBoxLayout(line);
    c.LineCb = new QCheckBox(QStringLiteral("Line"), line);
    c.LineCb->setObjectName(QString::fromLatin1(names.LineCb));
    QFrame *linePanel = nullptr;
    c.LineImg = MakePicture(line, names.LineBtn, names.LineImg, QSize(110, 24), &linePanel);
    lineLayout->addWidget(c.LineCb);
    lineLayout->addWidget(linePanel);
    lineLayout->addStretch(1);
    looks->addWidget(line);
    // The curve number is captured by value and the curve looked up on each click, since the local
    // names of this method are gone by then.
    connect(c.LineImg, &TClickableImage::clicked, this, [this, number] { PickLine(number); });

    auto *fill = new QGroupBox(QStringLiteral("Fill"), page);
    auto *fillLayout = new QVBoxLayout(fill);
    QFrame *patternPanel = nullptr;
    c.PatternImg = MakePicture(fill, names.PatternBtn, names.PatternImg, QSize(110, 36), &patternPanel);
    // Left to right and right to left exclude each other within this group, separately for each
    // curve page.
    auto *fillDirection = new QButtonGroup(fill);
    c.LRBtn = MakeChoiceButton(fill, names.LRBtn, QStringLiteral("Fill Left To Right"), fillDirection);
    c.RLBtn = MakeChoiceButton(fill, names.RLBtn, QStringLiteral("Fill Right To Left"), fillDirection);
    fillLayout->addWidget(patternPanel);
    auto *fillButtons = new QHBoxLayout;
    fillButtons->addWidget(c.LRBtn);
    fillButtons->addWidget(c.RLBtn);
    fillLayout->addLayout(fillButtons);
    looks->addWidget(fill);
    layout->addLayout(looks);
    layout->addStretch(1);
    connect(c.PatternImg, &TClickableImage::clicked, this, [this, number] {
        TCurvePage &curve = Curve(number);
        PickFill(curve.Color, curve.Style);
    });
    return page;
}

void TCrossFillFrm::LoadItem()
{
    TldCrossFill &item = Cross();
    Position->Load();
    FrameCb->setChecked(item.Border);
    // For both the name and the group, KeepWhole comes before the loader, which sets the text; in
    // the other order a long stored name would be cut. Names are offered from the design's curve
    // columns first, then from the open point tables.
    for (int number : {1, 2}) {
        const TCrossCurveFields f = CurveFields(item, number);
        KeepWhole(*Curve(number).CrvName, CurveNameLength, f.EntName);
        LoadNameCombo(*Curve(number).CrvName, item, TDesignTypes{ldCurve}, f.EntName, qdPoint);
    }
    for (int number : {1, 2}) {
        const TCrossCurveFields f = CurveFields(item, number);
        KeepWhole(*Curve(number).GroupsCmb, GroupNameLength, f.Group);
        LoadGroupCombo(*Curve(number).GroupsCmb, item, qdPoint, f.Group);
    }
    for (int number : {1, 2}) {
        const TCrossCurveFields f = CurveFields(item, number);
        TCurvePage &c = Curve(number);
        (f.MinLeft ? c.LoHiBtn : c.HiLoBtn)->setChecked(true);
        c.MinValueRE->setValue(f.MinVal);
        c.MaxValueRE->setValue(f.MaxVal);
        // A scale style that is neither manual nor automatic gives -1, so neither button is
        // checked.
        const int scale = f.ScaleStyle == ssManual ? 0 : f.ScaleStyle == ssAutomatic ? 1 : -1;
        CheckOnly({c.ManualRb, c.AutomaticRb}, scale);
        (f.FillLeft2Right ? c.LRBtn : c.RLBtn)->setChecked(true);
        // The item stores Linear while the box asks for logarithmic, so the value is inverted here
        // and again in SaveItem.
        c.LogCb->setChecked(!f.Linear);
        c.Ln.SetLine(f.Pen.Color, f.Pen.Width, f.Pen.Style, 0.0);
        c.LineCb->setChecked(f.PlotLine);
        // Colour and style are copied into the page so that the fill picker can change them
        // without touching the item.
        c.Color = f.Brush.Color;
        c.Style = f.Brush.Style;
    }
    ColorMid = item.MidBrush.Color;
    StyleMid = item.MidBrush.Style;
    Grid->GridOnTopCb->setChecked(item.Grid_On_Top);
    Grid->Load(item.HorzGrid, item.VertGrid);
    // Needed after the boxes are set, because setChecked doesn't emit the clicked signal that
    // would otherwise bring the scale edits and grid into step.
    FormUpdate();
    UpdateFillImages();
}

void TCrossFillFrm::FormUpdate()
{
    // Checking the grid boxes below may report back as a change.
    if (m_updating)
        return;
    // Set before the first change below and cleared after the last, so a Changed signal from the
    // grid page returns at once instead of recursing. An early return added in between would have
    // to clear it too.
    m_updating = true;
    for (TCurvePage &c : m_curves)
        c.Rules->Apply(c.LogCb->isChecked());
    // Curve 1 alone decides how the grid behaves; the logarithmic box of curve 2 affects only its
    // own scale edits. With curve 1 logarithmic, both value grid boxes are forced on.
    const bool logarithmic = Curve(1).LogCb->isChecked();
    if (logarithmic) {
        Grid->MajValueCb->setChecked(true);
        Grid->MinValueCb->setChecked(true);
    }
    Grid->UpdateEnabling(logarithmic);
    m_updating = false;
}

void TCrossFillFrm::UpdateFillImages()
{
    // Redraws all five pictures from the working values, whichever one changed: two curve fills,
    // the overlap fill and two lines.
    for (TCurvePage &c : m_curves)
        DrawFillStyleImage(*c.PatternImg, c.Color, c.Style);
    DrawFillStyleImage(*FillMidImg, ColorMid, StyleMid);
    for (TCurvePage &c : m_curves)
        DrawLineTypeImage(*c.LineImg, c.Ln);
}

void TCrossFillFrm::PickLine(int number)
{
    // The picker works on the page's own line settings, and the pictures are redrawn only when it
    // reports a choice.
    if (SelectLineType(Curve(number).Ln, false, this))
        UpdateFillImages();
}

// The references point at working values of this dialog, either a curve page's or the overlap's.
// One routine thus serves all three fill pictures, and a picker that returns false causes no
// redraw.
void TCrossFillFrm::PickFill(TColor &color, TBrushStyle &style)
{
    if (ShowFillStyleFrm(color, style, this))
        UpdateFillImages();
}

bool TCrossFillFrm::Validate()
{
    // Comes first because the interval check below and the copy in SaveItem both use the grid
    // page's working grids. SaveItem doesn't repeat this call, so it depends on Validate having
    // run.
    Grid->SaveToWorking(Curve(1).LogCb->isChecked());
    const QString blankName = QStringLiteral("The Entity Name can't be blank.");
    // The checks run in a fixed order and stop at the first failure, handing Refuse the control
    // concerned. A blank group isn't refused.
    for (TCurvePage &c : m_curves)
        if (c.CrvName->currentText().trimmed().isEmpty())
            return Refuse(c.CrvName, blankName);
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    // Equal limits are refused as well: 0 and 0 would leave the scale no span. The test applies in
    // automatic mode too.
    for (TCurvePage &c : m_curves)
        if (c.MinValueRE->value() >= c.MaxValueRE->value())
            return Refuse(c.MinValueRE, QStringLiteral("The maximum value must be greater than the minimum value."));
    QString message;
    // A null result means the intervals are usable. Otherwise it is the edit at fault, with the
    // reason put in message.
    if (QWidget *interval = Grid->UnusableInterval(message))
        return Refuse(interval, message);
    return true;
}

void TCrossFillFrm::SaveItem()
{
    TldCrossFill &item = Cross();
    Position->Save();
    item.Border = FrameCb->isChecked();
    for (int number : {1, 2}) {
        // The struct is const, but its members are references, so the assignments below still
        // write to the item.
        const TCrossCurveFields f = CurveFields(item, number);
        const TCurvePage &c = Curve(number);
        // Blanks around a name would make it name no table.
        f.EntName = c.CrvName->currentText().trimmed();
        f.Group = c.GroupsCmb->currentText().trimmed();
        f.MinLeft = c.LoHiBtn->isChecked();
        f.MinVal = c.MinValueRE->value();
        f.MaxVal = c.MaxValueRE->value();
        f.ScaleStyle = c.ManualRb->isChecked() ? ssManual : ssAutomatic;
        f.FillLeft2Right = c.LRBtn->isChecked();
        f.Linear = !c.LogCb->isChecked();
        f.PlotLine = c.LineCb->isChecked();
        // Line and fill come from the working values the pickers changed, not from the pictures.
        f.Pen.Color = c.Ln.Color;
        f.Pen.Style = c.Ln.Style;
        f.Pen.Width = c.Ln.Width;
        f.Brush.Color = c.Color;
        f.Brush.Style = c.Style;
    }
    item.MidBrush.Color = ColorMid;
    item.MidBrush.Style = StyleMid;
    item.Grid_On_Top = Grid->GridOnTopCb->isChecked();
    // The pairing matches Load, which was given HorzGrid first and VertGrid second: value lines go
    // to HorzGrid and depth lines to VertGrid.
    item.HorzGrid.CopyFrom(Grid->ValueGrid());
    item.VertGrid.CopyFrom(Grid->DepthGrid());
    // Repainting waits until all fields are written, so the design is never drawn with half of the
    // new settings. An item without a controller is just changed.
    if (item.Controller)
        item.Controller->RepaintAll();
}

bool ShowCrossFillFrm(TldCrossFill &item)
{
    TCrossFillFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}

void RegisterCrossplotTadpoleDialogs()
{
    // Each factory casts the item to the class that goes with its kind without checking it, so the
    // kind registered and the class in the cast must be changed together.
    RegisterDesignDialog(ldCrossFill, [](TldBase &item) {
        return std::make_unique<TCrossFillFrm>(static_cast<TldCrossFill &>(item));
    });
    RegisterDesignDialog(ldTadpole, [](TldBase &item) {
        return std::make_unique<TTadpoleOpsFrm>(static_cast<TldTadpole &>(item));
    });
    RegisterDesignDialog(ldFracture, [](TldBase &item) {
        return std::make_unique<TFractureFrm>(static_cast<TldFracture &>(item));
    });
}
