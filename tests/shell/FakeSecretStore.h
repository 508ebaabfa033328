#pragma once
// A keyring in memory for tests; `available` false behaves as a desktop
// without any keyring service.

#include "platform/AppContext.h"
#include "shell/ProxyPassword.h"

#include <QMap>

#include <memory>

struct FakeKeyring {
    bool available = true;
    QMap<QString, QString> entries;
    int writes = 0;
};

class FakeSecretStore : public TSecretStore {
public:
    explicit FakeSecretStore(std::shared_ptr<FakeKeyring> keyring) : m_keyring(std::move(keyring)) {}

    ReadResult Read(const QString &key) override
    {
        if (!m_keyring->available)
            return {};
        const auto it = m_keyring->entries.constFind(key);
        return it == m_keyring->entries.constEnd() ? ReadResult{Outcome::Missing, QString()}
                                                   : ReadResult{Outcome::Found, *it};
    }
    bool Write(const QString &key, const QString &value) override
    {
        if (!m_keyring->available)
            return false;
        m_keyring->entries.insert(key, value);
        ++m_keyring->writes;
        return true;
    }
    bool Remove(const QString &key) override
    {
        if (!m_keyring->available)
            return false;
        m_keyring->entries.remove(key);
        return true;
    }

private:
    std::shared_ptr<FakeKeyring> m_keyring;
};

// Installs a program proxy password over a fresh fake keyring and returns the keyring.
inline std::shared_ptr<FakeKeyring> InstallFakeKeyring(bool available = true)
{
    auto keyring = std::make_shared<FakeKeyring>();
    keyring->available = available;
    AppContext::instance().install(std::make_unique<TProxyPassword>(std::make_unique<FakeSecretStore>(keyring)));
    return keyring;
}
