#pragma once
// The proxy password of the update check. It is never written to the settings
// file: it lives in the user's keyring, and where no keyring answers it is kept
// in memory for this run only. A settings file of an older version that still
// holds [SYS] PROXY_PASSWORD in clear is cleaned once: the value moves to the
// keyring (or to memory) and the key leaves the file. The password is never
// logged or reported.

#include <QString>

#include <memory>
#include <optional>

class TUSIniFile;

// A place for secrets, looked up by key.
class TSecretStore {
public:
    enum class Outcome { Found, Missing, Unavailable };
    struct ReadResult {
        Outcome outcome = Outcome::Unavailable;
        QString value;
    };

    virtual ~TSecretStore();
    virtual ReadResult Read(const QString &key) = 0;
    // False when no keyring took the value.
    virtual bool Write(const QString &key, const QString &value) = 0;
    virtual bool Remove(const QString &key) = 0;
};

// The user's keyring through QtKeychain (never its clear-text fallback). Each
// call waits at most timeoutMs; once the keyring has not answered, it is not
// asked again during the run, so a missing keyring costs one wait at most.
class TKeychainSecretStore : public TSecretStore {
public:
    explicit TKeychainSecretStore(QString service, int timeoutMs = 3000);

    ReadResult Read(const QString &key) override;
    bool Write(const QString &key, const QString &value) override;
    bool Remove(const QString &key) override;

private:
    QString m_service;
    int m_timeoutMs;
    bool m_unavailable = false;
};

class TProxyPassword {
public:
    // The password used while nothing is stored.
    static const QString DefaultValue;

    // The keyring of the user's desktop.
    TProxyPassword();
    explicit TProxyPassword(std::unique_ptr<TSecretStore> store);

    // The password given during this run, else the keyring's, else the default.
    QString Value();
    // Stores the password in the keyring; where none answers it is kept for
    // this run only.
    void SetValue(const QString &value);
    // Forgets the stored password (keyring and memory): the default applies again.
    void Reset();
    // False while the value is only held in memory (or unknown) because no
    // keyring answered.
    bool InKeyring() const { return m_inKeyring; }

    // Moves a clear-text [SYS] PROXY_PASSWORD out of the settings file: the
    // value is stored as by SetValue, the key deleted and the file written.
    // True when there was such a key. Raises Exception when the file cannot be
    // written (the key is gone from memory all the same).
    bool MoveOutOfIni(TUSIniFile &ini);

private:
    std::unique_ptr<TSecretStore> m_store;
    std::optional<QString> m_value;  // known for this run
    bool m_inKeyring = false;
};

// The program's proxy password (kept in the application context).
TProxyPassword &ProxyPassword();
