/*
 * Downloads addresses through one shared network manager and decides per request which proxy
 * carries it and which redirects are followed. Get installs a proxy factory with the request's
 * settings, starts the reply and wraps it in a transfer object that disposes of it. The transfer
 * passes data and progress on as signals and, unless it is aborted or destroyed, ends with
 * Finished, whose text is empty on success. In manual mode ManualProxyFor checks the ignore list
 * before it picks an address.
 */
#include "shell/NetworkTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

namespace {

bool ignoredHost(const QString &ignoreList, const QString &host)
{
    const QStringList entries = ignoreList.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        if (entry.compare(QStringLiteral("<local>"), Qt::CaseInsensitive) == 0) {
            // "<local>" covers host names without a dot, such as "printer".
            if (!host.contains(u'.'))
                return true;
            continue;
        }
        // The converted pattern is anchored to the whole name: "*.lan" matches "files.lan" but not
        // "lan".
        const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(entry),
                                         QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(host).hasMatch())
            return true;
    }
    return false;
}

QNetworkProxy proxyFromAddress(const QString &address, const TProxySettings &settings)
{
    const QUrl url(address.contains(QStringLiteral("://")) ? address : QStringLiteral("http://") + address);
    if (!url.isValid() || url.host().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const bool socks = url.scheme().startsWith(QStringLiteral("socks"), Qt::CaseInsensitive);
    QNetworkProxy proxy(socks ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy, url.host(),
                        quint16(url.port(socks ? 1080 : 8080)));
    proxy.setUser(settings.UserName);
    proxy.setPassword(settings.Password);
    return proxy;
}

// The proxy chosen per request, so the system's settings follow the address.
class ProxyChooser : public QNetworkProxyFactory {
public:
    explicit ProxyChooser(TProxySettings settings) : m_settings(std::move(settings)) {}
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        switch (m_settings.Mode) {
        case pmNoProxy:
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        case pmSysConfig:
            // The user name and password of the settings are not applied here; they go only with
            // manual addresses.
            return systemProxyForQuery(query);
        case pmManual:
            break;
        }
        return {ManualProxyFor(m_settings, query.url())};
    }

private:
    TProxySettings m_settings;
};

class NetworkTransfer : public TUrlTransfer {
public:
    NetworkTransfer(QNetworkReply *reply, std::function<bool(const QUrl &)> acceptRedirect)
        : m_reply(reply), m_acceptRedirect(std::move(acceptRedirect))
    {
        // What arrives faster than it is taken waits in the network, not in memory.
        reply->setReadBufferSize(kTransferBufferBytes);
        connect(reply, &QNetworkReply::readyRead, this, [this] { emit DataReceived(m_reply->readAll()); });
        // The announced size is known with the headers, before any data: a
        // receiver can refuse a transfer too large before it begins.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            // A redirect answer's length describes that answer rather than the file, so it is not
            // announced.
            const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && !m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
                emit Progress(0, length.toLongLong());
        });
        connect(reply, &QNetworkReply::downloadProgress, this, &TUrlTransfer::Progress);
        connect(reply, &QNetworkReply::redirected, this, [this](const QUrl &target) {
            // Under the policy set in Get the reply waits for redirectAllowed. With no callback
            // given, every redirect is refused.
            if (m_acceptRedirect && m_acceptRedirect(target)) {
                emit m_reply->redirectAllowed();
                return;
            }
            // Recorded before the abort, because abort makes the reply emit finished, and finish()
            // then reads it.
            m_refusedRedirect = target.toString();
            m_reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this] { finish(); });
    }
    ~NetworkTransfer() override
    {
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
    }
    void Abort() override
    {
        if (!m_reply)
            return;
        // Disconnecting first keeps the abort from reaching finish(), so the receiver gets no
        // Finished. The null pointer makes a second call do nothing.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }

private:
    void finish()
    {
        QString error;
        // Tested first, since a refused redirect also leaves the reply with its own cancellation
        // error.
        if (!m_refusedRedirect.isEmpty())
            error = QStringLiteral("Redirect refused to ") + m_refusedRedirect;
        else if (m_reply->error() != QNetworkReply::NoError)
            error = m_reply->errorString();
        else if (const QByteArray rest = m_reply->readAll(); !rest.isEmpty())
            emit DataReceived(rest);
        m_reply->deleteLater();
        m_reply->disconnect(this);
        // Cleared before Finished is emitted, so Abort called from a handler of that signal does
        // nothing.
        m_reply = nullptr;
        emit Finished(error);
    }

    QNetworkReply *m_reply;
    std::function<bool(const QUrl &)> m_acceptRedirect;
    QString m_refusedRedirect;
};

}  // namespace

QNetworkProxy ManualProxyFor(const TProxySettings &settings, const QUrl &url)
{
    if (ignoredHost(settings.IgnoreList, url.host()))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    QString fallback;
    const QStringList entries =
        settings.Addresses.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0) {
            if (fallback.isEmpty())
                fallback = entry;
            continue;
        }
        // An entry for the exact scheme wins wherever it stands; of the plain and "http=" entries
        // the earliest is kept as the fallback. With "http=a:80;https=b:81" an https address uses
        // b:81 and an ftp address falls back to a:80.
        if (entry.left(equals).compare(url.scheme(), Qt::CaseInsensitive) == 0)
            return proxyFromAddress(entry.mid(equals + 1), settings);
        if (fallback.isEmpty() && entry.left(equals).compare(QStringLiteral("http"), Qt::CaseInsensitive) == 0)
            fallback = entry.mid(equals + 1);
    }
    return fallback.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxyFromAddress(fallback, settings);
}

TNetworkTransport::TNetworkTransport() : m_manager(std::make_unique<QNetworkAccessManager>())
{
}

TNetworkTransport::~TNetworkTransport() = default;

std::unique_ptr<TUrlTransfer> TNetworkTransport::Get(const TTransferRequest &request)
{
    // Set before get() so that this request is routed by its own settings; it replaces the factory
    // of the previous request.
    m_manager->setProxyFactory(new ProxyChooser(request.Proxy));  // the manager owns it
    QNetworkRequest get(request.Url);
    get.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    get.setMaximumRedirectsAllowed(10);
    if (!request.UserAgent.isEmpty())
        get.setHeader(QNetworkRequest::UserAgentHeader, request.UserAgent);
    if (!request.Referer.isEmpty())
        get.setRawHeader("Referer", request.Referer.toUtf8());
    return std::make_unique<NetworkTransfer>(m_manager->get(get), request.AcceptRedirect);
}
