#pragma once
// Checks on the names a run writes to: a run never writes over a file it
// reads (the data file, the design, the command or batch file, the libraries
// and the program's own files), never writes two of its files to one file,
// and never writes to a name with control characters in it (a NUL would make
// the system see a shorter name than the one reported).

#include "platform/Paths.h"  // SameFile

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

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

// A file of a run, with what it is to the run for messages: "the keyword
// table", "the output [T1.png] (the picture of page 1 of the HTML page
// [T.html])"...
struct TNamedFile {
    QString Name;
    QString What;
};

// Every file of one run (a command file, or every entry of a batch file):
// what it reads and what it writes, given or derived, each with its owner
// ("of the run", "of entry 2"). Refusals lists every output that may not be
// written; each name is resolved once and every look-up is a hash, so the
// check grows with the number of files, not with its square.
class TRunFilePlan {
public:
    // A file read by the owner.
    void AddInput(const QString &name, const QString &what, const QString &owner);
    // A file written by the owner, in the order the run writes them; what
    // names it in messages when it is not simply "the output [name]".
    void AddOutput(const QString &name, const QString &owner, const QString &what = QString());
    // The pictures of the HTML page htmlName whose page count is not known
    // yet: every file of the run that is, or may become, one of them (by its
    // name, or by an existing picture of that name) meets them.
    void AddPagePictures(const QString &htmlName, const QString &owner);

    // One line for every output that holds a control character, is a file
    // the run reads, or is the same file as an earlier output; and for every
    // file of the run that an HTML page's pictures may write over.
    QStringList Refusals() const;

private:
    struct TFile {
        QString Name;
        QString What;
        QString Owner;
    };
    std::vector<TFile> m_inputs;
    std::vector<TFile> m_outputs;
    std::vector<TFile> m_pictureSeries;  // Name: the HTML page
};
