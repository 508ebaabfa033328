/*
 * Edits a water level column through working copies: the widgets hold the plain settings and
 * m_line holds the interval line. The constructor lays out the groups, connects the signals and
 * then calls LoadItem, which spreads the column's single fill value over a check box and two radio
 * buttons. EnableFillControls keeps those three and the fill colour consistent while the user
 * clicks. SaveItem folds them back into one fill value and writes the rest to the column; until
 * then the line dialog changes m_line alone.
 */
#include "designer/ui/fAquiferOptions.h"

#include "design/ldStructureColumns.h"
#include "designer/ui/DialogControls.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/LineTypeDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The name becomes the Qt object name, by which the box can be looked up in the widget tree.
QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

}  // namespace

TAquiferOptionsFrm::TAquiferOptionsFrm(TldAquifer &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Water Levels Setup"), QStringLiteral("log_designer_body_waterlevel"),
                      parent)
{
    setObjectName(QStringLiteral("AquiferOptionsFrm"));
    auto *nameForm = new QFormLayout;
    NameEd = new QLineEdit(this);
    NameEd->setObjectName(QStringLiteral("NameEd"));
    // Qt applies the limit to setText as well, so LoadItem shows at most the first 60 characters
    // of a name.
    NameEd->setMaxLength(60);
    nameForm->addRow(QStringLiteral("Name"), NameEd);
    Body()->addLayout(nameForm);

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    Position = new TPositionEdits(item, TPositionEdits::LeftRight, this);
    // A water level column may stand anywhere to the right.
    Position->LeftIe->setMaximum(1.0e6);
    Position->RightIe->setMaximum(1.0e6);
    left->addWidget(Position);

    auto *symbol = new QGroupBox(QStringLiteral("Symbol"), this);
    auto *symbolForm = new QFormLayout(symbol);
    SymbolColorBtn = new ThxColorButton(symbol);
    SymbolColorBtn->setObjectName(QStringLiteral("SymbolColorBtn"));
    symbolForm->addRow(QStringLiteral("Color"), SymbolColorBtn);
    FillSymCb = MakeCheck(symbol, "FillSymCb", QStringLiteral("Filled Symbol"));
    symbolForm->addRow(FillSymCb);
    left->addWidget(symbol);

    auto *options = new QGroupBox(QStringLiteral("&Options"), this);
    auto *optionsLayout = new QVBoxLayout(options);
    FrameCb = MakeCheck(options, "FrameCb", QStringLiteral("&Frame Column"));
    optionsLayout->addWidget(FrameCb);
    left->addWidget(options);
    left->addStretch(1);
    columns->addLayout(left);

    auto *interval = new QGroupBox(QStringLiteral("Interval"), this);
    auto *intervalLayout = new QVBoxLayout(interval);
    PlotLineCb = MakeCheck(interval, "PlotLineCb", QStringLiteral("Plot Line to Base"));
    intervalLayout->addWidget(PlotLineCb);
    LineBtn = new QWidget(interval);
    LineBtn->setObjectName(QStringLiteral("LineBtn"));
    auto *lineRow = new QHBoxLayout(LineBtn);
    // The left margin indents the picture under the check box it depends on; the fill choices
    // below are indented the same way.
    lineRow->setContentsMargins(20, 0, 0, 0);
    LineImg = new TClickableImage(LineBtn);
    LineImg->setObjectName(QStringLiteral("LineImg"));
    LineImg->setFixedSize(120, 22);
    LineImg->setToolTip(QStringLiteral("Click to choose the line."));
    lineRow->addWidget(LineImg);
    lineRow->addStretch(1);
    intervalLayout->addWidget(LineBtn);
    FillCb = MakeCheck(interval, "FillCb", QStringLiteral("Fill Background"));
    intervalLayout->addWidget(FillCb);
    // Pattern and Solid have a parent widget of their own, because Qt makes radio buttons exclude
    // each other among the children of one parent.
    auto *fillKinds = new QWidget(interval);
    auto *fillRow = new QHBoxLayout(fillKinds);
    fillRow->setContentsMargins(20, 0, 0, 0);
    PatternFillRb = new QRadioButton(QStringLiteral("Pattern"), fillKinds);
    PatternFillRb->setObjectName(QStringLiteral("PatternFillRb"));
    SolidFillRb = new QRadioButton(QStringLiteral("Solid"), fillKinds);
    SolidFillRb->setObjectName(QStringLiteral("SolidFillRb"));
    FillColorBtn = new ThxColorButton(fillKinds);
    FillColorBtn->setObjectName(QStringLiteral("FillColorBtn"));
    fillRow->addWidget(PatternFillRb);
    fillRow->addWidget(SolidFillRb);
    fillRow->addWidget(FillColorBtn);
    fillRow->addStretch(1);
    intervalLayout->addWidget(fillKinds);
    intervalLayout->addStretch(1);
    columns->addWidget(interval);
    Body()->addLayout(columns);

    connect(LineImg, &TClickableImage::clicked, this, &TAquiferOptionsFrm::LineImgClick);
    // toggled also fires when LoadItem changes a box, so the widgets that EnableFillControls
    // touches must all be created before this point.
    connect(FillCb, &QCheckBox::toggled, this, &TAquiferOptionsFrm::EnableFillControls);
    // Watching one of the two radio buttons is enough: they exclude each other, so choosing
    // Pattern toggles Solid off.
    connect(SolidFillRb, &QRadioButton::toggled, this, &TAquiferOptionsFrm::EnableFillControls);
    LoadItem();
}

TldAquifer &TAquiferOptionsFrm::Aquifer()
{
    return static_cast<TldAquifer &>(Item());
}

void TAquiferOptionsFrm::EnableFillControls()
{
    PatternFillRb->setEnabled(FillCb->isChecked());
    SolidFillRb->setEnabled(FillCb->isChecked());
    // The colour belongs to the solid fill, so it takes both the fill box and Solid to enable it.
    // Fill checked with Pattern chosen leaves the button disabled.
    FillColorBtn->setEnabled(FillCb->isChecked() && SolidFillRb->isChecked());
}

void TAquiferOptionsFrm::LineImgClick()
{
    // The picture stays clickable when no line is plotted; this test is what makes such a click do
    // nothing. The edit goes to m_line, and the column's pen waits for SaveItem.
    if (PlotLineCb->isChecked())
        EditPen(m_line, LineImg, this);
}

void TAquiferOptionsFrm::LoadItem()
{
    TldAquifer &item = Aquifer();
    NameEd->setText(item.EntName);
    Position->Load();
    SymbolColorBtn->SetColor(item.Foreground);
    PlotLineCb->setChecked(item.LineToBase);
    // Two fill values count as filled; with any other value the box is left clear.
    FillCb->setChecked(item.Fill == TQDFillType::ftStock || item.Fill == TQDFillType::ftHalvorix);
    PatternFillRb->setChecked(item.Fill == TQDFillType::ftHalvorix);
    // Solid is chosen for a column without a fill too, so one of the two buttons is on from the
    // start. With ftNone the box is clear and Solid is set; checking the box and saving then gives
    // ftStock.
    SolidFillRb->setChecked(item.Fill != TQDFillType::ftHalvorix);
    m_line = item.Pen;
    DrawLineTypeImage(*LineImg, m_line.AsLine());
    // The solid fill is drawn in the column's background colour.
    FillColorBtn->SetColor(item.Background);
    FillSymCb->setChecked(item.FillSymbol);
    FrameCb->setChecked(item.Border);
    // toggled fires only on a real change of state, so a load that changes nothing would leave the
    // enabling unset; the direct call covers that case.
    EnableFillControls();
}

bool TAquiferOptionsFrm::Validate()
{
    // A column without width has nowhere to draw its levels.
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    return true;
}

void TAquiferOptionsFrm::SaveItem()
{
    TldAquifer &item = Aquifer();
    item.EntName = NameEd->text();
    Position->Save();
    item.Foreground = SymbolColorBtn->Color();
    item.FillSymbol = FillSymCb->isChecked();
    item.LineToBase = PlotLineCb->isChecked();
    // The check box outranks the radio buttons: with it clear the result is ftNone even if Pattern
    // is still chosen. With it checked, Pattern gives ftHalvorix and Solid gives ftStock.
    if (!FillCb->isChecked())
        item.Fill = TQDFillType::ftNone;
    else
        item.Fill = PatternFillRb->isChecked() ? TQDFillType::ftHalvorix : TQDFillType::ftStock;
    // Style, colour and width are copied singly, as these are the parts the line choice sets.
    item.Pen.Style = m_line.Style;
    item.Pen.Color = m_line.Color;
    item.Pen.Width = m_line.Width;
    // The colour is stored whatever the fill kind, so it is still there when the user later
    // returns to a solid fill.
    item.Background = FillColorBtn->Color();
    item.Border = FrameCb->isChecked();
}

bool ShowAquiferOptionsFrm(TldAquifer &item)
{
    // The dialog lives for this call and refers to the item throughout, so the item must outlast
    // the call.
    TAquiferOptionsFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}
