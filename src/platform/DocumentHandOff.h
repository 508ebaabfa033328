#pragma once
// Where files handed over by other starts of the program arrive: the local
// socket of a second start and the desktop's "open these files" request both
// deliver here, and the main window connects to the one signal.
//
// What arrives are documents to open, never commands: the receiver opens them
// by kind and must not run a batch file unattended because of a hand-off.
// Beside them may travel the project folder a later start was given; it is
// taken as the project folder, never opened as a document.

#include <QObject>
#include <QStringList>

#include <vector>

// The entry that carries a project folder among the handed documents. The
// documents are absolute paths, so an entry of this form is never one.
QString ProjectFolderEntry(const QString &folder);
// The folder such an entry carries; empty for a document.
QString ProjectFolderOfEntry(const QString &entry);

class TDocumentHandOff : public QObject {
    Q_OBJECT
public:
    enum class TDelivery { Immediate, HeldUntilReleased };

    // A program start holds what arrives while it is still starting (a
    // second start may hand over its files before any window is there to
    // take them) and releases it once its receivers are connected.
    explicit TDocumentHandOff(TDelivery delivery = TDelivery::Immediate, QObject *parent = nullptr);

    // Emits HandedOver with the paths; an empty list asks only for the window.
    // While held, the paths wait, in the order they came.
    void Deliver(const QStringList &paths);

    // Emits what waited, in order; from then on everything is delivered at once.
    void Release();

signals:
    // The window comes to the front, then each path is opened in order.
    void HandedOver(const QStringList &paths);

private:
    bool m_held;
    std::vector<QStringList> m_waiting;
};
