// One libFuzzer target per file reader: the build compiles this source once
// per reader with QUENDAL_FUZZ_READER naming its driver. The program's own
// exceptions are clear refusals; anything else (a crash, a sanitizer report,
// a foreign exception, a round trip that loses something) is a finding.

#include "fuzz/ReaderDrivers.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

namespace {

const ReaderDriver &Driver()
{
    static const ReaderDriver *driver = [] {
        const ReaderDriver *found = FindReaderDriver(QStringLiteral(QUENDAL_FUZZ_READER));
        if (!found)
            std::abort();
        return found;
    }();
    return *driver;
}

}  // namespace

// The sandbox's scratch files never need to reach the disk: flushing them on
// every input (settings, atomic saves, the AGS dictionary's working copy
// committed row by row) would cost most of the run time.
extern "C" int fsync(int)
{
    return 0;
}

extern "C" int fdatasync(int)
{
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts, pictures and the clipboard need an application object, never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    Driver();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RunReader(Driver(), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
