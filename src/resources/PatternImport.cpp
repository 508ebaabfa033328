#include "resources/PatternImport.h"

#include "platform/Compat.h"
#include "platform/Paths.h"
#include "resources/PatternXML.h"

#include <QFileInfo>

#include <array>
#include <memory>

namespace {

struct FileKindRow {
    const char *extension;
    TPatternFileKind kind;
};

constexpr std::array<FileKindRow, 2> kFileKinds{{
    {".HxPat", TPatternFileKind::Library},
    {".pat", TPatternFileKind::Legacy},
}};

// The source's patterns in a library of their own; the program-wide library
// and the settings stay as they are.
std::unique_ptr<TPatternList> ReadSource(const QString &sourceFile)
{
    const TPatternFileKind kind = PatternFileKind(sourceFile);
    if (kind == TPatternFileKind::Other)
        throw Exception(QStringLiteral("Invalid pattern file - ") + sourceFile);
    // Both readers take a missing file for an empty one, which would import
    // nothing but empty patterns without a word.
    if (!QFileInfo(sourceFile).isFile())
        throw Exception(Format("Pattern file [%s] is does not exist.", {sourceFile}));
    auto source = std::make_unique<TPatternList>();
    if (kind == TPatternFileKind::Library)
        source->LoadFromFile(sourceFile);
    else
        source->ImportPatternFile(sourceFile);
    return source;
}

}  // namespace

TPatternFileKind PatternFileKind(const QString &fileName)
{
    const QString extension = ExtractFileExt(fileName);
    for (const FileKindRow &row : kFileKinds)
        if (SameText(extension, QLatin1String(row.extension)))
            return row.kind;
    return TPatternFileKind::Other;
}

void ImportPatternRange(TPatternList &target, int from, int to, int insert, const QString &sourceFile)
{
    const std::unique_ptr<TPatternList> source = ReadSource(sourceFile);
    target.PadPatterns(insert + to - from);
    source->PadPatterns(to);
    for (int i = from; i <= to; ++i)
        target.CopyPatternFrom(*source, i, insert + (i - from));
}
