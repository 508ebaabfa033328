/*
 * Exercises how one start of the program finds another and passes its documents on. Arguments
 * become absolute paths, EncodeHandOff packs them into a message, a TInstanceServer listening on a
 * socket in a private folder decodes it, and a TDocumentHandOff reports the paths through
 * HandedOver. TSingleInstance ties these together: CheckPrevious returns false when the start may
 * go on and true when it must end. Most cases play several instances as objects in one process,
 * sharing a temporary run folder, while the full hand-off starts this test program a second time
 * as a process of its own.
 */
#include "platform/CheckPrevious.h"
#include "platform/Compat.h"
#include "platform/DocumentHandOff.h"
#include "platform/InstanceChannel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process id that belonged to a process that has ended.
quint64 DeadProcessId()
{
    // The child must be collected with waitpid before its id is handed out: until then it stays as
    // a zombie, and its id still names an existing process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return quint64(child);
}

// Makes the folder with any missing parents, then sets mode 0700 explicitly, because the mode
// mkpath leaves depends on the umask. Only the last folder of the path gets that mode.
QString PrivateFolder(const QTemporaryDir &dir, const QString &name)
{
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

// The names a shared-memory block and its lock take for a key in the shared
// temporary folder: any user can compute them from the program's path.
QStringList SharedKeyFileNames(const QString &key)
{
    QString letters;
    // Only ASCII letters go into the readable part, while the hash covers the whole key, so keys
    // differing in digits or punctuation still get different names. The key "/opt/a1|/x" gives the
    // letters "optax", followed by 40 hex digits of SHA-1.
    for (const QChar ch : key)
        if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'))
            letters += ch;
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return {QStringLiteral("qipc_sharedmemory_") + letters + hash, QStringLiteral("qipc_systemsem_") + letters + hash};
}

// Points the process's shared temporary folder elsewhere while it lives.
class SharedTempFolder {
public:
    // Reads the old value in the initialisers, before the body replaces it. An object must be made
    // before the code under test asks for the temporary folder and must outlive that code.
    explicit SharedTempFolder(const QString &folder)
        : m_saved(qgetenv("TMPDIR")), m_wasSet(qEnvironmentVariableIsSet("TMPDIR"))
    {
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 01777);  // everybody may write, like /tmp
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~SharedTempFolder()
    {
        if (m_wasSet)
            qputenv("TMPDIR", m_saved);
        else
            qunsetenv("TMPDIR");
    }

private:
    QByteArray m_saved;
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for one set to nothing; the destructor has to restore the right one of the two.
    bool m_wasSet;
};

}  // namespace

TEST(SingleInstance, MappingNameDropsBackslashesAndBlanks)
{
    // The first two paths differ only by a blank and end in the same name, so a mapping name does
    // not always tell two paths apart. Forward slashes and the case of letters stay as they are.
    const std::pair<const char *, const char *> cases[] = {
        {"C:\\Program Files\\Halvorix\\Quendal8.exe", "C:ProgramFilesHalvorixQuendal8.exe"},
        {"C:\\ProgramFiles\\Halvorix\\Quendal8.exe", "C:ProgramFilesHalvorixQuendal8.exe"},
        {"/opt/my apps/Quendal/bin/quendal", "/opt/myapps/Quendal/bin/quendal"},
        {"/usr/bin/quendal", "/usr/bin/quendal"},
    };
    for (const auto &[path, name] : cases)
        EXPECT_EQ(SingleInstanceMappingName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

TEST(SingleInstance, HandOffArgumentsAreDocumentsMadeAbsolute)
{
    QTemporaryDir dir;
    // Only this file is created. Log.QDT8 and "b c.ldat8" are expected in the results without
    // existing, so a document is recognised by its name and not by looking for it on disk.
    QFile(dir.filePath("Well.ldat8")).open(QIODevice::WriteOnly);
    const QString cwd = dir.path();
    struct Case {
        QStringList arguments;
        QStringList paths;
    };
    // The cases also fix what is left out: other options such as /Diag and -Embedding, empty
    // arguments, and -Project with nothing usable after it. A following "-Diag" is not taken for
    // the folder, whereas "/data/p" is, although options may begin with a slash too.
    const Case cases[] = {
        {{}, {}},
        {{QStringLiteral("Well.ldat8")}, {cwd + QStringLiteral("/Well.ldat8")}},
        {{QStringLiteral("sub/../Log.QDT8")}, {cwd + QStringLiteral("/Log.QDT8")}},
        {{QStringLiteral("/data/a.LDFX8"), QStringLiteral("-Project:/x"), QStringLiteral("/Diag")},
         {QStringLiteral("/data/a.LDFX8"), ProjectFolderEntry(QStringLiteral("/x"))}},
        // The project folder travels as one, made absolute, whichever way it is written.
        {{QStringLiteral("-Project"), QStringLiteral("projX")}, {ProjectFolderEntry(cwd + QStringLiteral("/projX"))}},
        {{QStringLiteral("/project"), QStringLiteral("/data/p"), QStringLiteral("Well.ldat8")},
         {ProjectFolderEntry(QStringLiteral("/data/p")), cwd + QStringLiteral("/Well.ldat8")}},
        {{QStringLiteral("-PROJECT:sub/..")}, {ProjectFolderEntry(cwd)}},
        {{QStringLiteral("-Project")}, {}},
        {{QStringLiteral("-Project"), QStringLiteral("-Diag")}, {}},
        {{QStringLiteral("-Embedding"), QStringLiteral(""), QStringLiteral("b c.ldat8")},
         {cwd + QStringLiteral("/b c.ldat8")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HandOffArguments(c.arguments, cwd), c.paths) << c.arguments.join(u' ').toStdString();
}

TEST(SingleInstance, SocketFolderIsPrivate)
{
    QTemporaryDir dir;
    const QByteArray savedHome = qgetenv("QUENDAL_HOME");
    qputenv("QUENDAL_HOME", dir.filePath("home").toUtf8());
    const QString privateRuntime = PrivateFolder(dir, QStringLiteral("runtime"));
    const QString openRuntime = dir.filePath("open");
    QDir().mkpath(openRuntime);
    ::chmod(QFile::encodeName(openRuntime).constData(), 0755);
    const QString link = dir.filePath("link");
    // The link leads to the very folder accepted in the first case, so it can be turned down only
    // for being a link and not for the mode of its target.
    QFile::link(privateRuntime, link);
    // This folder is not created here. The lstat below succeeds for it only if
    // InstanceSocketFolder has made it, with mode 0700.
    const QString fallback = dir.filePath("home/tmp");

    const std::pair<QString, QString> cases[] = {
        {privateRuntime, privateRuntime},
        {QString(), fallback},
        {openRuntime, fallback},  // others may enter it
        {link, fallback},         // a link could be moved under us
        {dir.filePath("missing"), fallback},
    };
    for (const auto &[runtime, expected] : cases) {
        EXPECT_EQ(InstanceSocketFolder(runtime), expected) << runtime.toStdString();
        struct stat info {};
        // lstat does not follow links, so the mode checked is that of the returned path itself.
        ASSERT_EQ(::lstat(QFile::encodeName(expected).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    qputenv("QUENDAL_HOME", savedHome);
}

TEST(InstanceChannel, MessagesDecodeOnlyWhenWholeAndWellFormed)
{
    const QStringList paths = {QStringLiteral("/data/Well 1.ldat8"), QStringLiteral("/data/Größe.LDFX8")};
    const QByteArray message = EncodeHandOff(paths);
    EXPECT_EQ(DecodeHandOff(message), paths);
    EXPECT_EQ(DecodeHandOff(EncodeHandOff({})), QStringList());
    // Decoding has two ways to fail. A message cut short gives nullopt, meaning that more bytes
    // may still complete it, even when nothing has come yet. Bytes that can never become a valid
    // message raise an Exception, as the cases further down show.
    for (qsizetype cut : {qsizetype(0), qsizetype(3), qsizetype(8), message.size() - 1})
        EXPECT_EQ(DecodeHandOff(message.left(cut)), std::nullopt) << cut;

    QByteArray tooLong = EncodeHandOff({});
    // Changes the fifth byte of an otherwise valid empty message. The result must be refused at
    // once and not be reported as incomplete, which would keep a reader waiting for more.
    tooLong[4] = char(0x7f);
    // Among the refused messages are a byte left over after a whole message, a path that is not
    // valid UTF-8 (0xff never occurs in it), and a path with a zero byte inside. That zero byte
    // needs the explicit length 1, since QByteArray would otherwise stop at it and be empty.
    const QByteArray bad[] = {
        QByteArray("XXXX"),
        tooLong,
        message + 'x',
        EncodeHandOff({QStringLiteral("a")}).replace(QByteArray("a"), QByteArray("\xff")),
        EncodeHandOff({QStringLiteral("a"), QStringLiteral("b")}).replace(QByteArray("b"), QByteArray("\0", 1)),
        EncodeHandOff({QStringLiteral("a")}).chopped(1) + 'b',
    };
    for (const QByteArray &bytes : bad)
        EXPECT_THROW(DecodeHandOff(bytes), Exception) << bytes.toHex().toStdString();
}

TEST(InstanceChannel, ServerDeliversWholeMessagesAndDropsGarbage)
{
    QTemporaryDir dir;
    TDocumentHandOff handOff;
    QSignalSpy delivered(&handOff, &TDocumentHandOff::HandedOver);
    TInstanceServer server(handOff);
    const QString socketPath = PrivateFolder(dir, QStringLiteral("run")) + QStringLiteral("/s");
    ASSERT_TRUE(server.Listen(socketPath)) << server.ErrorString().toStdString();

    QLocalSocket garbage;
    garbage.connectToServer(socketPath);
    garbage.write("NOT A MESSAGE");
    QSignalSpy closed(&garbage, &QLocalSocket::disconnected);
    // The client learns of the refusal only by being disconnected; nothing may reach the hand-off.
    EXPECT_TRUE(closed.wait(5000));
    EXPECT_EQ(delivered.count(), 0);

    // A message that arrives in two pieces is delivered once, whole.
    const QByteArray message = EncodeHandOff({QStringLiteral("/data/a.ldat8")});
    QLocalSocket client;
    client.connectToServer(socketPath);
    client.write(message.left(5));
    // Flushing and running the event loop once pushes the first five bytes out ahead of the rest,
    // so that the server can meet an incomplete message.
    client.flush();
    QCoreApplication::processEvents();
    client.write(message.mid(5));
    ASSERT_TRUE(delivered.wait(5000));
    EXPECT_EQ(delivered.takeFirst().at(0).toStringList(), QStringList{QStringLiteral("/data/a.ldat8")});
}

TEST(InstanceChannel, ListenReplacesASocketLeftBehind)
{
    QTemporaryDir dir;
    const QString socketPath = PrivateFolder(dir, QStringLiteral("run")) + QStringLiteral("/s");
    {
        // Both objects end with this block, so no server is listening any more when the next one
        // takes the same path.
        TDocumentHandOff handOff;
        TInstanceServer gone(handOff);
        ASSERT_TRUE(gone.Listen(socketPath));
    }
    // The temporary QFile creates an empty regular file and closes it at the end of the statement.
    // Listen therefore has to cope with something at its path that is not even a socket.
    QFile(socketPath).open(QIODevice::WriteOnly);  // something stale in its place
    TDocumentHandOff handOff;
    TInstanceServer server(handOff);
    EXPECT_TRUE(server.Listen(socketPath)) << server.ErrorString().toStdString();
    // With nobody listening at the path, sending reports false and does not raise.
    EXPECT_FALSE(SendHandOff(dir.filePath("run/nobody"), {}, 1000));
}

TEST(SingleInstance, RegistersCountsAndTakesItselfOffAtTheEnd)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("bin/quendal");
    const QString run = PrivateFolder(dir, QStringLiteral("run"));
    TDocumentHandOff handOff;
    // Held by pointer so that the first instance can be ended in the middle of the test; its
    // destructor is what takes it off the count.
    auto first = std::make_unique<TSingleInstance>(exe, run, dir.path());
    ASSERT_FALSE(first->CheckPrevious(4242, 2, {}, handOff));
    EXPECT_EQ(first->InstanceCount(), 1);
    EXPECT_EQ(first->RegisteredWindow(), 4242u);

    // Same program path, run folder and isolation as the first, which makes both share one count.
    TSingleInstance second(exe, run, dir.path());
    ASSERT_FALSE(second.CheckPrevious(4343, 2, {}, handOff));  // two allowed
    EXPECT_EQ(second.InstanceCount(), 2);
    first.reset();
    EXPECT_EQ(second.InstanceCount(), 1);

    // A copy of the program elsewhere is an instance of its own.
    TSingleInstance elsewhere(dir.filePath("other/quendal"), run, dir.path());
    // The limit is 1 and another instance is still registered, yet this start goes on: only the
    // program path differs, and that alone gives it a count of its own.
    EXPECT_FALSE(elsewhere.CheckPrevious(4444, 1, {}, handOff));
    EXPECT_EQ(elsewhere.InstanceCount(), 1);
}

TEST(SingleInstance, ACountLeftByACrashedInstanceIsTakenOver)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("bin/quendal");
    const QString run = PrivateFolder(dir, QStringLiteral("run"));
    TDocumentHandOff handOff;
    TSingleInstance crashed(exe, run, dir.path());  // registered, never answers
    // The object stays alive, so its registration is not taken back, but the process id it
    // recorded belongs to nobody. That is the state a crash leaves behind.
    ASSERT_FALSE(crashed.CheckPrevious(DeadProcessId(), 1, {}, handOff));
    QFile::remove(crashed.SocketPath());  // as after a crash: nobody on the socket

    TSingleInstance next(exe, run, dir.path());
    // One instance is recorded and only one is allowed. The start may go on only because the
    // recorded process is found to be gone.
    EXPECT_FALSE(next.CheckPrevious(quint64(::getpid()), 1, {QStringLiteral("/a.ldat8")}, handOff));
    EXPECT_TRUE(next.Counted());
    // The count is 1 and not 2: the dead registration is replaced, not added to.
    EXPECT_EQ(next.InstanceCount(), 1);
    EXPECT_EQ(next.RegisteredWindow(), quint64(::getpid()));
    EXPECT_TRUE(QFileInfo::exists(next.SocketPath()));
}

TEST(SingleInstance, NothingAnotherUserPlantsInTheSharedTemporaryFolderStopsAStart)
{
    QTemporaryDir dir;
    const QString shared = dir.filePath("shared-tmp");
    // Has to stand before the TSingleInstance is made and lives until the end of the test, so
    // everything the start does happens with the shared folder redirected.
    const SharedTempFolder sharedTemp(shared);
    const QString exe = dir.filePath("bin/quendal");
    const QString isolation = dir.path();
    // Another user's links, at every name the program's key could take there.
    for (const QString &name : SharedKeyFileNames(SingleInstanceMappingName(exe) + u'|' + isolation))
        ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), QDir(shared).filePath(name)));
    // QDir::System is needed here: the planted links lead to a name that does not exist, and Qt
    // lists broken links only with that filter. Without it both listings would miss them.
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList planted = QDir(shared).entryList(everything);

    TDocumentHandOff handOff;
    TSingleInstance start(exe, PrivateFolder(dir, QStringLiteral("run")), isolation);
    // Starts as true so that the check after the call also fails if CheckPrevious raises and never
    // assigns it.
    bool endsAsSecond = true;
    EXPECT_NO_THROW(endsAsSecond = start.CheckPrevious(quint64(::getpid()), 1, {}, handOff));
    EXPECT_FALSE(endsAsSecond);
    EXPECT_TRUE(start.Counted());
    EXPECT_EQ(start.InstanceCount(), 1);
    // Nothing of the instance's state is kept where other users can write.
    EXPECT_EQ(QDir(shared).entryList(everything), planted);
}

TEST(SingleInstance, AStartThatCannotReachTheRunningInstanceSaysSo)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("bin/quendal");
    const QString run = PrivateFolder(dir, QStringLiteral("run"));
    TDocumentHandOff handOff;
    TSingleInstance running(exe, run, dir.path());
    // Records the id of this living process, unlike the crash case above, so the registration
    // cannot be taken over when the socket is gone.
    ASSERT_FALSE(running.CheckPrevious(quint64(::getpid()), 1, {}, handOff));
    QFile::remove(running.SocketPath());

    // No socket to reach it by: the files of this start are not opened, and
    // the start must not end as if they were.
    TSingleInstance second(exe, run, dir.path());
    // The result is still true, because the limit of one instance holds. HandOffUnanswered is what
    // tells this end from a successful hand-over, and it is set on the start that tried, not on
    // the running instance.
    EXPECT_TRUE(second.CheckPrevious(quint64(::getpid()), 1, {QStringLiteral("/a.ldat8")}, handOff));
    EXPECT_TRUE(second.HandOffUnanswered());
    EXPECT_FALSE(running.HandOffUnanswered());
}

TEST(DocumentHandOff, WhatArrivesWhileHeldWaitsInOrderUntilReleased)
{
    TDocumentHandOff handOff(TDocumentHandOff::TDelivery::HeldUntilReleased);
    QSignalSpy delivered(&handOff, &TDocumentHandOff::HandedOver);
    handOff.Deliver({QStringLiteral("/a.ldat8")});
    // A hand-off without documents counts as a delivery too. It has to be kept as a separate
    // entry, neither dropped nor merged with the one before.
    handOff.Deliver({});
    EXPECT_EQ(delivered.count(), 0);
    // Release delivers before it returns: the count is checked right after it, with no event loop
    // run in between.
    handOff.Release();
    ASSERT_EQ(delivered.count(), 2);
    EXPECT_EQ(delivered.at(0).at(0).toStringList(), QStringList{QStringLiteral("/a.ldat8")});
    EXPECT_TRUE(delivered.at(1).at(0).toStringList().isEmpty());
    handOff.Deliver({QStringLiteral("/b.ldfx8")});  // released: delivered at once
    EXPECT_EQ(delivered.count(), 3);
}

// The second start of the test below, run as a process of its own.
TEST(SingleInstanceSecondStart, HandsOverAndEnds)
{
    // The parent test passes its data through environment variables. In an ordinary run the
    // variable is unset, and the test skips itself.
    const QString exe = qEnvironmentVariable("QUENDAL_SECOND_START_EXE");
    if (exe.isEmpty())
        GTEST_SKIP() << "runs only as the second start of SingleInstance.SecondStartHandsItsFilesOver";
    TDocumentHandOff handOff;
    TSingleInstance second(exe, qEnvironmentVariable("QUENDAL_SECOND_START_SOCKETS"),
                           qEnvironmentVariable("QUENDAL_SECOND_START_ISOLATION"));
    // Undoes the join with newlines in SecondStartHandsItsFilesOver; both sides must use the same
    // separator, and no path may contain it.
    const QStringList paths = qEnvironmentVariable("QUENDAL_SECOND_START_PATHS").split(u'\n');
    EXPECT_TRUE(second.CheckPrevious(quint64(::getpid()), 1, paths, handOff));
    EXPECT_FALSE(second.Counted());
    // The one instance counted is the first, registered by the parent process.
    EXPECT_EQ(second.InstanceCount(), 1);
}

// Also when the private folder lies so deep (a long home folder) that the
// socket's path is longer than a socket address holds.
TEST(SingleInstance, SecondStartHandsItsFilesOver)
{
    // The folder name of 120 letters alone exceeds the 108 bytes that a Unix socket address holds
    // for its path on Linux.
    for (const QString &folder : {QStringLiteral("run"), QStringLiteral("deep/") + QString(120, u'd')}) {
        SCOPED_TRACE(folder.toStdString());
        QTemporaryDir dir;
        const QString exe = dir.filePath("bin/quendal");
        const QString sockets = PrivateFolder(dir, folder);
        TDocumentHandOff handOff;
        QSignalSpy delivered(&handOff, &TDocumentHandOff::HandedOver);
        TSingleInstance first(exe, sockets, dir.path());
        ASSERT_FALSE(first.CheckPrevious(quint64(::getpid()), 1, {}, handOff));

        const QStringList paths = {QStringLiteral("/data/Well 1.ldat8"), QStringLiteral("/data/Run.btc8")};
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUENDAL_SECOND_START_EXE"), exe);
        env.insert(QStringLiteral("QUENDAL_SECOND_START_SOCKETS"), sockets);
        env.insert(QStringLiteral("QUENDAL_SECOND_START_ISOLATION"), dir.path());
        env.insert(QStringLiteral("QUENDAL_SECOND_START_PATHS"), paths.join(u'\n'));
        second.setProcessEnvironment(env);
        // Passes the child's output through, so that a failed expectation inside it can be read in
        // this test's output.
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs this same test program again, narrowed to the one test that plays the second start.
        second.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=SingleInstanceSecondStart.HandsOverAndEnds")});
        // The wait runs the event loop of this process, where the first instance lives, while the
        // second start makes its attempt in the other process.
        ASSERT_TRUE(delivered.wait(30000));
        EXPECT_EQ(delivered.takeFirst().at(0).toStringList(), paths);
        ASSERT_TRUE(second.waitForFinished(30000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        // Google Test exits with a value other than 0 when a test fails, so this carries the
        // child's own expectations over to the parent.
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.InstanceCount(), 1);  // the second start did not count itself
    }
}
