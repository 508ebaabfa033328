/*
 * Runs the command files and batch files named on the command line and turns each outcome into a
 * status, 0 for success and 1 for failure. RunStartArguments sorts the arguments by kind, hands
 * each run to RunCommandFile or RunBatchFile in the order given, and counts the results. Both
 * first check that the path is a plain file. Failures inside a run, thrown or raised as notices,
 * are gathered as lines and printed near its end, so one failed entry does not keep the next from
 * running.
 */
#include "compile/BatchRun.h"

#include "compile/BatchNotices.h"
#include "compile/Btc8Batch.h"
#include "compile/CompileBuffers.h"
#include "compile/CmdLineBatch.h"
#include "compile/LogDocument.h"
#include "compile/ProgramFiles.h"
#include "log/QDBaseList.h"
#include "platform/Compat.h"
#include "platform/CheckPrevious.h"
#include "platform/DocumentHandOff.h"
#include "platform/Paths.h"
#include "shell/QdDna.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <utility>
#include <QTextStream>

namespace {

const QString kBatchPrefix = QStringLiteral("BATCH=");

void PrintErrors(QTextStream &err, const QStringList &errors)
{
    for (const QString &line : errors)
        if (line != TCommands::Separator)
            err << line << '\n';
}

// Why path cannot be read as a batch or command file, as the line that says
// so; empty when it can. A device or a pipe would never end or never answer,
// so only a plain file is read.
QString UnreadableBatchFile(const QString &path)
{
    const QFileInfo info(path);
    // An argument of nothing but "BATCH=" arrives here as an empty path and is reported as [].
    if (path.isEmpty() || !info.exists())
        return QStringLiteral("The batch file [%1] cannot be found.").arg(path);
    if (info.isDir())
        return QStringLiteral("The batch file [%1] is a folder, not a file.").arg(path);
    if (!info.isFile())
        return QStringLiteral("The batch file [%1] is not a plain file (a device or a pipe).").arg(path);
    return QString();
}

}  // namespace

TBatchArgument BatchArgumentKind(const QString &argument)
{
    // The prefix is tested first, so "BATCH=jobs.btc8" counts as a command file in spite of its
    // extension.
    if (argument.startsWith(kBatchPrefix, Qt::CaseInsensitive))
        return TBatchArgument::CommandFile;
    if (SameFileExt(argument, QStringLiteral(".btc8")))
        return TBatchArgument::BatchFile;
    return TBatchArgument::None;
}

QString BatchArgumentPath(const QString &argument)
{
    // Blanks around the path are dropped: "batch= jobs.txt" gives "jobs.txt". A batch file's path
    // is returned unchanged.
    if (argument.startsWith(kBatchPrefix, Qt::CaseInsensitive))
        return argument.mid(kBatchPrefix.size()).trimmed();
    return argument;
}

QString OutputDoneLine(const QString &output)
{
    // The outputs that are no files.
    static const std::array<std::pair<const char *, const char *>, 3> kDone{{
        {"DISPLAY", "Shown: the log, in a viewer page"},
        {"HTMLDISPLAY", "Shown: the HTML page, in the browser"},
        {"PRINT", "Printed: every page"},
    }};
    // The comparison is exact, case included; an output with any other name is reported as a
    // written file.
    for (const auto &[name, line] : kDone)
        if (output == QLatin1String(name))
            return QString::fromLatin1(line);
    return QStringLiteral("Written: ") + output;
}

int RunCommandFile(const QString &path, QTextStream &err, const QString &commandLine, TCommandRun run)
{
    if (const QString unreadable = UnreadableBatchFile(path); !unreadable.isEmpty()) {
        err << unreadable << '\n';
        err.flush();
        return 1;
    }
    TCommands commands(path);
    commands.Headless = run == TCommandRun::Unattended;
    if (!commandLine.isEmpty())
        commands.CommandLine = commandLine;
    err << "Running the command file " << path << '\n';
    // An exception from parsing or processing becomes an error line instead of leaving the
    // function, so the outputs already written are still listed and the report is still attempted.
    try {
        commands.ParseBatchFile();
        commands.ProcessCommands();
    } catch (const std::exception &e) {
        commands.errors.append(TCommands::Separator);
        commands.errors.append(QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
    }
    for (const TCommands::TOutputState &output : commands.Outputs())
        if (output.Written)
            err << OutputDoneLine(output.Name) << '\n';
    for (const QString &warning : commands.warnings)
        err << warning << '\n';
    QString report;
    // The report has its own try because it is also attempted after a failed run. Its failure is
    // entered in the errors before they are printed and before Succeeded is asked.
    try {
        report = commands.WriteReport();
    } catch (const std::exception &e) {
        err << "ERROR: The report could not be written: " << QString::fromUtf8(e.what()) << '\n';
        commands.errors.append(QStringLiteral("ERROR: The report could not be written"));
    }
    PrintErrors(err, commands.errors);
    const bool succeeded = commands.Succeeded();
    err << (succeeded ? "The run succeeded.\n" : "The run failed.\n");
    if (!report.isEmpty())
        err << "Report: " << report << '\n';
    err.flush();
    return succeeded ? 0 : 1;
}

int RunBatchFile(const QString &path, QTextStream &err)
{
    if (const QString unreadable = UnreadableBatchFile(path); !unreadable.isEmpty()) {
        err << unreadable << '\n';
        err.flush();
        return 1;
    }
    TBtc8List list;
    QStringList errors;
    {
        // This capture ends with the block, before the entries run, so their notices reach only
        // the capture of their own entry.
        TNoticeCapture capture;
        if (!list.LoadFromFile(path)) {
            errors = capture.Take();
            // The notices raised while loading say why it failed; the general line stands in only
            // when there were none.
            if (errors.isEmpty())
                errors.append(QStringLiteral("ERROR: The batch file [") + path + QStringLiteral("] holds no entries."));
            PrintErrors(err, errors);
            err << "The run failed.\n";
            err.flush();
            return 1;
        }
    }
    // Every file of every entry is checked before the first entry runs: a
    // later entry may not write over what an earlier one read or wrote.
    std::vector<const TBtc8Rec *> entries;
    // These are pointers to the list's own items, so the list must not change while they are in
    // use.
    for (int i = 0; i < list.Count(); ++i)
        entries.push_back(&list.Items(i));
    // All or nothing: a single refusal ends the run before any entry is compiled, and every
    // refusal is printed, not just the first.
    if (const QStringList refusals = BatchRefusals(entries, path, ProgramFilesOfRun(DNA())); !refusals.isEmpty()) {
        for (const QString &refusal : refusals)
            err << "ERROR: " << refusal << ".\n";
        err << "ERROR: The run was refused: none of its outputs was written.\n";
        err << "The run failed.\n";
        err.flush();
        return 1;
    }
    bool succeeded = true;
    // The entries' logs are compiled one after the other, each into the memory of the one before.
    TCompileBuffers buffers;
    for (int i = 0; i < list.Count(); ++i) {
        const TBtc8Rec &entry = list.Items(i);
        err << "Entry " << (i + 1) << ": " << entry.DataName << '\n';
        TNoticeCapture capture;
        // The errors pile up over all entries, so the size at the start tells which are this
        // entry's. If entry 1 left two errors, before is 2 for entry 2; should entry 2 end undone
        // with the size still 2, it failed without giving a reason and gets the general line
        // below.
        const qsizetype before = errors.size();
        bool done = false;
        // The try lies inside the loop, so an exception ends only its own entry. done then keeps
        // its false unless the entry had already reported its success.
        try {
            TBtc8Rec::TRun run = list.Items(i).Compile(&buffers);
            done = run.Succeeded;
            // Its outputs are written: nothing reads the log any more.
            if (run.Document)
                buffers.Reclaim(run.Document->TakeList());
            // Nobody chose to leave part of the design out: the log is not the one asked for.
            for (const QString &item : run.Skipped)
                errors.append(
                    Format(QStringLiteral("ERROR: entry %d: the design item [%s] was skipped"), {i + 1, item}));
            // The log is the one asked for, though it may not be the one wanted.
            for (const QString &warning : run.Warnings)
                err << Format(QStringLiteral("WARNING: entry %d: %s"), {i + 1, warning}) << '\n';
        } catch (const std::exception &e) {
            errors.append(Format(QStringLiteral("ERROR: entry %d: %s"), {i + 1, QString::fromUtf8(e.what())}));
        }
        // Taken after the try block, so notices raised before an exception are reported as well.
        for (const QString &notice : capture.Take())
            errors.append(Format(QStringLiteral("ERROR: entry %d: %s"), {i + 1, notice}));
        if (!done && errors.size() == before)
            errors.append(Format(QStringLiteral("ERROR: entry %d was not completed"), {i + 1}));
        succeeded = succeeded && done;
    }
    // An entry can be completed and still have raised an error notice or skipped a design item;
    // any such line fails the run. Warnings went straight to the output and do not count.
    succeeded = succeeded && errors.isEmpty();
    PrintErrors(err, errors);
    err << (succeeded ? "The run succeeded.\n" : "The run failed.\n");
    err.flush();
    return succeeded ? 0 : 1;
}

bool IsBatchArgument(const QString &argument)
{
    return BatchArgumentKind(argument) != TBatchArgument::None;
}

int RunStartArguments(const QStringList &arguments, QTextStream &err)
{
    int runs = 0;
    int succeeded = 0;
    QStringList others;
    for (const QString &argument : arguments) {
        switch (BatchArgumentKind(argument)) {
        case TBatchArgument::CommandFile:
            ++runs;
            // The run's status is turned round into a count: 0 adds one success, anything else
            // adds none. A failed run does not stop the arguments after it.
            succeeded += RunCommandFile(BatchArgumentPath(argument), err) == 0 ? 1 : 0;
            break;
        case TBatchArgument::BatchFile:
            ++runs;
            err << "Running the batch file " << argument << '\n';
            succeeded += RunBatchFile(argument, err) == 0 ? 1 : 0;
            break;
        case TBatchArgument::None:
            others << argument;
            break;
        }
    }
    // The documents among the rest, as a hand-off would name them; the
    // project folder of a -Project switch is the settings' own.
    QStringList refused;
    // Entries that name a project folder are passed over here, so they neither count as refused
    // nor affect the status.
    for (const QString &path : HandOffArguments(others, QDir::currentPath()))
        if (ProjectFolderOfEntry(path).isEmpty())
            refused << path;
    for (const QString &path : refused)
        err << "ERROR: [" << path
            << "] was not opened: a start without a window runs command files (BATCH=) and batch files (.btc8) "
               "and opens no documents.\n";
    // Two batch files, one of them failing, and one document make 2 + 1 = 3, and the line reads "1
    // of 2 runs succeeded; 1 argument(s) not run." A single run needs no such line.
    if (runs + refused.size() > 1) {
        err << Format(QStringLiteral("%d of %d runs succeeded"), {succeeded, runs});
        if (!refused.isEmpty())
            err << Format(QStringLiteral("; %d argument(s) not run"), {int(refused.size())});
        err << ".\n";
    }
    err.flush();
    // The test for runs > 0 matters: without it a start that ran nothing would compare 0 with 0
    // and pass for a success.
    return runs > 0 && succeeded == runs && refused.isEmpty() ? 0 : 1;
}
