/*
 * Lets the user edit a fill bar column's name, edges, brush, outline colour and border through one
 * set of controls. The constructor builds the controls and ends with LoadItem, which fills them
 * from the item; SaveItem writes them back, and Validate only reads them. The pattern strip keeps
 * its choice as a cell number: StripCellOf turns the brush style into that number on loading, and
 * StripCellStyle turns a number back into a style for drawing and saving.
 */
#include "designer/ui/fFillColDlg.h"

#include "design/ldFillColumns.h"
#include "designer/ui/DialogControls.h"
#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TFillBarStrip::TFillBarStrip(QWidget *parent) : TFillPatternStrip(parent)
{
    // Room for eight cells and the frame around the last one.
    setFixedSize(8 * CellPitch + 5, 32);
}

// Adding 0.999 before truncating rounds up in steps of 28 pixels: x = 28 gives 1.999 and so cell
// 1, x = 29 gives about 2.03 and so cell 2. At x = 0 the sum truncates to 0, which is why the
// result is raised to 1. There is no upper limit here.
int TFillBarStrip::BarCellAt(int x)
{
    // A click on the gap after a cell still picks that cell.
    return std::max(1, int(std::trunc(x / double(CellPitch) + 0.999)));
}

void TFillBarStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PainterCanvas c(painter);
    c.Brush().Style = bsSolid;
    c.Brush().Color = clWhite;
    c.FillRect({0, 0, width(), height()});
    c.Pen().Color = clBlack;
    c.Pen().Width = 1;
    for (int cell = 1; cell <= 8; ++cell) {
        TBrushStyle style = bsSolid;
        StripCellStyle(cell, style);
        c.Brush().Style = style;
        c.Brush().Color = clBlack;
        const int x = 3 + CellPitch * (cell - 1);
        c.Rectangle(x, 3, x + 24, 27);
    }
    const int s = SelectedPat();
    // The clear brush keeps the frame from painting over the cell inside it. For cell 2 the frame
    // runs from x = 29 to 58, around the cell drawn from 31 to 55.
    c.Brush().Style = bsClear;
    c.Pen().Width = 2;
    const int x = CellPitch * (s - 1) + 1;
    c.Rectangle(x, 1, x + 29, 30);
    c.Pen().Width = 1;
}

void TFillBarStrip::mousePressEvent(QMouseEvent *event)
{
    const int cell = BarCellAt(int(event->position().x()));
    // The choice is stored before the signal goes out, so a slot that asks for SelectedPat gets
    // the new cell.
    SetSelectedPat(cell);
    emit Selected(cell);
}

// ---------------------------------------------------------------------------

TFillColDlg::TFillColDlg(TldFillColumn &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Fill Bar Setup"), QStringLiteral("log_designer_body_fillbar"), parent)
{
    setObjectName(QStringLiteral("FillColDlg"));
    auto *nameForm = new QFormLayout;
    NameEd = new QLineEdit(this);
    NameEd->setObjectName(QStringLiteral("NameEd"));
    NameEd->setMaxLength(60);
    nameForm->addRow(QStringLiteral("Name"), NameEd);
    Body()->addLayout(nameForm);
    // Validate and SaveItem trim the name again, so neither relies on this signal having fired.
    connect(NameEd, &QLineEdit::editingFinished, this, [this] { NameEd->setText(NameEd->text().trimmed()); });

    Position = new TPositionEdits(item, TPositionEdits::LeftRight, this);
    // These are second pointers to edits that Position made, not extra controls. Their values
    // travel through Position's Load and Save.
    LeftEd = Position->LeftIe;
    RightEd = Position->RightIe;
    LeftEd->setObjectName(QStringLiteral("LeftEd"));
    RightEd->setObjectName(QStringLiteral("RightEd"));
    Body()->addWidget(Position);

    auto *fill = new QGroupBox(QStringLiteral("&Fill Pattern + Color"), this);
    fill->setObjectName(QStringLiteral("FillGB"));
    auto *fillLayout = new QVBoxLayout(fill);
    PatternPB = new TFillBarStrip(fill);
    PatternPB->setObjectName(QStringLiteral("PatternPB"));
    fillLayout->addWidget(PatternPB);
    auto *colours = new QFormLayout;
    FillColorBtn = new ThxColorButton(fill);
    FillColorBtn->setObjectName(QStringLiteral("FillColorBtn"));
    colours->addRow(QStringLiteral("Fill Color"), FillColorBtn);
    OutlineColorBtn = new ThxColorButton(fill);
    OutlineColorBtn->setObjectName(QStringLiteral("OutlineColorBtn"));
    colours->addRow(QStringLiteral("Outline Color"), OutlineColorBtn);
    fillLayout->addLayout(colours);
    Body()->addWidget(fill);

    FrameCb = new QCheckBox(QStringLiteral("&Frame"), this);
    FrameCb->setObjectName(QStringLiteral("FrameCb"));
    Body()->addWidget(FrameCb);
    Body()->addStretch(1);
    // Has to stay last, because it writes to the controls created above.
    LoadItem();
}

TFillColDlg::~TFillColDlg() = default;

TldFillColumn &TFillColDlg::Column()
{
    // The cast holds because the constructor takes nothing but a TldFillColumn and hands that to
    // the base class.
    return static_cast<TldFillColumn &>(Item());
}

void TFillColDlg::LoadItem()
{
    const TldFillColumn &item = Column();
    Position->Load();
    NameEd->setText(item.EntName);
    PatternPB->SetSelectedPat(StripCellOf(item.ldBrush.Style));
    FrameCb->setChecked(item.Border);
    OutlineColorBtn->SetColor(item.Foreground);
    FillColorBtn->SetColor(item.ldBrush.Color);
}

bool TFillColDlg::Validate()
{
    if (NameEd->text().trimmed().isEmpty())
        return Refuse(NameEd, QStringLiteral("The Entity Name can't be blank."));
    if (!Position->LeftBeforeRight())
        return Refuse(LeftEd, QStringLiteral("The left edge value cannot be greater than the right edge value."));
    return true;
}

void TFillColDlg::SaveItem()
{
    TldFillColumn &item = Column();
    Position->Save();
    item.EntName = NameEd->text().trimmed();
    item.Foreground = OutlineColorBtn->Color();
    item.ldBrush.Color = FillColorBtn->Color();
    // A cell outside the strip keeps the style the column has.
    if (TBrushStyle style; StripCellStyle(PatternPB->SelectedPat(), style))
        item.ldBrush.Style = style;
    item.Border = FrameCb->isChecked();
}

bool ShowFillColDlg(TldFillColumn &item)
{
    TFillColDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
