#pragma once
// Every file reader of the program, driven by raw bytes through the entry the
// program itself uses (through a file when that entry takes a path). Where the
// program also writes that kind of file, what was read is written, read again
// and written again: the second read must succeed and the two writings must be
// the same bytes (the same model).
//
// The fuzz targets and the corrupt-file regression test share these drivers,
// so a fixture replays exactly what the fuzzer ran.

#include <QByteArray>
#include <QString>

#include <span>
#include <stdexcept>

// A file that was read but could not be written and read back the same.
class RoundTripFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a reader took the bytes: read (Error empty), or refused with the message
// of its exception or of the notice it showed.
struct ReaderOutcome {
    bool Refused = false;
    QString Error;
};

struct ReaderDriver {
    const char *Name;  // the fuzz target and the fixtures' folder name
    ReaderOutcome (*Run)(const QByteArray &bytes);
};

// For drivers kept in files of their own: writes the bytes into the running
// reader's sandbox folder and returns the path; the text of the last notice
// the run showed.
QString SandboxFile(const QString &name, const QByteArray &bytes);
QString SandboxLastNotice();

// Every driver, in a fixed order.
std::span<const ReaderDriver> ReaderDrivers();
// The driver of that name, or nullptr.
const ReaderDriver *FindReaderDriver(const QString &name);

// Runs the driver in a fresh application context (settings in a temporary
// home, UI services that answer every question at once and remember the last
// notice). Exceptions other than the program's own, and round-trip failures,
// pass through to the caller. The sandbox folder in a message reads "SANDBOX".
ReaderOutcome RunReader(const ReaderDriver &driver, const QByteArray &bytes);
