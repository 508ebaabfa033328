/*
 * Turns the paths the build passes in as macros into strings, so this is the one place where they
 * are compiled in.
 */
#include "support/TestPaths.h"

namespace TestPaths {
QString SourceDir()
{
    return QStringLiteral(QUENDAL_SOURCE_DIR);
}
QString Fixtures()
{
    return QStringLiteral(QUENDAL_SOURCE_DIR "/tests/fixtures");
}
QString Share()
{
    return QStringLiteral(QUENDAL_SOURCE_DIR "/share/quendal8/");
}
QString Executable()
{
    return QStringLiteral(QUENDAL_EXECUTABLE);
}
QString QtWidgetsIncludeDir()
{
    return QStringLiteral(QUENDAL_QTWIDGETS_INCLUDE_DIR);
}
}  // namespace TestPaths
