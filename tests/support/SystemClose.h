#pragma once
// A window closed as the window system closes it (the close of its title
// bar): a close event that comes from outside the program.

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

inline void CloseAsTheSystemDoes(QWindow *window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Sent as the application sends the system's events: sendEvent would
    // make it the program's own.
    QCoreApplication::instance()->notify(window, &close);
}
