/*
 * Keeps a private copy of a line and shows it as a clickable sample. LoadPen fills the copy, Edit
 * changes it through the line dialog, and SavePen writes it back to a pen when the owner asks.
 * Painting is repeated whenever the line, the size or the visibility changes.
 */
#include "designer/ui/LineSampleButton.h"

#include <QEvent>
#include <QVBoxLayout>

TLineSampleButton::TLineSampleButton(bool showWavy, QWidget *parent) : QFrame(parent), m_showWavy(showWavy)
{
    setObjectName(QStringLiteral("LineBtn"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setToolTip(QStringLiteral("Line"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    LineImg = new TClickableImage(this);
    LineImg->setObjectName(QStringLiteral("LineImg"));
    LineImg->setMinimumSize(120, 24);
    LineImg->setCursor(Qt::PointingHandCursor);
    // The filter sees presses on the image, since the image and not the frame receives them.
    LineImg->installEventFilter(this);
    layout->addWidget(LineImg);
    connect(LineImg, &TClickableImage::clicked, this, [this] { Edit(); });
}

void TLineSampleButton::SetLine(const LType &line)
{
    m_line = line;
    Paint();
}

void TLineSampleButton::LoadPen(const TldPen &pen)
{
    LType line = pen.AsLine();
    // With no wavy box the user could not remove a wave, so the sample shows a straight line.
    if (!m_showWavy)
        line.WavAmp = 0;
    SetLine(line);
}

void TLineSampleButton::SavePen(TldPen &pen) const
{
    pen.Style = m_line.Style;
    pen.Width = m_line.Width;
    pen.Color = m_line.Color;
    if (m_showWavy)
        pen.WaveAmp = m_line.WavAmp;
}

bool TLineSampleButton::Edit()
{
    if (!SelectLineType(m_line, m_showWavy, window()))
        return false;
    Paint();
    return true;
}

void TLineSampleButton::Paint()
{
    DrawLineTypeImage(*LineImg, m_line);
}

void TLineSampleButton::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    Paint();
}

void TLineSampleButton::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Paint();
}

bool TLineSampleButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LineImg) {
        if (event->type() == QEvent::MouseButtonPress)
            setFrameShadow(QFrame::Sunken);
        else if (event->type() == QEvent::MouseButtonRelease)
            setFrameShadow(QFrame::Raised);
    }
    // The event is passed on, so the image still gets its click.
    return QFrame::eventFilter(watched, event);
}
