#pragma once
// Compile Selected of the main window's project tree, to its end: the files
// are compiled beside the window, so the window's event loop runs until the
// run tells its end (at once when it compiled nothing).

#include "mainwindow/ui/Qd8MainFrm.h"

#include <QEventLoop>
#include <QObject>

inline void CompileSelectedToTheEnd(TQd8MainFrm &window)
{
    QEventLoop loop;
    bool ended = false;
    const QMetaObject::Connection told = QObject::connect(&window, &TQd8MainFrm::SelectedCompiled, &loop, [&] {
        ended = true;
        loop.quit();
    });
    window.CompileAllSelected();
    if (!ended)
        loop.exec();
    QObject::disconnect(told);
}
