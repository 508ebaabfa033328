// The real program, started as a user or the desktop starts it.

#include "support/TestPaths.h"
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

// Each test starts the real executable as a child process and judges it from outside: by its exit
// code, the files it leaves under a temporary folder and the text of its log. FreshHome supplies
// the environment that sends those files there, ReadText and WaitFor poll them, and VirtualDisplay
// provides an X server where a window is needed. The last test keeps one process running while
// later starts share its home and runtime folder, so its steps build on each other and cannot be
// reordered freely.
const QString kProgram = TestPaths::Executable();

// A home of its own for each run, as on a fresh machine.
struct FreshHome {
    QTemporaryDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    QString runtime = dir.filePath("runtime");

    FreshHome()
    {
        // mkpath leaves the mode to the umask, 0755 under 022 for example, but an XDG runtime
        // folder must be open to its owner alone, hence the chmod.
        QDir().mkpath(runtime);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
    }
    QString dataFolder() const { return dir.filePath("data/Halvorix/Quendal8/"); }
    QString settingsFile() const { return dataFolder() + QStringLiteral("Quendal8.ini"); }
    QString logFile() const { return dataFolder() + QStringLiteral("Quendal8_log.txt"); }
    // Without a display the child runs on Qt's offscreen platform; with one, on xcb. The session
    // bus and Wayland variables are removed in both cases, so that the child does not find the
    // desktop of whoever runs the tests through them.
    QProcessEnvironment environment(const QString &display = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUENDAL_HOME"), dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (display.isEmpty()) {
            env.remove(QStringLiteral("DISPLAY"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("DISPLAY"), display);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        return env;
    }
};

// A file that cannot be opened reads as empty text, so polling a log that does not exist yet
// simply finds no match.
QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The condition is checked before the clock, so one that already holds returns without sleeping.
// One that comes true after 120 ms is seen at the fourth check, at about 150 ms.
bool WaitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// A virtual X server for the test's lifetime; it picks a free display itself.
class VirtualDisplay {
public:
    // The display stays empty if Xvfb is not found, the pipe or fork fails, or the server ends
    // without reporting a number; callers must check for that.
    VirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        int pipeFds[2];
        if (xvfb.isEmpty() || ::pipe(pipeFds) != 0)
            return;
        // Encoded before the fork, so that the child allocates no memory between fork and exec.
        const QByteArray program = QFile::encodeName(xvfb);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(pipeFds[1], 3);
            ::close(pipeFds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::execl(program.constData(), "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x800x24",
                    static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // Xvfb writes its display number and a newline once it is ready, so this read is also the
        // wait for the server. The parent has closed its own write end, so a server that dies ends
        // the loop instead of blocking it. The bytes "99\n" give the display ":99".
        QByteArray number;
        char c = 0;
        while (m_pid > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeFds[0]);
        if (!number.isEmpty())
            m_display = u':' + QString::fromLatin1(number);
    }
    ~VirtualDisplay()
    {
        // The guard matters: kill with a pid of -1 would signal every process this user may
        // signal. waitpid then reaps the server, leaving no zombie.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    const QString &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QString m_display;
};

}  // namespace

TEST(ProgramRun, DiagWritesTheReportAndTheSettingsWithoutAWindow)
{
    FreshHome home;
    QProcess run;
    run.setProcessEnvironment(home.environment());
    run.start(kProgram, {QStringLiteral("-Diag")});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QFile file(home.dir.filePath("Documents/QdDiagReport.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray report = file.readAll();
    // The report opens with a UTF-8 byte order mark. The literal is split after it because the "d"
    // of "date" is a hex digit and would be read as part of the last escape.
    EXPECT_TRUE(report.startsWith("\xEF\xBB\xBF"
                                  "date/time        : "))
        << report.toStdString();
    EXPECT_TRUE(report.contains(" - 64 bit\n"));
    EXPECT_TRUE(QFileInfo::exists(home.settingsFile()));
}

TEST(ProgramRun, RegisteringInstallsAndRemovesTheDesktopEntry)
{
    FreshHome home;
    const QString entry = home.dir.filePath("data/applications/quendal8.desktop");
    const QString types = home.dir.filePath("data/mime/packages/quendal8.xml");
    // Both passes share one home, so the files missing after the second pass are those the first
    // was seen to install.
    for (const char *switchName : {"-RegServer", "-Unregserver"}) {
        QProcess run;
        run.setProcessEnvironment(home.environment());
        run.start(kProgram, {QString::fromLatin1(switchName)});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << switchName << ": " << run.readAllStandardError().toStdString();
        const bool installed = QByteArray(switchName) == "-RegServer";
        EXPECT_EQ(QFileInfo::exists(entry), installed) << switchName;
        EXPECT_EQ(QFileInfo::exists(types), installed) << switchName;
        if (installed) {
            // The leading newline ties the match to a line that starts with Exec=, so a TryExec=
            // line cannot satisfy it.
            EXPECT_TRUE(ReadText(entry).contains(QStringLiteral("\nExec=") + kProgram + QStringLiteral(" %F\n")));
        }
        // A registering run installs no samples.
        EXPECT_FALSE(QFileInfo::exists(home.dir.filePath("Documents/Quendal8 Data"))) << switchName;
    }
}

TEST(ProgramRun, ASecondStartHandsItsFileToTheFirstWhichEndsInOrderOnSigterm)
{
    // Declared before the processes, so it is destroyed after them and the display outlasts its
    // clients.
    VirtualDisplay x;
    if (x.display().isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    FreshHome home;
    QProcess first;
    first.setProcessEnvironment(home.environment(x.display()));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(kProgram);
    ASSERT_TRUE(first.waitForStarted());
    // The first instance listens before it starts its log: it is ready once
    // both are there (the log is made anew at each start, then appended to).
    const auto socketReady = [&] {
        // QDir lists sockets only under the System filter; with Files alone this would never find
        // one.
        return !QDir(home.runtime).entryList({QStringLiteral("quendal8-*")}, QDir::System).isEmpty();
    };
    const auto logStarted = [&] { return ReadText(home.logFile()).contains(QString(58, u'-')); };
    ASSERT_TRUE(WaitFor([&] { return socketReady() && logStarted(); }, 60000))
        << "the first start never listened and logged";
    const QString firstLog = ReadText(home.logFile());

    const QString design = home.dir.filePath("designs/Lithology 1.LDFX8");
    QDir().mkpath(QFileInfo(design).absolutePath());
    ASSERT_TRUE(QFile::copy(TestPaths::Share() + QStringLiteral("Samples/Lithology1.LDFX8"), design));
    QProcess second;
    second.setProcessEnvironment(home.environment(x.display()));
    // Only the bare file name is passed, relative to this folder, while the log line expected
    // below holds the full path. The name must therefore be resolved against the second start's
    // folder, not the first's.
    second.setWorkingDirectory(QFileInfo(design).absolutePath());
    second.start(kProgram, {QFileInfo(design).fileName()});
    ASSERT_TRUE(second.waitForFinished(30000)) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    const QString handedOver = QStringLiteral("Opened from another start: ") + design;
    // Polled, because the second process may end before the first has logged the file.
    EXPECT_TRUE(WaitFor([&] { return ReadText(home.logFile()).contains(handedOver); }, 30000))
        << ReadText(home.logFile()).toStdString();
    // A Diag start while the first runs writes its report and ends well.
    QProcess diag;
    diag.setProcessEnvironment(home.environment(x.display()));
    diag.start(kProgram, {QStringLiteral("-Diag")});
    ASSERT_TRUE(diag.waitForFinished(30000)) << "the Diag start did not end";
    EXPECT_EQ(diag.exitCode(), 0) << diag.readAllStandardError().toStdString();
    EXPECT_TRUE(ReadText(home.dir.filePath("Documents/QdDiagReport.txt")).contains(QStringLiteral("date/time")));
    // Neither later start wrote to the log: the first one's goes on from its own start.
    EXPECT_TRUE(ReadText(home.logFile()).startsWith(firstLog));

    // A folder named by the project switch becomes the running one's project folder.
    const QString projectFolder = home.dir.filePath("projX");
    QDir().mkpath(projectFolder);
    QProcess project;
    project.setProcessEnvironment(home.environment(x.display()));
    // As with the design, "projX" is relative to this start's folder, and the full path is
    // expected in the first one's log.
    project.setWorkingDirectory(home.dir.path());
    project.start(kProgram, {QStringLiteral("-Project"), QStringLiteral("projX")});
    ASSERT_TRUE(project.waitForFinished(30000)) << "the -Project start did not end";
    EXPECT_EQ(project.exitCode(), 0) << project.readAllStandardError().toStdString();
    EXPECT_TRUE(WaitFor(
        [&] {
            return ReadText(home.logFile())
                .contains(QStringLiteral("Project folder from another start: ") + projectFolder);
        },
        30000))
        << ReadText(home.logFile()).toStdString();

    // Removed just before the signal, so that finding the file afterwards proves the ending
    // process wrote it.
    QFile::remove(home.settingsFile());
    // Read after the design was handed over and before the signal, so the comparison at the end
    // covers the shutdown.
    const QByteArray designBytes = ReadText(design).toUtf8();
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    // A process killed by an unhandled SIGTERM would be reported as CrashExit; NormalExit with
    // code 0 shows that it ended by itself.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(home.settingsFile()));
    EXPECT_TRUE(ReadText(home.settingsFile()).contains(QStringLiteral("PROJECT_FOLDER=") + projectFolder))
        << ReadText(home.settingsFile()).toStdString();
    EXPECT_EQ(ReadText(design).toUtf8(), designBytes);  // documents are left as they are
}
