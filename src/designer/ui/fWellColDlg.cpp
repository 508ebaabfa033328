/*
 * Edits a well construction column: page Main takes its name, edges, diameter, margin and border,
 * page Captions its labels, the split between diagram and captions, and the leader lines. LoadItem
 * fills the controls from the item, and SaveItem writes them back after Validate has accepted
 * them. The leader pen has no control that holds its value, so it lives in m_line between loading
 * and saving. Signals from the slider and check boxes keep the split title and the enabled panels
 * in step.
 */
#include "designer/ui/fWellColDlg.h"

#include "design/ldFillColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FontColorRow.h"
#include "designer/ui/LengthEdit.h"
#include "resources/ui/LineTypeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

TWellConstrDlg::TWellConstrDlg(TldWellColumn &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Construction Setup"), QStringLiteral("log_designer_body_construction"),
                      parent)
{
    setObjectName(QStringLiteral("WellConstrDlg"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    Pages->addTab(MakeMainPage(item), QStringLiteral("&Main"));
    Pages->addTab(MakeCaptionsPage(), QStringLiteral("&Captions"));
    Body()->addWidget(Pages);
    // Runs after both pages are built, because it sets controls on each of them and calls the
    // handlers that depend on them.
    LoadItem();
}

TldWellColumn &TWellConstrDlg::Well()
{
    // Unchecked downcast; it holds because the constructor takes only a TldWellColumn and passes
    // that to the base class.
    return static_cast<TldWellColumn &>(Item());
}

QWidget *TWellConstrDlg::MakeMainPage(TldWellColumn &item)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *nameForm = new QFormLayout;
    ColNameEd = MakeNameCombo(page, QStringLiteral("ColNameEd"));
    nameForm->addRow(QStringLiteral("&Name"), ColNameEd);
    layout->addLayout(nameForm);
    Position = new TPositionEdits(item, TPositionEdits::LeftRight, page);
    layout->addWidget(Position);

    auto *diameterBox = new QGroupBox(QStringLiteral("Max &Boring Diameter"), page);
    auto *diameterRow = new QHBoxLayout(diameterBox);
    // The diameter is in the data's own units: never converted.
    WidthEd = new TLengthEdit(diameterBox, QStringLiteral("WidthEd"), 1.0, 2, 1.0e6);
    diameterRow->addWidget(WidthEd);
    layout->addWidget(diameterBox);

    auto *marginBox = new QGroupBox(LengthCaption(item, QStringLiteral("Margin")), page);
    auto *marginRow = new QHBoxLayout(marginBox);
    // Unlike the diameter, the margin gets its factor from UnitsToReal for this item. LoadItem and
    // SaveItem go through SetStored and Stored, so the conversion stays inside the edit and must
    // not be repeated there.
    MarginEd = new TLengthEdit(marginBox, QStringLiteral("MarginEd"), UnitsToReal(item, 1000));
    marginRow->addWidget(MarginEd);
    layout->addWidget(marginBox);

    FrameCb = new QCheckBox(QStringLiteral("&Border around column"), page);
    FrameCb->setObjectName(QStringLiteral("FrameCb"));
    layout->addWidget(FrameCb);
    layout->addStretch(1);
    return page;
}

QWidget *TWellConstrDlg::MakeCaptionsPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    LabelsCb = new QCheckBox(QStringLiteral("Plot Labels"), page);
    LabelsCb->setObjectName(QStringLiteral("LabelsCb"));
    layout->addWidget(LabelsCb);
    // The font row sits in a panel of its own so that EnableCaptionControls can switch it with one
    // call: disabling a Qt widget disables its children too. LinePnl below works the same way.
    LabelsPnl = new QWidget(page);
    LabelsPnl->setObjectName(QStringLiteral("LabelsPnl"));
    auto *labelsRow = new QHBoxLayout(LabelsPnl);
    labelsRow->setContentsMargins(20, 0, 0, 0);
    FontRow = new TFontColorRow(QStringLiteral("FontBtn"), LabelsPnl);
    labelsRow->addWidget(FontRow);
    layout->addWidget(LabelsPnl);

    SplitGb = new QGroupBox(QStringLiteral("Diagram/Caption Split"), page);
    SplitGb->setObjectName(QStringLiteral("SplitGb"));
    auto *splitLayout = new QVBoxLayout(SplitGb);
    SplitTb = new QSlider(Qt::Horizontal, SplitGb);
    SplitTb->setObjectName(QStringLiteral("SplitTb"));
    // The position is the diagram's share in percent and the captions get the rest. setValue
    // clamps to these limits, so a stored split of 120 would load as 100.
    SplitTb->setRange(0, 100);
    SplitTb->setSingleStep(5);
    SplitTb->setPageStep(1);
    SplitTb->setTickInterval(10);
    SplitTb->setTickPosition(QSlider::TicksBelow);
    splitLayout->addWidget(SplitTb);
    auto *ends = new QHBoxLayout;
    auto endLabel = [this](const QString &text, Qt::Alignment align) {
        auto *label = new QLabel(text, SplitGb);
        label->setAlignment(align);
        return label;
    };
    ends->addWidget(endLabel(QStringLiteral("0% 100%"), Qt::AlignLeft));
    ends->addWidget(endLabel(QStringLiteral("Diagram Caption"), Qt::AlignHCenter));
    ends->addWidget(endLabel(QStringLiteral("100% 0%"), Qt::AlignRight));
    splitLayout->addLayout(ends);
    layout->addWidget(SplitGb);

    LeaderLinesCb = new QCheckBox(QStringLiteral("Plot Leader Lines"), page);
    LeaderLinesCb->setObjectName(QStringLiteral("LeaderLinesCb"));
    layout->addWidget(LeaderLinesCb);
    LinePnl = new QWidget(page);
    LinePnl->setObjectName(QStringLiteral("LinePnl"));
    auto *lineRow = new QHBoxLayout(LinePnl);
    lineRow->setContentsMargins(20, 0, 0, 0);
    LineImg = new TClickableImage(LinePnl);
    LineImg->setObjectName(QStringLiteral("LineImg"));
    LineImg->setFixedSize(120, 22);
    LineImg->setToolTip(QStringLiteral("Click to choose the leader line."));
    lineRow->addWidget(LineImg);
    ArrowCb = new QCheckBox(QStringLiteral("&Arrows"), LinePnl);
    ArrowCb->setObjectName(QStringLiteral("ArrowCb"));
    lineRow->addWidget(ArrowCb);
    lineRow->addStretch(1);
    layout->addWidget(LinePnl);
    layout->addStretch(1);

    // Connected only once all the controls exist, since the handlers use several of them without
    // null checks. Loading the item can trigger them as well.
    connect(SplitTb, &QSlider::valueChanged, this, &TWellConstrDlg::SplitTbChange);
    connect(LabelsCb, &QCheckBox::toggled, this, &TWellConstrDlg::EnableCaptionControls);
    connect(LeaderLinesCb, &QCheckBox::toggled, this, &TWellConstrDlg::EnableCaptionControls);
    connect(LineImg, &TClickableImage::clicked, this, &TWellConstrDlg::LinePnlClick);
    return page;
}

void TWellConstrDlg::SplitTbChange()
{
    const int position = SplitTb->value();
    // The two figures always add up to the slider's maximum: at position 30 the title reads
    // "Diagram (30)/Caption (70)".
    SplitGb->setTitle(QStringLiteral(" Diagram (%1)/Caption (%2)").arg(position).arg(SplitTb->maximum() - position));
}

void TWellConstrDlg::EnableCaptionControls()
{
    // Leader lines lead to captions: without labels there is nothing to lead to.
    LabelsPnl->setEnabled(LabelsCb->isChecked());
    // Needs both boxes: with labels off the line panel stays disabled even if "Plot Leader Lines"
    // is checked. That box keeps its own state and is saved as it is.
    LinePnl->setEnabled(LabelsCb->isChecked() && LeaderLinesCb->isChecked());
}

void TWellConstrDlg::LinePnlClick()
{
    // The image stands in LinePnl, so a click counts only while leader lines are switched on. The
    // edit goes to m_line, and the item's own pen stays as it was until SaveItem.
    if (LinePnl->isEnabled())
        EditPen(m_line, LineImg, this);
}

void TWellConstrDlg::LoadItem()
{
    TldWellColumn &item = Well();
    ColNameEd->clear();
    AddMissingStrings(GetDataNames(qdWellConstruction), ColNameEd);
    // Follows the filling of the list, since the first entry added to an empty combo becomes its
    // current text. It also shows a name that the open tables do not offer, provided the combo is
    // editable.
    ColNameEd->setCurrentText(item.EntName);
    Position->Load();
    WidthEd->SetStored(item.Diameter);
    MarginEd->SetStored(item.Margin);
    FrameCb->setChecked(item.Border);
    LabelsCb->setChecked(item.PlotText);
    SplitTb->setValue(item.Split);
    // valueChanged is not sent when the value stays the same. A stored split of 0 equals the start
    // value of a new slider, and without this call the title would remain "Diagram/Caption Split".
    SplitTbChange();
    LeaderLinesCb->setChecked(item.PlotLeaders);
    FontRow->SetFont(item.Labels);
    // A working copy of the pen; it must be taken before the image is drawn from it at the end.
    m_line = item.Leaders;
    ArrowCb->setChecked(item.Arrows);
    // toggled is sent only on a change. If the item has its labels off, the new, unchecked box
    // does not change, and without this call LabelsPnl would stay enabled.
    EnableCaptionControls();
    DrawLineTypeImage(*LineImg, m_line.AsLine());
}

bool TWellConstrDlg::Validate()
{
    // The checks run in order and the first failure ends them, so the user is told of one problem
    // at a time. The test is made on the trimmed text because SaveItem stores it trimmed.
    if (ColNameEd->currentText().trimmed().isEmpty())
        return Refuse(ColNameEd, QStringLiteral("The Entity Name can't be blank."));
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    if (Position->LeftIe->value() < 0)
        return Refuse(Position->LeftIe, QStringLiteral("The left edge must be greater than 0."));
    // The diameter divides every boring's width in the compiled column.
    if (WidthEd->Stored() <= 0)
        return Refuse(WidthEd, QStringLiteral("The diagram width must be greater than 0."));
    return true;
}

void TWellConstrDlg::SaveItem()
{
    // Does no checking of its own and counts on Validate, above all for a diameter greater than 0.
    TldWellColumn &item = Well();
    Position->Save();
    item.EntName = ColNameEd->currentText().trimmed();
    item.Diameter = WidthEd->Stored();
    item.Margin = MarginEd->Stored();
    item.Border = FrameCb->isChecked();
    item.PlotText = LabelsCb->isChecked();
    item.Split = SplitTb->value();
    item.PlotLeaders = LeaderLinesCb->isChecked();
    item.Labels = FontRow->Font();
    // The wave of the leader pen is not edited here.
    item.Leaders.Style = m_line.Style;
    item.Leaders.Color = m_line.Color;
    item.Leaders.Width = m_line.Width;
    // Has to follow the assignment of item.Labels, as it passes on the font just chosen and not
    // the earlier one.
    RememberDefaultFont(item.Labels);
    item.Arrows = ArrowCb->isChecked();
}

bool ShowWellConstrDlg(TldWellColumn &item)
{
    // The dialog lives only for this call and works on the caller's item by reference, so the item
    // must outlast it.
    TWellConstrDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
