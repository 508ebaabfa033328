/*
 * Puts the program on the session bus under the desktop's application interface. The adaptor
 * receives the bus calls and forwards them to the service, which turns URIs into local paths and
 * delivers them to the hand-off. Nothing arrives before Register has succeeded; the destructor
 * withdraws what it registered.
 */
#include "platform/ApplicationBusService.h"

#include "platform/DocumentHandOff.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QUrl>
#include <QVariantMap>

// The interface as the desktop calls it; it forwards to the service.
class TApplicationBusAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit TApplicationBusAdaptor(TApplicationBusService *service) : QDBusAbstractAdaptor(service), m_service(service)
    {
    }

public slots:
    void Activate(const QVariantMap &) { m_service->Activate(); }
    void Open(const QStringList &uris, const QVariantMap &) { m_service->Open(uris); }
    // Accepts the call, as the interface requires the method, and does nothing.
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &) {}

private:
    TApplicationBusService *m_service;
};

QStringList LocalPathsOfUris(const QStringList &uris)
{
    QStringList paths;
    for (const QString &uri : uris) {
        const QUrl url(uri);
        // A plain path such as "/tmp/a.dat" has no file scheme, so it is dropped like a remote
        // address.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    }
    return paths;
}

TApplicationBusService::TApplicationBusService(TDocumentHandOff &handOff, QObject *parent)
    : QObject(parent), m_handOff(handOff)
{
    // Owned by this object as its child, which is also how ExportAdaptors finds it.
    new TApplicationBusAdaptor(this);
}

TApplicationBusService::~TApplicationBusService()
{
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ApplicationBusPath);
    bus.unregisterService(ApplicationBusName);
}

bool TApplicationBusService::Register()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_registered || !bus.isConnected())
        return m_registered;
    // The object goes first, so whoever sees the name appear can already call it.
    if (!bus.registerObject(ApplicationBusPath, this, QDBusConnection::ExportAdaptors))
        return false;
    if (!bus.registerService(ApplicationBusName)) {
        // Undone so that a later Register can start afresh.
        bus.unregisterObject(ApplicationBusPath);
        return false;
    }
    m_registered = true;
    return true;
}

void TApplicationBusService::Open(const QStringList &uris)
{
    // When no URI is local the list is empty, the same delivery as Activate makes.
    m_handOff.Deliver(LocalPathsOfUris(uris));
}

void TApplicationBusService::Activate()
{
    m_handOff.Deliver({});
}

#include "ApplicationBusService.moc"
