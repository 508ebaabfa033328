/*
 * Gathers facts about the machine and the process, mostly as text ready for display.
 * TLinuxSystemInfo reads its /proc figures through ReadProc, with ProcField picking one value out
 * of "key: value" files, and small helpers convert the units; the other facts come from system
 * calls, the environment and Qt. A figure that does not parse raises Exception instead of passing
 * as zero. The provider in use sits in AppContext, where SystemInfo() finds it and SetSystemInfo()
 * swaps it.
 */
#include "platform/SystemInfo.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>
#include <QThread>

#include <sys/utsname.h>
#include <unistd.h>

namespace {

struct SystemInfoState {
    // A fresh state already has a provider, so SystemInfo() needs no set-up before its first call.
    std::unique_ptr<TSystemInfo> provider = std::make_unique<TLinuxSystemInfo>();
};

QString megabytes(qint64 kilobytes)
{
    // Whole megabytes, rounded down: 2047 kB gives "1 MB".
    return QString::number(kilobytes / 1024) + QStringLiteral(" MB");
}

// "123456 kB" -> 123456; raises when the text is not that.
qint64 kilobytesOf(const QString &value)
{
    bool ok = false;
    const qint64 number = value.section(u' ', 0, 0, QString::SectionSkipEmpty).toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Unexpected memory figure: ") + value);
    return number;
}

}  // namespace

TSystemInfo::~TSystemInfo() = default;

QString FormatUpTime(qint64 seconds)
{
    // For 273906 seconds days is 3, the hours are 76 % 24 = 4, the minutes 4565 % 60 = 5 and 6
    // seconds are left: "3 days 04:05:06". Below one day the clock stands alone.
    const qint64 days = seconds / 86400;
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(seconds / 3600 % 24, 2, 10, QChar(u'0'))
                              .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                              .arg(seconds % 60, 2, 10, QChar(u'0'));
    if (days == 0)
        return clock;
    return QStringLiteral("%1 %2 %3").arg(days).arg(days == 1 ? QStringLiteral("day") : QStringLiteral("days"), clock);
}

TLinuxSystemInfo::TLinuxSystemInfo(QString procFolder) : m_proc(std::move(procFolder))
{
}

QString TLinuxSystemInfo::ReadProc(const QString &name) const
{
    QFile file(m_proc + u'/' + name);
    // /proc files report no size: read what comes, with a bound.
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read ") + file.fileName());
    // Text past 1 MiB is cut off.
    return QString::fromUtf8(file.read(1 << 20));
}

QString TLinuxSystemInfo::ProcField(const QString &name, const QString &key) const
{
    const QStringList lines = ReadProc(name).split(u'\n');
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(u':');
        // The name is trimmed because some files pad it before the colon, and it must match whole.
        // The first match wins, which matters in cpuinfo, where the same keys come again for each
        // processor.
        if (colon > 0 && line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed();
    }
    throw Exception(key + QStringLiteral(" not found in ") + name);
}

QString TLinuxSystemInfo::RemoteClientName()
{
    // A session over the network names its client's address first.
    return qEnvironmentVariable("SSH_CLIENT").section(u' ', 0, 0).trimmed();
}

QString TLinuxSystemInfo::OperatingSystem()
{
    struct utsname names {};
    // Without the kernel's details the product name alone still makes a useful line.
    if (::uname(&names) != 0)
        return QSysInfo::prettyProductName();
    return QSysInfo::prettyProductName() + QStringLiteral(" (") + QString::fromLocal8Bit(names.sysname) + u' ' +
           QString::fromLocal8Bit(names.release) + u' ' + QString::fromLocal8Bit(names.machine) + u')';
}

QString TLinuxSystemInfo::MemoryStatus()
{
    const qint64 total = kilobytesOf(ProcField(QStringLiteral("meminfo"), QStringLiteral("MemTotal")));
    const qint64 available = kilobytesOf(ProcField(QStringLiteral("meminfo"), QStringLiteral("MemAvailable")));
    // Multiplying before dividing keeps the percentage from collapsing to 0 in integer arithmetic:
    // 8000000 kB total with 6000000 available gives 200000000 / 8000000 = 25. A total of 0 would
    // divide by zero, so it counts as 0% in use.
    const qint64 usedPercent = total > 0 ? (total - available) * 100 / total : 0;
    return QStringLiteral("%1 total, %2 free (%3% in use)")
        .arg(megabytes(total), megabytes(available))
        .arg(usedPercent);
}

QString TLinuxSystemInfo::SystemLanguage()
{
    const QLocale locale = QLocale::system();
    return QLocale::languageToString(locale.language()) + QStringLiteral(" (") + locale.name() + u')';
}

QString TLinuxSystemInfo::SystemUpTime()
{
    bool ok = false;
    // The first field is the seconds since boot, with a fraction that the conversion to qint64
    // drops.
    const double seconds = ReadProc(QStringLiteral("uptime")).section(u' ', 0, 0).toDouble(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Unexpected uptime"));
    return FormatUpTime(qint64(seconds));
}

QString TLinuxSystemInfo::ProgramUpTime()
{
    // Field 22 of the process's stat line is its start in clock ticks after boot;
    // the name in field 2 may hold blanks, so fields are counted after its ')'.
    const QString stat = ReadProc(QStringLiteral("self/stat"));
    // The + 2 steps over the ')' and the blank after it, so index 0 is field 3 and field 22 is
    // index 19. The last ')' is sought because the name may itself contain one.
    const QStringList fields = stat.mid(stat.lastIndexOf(u')') + 2).split(u' ', Qt::SkipEmptyParts);
    const long ticks = ::sysconf(_SC_CLK_TCK);
    bool ok = false, upOk = false;
    // value() gives an empty string when the line is too short, which fails to convert and raises
    // below.
    const qint64 startTicks = fields.value(19).toLongLong(&ok);
    const double upSeconds = ReadProc(QStringLiteral("uptime")).section(u' ', 0, 0).toDouble(&upOk);
    if (!ok || !upOk || ticks <= 0)
        throw Exception(QStringLiteral("Unexpected process start"));
    // With 100 ticks a second, a start at tick 50000 is second 500; an uptime of 4100.75 then
    // gives 3600 seconds, "01:00:00". The lower bound keeps rounding from producing a negative
    // time.
    return FormatUpTime(std::max<qint64>(0, qint64(upSeconds) - startTicks / ticks));
}

QString TLinuxSystemInfo::ProcessorName()
{
    try {
        return ProcField(QStringLiteral("cpuinfo"), QStringLiteral("model name"));
    } catch (const Exception &) {
        return QString();  // some machines do not name it
    }
}

int TLinuxSystemInfo::ProcessorCount()
{
    return std::max(1, QThread::idealThreadCount());
}

QString TLinuxSystemInfo::DisplayMode()
{
    // The primary screen is asked for only under a QGuiApplication; a console program, or no
    // application object at all, ends in the exception below.
    const QScreen *screen =
        qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        throw Exception(QStringLiteral("No screen"));
    // size() is in device-independent pixels, so the ratio brings it back to physical ones:
    // 1280x720 at 1.5 is reported as 1920x1080.
    const QSize size = screen->size() * screen->devicePixelRatio();
    return QStringLiteral("%1x%2, %3 bit, %4 Hz")
        .arg(size.width())
        .arg(size.height())
        .arg(screen->depth())
        .arg(qRound(screen->refreshRate()));
}

qint64 TLinuxSystemInfo::ProcessId()
{
    return ::getpid();
}

QString TLinuxSystemInfo::AllocatedMemory()
{
    return megabytes(kilobytesOf(ProcField(QStringLiteral("self/status"), QStringLiteral("VmRSS"))));
}

bool TLinuxSystemInfo::IsAdmin()
{
    // The effective user counts, so a program started with raised rights reports true as well.
    return ::geteuid() == 0;
}

TSystemInfo &SystemInfo()
{
    return *AppContext::instance().service<SystemInfoState>().provider;
}

void SetSystemInfo(std::unique_ptr<TSystemInfo> provider)
{
    // The old provider is destroyed here, so references from earlier SystemInfo() calls end with
    // it. The new one must not be null, because SystemInfo() dereferences it unchecked.
    AppContext::instance().service<SystemInfoState>().provider = std::move(provider);
}
