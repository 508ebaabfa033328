#include "platform/ui/OnlyCancelReaches.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace {

bool IsUserInput(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

}  // namespace

TOnlyCancelReaches::TOnlyCancelReaches(std::vector<QWidget *> open)
{
    for (QWidget *widget : open)
        if (widget)
            m_open.emplace_back(widget);
    qApp->installEventFilter(this);
}

TOnlyCancelReaches::~TOnlyCancelReaches()
{
    qApp->removeEventFilter(this);
}

bool TOnlyCancelReaches::LetThrough(QObject *receiver) const
{
    // What is open: the Cancels, and a modal window that work reporting
    // meanwhile opened (its question is answered; Qt keeps all else from it).
    std::vector<QWidget *> open;
    for (const QPointer<QWidget> &widget : m_open)
        if (widget)
            open.push_back(widget);
    for (QWidget *modal : {QApplication::activeModalWidget(), QApplication::activePopupWidget()})
        if (modal)
            open.push_back(modal);
    // A window of the system passes on to the widget under the input, which
    // is let through or not itself.
    if (auto *window = qobject_cast<QWindow *>(receiver)) {
        for (QWidget *widget : open)
            if (widget->window()->windowHandle() == window)
                return true;
        return false;
    }
    // A widget, or what belongs to one (a shortcut, an action), inside what is open.
    for (QObject *object = receiver; object; object = object->parent())
        for (QWidget *widget : open)
            if (object == widget)
                return true;
    return false;
}

bool TOnlyCancelReaches::eventFilter(QObject *watched, QEvent *event)
{
    // Only what comes from the user: the program's own sends pass.
    if (!event->spontaneous() && event->type() != QEvent::Shortcut && event->type() != QEvent::ShortcutOverride)
        return false;
    if (!IsUserInput(*event) || LetThrough(watched))
        return false;
    // A close kept back leaves the window open: its sender reads the answer.
    if (event->type() == QEvent::Close)
        event->ignore();
    ++m_refused;
    return true;
}
