#pragma once

#include <QList>
#include <QRegularExpression>
#include <QWidget>

// The widgets of kind W a window shows itself: hidden ones and those of
// windows it owns (menus, pop-ups, child dialogs) are left to their own checks.
template <class W>
QList<W *> Shown(QWidget &window)
{
    QList<W *> shown;
    for (W *widget : window.findChildren<W *>())
        if (widget->isVisibleTo(&window) && widget->window() == &window)
            shown << widget;
    return shown;
}

// A caption as it reads: without the mnemonic's ampersand and outer blanks.
inline QString PlainCaption(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
}

// A widget as a finding names it: its class and object name.
inline QString NameOf(const QWidget &widget)
{
    const QString name = widget.objectName();
    return QString::fromLatin1(widget.metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(name));
}

// Where widget stands in window.
inline QRect InWindow(const QWidget &widget, const QWidget &window)
{
    return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
}
