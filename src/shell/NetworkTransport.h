#pragma once
// The update check's transport over QNetworkAccessManager: TLS as Qt checks
// it, redirects only where the request accepts them, and the proxy of the
// settings (none, the system's, or the manual addresses with their ignore
// list and credentials).

#include "shell/UrlTransport.h"

#include <QNetworkProxy>

#include <memory>

class QNetworkAccessManager;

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
