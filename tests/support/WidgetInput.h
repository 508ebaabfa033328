#pragma once
// Mouse input for widget tests: events delivered straight to a widget, as a
// user's click or pointer move would arrive there.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A left click at a point of the widget (its centre by default).
inline void ClickWidget(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    const QPointF local = at == QPoint(-1, -1) ? QPointF(widget->rect().center()) : QPointF(at);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The pointer moved to a point of the widget, no button down.
inline void MovePointer(QWidget *widget, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
