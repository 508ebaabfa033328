#pragma once
// The update check's transport over QNetworkAccessManager: TLS as Qt checks
// it, redirects only where the request accepts them, and the proxy of the
// settings (none, the system's, or the manual addresses with their ignore
// list and credentials). A transfer holds at most kTransferBufferBytes that
// its receiver has not taken, and reports the announced size (as Progress
// with nothing received) as soon as the headers arrive.

#include "shell/UrlTransport.h"

#include <QNetworkProxy>

#include <memory>

class QNetworkAccessManager;

// The most bytes of a transfer held in memory between the network and the
// receiver; beyond it the network waits.
inline constexpr qint64 kTransferBufferBytes = qint64(1) << 20;

// The proxy that manual settings give for an address: the entry for its
// scheme, else one without a scheme; none for hosts of the ignore list.
QNetworkProxy ManualProxyFor(const TProxySettings &settings, const QUrl &url);

class TNetworkTransport : public TUrlTransport {
public:
    TNetworkTransport();
    ~TNetworkTransport() override;

    std::unique_ptr<TUrlTransfer> Get(const TTransferRequest &request) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
