/*
 * Checks the text of the diagnostic report, the two ways it is delivered, and the Linux code that
 * gathers machine facts. DiagReportText asks a TSystemInfo for each fact and drops the line of a
 * fact that raises, so a fake with optional facts can drive every variant. BuildDiagReport works
 * on the installed system information and UI services, which have to be set before it is called.
 * The last tests run TLinuxSystemInfo on a folder of made-up proc files, so the results do not
 * depend on the machine.
 */
#include "platform/Compat.h"
#include "support/ScriptedUiServices.h"
#include "platform/SystemInfo.h"
#include "shell/LocalFormatScope.h"
#include "shell/PrgDiagnostics.h"
#include "shell/QdDna.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

// A machine whose every fact is set by the test; an unset fact raises.
struct FakeSystemInfo : TSystemInfo {
    // An empty optional and a null string mean different things: the first makes the getter raise,
    // the second is a known but blank answer.
    std::optional<QString> client, os, memory, language, systemUp, programUp, processor, display, allocated;
    std::optional<int> processors;
    std::optional<qint64> pid;
    std::optional<bool> admin;

    // Turns an unset fact into the exception the report code has to cope with, so each getter
    // below is a single call.
    template <class T>
    static T value(const std::optional<T> &fact)
    {
        if (!fact)
            throw Exception(QStringLiteral("not known"));
        return *fact;
    }
    QString RemoteClientName() override { return value(client); }
    QString OperatingSystem() override { return value(os); }
    QString MemoryStatus() override { return value(memory); }
    QString SystemLanguage() override { return value(language); }
    QString SystemUpTime() override { return value(systemUp); }
    QString ProgramUpTime() override { return value(programUp); }
    QString ProcessorName() override { return value(processor); }
    int ProcessorCount() override { return value(processors); }
    QString DisplayMode() override { return value(display); }
    qint64 ProcessId() override { return value(pid); }
    QString AllocatedMemory() override { return value(allocated); }
    bool IsAdmin() override { return value(admin); }
};

// A machine with every fact known, which tests copy and then change in one place. The blanks
// around the client name are there to show trimming, and a processor count of 1 to show that no
// "1x" is printed.
FakeSystemInfo KnownMachine()
{
    FakeSystemInfo info;
    info.client = QStringLiteral(" 10.0.0.7 ");
    info.os = QStringLiteral("Debian GNU/Linux 12");
    info.memory = QStringLiteral("16000 MB total");
    info.language = QStringLiteral("English (en_GB)");
    info.systemUp = QStringLiteral("2 days 01:02:03");
    info.programUp = QStringLiteral("00:00:04");
    info.processor = QStringLiteral("Test CPU");
    info.processors = 1;
    info.display = QStringLiteral("1920x1080, 24 bit, 60 Hz");
    info.pid = 0x1a2b;
    info.allocated = QStringLiteral("120 MB");
    info.admin = true;
    return info;
}

// A fixed time makes the first report line predictable. The five seconds show that the seconds are
// printed with two digits.
const TDateTime kNoon = EncodeDate(2026, 3, 4) + EncodeTime(12, 0, 5, 0);

}  // namespace

TEST(PrgDiagnostics, ReportLinesInTheirOrder)
{
    FakeSystemInfo info = KnownMachine();
    const QString report = DiagReportText(info, kNoon, QStringLiteral("Revision 2017.3.16"),
                                          QStringLiteral("FOLDERS\n"), QStringLiteral("about text"));
    // The whole text is compared, so order, padding and blank lines all count. The process id
    // appears in hexadecimal after a dollar sign, and the folder list and the closing text each
    // get an extra line end.
    EXPECT_EQ(report, QStringLiteral("date/time        : 2026-03-04 12:00:05\n"
                                     "wts client name  : 10.0.0.7\n"
                                     "operating system : Debian GNU/Linux 12\n"
                                     "memory           : 16000 MB total\n"
                                     "system language  : English (en_GB)\n"
                                     "system up time   : 2 days 01:02:03\n"
                                     "program up time  : 00:00:04\n"
                                     "processor        : Test CPU\n"
                                     "display mode     : 1920x1080, 24 bit, 60 Hz\n"
                                     "process id       : $1a2b\n"
                                     "allocated memory : 120 MB\n"
                                     "Quendal Revision 2017.3.16 - 64 bit\n"
                                     "The current user has admin rights\n"
                                     "\n\n"
                                     "FOLDERS\n\n"
                                     "about text\n\n"));
}

TEST(PrgDiagnostics, FactsThatCannotBeHadLeaveNoLine)
{
    // With no fact set, the time and the revision line remain from the first block, and the rights
    // line is missing too. An empty closing text adds no blank lines of its own.
    FakeSystemInfo nothing;
    const QString bare = DiagReportText(nothing, kNoon, QStringLiteral("Revision 1"), QStringLiteral("F\n"), QString());
    EXPECT_EQ(bare, QStringLiteral("date/time        : 2026-03-04 12:00:05\n"
                                   "Quendal Revision 1 - 64 bit\n\n\nF\n\n"));

    struct Case {
        const char *what;
        // A lambda without captures converts to this plain function pointer, so the changes can
        // sit in the table.
        void (*change)(FakeSystemInfo &);
        const char *present;
        const char *absent;
    };
    // With 8 processors the label turns plural and loses one blank of padding, so the singular
    // label with its eight blanks must not be found. An unknown count drops the processor line
    // although the name is known, and so does a blank name.
    const Case cases[] = {
        {"local session", [](FakeSystemInfo &i) { i.client = QString(); }, "operating system", "wts client"},
        {"processors", [](FakeSystemInfo &i) { i.processors = 8; }, "processors       : 8x Test CPU\n",
         "processor        :"},
        {"unnamed processor", [](FakeSystemInfo &i) { i.processor = QString(); }, "display mode", "processor"},
        {"count unknown", [](FakeSystemInfo &i) { i.processors.reset(); }, "display mode", "processor"},
        {"no admin", [](FakeSystemInfo &i) { i.admin = false; }, "64 bit\n\n\n", "admin rights"},
        {"no screen", [](FakeSystemInfo &i) { i.display.reset(); }, "process id       : $1a2b", "display mode"},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh copy, so one change does not leak into the next.
        FakeSystemInfo info = KnownMachine();
        c.change(info);
        const QString report = DiagReportText(info, kNoon, QStringLiteral("R"), QString(), QString());
        EXPECT_TRUE(report.contains(QLatin1String(c.present))) << c.what << "\n" << report.toStdString();
        EXPECT_FALSE(report.contains(QLatin1String(c.absent))) << c.what << "\n" << report.toStdString();
    }
}

// The date keeps its dashes even under German settings, while the time follows the separator:
// 12:00:05 becomes 12.00.05.
TEST(PrgDiagnostics, TheTimeUsesTheLocalTimeSeparator)
{
    TFormatSettings dotted = GermanFormatSettings();
    dotted.TimeSeparator = u'.';
    LocalFormatScope scope(dotted);
    FakeSystemInfo nothing;
    EXPECT_TRUE(DiagReportText(nothing, kNoon, QStringLiteral("R"), QString(), QString())
                    .startsWith(QStringLiteral("date/time        : 2026-03-04 12.00.05\n")));
}

TEST(PrgDiagnostics, SavedWithByteOrderMarkWithoutAskingForMissingLibraries)
{
    TestHome home;
    // The call returns the services now in use. They are the scripted ones just passed in, so the
    // cast back is valid and gives access to the recorded questions.
    auto &scripted = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    SetSystemInfo(std::make_unique<FakeSystemInfo>(KnownMachine()));
    TDNA &dna = DNA();
    // Points the pattern table at a file that does not exist. The report is expected to name the
    // default file in PrgData as missing, without asking the user for it. A plain TestHome matters
    // here, since OptionsTestHome would create that default file.
    dna.SetQdPatterns(home.filePath("gone/Patterns.HxPat"));

    BuildDiagReport(QString(), false);

    EXPECT_TRUE(scripted.asked().isEmpty()) << scripted.asked().join(u'\n').toStdString();
    QFile file(dna.DocFolder + DiagReportFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The mark takes three bytes. It is checked first because the text below is decoded from the
    // fourth byte on.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString report = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(report.startsWith(QStringLiteral("date/time        : "))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Quendal ") + dna.RevisionStr() + QStringLiteral(" - 64 bit\n")));
    EXPECT_TRUE(report.contains(QStringLiteral(" Pattern Table ................. ") + dna.PrgData +
                                QStringLiteral("Quendal8.HxPat (missing)")))
        << report.toStdString();
}

TEST(PrgDiagnostics, ShownInTheViewerWhenAsked)
{
    TestHome home;
    installUiServices(std::make_unique<ScriptedUiServices>());
    // No facts are needed, as the test looks at the caption and the end of the text.
    SetSystemInfo(std::make_unique<FakeSystemInfo>());
    QString caption, shown;
    SetDiagReportViewer([&](const QString &c, const QString &text) {
        caption = c;
        shown = text;
    });
    BuildDiagReport(QStringLiteral("extra"), true);
    EXPECT_EQ(caption, QStringLiteral("Diagnostic Report"));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("extra\n\n")));
    // Showing the report replaces saving it, so no file may appear in the document folder.
    EXPECT_FALSE(QFile::exists(DNA().DocFolder + DiagReportFileName));
}

// The day part appears from 86400 seconds on, with "day" for one and "days" for more. 3661 seconds
// are one hour, one minute and one second, giving 01:01:01.
TEST(SystemInfo, UpTimeText)
{
    const std::pair<qint64, const char *> cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},          {3661, "01:01:01"},
        {86399, "23:59:59"}, {86400, "1 day 00:00:00"}, {3 * 86400 + 4 * 3600 + 5 * 60 + 6, "3 days 04:05:06"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(FormatUpTime(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(SystemInfo, ReadsTheProcFiles)
{
    QTemporaryDir proc;
    QDir().mkpath(proc.filePath("self"));
    // The failed assertion would leave just this lambda, which is allowed because it returns
    // nothing.
    const auto write = [&](const char *name, const QByteArray &text) {
        QFile file(proc.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Sizes are divided by 1024: 16384000 kB are 16000 MB and 4096000 kB are 4000 MB. The free
    // amount comes from MemAvailable, not from the 100 kB of MemFree, so 12000 of 16000 MB are in
    // use, or 75%.
    write("meminfo", "MemTotal:       16384000 kB\nMemFree:  100 kB\nMemAvailable:    4096000 kB\n");
    // Two processors carry the same model name, and it is reported once.
    write("cpuinfo", "processor\t: 0\nmodel name\t: Example Core 9\n\nprocessor\t: 1\nmodel name\t: Example Core 9\n");
    // 90061.50 seconds are one day (86400) plus 3661 seconds. The half second is dropped and the
    // second number is not used.
    write("uptime", "90061.50 1000.00\n");
    write("self/status", "Name:\tquendal\nVmRSS:\t  204800 kB\n");
    TLinuxSystemInfo info(proc.path());
    EXPECT_EQ(info.MemoryStatus(), QStringLiteral("16000 MB total, 4000 MB free (75% in use)"));
    EXPECT_EQ(info.ProcessorName(), QStringLiteral("Example Core 9"));
    EXPECT_EQ(info.SystemUpTime(), QStringLiteral("1 day 01:01:01"));
    EXPECT_EQ(info.AllocatedMemory(), QStringLiteral("200 MB"));
    EXPECT_THROW(info.ProgramUpTime(), Exception);  // no stat file

    // Opening for writing truncates, so these texts replace the earlier ones. The same object must
    // notice, which shows that it reads the files again on each call. Unusable memory figures
    // raise, while a missing processor name is an empty answer.
    write("meminfo", "garbage\n");
    write("cpuinfo", "");
    EXPECT_THROW(info.MemoryStatus(), Exception);
    EXPECT_EQ(info.ProcessorName(), QString());
}
