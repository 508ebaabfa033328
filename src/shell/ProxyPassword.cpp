/*
 * Keeps one password behind a small store interface and answers from memory once it is known.
 * TProxyPassword asks its store until it gets a definite answer, caches that for the run and
 * passes changes on. TKeychainSecretStore turns each QtKeychain job into a blocking call with a
 * time limit through runJob. A job that times out or fails marks the store unavailable, and from
 * then on its calls fail at once without a wait.
 */
#include "shell/ProxyPassword.h"

#include "platform/AppContext.h"
#include "shell/USIniFile.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

const QString kKeyringEntry = QStringLiteral("PROXY_PASSWORD");
const QString kIniSection = QStringLiteral("SYS");

struct JobOutcome {
    bool answered = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs a keychain job and waits for it at most timeoutMs. The job deletes
// itself when it ends, also after the wait has given up on it.
JobOutcome runJob(QKeychain::Job *job, int timeoutMs)
{
    auto outcome = std::make_shared<JobOutcome>();
    QEventLoop loop;
    // The loop is also the context object of the connection: when runJob returns after a timeout,
    // the loop's destruction cuts the connection, so a late answer cannot reach the dead loop.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job *done) {
        outcome->answered = true;
        outcome->error = done->error();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            outcome->text = read->textData();
        loop.quit();
    });
    job->setAutoDelete(true);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(). Its quit() then came before exec() and has no effect, so
    // entering the loop would wait out the whole timeout. While waiting, user input is held back
    // so that no click starts another action.
    if (!outcome->answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *outcome;
}

bool keyringAnswered(const JobOutcome &outcome)
{
    // A missing entry is a valid answer from a working keyring, unlike a timeout or another error.
    return outcome.answered && (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound);
}

}  // namespace

TSecretStore::~TSecretStore() = default;

TKeychainSecretStore::TKeychainSecretStore(QString service, int timeoutMs)
    : m_service(std::move(service)), m_timeoutMs(timeoutMs)
{
}

TSecretStore::ReadResult TKeychainSecretStore::Read(const QString &key)
{
    if (m_unavailable)
        return {};
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    const JobOutcome outcome = runJob(job, m_timeoutMs);
    if (!keyringAnswered(outcome)) {
        m_unavailable = true;
        return {};
    }
    if (outcome.error == QKeychain::EntryNotFound)
        return {Outcome::Missing, QString()};
    return {Outcome::Found, outcome.text};
}

bool TKeychainSecretStore::Write(const QString &key, const QString &value)
{
    if (m_unavailable)
        return false;
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(value);
    const JobOutcome outcome = runJob(job, m_timeoutMs);
    // Stricter than keyringAnswered: only NoError means that the value was stored.
    if (!outcome.answered || outcome.error != QKeychain::NoError) {
        m_unavailable = true;
        return false;
    }
    return true;
}

bool TKeychainSecretStore::Remove(const QString &key)
{
    if (m_unavailable)
        return false;
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setInsecureFallback(false);
    job->setKey(key);
    const JobOutcome outcome = runJob(job, m_timeoutMs);
    if (!keyringAnswered(outcome)) {
        m_unavailable = true;
        return false;
    }
    // Reached also when there was no entry to delete, since the wanted state holds either way.
    return true;
}

// No password is built in: a proxy that asks for one gets the user's own.
const QString TProxyPassword::DefaultValue;

TProxyPassword::TProxyPassword() : TProxyPassword(std::make_unique<TKeychainSecretStore>(QStringLiteral("Quendal8")))
{
}

TProxyPassword::TProxyPassword(std::unique_ptr<TSecretStore> store) : m_store(std::move(store))
{
}

QString TProxyPassword::Value()
{
    if (m_value)
        return *m_value;
    const TSecretStore::ReadResult read = m_store->Read(kKeyringEntry);
    switch (read.outcome) {
    case TSecretStore::Outcome::Found:
        m_inKeyring = true;
        m_value = read.value;
        return read.value;
    case TSecretStore::Outcome::Missing:
        m_inKeyring = true;
        // Caching the default as well spares the keyring a second question; SetValue or Reset
        // replaces or drops it.
        m_value = DefaultValue;
        return DefaultValue;
    case TSecretStore::Outcome::Unavailable:
        break;
    }
    return DefaultValue;  // asked again next time, in case a keyring has come up
}

void TProxyPassword::SetValue(const QString &value)
{
    // Memory comes first, so the value holds for this run even if the store refuses it.
    m_value = value;
    m_inKeyring = m_store->Write(kKeyringEntry, value);
}

void TProxyPassword::Reset()
{
    m_value.reset();
    m_inKeyring = m_store->Remove(kKeyringEntry);
}

bool TProxyPassword::MoveOutOfIni(TUSIniFile &ini)
{
    if (!ini.ValueExists(kIniSection, kKeyringEntry))
        return false;
    // The value is handed on before the key is deleted; the other way round there would be nothing
    // left to read.
    SetValue(ini.ReadString(kIniSection, kKeyringEntry, DefaultValue));
    ini.DeleteKey(kIniSection, kKeyringEntry);
    ini.UpdateFile();
    return true;
}

TProxyPassword &ProxyPassword()
{
    return AppContext::instance().service<TProxyPassword>();
}
