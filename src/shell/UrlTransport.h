#pragma once
// How the update check reaches the web: one GET at a time, reported through
// signals. The program uses the network implementation (NetworkTransport);
// tests drive the update check with a transport of their own, so they never
// touch the network.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

enum TProxyMode { pmNoProxy, pmSysConfig, pmManual };

struct TProxySettings {
    TProxyMode Mode = pmSysConfig;
    QString Addresses;   // "scheme=proxy address" entries, separated by ";" or blanks
    QString IgnoreList;  // hosts reached directly; "<local>" stands for names without a dot
    QString UserName;
    QString Password;
};

struct TTransferRequest {
    QUrl Url;
    QString UserAgent;
    QString Referer;
    TProxySettings Proxy;
    // Asked before a redirect is followed; a refused redirect ends the transfer
    // with an error.
    std::function<bool(const QUrl &)> AcceptRedirect;
};

// One running GET. After Abort it reports nothing more.
class TUrlTransfer : public QObject {
    Q_OBJECT
public:
    ~TUrlTransfer() override;
    virtual void Abort() = 0;

signals:
    void DataReceived(const QByteArray &chunk);
    void Progress(qint64 received, qint64 total);
    // The transfer has ended; an empty error means success.
    void Finished(const QString &error);
};

class TUrlTransport {
public:
    virtual ~TUrlTransport();
    virtual std::unique_ptr<TUrlTransfer> Get(const TTransferRequest &request) = 0;
};
