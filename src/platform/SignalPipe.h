#pragma once
// Termination signals delivered on the event loop. The handler only writes
// the signal number into a pipe (all a signal handler may safely do); the
// main loop reads it and emits Received, where the program can close in
// order: settings written, nothing asked.
//
// One object per process; the signals go back to their earlier handlers when
// it is destroyed.

#include <QObject>

#include <signal.h>

#include <vector>

class QSocketNotifier;

class TSignalPipe : public QObject {
    Q_OBJECT
public:
    // Catches each of the signals from now on. Raises Exception when the pipe
    // cannot be made or another TSignalPipe exists.
    explicit TSignalPipe(std::vector<int> signalNumbers, QObject *parent = nullptr);
    ~TSignalPipe() override;

signals:
    void Received(int signalNumber);

private:
    void ReadPipe();

    std::vector<int> m_signals;
    std::vector<struct sigaction> m_previous;  // one per caught signal
    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};
