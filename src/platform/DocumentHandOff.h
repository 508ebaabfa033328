#pragma once
// Where files handed over by other starts of the program arrive: the local
// socket of a second start and the desktop's "open these files" request both
// deliver here, and the main window connects to the one signal.
//
// What arrives are documents to open, never commands: the receiver opens them
// by kind and must not run a batch file unattended because of a hand-off.

#include <QObject>
#include <QStringList>

class TDocumentHandOff : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Emits HandedOver with the paths; an empty list asks only for the window.
    void Deliver(const QStringList &paths);

signals:
    // The window comes to the front, then each path is opened in order.
    void HandedOver(const QStringList &paths);
};
