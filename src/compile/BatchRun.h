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

// Runs a command file; commandLine is what the report shows as the program's
// command line (the process's own when empty).
int RunCommandFile(const QString &path, QTextStream &err, const QString &commandLine = QString());
// Runs every entry of a batch file.
int RunBatchFile(const QString &path, QTextStream &err);
