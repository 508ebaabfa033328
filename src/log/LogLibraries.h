#pragma once
// The three libraries a compiled log draws with (symbols, patterns, keywords)
// as its page header creates, stores and loads them: one row per library with
// its tag, its stream form for embedding in the compiled-log file, and its
// file named in the settings.

#include "log/QDTypes.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>

class TDNA;
class TLVHeader;

// The library files a log draws with when it does not carry its own.
struct TLogLibraryFiles {
    QString Symbols;
    QString Patterns;
    QString Keywords;
};

// Where a log that does not carry its own libraries finds their files, asked
// only when a log needs them: naming a missing file may ask the user, which a
// log that embeds its libraries, or a file that turns out damaged, must not do.
// An empty source names no files.
using TLogLibraryFilesSource = std::function<TLogLibraryFiles()>;

// The files the settings name, in the order the settings resolve them
// (keywords, patterns, symbols); a missing one may be asked for.
TLogLibraryFiles LogLibraryFilesOf(TDNA &settings);
// The same, asked of the settings when a log needs them.
TLogLibraryFilesSource LogLibraryFilesWhenNeeded(TDNA &settings);

struct TLogLibraryKind {
    TQDFlag Flag;     // the header tag of its embedded block
    QString Caption;  // in messages: "symbol library"
    // The stream form of the header's library; empty when it has none.
    QByteArray (*ToBytes)(const TLVHeader &header);
    // Replaces the header's library with a stream form; raises Exception for
    // data that is not such a library. Nothing happens when the header has none.
    void (*FromBytes)(TLVHeader &header, const QByteArray &bytes);
    // Its file among the library files.
    QString TLogLibraryFiles::*File;
    // Loads the header's library from a file; raises Exception when that file
    // cannot be read.
    void (*FromFile)(TLVHeader &header, const QString &file);
};

// In the order the header block stores them: symbols, patterns, keywords.
const std::array<TLogLibraryKind, 3> &LogLibraryKinds();

// Gives the header three new, empty libraries.
void CreateLogLibraries(TLVHeader &header);

class TKeyList;
// Reloads the keyword table when file is another than the one it was loaded
// from (letter case ignored).
void UpdateKeywords(TKeyList &keywords, const QString &file);
