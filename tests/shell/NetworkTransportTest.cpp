#include "shell/NetworkTransport.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A one-answer web server on the loopback: sends its headers, then either
// nothing (holding the connection) or data without end, as fast as the
// connection takes it, counting what it sent.
class LoopbackServer {
public:
    LoopbackServer(QByteArray headers, bool flood) : m_headers(std::move(headers)), m_flood(flood)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        if (m_connection >= 0)
            ::shutdown(m_connection, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_connection >= 0)
            ::close(m_connection);
        ::close(m_listener);
    }
    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/Q8Setup.exe").arg(m_port)); }
    qint64 Sent() const { return m_sent; }

private:
    void Serve()
    {
        m_connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_connection < 0)
            return;
        char request[4096];
        if (::recv(m_connection, request, sizeof request, 0) <= 0)
            return;
        if (::send(m_connection, m_headers.constData(), size_t(m_headers.size()), MSG_NOSIGNAL) < 0)
            return;
        const QByteArray block(64 * 1024, 'x');
        // Bounded, so a receiver that holds everything cannot exhaust the machine.
        while (m_flood && !m_stop && m_sent < (qint64(256) << 20)) {
            const ssize_t sent = ::send(m_connection, block.constData(), size_t(block.size()), MSG_NOSIGNAL);
            if (sent <= 0)
                return;
            m_sent += sent;
        }
    }

    QByteArray m_headers;
    bool m_flood;
    int m_listener = -1;
    int m_connection = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    std::thread m_thread;
};

std::unique_ptr<TUrlTransfer> Fetch(TNetworkTransport &transport, const LoopbackServer &server)
{
    TTransferRequest request;
    request.Url = server.Url();
    request.Proxy.Mode = pmNoProxy;
    return transport.Get(request);
}

TEST(NetworkTransportTest, TheAnnouncedSizeIsReportedWithTheHeadersBeforeAnyData)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                          "Content-Length: 5000000000\r\n\r\n",
                          false);
    TNetworkTransport transport;
    const std::unique_ptr<TUrlTransfer> transfer = Fetch(transport, server);
    qint64 announced = -1;
    qint64 received = 0;
    QObject::connect(transfer.get(), &TUrlTransfer::Progress, [&](qint64, qint64 total) { announced = total; });
    QObject::connect(transfer.get(), &TUrlTransfer::DataReceived,
                     [&](const QByteArray &chunk) { received += chunk.size(); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return announced >= 0; }, 5000));
    EXPECT_EQ(announced, 5000000000LL);
    EXPECT_EQ(received, 0);
    transfer->Abort();
}

// A receiver slower than the network: what it has not taken yet waits in the
// network, so the sender stalls instead of the memory filling up.
TEST(NetworkTransportTest, DataTheReceiverHasNotTakenWaitsInTheNetwork)
{
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n",
                          true);
    TNetworkTransport transport;
    const std::unique_ptr<TUrlTransfer> transfer = Fetch(transport, server);
    qint64 received = 0;
    bool blocked = false;
    QObject::connect(transfer.get(), &TUrlTransfer::DataReceived, [&](const QByteArray &chunk) {
        received += chunk.size();
        if (!blocked) {
            blocked = true;  // a disk that takes its time
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocked; }, 5000));
    const qint64 sentWhileBlocked = server.Sent();
    // The loopback's own socket buffers hold a few megabytes; an unbounded
    // transfer takes hundreds in that time.
    EXPECT_LT(sentWhileBlocked - received, 32LL << 20) << sentWhileBlocked;
    transfer->Abort();
}

}  // namespace
