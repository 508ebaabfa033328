/*
 * Gathers facts about the machine, the program and its folders into one plain text, then shows it
 * or saves it. BuildDiagReport collects the inputs from the settings object and the system
 * information, DiagReportText turns them into lines, and the text goes to the viewer callback kept
 * in the application context or to a file in the documents folder. Each system fact is read under
 * its own guard, so a provider call that throws costs its line and not the report.
 */
#include "shell/PrgDiagnostics.h"

#include "platform/AppContext.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <QDir>

namespace {

// Empty until SetDiagReportViewer is called; BuildDiagReport then saves the file even when asked
// to show the report.
struct DiagViewerState {
    std::function<void(const QString &, const QString &)> viewer;
};

// Adds "label" + value and a line end when the provider can tell the value;
// a fact it cannot tell leaves no line.
template <class Read>
void addGuarded(QString &report, const char *label, Read read)
{
    try {
        // The value is read before anything is appended, so a throw leaves no bare label in the
        // report.
        const QString value = read();
        report += QLatin1String(label) + value + u'\n';
    } catch (const std::exception &) {
    }
}

// As addGuarded, for facts that are left out when empty.
template <class Read>
void addWhenKnown(QString &report, Read read)
{
    try {
        const QString line = read();
        if (!line.isEmpty())
            report += line + u'\n';
    } catch (const std::exception &) {
    }
}

}  // namespace

QString DiagReportText(TSystemInfo &info, TDateTime now, const QString &revision, const QString &folderReport,
                       const QString &extraText)
{
    QString report = QStringLiteral("date/time        : ") +
                     FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), now, LocalFormatSettings()) + u'\n';
    addWhenKnown(report, [&] {
        // Trimmed first, so a name of blanks counts as unknown and drops the line.
        const QString client = info.RemoteClientName().trimmed();
        return client.isEmpty() ? QString() : QStringLiteral("wts client name  : ") + client;
    });
    addGuarded(report, "operating system : ", [&] { return info.OperatingSystem(); });
    addGuarded(report, "memory           : ", [&] { return info.MemoryStatus(); });
    addGuarded(report, "system language  : ", [&] { return info.SystemLanguage(); });
    addGuarded(report, "system up time   : ", [&] { return info.SystemUpTime(); });
    addGuarded(report, "program up time  : ", [&] { return info.ProgramUpTime(); });
    addWhenKnown(report, [&] {
        const QString name = info.ProcessorName();
        if (name.isEmpty())
            return QString();
        // With 8 processors the line ends in "8x " and the name; with exactly 1 the singular label
        // is used without a count. The number is filled in before the name, so text in the name
        // cannot be taken for its marker.
        const int count = info.ProcessorCount();
        return count == 1 ? QStringLiteral("processor        : ") + name
                          : QStringLiteral("processors       : %1x %2").arg(count).arg(name);
    });
    addGuarded(report, "display mode     : ", [&] { return info.DisplayMode(); });
    // Hexadecimal behind a dollar sign: process 4660 reads $1234.
    addGuarded(report, "process id       : ", [&] { return u'$' + QString::number(info.ProcessId(), 16); });
    addGuarded(report, "allocated memory : ", [&] { return info.AllocatedMemory(); });
    report += QStringLiteral("Quendal ") + revision + QStringLiteral(" - 64 bit\n");
    addWhenKnown(report,
                 [&] { return info.IsAdmin() ? QStringLiteral("The current user has admin rights") : QString(); });
    report += QStringLiteral("\n\n") + folderReport + u'\n';
    if (!extraText.isEmpty())
        report += extraText + QStringLiteral("\n\n");
    return report;
}

bool BuildDiagReport(const QString &ExtraText, bool Show)
{
    try {
        TDNA &dna = DNA();
        const QString text = DiagReportText(SystemInfo(), Now(), dna.RevisionStr(), dna.FolderReport(), ExtraText);
        const auto &viewer = AppContext::instance().service<DiagViewerState>().viewer;
        if (Show && viewer) {
            viewer(QStringLiteral("Diagnostic Report"), text);
            return true;
        }
        // The folder has to exist before the file can be written into it.
        QDir().mkpath(dna.DocFolder);
        SaveFileAtomic(dna.DocFolder + DiagReportFileName, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
        return true;
    } catch (const std::exception &error) {
        // Errors from collecting the facts, from the viewer and from saving all end here and turn
        // into the answer false.
        ZardozError(QString::fromUtf8(error.what()), 0);
    }
    return false;
}

void SetDiagReportViewer(std::function<void(const QString &, const QString &)> viewer)
{
    AppContext::instance().service<DiagViewerState>().viewer = std::move(viewer);
}
