/*
 * Edits a box's edges, pattern and frame flag, and previews the last two. The pattern and the flag
 * are held in m_pattern and m_frame, while the edges stay in the Position controls. LoadItem fills
 * all of these from the item, the picker and the check box change them and redraw the preview, and
 * SaveItem is the one place that writes them to the item.
 */
#include "designer/ui/HdrPatternDlg.h"

#include "design/ldHeaderObjs.h"
#include "designer/ui/DialogControls.h"
#include "platform/PainterCanvas.h"
#include "resources/PatternXML.h"
#include "resources/ui/LineTypeDialog.h"
#include "resources/ui/PatPicker.h"
#include "platform/Compat.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

THdrPatternDlg::THdrPatternDlg(TldPattern &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Header/Footer Pattern Setup"),
                      QStringLiteral("log_designer_header_footer_patterns"), parent),
      LD(item)
{
    setObjectName(QStringLiteral("HdrPatternDlg"));
    auto *row = new QHBoxLayout;
    Position = new TPositionEdits(item, TPositionEdits::AllFour, this);
    row->addWidget(Position);
    auto *right = new QVBoxLayout;
    PatternImg = new TClickableImage(this);
    PatternImg->setObjectName(QStringLiteral("PatternImg"));
    PatternImg->setFixedSize(120, 90);
    PatternImg->setFrameStyle(QFrame::Box | QFrame::Plain);
    PatternImg->setCursor(Qt::PointingHandCursor);
    right->addWidget(PatternImg);
    PatternBtn = new QPushButton(QStringLiteral("&Select"), this);
    PatternBtn->setObjectName(QStringLiteral("PatternBtn"));
    right->addWidget(PatternBtn);
    PatFrameCb = new QCheckBox(QStringLiteral("&Frame"), this);
    PatFrameCb->setObjectName(QStringLiteral("PatFrameCb"));
    right->addWidget(PatFrameCb);
    right->addStretch(1);
    row->addLayout(right);
    Body()->addLayout(row);

    connect(PatternImg, &TClickableImage::clicked, this, &THdrPatternDlg::SelectPattern);
    connect(PatternBtn, &QPushButton::clicked, this, &THdrPatternDlg::SelectPattern);
    // The toggled signal also fires when LoadItem changes the box from code, so this can run
    // during a load.
    connect(PatFrameCb, &QCheckBox::toggled, this, [this](bool on) {
        m_frame = on;
        DrawPreview();
    });
    LoadItem();
}

void THdrPatternDlg::LoadItem()
{
    Position->Load();
    m_frame = LD.Frame;
    // Must come before setChecked below, which may redraw the preview at once and would then use
    // the previous pattern.
    m_pattern = MakePatternRec(LD.PatIndex, LD.PatDensity, LD.Background, LD.Foreground, LD.PatLineWidth);
    PatFrameCb->setChecked(m_frame);
    // Needed even so: setChecked signals only a change of state, and a box that already had the
    // right state would leave the preview undrawn.
    DrawPreview();
}

void THdrPatternDlg::DrawPreview()
{
    // The size inside the label's frame, so the picture is not cut off by the border.
    QImage image(PatternImg->contentsRect().size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // The canvas is declared inside the block so that painting on the image has ended before the
    // image is turned into a pixmap.
    try {
        PainterCanvas canvas(image);
        DrawPattern(canvas, m_pattern, 0, 0, image.width() - 1, image.height() - 1, m_frame, false);
    } catch (const Exception &) {
        // Without a pattern library the preview stays blank.
    }
    PatternImg->setPixmap(QPixmap::fromImage(image));
}

void THdrPatternDlg::SelectPattern()
{
    // The picker works on a copy, so leaving it without a choice keeps the working pattern and the
    // preview as they were.
    Pattern_Rec chosen = m_pattern;
    if (!::SelectPattern(chosen))
        return;
    m_pattern = chosen;
    DrawPreview();
}

bool THdrPatternDlg::Validate()
{
    // Equal edges pass; only crossed ones are refused.
    if (Position->TopIe->value() > Position->BottomIe->value())
        return Refuse(Position->TopIe, QStringLiteral("The Bottom must be lower than the Top."));
    if (Position->LeftIe->value() > Position->RightIe->value())
        return Refuse(Position->LeftIe, QStringLiteral("The Left edge value must be lower than the Right edge value."));
    return true;
}

void THdrPatternDlg::SaveItem()
{
    Position->Save();
    LD.Frame = m_frame;
    // Takes apart the record that LoadItem put together; a field added to one has to be added to
    // the other.
    LD.PatIndex = m_pattern.Number;
    LD.PatDensity = m_pattern.Size;
    LD.PatLineWidth = m_pattern.Thickness;
    LD.Background = m_pattern.Background;
    LD.Foreground = m_pattern.Foreground;
}

bool ShowHdrPatternDlg(TldPattern &item)
{
    THdrPatternDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
