/*
 * Passes lists of paths on through one signal, at once or, while held, from a queue that Release
 * empties in order.
 */
#include "platform/DocumentHandOff.h"

namespace {

const QString kProjectFolderMark = QStringLiteral("-Project:");

}  // namespace

QString ProjectFolderEntry(const QString &folder)
{
    return kProjectFolderMark + folder;
}

QString ProjectFolderOfEntry(const QString &entry)
{
    // The mark counts only at the start, so an absolute path, beginning with '/', gives an empty
    // result.
    return entry.startsWith(kProjectFolderMark) ? entry.mid(kProjectFolderMark.size()) : QString();
}

TDocumentHandOff::TDocumentHandOff(TDelivery delivery, QObject *parent)
    : QObject(parent), m_held(delivery == TDelivery::HeldUntilReleased)
{
}

void TDocumentHandOff::Deliver(const QStringList &paths)
{
    if (m_held) {
        m_waiting.push_back(paths);
        return;
    }
    emit HandedOver(paths);
}

void TDocumentHandOff::Release()
{
    m_held = false;
    // A receiver may hand over again while this runs; take the list first.
    std::vector<QStringList> waiting = std::move(m_waiting);
    // A moved-from vector has no promised content, hence the explicit clear.
    m_waiting.clear();
    for (const QStringList &paths : waiting)
        emit HandedOver(paths);
}
