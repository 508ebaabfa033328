#pragma once
// Where the tests find the source tree, the fixtures and the built program.
// Kept in one translation unit so that every other test file compiles the same
// whatever folder the tree was checked out into (and is shared by the compiler
// cache between checkouts).

#include <QString>

namespace TestPaths {
QString SourceDir();            // the top of the source tree
QString Fixtures();             // tests/fixtures
QString Share();                // share/quendal8, with a trailing '/'
QString Executable();           // the built quendal program
QString QtWidgetsIncludeDir();  // where the QtWidgets headers are
}  // namespace TestPaths
