#pragma once
// The three libraries a compiled log draws with (symbols, patterns, keywords)
// as its page header creates, stores and loads them: one row per library with
// its tag, its stream form for embedding in the compiled-log file, and its
// file named in the settings.

#include "log/QDTypes.h"

#include <QByteArray>
#include <QString>

#include <array>

class TLVHeader;

struct TLogLibraryKind {
    TQDFlag Flag;     // the header tag of its embedded block
    QString Caption;  // in messages: "symbol library"
    // The stream form of the header's library; empty when it has none.
    QByteArray (*ToBytes)(const TLVHeader &header);
    // Replaces the header's library with a stream form; raises Exception for
    // data that is not such a library. Nothing happens when the header has none.
    void (*FromBytes)(TLVHeader &header, const QByteArray &bytes);
    // Loads the header's library from the file named in the settings; raises
    // Exception when that file cannot be read.
    void (*FromSettings)(TLVHeader &header);
};

// In the order the header block stores them: symbols, patterns, keywords.
const std::array<TLogLibraryKind, 3> &LogLibraryKinds();

// Gives the header three new, empty libraries.
void CreateLogLibraries(TLVHeader &header);

class TKeyList;
// Reloads the keyword table when the settings name another file than the one
// it was loaded from (letter case ignored).
void UpdateKeywords(TKeyList &keywords);
