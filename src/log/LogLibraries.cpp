#include "log/LogLibraries.h"

#include "log/LVHeader.h"

// The libraries themselves are not part of this build yet: a header gets none,
// stores none and loads none, so logs draw without patterns and symbols.
namespace {
QByteArray NoBytes(const TLVHeader &) { return {}; }
void IgnoreBytes(TLVHeader &, const QByteArray &) {}
void NoFile(TLVHeader &) {}
}  // namespace

const std::array<TLogLibraryKind, 3> &LogLibraryKinds()
{
    static const std::array<TLogLibraryKind, 3> kinds = {{
        {TQDFlag::qdSymFile, QStringLiteral("symbol library"), NoBytes, IgnoreBytes, NoFile},
        {TQDFlag::qdPatternFile, QStringLiteral("pattern library"), NoBytes, IgnoreBytes, NoFile},
        {TQDFlag::qdKeywords, QStringLiteral("keyword table"), NoBytes, IgnoreBytes, NoFile},
    }};
    return kinds;
}

void CreateLogLibraries(TLVHeader &) {}
