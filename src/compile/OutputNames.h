#pragma once
// Checks on the names a run writes to: a run never writes over one of its
// own inputs (the data file, the design, the command file), never writes two
// of its files to one file, and never writes to a name with control
// characters in it (a NUL would make the system see a shorter name than the
// one reported).

#include "platform/Paths.h"  // SameFile

#include <QString>
#include <QStringList>

// True when the name holds a character below 32 or 127 (NUL included).
bool HasControlCharacter(const QString &name);

// The name for a message: control characters shown as "\xNN".
QString PrintableName(const QString &name);

// Why a run may not write to output: its name holds a control character, or
// it is the same file as one of the inputs. Empty when it may.
QString OutputRefusal(const QString &output, const QStringList &inputs);

// Why a run may not write to output: it is the same file (by its canonical
// path, whatever name reached it) as one of the run's other outputs, which it
// would overwrite. Empty when it may.
QString OutputMeetingRefusal(const QString &output, const QStringList &otherOutputs);

// Why a run that will write every file of outputs (the names it was given and
// the names it derives from them, such as an HTML page's pictures, in the
// order it writes them) may not start: one line for every file that holds a
// control character, is one of the inputs, or is the same file as an earlier
// one of outputs. Empty when the run may write them all.
QStringList PlannedOutputRefusals(const QStringList &outputs, const QStringList &inputs);
