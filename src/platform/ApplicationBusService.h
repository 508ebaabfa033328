#pragma once
// The program on the session bus: the desktop's standard application
// interface (org.freedesktop.Application), through which a file manager or
// any other client hands files to the running program. Open takes file URIs
// and delivers their local paths to the hand-off; Activate only raises the
// window. Actions are not offered.

#include <QObject>
#include <QString>
#include <QStringList>

class TDocumentHandOff;

inline const QString ApplicationBusName = QStringLiteral("com.halvorix.Quendal8");
inline const QString ApplicationBusPath = QStringLiteral("/com/halvorix/Quendal8");

// The local paths of the file URIs among uris, in order; other schemes are left out.
QStringList LocalPathsOfUris(const QStringList &uris);

class TApplicationBusService : public QObject {
    Q_OBJECT
public:
    explicit TApplicationBusService(TDocumentHandOff &handOff, QObject *parent = nullptr);
    ~TApplicationBusService() override;

    // Registers the object and the bus name on the session bus. False, with
    // nothing registered, when there is no session bus or the name is taken.
    bool Register();
    bool Registered() const { return m_registered; }

    void Open(const QStringList &uris);
    void Activate();

private:
    TDocumentHandOff &m_handOff;
    bool m_registered = false;
};
