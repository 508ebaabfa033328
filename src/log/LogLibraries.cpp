/*
 * Turns each library of a log header into bytes and back through a memory buffer, and gathers
 * these functions in one table, so that header code can handle the three libraries alike by
 * walking its rows. The functions in the table test first whether the header has the library, and
 * do nothing or answer no bytes when it has none. File names come from the settings through a
 * function object that asks for them each time it is called.
 */
#include "log/LogLibraries.h"

#include "log/LVHeader.h"
#include "platform/Compat.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/QdDna.h"

#include <QBuffer>

namespace {

// Writes a library's stream form into memory.
template <class Write>
QByteArray ToMemory(Write write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QBuffer writes straight into bytes, so they are complete when write returns.
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

// Symbols: the ".sym" records. An empty block is an empty library.
QByteArray SymbolBytes(const TLVHeader &h)
{
    if (!h.SymbolList)
        return {};
    return ToMemory([&](QIODevice &out) { h.SymbolList->SaveToStream(out); });
}

void SymbolsFromBytes(TLVHeader &h, const QByteArray &bytes)
{
    if (!h.SymbolList)
        return;
    // Settled before the load below, where an answer of false is raised as an error.
    if (bytes.isEmpty()) {
        h.SymbolList->List().clear();
        return;
    }
    // QBuffer wants an array it may change, so it gets a copy, which must outlive it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (!h.SymbolList->LoadFromStream(buffer))
        throw Exception(QStringLiteral("it holds no symbol record"));
}

// A missing or unreadable symbol file leaves the library empty; the log draws
// without symbols.
void SymbolsFromFile(TLVHeader &h, const QString &file)
{
    if (h.SymbolList)
        h.SymbolList->LoadFromFile(file);
}

// Patterns: our binary form of the pattern document.
QByteArray PatternBytes(const TLVHeader &h)
{
    if (!h.PatternList)
        return {};
    return ToMemory([&](QIODevice &out) { h.PatternList->SaveToStream(out); });
}

void PatternsFromBytes(TLVHeader &h, const QByteArray &bytes)
{
    if (!h.PatternList)
        return;
    // Unlike the symbols, an empty block gets no special case and goes to the loader.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    h.PatternList->LoadFromStream(buffer);  // raises for data that is not a pattern library
}

void PatternsFromFile(TLVHeader &h, const QString &file)
{
    if (h.PatternList)
        h.PatternList->LoadFromFile(file);
}

// Keywords: the keyword file's text.
QByteArray KeywordBytes(const TLVHeader &h)
{
    if (!h.KeyWordList)
        return {};
    return ToMemory([&](QIODevice &out) { h.KeyWordList->SaveToStream(out); });
}

void KeywordsFromBytes(TLVHeader &h, const QByteArray &bytes)
{
    if (!h.KeyWordList)
        return;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // The loader only answers false; raising here lets the caller report the reason.
    if (!h.KeyWordList->LoadFromStream(buffer))
        throw Exception(QStringLiteral("it is not a keyword table"));
}

// A keyword file that is not a keyword table leaves the table empty.
void KeywordsFromFile(TLVHeader &h, const QString &file)
{
    if (h.KeyWordList)
        h.KeyWordList->LoadKeysFromFile(file);
}

}  // namespace

const std::array<TLogLibraryKind, 3> &LogLibraryKinds()
{
    // Built once, on the first call. File is a pointer to member, so one loop can pick each
    // library's name with files.*kind.File.
    static const std::array<TLogLibraryKind, 3> kinds = {{
        {TQDFlag::qdSymFile, QStringLiteral("symbol library"), SymbolBytes, SymbolsFromBytes,
         &TLogLibraryFiles::Symbols, SymbolsFromFile},
        {TQDFlag::qdPatternFile, QStringLiteral("pattern library"), PatternBytes, PatternsFromBytes,
         &TLogLibraryFiles::Patterns, PatternsFromFile},
        {TQDFlag::qdKeywords, QStringLiteral("keyword table"), KeywordBytes, KeywordsFromBytes,
         &TLogLibraryFiles::Keywords, KeywordsFromFile},
    }};
    return kinds;
}

void CreateLogLibraries(TLVHeader &header)
{
    // Replaces the header's pointers only: whoever shares an old library keeps it.
    header.SymbolList = std::make_shared<TSymbolList>();
    header.PatternList = std::make_shared<TPatternList>();
    header.KeyWordList = std::make_shared<TKeyList>();
}

TLogLibraryFiles LogLibraryFilesOf(TDNA &settings)
{
    TLogLibraryFiles files;
    files.Keywords = settings.QdKeyWords();
    files.Patterns = settings.QdPatterns();
    files.Symbols = settings.QdSymbols();
    return files;
}

TLogLibraryFilesSource LogLibraryFilesWhenNeeded(TDNA &settings)
{
    // Holds settings by reference, so the settings must outlive the returned function.
    return [&settings] { return LogLibraryFilesOf(settings); };
}

void UpdateKeywords(TKeyList &keywords, const QString &file)
{
    // Only names are compared, so the table stays as it is while the name is the same.
    if (!SameText(keywords.CurrFile, file))
        keywords.LoadKeysFromFile(file);
}
