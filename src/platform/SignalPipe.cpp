/*
 * Turns asynchronous signals into Qt signals through a non-blocking pipe. The handler writes one
 * byte per signal to the end held in g_writeFd, the notifier wakes the event loop, and ReadPipe
 * empties the pipe and emits Received for each byte. The pipe has to exist before the handlers are
 * installed and must outlast them.
 */
#include "platform/SignalPipe.h"

#include "platform/Compat.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The write end for the handler; -1 while no TSignalPipe exists.
volatile sig_atomic_t g_writeFd = -1;

extern "C" void writeSignalToPipe(int signalNumber)
{
    // The handler can interrupt code that is about to check errno, so a failing write must not
    // change it.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_writeFd >= 0)
        (void)!::write(g_writeFd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

TSignalPipe::TSignalPipe(std::vector<int> signalNumbers, QObject *parent)
    : QObject(parent), m_signals(std::move(signalNumbers))
{
    if (g_writeFd >= 0)
        throw Exception(QStringLiteral("Signals are caught already"));
    if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw Exception(QStringLiteral("Cannot make the signal pipe: ") + QString::fromLocal8Bit(strerror(errno)));
    g_writeFd = m_fds[1];
    m_notifier = new QSocketNotifier(m_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TSignalPipe::ReadPipe);
    for (int signalNumber : m_signals) {
        struct sigaction action {};
        action.sa_handler = writeSignalToPipe;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct sigaction previous {};
        ::sigaction(signalNumber, &action, &previous);
        m_previous.push_back(previous);
    }
}

TSignalPipe::~TSignalPipe()
{
    // The earlier handlers go back first, so that later signals do not write to a closed
    // descriptor.
    for (size_t i = 0; i < m_signals.size(); ++i) {
        ::sigaction(m_signals[i], &m_previous[i], nullptr);
    }
    g_writeFd = -1;
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void TSignalPipe::ReadPipe()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    // The non-blocking read returns -1 once the pipe is empty, which ends the loop.
    while ((count = ::read(m_fds[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            emit Received(bytes[i]);
}
