#pragma once
// The unattended runs started from the command line: "BATCH=<command file>"
// runs a command-line batch file, a ".btc8" file runs every entry of a batch
// file. Progress and errors go to the error output, the report's path last;
// the exit status is 0 only when nothing failed and every output asked for
// was written.

#include <QString>
#include <QStringList>

class QTextStream;

enum class TBatchArgument { None, CommandFile, BatchFile };

// What the program's first argument asks for: "BATCH=" (any case) and a path,
// or the path of a ".btc8" file.
TBatchArgument BatchArgumentKind(const QString &argument);
// The path of the command or batch file named by the argument.
QString BatchArgumentPath(const QString &argument);

// Whether the run has a person and a window: shown, DISPLAY puts the log in
// a viewer page and HTMLDISPLAY opens the HTML page; unattended, both are
// errors of the run (showing needs a display).
enum class TCommandRun { Unattended, Shown };

// Runs a command file; commandLine is what the report shows as the program's
// command line (the process's own when empty).
int RunCommandFile(const QString &path, QTextStream &err, const QString &commandLine = QString(),
                   TCommandRun run = TCommandRun::Unattended);

// The line printed for an output done: "Written: <file>", "Printed: ...", "Shown: ...".
QString OutputDoneLine(const QString &output);
// Runs every entry of a batch file.
int RunBatchFile(const QString &path, QTextStream &err);

// True when an argument of a start is a command file or a batch file.
bool IsBatchArgument(const QString &argument);
// The unattended start: every command file and batch file among the
// arguments runs, in their order; every other argument (a document, which
// a start without a window cannot open) is refused naming it. Switches and
// the project folder are the settings' own. With more than one argument the
// last line says how many ran. 0 only when every argument ran and every run
// succeeded.
int RunStartArguments(const QStringList &arguments, QTextStream &err);
