/*
 * Edits the edges, outline pen and fill of a header or footer rectangle. The controls themselves
 * hold the working values: LoadItem copies the item into them and SaveItem copies them back, with
 * no state in between. The edge check is a free function that knows only the position edits, so it
 * can be used without this dialog.
 */
#include "designer/ui/HdrRectDlg.h"

#include "design/ldHeaderObjs.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/LineSampleButton.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Reports the first failure only, horizontal before vertical, with the edit to blame. Equal edges
// are accepted, so a box may have no width or height.
TEdgeRefusal CheckHeaderBoxEdges(const TPositionEdits &position)
{
    if (position.LeftIe->value() > position.RightIe->value())
        return {position.LeftIe, QStringLiteral("The Left edge value must be less than the Right edge value. ")};
    if (position.TopIe->value() > position.BottomIe->value())
        return {position.TopIe, QStringLiteral("The Top edge value must be less than the Bottom edge value. ")};
    // An empty refusal means that the edges are in order; Validate recognises it by its null
    // control.
    return {};
}

THdrRectDlg::THdrRectDlg(TldRectangle &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Header/Footer Rectangle Setup"),
                      QStringLiteral("log_designer_header_footer_rectangles"), parent),
      LD(item)
{
    setObjectName(QStringLiteral("HdrRectDlg"));
    auto *row = new QHBoxLayout;
    Position = new TPositionEdits(item, TPositionEdits::AllFour, this);
    row->addWidget(Position);
    auto *right = new QVBoxLayout;
    LineBtn = new TLineSampleButton(false, this);
    right->addWidget(LineBtn);
    auto *fill = new QHBoxLayout;
    FillCb = new QCheckBox(QStringLiteral("&Fill"), this);
    FillCb->setObjectName(QStringLiteral("FillCb"));
    FillColorBtn = new ThxColorButton(this);
    FillColorBtn->setObjectName(QStringLiteral("FillColorBtn"));
    fill->addWidget(FillCb);
    fill->addWidget(FillColorBtn);
    fill->addStretch(1);
    right->addLayout(fill);
    right->addStretch(1);
    row->addLayout(right);
    Body()->addLayout(row);
    // Runs once all controls exist, since it writes to each of them.
    LoadItem();
}

void THdrRectDlg::LoadItem()
{
    LineBtn->LoadPen(LD.ldPen);
    Position->Load();
    FillCb->setChecked(LD.FillBG);
    FillColorBtn->SetColor(LD.Background);
}

bool THdrRectDlg::Validate()
{
    const TEdgeRefusal refusal = CheckHeaderBoxEdges(*Position);
    return refusal.control ? Refuse(refusal.control, refusal.message) : true;
}

void THdrRectDlg::SaveItem()
{
    Position->Save();
    LineBtn->SavePen(LD.ldPen);
    // The fill switch and the colour are stored separately, so a colour chosen while Fill is off
    // is kept for when it is turned on.
    LD.FillBG = FillCb->isChecked();
    LD.Background = FillColorBtn->Color();
}

bool ShowHdrRectDlg(TldRectangle &item)
{
    THdrRectDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
