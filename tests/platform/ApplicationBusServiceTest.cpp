/*
 * Follows file URIs from the D-Bus session bus to the list of paths a TDocumentHandOff gives out.
 * The service is built on a hand-off, registered on the bus and then called by message, while a
 * signal spy on HandedOver collects what arrives. Which tests can run depends on the bus: the
 * refusal needs a session without one, and the round trip starts this test program again under
 * dbus-run-session when none is there.
 */
#include "platform/ApplicationBusService.h"
#include "platform/DocumentHandOff.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QVariantMap>

TEST(ApplicationBusService, OnlyLocalFileUrisBecomePaths)
{
    // Percent escapes are decoded as UTF-8, so %C3%B6 becomes ö. The two file URIs with a path
    // stay in order; the web address, the plain text and the file URI without a path are dropped.
    const QStringList uris = {
        QStringLiteral("file:///data/Well%201.ldat8"),
        QStringLiteral("https://example.org/Log.QDT8"),
        QStringLiteral("file:///data/Gr%C3%B6%C3%9Fe.LDFX8"),
        QStringLiteral("not a uri"),
        QStringLiteral("file://"),
    };
    EXPECT_EQ(LocalPathsOfUris(uris),
              (QStringList{QStringLiteral("/data/Well 1.ldat8"), QStringLiteral("/data/Größe.LDFX8")}));
}

TEST(ApplicationBusService, NotRegisteredWithoutASessionBus)
{
    if (QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "a session bus is there";
    TDocumentHandOff handOff;
    TApplicationBusService service(handOff);
    EXPECT_FALSE(service.Register());
    EXPECT_FALSE(service.Registered());
}

// Runs itself under a private session bus when none is there.
TEST(ApplicationBusService, OpenOnTheSessionBusHandsTheFilesOver)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        const QString runSession = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        // The variable marks the inner run: a child that still finds no bus skips here instead of
        // starting a further child.
        if (runSession.isEmpty() || qEnvironmentVariableIsSet("QUENDAL_UNDER_TEST_BUS"))
            GTEST_SKIP() << "no session bus and no dbus-run-session";
        QProcess inner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUENDAL_UNDER_TEST_BUS"), QStringLiteral("1"));
        inner.setProcessEnvironment(env);
        inner.setProcessChannelMode(QProcess::MergedChannels);
        // The filter limits the child to this one test, which the count checked below relies on.
        inner.start(runSession,
                    {QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                     QStringLiteral("--gtest_filter=ApplicationBusService.OpenOnTheSessionBusHandsTheFilesOver")});
        ASSERT_TRUE(inner.waitForFinished(60000));
        const QString output = QString::fromUtf8(inner.readAll());
        EXPECT_EQ(inner.exitCode(), 0) << output.toStdString();
        // A skipped test also exits with 0, so only this line of output shows that the child
        // really ran the test.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        return;
    }
    TDocumentHandOff handOff;
    // The spy is connected before the service is registered, so no delivery can come too early for
    // it.
    QSignalSpy delivered(&handOff, &TDocumentHandOff::HandedOver);
    TApplicationBusService service(handOff);
    ASSERT_TRUE(service.Register());

    QDBusMessage open =
        QDBusMessage::createMethodCall(ApplicationBusName, ApplicationBusPath,
                                       QStringLiteral("org.freedesktop.Application"), QStringLiteral("Open"));
    open << QStringList{QStringLiteral("file:///data/Well%201.ldat8"), QStringLiteral("file:///data/Run.btc8")}
         << QVariantMap();
    // A call to this process may be answered before it returns.
    const QDBusPendingCall call = QDBusConnection::sessionBus().asyncCall(open);
    // wait() notices only signals that come after it starts; a delivery made during the call would
    // otherwise end in a timeout.
    ASSERT_TRUE(!delivered.isEmpty() || delivered.wait(10000));
    // Taking the entry out empties the spy, so the same check works for the next call.
    EXPECT_EQ(delivered.takeFirst().at(0).toStringList(),
              (QStringList{QStringLiteral("/data/Well 1.ldat8"), QStringLiteral("/data/Run.btc8")}));

    QDBusMessage activate =
        QDBusMessage::createMethodCall(ApplicationBusName, ApplicationBusPath,
                                       QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    activate << QVariantMap();
    QDBusConnection::sessionBus().asyncCall(activate);
    ASSERT_TRUE(!delivered.isEmpty() || delivered.wait(10000));
    // Activate names no files, yet it is still handed over, as an empty list.
    EXPECT_EQ(delivered.takeFirst().at(0).toStringList(), QStringList());
}
