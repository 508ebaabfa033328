/*
 * Turns each sample that compiles into a log viewer widget for a caller to collect, in two stages.
 * CompileSample rewrites the sample's command file into the work folder, runs it and answers the
 * log's path. LogViewScreens then loads that log into a viewer and stores it under a name built
 * from the sample. The empty path is the only failure signal between the two, and it makes the
 * loop go on to the next sample. One extra view is built at the end from the last log that
 * compiled.
 */
#include "compile/ui/LogViewScreens.h"

#include "compile/CmdLineBatch.h"
#include "compile/ui/LogView.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// The sample's command file with its files in the samples folder and the
// compiled log as its only output, written into the work folder; answers the
// compiled log's path, or an empty name.
QString CompileSample(const QString &samples, const QString &work, const QString &sample)
{
    QFile in(QDir(samples).filePath(sample + QStringLiteral(".txt")));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QString log = QDir(work).filePath(sample + QStringLiteral(".QDT8"));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n')) {
        // The line is cut at its first equals sign only, so "DataFile = a=b.txt" gives the key
        // DATAFILE and the value "a=b.txt". Output keys are dropped below, which keeps a run from
        // writing to the places the sample names.
        const QString key = line.section(u'=', 0, 0).trimmed().toUpper();
        const QString value = line.section(u'=', 1).trimmed();
        if (key == QStringLiteral("DATAFILE") || key == QStringLiteral("FORMATFILE"))
            lines.append(key + u'=' + QDir(samples).filePath(value));
        else if (!QStringList{QStringLiteral("SAVEFILE"), QStringLiteral("PDF"), QStringLiteral("HTMLFILE"),
                              QStringLiteral("PNG"), QStringLiteral("BITMAP"), QStringLiteral("JPEG"),
                              QStringLiteral("TIFF")}
                      .contains(key))
            lines.append(line);
    }
    lines.append(QStringLiteral("SAVEFILE=") + log);
    const QString commandFile = QDir(work).filePath(sample + QStringLiteral(".txt"));
    QFile out(commandFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    out.write(lines.join(u'\n').toUtf8());
    // Closing writes out the buffered text, so the file is complete before the command reader gets
    // its name.
    out.close();
    TCommands commands(commandFile);
    if (!commands.ParseBatchFile() || !commands.ProcessCommands() || !QFile::exists(log)) {
        std::fprintf(stderr, "%s did not compile: %s\n", qPrintable(sample), qPrintable(commands.errors.join(u' ')));
        return {};
    }
    return log;
}

}  // namespace

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> LogViewScreens(const QString &samplesFolder,
                                                                         const QString &workFolder)
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;
    QDir().mkpath(workFolder);
    for (const char *name : {"MW-3", "GB-12", "Kestrel-1"}) {
        const QString sample = QString::fromLatin1(name);
        const QString log = CompileSample(samplesFolder, workFolder, sample);
        if (log.isEmpty())
            continue;
        auto view = std::make_unique<TLogViewerFrm>();
        view->resize(1280, 800);
        view->LoadFromFile(log);
        screens.emplace_back(QStringLiteral("LogView-") + sample, std::move(view));
    }
    // The deep well once more on its second page with the options hidden.
    if (!screens.empty()) {
        // The cast holds because the loop above stores nothing but TLogViewerFrm widgets. A second
        // viewer is loaded from the same file, so the entry already in the list keeps its own page
        // and options.
        auto *deep = static_cast<TLogViewerFrm *>(screens.back().second.get());
        auto view = std::make_unique<TLogViewerFrm>();
        view->resize(1280, 800);
        view->LoadFromFile(deep->Filename());
        view->ToggleViewOptions(true);
        view->show();
        view->NextPage();
        screens.emplace_back(QStringLiteral("LogView-NextPage-OptionsHidden"), std::move(view));
    }
    return screens;
}
