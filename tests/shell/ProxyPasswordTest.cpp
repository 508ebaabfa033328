/*
 * Checks where the proxy password is kept: in the keyring when there is one, otherwise in memory
 * for the current run, and in neither case in the settings file. Most tests put a TProxyPassword
 * over a fake keyring held by a shared pointer. The keyring outlives the password objects, so
 * building a second object over it plays the part of the next program start. The last test uses
 * the real keychain store with a session bus that cannot be reached.
 */
#include "shell/ProxyPassword.h"

#include "FakeSecretStore.h"
#include "shell/USIniFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each call gives the password object a store of its own, while the keyring behind the stores is
// shared. What a later object reads must therefore have been written to the keyring.
TProxyPassword passwordOver(const std::shared_ptr<FakeKeyring> &keyring)
{
    return TProxyPassword(std::make_unique<FakeSecretStore>(keyring));
}

// A file that cannot be opened gives an empty string, so a check that some text is absent passes
// for it as well. The PROXY_USERNAME check below proves that the file was really read.
QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ProxyPassword, DefaultUntilStoredThenFromTheKeyring)
{
    auto keyring = std::make_shared<FakeKeyring>();
    {
        TProxyPassword password = passwordOver(keyring);
        EXPECT_EQ(password.Value(), TProxyPassword::DefaultValue);
        password.SetValue(QStringLiteral("s3cret"));
        EXPECT_TRUE(password.InKeyring());
    }
    TProxyPassword nextRun = passwordOver(keyring);
    EXPECT_EQ(nextRun.Value(), QStringLiteral("s3cret"));
    nextRun.Reset();
    // A third object sees the default again, so Reset cleared the keyring entry and not only the
    // value in memory.
    EXPECT_EQ(passwordOver(keyring).Value(), TProxyPassword::DefaultValue);
}

TEST(ProxyPassword, WithoutKeyringKeptForTheRunOnly)
{
    auto keyring = std::make_shared<FakeKeyring>();
    keyring->available = false;
    {
        TProxyPassword password = passwordOver(keyring);
        password.SetValue(QStringLiteral("s3cret"));
        EXPECT_FALSE(password.InKeyring());
        EXPECT_EQ(password.Value(), QStringLiteral("s3cret"));
    }
    // With the keyring back, a new object still finds the default: the earlier value was never
    // written there and ended with its object.
    keyring->available = true;
    EXPECT_EQ(passwordOver(keyring).Value(), TProxyPassword::DefaultValue);
}

struct MoveCase {
    const char *name;
    bool keyringAvailable;
};

class ProxyPasswordMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ProxyPasswordMove, ClearTextLeavesTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quendal8.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The password stands between two other keys, so the test also sees whether its neighbours
        // survive the removal.
        file.write("[SYS]\r\nUSE_PROXY=2\r\nPROXY_PASSWORD=0ldClear\r\nPROXY_USERNAME=ann\r\n");
    }
    auto keyring = std::make_shared<FakeKeyring>();
    keyring->available = GetParam().keyringAvailable;
    TProxyPassword password = passwordOver(keyring);
    TUSIniFile ini(path);

    EXPECT_TRUE(password.MoveOutOfIni(ini));
    EXPECT_EQ(password.Value(), QStringLiteral("0ldClear"));
    EXPECT_EQ(password.InKeyring(), GetParam().keyringAvailable);
    // A name that is not in the keyring gives a default QString, which is what the case without a
    // keyring expects.
    EXPECT_EQ(keyring->entries.value(QStringLiteral("PROXY_PASSWORD")),
              GetParam().keyringAvailable ? QStringLiteral("0ldClear") : QString());
    const QString onDisk = fileText(path);
    EXPECT_FALSE(onDisk.contains(QStringLiteral("0ldClear"))) << onDisk.toStdString();
    EXPECT_FALSE(onDisk.contains(QStringLiteral("PROXY_PASSWORD")));
    EXPECT_TRUE(onDisk.contains(QStringLiteral("PROXY_USERNAME=ann")));
    // The first call removed the key, so there is nothing left to move and the result is false.
    EXPECT_FALSE(password.MoveOutOfIni(ini)) << "moved once only";
}

INSTANTIATE_TEST_SUITE_P(Keyrings, ProxyPasswordMove,
                         ::testing::Values(MoveCase{"WithKeyring", true}, MoveCase{"WithoutKeyring", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Without a session bus no keyring can answer: the store must say so quickly
// instead of waiting for a service that never comes.
TEST(KeychainSecretStore, NoKeyringFailsFast)
{
    // The variable belongs to the whole process and has to be put back. A null value means it was
    // not set at all, which differs from set but empty, hence the two ways of restoring it.
    const QByteArray savedBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quendal-test-bus");
    TKeychainSecretStore store(QStringLiteral("QuendalTest"), 2000);
    QElapsedTimer clock;
    clock.start();
    const TSecretStore::ReadResult read = store.Read(QStringLiteral("PROXY_PASSWORD"));
    EXPECT_EQ(read.outcome, TSecretStore::Outcome::Unavailable);
    EXPECT_FALSE(store.Write(QStringLiteral("PROXY_PASSWORD"), QStringLiteral("x")));
    // The limit is in milliseconds and covers the read and the write together.
    EXPECT_LT(clock.elapsed(), 5000);
    if (savedBus.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus);
}

}  // namespace
