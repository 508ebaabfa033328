/*
 * Shows a colour as a button and lets the user change it in a colour dialog that the button keeps
 * for its whole life. A left click or a key press leads to Click, which runs the dialog and hands
 * an accepted colour to SetColor, the one place that signals a change.
 */
#include "resources/ui/HXColorButton.h"

#include "platform/PainterCanvas.h"
#include "resources/ColorButtonPainter.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColors.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ThxColorButton::ThxColorButton(QWidget *parent)
    : QFrame(parent), m_colorDlg(new QColorDialog(this)), FColor(ColorButtonDefaultColor),
      FBackgroundColor(ColorButtonDefaultBackground)
{
    PrepareColorDialog(*m_colorDlg);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

ThxColorButton::~ThxColorButton() = default;

void ThxColorButton::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    // The new value is stored before the signal, so a slot that reads Color() gets it.
    emit OnChange();
    update();
}

void ThxColorButton::SetBackgroundColor(TColor value)
{
    FBackgroundColor = value;
    update();
}

std::vector<TColor> ThxColorButton::CustomColors() const
{
    // QColorDialog keeps its custom colours in static storage, so this list is common to all
    // colour dialogs of the program.
    std::vector<TColor> colors;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        colors.push_back(FromQColor(QColorDialog::customColor(i)));
    return colors;
}

void ThxColorButton::Click()
{
    // Sent before FColor is read, so a slot can still change the starting colour. OnAfterDisplay
    // follows on Cancel too.
    emit OnBeforeDisplay();
    m_colorDlg->setCurrentColor(ToQColor(FColor));
    if (RunPickerDialog(*m_colorDlg) == QDialog::Accepted)
        SetColor(FromQColor(m_colorDlg->currentColor()));
    emit OnAfterDisplay();
}

QSize ThxColorButton::sizeHint() const
{
    return QSize(75, 23);
}

void ThxColorButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PainterCanvas canvas(painter);
    PaintColorButton(canvas, width(), height(), FColor, FBackgroundColor, isEnabled());
}

void ThxColorButton::mousePressEvent(QMouseEvent *event)
{
    // Keeps the press here; the base class would pass it on to the parent widget.
    event->accept();
}

void ThxColorButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the button calls the click off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void ThxColorButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Click();
    else
        QFrame::keyPressEvent(event);
}

void ThxColorButton::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}
