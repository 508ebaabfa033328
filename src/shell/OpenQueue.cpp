#include "shell/OpenQueue.h"

#include "platform/UiServices.h"
#include "shell/ZardozFrm.h"

#include <algorithm>
#include <exception>

TOpenQueue::TOpening::TOpening(TOpenQueue &queue) : m_queue(queue)
{
    ++m_queue.m_openings;
}

TOpenQueue::TOpening::~TOpening()
{
    if (--m_queue.m_openings == 0)
        m_queue.Drain();
}

void TOpenQueue::Submit(const QStringList &paths, const TOpener &opener)
{
    for (const QString &path : paths)
        m_waiting.push_back({path, opener});
    Drain();
}

QStringList TOpenQueue::TakeWaiting()
{
    QStringList paths;
    for (const TEntry &entry : m_waiting)
        paths << entry.Path;
    m_waiting.clear();
    return paths;
}

void TOpenQueue::Drain()
{
    // An open running (or this loop further up the stack) takes what waits
    // when it ends.
    if (m_openings > 0 || m_draining)
        return;
    m_draining = true;
    while (!m_waiting.empty()) {
        // A refusal may leave documents that arrived while the question
        // showed: they are counted, and asked about, before any of them opens.
        if (!ConfirmMany())
            continue;
        const TEntry next = std::move(m_waiting.front());
        m_waiting.pop_front();
        TOpening opening(*this);
        try {
            next.Open(next.Path);
        } catch (const std::exception &error) {
            // One document that cannot be opened does not keep the others waiting.
            ZardozError(QString::fromUtf8(error.what()), 0);
        }
    }
    m_draining = false;
}

bool TOpenQueue::ConfirmMany()
{
    const auto unconfirmed =
        std::count_if(m_waiting.begin(), m_waiting.end(), [](const TEntry &entry) { return !entry.Confirmed; });
    if (unconfirmed <= kMostDocumentsAtOnce)
        return true;
    // The question lets events through: a hand-off may add documents behind these.
    for (TEntry &entry : m_waiting)
        entry.Asked = !entry.Confirmed;
    const bool all = uiServices().confirm(
        QStringLiteral("Open Documents"),
        QStringLiteral("%1 documents are to be opened at once, each on a page of its own. Opening so many takes "
                       "a long time and much memory.\r\n\r\nOpen all %1 documents?")
            .arg(unconfirmed));
    const auto answered = [](const TEntry &entry) { return entry.Asked; };
    if (all) {
        for (TEntry &entry : m_waiting)
            entry.Confirmed = entry.Confirmed || answered(entry);
        return true;
    }
    std::erase_if(m_waiting, answered);
    ZardozLog(QStringLiteral("%1 documents were not opened: too many at once.").arg(unconfirmed));
    return false;
}
