#include "platform/CrashHandler.h"

#include <QDir>
#include <QFile>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace {

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kPathBytes = 4096;
constexpr size_t kHeadingBytes = 512;
constexpr int kMaxFrames = 64;

// Filled at installation; only read by the handler.
char g_folder[kPathBytes];
char g_heading[kHeadingBytes];
bool g_stackInstalled = false;

// Appends text to the buffer at pos without passing its end.
void append(char *buffer, size_t size, size_t &pos, const char *text)
{
    while (*text && pos + 1 < size)
        buffer[pos++] = *text++;
    buffer[pos] = '\0';
}

void appendNumber(char *buffer, size_t size, size_t &pos, unsigned long value)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    char text[24];
    for (int i = 0; i < count; ++i)
        text[i] = digits[count - 1 - i];
    text[count] = '\0';
    append(buffer, size, pos, text);
}

void writeText(int fd, const char *text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= size_t(written);
    }
}

const char *signalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGFPE:
        return "SIGFPE (arithmetic fault)";
    case SIGABRT:
        return "SIGABRT (abort)";
    default:
        return "fatal signal";
    }
}

extern "C" void doNothing(int)
{
}

extern "C" void writeCrashReport(int signalNumber)
{
    // A second fault while reporting ends the process with the default action.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int fatal : kFatalSignals)
        ::sigaction(fatal, &fallback, nullptr);

    char path[kPathBytes + 64];
    size_t pos = 0;
    append(path, sizeof path, pos, g_folder);
    append(path, sizeof path, pos, "/");
    append(path, sizeof path, pos, CrashReportPrefix);
    appendNumber(path, sizeof path, pos, static_cast<unsigned long>(::time(nullptr)));
    append(path, sizeof path, pos, "_");
    appendNumber(path, sizeof path, pos, static_cast<unsigned long>(::getpid()));
    append(path, sizeof path, pos, ".txt");

    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        char line[160];
        size_t at = 0;
        append(line, sizeof line, at, "signal ");
        appendNumber(line, sizeof line, at, static_cast<unsigned long>(signalNumber));
        append(line, sizeof line, at, ": ");
        append(line, sizeof line, at, signalName(signalNumber));
        append(line, sizeof line, at, "\nprocess id ");
        appendNumber(line, sizeof line, at, static_cast<unsigned long>(::getpid()));
        append(line, sizeof line, at, "\n\nBacktrace:\n");
        writeText(fd, g_heading);
        writeText(fd, line);
        void *frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // Dies of the same signal, so the exit status and any core dump stay as they were.
    ::raise(signalNumber);
}

void copyInto(char *target, size_t size, const QByteArray &text)
{
    const size_t count = std::min(size - 1, size_t(text.size()));
    std::memcpy(target, text.constData(), count);
    target[count] = '\0';
}

}  // namespace

void InstallCrashHandler(const QString &folder, const QString &programLine)
{
    QDir().mkpath(folder);
    copyInto(g_folder, sizeof g_folder, QFile::encodeName(QDir::cleanPath(folder)));
    copyInto(g_heading, sizeof g_heading, (programLine + QStringLiteral("\n")).toUtf8());

    // backtrace() loads its unwinder on first use; that must not happen in the handler.
    void *warmUp[2];
    ::backtrace(warmUp, 2);

    // A stack overflow leaves no stack to report on: the handler gets its own.
    if (!g_stackInstalled) {
        static std::array<char, 64 * 1024> alternateStack;
        stack_t stack{};
        stack.ss_sp = alternateStack.data();
        stack.ss_size = alternateStack.size();
        g_stackInstalled = ::sigaltstack(&stack, nullptr) == 0;
    }

    struct sigaction action {};
    action.sa_handler = writeCrashReport;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int fatal : kFatalSignals)
        ::sigaction(fatal, &action, nullptr);
}

void CatchFileSizeSignal()
{
    // A handler that does nothing rather than SIG_IGN: the signal still does
    // not end the process, but programs this one starts get the default back.
    struct sigaction action {};
    action.sa_handler = doNothing;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}
