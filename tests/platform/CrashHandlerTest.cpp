#include "platform/CrashHandler.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <cerrno>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A write to a page that may not be touched (some systems map page zero, so
// a null pointer is not a sure fault).
[[gnu::noinline]] void writeToForbiddenPage()
{
    void *page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int *>(page) = 1;
}

// Endless on purpose: the stack overflows and the handler must still report.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
[[gnu::noinline]] int recurseForever(int depth)
{
    volatile char frame[1024];
    frame[0] = char(depth);
    return recurseForever(depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

struct CrashCase {
    const char *name;
    int signalNumber;
    void (*crash)();
};

}  // namespace

// Each crash happens in a child process; the parent checks how it died and
// what it left in the log folder.
TEST(CrashHandler, AFatalSignalLeavesAReportWithABacktrace)
{
    const CrashCase cases[] = {
        {"forbidden write", SIGSEGV, [] { writeToForbiddenPage(); }},
        {"stack overflow", SIGSEGV, [] { (void)recurseForever(0); }},
        {"abort", SIGABRT, [] { std::abort(); }},
        {"arithmetic", SIGFPE, [] { ::raise(SIGFPE); }},
    };
    for (const CrashCase &c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.filePath("logs");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstallCrashHandler(folder, QStringLiteral("Quendal 8 test build"));
            c.crash();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << c.name << ": exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.signalNumber) << c.name;

        const QStringList reports = QDir(folder).entryList({QLatin1String(CrashReportPrefix) + u'*'}, QDir::Files);
        ASSERT_EQ(reports.size(), 1) << c.name;
        EXPECT_TRUE(reports[0].endsWith(QStringLiteral("_%1.txt").arg(child))) << reports[0].toStdString();
        QFile file(QDir(folder).filePath(reports[0]));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString report = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(report.startsWith(QStringLiteral("Quendal 8 test build\nsignal %1: ").arg(c.signalNumber)))
            << report.toStdString();
        const QString backtrace = report.section(QStringLiteral("Backtrace:\n"), 1);
        EXPECT_GE(backtrace.count(u'\n'), 2) << c.name << ": " << report.toStdString();
    }
}

// A save past the file-size limit, in a child process started as the program
// starts: the writer reports the system's reason and the process goes on.
TEST(CrashHandler, ASavePastTheFileSizeLimitIsReportedAndTheProcessLives)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Well.ldat8");
    enum Outcome { Reported = 0, NotRaised = 2, WrongReason = 3 };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CatchFileSizeSignal();
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SaveFileAtomic(target, QByteArray(100000, 'x'));
        } catch (const EFileWriteError &e) {
            const bool named = e.Message().startsWith(QStringLiteral("Cannot save \"") + target + u'"');
            ::_exit(e.SystemError() == EFBIG && named ? Reported : WrongReason);
        }
        ::_exit(NotRaised);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), Reported);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}
