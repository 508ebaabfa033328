/*
 * Compares the calling thread with the application object's own.
 */
#include "platform/PerThread.h"

#include <QCoreApplication>
#include <QThread>

bool OnMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Testing app first keeps thread() off a null pointer.
    return !app || app->thread() == QThread::currentThread();
}
